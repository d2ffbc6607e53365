#include "cem/web/WebExportUtils.h"

#include <cstring>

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
  // Most texts hold no byte below a blank and no backslash: their literal is
  // the text between quotes with its quotes doubled, sized by one pass that
  // counts the quotes and written in place.
  std::size_t quotes = 0;
  bool plain = true;
  for (const char c : text) {
    quotes += c == '\'' ? 1 : 0;
    plain &= (static_cast<unsigned char>(c) >= 0x20) & (c != '\\');
  }
  if (plain) {
    const std::size_t at = out.size();
    out.resize(at + text.size() + quotes + 2);
    char* to = out.data() + at;
    *to++ = '\'';
    if (quotes == 0) {
      if (!text.empty()) std::memcpy(to, text.data(), text.size());
      to += text.size();
    } else {
      for (const char c : text) {
        *to++ = c;
        if (c == '\'') *to++ = '\'';
      }
    }
    *to = '\'';
    return;
  }
  bool backslash = false;
  bool control = false;
  for (const char c : text) {
    if (c == '\\') backslash = true;
    if (IsEscapedControl(c)) control = true;
  }
  const bool escaped = control || (escape_backslash && backslash);
  out.reserve(out.size() + text.size() + 3);
  if (escaped) out += 'E';
  out += '\'';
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
