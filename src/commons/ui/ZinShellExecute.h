// Opening files with the desktop's handler and running programs, with the
// failures turned into messages a person can read. Programs are started
// from an argument list, never through a shell, so no file name can change
// what runs. The launcher can be replaced (tests record what would have been
// started). UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zin {

enum class TZinShellExecuteShowWindow { swHide, swNormal, swMinimized, swMaximized };

// Starts `program` with `arguments` detached; false when it could not start.
using ShellLauncher =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
// Installs a launcher (empty restores the real one); answers the previous one.
// Installed only by tests, around the test that starts a program.
ShellLauncher SetShellLauncher(ShellLauncher launcher);

class TZinShellExecute {
 public:
  TZinShellExecute() = delete;

  // Opens the file with the desktop's handler for its type. Raises
  // rtl::Exception with the readable message when the file or its folder is
  // missing, cannot be read, or no handler could be started.
  static void Open(const std::string& file_name);
  // The desktop has no separate edit verb: the handler that opens the file
  // edits it. Raises as Open.
  static void Edit(const std::string& file_name);
  // Shows the folder that holds the file in the file manager; raises
  // "File '%s' was not found." when the file does not exist.
  static void ShowInFolder(const std::string& file_name);
  // Runs the program with the arguments (in `starting_dir` when not empty)
  // and waits, keeping the windows responsive, until it ends or the
  // application closes; answers its exit code. Raises when it cannot start.
  static int RunAndWait(const std::string& file_name, const std::vector<std::string>& arguments,
                        const std::string& starting_dir,
                        TZinShellExecuteShowWindow show = TZinShellExecuteShowWindow::swNormal);
};

}  // namespace zin
