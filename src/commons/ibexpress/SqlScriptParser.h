// The text rules of SQL script files, apart from running them.
//
// `SqlScriptParser` gathers the lines of a script into statements: lines are
// right-trimmed, empty lines add nothing, a line whose last character is the
// statement separator ends the statement (the separator becomes a blank) and
// the lines of a statement are joined with CR LF. A statement whose first
// line begins with the loop prefix is a loop query (the prefix is cut off).
// The free functions hold the other rules: SET TERM statements, the loop
// placeholders, the progress text of a loop, and the tag line that caches a
// file's statement count ("--++ZINSCMLC+<count>-<check value>").
//
// A parser is a plain value owned by its interpreter; one thread at a time.
// The free functions keep no state and may be called from any thread.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace zin {

// What the statement being read is; `Open` until its first non-empty line.
enum class TSqlStatementKind { Open, Plain, LoopQuery };

class SqlScriptParser {
 public:
  SqlScriptParser() = default;

  char Separator() const { return separator_; }
  void SetSeparator(char separator) { separator_ = separator; }
  char LoopPrefix() const { return loop_prefix_; }
  void SetLoopPrefix(char prefix) { loop_prefix_ = prefix; }

  // Adds one line of the file (without its line break). True when the line
  // ended the statement; `Kind` and `Text` then describe it.
  bool AddLine(std::string_view line);

  TSqlStatementKind Kind() const { return kind_; }
  const std::string& Text() const { return text_; }

  // After a loop query ended: empties the text and makes the next statement
  // the loop's body, whose first line is never taken for a loop query.
  void StartLoopBody();
  // Forgets the statement: kind open, text empty.
  void Clear();

 private:
  char separator_ = '#';
  char loop_prefix_ = '?';
  TSqlStatementKind kind_ = TSqlStatementKind::Open;
  std::string text_;
};

// True when the text holds something besides blanks and comments ("--" to the
// end of the line, "/* */"), so that it would be sent as a statement.
bool HasStatementText(std::string_view text);

struct TUnterminatedStatement {
  std::int32_t line;  // from 1
  char separator;     // the one in force there
};

struct TScriptStatements {
  // The statements that end and hold SQL (a loop query and the statement it
  // repeats count as one; SET TERM statements count).
  std::int32_t count = 0;
  // Where the script's last statement starts when the script ends before the
  // separator ends it, or where its last loop query starts when the statement
  // that loop repeats is missing; nullopt when every statement ends.
  std::optional<TUnterminatedStatement> unterminated;
};

// Reads the whole script as a run would, running nothing. Text made only of
// comments, such as the tag line, is no statement. SET TERM statements change
// the separator as in a run, which begins with `separator`; a UTF-8 byte-order
// mark is skipped.
TScriptStatements ScanScriptStatements(std::istream& script, char separator,
                                       char loop_prefix = '?');
// Refuses a script that ends inside a statement (ScanScriptStatements): raises
// rtl::Exception "The statement starting at line <n> of \"<file>\" does not end
// with the separator \"<c>\"". Raises rtl::EFOpenError when it cannot be read.
// Returns the number of statements (ScanScriptStatements), which may be 0.
std::int32_t CheckStatementsTerminated(const std::string& file_name, char separator,
                                       char loop_prefix = '?');

// True when the first two whitespace-separated words of the statement are
// "SET" and "TERM" (any case).
bool IsSetTermStatement(std::string_view statement);
// The first character of the third word of a SET TERM statement; nullopt when
// there is no third word.
std::optional<char> SetTermSeparator(std::string_view statement);

// The statement with "%loopvar%", "%reccount%" and "%maxid%" replaced, in
// that order, by the values in decimal.
std::string ReplaceLoopPlaceholders(std::string_view statement, std::int32_t loop_var,
                                    std::int32_t rec_count, std::int32_t max_id);

// The progress text of a loop round: the loop value in decimal when the record
// count is 0; otherwise the loop value as a percentage of the highest id (or,
// when that is 0, of the record count), rounded to the nearest integer with
// halves to even, at most 100, followed by "%".
std::string LoopProgressText(std::int32_t loop_var, std::int32_t rec_count, std::int32_t max_id);

inline constexpr std::string_view kTagLinePrefix = "--++ZINSCMLC+";

// The check value of a statement count (0..65535); 0 for a count below 1.
std::uint16_t TagLineCheckValue(std::int32_t count);
// The count a tag line holds: 0 unless the line (trimmed) starts with the
// prefix, holds a decimal count and a "-", and the check value after the "-"
// matches the count.
std::int32_t ParseTagLine(std::string_view line);
// The tag line of the count without line breaks ("--++ZINSCMLC+12-3456").
std::string FormatTagLine(std::int32_t count);

// The count cached in the file's tag line (its last line that ends with a line
// break); 0 when it has no valid one or it cannot be read. Raises
// rtl::Exception "Unable to find \"<file>\"" when the file does not exist.
std::int32_t ReadTagLineCount(const std::string& file_name);
// Appends CR LF and the tag line of the count, followed by CR LF, while no
// other writer holds the file. Writes nothing for a count below 1. Never
// raises: any failure leaves the file as it was.
void AppendTagLine(const std::string& file_name, std::int32_t count) noexcept;

}  // namespace zin
