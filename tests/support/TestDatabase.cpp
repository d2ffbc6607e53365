#include "support/TestDatabase.h"

#include <fcntl.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Makes a new folder "<temp>/<prefix>XXXXXX" that no other process uses.
std::string MakeUniqueFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder " + pattern + ": " +
                             std::strerror(errno));
  }
  return pattern;
}

void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

// isql reports a failed statement on its output even where its exit status
// would not tell (a statement after SET BAIL OFF in the caller's text).
bool OutputShowsError(const std::string& output) {
  return output.find("Statement failed") != std::string::npos ||
         output.find("Dynamic SQL Error") != std::string::npos;
}

// The database every TestDatabase copies: the one the build made from the
// schema, or, when that file is missing, one made by this process on first use
// and removed with its folder when the process ends.
class TemplateDatabase {
 public:
  ~TemplateDatabase() {
    if (!folder_.empty()) {
      std::error_code ignored;  // nothing can be reported at process exit
      fs::remove_all(folder_, ignored);
    }
  }

  // The template's path; throws the creation error again on every call when
  // the schema could not be made.
  const std::string& Path() {
    std::call_once(once_, [this] { Make(); });
    if (!error_.empty()) throw std::runtime_error(error_);
    return path_;
  }

 private:
  void Make() {
    std::error_code error;
    if (fs::is_regular_file(ZIN_TEST_TEMPLATE, error)) {
      path_ = ZIN_TEST_TEMPLATE;
      return;
    }
    try {
      folder_ = MakeUniqueFolder("cemetery-template-");
      path_ = folder_ + "/template.fdb";
      ProcessResult made = RunProcess({MakeDatabasePath(), path_, ZIN_TEST_BUILD_DIR});
      if (made.exit_code != 0) {
        error_ = "cannot make the test database from the schema:\n" + made.output;
      }
    } catch (const std::exception& e) {
      error_ = std::string("cannot make the test database: ") + e.what();
    }
  }

  std::once_flag once_;
  std::string folder_;
  std::string path_;
  std::string error_;
};

TemplateDatabase& Template() {
  static TemplateDatabase instance;
  return instance;
}

}  // namespace

const char* SchemaScriptPath() { return ZIN_TEST_SCHEMA_DDL; }
const char* IsqlPath() { return ZIN_TEST_ISQL; }
const char* MakeDatabasePath() { return ZIN_TEST_MAKE_DATABASE; }

ProcessResult RunProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("RunProcess needs a program");
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  int spawn_error = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawn_error != 0) {
    close(pipe_fds[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawn_error));
  }

  ProcessResult result;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

TestDatabase::TestDatabase() {
  const std::string& template_path = Template().Path();
  folder_ = MakeUniqueFolder("cemetery-test-");
  path_ = folder_ + "/cemetery.fdb";
  std::error_code error;
  fs::copy_file(template_path, path_, error);
  if (error) {
    fs::remove_all(folder_, error);
    throw std::runtime_error("cannot copy the template database to " + path_);
  }
}

TestDatabase::~TestDatabase() {
  std::error_code ignored;  // a destructor reports nothing; the folder is temporary
  fs::remove_all(folder_, ignored);
}

std::string TestDatabase::RunSql(std::string_view sql) const {
  static std::atomic<int> counter{0};
  std::string script = folder_ + "/run-" + std::to_string(++counter) + ".sql";
  std::string text = "SET BAIL ON;\n";
  text += sql;
  text += "\ncommit;\n";
  WriteFile(script, text);
  ProcessResult run = RunProcess({IsqlPath(), "-q", "-b", "-user", "SYSDBA", "-i", script, path_});
  std::error_code ignored;  // a leftover script goes with the folder
  fs::remove(script, ignored);
  if (run.exit_code != 0 || OutputShowsError(run.output)) {
    throw std::runtime_error("SQL failed on " + path_ + ":\n" + run.output);
  }
  return run.output;
}

void DatabaseTest::SetUp() { database_ = std::make_unique<TestDatabase>(); }

void DatabaseTest::TearDown() { database_.reset(); }

SecurityDatabaseLock::SecurityDatabaseLock() {
  fd_ = ::open("/tmp/zin-test-security-db.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) throw std::runtime_error("cannot open the security database lock file");
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) throw std::runtime_error("cannot lock the security database lock file");
  }
}

SecurityDatabaseLock::~SecurityDatabaseLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace testsupport
