// The literal rules of the web update script.
//
// `TWebExportUtils::HandleSpecialCharacters` turns a value text into the
// literal the web copy (PostgreSQL) reads back as the same text: every
// backslash doubled, every single quote doubled, the whole between single
// quotes, and the letter E in front when the text holds a backslash (an
// escape-string literal, in which a backslash is written as two). So
// O'Brien gives 'O''Brien' and a\b'c gives E'a\\b''c'. The script's key
// literals in delete and occupant-link lines use `AppendKeyLiteral`, which
// doubles quotes only and keeps backslashes as they are.
//
// Both keep every byte of a text inside its literal and every statement on
// one line: a zero byte, which the web copy cannot store and its command-line
// client takes for the end of its input, is dropped; carriage return and line
// feed, which would end the line early, and the other control characters
// below blank except tab, which line readers may take for line or file ends,
// are written in the escape-string form (\r, \n, \xhh), with backslashes then
// doubled as that form needs.
// Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

namespace cem {

class TWebExportUtils {
 public:
  TWebExportUtils() = default;
  TWebExportUtils(const TWebExportUtils&) = delete;
  TWebExportUtils& operator=(const TWebExportUtils&) = delete;

  // The quoted literal of `FieldValue`.
  static std::string HandleSpecialCharacters(std::string_view FieldValue);
  // The same literal appended to `out`, without a temporary string.
  static void AppendSpecialCharacters(std::string& out, std::string_view FieldValue);
  // The literal of a key text: quotes doubled, backslashes kept, no E prefix,
  // unless the text holds a control character (then as the escape form above).
  static void AppendKeyLiteral(std::string& out, std::string_view text);
  static std::string KeyLiteral(std::string_view text);
};

}  // namespace cem
