#include "support/TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "support/TestDatabase.h"

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kFirebirdRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
constexpr const char* kServerProgram = "/usr/sbin/firebird";

// Runs `argv` with FIREBIRD and FIREBIRD_LOCK pointing at `root`; returns the
// child's id (the caller waits for it).
pid_t Spawn(const std::vector<std::string>& argv, const std::string& root,
            const std::string& output) {
  std::vector<std::string> env_text{"FIREBIRD=" + root, "FIREBIRD_LOCK=" + root + "/lock"};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("FIREBIRD", 0) != 0) env_text.emplace_back(*e);
  std::vector<char*> env, args;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (auto& a : argv_copy) args.push_back(a.data());
  args.push_back(nullptr);
  // Between fork and exec the child only makes system calls: other threads
  // of this process may hold locks the child would never see released.
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    setsid();
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
  return pid;
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

}  // namespace

std::string TcpServer::Start(const std::string& root, const std::string& admin_password,
                             const std::vector<ServerUser>& users) {
  root_ = root;
  if (!std::filesystem::exists(kServerProgram) || !std::filesystem::exists(kFirebirdRoot))
    return std::string("no database server program at ") + kServerProgram;
  namespace fs = std::filesystem;
  fs::create_directories(root + "/lock");
  for (const char* entry : {"plugins", "lib", "UDF", "firebird.msg"})
    fs::create_symlink(std::string(kFirebirdRoot) + "/" + entry, root + "/" + entry);
  // The character sets' module must be a file of this root, not a link
  // into the installed one, or the server finds none of its sets.
  fs::create_directories(root + "/intl");
  for (const char* file : {"plugins.conf", "intl/fbintl.conf", "intl/libfbintl.so"})
    fs::copy_file(std::string(kFirebirdRoot) + "/" + file, root + "/" + file);
  port_ = FreePort();
  std::ofstream(root + "/firebird.conf")
      << "RemoteServicePort = " << port_ << "\nRemoteBindAddress = 127.0.0.1\n"
      << "SecurityDatabase = " << root << "/security3.fdb\n"
      << "DatabaseAccess = Restrict " << root << "\nUdfAccess = None\n"
      << "AuthServer = Srp\nUserManager = Srp\n";
  std::ofstream(root + "/databases.conf") << "security.db = " << root << "/security3.fdb\n";
  {
    std::ofstream init(root + "/init.sql");
    init << "create database '" << root << "/security3.fdb';\n"
         << "create user SYSDBA password '" << admin_password << "' using plugin Srp;\n";
    for (const ServerUser& user : users)
      init << "create user " << user.name << " password '" << user.password << "';\n";
    init << "commit;\nquit;\n";
  }
  const pid_t isql = Spawn({IsqlPath(), "-q", "-user", "SYSDBA", "-i", root + "/init.sql"}, root,
                           root + "/init.out");
  int status = 0;
  waitpid(isql, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the security database could not be made: " + Read("init.out");
  pid_ = Spawn({kServerProgram}, root, root + "/server.out");
  for (int i = 0; i < 100; ++i) {
    if (Accepts(port_)) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "the server did not listen on port " + std::to_string(port_) + ": " + Read("server.out");
}

TcpServer::~TcpServer() {
  if (pid_ <= 0) return;
  // A server asked to stop may wait on attachments its own shutdown left
  // hanging (seen under load); after ten seconds it is killed, so that a test
  // never waits on it for ever.
  kill(pid_, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      Kill();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void TcpServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string TcpServer::Read(const std::string& name) const {
  std::ifstream in(root_ + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
