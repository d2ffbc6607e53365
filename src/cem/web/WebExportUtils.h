// The literal rule of the web update script's insert values.
//
// `TWebExportUtils::HandleSpecialCharacters` turns a value text into the
// literal the web copy (PostgreSQL) reads back as the same text: every
// backslash doubled, every single quote doubled, the whole between single
// quotes, and the letter E in front when the text holds a backslash (an
// escape-string literal, in which a backslash is written as two). So
// O'Brien gives 'O''Brien' and a\b'c gives E'a\\b''c'. The script's key
// literals in delete lines do not use this rule (they double quotes only).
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
};

}  // namespace cem
