/*
 * Checks the conversions between text and dates, times, floating point numbers and integers, which
 * take separators and date order from a settings object. Calls without such an argument use the
 * shared global settings, so a test that changes those does it under a guard, while the others
 * pass a local copy. Most tests are tables of input and expected text. Reading comes in two forms,
 * one that throws with a fixed message and one that returns false, and both are covered.
 */
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rtl/Exceptions.h"

namespace rtl {
namespace {

// Runs the call and returns the message of its EConvertError. A call that succeeds gives "(no
// error)", so the comparison fails with readable text; exceptions of other types pass through to
// the test framework.
template <typename F>
std::string ConvertErrorOf(F call) {
  try {
    call();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(no error)";
}

TEST(FormatSettingsTest, DefaultsAreUnitedStatesAndTheGuardRestores) {
  EXPECT_EQ(FormatSettings().ShortDateFormat, "M/d/yyyy");
  EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
  {
    // The settings changed below are global. The guard puts them back at the end of the block;
    // without it, later tests in the same process would see the changed date format.
    FormatSettingsGuard guard;
    FormatSettings().ShortDateFormat = "dd.MM.yyyy";
    FormatSettings().DateSeparator = '.';
    EXPECT_EQ(DateToStr(EncodeDate(2014, 12, 31)), "31.12.2014");
  }
  EXPECT_EQ(DateToStr(EncodeDate(2014, 12, 31)), "12/31/2014");
}

TEST(FormatSettingsTest, FormatDateTimeCodes) {
  // Wednesday 31 December 2014, 23:59:59.900, and Saturday 3 January 2015, 00:05:07.004.
  const TDateTime late = EncodeDateTime(2014, 12, 31, 23, 59, 59, 900);
  const TDateTime early = EncodeDateTime(2015, 1, 3, 0, 5, 7, 4);
  struct Case {
    const char* format;
    TDateTime value;
    const char* text;
  };
  // An am/pm mark anywhere in the format turns the hours to the 12-hour clock, even when it stands
  // after them. The seconds are cut, not rounded: 59.900 prints as 59. "c" leaves out the time at
  // exactly midnight, and an empty format acts like "c" for a value with a time.
  const Case cases[] = {
      {"yyyy-mm-dd hh:nn:ss", late, "2014-12-31 23:59:59"},
      {"yyyy-mm-dd hh:mm:ss", early, "2015-01-03 00:05:07"},  // m after h is minutes
      {"d/m/yy", early, "3/1/15"},
      {"ddd dddd mmm mmmm", early, "Sat Saturday Jan January"},
      {"ddddd", late, "12/31/2014"},
      {"dddddd", late, "Wednesday, December 31, 2014"},
      {"h:nn am/pm", late, "11:59 pm"},
      {"h:nn AM/PM", early, "12:05 AM"},
      {"hh a/p", late, "11 p"},
      {"h AMPM", early, "12 AM"},
      {"hh:nn", late, "23:59"},  // no am/pm: 24-hour clock
      {"s.z s.zzz", early, "7.4 7.004"},
      {"t", late, "11:59 PM"},
      {"tt", early, "12:05:07 AM"},
      {"c", late, "12/31/2014 11:59:59 PM"},
      {"c", EncodeDate(2014, 12, 31), "12/31/2014"},
      {"", early, "1/3/2015 12:05:07 AM"},
      {"\"day\" d 'of' mmmm", early, "day 3 of January"},
      {"yyyy-mm-dd", -657434.0, "0100-01-01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatDateTime(c.format, c.value), c.text);
  }
}

TEST(FormatSettingsTest, DateSeparatorAndTimeSeparatorComeFromSettings) {
  TFormatSettings fs;
  fs.DateSeparator = '-';
  fs.TimeSeparator = '.';
  // The slash and the colon in a format are placeholders for the configured separators, not
  // literal characters.
  EXPECT_EQ(FormatDateTime("d/m/yyyy h:n", EncodeDateTime(2015, 3, 4, 14, 30, 0), fs),
            "4-3-2015 14.30");
}

TEST(FormatSettingsTest, StrToDateReadsTheShortDateOrder) {
  struct Case {
    const char* format;
    const char* text;
    int year, month, day;
  };
  // Just the order of day, month and year is taken from the format. The number of letters does not
  // bind the input: "MM/dd/yyyy" reads "2/29/2000". Four digits are taken literally, so "0100" is
  // the year 100 and falls in no century window.
  const Case cases[] = {
      {"M/d/yyyy", "12/31/2014", 2014, 12, 31}, {"M/d/yyyy", " 1/2/2003 ", 2003, 1, 2},
      {"M/d/yyyy", "01/01/0100", 100, 1, 1},    {"MM/dd/yyyy", "2/29/2000", 2000, 2, 29},
      {"d/M/yyyy", "31/12/2014", 2014, 12, 31}, {"yyyy/M/d", "2014/12/31", 2014, 12, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TFormatSettings fs;
    fs.ShortDateFormat = c.format;
    EXPECT_EQ(StrToDate(c.text, fs), EncodeDate(c.year, c.month, c.day));
  }
  EXPECT_EQ(StrToDate("01/01/0100"), -657434.0);
}

TEST(FormatSettingsTest, TwoDigitYearsFallInTheCenturyWindow) {
  // The expected years depend on the current one, so they are computed. If it were 2024, "34"
  // would be read as 2034, and "64", which could be 1964 or 2064, as 2064.
  const int this_year = YearOf(Now());
  TDateTime date = 0;
  ASSERT_TRUE(TryStrToDate("1/1/" + std::to_string((this_year + 10) % 100), date));
  EXPECT_EQ(YearOf(date), this_year + 10);
  ASSERT_TRUE(TryStrToDate("1/1/" + std::to_string((this_year - 60 + 100) % 100), date));
  EXPECT_EQ(YearOf(date), this_year + 40);
  ASSERT_TRUE(TryStrToDate("7/4", date));  // no year: the current one
  EXPECT_EQ(YearOf(date), this_year);
}

TEST(FormatSettingsTest, BadDatesAreRefusedWithThePlatformMessage) {
  // Besides impossible days and months, trailing characters and a separator other than the
  // configured one are refused.
  for (const char* text : {"", "abc", "2/30/2014", "13/1/2014", "1/2/2003x", "1-2-2003"}) {
    SCOPED_TRACE(text);
    TDateTime date = 0;
    EXPECT_FALSE(TryStrToDate(text, date));
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToDate("x"); }), "'x' is not a valid date");
  EXPECT_EQ(ConvertErrorOf([] { StrToDateTime("x"); }), "'x' is not a valid date and time");
  EXPECT_EQ(ConvertErrorOf([] { StrToTime("25:00"); }), "'25:00' is not a valid time");
}

TEST(FormatSettingsTest, StrToDateTimeReadsDateTimeAndAmPm) {
  EXPECT_EQ(StrToDateTime("3/4/2015 2:30:15 PM"), EncodeDateTime(2015, 3, 4, 14, 30, 15));
  // Twelve am is midnight, so the result equals the bare date.
  EXPECT_EQ(StrToDateTime("3/4/2015 12:00 am"), EncodeDate(2015, 3, 4));
  EXPECT_EQ(StrToDateTime("3/4/2015"), EncodeDate(2015, 3, 4));
  // A time alone lands on day zero, so 18:00 is just the fraction 18 / 24.
  EXPECT_DOUBLE_EQ(StrToDateTime("18:00"), 0.75);
  // Before 1899 the time lies on the far side of zero.
  EXPECT_EQ(StrToDateTime("12/29/1899 6:00"), -1.25);
  // Writing the negative value back must give 6:00 AM again, not 6:00 PM, which a plain rounding
  // down of -1.25 would lead to.
  EXPECT_EQ(DateTimeToStr(StrToDateTime("12/29/1899 6:00")), "12/29/1899 6:00:00 AM");
  TDateTime value = 0;
  // An hour above 12 contradicts the PM mark, so the text is refused instead of the mark being
  // ignored.
  EXPECT_FALSE(TryStrToDateTime("3/4/2015 13:00 PM", value));
}

TEST(FormatSettingsTest, FloatToStrGivesTheShortestGeneralForm) {
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen significant digits are kept, which turns 0.1 + 0.2 into "0.3". The exponent form
  // begins where plain digits would need more: 999999999999999 has fifteen and stays plain, 1e15
  // would have sixteen. On the small side 0.0001 is still plain and 0.00001 is not.
  const Case cases[] = {
      {0.0, "0"},
      {12.5, "12.5"},
      {3.0, "3"},
      {-0.5, "-0.5"},
      {0.000001, "1E-6"},
      {0.00001, "1E-5"},
      {0.0001, "0.0001"},
      {1e20, "1E20"},
      {1.5e-7, "1.5E-7"},
      {0.1 + 0.2, "0.3"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {123456789.123456789, "123456789.123457"},
      {-2147483647.0, "-2147483647"},
      {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToStr(c.value), c.text);
  }
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(12.5, comma), "12,5");
  EXPECT_EQ(FloatToStr(12.5, TFormatSettings::Invariant()), "12.5");
}

TEST(FormatSettingsTest, FloatToStrFFormats) {
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffFixed, 15, 2), "1234.50");
  // The double nearest to 2.675 lies slightly below it, so rounding its binary value would give
  // 2.67. Reading it at 15 digits first restores the half.
  EXPECT_EQ(FloatToStrF(2.675, TFloatFormat::ffFixed, 15, 2), "2.68");  // decimal halves round up
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(FloatToStrF(-0.004, TFloatFormat::ffFixed, 15, 2), "0.00");
  EXPECT_EQ(FloatToStrF(1234567.891, TFloatFormat::ffNumber, 15, 2), "1,234,567.89");
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2), "$1,234.50");
  EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2), "($1,234.50)");
  // Here the precision of 4 sets the digits of the number, 1.2345 becoming 1.235, and the last
  // argument sets the width of the exponent.
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffExponent, 4, 2), "1.235E+03");
  EXPECT_EQ(FloatToStrF(2.675, TFloatFormat::ffCurrency, 18, 2),
            "$2.68");  // 18 digits still read at 15
  // The precision is applied before the decimals: four significant digits make 1235, and the two
  // decimals are then filled with zeros.
  EXPECT_EQ(FloatToStrF(1234.567, TFloatFormat::ffFixed, 4, 2), "1235.00");
}

TEST(FormatSettingsTest, FormatFloatPlaceholdersAndSections) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  // A "0" forces a digit and "#" shows one where it is needed, so 0.5 with "#.##" has no leading
  // zero. Digits before the point are never dropped: ".00" still writes 12. Sections separated by
  // semicolons serve positive, negative and zero values, and 0.01 uses the third because it rounds
  // to zero in "0.0". With a single section the minus goes before the whole pattern, as in
  // "-$5.00".
  const Case cases[] = {
      {"0.00", 12.5, "12.50"},
      {"#.##", 0.5, ".5"},
      {"0.##", 1.0, "1"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"$#,##0.00", -5.0, "-$5.00"},
      {"000", 7.0, "007"},
      {"0", 2.5, "3"},
      {"0", -0.4, "0"},
      {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
      {"0.0;-0.0;\"zero\"", 0.0, "zero"},
      {"0.0;-0.0;\"zero\"", 0.01, "zero"},
      {"0.00E+00", 12345.0, "1.23E+04"},
      {"0.0E-0", 0.00012, "1.2E-4"},
      {"\"#\"0", 5.0, "#5"},
      {".00", 12.5, "12.50"},
      {"", 0.5, "0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatFloat(c.format, c.value), c.text);
  }
}

TEST(FormatSettingsTest, StrToFloatAcceptsOnlyPlainNumbers) {
  struct Case {
    const char* text;
    double value;
  };
  // Digits may be missing on one side of the point, but not on both: "1." and "+.5" are read,
  // while "." is refused below. An exponent mark without digits is refused too.
  const Case good[] = {{"12.5", 12.5}, {" -3 ", -3},   {"+.5", 0.5},
                       {"1.", 1},      {"1E-6", 1e-6}, {"2e3", 2000}};
  for (const auto& c : good) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value);
  }
  for (const char* text : {"", ".", "1,000", "1e", "abc", "1.2.3", "--1"}) {
    SCOPED_TRACE(text);
    double value = 0;
    EXPECT_FALSE(TryStrToFloat(text, value));
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToFloat("x"); }), "'x' is not a valid floating point value");
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(StrToFloat("12,5", comma), 12.5);
}

TEST(FormatSettingsTest, IntegersReadAndWrite) {
  EXPECT_EQ(IntToStr(-2147483647), "-2147483647");
  EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
  // The second argument is a minimum width, filled up with zeros.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  struct Case {
    const char* text;
    int value;
  };
  // Leading blanks are skipped, but the list below shows that a trailing one is refused. The
  // lowest 32-bit value is read although its digits without the sign, 2147483648, are one too many
  // for a positive number.
  const Case good[] = {{"42", 42},   {"  -17", -17}, {"+5", 5},
                       {"$FF", 255}, {"0x10", 16},   {"-2147483648", INT32_MIN}};
  for (const auto& c : good) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
  for (const char* text : {"", "abc", "12 ", "1.5", "2147483648", "-", "$"}) {
    SCOPED_TRACE(text);
    int value = 0;
    EXPECT_FALSE(TryStrToInt(text, value));
  }
  // Text that cannot be read gives the supplied default instead of an exception.
  EXPECT_EQ(StrToIntDef("x", -1), -1);
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(ConvertErrorOf([] { StrToInt("abc"); }), "'abc' is not a valid integer value");
}

}  // namespace
}  // namespace rtl
