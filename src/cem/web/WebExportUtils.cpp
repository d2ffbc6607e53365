#include "cem/web/WebExportUtils.h"

#include <cstdint>

#include "rtl/ByteWords.h"

namespace cem {

namespace {

// A control character that must not stand raw in a line of the script.
bool IsEscapedControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 && c != '\t' && c != '\0';
}

// Whether `text` holds no byte below a blank and no backslash (`plain`),
// and whether it holds a quote, looked at eight bytes at a time; the last
// bytes are filled up with letters.
struct Scan {
  bool plain = true;
  bool quote = false;
  void Word(std::uint64_t word) {
    plain &= !rtl::words::AnyByteBelow(word, 0x20) & !rtl::words::AnyByteIs(word, '\\');
    quote |= rtl::words::AnyByteIs(word, '\'');
  }
};

Scan ScanOf(std::string_view text) {
  Scan scan;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) scan.Word(rtl::words::At(text, at));
  if (at < text.size()) scan.Word(rtl::words::TailAt(text, at, 'a'));
  return scan;
}

// Appends the literal of `text`. With `escape_backslash` a backslash alone
// selects the escape-string form; otherwise only a control character does.
void AppendLiteral(std::string& out, std::string_view text, bool escape_backslash) {
  // Most texts hold no byte below a blank, no backslash and no quote: their
  // literal is the text between quotes, copied whole.
  const Scan scan = ScanOf(text);
  if (scan.plain && !scan.quote) {
    out.reserve(out.size() + text.size() + 2);
    out += '\'';
    out.append(text);
    out += '\'';
    return;
  }
  // A text with quotes only is a plain one with its quotes doubled.
  bool backslash = false;
  bool control = false;
  if (!scan.plain) {
    for (const char c : text) {
      if (c == '\\') backslash = true;
      if (IsEscapedControl(c)) control = true;
    }
  }
  const bool escaped = control || (escape_backslash && backslash);
  out.reserve(out.size() + text.size() + 3);
  if (escaped) out += 'E';
  out += '\'';
  // The runs between the bytes that need care are copied whole: memos run to
  // many lines.
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && c != '\'' && c != '\\') || c == '\t' || (c == '\\' && !escaped)) {
      continue;
    }
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\0') continue;  // the web copy cannot hold it
    if (c == '\'' || c == '\\') {
      out += c;
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  out.append(text.data() + run, text.size() - run);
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
