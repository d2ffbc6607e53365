#include "cem/web/WebExportUtils.h"

namespace cem {

namespace {

// A control character that must not stand raw in a line of the script.
bool IsEscapedControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 && c != '\t' && c != '\0';
}

// Appends the literal of `text`. With `escape_backslash` a backslash alone
// selects the escape-string form; otherwise only a control character does.
void AppendLiteral(std::string& out, std::string_view text, bool escape_backslash) {
  bool backslash = false;
  bool control = false;
  bool zero = false;
  for (const char c : text) {
    if (c == '\\') backslash = true;
    if (c == '\0') zero = true;
    if (IsEscapedControl(c)) control = true;
  }
  const bool escaped = control || (escape_backslash && backslash);
  out.reserve(out.size() + text.size() + 3);
  if (escaped) out += 'E';
  out += '\'';
  if (!escaped && !zero) {
    // The common case: only quotes to double, the runs between them copied whole.
    std::size_t start = 0;
    for (std::size_t quote; (quote = text.find('\'', start)) != std::string_view::npos;
         start = quote + 1) {
      out.append(text.substr(start, quote + 1 - start));
      out += '\'';
    }
    out.append(text.substr(start));
  } else {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
      if (c == '\0') continue;  // the web copy cannot hold it
      if (c == '\'' || (escaped && c == '\\')) {
        out += c;
        out += c;
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\n') {
        out += "\\n";
      } else if (IsEscapedControl(c)) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      } else {
        out += c;
      }
    }
  }
  out += '\'';
}

}  // namespace

std::string TWebExportUtils::HandleSpecialCharacters(std::string_view FieldValue) {
  std::string literal;
  AppendSpecialCharacters(literal, FieldValue);
  return literal;
}

void TWebExportUtils::AppendSpecialCharacters(std::string& out, std::string_view FieldValue) {
  AppendLiteral(out, FieldValue, true);
}

void TWebExportUtils::AppendKeyLiteral(std::string& out, std::string_view text) {
  AppendLiteral(out, text, false);
}

std::string TWebExportUtils::KeyLiteral(std::string_view text) {
  std::string literal;
  AppendKeyLiteral(literal, text);
  return literal;
}

}  // namespace cem
