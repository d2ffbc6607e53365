/*
 * Checks the helpers that widen date formats, split quoted lists and cut texts, mostly at their
 * edge cases: a separator inside quotes, a missing mark, an unreadable date.
 */
#include "commons/ui/ComponentCommonUtils.h"

#include <gtest/gtest.h>

#include "rtl/FormatSettings.h"

namespace zin::ComponentCommonUtils {
namespace {

TEST(ComponentCommonUtilsTest, TwoDigitShortDateFormatWidensSingleLetterParts) {
  rtl::FormatSettingsGuard guard;
  EXPECT_EQ(TwoDigitShortDateFormat(), "MM/dd/yyyy");
  rtl::FormatSettings().ShortDateFormat = "dd.MM.yy";
  rtl::FormatSettings().DateSeparator = '.';
  EXPECT_EQ(TwoDigitShortDateFormat(), "dd.MM.yy");
}

TEST(ComponentCommonUtilsTest, SplitsQuotedPartsAndCutsTexts) {
  rtl::TStringList parts;
  SplitQuoted("a;\"b;c\";d", ";", parts);
  ASSERT_EQ(parts.Count(), 3);
  EXPECT_EQ(parts[1], "b;c");
  EXPECT_EQ(StrLeftOf("abc", "x"), "abc");
  // A negative count drops characters from the end: -2 leaves four of the six.
  EXPECT_EQ(StrLeftChars("abcdef", -2), "abcd");
  EXPECT_EQ(StrToDateDefault("nonsense", 7.0), 7.0);
}

}  // namespace
}  // namespace zin::ComponentCommonUtils
