/*
 * Helpers for version text, folder checks, path text and temporary files. The version functions
 * ask HasVersionInfo first and fall back to zeros, a fixed text or an empty string for a file that
 * is not the running program. The Check functions and NewTempFileName throw on failure, while the
 * folder and delete helpers return false. TempFile ties a file from NewTempFileName to an object's
 * lifetime.
 */
#include "commons/utils/ZinFiles.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/BuildVersion.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

// Only the running program carries version information: it is compiled in.
bool HasVersionInfo(const std::string& file_name) {
  const std::string program = PlatformEnvironment::ProgramPath();
  if (file_name.empty() || program.empty()) return false;
  if (file_name == program) return true;
  std::error_code error;
  // The program may be reached by another path, such as a symbolic link, so differing texts are
  // compared by file identity; a missing file sets error and counts as no match.
  return std::filesystem::equivalent(file_name, program, error) && !error;
}

}  // namespace

std::string GetFileVersionStr(const std::string& file_name, char separator, int parts) {
  parts = std::clamp(parts, 1, 4);
  const bool known = HasVersionInfo(file_name);
  const int numbers[4] = {rtl::build::kVersionMajor, rtl::build::kVersionMinor,
                          rtl::build::kVersionRelease, rtl::build::kVersionBuild};
  std::string result;
  for (int i = 0; i < parts; ++i) {
    if (i > 0) result += separator;
    result += known ? std::to_string(numbers[i]) : "0";
  }
  return result;
}

std::string GetFileDescription(const std::string& file_name) {
  if (!HasVersionInfo(file_name)) return "<No description available>";
  return rtl::build::kFileDescription;
}

std::string GetFileVersionValue(const std::string& file_name, const std::string& name) {
  if (!HasVersionInfo(file_name)) return {};
  if (rtl::SameText(name, "FileDescription")) return rtl::build::kFileDescription;
  if (rtl::SameText(name, "FileVersion")) return rtl::build::kFileVersion;
  if (rtl::SameText(name, "LegalCopyright")) return rtl::build::kCopyright;
  return {};
}

void CheckDirectoryExists(const std::string& folder) {
  if (!IsDirectory(folder)) throw rtl::Exception("Unable to find directory \"" + folder + "\"");
}

void CheckFileExists(const std::string& file_name) {
  if (!rtl::FileExists(file_name)) throw rtl::Exception("Unable to find \"" + file_name + "\"");
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

void AddTrailingBackslash(std::string& path) {
  if (path.empty() || path.back() != rtl::kPathDelim) path += rtl::kPathDelim;
}

void AddTrailingSlash(std::string& text) {
  if (text.empty() || text.back() != '/') text += '/';
}

void RemoveLeadingSlash(std::string& text) {
  if (!text.empty() && text.front() == '/') text.erase(0, 1);
}

bool ForceDirectoryPath(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories also returns false when the folder was already there, so the outcome is
  // judged by looking at the path; a plain file of that name gives false.
  return IsDirectory(folder);
}

std::string AddVersionToFileName(const std::string& file_name) {
  const std::string version = GetFileVersionStr(PlatformEnvironment::ProgramPath(), '_', 3);
  return rtl::ChangeFileExt(file_name, "") + "-" + version + rtl::ExtractFileExt(file_name);
}

std::string AddTimeStampToFileName(const std::string& file_name, rtl::TDateTime time) {
  if (time == 0) time = rtl::Now();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  rtl::DecodeDateTime(time, year, month, day, hour, minute, second, msec);
  return rtl::ChangeFileExt(file_name, "") +
         fmt::format("-{:4d}{:02d}{:02d}-{:02d}{:02d}{:02d}", year, month, day, hour, minute,
                     second) +
         rtl::ExtractFileExt(file_name);
}

std::string GetWindowsFolder() {
  std::string folder = PlatformEnvironment::MachineFolder();
  // An unknown folder stays empty: adding the delimiter would turn it into "/", the root folder.
  if (!folder.empty()) AddTrailingBackslash(folder);
  return folder;
}

std::string GetTempFolder() {
  std::string folder = PlatformEnvironment::TempFolder();
  if (!folder.empty()) AddTrailingBackslash(folder);
  return folder;
}

std::string NewTempFileName() {
  const std::string folder = GetTempFolder();
  if (folder.empty() || !IsDirectory(folder)) {
    throw rtl::Exception("Unable to get temporary path.\r" + LastErrorText(ENOENT));
  }
  std::string name = folder + "___XXXXXX.tmp";
  // mkstemps replaces the six X's in place and creates the file in the same step, so two callers
  // cannot get the same name; 4 is the length of ".tmp", which it leaves alone.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) {
    // Saved first because building the message may change errno.
    const int error = errno;
    throw rtl::Exception("Unable to get temporary file name in " + folder + ".\r" +
                         LastErrorText(error));
  }
  ::close(fd);
  return name;
}

bool ForceDeleteFile(const std::string& file_name) {
  struct stat info {};
  if (::lstat(file_name.c_str(), &info) != 0) return false;
  // chmod follows a link and would change its target, so links skip this step. Mode 0444 becomes
  // 0644; the other permission bits are kept.
  if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0 &&
      ::chmod(file_name.c_str(), (info.st_mode & 07777) | S_IWUSR) != 0) {
    return false;
  }
  ::unlink(file_name.c_str());
  // Existence decides, not unlink's result, so a file that something else removed meanwhile counts
  // as deleted.
  return ::lstat(file_name.c_str(), &info) != 0;
}

std::string ReadLastLine(std::istream& file) {
  constexpr std::streamoff kTailSize = 2046;
  // A stream that an earlier read left in a failed state would ignore the seek.
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size <= 0) return {};
  const std::streamoff count = std::min(size, kTailSize);
  std::string tail(static_cast<size_t>(count), '\0');
  file.seekg(size - count, std::ios::beg);
  file.read(tail.data(), count);
  tail.resize(static_cast<size_t>(file.gcount()));

  const auto is_break = [](char c) { return c == '\r' || c == '\n'; };
  // Text after the last break is an unfinished line and is dropped. In "one\ntwo\n\nthr"
  // last_break is 8, end steps back over the blank line to 7, the previous break is at 3, and the
  // result is "two".
  const size_t last_break = tail.find_last_of("\r\n");
  if (last_break == std::string::npos) return {};
  size_t end = last_break;
  while (end > 0 && is_break(tail[end - 1])) --end;
  // end is 0 when only breaks precede the last one; end - 1 would then wrap around.
  const size_t previous = end == 0 ? std::string::npos : tail.find_last_of("\r\n", end - 1);
  // Without an earlier break the line starts at the window's edge, so a line longer than the
  // window loses its beginning.
  const size_t start = previous == std::string::npos ? 0 : previous + 1;
  return tail.substr(start, end - start);
}

TempFile::TempFile() : path_(NewTempFileName()) {}

TempFile::~TempFile() {
  // A file the user removed already is no error here.
  ::unlink(path_.c_str());
}

}  // namespace zin
