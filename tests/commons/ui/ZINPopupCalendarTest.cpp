/*
 * Checks the month grid of the calendar, stepping by month and year, and the conversion between
 * dates and value texts. The calendar is never shown: setting a date refills the cells, which are
 * then read by row 0 to 5 and column 0 to 6, with Sunday first.
 */
#include "commons/ui/ZINPopupCalendar.h"

#include <gtest/gtest.h>

#include "rtl/FormatSettings.h"

namespace zin {
namespace {

// The days the grid shows, row by row.
std::string Row(const TZINPopupCalendar& c, int row) {
  std::string text;
  for (int col = 0; col < 7; ++col) {
    if (col) text += " ";
    text += std::to_string(c.Cell(row, col).Day);
  }
  return text;
}

TEST(ZINPopupCalendarTest, FillsTheGridWithTheNeighbouringMonths) {
  TZINPopupCalendar c;
  c.SetCalendarDate(rtl::EncodeDate(2024, 2, 10));  // leap year, starts on a Thursday
  // Thursday is column 4, so four days of January come first. February 29 then lands in row 4,
  // column 4.
  EXPECT_EQ(Row(c, 0), "28 29 30 31 1 2 3");
  EXPECT_FALSE(c.Cell(0, 0).ActiveDayInMonth);
  EXPECT_EQ(c.Cell(0, 0).Month, 1);
  EXPECT_EQ(Row(c, 4), "25 26 27 28 29 1 2");
  EXPECT_TRUE(c.Cell(4, 4).ActiveDayInMonth);

  c.SetCalendarDate(rtl::EncodeDate(2015, 2, 1));  // 28 days from a Sunday
  EXPECT_EQ(Row(c, 0), "1 2 3 4 5 6 7");
  EXPECT_TRUE(c.Cell(0, 0).ActiveDayInMonth);
  // February fills rows 0 to 3 exactly, leaving the last two rows to March 1 to 14.
  EXPECT_EQ(Row(c, 4), "1 2 3 4 5 6 7");
  EXPECT_EQ(Row(c, 5), "8 9 10 11 12 13 14");
  EXPECT_EQ(c.Cell(5, 6).Month, 3);
}

TEST(ZINPopupCalendarTest, SteppingKeepsTheDayWithinTheMonth) {
  TZINPopupCalendar c;
  c.SetCalendarDate(rtl::EncodeDate(2024, 1, 31));
  c.NextMonth();
  // February has no day 31, so the day drops to the month's last, 29 in a leap year.
  EXPECT_EQ(c.CalendarDate(), rtl::EncodeDate(2024, 2, 29));
  c.SetCalendarDate(rtl::EncodeDate(2023, 12, 15));
  c.NextMonth();
  EXPECT_EQ(c.CurrentMonth(), 1);
  EXPECT_EQ(c.CurrentYear(), 2024);
  c.PrevYear();
  EXPECT_EQ(c.CurrentYear(), 2023);
}

TEST(ZINPopupCalendarTest, ValueTexts) {
  TZINPopupCalendar c;
  const int this_month = rtl::MonthOf(rtl::Date());
  for (const char* blank : {"", "...", "   ", "//", "*", "-", "+"}) {
    c.SetValue(blank);
    EXPECT_EQ(c.CalendarDate(), kZinBlankDate) << blank;
    EXPECT_EQ(c.Value(), "");
  }
  // A blank date has no month of its own, so the calendar shows the current one.
  EXPECT_EQ(c.CurrentMonth(), this_month);
  // This mix of separators is not among the blank texts and falls back to today.
  c.SetValue("/-");
  EXPECT_EQ(c.CalendarDate(), rtl::Date());
  c.SetValue("7/4/2021");
  EXPECT_EQ(c.Value(), "7/4/2021");
  // The blank value is not 0 here, so day 0 is an ordinary date with a text.
  c.SetCalendarDate(0);
  EXPECT_EQ(c.Value(), "12/30/1899");
  c.ChooseClear();
  EXPECT_EQ(c.Value(), "");
}

}  // namespace
}  // namespace zin
