// The web update script on disk, written whole or not at all.
//
// `ScriptFileWriter` creates a new temporary file beside the script's final
// name (in the same folder, so that the final rename stays on one file
// system), collects lines in a buffer that it writes out in large blocks, and
// ends every line with carriage return and line feed. `Finish` writes the
// rest, forces it to disk and closes the file; `Publish` then renames it to
// the final name, replacing an earlier script in one step. Until it is
// published, the destructor removes the temporary file, so a failed run
// leaves the earlier script as it was and no partial one.
//
// Texts are written as they are (UTF-8). Write errors raise rtl::EInOutError
// naming the file. One thread; the object owns its file.
#pragma once

#include <string>
#include <string_view>

namespace cem {

class ScriptFileWriter {
 public:
  // Creates the temporary file for `final_path`; raises rtl::EInOutError when
  // it cannot be created.
  explicit ScriptFileWriter(std::string final_path);
  // Removes the temporary file unless it was published; never throws.
  ~ScriptFileWriter();
  ScriptFileWriter(const ScriptFileWriter&) = delete;
  ScriptFileWriter& operator=(const ScriptFileWriter&) = delete;

  // One line (the line break is added).
  void WriteLine(std::string_view line);
  // The line being built: append to it, then call EndLine.
  std::string& Line() { return buffer_; }
  void EndLine();

  // Writes what is buffered, forces the file to disk and closes it.
  void Finish();
  // Renames the finished file to the final name.
  void Publish();

  const std::string& TemporaryPath() const { return temp_path_; }
  const std::string& FinalPath() const { return final_path_; }

 private:
  void Flush();
  [[noreturn]] void Fail(std::string_view what) const;

  std::string final_path_;
  std::string temp_path_;
  int fd_ = -1;
  bool published_ = false;
  std::string buffer_;
};

}  // namespace cem
