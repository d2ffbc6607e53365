/*
 * Turns script lines into statements, scans a whole script for its statement count or a missing
 * end, and caches that count in a tag line. A caller feeds AddLine until it returns true, reads
 * Kind and Text, then calls StartLoopBody after a loop query or Clear otherwise, because the
 * parser does not reset itself. ScanScriptStatements follows that order, and
 * CheckStatementsTerminated turns its result into a count or an exception. FormatTagLine and
 * ParseTagLine share TagLineCheckValue and must agree on the format.
 */
#include "commons/ibexpress/SqlScriptParser.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <vector>

#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// Any fixed positive 32-bit number works; reading and writing must agree.
constexpr std::int32_t kTagLineConstant = 1511507937;

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first `count` whitespace-separated words of the text.
std::vector<std::string_view> LeadingWords(std::string_view text, size_t count) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (words.size() < count) {
    while (i < text.size() && IsWordBreak(text[i])) ++i;
    if (i >= text.size()) break;
    const size_t start = i;
    while (i < text.size() && !IsWordBreak(text[i])) ++i;
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

// A text made only of decimal digits as a number; 0 for anything else.
std::int32_t DecimalOrZero(std::string_view text) {
  if (text.empty()) return 0;
  std::int32_t value = 0;
  // from_chars reports overflow as an error and the end check refuses trailing characters, so
  // "2147483648" and "12x" both give 0. A minus sign parses, hence the test for a negative value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return 0;
  return value;
}

}  // namespace

bool SqlScriptParser::AddLine(std::string_view raw_line) {
  std::string line = rtl::TrimRight(raw_line);
  // Empty lines add nothing and never end a statement.
  if (line.empty()) return false;
  if (kind_ == TSqlStatementKind::Open) {
    if (line.front() == loop_prefix_) {
      kind_ = TSqlStatementKind::LoopQuery;
      line.erase(0, 1);
    } else {
      kind_ = TSqlStatementKind::Plain;
    }
  }
  bool ended = false;
  // The line can be empty again here when it held just the loop prefix. Only the last character is
  // tested, so a separator in mid-line stays in the text.
  if (!line.empty() && line.back() == separator_) {
    line.back() = ' ';
    ended = true;
  }
  if (!text_.empty()) text_ += "\r\n";
  text_ += line;
  return ended;
}

void SqlScriptParser::StartLoopBody() {
  kind_ = TSqlStatementKind::Plain;
  text_.clear();
}

void SqlScriptParser::Clear() {
  kind_ = TSqlStatementKind::Open;
  text_.clear();
}

bool HasStatementText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsWordBreak(text[i])) {
      ++i;
    } else if (text.compare(i, 2, "--") == 0) {
      i = text.find('\n', i);
      if (i == std::string_view::npos) return false;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) return false;
      i += 2;
    } else {
      return true;
    }
  }
  return false;
}

TScriptStatements ScanScriptStatements(std::istream& script, char separator, char loop_prefix) {
  TScriptStatements result;
  SqlScriptParser parser;
  parser.SetSeparator(separator);
  parser.SetLoopPrefix(loop_prefix);
  std::int32_t line_number = 0;
  std::int32_t statement_line = 0;  // where the pending text began to hold SQL
  std::int32_t loop_start = 0;      // where the pending loop query began to hold SQL
  std::string line;
  while (std::getline(script, line)) {
    ++line_number;
    if (line_number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    const bool ended = parser.AddLine(line);
    if (statement_line == 0 && HasStatementText(parser.Text())) statement_line = line_number;
    if (!ended) continue;
    if (parser.Kind() == TSqlStatementKind::LoopQuery) {
      // A loop query made of comments alone has no statement line, so the line that ended it
      // stands in. Counting waits for the body, which makes the pair count once.
      loop_start = statement_line != 0 ? statement_line : line_number;
      parser.StartLoopBody();
      statement_line = 0;
      continue;
    }
    loop_start = 0;
    if (statement_line != 0) ++result.count;
    // The new separator applies from the next line. With '#' in force, "SET TERM ^ #" arrives here
    // with the '#' blanked and '^' takes over; without a third word the old one stays.
    if (IsSetTermStatement(parser.Text())) {
      if (const std::optional<char> next = SetTermSeparator(parser.Text()))
        parser.SetSeparator(*next);
    }
    parser.Clear();
    statement_line = 0;
  }
  // An unfinished statement is reported in preference to the loop query before it. Pending
  // comments alone leave the statement line at 0.
  if (statement_line != 0) {
    result.unterminated = TUnterminatedStatement{statement_line, parser.Separator()};
  } else if (loop_start != 0) {
    result.unterminated = TUnterminatedStatement{loop_start, parser.Separator()};
  }
  return result;
}

std::int32_t CheckStatementsTerminated(const std::string& file_name, char separator,
                                       char loop_prefix) {
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw rtl::EFOpenError("Cannot open file \"" + file_name + "\"");
  const TScriptStatements scanned = ScanScriptStatements(file, separator, loop_prefix);
  // Reaching the end of the file does not set bad, so this reports read errors before a cut-off
  // scan is judged.
  if (file.bad()) throw rtl::EInOutError("Error reading \"" + file_name + "\"");
  const std::optional<TUnterminatedStatement>& found = scanned.unterminated;
  if (!found) return scanned.count;
  throw rtl::Exception("The statement starting at line " + std::to_string(found->line) + " of \"" +
                       file_name + "\" does not end with the separator \"" +
                       std::string(1, found->separator) + "\"");
}

bool IsSetTermStatement(std::string_view statement) {
  const auto words = LeadingWords(statement, 2);
  return words.size() == 2 && rtl::SameText(words[0], "SET") && rtl::SameText(words[1], "TERM");
}

std::optional<char> SetTermSeparator(std::string_view statement) {
  const auto words = LeadingWords(statement, 3);
  if (words.size() < 3) return std::nullopt;
  return words[2].front();
}

std::string ReplaceLoopPlaceholders(std::string_view statement, std::int32_t loop_var,
                                    std::int32_t rec_count, std::int32_t max_id) {
  std::string text = StrReplaceAll(statement, "%loopvar%", std::to_string(loop_var));
  text = StrReplaceAll(text, "%reccount%", std::to_string(rec_count));
  return StrReplaceAll(text, "%maxid%", std::to_string(max_id));
}

std::string LoopProgressText(std::int32_t loop_var, std::int32_t rec_count, std::int32_t max_id) {
  if (rec_count == 0) return std::to_string(loop_var);
  // Working in double keeps the product from overflowing. Loop value 3 with 8 records and highest
  // id 0 gives 37.5 and "38%", while 1 of 8 gives 12.5 and "12%".
  const double whole = max_id != 0 ? max_id : rec_count;
  // nearbyint rounds halves to even in the default rounding mode.
  double percent = std::nearbyint(static_cast<double>(loop_var) * 100.0 / whole);
  if (percent > 100.0) percent = 100.0;
  return std::to_string(static_cast<long long>(percent)) + "%";
}

std::uint16_t TagLineCheckValue(std::int32_t count) {
  if (count < 1) return 0;
  // Count 12 leaves remainder 9; count 1000000 leaves 507937, which the second modulo brings down
  // to 49185.
  return static_cast<std::uint16_t>((kTagLineConstant % count) % 65536);
}

std::int32_t ParseTagLine(std::string_view line) {
  const std::string trimmed = rtl::Trim(line);
  if (trimmed.compare(0, kTagLinePrefix.size(), kTagLinePrefix) != 0) return 0;
  // Copy counts from 1, hence the + 1 here and the + 2 past the dash below. "--++ZINSCMLC+12-9"
  // leaves "12-9", the dash is at index 2, and the check text starts at position 4.
  const std::string rest = rtl::Copy(trimmed, static_cast<int>(kTagLinePrefix.size()) + 1, 99);
  const size_t dash = rest.find('-');
  if (dash == std::string::npos) return 0;
  const std::int32_t count = DecimalOrZero(std::string_view(rest).substr(0, dash));
  const std::int32_t check = DecimalOrZero(rtl::Copy(rest, static_cast<int>(dash) + 2, 99));
  if (count < 1 || check != TagLineCheckValue(count)) return 0;
  return count;
}

std::string FormatTagLine(std::int32_t count) {
  return std::string(kTagLinePrefix) + std::to_string(count) + "-" +
         std::to_string(TagLineCheckValue(count));
}

std::int32_t ReadTagLineCount(const std::string& file_name) {
  // Stays outside the try block so that its error for a missing file reaches the caller.
  CheckFileExists(file_name);
  try {
    std::ifstream file(file_name, std::ios::binary);
    if (!file) return 0;
    return ParseTagLine(ReadLastLine(file));
  } catch (const std::exception&) {
    // An unreadable tag line only means the statements are counted again.
    return 0;
  }
}

void AppendTagLine(const std::string& file_name, std::int32_t count) noexcept {
  if (count < 1) return;
  const int fd = ::open(file_name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  // Other writers are shut out; a file that another writer holds is left alone.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  struct stat info {};
  // The size is taken under the lock and before the write, so it marks where a partial tag line
  // has to be cut off.
  const bool have_size = ::fstat(fd, &info) == 0;
  // The leading line break gives the tag a line of its own even when the script's last line has
  // none.
  const std::string text = "\r\n" + FormatTagLine(count) + "\r\n";
  const ssize_t written = ::write(fd, text.data(), text.size());
  if (written != static_cast<ssize_t>(text.size()) && written > 0 && have_size) {
    // A partial tag line would be read as garbage; take it back out.
    if (::ftruncate(fd, info.st_size) != 0) {
      // Nothing more can be done; the broken line fails its check and is ignored.
    }
  }
  ::close(fd);
}

}  // namespace zin
