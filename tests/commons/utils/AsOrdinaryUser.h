// Runs a piece of a test as an ordinary user, so that a permission check
// means the same when the tests run as root (as CI runs them): root reads a
// folder whose mode forbids it and writes system folders. The piece runs in a
// child forked from the test process; as root, the child first hands the
// given paths (each with what is under it) to the unprivileged user "nobody"
// (uid and gid 65534) and then drops to that user for good. Not for tests
// that hold database connections or threads the child would need.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zin::testing {

// Runs `body` as an ordinary user and returns what it returned: an empty
// string when its checks held, otherwise what failed. A child that cannot be
// started, cannot drop its rights or does not end by itself is reported the
// same way.
inline std::string AsOrdinaryUser(const std::vector<std::string>& handed,
                                  const std::function<std::string()>& body) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return "no pipe to the child";
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return "the child could not be started";
  }
  if (pid == 0) {
    ::close(pipe_ends[0]);
    std::string answer;
    if (::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      std::error_code error;
      for (const std::string& path : handed) {
        if (::lchown(path.c_str(), kNobody, kNobody) != 0) answer = "cannot hand over " + path;
        for (auto it = std::filesystem::recursive_directory_iterator(path, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
          if (::lchown(it->path().c_str(), kNobody, kNobody) != 0)
            answer = "cannot hand over " + it->path().string();
        }
      }
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
          ::geteuid() == 0)
        answer = "cannot drop to an ordinary user";
    }
    if (answer.empty()) answer = body();
    const char* text = answer.data();
    std::size_t left = answer.size();
    while (left > 0) {
      const ssize_t written = ::write(pipe_ends[1], text, left);
      if (written <= 0) break;
      text += written;
      left -= static_cast<std::size_t>(written);
    }
    // No destructors, no exit handlers: the child leaves the parent's state
    // (its scratch folders, its test results) alone.
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_ends[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child did not end by itself" + (answer.empty() ? "" : ": " + answer);
  return answer;
}

}  // namespace zin::testing
