// INI files: the abstract INI interface and the file that writes every value at once.
//
// `TCustomIniFile` is the interface every option file of the system shares:
// string reads and writes per section and key, section listings, typed reads
// and writes built on the string ones. `TIniFile` keeps its values in a text
// file and reads and writes that file on every call, so that two processes
// (or two objects) on the same file see each other's changes at once:
// - sections and keys compare without regard to case and around blanks;
// - a value is read trimmed, and a value enclosed in a pair of double or
//   single quotes is read without them; a key that is missing reads as the
//   default, a key with an empty value reads as the empty text;
// - lines starting with ";" and lines without "=" are kept but are no keys;
// - a write replaces the key's line in place (the key keeps its spelling) or
//   adds "key=value" after the section's last entry; a new section is added at
//   the end of the file after an empty line; the file is replaced atomically
//   (written beside it, then renamed), and its folder must exist;
// - a write that leaves the file's text as it was does not touch the file, and
//   between BeginUpdate and EndUpdate the writes gather in memory and reach
//   the file once, so that a change of many values is one write of the file.
// The file is UTF-8 (a byte-order mark is skipped); lines end in LF when
// written and in LF, CR LF or CR when read.
//
// Threads: `TIniFile` objects may be shared; every call holds one lock common
// to all of them, so two objects on one file never lose each other's writes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace zin {

// Raised when an INI file cannot be written: "Unable to write to <file>".
class EIniFileException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EIniFileException"; }
};

class TCustomIniFile {
 public:
  explicit TCustomIniFile(std::string file_name);
  virtual ~TCustomIniFile();
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }

  // The value of the key, or default_value when the section or key is missing.
  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& default_value) = 0;
  virtual void WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) = 0;
  // The key names of the section in order (strings cleared first).
  virtual void ReadSection(const std::string& section, rtl::TStringList& strings) = 0;
  // The section names in order (strings cleared first).
  virtual void ReadSections(rtl::TStringList& strings) = 0;
  // The section's name=value lines (strings cleared first).
  virtual void ReadSectionValues(const std::string& section, rtl::TStringList& strings) = 0;
  // Removes the section, or the key; nothing when missing.
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
  // Writes what is held in memory to the backing store.
  virtual void UpdateFile() = 0;

  // True when the section holds at least one key.
  bool SectionExists(const std::string& section);
  // True when the section holds the key.
  virtual bool ValueExists(const std::string& section, const std::string& ident);

  // Decimal (or hexadecimal after "0x" or "$") integer; the default when the
  // key is missing or its value is no 32-bit integer.
  int ReadInteger(const std::string& section, const std::string& ident, int default_value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  // An integer value other than 0 is true; written as "1" or "0".
  bool ReadBool(const std::string& section, const std::string& ident, bool default_value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  // Numbers, dates and times in the process-wide format settings; the
  // default when the key is missing, empty or not convertible.
  double ReadFloat(const std::string& section, const std::string& ident, double default_value);
  void WriteFloat(const std::string& section, const std::string& ident, double value);
  rtl::TDateTime ReadDate(const std::string& section, const std::string& ident,
                          rtl::TDateTime default_value);
  void WriteDate(const std::string& section, const std::string& ident, rtl::TDateTime value);
  rtl::TDateTime ReadDateTime(const std::string& section, const std::string& ident,
                              rtl::TDateTime default_value);
  void WriteDateTime(const std::string& section, const std::string& ident, rtl::TDateTime value);
  rtl::TDateTime ReadTime(const std::string& section, const std::string& ident,
                          rtl::TDateTime default_value);
  void WriteTime(const std::string& section, const std::string& ident, rtl::TDateTime value);

 protected:
  std::string FFileName;
};

class TIniFile : public TCustomIniFile {
 public:
  // Opens nothing yet; the file is read on every call and need not exist.
  explicit TIniFile(std::string file_name);
  ~TIniFile() override;

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& default_value) override;
  // Raises EIniFileException when the file cannot be written.
  void WriteString(const std::string& section, const std::string& ident,
                   const std::string& value) override;
  void ReadSection(const std::string& section, rtl::TStringList& strings) override;
  void ReadSections(rtl::TStringList& strings) override;
  // name=value for each key in order, with the value as ReadString gives it.
  void ReadSectionValues(const std::string& section, rtl::TStringList& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  // Nothing to do: every write outside BeginUpdate/EndUpdate has already
  // reached the file.
  void UpdateFile() override;

  // From BeginUpdate to the matching EndUpdate (calls nest) this object reads
  // the file once and keeps its writes in memory: the outermost EndUpdate
  // writes them in one go, when there are any. Meanwhile another object's or
  // process's writes to the file are not seen, and are replaced at the end.
  // EndUpdate raises EIniFileException when the file cannot be written.
  void BeginUpdate();
  void EndUpdate();

 private:
  struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
  };

  // The file's lines, read again when the file changed since the last read.
  const std::vector<std::string>& Lines();
  // Writes the lines unless they are the file's text already; within
  // BeginUpdate/EndUpdate keeps them for EndUpdate.
  void Save(const std::vector<std::string>& lines);
  void WriteLines(const std::vector<std::string>& lines);

  std::vector<std::string> lines_;
  FileStamp stamp_;
  bool loaded_ = false;
  int update_depth_ = 0;
  bool pending_ = false;  // lines_ holds writes the file has not had yet
};

}  // namespace zin
