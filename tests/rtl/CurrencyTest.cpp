/*
 * Checks a fixed-point money type that holds a whole number of ten-thousandths in 64 bits, so that
 * 12.5 is stored as 125000. The tests look at this raw number to see exactly how doubles, text and
 * quotients are rounded, which is half away from zero, and where the range ends.
 */
#include "rtl/Currency.h"

#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace rtl {
namespace {

TEST(CurrencyTest, DoublesRoundHalfAwayFromZeroToFourPlaces) {
  struct Case {
    double value;
    std::int64_t raw;
  };
  // The scaled value is what gets rounded: -1.23455 becomes -12345.5 and then -12346. The tiny
  // binary excess of 0.1 + 0.2 vanishes and leaves 3000.
  const Case cases[] = {
      {0.0, 0},         {12.5, 125000},     {0.0001, 1},
      {0.00005, 1},     {-0.00005, -1},     {0.00004999, 0},
      {1.23456, 12346}, {-1.23455, -12346}, {0.1 + 0.2, 3000},
      {2.675, 26750},   {1e-20, 0},         {922337203685477.0, 9223372036854770000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Currency(c.value).Raw(), c.raw);
  }
  // Scaled by 10000 this is 1e20, beyond the 64-bit limit of about 9.22e18.
  EXPECT_THROW(Currency(1e16), EOverflow);
  EXPECT_DOUBLE_EQ(Currency::FromRaw(125000).ToDouble(), 12.5);
}

TEST(CurrencyTest, ArithmeticIsExact) {
  Currency sum;
  // Each step adds exactly 1000, so ten steps give 10000, where a sum of doubles would drift.
  for (int i = 0; i < 10; ++i) sum += Currency(0.1);
  EXPECT_EQ(sum, Currency(1));
  EXPECT_EQ(Currency::FromRaw(1) + Currency::FromRaw(2), Currency::FromRaw(3));
  EXPECT_EQ(Currency(5) - Currency(7.5), Currency(-2.5));
  EXPECT_EQ((Currency(1.5) * 3).Raw(), 45000);
  EXPECT_EQ((Currency(1.0001) * Currency(1.0001)).Raw(), 10002);  // 1.00020001 rounds to 1.0002
  // 100000 / 3 is 33333.33 and rounds down; 200000 / 3 is 66666.67 and rounds up, with the sign
  // mirrored for -20.
  EXPECT_EQ((Currency(10) / 3).Raw(), 33333);
  EXPECT_EQ((Currency(20) / 3).Raw(), 66667);
  EXPECT_EQ((Currency(-20) / Currency(3)).Raw(), -66667);
  EXPECT_EQ((Currency::FromRaw(1) / 2).Raw(), 1);  // half a ten-thousandth rounds away from zero
  EXPECT_THROW(Currency(1) / 0, EZeroDivide);
  EXPECT_THROW(Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1), EOverflow);
  EXPECT_LT(Currency(-1), Currency::FromRaw(0));
  EXPECT_NE(Currency(1), Currency::FromRaw(10001));
}

TEST(CurrencyTest, RoundToDecimals) {
  // Half a cent moves away from zero on both sides, so -0.125 becomes -0.13 and not -0.12.
  EXPECT_EQ(Currency(0.125).RoundTo(2), Currency(0.13));
  EXPECT_EQ(Currency(-0.125).RoundTo(2), Currency(-0.13));
  EXPECT_EQ(Currency(2.5).RoundTo(0), Currency(3));
  EXPECT_EQ(Currency(1.2345).RoundTo(4), Currency(1.2345));
}

TEST(CurrencyTest, TextFormsAreShortestAndReadExactly) {
  struct Case {
    std::int64_t raw;
    const char* text;
  };
  // The smallest raw value has no positive counterpart in 64 bits, so both directions must manage
  // without simply negating it.
  const Case cases[] = {{0, "0"},
                        {125000, "12.5"},
                        {1, "0.0001"},
                        {-1, "-0.0001"},
                        {10000, "1"},
                        {INT64_MAX, "922337203685477.5807"},
                        {INT64_MIN, "-922337203685477.5808"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Currency::FromRaw(c.raw).ToString(), c.text);
    EXPECT_EQ(StrToCurr(c.text).Raw(), c.raw);
  }
  EXPECT_EQ(StrToCurr(" 1.23456 ").Raw(), 12346);
  EXPECT_EQ(StrToCurr("1E-4").Raw(), 1);
  Currency value;
  // Just above the largest value, 922337203685477.5807. The next text fails because grouping
  // separators are not read.
  EXPECT_FALSE(TryStrToCurr("922337203685478", value));
  EXPECT_FALSE(TryStrToCurr("1,000", value));
  EXPECT_THROW(StrToCurr("abc"), EConvertError);
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  EXPECT_EQ(CurrToStr(Currency(12.5), comma), "12,5");
  EXPECT_EQ(StrToCurr("12,5", comma), Currency(12.5));
}

}  // namespace
}  // namespace rtl
