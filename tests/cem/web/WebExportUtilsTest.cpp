#include "cem/web/WebExportUtils.h"

#include <gtest/gtest.h>

#include <string_view>

namespace cem {
namespace {

TEST(WebExportUtilsTest, HandleSpecialCharactersQuotesForTheWebCopy) {
  struct Case {
    std::string_view text, literal;
  };
  constexpr Case kCases[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"O'Brien", "'O''Brien'"},
      {"a\\b'c", "E'a\\\\b''c'"},
      {"C:\\maps\\a.jpg", "E'C:\\\\maps\\\\a.jpg'"},
      {"''", "''''''"},
      {"\\", "E'\\\\'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TWebExportUtils::HandleSpecialCharacters(c.text), c.literal);
  }
}

}  // namespace
}  // namespace cem
