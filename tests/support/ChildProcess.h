// A second process a test starts and owns: usually this test program run
// again with one test selected, to be a second user of a database server or
// to be killed at a chosen moment. It is started with an argument vector (no
// shell) and the test's environment plus some variables, writes both its
// streams to a file, and is killed and waited for when the object goes, so
// no process outlives its test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
 public:
  // Throws std::runtime_error when the program cannot be started.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
               const std::string& output_file);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // This test program, to be run again as a child.
  static std::string Self();

  // The wait status once the process has ended; nothing while it runs.
  std::optional<int> Poll();
  // Waits up to `limit`; kills the process when it has not ended by then
  // (the answer is then nothing).
  std::optional<int> WaitOrKill(std::chrono::milliseconds limit);
  // Kills the process now and waits for it; harmless once it has ended.
  void Kill();
  // Sends `signal` while the process runs; false once it has ended.
  bool Signal(int signal);
  // Whether a `signal` sent to the process waits to be taken, that is, no
  // thread of it has begun to handle it yet (read from /proc).
  bool SignalPending(int signal) const;
  // Whether it ended by itself with exit code 0.
  static bool Succeeded(int status);
  // What it wrote so far.
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_file_;
};

}  // namespace testsupport
