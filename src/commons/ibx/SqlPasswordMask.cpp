#include "commons/ibx/SqlPasswordMask.h"

namespace ibx {

namespace {

bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsWordPart(char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$'; }

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Whether `word` is `upper` in any letter case.
bool IsWord(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
  }
  return true;
}

// Where a literal's text lies between its opening and its closing.
struct Literal {
  std::size_t text_start = 0;
  std::size_t text_end = 0;
  // Just after the literal; the end of the whole text for one never closed.
  std::size_t end = 0;
  // What closes it (also when it never closes).
  std::string closing;
  // The quote doubled inside its text; 0 for the q'…' form, which has none.
  char doubled = 0;
};

// The literal that opens with the quote at `start` ("'" or '"'); a doubled
// quote is part of its text.
Literal QuotedLiteral(std::string_view sql, std::size_t start) {
  const char quote = sql[start];
  Literal literal{start + 1, sql.size(), sql.size(), std::string(1, quote), quote};
  for (std::size_t i = start + 1; i < sql.size(); ++i) {
    if (sql[i] != quote) continue;
    if (i + 1 < sql.size() && sql[i + 1] == quote) {
      ++i;
      continue;
    }
    literal.text_end = i;
    literal.end = i + 1;
    break;
  }
  return literal;
}

// The server's other literal form, q'<d>text<d>' (or Q'…'), whose q is at
// `start`: any character after the quote opens it and the same character
// followed by a quote closes it, except that (, [, { and < are closed by ),
// ], } and >.
Literal AlternativeLiteral(std::string_view sql, std::size_t start) {
  char close = sql[start + 2];
  switch (close) {
    case '(':
      close = ')';
      break;
    case '[':
      close = ']';
      break;
    case '{':
      close = '}';
      break;
    case '<':
      close = '>';
      break;
    default:
      break;
  }
  Literal literal{start + 3, sql.size(), sql.size(), std::string(1, close) + "'", 0};
  for (std::size_t i = start + 3; i + 1 < sql.size(); ++i) {
    if (sql[i] == close && sql[i + 1] == '\'') {
      literal.text_end = i;
      literal.end = i + 2;
      break;
    }
  }
  return literal;
}

// The text of a literal that is itself a statement, masked as one and
// written back in the literal's form.
std::string MaskStatementText(std::string_view text, char doubled) {
  if (doubled == 0) return MaskPasswordLiterals(text);
  std::string statement;
  for (std::size_t i = 0; i < text.size(); ++i) {
    statement += text[i];
    if (text[i] == doubled && i + 1 < text.size() && text[i + 1] == doubled) ++i;
  }
  std::string masked;
  for (const char c : MaskPasswordLiterals(statement)) {
    masked += c;
    if (c == doubled) masked += c;
  }
  return masked;
}

}  // namespace

std::string MaskPasswordLiterals(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  // Set by the word PASSWORD until something other than blanks and comments
  // follows.
  bool after_password = false;
  // Set by the word EXECUTE, for a STATEMENT that may follow.
  bool after_execute = false;
  // After EXECUTE STATEMENT: the literals of the statement text (parts joined
  // by "||", in brackets, beside parameters) are statements themselves.
  bool in_statement_text = false;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    std::size_t end = i + 1;
    if (IsWordStart(c)) {
      while (end < sql.size() && IsWordPart(sql[end])) ++end;
    }
    const bool alternative =
        end == i + 1 && (c == 'q' || c == 'Q') && end + 1 < sql.size() && sql[end] == '\'';
    if (c == '\'' || c == '"' || alternative) {
      const Literal literal = alternative ? AlternativeLiteral(sql, i) : QuotedLiteral(sql, i);
      out.append(sql.substr(i, literal.text_start - i));
      const std::string_view text =
          sql.substr(literal.text_start, literal.text_end - literal.text_start);
      if (after_password) {
        out += kMaskedPassword;
        out += literal.closing;
      } else {
        // A double-quoted name is no statement text.
        out += in_statement_text && c != '"' ? MaskStatementText(text, literal.doubled)
                                             : std::string(text);
        out.append(sql.substr(literal.text_end, literal.end - literal.text_end));
      }
      after_password = false;
      after_execute = false;
      i = literal.end;
      continue;
    }
    if (IsWordStart(c)) {
      const std::string_view word = sql.substr(i, end - i);
      in_statement_text = after_execute && IsWord(word, "STATEMENT");
      after_execute = IsWord(word, "EXECUTE");
      after_password = IsWord(word, "PASSWORD");
    } else if (c == '-' && end < sql.size() && sql[end] == '-') {
      end = sql.find('\n', i);
      if (end == std::string_view::npos) end = sql.size();
    } else if (c == '/' && end < sql.size() && sql[end] == '*') {
      end = sql.find("*/", i + 2);
      end = end == std::string_view::npos ? sql.size() : end + 2;
    } else if (c == ':' && end < sql.size() && IsWordStart(sql[end])) {
      // A parameter or variable, as a part of the statement text.
      while (end < sql.size() && IsWordPart(sql[end])) ++end;
      after_password = false;
      after_execute = false;
    } else if (!IsBlank(c)) {
      after_password = false;
      after_execute = false;
      if (c != '(' && c != ')' && c != '|') in_statement_text = false;
    }
    out.append(sql.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace ibx
