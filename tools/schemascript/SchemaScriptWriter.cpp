#include "SchemaScriptWriter.h"

#include <algorithm>
#include <array>

#include "commons/ibexpress/SqlScriptParser.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

constexpr char kSeparator = '#';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The first `count` blank-separated words of the text, as written.
std::vector<std::string_view> LeadingWords(std::string_view text, size_t count) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (words.size() < count) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool Is(const std::vector<std::string_view>& words, size_t index, std::string_view word) {
  return index < words.size() && rtl::SameText(words[index], word);
}

// isql's own session settings: they change how isql runs the script and mean
// nothing to the server.
constexpr std::array<std::string_view, 11> kIsqlSettings = {"AUTODDL", "BAIL",  "COUNT",   "ECHO",
                                                            "HEADING", "LIST",  "NAMES",   "PLAN",
                                                            "SQL",     "STATS", "WARNINGS"};

// isql's own commands, and transaction control, which the schema manager
// keeps to itself.
constexpr std::array<std::string_view, 7> kRefusedCommands = {
    "CONNECT", "EXIT", "INPUT", "OUTPUT", "QUIT", "ROLLBACK", "SHOW"};

enum class Disposition { kKeep, kDrop, kRefuse };

template <size_t N>
bool IsOneOf(const std::vector<std::string_view>& words, size_t index,
             const std::array<std::string_view, N>& list) {
  return std::any_of(list.begin(), list.end(),
                     [&](std::string_view word) { return Is(words, index, word); });
}

Disposition Classify(std::string_view text) {
  const std::vector<std::string_view> words = LeadingWords(text, 2);
  // The schema manager commits each statement together with its revision.
  if (Is(words, 0, "COMMIT")) return Disposition::kDrop;
  if (Is(words, 0, "SET") && IsOneOf(words, 1, kIsqlSettings)) return Disposition::kDrop;
  if (IsOneOf(words, 0, kRefusedCommands) || (Is(words, 0, "SET") && Is(words, 1, "TRANSACTION")) ||
      (Is(words, 0, "CREATE") && (Is(words, 1, "DATABASE") || Is(words, 1, "SCHEMA"))))
    return Disposition::kRefuse;
  return Disposition::kKeep;
}

std::string Where(const IsqlStatement& statement) {
  return "the statement at line " + std::to_string(statement.line);
}

// The statement's lines as the interpreter keeps them: right-trimmed, empty
// ones left out.
std::vector<std::string> InterpreterLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = rtl::TrimRight(text.substr(start, end - start));
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The text the interpreter sends for a statement written as `lines`.
std::string SentText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text + " ";
}

}  // namespace

std::vector<IsqlStatement> SplitIsqlScript(std::string_view script) {
  std::vector<IsqlStatement> statements;
  std::string terminator = ";";
  size_t start = std::string_view::npos;
  int start_line = 0;
  int line = 1;
  size_t i = 0;
  // Moves past the next `end`, counting the lines on the way.
  const auto skip_past = [&](std::string_view end, const char* what) {
    const int opened = line;
    const size_t found = script.find(end, i);
    if (found == std::string_view::npos)
      throw rtl::Exception("The script ends inside " + std::string(what) + " opened at line " +
                           std::to_string(opened));
    line += static_cast<int>(std::count(script.begin() + i, script.begin() + found, '\n'));
    i = found + end.size();
  };
  while (i < script.size()) {
    const char c = script[i];
    if (script.compare(i, 2, "--") == 0) {
      const size_t end = script.find('\n', i);
      i = end == std::string_view::npos ? script.size() : end;
      continue;
    }
    if (script.compare(i, 2, "/*") == 0) {
      i += 2;
      skip_past("*/", "a comment");
      continue;
    }
    if (script.compare(i, terminator.size(), terminator) == 0) {
      i += terminator.size();
      if (start == std::string_view::npos) continue;  // an empty statement
      IsqlStatement statement{rtl::TrimRight(script.substr(start, i - terminator.size() - start)),
                              start_line};
      start = std::string_view::npos;
      const std::vector<std::string_view> words = LeadingWords(statement.text, 3);
      if (Is(words, 0, "SET") && Is(words, 1, "TERM")) {
        if (words.size() < 3) throw rtl::Exception(Where(statement) + " sets no terminator");
        terminator = std::string(words[2]);
      } else {
        statements.push_back(std::move(statement));
      }
      continue;
    }
    if (IsBlank(c)) {
      if (c == '\n') ++line;
      ++i;
      continue;
    }
    if (start == std::string_view::npos) {
      start = i;
      start_line = line;
    }
    ++i;
    // A doubled quote inside the text reads as an end and a new start.
    if (c == '\'') skip_past("'", "quoted text");
    if (c == '"') skip_past("\"", "a quoted name");
  }
  if (start != std::string_view::npos)
    throw rtl::Exception("The script ends inside the statement at line " +
                         std::to_string(start_line) + ", which has no terminator");
  return statements;
}

std::string InterpreterScriptFromIsql(std::string_view isql_script, std::string_view header) {
  std::string body;
  std::vector<std::string> expected;  // what the interpreter must send, in order
  std::vector<const IsqlStatement*> sources;
  const std::vector<IsqlStatement> statements = SplitIsqlScript(isql_script);
  for (const IsqlStatement& statement : statements) {
    switch (Classify(statement.text)) {
      case Disposition::kDrop:
        continue;
      case Disposition::kRefuse:
        throw rtl::Exception(Where(statement) + " is a command the schema manager cannot run: " +
                             InterpreterLines(statement.text).front());
      case Disposition::kKeep:
        break;
    }
    std::vector<std::string> lines = InterpreterLines(statement.text);
    expected.push_back(SentText(lines));
    sources.push_back(&statement);
    lines.back() += kSeparator;
    body += "\n";
    for (const std::string& line : lines) body += line + "\n";
  }

  // Read back with the interpreter's own parser: a line inside a statement
  // that ends in the separator, or a first line the interpreter takes for a
  // loop query, would change what runs.
  SqlScriptParser parser;
  parser.SetSeparator(kSeparator);
  size_t index = 0;
  const auto check = [&](bool ok) {
    if (ok) return;
    const std::string where =
        sources.empty() ? "A statement" : Where(*sources[std::min(index, sources.size() - 1)]);
    throw rtl::Exception(where +
                         " cannot be written for the schema manager: one of its lines ends in \"" +
                         std::string(1, kSeparator) + "\" or it begins like a loop query");
  };
  for (const std::string& line : InterpreterLines(body)) {
    if (!parser.AddLine(line)) continue;
    check(index < expected.size() && parser.Kind() == TSqlStatementKind::Plain &&
          parser.Text() == expected[index]);
    parser.Clear();
    ++index;
  }
  check(index == expected.size() && parser.Text().empty());
  std::string script(header);
  if (!script.empty() && script.back() != '\n') script += '\n';
  return script + body;
}

}  // namespace zin
