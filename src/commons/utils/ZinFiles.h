// File and folder helpers: version information, folders, temporary files and
// file-name decoration.
//
// Paths use "/" as the delimiter; a result that names a folder ends with "/".
// The version information of a program is compiled in from the build
// (rtl/BuildVersion.h): the running program has it, every other file has none.
// The helpers keep no state and may be called from any thread; `TempFile`
// owns the file it made.
#pragma once

#include <istream>
#include <string>

#include "rtl/DateTime.h"

namespace zin {

// The file's version (major, minor, release, build), the first `parts`
// numbers (clamped to 1..4) joined by separator; "0" for each part when the
// file has no version information ("4.2.0.1" for 4 parts, "4_2_0" for 3).
std::string GetFileVersionStr(const std::string& file_name, char separator, int parts);
// "<No description available>" without version information; otherwise its
// FileDescription value.
std::string GetFileDescription(const std::string& file_name);
// The named value of the version information: "FileDescription",
// "FileVersion" or "LegalCopyright" (names compared without regard to case);
// empty for any other name and for a file without version information.
std::string GetFileVersionValue(const std::string& file_name, const std::string& name);

// Raise rtl::Exception "Unable to find directory \"<folder>\"" / "Unable to find \"<file>\"".
void CheckDirectoryExists(const std::string& folder);
void CheckFileExists(const std::string& file_name);
// The path exists and is a folder.
bool IsDirectory(const std::string& path);
// A file or folder of that path exists.
bool PathExists(const std::string& path);
// Appends the path delimiter "/" unless the path ends in one; an empty path becomes "/" (in place).
void AddTrailingBackslash(std::string& path);
// Appends "/" unless the text ends in one; an empty text becomes "/" (in place).
void AddTrailingSlash(std::string& text);
// Removes one leading "/" (in place).
void RemoveLeadingSlash(std::string& text);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectoryPath(const std::string& folder);

// "-" and the running program's version (three parts joined by "_") put
// before the extension: /out/Report.pdf gives /out/Report-4_2_0.pdf.
std::string AddVersionToFileName(const std::string& file_name);
// "-yyyymmdd-hhnnss" of the time (the current time when it is 0) put before
// the extension.
std::string AddTimeStampToFileName(const std::string& file_name, rtl::TDateTime time);

// The machine configuration folder (stands for the Windows folder), with "/".
std::string GetWindowsFolder();
// The user's temporary folder, with "/".
std::string GetTempFolder();
// Creates a new empty file "___<unique>.tmp" in the temporary folder and
// returns its path; the caller owns the file. Raises rtl::Exception "Unable to
// get temporary path.\r<error>" or "Unable to get temporary file name in
// <folder>.\r<error>".
std::string NewTempFileName();
// Makes a read-only file writable, deletes it, and is true when it no longer
// exists; false for a missing file or when the file cannot be made writable
// or deleted.
bool ForceDeleteFile(const std::string& file_name);
// The last complete line within the last 2046 bytes of the stream: text after
// the final line break is not returned; no line break gives the empty text.
// The stream must be seekable; its position is left at its end.
std::string ReadLastLine(std::istream& file);

// A temporary file made by NewTempFileName and deleted when the object ends.
class TempFile {
 public:
  TempFile();
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zin
