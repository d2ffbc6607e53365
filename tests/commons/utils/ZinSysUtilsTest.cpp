/*
 * Checks the exceptions that carry a short and a detailed message, the stored option that belongs
 * to them, and helpers for money, dates, file names and digests. The option tests install an
 * options service for the whole process and take it away again after each test, with a real INI
 * file or a failing service behind it. Amounts are built from raw counts, so the expected values
 * are exact and no floating-point rounding enters. Several results depend on the process-wide
 * format settings, which the tests change only under a guard.
 */
#include "commons/utils/ZinSysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"

namespace zin {
namespace {

// The count is in ten-thousandths of the currency unit, so Money(12345000) is 1234.50.
rtl::Currency Money(std::int64_t count) { return rtl::Currency::FromRaw(count); }
std::int64_t CountOf(rtl::Currency value) { return value.Raw(); }

// Exceptions.

TEST(ZinSysUtilsTest, DetailedExceptionJoinsSimpleAndDetail) {
  const EZinDetailedException error("Cannot open", "Disk full");
  EXPECT_EQ(error.Message(), "Cannot open\r\n\r\nDisk full");
  EXPECT_EQ(error.SimpleMessage(), "Cannot open");
  EXPECT_EQ(error.DetailedMessage(), "Disk full");
  EXPECT_EQ(error.Describe(), "EZinDetailedException: Cannot open\r\n\r\nDisk full");
  // The blank line between the two parts is written even if there is no detail, so the message
  // then ends with two line breaks.
  EXPECT_EQ(EZinDetailedException("Cannot open", "").Message(), "Cannot open\r\n\r\n");
}

TEST(ZinSysUtilsTest, SimpleOrDetailExceptionDependsOnLineCount) {
  // Without any lines all messages are empty, and even the text passed in is dropped.
  const EZinSimpleOrDetailException none("Ignored", rtl::TStringList{});
  EXPECT_EQ(none.Message(), "");
  EXPECT_EQ(none.SimpleMessage(), "");
  EXPECT_EQ(none.DetailedMessage(), "");
  EXPECT_EQ(none.FirstErrorMessageOnly(), "");

  // A single line becomes the message itself, including its line break, and the given text is
  // again ignored. With nothing left to unfold, the detail and the first error are empty.
  const EZinSimpleOrDetailException one("Ignored", rtl::TStringList{"Name=required"});
  EXPECT_EQ(one.Message(), "Name=required\r\n");
  EXPECT_EQ(one.SimpleMessage(), "Name=required\r\n");
  EXPECT_EQ(one.DetailedMessage(), "");
  EXPECT_EQ(one.FirstErrorMessageOnly(), "");

  const rtl::TStringList two{"Name=required", "Date=invalid"};
  // From two lines on, the text given by the caller is the short message and the lines are the
  // detail. A blank text, here a space and a tab, is replaced by a standard sentence.
  const EZinSimpleOrDetailException blank(" \t", two);
  EXPECT_EQ(blank.SimpleMessage(), "One or more fields are not filled out correctly.");
  EXPECT_EQ(blank.DetailedMessage(), "Name=required\r\nDate=invalid\r\n");
  // The first line comes without a line break, unlike the detail, where each line ends with one.
  EXPECT_EQ(blank.FirstErrorMessageOnly(), "Name=required");
  EXPECT_EQ(blank.Message(),
            "One or more fields are not filled out correctly.\r\n\r\n"
            "Name=required\r\nDate=invalid\r\n");
  EXPECT_EQ(blank.Describe().substr(0, 29), "EZinSimpleOrDetailException: ");

  const EZinSimpleOrDetailException given("Cannot save.", two);
  EXPECT_EQ(given.Message(), "Cannot save.\r\n\r\nName=required\r\nDate=invalid\r\n");
}

TEST(ZinSysUtilsTest, OutOfMemoryErrorHasFixedSimpleMessage) {
  // The text given to the constructor is only the full message. The short message is fixed and
  // tells the user what to do.
  const EZinRTMOutofMemoryError error("Out of memory while loading");
  EXPECT_EQ(error.Message(), "Out of memory while loading");
  EXPECT_EQ(error.SimpleMessage(),
            "You do not have enough memory to complete this task.  Please change the filter for "
            "the report for fewer records or print the file to PDF.");
  EXPECT_STREQ(error.ClassName(), "EZinRTMOutofMemoryError");
}

// An option service over a real INI file in a fresh temporary folder.
class FileOptionsService : public TZinINIOptionsService {
 public:
  explicit FileOptionsService(std::string file_name) : ini_(std::move(file_name)) {}
  // Each call returns the same object, which the service owns, so the reference is valid only as
  // long as the service lives.
  TCustomIniFile& GetINI() override { return ini_; }

 private:
  TIniFile ini_;
};

class BrokenOptionsService : public TZinINIOptionsService {
 public:
  // Fails on every access, as a store that has gone away would, so the callers have to deal with
  // the exception.
  TCustomIniFile& GetINI() override { throw rtl::EDatabaseError("metadata store closed"); }
};

class MultipleErrorsOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address of the fixture is part of the name, and the seed adds to it, to keep the folders
    // of separate runs apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("zinsysutils-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    file_ = (folder_ / "user.ini").string();
  }
  void TearDown() override {
    // The service is process-wide and would otherwise reach into the next test. It is taken away
    // before the folder, so that nothing uses the file once it is gone.
    SetUserINIOptionsService(nullptr);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::string file_;
};

TEST_F(MultipleErrorsOptionTest, AbsentWithoutService) {
  SetUserINIOptionsService(nullptr);
  EXPECT_FALSE(EZinSimpleOrDetailException::AllowMultipleErrors());
  EZinSimpleOrDetailException::SetAllowMultipleErrors(true);  // nowhere to write: no error
  // The value is still false after the write, so it is not remembered anywhere outside the
  // service.
  EXPECT_FALSE(EZinSimpleOrDetailException::AllowMultipleErrors());
}

TEST_F(MultipleErrorsOptionTest, ReadsAndWritesErrorsMultiple) {
  SetUserINIOptionsService(std::make_shared<FileOptionsService>(file_));
  EXPECT_FALSE(EZinSimpleOrDetailException::AllowMultipleErrors());
  EZinSimpleOrDetailException::SetAllowMultipleErrors(true);
  EXPECT_TRUE(EZinSimpleOrDetailException::AllowMultipleErrors());
  // A second object reads the file from disk. This shows that the setter stored the value there
  // and not just in the memory of the service's own object.
  TIniFile written(file_);
  EXPECT_TRUE(written.ReadBool("Errors", "Multiple", false));
  EZinSimpleOrDetailException::SetAllowMultipleErrors(false);
  EXPECT_FALSE(EZinSimpleOrDetailException::AllowMultipleErrors());
}

TEST_F(MultipleErrorsOptionTest, FailingServiceReadsAsAbsent) {
  SetUserINIOptionsService(std::make_shared<BrokenOptionsService>());
  // The exception from the service does not reach the caller: reading gives the default, and the
  // write below is dropped silently.
  EXPECT_FALSE(EZinSimpleOrDetailException::AllowMultipleErrors());
  EXPECT_NO_THROW(EZinSimpleOrDetailException::SetAllowMultipleErrors(true));
}

// Number words.

TEST(ZinSysUtilsTest, NumberToWords) {
  struct Case {
    std::int32_t value;
    std::string_view words;
  };
  // "AND" follows the hundreds whenever something comes after them. After the thousands it appears
  // for a rest of up to 100, as in 1100, but not for 500. After the millions 99 takes it and 100
  // does not. Positive values from 1000000000 are written as digits, but negative ones stay in
  // words, so -1500000000 gives FIFTEEN HUNDRED as ONE THOUSAND FIVE HUNDRED MILLION. The smallest
  // value needs a wider type, as its magnitude does not fit into 32 bits.
  constexpr Case kCases[] = {
      {0, "ZERO"},
      {7, "SEVEN"},
      {19, "NINETEEN"},
      {20, "TWENTY"},
      {42, "FORTY TWO"},
      {100, "ONE HUNDRED"},
      {105, "ONE HUNDRED AND FIVE"},
      {120, "ONE HUNDRED AND TWENTY"},
      {1005, "ONE THOUSAND AND FIVE"},
      {1100, "ONE THOUSAND AND ONE HUNDRED"},
      {1101, "ONE THOUSAND ONE HUNDRED AND ONE"},
      {20000, "TWENTY THOUSAND"},
      {1000005, "ONE MILLION AND FIVE"},
      {1000099, "ONE MILLION AND NINETY NINE"},
      {1000100, "ONE MILLION ONE HUNDRED"},
      {1000200, "ONE MILLION TWO HUNDRED"},
      {1001000, "ONE MILLION ONE THOUSAND"},
      {2000000, "TWO MILLION"},
      {-2500, "MINUS TWO THOUSAND FIVE HUNDRED"},
      {999999999,
       "NINE HUNDRED AND NINETY NINE MILLION NINE HUNDRED AND NINETY NINE THOUSAND NINE HUNDRED "
       "AND NINETY NINE"},
      {1000000000, "1000000000"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {-1500000000, "MINUS ONE THOUSAND FIVE HUNDRED MILLION"},
      {std::numeric_limits<std::int32_t>::min(),
       "MINUS TWO THOUSAND ONE HUNDRED AND FORTY SEVEN MILLION FOUR HUNDRED AND EIGHTY THREE "
       "THOUSAND SIX HUNDRED AND FORTY EIGHT"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NumberToWords(c.value), c.words);
  }
}

TEST(ZinSysUtilsTest, AmountToWords) {
  struct Case {
    std::int64_t count;
    std::string_view words;
  };
  // Cents are cut off, not rounded: 123456 is 12.3456 and gives 34 cents. The singular needs
  // exactly one, so 1000001 still has DOLLARS. The change to digits looks at the full amount:
  // 999999999 is spelled out, but 999999999.9999 is not. A large negative amount stays in words,
  // while the smallest possible one comes out as digits, rounded to fifteen of them.
  constexpr Case kCases[] = {
      {5000, "ZERO DOLLARS AND 50 CENTS"},
      {10000, "ONE DOLLAR AND 0 CENTS"},
      {10000010100, "ONE MILLION AND ONE DOLLARS AND 1 CENT"},
      {0, "ZERO DOLLARS AND 0 CENTS"},
      {-52500, "MINUS FIVE DOLLARS AND 25 CENTS"},
      {20000000, "TWO THOUSAND DOLLARS AND 0 CENTS"},
      {123456, "TWELVE DOLLARS AND 34 CENTS"},
      {-10000, "MINUS ONE DOLLAR AND 0 CENTS"},
      {9999999990000,
       "NINE HUNDRED AND NINETY NINE MILLION NINE HUNDRED AND NINETY NINE THOUSAND NINE HUNDRED "
       "AND NINETY NINE DOLLARS AND 0 CENTS"},
      {9999999999999, "999999999.9999"},
      {10000000000000, "1000000000"},
      {10000000000001, "1000000000.0001"},
      {-50000000000000, "MINUS FIVE THOUSAND MILLION DOLLARS AND 0 CENTS"},
      {std::numeric_limits<std::int64_t>::min(), "-922337203685478"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(AmountToWords(Money(c.count)), c.words);
  }
  rtl::FormatSettingsGuard guard;
  // The digit form uses the decimal separator of the process, so its text differs between locales;
  // the words do not.
  rtl::FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(AmountToWords(Money(10000000005000)), "1000000000,5");
}

// Money and dates.

TEST(ZinSysUtilsTest, RoundCurrencyRoundsHalvesAwayFromZero) {
  struct Case {
    int decimals;
    std::int64_t count, rounded;
  };
  // With two decimals the step is 100 counts, so 1250 lies halfway and goes to 1300, and -1250 to
  // -1300. Four or more decimals change nothing, and negative ones round to tens and above: 15
  // becomes 20. In the last case the step is 10^14 counts. Rounding up would give
  // 9223400000000000000, which is beyond 64 bits, so the result is the step below.
  constexpr Case kCases[] = {{2, 1250, 1300},
                             {2, -1250, -1300},
                             {2, 1240, 1200},
                             {0, 25000, 30000},
                             {0, -24999, -20000},
                             {4, 12345, 12345},
                             {6, 12345, 12345},
                             {-1, 150000, 200000},
                             {3, 5, 10},
                             {2, std::numeric_limits<std::int64_t>::max(), 9223372036854775800},
                             {-10, std::numeric_limits<std::int64_t>::max(), 9223300000000000000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.decimals) + " " + std::to_string(c.count));
    EXPECT_EQ(CountOf(RoundCurrency(c.decimals, Money(c.count))), c.rounded);
  }
}

TEST(ZinSysUtilsTest, CurrToTextUsesCurrencyFormat) {
  EXPECT_EQ(CurrToText(Money(12345000)), "$1,234.50");
  EXPECT_EQ(CurrToText(Money(-12345000)), "($1,234.50)");
  EXPECT_EQ(CurrToText(Money(0)), "$0.00");
}

TEST(ZinSysUtilsTest, CurrencyTextToCurrReadsFormattedAmounts) {
  struct Case {
    std::string_view text;
    std::int64_t count;
  };
  // Parentheses mean a negative amount, and the currency sign and thousand separators are skipped.
  // A text without a number gives zero, just like an empty one. Digits beyond the fourth decimal
  // are rounded, so 12.34567 becomes 123457 counts.
  constexpr Case kCases[] = {{"($1,234.50)", -12345000}, {"abc", 0}, {"$1,000", 10000000},
                             {"-2.5", -25000},           {"", 0},    {"(0)", 0},
                             {"12.34567", 123457}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CountOf(CurrencyTextToCurr(c.text)), c.count);
  }
  try {
    // Parentheses already make the amount negative, so a minus sign inside them is contradictory
    // and ends in an assertion, not in zero.
    CurrencyTextToCurr("(-5)");
    FAIL() << "a negative amount in parentheses must fail";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("ZinSysUtils.cpp"), std::string::npos) << e.Message();
  }
}

TEST(ZinSysUtilsTest, DateTextsKnowTheBlankDate) {
  const rtl::TDateTime day = rtl::EncodeDate(2014, 12, 31);
  EXPECT_EQ(DateToTextBlank(kBlankDate), "");
  EXPECT_EQ(DateToTextBlank(day + 0.5), "12/31/2014");
  // Zero is a real day, 30 December 1899, and is written out. Only the blank date gives an empty
  // text, so a date variable left at zero does not count as blank.
  EXPECT_EQ(DateToTextBlank(0), "12/30/1899");
  EXPECT_EQ(DateTimeToTextBlank(kBlankDate), "");
  // At midnight the time is left out, so the text looks the same as that of a pure date.
  EXPECT_EQ(DateTimeToTextBlank(day), "12/31/2014");
  EXPECT_EQ(DateTimeToTextBlank(rtl::EncodeDateTime(2014, 12, 31, 15, 30, 0)),
            "12/31/2014 3:30:00 PM");
  EXPECT_EQ(StrToDateBlank(""), kBlankDate);
  // A text that cannot be read gives the blank date like an empty one. Callers that must tell the
  // two apart can pass StrToDateDefault a value of their own.
  EXPECT_EQ(StrToDateBlank("not a date"), kBlankDate);
  EXPECT_EQ(StrToDateBlank("12/31/2014"), day);
  EXPECT_EQ(StrToDateDefault("13/45/2014", 5.0), 5.0);
  EXPECT_EQ(StrToDateDefault("12/31/2014", 5.0), day);
  EXPECT_EQ(kBlankDate, rtl::EncodeDate(100, 1, 1));
}

TEST(ZinSysUtilsTest, TwoDigitShortDateFormatWidensSingleLetters) {
  struct Case {
    std::string_view format;
    char separator;
    std::string_view widened;
  };
  // A part is widened only if it is a single letter between separators or at an end. "MMM" and
  // "Md" stay as they are, and in "Md/d" only the last part changes.
  constexpr Case kCases[] = {{"M/d/yyyy", '/', "MM/dd/yyyy"},    {"d/M/yy", '/', "dd/MM/yy"},
                             {"MMM/d/yyyy", '/', "MMM/dd/yyyy"}, {"yyyy-M-d", '-', "yyyy-MM-dd"},
                             {"MM/dd/yyyy", '/', "MM/dd/yyyy"},  {"Md/d", '/', "Md/dd"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    rtl::FormatSettingsGuard guard;
    rtl::FormatSettings().ShortDateFormat = std::string(c.format);
    // The format is split at the current date separator, so it has to match the one in the format
    // for "yyyy-M-d" to be widened.
    rtl::FormatSettings().DateSeparator = c.separator;
    EXPECT_EQ(TwoDigitShortDateFormat(), c.widened);
  }
}

// Files and texts.

TEST(ZinSysUtilsTest, InvalidFileNameCharsInReplacingOrder) {
  const std::vector<std::string>& chars = InvalidFileNameChars();
  // Nine visible characters come first, then the 32 control characters from 0 to 1f, so the last
  // index is 9 + 31 = 40. The check stops the test before a shorter list is read past its end.
  ASSERT_EQ(chars.size(), 41u);
  EXPECT_EQ(chars[0], "<");
  EXPECT_EQ(chars[3], "\"");
  EXPECT_EQ(chars[8], "*");
  EXPECT_EQ(chars[9], std::string(1, '\0'));
  EXPECT_EQ(chars[40], "\x1f");
}

TEST(ZinSysUtilsTest, ReplaceInvalidFileNameChars) {
  struct Case {
    std::string_view text, replacement, result;
  };
  // Each character is replaced on its own: ">" and the tab after it give two underscores. An empty
  // replacement removes them.
  constexpr Case kCases[] = {{"a:b?c", "_", "a_b_c"},
                             {"Smith & Sons <Old>\t", "_", "Smith & Sons _Old__"},
                             {"a/b\\c", "", "abc"},
                             {"a?b", "??", "a??b"}};  // ends though it holds its own entry
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReplaceInvalidFileNameChars(c.text, c.replacement), c.result);
  }
}

TEST(ZinSysUtilsTest, LowerExeBaseNameOfProgramPath) {
  PlatformOverrides overrides;
  // The folder and the extension go first, then the blanks around the name, and the rest is
  // written in lower case.
  overrides.program_path = "/opt/Cemetery/ QVWebExp .bin";
  ScopedPlatformOverrides scoped(overrides);
  EXPECT_EQ(LowerExeBaseName(), "qvwebexp");
}

TEST(ZinSysUtilsTest, Sha1HexGivesUpperCaseDigest) {
  // The digest is forty upper-case hexadecimal digits. Code that compares it with a lower-case
  // digest has to ignore case.
  EXPECT_EQ(Sha1Hex("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(Sha1Hex(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

}  // namespace
}  // namespace zin
