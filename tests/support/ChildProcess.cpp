/*
 * Starts a program with posix_spawn and follows it by process id until its wait status has been
 * collected. Poll and Kill store that status in status_, and WaitOrKill works through both. Once
 * it is set, nothing waits for or signals the id again, which matters because the system may by
 * then have given it to another process. Output goes to a file and not a pipe, so the child never
 * stalls for want of a reader.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extra_env,
                           const std::string& output_file)
    : output_file_(output_file) {
  if (argv.empty()) throw std::invalid_argument("ChildProcess needs a program");
  // The extra variables come first, so getenv, which takes the first match, finds them before an
  // inherited variable of the same name.
  std::vector<std::string> env_text = extra_env;
  for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Pointers are taken only after env_text is complete, because growing the vector could move the
  // strings they point into.
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in order, so this must follow the opening of standard output: both streams
  // then share one file and one write position.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int error = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number and does not set errno. Throwing here also means the
  // destructor does not run, so Kill never sees a process that was not started.
  if (error != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess() { Kill(); }

std::string ChildProcess::Self() { return std::filesystem::read_symlink("/proc/self/exe"); }

std::optional<int> ChildProcess::Poll() {
  if (!status_) {
    int status = 0;
    // With WNOHANG the call answers 0 while the child still runs, so only an answer equal to pid_
    // carries a status.
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  }
  return status_;
}

std::optional<int> ChildProcess::WaitOrKill(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!Poll()) {
    if (std::chrono::steady_clock::now() > deadline) {
      // Kill stores the status, so a later Poll reports the death by signal even though this call
      // answers nothing.
      Kill();
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

void ChildProcess::Kill() {
  if (status_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  status_ = status;
}

bool ChildProcess::Signal(int signal) {
  // Polling first collects a child that has already ended, which would otherwise still accept
  // signals as a zombie.
  if (Poll()) return false;
  return kill(pid_, signal) == 0;
}

bool ChildProcess::SignalPending(int signal) const {
  // Signal numbers start at one, so signal 15 is bit 14, the mask 0x4000.
  const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
  // The masks of the signals sent to the whole process (ShdPnd) and to each
  // thread (SigPnd), in hexadecimal.
  const auto pending = [bit](const std::filesystem::path& status_file) {
    std::ifstream in(status_file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0) {
        // Both labels are seven characters long; stoull skips the white space after them.
        if ((std::stoull(line.substr(7), nullptr, 16) & bit) != 0) return true;
      }
    }
    return false;
  };
  const std::filesystem::path proc = "/proc/" + std::to_string(pid_);
  std::error_code error;
  // With the error code, a process whose task folder is gone gives an empty loop, not an
  // exception.
  for (const auto& task : std::filesystem::directory_iterator(proc / "task", error)) {
    if (pending(task.path() / "status")) return true;
  }
  return pending(proc / "status");
}

bool ChildProcess::Succeeded(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string ChildProcess::Output() const {
  std::ifstream in(output_file_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
