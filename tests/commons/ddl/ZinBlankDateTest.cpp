/*
 * Checks the value that stands for "no date": a default object holds 1 January of year 100, date
 * number -657434, and turns that one date into empty text. Other dates go through the global
 * format settings, so the expected texts depend on the settings in force.
 */
#include "commons/ddl/ZinBlankDate.h"

#include <gtest/gtest.h>

#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace zin {
namespace {

TEST(ZinBlankDateTest, BlankDateIsFirstOfJanuaryOfYear100) {
  const TZinBlankDate blank;
  EXPECT_EQ(blank.BlankDay(), 1);
  EXPECT_EQ(blank.BlankMonth(), 1);
  EXPECT_EQ(blank.BlankYear(), 100);
  EXPECT_EQ(blank.BlankDateAsDate(), -657434.0);
  EXPECT_EQ(blank.BlankDateAsDouble(), -657434.0);
  EXPECT_EQ(blank.BlankDateAsDate(), kBlankDate);
  EXPECT_EQ(blank.BlankDateAsString(), "");
}

TEST(ZinBlankDateTest, DateToStrIsEmptyOnlyForTheBlankDate) {
  const TZinBlankDate blank;
  EXPECT_EQ(blank.DateToStr(-657434.0), "");
  EXPECT_EQ(blank.DateToStr(rtl::EncodeDate(100, 1, 2)),
            rtl::DateToStr(rtl::EncodeDate(100, 1, 2)));
  // Zero is a real date here, day 0 of the count, and must not be taken for a blank one.
  EXPECT_EQ(blank.DateToStr(0), "12/30/1899");
  rtl::FormatSettingsGuard guard;
  // The slash is a placeholder for DateSeparator, which is why '-' shows up in "2014-12-31".
  rtl::FormatSettings().ShortDateFormat = "yyyy/MM/dd";
  rtl::FormatSettings().DateSeparator = '-';
  EXPECT_EQ(blank.DateToStr(rtl::EncodeDate(2014, 12, 31)), "2014-12-31");
  EXPECT_EQ(blank.DateToStr(-657434.0), "");
}

TEST(ZinBlankDateTest, DerivedValuesFollowTheParts) {
  TZinBlankDate blank;
  blank.SetBlankYear(1900);
  EXPECT_EQ(blank.BlankDateAsDate(), rtl::EncodeDate(1900, 1, 1));
  EXPECT_EQ(blank.DateToStr(rtl::EncodeDate(1900, 1, 1)), "");
  // Once the year has moved to 1900, the old blank date prints like an ordinary one.
  EXPECT_EQ(blank.DateToStr(-657434.0), "1/1/0100");
}

TEST(ZinBlankDateTest, GlobalInstanceIsShared) {
  EXPECT_EQ(&GlobalBlankDate(), &GlobalBlankDate());
  EXPECT_EQ(GlobalBlankDate().BlankDateAsDate(), kBlankDate);
}

}  // namespace
}  // namespace zin
