#include "commons/ibx/SqlPasswordMask.h"

namespace ibx {

namespace {

bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsWordPart(char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$'; }

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsPasswordWord(std::string_view word) {
  constexpr std::string_view kWord = "PASSWORD";
  if (word.size() != kWord.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != kWord[i]) return false;
  }
  return true;
}

// The position just after the literal that opens at `start`; a doubled quote
// is part of the literal. The text's size when it never closes.
std::size_t LiteralEnd(std::string_view sql, std::size_t start) {
  const char quote = sql[start];
  std::size_t i = start + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

}  // namespace

std::string MaskPasswordLiterals(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  // Set by the word PASSWORD until something other than blanks and comments follows.
  bool after_password = false;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    std::size_t end = i + 1;
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      end = sql.find('\n', i);
      end = end == std::string_view::npos ? sql.size() : end;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      end = sql.find("*/", i + 2);
      end = end == std::string_view::npos ? sql.size() : end + 2;
    } else if (c == '\'' || c == '"') {
      end = LiteralEnd(sql, i);
      if (after_password) {
        out += c;
        out += kMaskedPassword;
        out += c;
        after_password = false;
        i = end;
        continue;
      }
    } else if (IsWordStart(c)) {
      while (end < sql.size() && IsWordPart(sql[end])) ++end;
      after_password = IsPasswordWord(sql.substr(i, end - i));
      out.append(sql.substr(i, end - i));
      i = end;
      continue;
    } else if (!IsBlank(c)) {
      after_password = false;
    }
    out.append(sql.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace ibx
