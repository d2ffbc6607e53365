#include "cem/web/WebExportUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace cem {
namespace {

using namespace std::string_view_literals;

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
      {"tab\tstays", "'tab\tstays'"},
      {"tab\t'n quote", "'tab\t''n quote'"},
      {"a longer text's 'quotes', all doubled", "'a longer text''s ''quotes'', all doubled'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TWebExportUtils::HandleSpecialCharacters(c.text), c.literal);
  }
}

// No byte of a text may leave its literal or break its line: zero bytes are
// dropped, line breaks and other control characters escaped.
TEST(WebExportUtilsTest, ControlCharactersNeverStandRawInTheScript) {
  struct Case {
    std::string_view text, value_literal, key_literal;
  };
  constexpr Case kCases[] = {
      {"ab\0cd"sv, "'abcd'", "'abcd'"},
      {"x'\0''); drop table cemstat; --"sv, "'x''''''); drop table cemstat; --'",
       "'x''''''); drop table cemstat; --'"},
      {"x\r\ny", "E'x\\r\\ny'", "E'x\\r\\ny'"},
      {"C:\\a\nb", "E'C:\\\\a\\nb'", "E'C:\\\\a\\nb'"},
      {"A\\B", "E'A\\\\B'", "'A\\B'"},
      {"eof\x1A form\x0C vt\x0B", "E'eof\\x1a form\\x0c vt\\x0b'", "E'eof\\x1a form\\x0c vt\\x0b'"},
      {"\0019", "E'\\x019'", "E'\\x019'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value_literal);
    EXPECT_EQ(TWebExportUtils::HandleSpecialCharacters(c.text), c.value_literal);
    EXPECT_EQ(TWebExportUtils::KeyLiteral(c.text), c.key_literal);
  }
}

}  // namespace
}  // namespace cem
