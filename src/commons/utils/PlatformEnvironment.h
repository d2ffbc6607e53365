// The operating-system answers the platform layer is built on.
//
// The file, folder, option and mail helpers ask this class for the program's
// path and arguments, the XDG folders and the temporary folder, and start
// external programs (xdg-open) through it. Each answer can be replaced by an
// override, so that tests point every folder at a temporary folder and never
// start a real program. Folders are returned without a trailing slash.
//
// Folder choices (Linux equivalents of the Windows shell folders). Every
// folder the program writes belongs to the user running it, root included
// (root's own XDG folders, never /etc or /var/lib), so that a program a
// distribution installs writes nothing outside the home folder:
// - common application data: $XDG_DATA_HOME (default ~/.local/share).
// - user application data ("AppData"): $XDG_CONFIG_HOME (default ~/.config).
// - the machine folder (the "Windows folder"): $XDG_CONFIG_HOME/kestal/machine.
// - common documents: $XDG_DATA_HOME (default ~/.local/share).
// - user state (logs and other files that outlive a run but are no
//   settings): $XDG_STATE_HOME (default ~/.local/state).
// - temporary folder: $TMPDIR when it names a folder, otherwise "/tmp".
//
// The files the program ships with (schema script, option migrations, report
// templates) are read from the program's data folder: "<prefix>/share/kestal"
// when the program runs installed as "<prefix>/bin/<program>", otherwise the
// program's own folder (the build tree places them beside the programs).
//
// Threads: the overrides are guarded by a mutex; every query may be called
// from any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zin {

// Starts the program named by argv[0] (searched in PATH) with the argument
// vector, no shell, waits for it and returns its exit code. Throws
// rtl::EOSError when the program cannot be started.
using ProgramRunner = std::function<int(const std::vector<std::string>& argv)>;

// Replacements for the system's answers; an unset member keeps the system's.
struct PlatformOverrides {
  std::optional<std::string> program_path;            // instead of /proc/self/exe
  std::optional<std::vector<std::string>> arguments;  // without the program itself
  std::optional<std::string> common_app_data;
  std::optional<std::string> user_app_data;
  std::optional<std::string> machine_folder;
  std::optional<std::string> common_documents;
  std::optional<std::string> user_state;
  std::optional<std::string> temp_folder;
  std::optional<std::string> program_data;  // instead of the shipped files' folder
  ProgramRunner run_program;                // instead of starting programs
};

class PlatformEnvironment {
 public:
  PlatformEnvironment() = delete;

  // The running program's full path (/proc/self/exe).
  static std::string ProgramPath();
  // The command-line arguments after the program name (/proc/self/cmdline).
  static std::vector<std::string> Arguments();

  // The folders described above, without a trailing slash; empty when the
  // folder cannot be had.
  static std::string CommonAppData();
  static std::string UserAppData();
  static std::string MachineFolder();
  static std::string CommonDocuments();
  static std::string UserState();
  static std::string TempFolder();
  // The folder of the files the program ships with (see above).
  static std::string ProgramDataFolder();

  // Starts a program with an argument vector (never through a shell) and
  // waits for it; see ProgramRunner.
  static int RunProgram(const std::vector<std::string>& argv);

  static PlatformOverrides Overrides();
  static void SetOverrides(PlatformOverrides overrides);
};

// Puts overrides in place for its lifetime and restores the previous ones.
class ScopedPlatformOverrides {
 public:
  explicit ScopedPlatformOverrides(PlatformOverrides overrides);
  ~ScopedPlatformOverrides();
  ScopedPlatformOverrides(const ScopedPlatformOverrides&) = delete;
  ScopedPlatformOverrides& operator=(const ScopedPlatformOverrides&) = delete;

 private:
  PlatformOverrides previous_;
};

}  // namespace zin
