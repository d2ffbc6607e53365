// The web update script on disk, written whole or not at all.
//
// `ScriptFileWriter` first makes sure the script's final name can be
// replaced, removes the temporary files that earlier runs were killed before
// removing, then creates a new temporary file beside the final name (in the
// same folder, so that the final rename stays on one file system). It
// collects lines in a buffer that it writes out in large blocks, and ends
// every line with carriage return and line feed. `Finish` writes the rest and
// forces it to disk; `Publish` then renames the file to the final name,
// replacing an earlier script in one step, and forces the rename to disk.
// Until it is published, the destructor removes the temporary file, so a
// failed run leaves the earlier script as it was and no partial one.
//
// The temporary file (final name + "." + six letters or digits) stays locked
// (flock) while its run lives, which is how a later run tells a file whose
// run was killed from one a running export is still writing: only unlocked
// files of exactly that name pattern are removed, nothing else.
//
// Texts are written as they are (UTF-8). Write errors raise rtl::EInOutError
// naming the file. Every line ends with a check for a stop request
// (ExportStop.h). One thread; the object owns its file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace cem {

class ScriptFileWriter {
 public:
  // Checks the final name (CheckReplaceable), removes stale temporary files
  // (RemoveStaleTemporaries) and creates the temporary file for
  // `final_path`; raises rtl::EInOutError when the final name cannot be
  // replaced or the file cannot be created.
  explicit ScriptFileWriter(std::string final_path);
  // Removes the temporary file unless it was published; never throws.
  ~ScriptFileWriter();
  ScriptFileWriter(const ScriptFileWriter&) = delete;
  ScriptFileWriter& operator=(const ScriptFileWriter&) = delete;

  // One line (the line break is added).
  void WriteLine(std::string_view line);
  // The line being built: append to it, then call EndLine.
  std::string& Line() { return buffer_; }
  // Ends the line; raises the stop request's error when one came.
  void EndLine();

  // Writes what is buffered and forces the file to disk.
  void Finish();
  // Renames the finished file to the final name and forces the rename to
  // disk. When the rename fails the file stays unpublished (the destructor
  // removes it) and rtl::EInOutError is raised.
  void Publish();

  const std::string& TemporaryPath() const { return temp_path_; }
  const std::string& FinalPath() const { return final_path_; }

  // Why user `uid` could not replace `final_path` by a rename, or nothing
  // when it could (also when there is no such file): a folder of that name,
  // or a file of another user in a sticky folder of another user.
  static std::optional<std::string> ReplaceBlocker(const std::string& final_path, uid_t uid);
  // Raises rtl::EInOutError "Unable to replace ..." when this process could
  // not replace `final_path` (ReplaceBlocker, or a write-protected file).
  static void CheckReplaceable(const std::string& final_path);
  // Removes the temporary files of `final_path` that no living run holds;
  // returns how many. Files it cannot lock or remove are left alone.
  static int RemoveStaleTemporaries(const std::string& final_path);

 private:
  void Flush();
  void Close() noexcept;
  [[noreturn]] void Fail(std::string_view what) const;

  std::string final_path_;
  std::string temp_path_;
  int fd_ = -1;
  bool published_ = false;
  std::string buffer_;
};

}  // namespace cem
