/*
 * Checks dates held as a double: the whole part counts days from 30 December 1899 and the fraction
 * is the time of day. Encoding and decoding are run against each other, with most attention to the
 * places where the arithmetic is easy to get wrong: leap years, days before the zero day, the last
 * moments before midnight and the change to Unix seconds.
 */
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rtl/Exceptions.h"

namespace rtl {
namespace {

TEST(DateTimeTest, EncodeDateGivesTheDayNumber) {
  struct Case {
    int year, month, day;
    double value;
  };
  const Case cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 31, 1},   {1899, 12, 29, -1},      {1900, 1, 1, 2},
      {100, 1, 1, -657434},  {1, 1, 1, -693593},  {9999, 12, 31, 2958465}, {2000, 2, 29, 36585},
      {2014, 12, 31, 42004}, {1970, 1, 1, 25569},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value);
    int y, m, d;
    DecodeDate(c.value, y, m, d);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
  }
}

TEST(DateTimeTest, EveryDayRoundTripsAcrossLeapYears) {
  // The years cover both sides of the century rule: 1600 and 2000 are leap years, 100, 1900 and
  // 2100 are not.
  for (int year : {1, 4, 99, 100, 1600, 1899, 1900, 2000, 2024, 2100, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        int y, m, d;
        DecodeDate(EncodeDate(year, month, day), y, m, d);
        ASSERT_TRUE(y == year && m == month && d == day) << year << "-" << month << "-" << day;
      }
    }
  }
  // 29 February lies between the two dates in 2000 but not in 1900.
  EXPECT_EQ(EncodeDate(2000, 3, 1) - EncodeDate(2000, 2, 28), 2);
  EXPECT_EQ(EncodeDate(1900, 3, 1) - EncodeDate(1900, 2, 28), 1);
}

TEST(DateTimeTest, InvalidPartsRaiseConvertErrors) {
  struct Case {
    int year, month, day;
  };
  const Case cases[] = {{0, 1, 1},     {10000, 1, 1}, {2014, 0, 1},  {2014, 13, 1},
                        {2014, 2, 29}, {1900, 2, 29}, {2014, 4, 31}, {2014, 1, 0}};
  for (const auto& c : cases) {
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(c.year, c.month, c.day, value));
  }
  try {
    EncodeDate(2014, 2, 30);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Invalid argument to date encode");
  }
  EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0), EConvertError);
}

TEST(DateTimeTest, NegativeDatesKeepTheTimeAsPositiveFraction) {
  // The whole part is the day, -1, and the quarter for 6:00 is added away from zero, giving -1.25.
  // Within a negative day a later time is therefore the smaller number.
  const TDateTime value = EncodeDateTime(1899, 12, 29, 6, 0, 0);
  EXPECT_EQ(value, -1.25);
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  EXPECT_EQ(y, 1899);
  EXPECT_EQ(mo, 12);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(DateOf(value), -1.0);
  EXPECT_EQ(TimeOf(value), 0.25);
  // The fraction is cut off towards zero; rounding down would give the day before.
  EXPECT_EQ(DateOf(-657434.75), -657434.0);
  // Plain addition would give 0.75, which is 18:00 on the zero day. The day and the time have to
  // be moved separately.
  EXPECT_EQ(IncDay(value, 2), 1.25);  // crosses 30 December 1899 with the same time of day
  EXPECT_EQ(IncDay(1.25, -2), -1.25);
}

TEST(DateTimeTest, TimeRoundTripsToTheMillisecond) {
  const TDateTime value = EncodeDateTime(2014, 12, 31, 23, 59, 59, 900);
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s, ms}),
            (std::vector<int>{2014, 12, 31, 23, 59, 59, 900}));
  // A hair below midnight rounds into the next day.
  DecodeDateTime(std::nextafter(42005.0, 0.0), y, mo, d, h, mi, s, ms);
  // The carry runs through to the year: day 42005 is 1 January 2015.
  EXPECT_EQ((std::vector<int>{y, mo, d, h}), (std::vector<int>{2015, 1, 1, 0}));
}

TEST(DateTimeTest, DayOfWeekStartsOnSunday) {
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2014, 12, 31)), 4);  // Wednesday
  EXPECT_EQ(DayOfWeek(EncodeDate(2015, 1, 4)), 1);    // Sunday
  // The day number is -657434, one below a multiple of seven. Its remainder has to be wrapped into
  // the positive range to give 6.
  EXPECT_EQ(DayOfWeek(EncodeDate(100, 1, 1)), 6);     // Friday
}

TEST(DateTimeTest, ClockConversions) {
  EXPECT_EQ(UnixToDateTime(0), 25569.0);
  // 4 March 2015 is day 42067, or 16498 days after 1 January 1970. Times 86400, plus 52200 seconds
  // for 14:30, this makes 1425479400.
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2015, 3, 4, 14, 30, 0)), 1425479400);
  EXPECT_EQ(UnixToDateTime(1425479400), EncodeDateTime(2015, 3, 4, 14, 30, 0));
  // The time still counts forward on a negative day: -25570 days are -2209248000 seconds, and 6:00
  // adds 21600.
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1899, 12, 29, 6, 0, 0)), -2209226400LL);
  const TDateTime local = EncodeDateTime(2015, 3, 4, 14, 30, 0, 250);
  // The tolerance is in days, so 1e-9 is less than a tenth of a millisecond.
  EXPECT_NEAR(SystemClockToDateTime(DateTimeToSystemClock(local)), local, 1e-9);
  const TDateTime now = Now();
  EXPECT_GT(now, 40000.0);
  EXPECT_EQ(Date(), DateOf(Date()));
  EXPECT_LT(Time(), 1.0);
}

}  // namespace
}  // namespace rtl
