// Operating-system helpers: user, error texts, standard folders, opening
// documents and addresses with the desktop, the program's install record.
//
// The Windows services these helpers once wrapped are replaced by POSIX and
// XDG (see PlatformEnvironment.h for the folder choices): documents and
// addresses are opened by starting "xdg-open" with an argument vector, never
// through a shell; the registry is an INI file in the user's configuration
// folder (RegistryFileName). Folders named in results end with "/" unless
// said otherwise. Stateless; callable from any thread.
#pragma once

#include <string>

namespace zin {

// Raises rtl::Exception "This program requires a minimum video resolution of
// <min width> by <min height> pixels.\r\rYou can use the Control Panel Display
// applet to increase your video resolution." unless width >= min_width and
// height >= min_height.
void CheckVideoResolution(int min_width, int width, int min_height, int height);

// The system's text for the calling thread's last error (errno) followed by
// "[" code "]"; empty when errno is 0.
std::string LastErrorText();
// The same for a given error code; empty for 0 or a code without a text.
std::string LastErrorText(int error_code);

// The log-on name of the current user.
std::string GetWindowsUserName();

// The standard folder of that name, with "/": "Common Documents",
// "Common AppData"; empty for any other name or when the folder cannot be had.
std::string MachineShellFolder(const std::string& value_name);
// MachineShellFolder("Common Documents"), or UserDataFolder when that is empty.
std::string CommonDocumentsFolder();
// The common application data folder without a trailing "/"; empty when none.
std::string CommonAppDataFolder();
// The application INI folder (see ZinOptions.h).
std::string GetIniFolder();

// Opens the file with the desktop's program for it (xdg-open). True when the
// opener ran and reported success; a failure is not raised (the user simply
// sees nothing open), since there is no program chooser to fall back to.
bool OpenDocument(const std::string& file_name);
// Opens the address or file with the desktop's default program; raises
// rtl::Exception "Unable to start your web browser. \r<error>" on failure.
void OpenInBrowser(const std::string& target);

// The INI file that stands for the current user's registry:
// UserDataFolder + "registry.ini"; sections are key paths such as "Software\Kestal".
std::string RegistryFileName();
// Under "Software\Kestal" removes the value named after the program file
// name, then writes "InstallDir" = the program's folder without a trailing
// "/" under "Software\Kestal\" + the file name up to its first dot.
void RegisterInstallDir(const std::string& program_path);

// Always false; no repaint workaround is needed anywhere.
bool NeedsVistaRepaintFix();
// The running system's name: PRETTY_NAME of /etc/os-release, else the kernel's
// name and release, else "Unknown".
std::string GetOSName();
// Ends the process at once with exit code 0.
[[noreturn]] void TerminateCurrentProcess();
// The file name without folder and extension.
std::string FileBaseName(const std::string& path);

}  // namespace zin
