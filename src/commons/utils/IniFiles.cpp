/*
 * Handles an INI file as a vector of text lines and does lookups and edits on those lines, so
 * comments and unrecognised lines survive a write. The typed reads and writes convert to and from
 * text and go through the virtual ReadString and WriteString. In TIniFile a call takes the common
 * mutex, gets the lines from Lines(), which reuses its cache while the file's stat data is
 * unchanged, and finds its place with FindSection and FindKey. Writers edit a copy and pass it to
 * Save, which drops it when nothing changed, keeps it in memory during an update, or hands it to
 * WriteLines.
 */
#include "commons/utils/IniFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

// ---------------------------------------------------------------------------
// TCustomIniFile

TCustomIniFile::TCustomIniFile(std::string file_name) : FFileName(std::move(file_name)) {}

TCustomIniFile::~TCustomIniFile() = default;

// Counts keys, not headers: a section that has only its header line, or only comments under it,
// does not exist by this test.
bool TCustomIniFile::SectionExists(const std::string& section) {
  rtl::TStringList keys;
  ReadSection(section, keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) {
  rtl::TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident,
                                int default_value) {
  // The empty default makes a missing key look like an empty value; neither converts, so both end
  // as default_value.
  return rtl::StrToIntDef(rtl::Trim(ReadString(section, ident, "")), default_value);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident,
                              bool default_value) {
  // The default travels as 1 or 0 through the integer read, so a word such as "yes", which is no
  // integer, gives the default and not true.
  return ReadInteger(section, ident, default_value ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident,
                                 double default_value) {
  double value = 0;
  return rtl::TryStrToFloat(ReadString(section, ident, ""), value) ? value : default_value;
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident,
                                double value) {
  // The text follows the format settings in force now; read back under settings that do not accept
  // it, it gives the reader's default.
  WriteString(section, ident, rtl::FloatToStr(value));
}

rtl::TDateTime TCustomIniFile::ReadDate(const std::string& section, const std::string& ident,
                                        rtl::TDateTime default_value) {
  rtl::TDateTime value = 0;
  return rtl::TryStrToDate(ReadString(section, ident, ""), value) ? value : default_value;
}

void TCustomIniFile::WriteDate(const std::string& section, const std::string& ident,
                               rtl::TDateTime value) {
  WriteString(section, ident, rtl::DateToStr(value));
}

rtl::TDateTime TCustomIniFile::ReadDateTime(const std::string& section, const std::string& ident,
                                            rtl::TDateTime default_value) {
  rtl::TDateTime value = 0;
  return rtl::TryStrToDateTime(ReadString(section, ident, ""), value) ? value : default_value;
}

void TCustomIniFile::WriteDateTime(const std::string& section, const std::string& ident,
                                   rtl::TDateTime value) {
  WriteString(section, ident, rtl::DateTimeToStr(value));
}

rtl::TDateTime TCustomIniFile::ReadTime(const std::string& section, const std::string& ident,
                                        rtl::TDateTime default_value) {
  rtl::TDateTime value = 0;
  return rtl::TryStrToTime(ReadString(section, ident, ""), value) ? value : default_value;
}

void TCustomIniFile::WriteTime(const std::string& section, const std::string& ident,
                               rtl::TDateTime value) {
  WriteString(section, ident, rtl::TimeToStr(value));
}

// ---------------------------------------------------------------------------
// TIniFile

namespace {

// The section name of a header line, or nothing.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string text = rtl::Trim(line);
  if (text.empty() || text[0] != '[') return std::nullopt;
  // The name ends at the first "]" and anything after it is ignored: in "[ Main ] ; x" the bracket
  // is at 7, the 6 characters from 1 are " Main ", and the result is "Main". Without a "]" the
  // rest of the line is the name. "[]" is still a header, with an empty name.
  const size_t close = text.find(']');
  return rtl::Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct Entry {
  std::string key;
  std::string value;
};

// The key and value of an entry line, or nothing for comments, blank lines
// and lines without "=".
std::optional<Entry> EntryOf(const std::string& line) {
  const std::string text = rtl::TrimLeft(line);
  // A header is ruled out before the search for "=", so "[a=b]" is never taken for a key.
  if (text.empty() || text[0] == ';' || text[0] == '[') return std::nullopt;
  // Only the first "=" separates: "url=a=b" has the key "url" and the value "a=b".
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  Entry entry{rtl::Trim(text.substr(0, equals)), rtl::Trim(text.substr(equals + 1))};
  const std::string& v = entry.value;
  // The size check keeps a value of one lone quote as it is. Only the outer pair goes, after
  // trimming, so blanks inside the quotes survive.
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) {
    entry.value = v.substr(1, v.size() - 2);
  }
  return entry;
}

struct SectionRange {
  size_t header = 0;  // index of the header line
  size_t end = 0;     // one past the section's last line
};

// Finds the first section of that name. For the lines "[a]", "x=1", "", "[b]" the section "a"
// gives header 0 and end 3, so trailing blank lines belong to the section above them.
std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        const std::string& section) {
  const std::string wanted = rtl::Trim(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionOf(lines[i]);
    if (!name || !rtl::AnsiSameText(*name, wanted)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionOf(lines[end])) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

// The result is an index into lines, not an offset in the section, and the first match wins. The
// line it names has parsed as an entry, which is why callers dereference EntryOf on it without a
// check.
std::optional<size_t> FindKey(const std::vector<std::string>& lines, const SectionRange& range,
                              const std::string& ident) {
  const std::string wanted = rtl::Trim(ident);
  for (size_t i = range.header + 1; i < range.end; ++i) {
    const auto entry = EntryOf(lines[i]);
    if (entry && rtl::AnsiSameText(entry->key, wanted)) return i;
  }
  return std::nullopt;
}

bool IsBlank(const std::string& line) { return rtl::Trim(line).empty(); }

// One lock for every file object: a write reads, changes and replaces the
// whole file, which must not interleave with another object's write.
std::mutex& IniFilesMutex() {
  // This mutex is not recursive: a method that holds it must use Lines, Save and the helpers here,
  // never another public method that locks, or it would block on itself.
  static std::mutex mutex;
  return mutex;
}

}  // namespace

TIniFile::TIniFile(std::string file_name) : TCustomIniFile(std::move(file_name)) {}

TIniFile::~TIniFile() = default;

// The caller must hold the mutex. The returned reference is to the cache itself, which a later
// reload or Save may change.
const std::vector<std::string>& TIniFile::Lines() {
  FileStamp stamp;
  struct stat info {};
  if (::stat(FFileName.c_str(), &info) == 0) {
    // Device and inode help to notice a file that was replaced by a rename even when size and time
    // are equal. The time is joined into one number: 5 s and 7 ns give 5000000007.
    stamp = FileStamp{
        true, info.st_dev, info.st_ino, info.st_size,
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
  }
  // During an update the stamp is ignored, since a reload would throw away the writes gathered in
  // lines_.
  if (loaded_ && (stamp == stamp_ || update_depth_ > 0)) return lines_;
  lines_.clear();
  if (stamp.exists) {
    std::ifstream in(FFileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Left in place, the mark would stand before the "[" of a header on the first line, and that
    // section would not be found.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    rtl::TStringList lines;
    lines.SetText(text);
    lines_ = lines.ToVector();
  }
  // This stamp was taken before the read, so a change made between the two shows as a different
  // stamp next time and causes another read.
  stamp_ = stamp;
  loaded_ = true;
  return lines_;
}

namespace {

// A write may accept only part of the text: if 4 of 10 bytes go out, the next round sends 6 from
// offset 4. An interrupted call is repeated; a result of 0 counts as failure, so the loop cannot
// spin without progress.
bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Writes the text over the file itself (a new file, a link, or a folder
// where no file can be made beside it).
bool WriteInPlace(const std::string& file_name, const std::string& text) {
  const int fd = ::open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text);
  // The close comes first in the condition so that the descriptor is released even after a failed
  // write; an error it reports fails the save too.
  return ::close(fd) == 0 && ok;
}

// Writes the text beside the file and renames it over the file, so that a
// failure never leaves half a file; the file keeps its permissions.
bool WriteAndReplace(const std::string& file_name, const std::string& text, mode_t mode,
                     bool& could_start) {
  // The temporary name shares the target's folder because a rename works only within one file
  // system. mkostemp puts the real name into this string, which rename and unlink then use.
  std::string temp_name = file_name + ".XXXXXX";
  const int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
  // Tells the caller whether the temporary file could be made at all; a later failure leaves this
  // true and the old file untouched.
  could_start = fd >= 0;
  if (fd < 0) return false;
  // mkostemp creates the file for its owner alone, so the mode of the old file has to be set
  // explicitly.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, text);
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp_name.c_str(), file_name.c_str()) == 0;
  if (!ok) ::unlink(temp_name.c_str());
  return ok;
}

}  // namespace

void TIniFile::Save(const std::vector<std::string>& lines) {
  // lines_ is what the file holds (or will hold at EndUpdate): an unchanged
  // text is not written again.
  if (loaded_ && lines == lines_) return;
  // From here on lines_ runs ahead of the file, and reads on this object see the gathered values
  // through Lines().
  if (update_depth_ > 0) {
    lines_ = lines;
    pending_ = true;
    return;
  }
  WriteLines(lines);
}

void TIniFile::WriteLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  loaded_ = false;  // read the file again next time: it is the truth
  struct stat info {};
  bool ok = false;
  // lstat looks at a link itself, so a linked INI file takes the in-place branch; a rename would
  // put a plain file where the link was.
  if (::lstat(FFileName.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    bool could_start = false;
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    ok = WriteAndReplace(FFileName, text, info.st_mode & 07777, could_start);
    if (!could_start) ok = WriteInPlace(FFileName, text);
  } else {
    ok = WriteInPlace(FFileName, text);
  }
  if (!ok) throw EIniFileException("Unable to write to " + FFileName);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& default_value) {
  std::lock_guard lock(IniFilesMutex());
  const auto& lines = Lines();
  const auto range = FindSection(lines, section);
  if (!range) return default_value;
  const auto index = FindKey(lines, *range, ident);
  if (!index) return default_value;
  return EntryOf(lines[*index])->value;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  std::lock_guard lock(IniFilesMutex());
  // The copy matters: Save compares it with lines_, and an edit made directly in the cache would
  // look unchanged and never be written.
  std::vector<std::string> lines = Lines();
  const std::string key = rtl::Trim(ident);
  const auto range = FindSection(lines, section);
  if (!range) {
    if (!lines.empty() && !IsBlank(lines.back())) lines.emplace_back();
    lines.push_back("[" + rtl::Trim(section) + "]");
    lines.push_back(key + "=" + value);
  } else if (const auto index = FindKey(lines, *range, ident)) {
    // Rebuilds the whole line: writing "v" to "name" over the line "Name = 'x'" gives "Name=v",
    // without the old blanks and quotes.
    lines[*index] = EntryOf(lines[*index])->key + "=" + value;
  } else {
    // Steps back over the blank lines that close the section, but not past the header. With "[a]",
    // "x=1", "", "[b]" it goes from 3 to 2, so the new key follows "x=1" and the blank line still
    // precedes "[b]".
    size_t insert_at = range->end;
    while (insert_at > range->header + 1 && IsBlank(lines[insert_at - 1])) --insert_at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), key + "=" + value);
  }
  Save(lines);
}

void TIniFile::ReadSection(const std::string& section, rtl::TStringList& strings) {
  std::lock_guard lock(IniFilesMutex());
  strings.Clear();
  const auto& lines = Lines();
  const auto range = FindSection(lines, section);
  if (!range) return;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (const auto entry = EntryOf(lines[i])) strings.Add(entry->key);
  }
}

void TIniFile::ReadSections(rtl::TStringList& strings) {
  std::lock_guard lock(IniFilesMutex());
  strings.Clear();
  for (const auto& line : Lines()) {
    if (const auto name = SectionOf(line)) strings.Add(*name);
  }
}

void TIniFile::ReadSectionValues(const std::string& section, rtl::TStringList& strings) {
  std::lock_guard lock(IniFilesMutex());
  strings.Clear();
  const auto& lines = Lines();
  const auto range = FindSection(lines, section);
  if (!range) return;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const auto entry = EntryOf(lines[i]);
    if (!entry) continue;
    // A key written twice reads as its first value, as ReadString gives it.
    const auto first = FindKey(lines, *range, entry->key);
    // The search cannot come back empty, because line i itself matches. With "x=1" and "x=2" the
    // list gets "x=1" twice.
    strings.Add(entry->key + "=" + EntryOf(lines[*first])->value);
  }
}

void TIniFile::EraseSection(const std::string& section) {
  std::lock_guard lock(IniFilesMutex());
  std::vector<std::string> lines = Lines();
  bool changed = false;
  // Removes every section of this name, since otherwise the next one would take the place of the
  // first in later reads. Each pass deletes at least a header, so the loop ends.
  while (const auto range = FindSection(lines, section)) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    changed = true;
  }
  if (changed) Save(lines);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  std::lock_guard lock(IniFilesMutex());
  std::vector<std::string> lines = Lines();
  const auto range = FindSection(lines, section);
  if (!range) return;
  const auto index = FindKey(lines, *range, ident);
  // Leaving before Save means that deleting a missing key neither writes nor creates the file.
  if (!index) return;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
  Save(lines);
}

void TIniFile::UpdateFile() {}

void TIniFile::BeginUpdate() {
  std::lock_guard lock(IniFilesMutex());
  // Only the outermost call refreshes the lines; the nested calls go on with that snapshot.
  if (update_depth_++ == 0) Lines();
}

void TIniFile::EndUpdate() {
  std::lock_guard lock(IniFilesMutex());
  // An unmatched call at depth 0 does nothing and keeps the counter from going below zero. With
  // two nested updates the first EndUpdate lowers 2 to 1 and returns; the second reaches 0 and
  // writes if anything is pending.
  if (update_depth_ == 0 || --update_depth_ > 0 || !pending_) return;
  pending_ = false;
  WriteLines(lines_);
}

}  // namespace zin
