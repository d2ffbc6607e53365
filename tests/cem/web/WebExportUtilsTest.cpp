/*
 * Checks how texts become quoted SQL literals, once for ordinary values and once for keys. Both
 * forms double single quotes, drop zero bytes and switch to an E'' literal when a control
 * character other than tab needs an escape. They differ on a lone backslash, which moves a value
 * to the E'' form but stays as it is in a key. Two tables give hand-written results, and the last
 * test builds its expectations for many lengths and positions.
 */
#include "cem/web/WebExportUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace cem {
namespace {

using namespace std::string_view_literals;

// A quote alone is doubled inside a plain literal, while a backslash also brings the E prefix and
// is doubled itself. So a\b'c, with both, becomes E'a\\b''c'.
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
  // The sv suffix keeps the bytes after an embedded zero, where a plain literal would end. In the
  // second row dropping the zero joins three quotes, which come out as six. The last text is byte
  // 1 followed by the digit 9, and the two-digit escape keeps that 9 apart.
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

// Texts are looked at eight bytes at a time: a byte that needs care is
// found at any place, in a whole word or among the last bytes.
TEST(WebExportUtilsTest, EachSpecialByteIsFoundWhereverItStands) {
  // Each prefix includes the opening quote, and the closing one is added in the expectations
  // below.
  struct Case {
    char byte;
    std::string_view value_prefix, value_form, key_prefix, key_form;
  };
  constexpr Case kCases[] = {
      {'\'', "'", "''", "'", "''"},     {'\\', "E'", "\\\\", "'", "\\"},
      {'\n', "E'", "\\n", "E'", "\\n"}, {'\x01', "E'", "\\x01", "E'", "\\x01"},
      {'\0', "'", "", "'", ""},         {'\t', "'", "\t", "'", "\t"},
  };
  for (const Case& c : kCases) {
    // Lengths 1 to 19 cover texts shorter than one word, exactly one or two words, and two words
    // with up to three bytes left over. That makes 190 texts for each special byte.
    for (std::size_t length = 1; length <= 19; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, 'x');
        text[at] = c.byte;
        const std::string before(at, 'x'), after(length - at - 1, 'x');
        SCOPED_TRACE(::testing::Message()
                     << "byte " << static_cast<int>(c.byte) << " at " << at << " of " << length);
        // For a newline at 1 of 3 the text is x, newline, x and the expected value literal is
        // E'x\nx'.
        EXPECT_EQ(TWebExportUtils::HandleSpecialCharacters(text),
                  std::string(c.value_prefix) + before + std::string(c.value_form) + after + "'");
        EXPECT_EQ(TWebExportUtils::KeyLiteral(text),
                  std::string(c.key_prefix) + before + std::string(c.key_form) + after + "'");
      }
    }
  }
}

}  // namespace
}  // namespace cem
