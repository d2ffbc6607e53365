/*
 * Answers desktop questions from POSIX calls, environment variables and files, and hands documents
 * and addresses to xdg-open. Both open functions go through RunOpener, where an empty text means
 * success, so one can reduce the result to a bool and the other can raise it. Folder lookups use
 * an empty string for no folder in the same way.
 */
#include "commons/utils/ZinWindows.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

// An empty folder stays empty: a delimiter would turn it into the root folder "/" and defeat the
// empty test in CommonDocumentsFolder.
std::string WithTrailingDelimiter(std::string folder) {
  if (!folder.empty()) AddTrailingBackslash(folder);
  return folder;
}

// xdg-open reads an argument starting with "-" as an option; "./" keeps a
// relative file name a file name.
std::string AsOpenerArgument(const std::string& target) {
  return !target.empty() && target[0] == '-' ? "./" + target : target;
}

// Runs xdg-open on the target; empty on success, else the reason.
std::string RunOpener(const std::string& target) {
  // A non-zero exit code and an EOSError both become a reason; exceptions of other types pass
  // through to the caller.
  try {
    const int exit_code = PlatformEnvironment::RunProgram({"xdg-open", AsOpenerArgument(target)});
    if (exit_code == 0) return {};
    return "xdg-open ended with exit code " + std::to_string(exit_code);
  } catch (const rtl::EOSError& e) {
    return e.Message();
  }
}

}  // namespace

void CheckVideoResolution(int min_width, int width, int min_height, int height) {
  if (width >= min_width && height >= min_height) return;
  throw rtl::Exception("This program requires a minimum video resolution of " +
                       std::to_string(min_width) + " by " + std::to_string(min_height) +
                       " pixels.\r\rYou can use the Control Panel Display applet to increase "
                       "your video resolution.");
}

std::string LastErrorText() { return LastErrorText(errno); }

std::string LastErrorText(int error_code) {
  if (error_code == 0) return {};
  char buffer[256] = {};
  // The GNU form of strerror_r may return a fixed string and leave buffer unused, so the result is
  // read through text. Code 2 gives "No such file or directory[2]" in an English locale.
  const char* text = ::strerror_r(error_code, buffer, sizeof buffer);
  if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0) return {};
  return std::string(text) + "[" + std::to_string(error_code) + "]";
}

std::string GetWindowsUserName() {
  // The effective user counts, so a set-user-ID program reports the account it runs as. The
  // environment is asked when the account has no entry.
  if (const passwd* entry = ::getpwuid(::geteuid());
      entry != nullptr && entry->pw_name != nullptr) {
    return entry->pw_name;
  }
  for (const char* name : {"USER", "LOGNAME"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string MachineShellFolder(const std::string& value_name) {
  std::string folder;
  if (rtl::SameText(value_name, "Common Documents")) {
    folder = PlatformEnvironment::CommonDocuments();
  } else if (rtl::SameText(value_name, "Common AppData")) {
    folder = PlatformEnvironment::CommonAppData();
  }
  // Trimming comes first, so a folder of blanks counts as none instead of gaining a delimiter.
  return WithTrailingDelimiter(rtl::Trim(folder));
}

std::string CommonDocumentsFolder() {
  std::string folder = MachineShellFolder("Common Documents");
  return folder.empty() ? UserDataFolder() : folder;
}

std::string CommonAppDataFolder() { return PlatformEnvironment::CommonAppData(); }

bool OpenDocument(const std::string& file_name) { return RunOpener(file_name).empty(); }

void OpenInBrowser(const std::string& target) {
  const std::string failure = RunOpener(target);
  if (!failure.empty()) throw rtl::Exception("Unable to start your web browser. \r" + failure);
}

std::string RegistryFileName() { return UserDataFolder() + "registry.ini"; }

void RegisterInstallDir(const std::string& program_path) {
  const std::string file_name = rtl::ExtractFileName(program_path);
  // "/opt/qv/Desk.1.bin" gives the key "Desk"; a name without a dot is kept whole, since find then
  // returns npos.
  const std::string key_name = file_name.substr(0, file_name.find('.'));
  ForceDirectoryPath(rtl::ExtractFilePath(RegistryFileName()));
  TIniFile registry(RegistryFileName());
  registry.DeleteKey("Software\\Kestal", file_name);
  registry.WriteString("Software\\Kestal\\" + key_name, "InstallDir",
                       rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(program_path)));
}

bool NeedsVistaRepaintFix() { return false; }

std::string GetOSName() {
  std::ifstream release("/etc/os-release");
  std::string line;
  while (std::getline(release, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    // Quotes go only as a matching pair, and the length test keeps a lone quote from counting as
    // both ends. A value left empty does not end the search, which may fall through to uname.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
      value = value.substr(1, value.size() - 2);
    }
    if (!value.empty()) return value;
  }
  utsname name{};
  if (::uname(&name) == 0) return std::string(name.sysname) + " " + name.release;
  return "Unknown";
}

// _Exit skips static destructors, atexit handlers and stream flushing, so output still buffered is
// lost.
void TerminateCurrentProcess() { std::_Exit(0); }

std::string FileBaseName(const std::string& path) {
  return rtl::ChangeFileExt(rtl::ExtractFileName(path), "");
}

}  // namespace zin
