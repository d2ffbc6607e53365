#include "cem/web/WebExportUtils.h"

namespace cem {

std::string TWebExportUtils::HandleSpecialCharacters(std::string_view FieldValue) {
  std::string literal;
  AppendSpecialCharacters(literal, FieldValue);
  return literal;
}

void TWebExportUtils::AppendSpecialCharacters(std::string& out, std::string_view FieldValue) {
  const bool escaped = FieldValue.find('\\') != std::string_view::npos;
  out.reserve(out.size() + FieldValue.size() + 3);
  if (escaped) out += 'E';
  out += '\'';
  for (const char c : FieldValue) {
    if (c == '\\' || c == '\'') out += c;
    out += c;
  }
  out += '\'';
}

}  // namespace cem
