/*
 * Checks the conversion between a floating-point day count and the server's date and time pair, in
 * both directions and for times that round up to midnight.
 */
#include "commons/ibx/IBDateTime.h"

#include <gtest/gtest.h>

namespace ibx {
namespace {

TEST(IBDateTimeTest, ConvertsBothWays) {
  struct Case {
    double value;
    std::int32_t date;
    std::uint32_t time;
  };
  // A day is 864000000 time units, so 0.5 gives 432000000. The fraction counts forward even below
  // zero: -1.25 is day -1 plus a quarter, 216000000.
  const Case cases[] = {
      {0.0, 15018, 0},                       // 30 December 1899
      {1.5, 15019, 432000000},               // 31 December 1899 noon
      {-1.25, 15017, 216000000},             // 29 December 1899 06:00
      {-657434.0, 15018 - 657434, 0},        // 1 January 0100, the blank date
      {45658.75, 15018 + 45658, 648000000},  // 1 January 2025 18:00
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const IscTimestamp ts = DateTimeToIscTimestamp(c.value);
    EXPECT_EQ(ts.date, c.date);
    EXPECT_EQ(ts.time, c.time);
    EXPECT_DOUBLE_EQ(IscTimestampToDateTime(ts), c.value);
  }
}

TEST(IBDateTimeTest, TimeRoundingUpToMidnightMovesToTheNextDay) {
  const IscTimestamp ts = DateTimeToIscTimestamp(10.0 + 0.99999999999);
  EXPECT_EQ(ts.date, 15018 + 11);
  EXPECT_EQ(ts.time, 0u);
  // This is day -2 plus almost a whole day, so the carry leads to day -1.
  const IscTimestamp negative = DateTimeToIscTimestamp(-2.99999999999);
  EXPECT_EQ(negative.date, 15018 - 1);
  EXPECT_EQ(negative.time, 0u);
}

}  // namespace
}  // namespace ibx
