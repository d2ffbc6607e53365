/*
 * Exercises starting files with the desktop's handler and running a program to its end. For the
 * first group a recorder takes the place of the process-wide launcher, so the tests read back the
 * program and arguments that would have run, and can make a launch fail. Errors are compared as
 * whole message texts. The last test uses no recorder, because it needs a real child process and
 * its exit code.
 */
#include "commons/ui/ZinShellExecute.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

namespace zin {
namespace {

// Records what would have been started instead of starting it.
class ScopedShellRecorder {
 public:
  // The launcher captures this, so the recorder must stay at one address while installed; hence no
  // copies.
  ScopedShellRecorder()
      : previous_(SetShellLauncher(
            [this](const std::string& program, const std::vector<std::string>& arguments) {
              started.push_back(program);
              // Program and arguments land in one flat list, so a file name split at its blanks
              // would show up as extra entries.
              started.insert(started.end(), arguments.begin(), arguments.end());
              return succeed;
            })) {}
  ~ScopedShellRecorder() { SetShellLauncher(previous_); }
  ScopedShellRecorder(const ScopedShellRecorder&) = delete;
  ScopedShellRecorder& operator=(const ScopedShellRecorder&) = delete;

  std::vector<std::string> started;
  bool succeed = true;

 private:
  ShellLauncher previous_;
};

// Returns the message of what the call throws, or an empty text when it throws nothing.
std::string ShellExecuteMessage(void (*call)(const std::string&), const std::string& file) {
  try {
    call(file);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST(ZinShellExecuteTest, OpensWithTheDesktopHandlerAsOneArgument) {
  QTemporaryDir dir;
  // A name a shell would have split and expanded.
  const std::string file = dir.path().toStdString() + "/plan $(x); a.pdf";
  std::ofstream(file) << "pdf";
  ScopedShellRecorder recorder;
  TZinShellExecute::Open(file);
  EXPECT_EQ(recorder.started, (std::vector<std::string>{"xdg-open", file}));
  // The recorder appends, so the first launch has to go before the next comparison.
  recorder.started.clear();
  TZinShellExecute::ShowInFolder(file);
  EXPECT_EQ(recorder.started, (std::vector<std::string>{"xdg-open", dir.path().toStdString()}));
  // The file exists here; the error comes from the launcher answering false.
  recorder.succeed = false;
  EXPECT_EQ(ShellExecuteMessage(&TZinShellExecute::Edit, file),
            "There is not an editor or viewer for this file type.  File: " + file);
}

TEST(ZinShellExecuteTest, MissingFilesAreReportedAndNothingStarts) {
  QTemporaryDir dir;
  ScopedShellRecorder recorder;
  const std::string missing = dir.path().toStdString() + "/gone.jpg";
  EXPECT_EQ(ShellExecuteMessage(&TZinShellExecute::Open, missing),
            "The file could not be found. File not found error from windows.  File: " + missing);
  const std::string no_folder = dir.path().toStdString() + "/nofolder/gone.jpg";
  EXPECT_EQ(ShellExecuteMessage(&TZinShellExecute::Open, no_folder),
            "The file could not be found. Path not found error from windows.  File: " + no_folder);
  EXPECT_EQ(ShellExecuteMessage(&TZinShellExecute::ShowInFolder, missing),
            "File '" + missing + "' was not found.");
  EXPECT_TRUE(recorder.started.empty());
}

TEST(ZinShellExecuteTest, RunAndWaitAnswersTheExitCode) {
  QTemporaryDir dir;
  EXPECT_EQ(TZinShellExecute::RunAndWait("/bin/sh", {"-c", "exit 3"}, dir.path().toStdString()), 3);
  // A working folder that does not exist is an error, even though the program itself does.
  EXPECT_THROW(TZinShellExecute::RunAndWait("/bin/sh", {}, dir.path().toStdString() + "/none"),
               std::exception);
  EXPECT_THROW(TZinShellExecute::RunAndWait(dir.path().toStdString() + "/none", {}, ""),
               std::exception);
}

}  // namespace
}  // namespace zin
