/*
 * Checks the free functions of the string helpers by comparing their results with literal expected
 * texts, mostly through local tables of cases that one loop runs. Writers of SQL literals run
 * under changed process-wide format settings, which a guard object holds for a scope, so a test
 * shows whether a result depends on the locale. The list functions fill or change a string list
 * that the caller passes in, and the tests compare its whole content afterwards. The scrambling
 * tests also touch a process-wide set of keys and must leave the default keys behind for the tests
 * that follow.
 */
#include "commons/utils/ZinStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"

namespace zin {
namespace {

// The settings of a locale that writes "," as decimal separator and orders
// dates day first, to show which writers ignore the process settings.
rtl::TFormatSettings CommaLocale() {
  rtl::TFormatSettings settings;
  settings.DecimalSeparator = ',';
  settings.ThousandSeparator = '.';
  settings.DateSeparator = '.';
  settings.ShortDateFormat = "dd/MM/yyyy";
  return settings;
}

// SQL literals.

TEST(ZinStringsTest, SqlQuoteDoublesEveryQuote) {
  struct Case {
    std::string_view text, literal;
  };
  // Only the single quote is doubled, and control characters pass through unchanged. A text of one
  // quote gives four: the outer pair around one doubled quote.
  constexpr Case kCases[] = {{"O'Brien", "'O''Brien'"},
                             {"", "''"},
                             {"'", "''''"},
                             {"a''b", "'a''''b'"},
                             {"line\r\nnext\t\x01", "'line\r\nnext\t\x01'"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SqlQuote(c.text), c.literal);
  }
}

TEST(ZinStringsTest, SqlIntWritesPlainDecimal) {
  EXPECT_EQ(SqlInt(-2147483647), "-2147483647");
  EXPECT_EQ(SqlInt(0), "0");
  EXPECT_EQ(SqlInt64(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
  EXPECT_EQ(SqlInt64(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(ZinStringsTest, SqlFloatWritesShortestGeneralFormWithPoint) {
  struct Case {
    double value;
    std::string_view literal;
  };
  // The literals carry at most fifteen significant digits, so 0.1 + 0.2, stored as
  // 0.30000000000000004, comes out as 0.3. Plain notation holds while the integer part fits into
  // those digits: 123456789012345 is written out, but 1e15 would need sixteen and becomes 1E15. On
  // the small side 0.0001 is still plain and 0.00001 turns into 1E-5.
  const Case kCases[] = {{12.5, "12.5"},       {3.0, "3"},
                         {0.000001, "1E-6"},   {1e20, "1E20"},
                         {0.0001, "0.0001"},   {0.00001, "1E-5"},
                         {0.0, "0"},           {-0.5, "-0.5"},
                         {0.1 + 0.2, "0.3"},   {1.5e20, "1.5E20"},
                         {-2.5e-7, "-2.5E-7"}, {123456789012345.0, "123456789012345"},
                         {1e15, "1E15"},       {1.0 / 3.0, "0.333333333333333"}};
  // Each value runs under the default settings and again under the comma locale with the same
  // expected literal. A decimal comma inside an SQL number would read as a separator between two
  // values.
  for (const rtl::TFormatSettings& settings : {rtl::TFormatSettings{}, CommaLocale()}) {
    rtl::FormatSettingsGuard guard(settings);
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.literal) + " with decimal separator " + settings.DecimalSeparator);
      EXPECT_EQ(SqlFloat(c.value), c.literal);
    }
  }
}

TEST(ZinStringsTest, SqlFloatRefusesValuesSqlCannotHold) {
  // NaN and infinity have no plain SQL number literal, so the call throws instead of returning a
  // text that would break the statement.
  EXPECT_THROW(SqlFloat(std::nan("")), rtl::EConvertError);
  EXPECT_THROW(SqlFloat(std::numeric_limits<double>::infinity()), rtl::EConvertError);
}

TEST(ZinStringsTest, SqlFloatWritesCurrencyExactly) {
  struct Case {
    std::int64_t count;
    std::string_view literal;
  };
  // The count is in ten-thousandths, so 125000 is 12.5 and -1 is -0.0001. The two limits need
  // nineteen digits, more than a double can hold, so this overload cannot go through the
  // floating-point one. The smallest count also has no positive counterpart in 64 bits, so
  // negating it before writing the digits would overflow.
  constexpr Case kCases[] = {{std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
                             {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
                             {-1, "-0.0001"},
                             {125000, "12.5"},
                             {30000, "3"},
                             {0, "0"},
                             {10010, "1.001"}};
  rtl::FormatSettingsGuard guard(CommaLocale());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.literal);
    EXPECT_EQ(SqlFloat(rtl::Currency::FromRaw(c.count)), c.literal);
  }
}

TEST(ZinStringsTest, SqlTimeStampDropsFractionAndIgnoresSettings) {
  rtl::FormatSettingsGuard guard(CommaLocale());
  // This changes the process settings directly, so it has to come after the guard has been set up.
  // A writer that used them would give 23.59.59.
  rtl::FormatSettings().TimeSeparator = '.';
  // The 900 milliseconds would carry into the year 2015 if the writer rounded to whole seconds;
  // the expected text shows that it cuts them off.
  const rtl::TDateTime value = rtl::EncodeDateTime(2014, 12, 31, 23, 59, 59, 900);
  EXPECT_EQ(SqlTimeStamp(value), "'2014-12-31 23:59:59'");
  // Day numbers count from 30 December 1899, and -657434 is the first day of the year 100. The
  // year is still written with four digits.
  EXPECT_EQ(SqlTimeStamp(-657434.0), "'0100-01-01 00:00:00'");
  EXPECT_EQ(SqlTimeStamp(rtl::EncodeDateTime(2001, 2, 3, 4, 5, 6)), "'2001-02-03 04:05:06'");
}

TEST(ZinStringsTest, SqlDateFollowsShortDateFormat) {
  const rtl::TDateTime value = rtl::EncodeDateTime(2014, 12, 31, 23, 59, 59, 900);
  EXPECT_EQ(SqlDate(value), "'12/31/2014'");
  // The first check runs before this guard and sees the default month-first format. From here on
  // the same value gives 31.12.2014, because the "/" in the format stands for the current
  // DateSeparator. Unlike SqlTimeStamp, the text of SqlDate therefore changes with the process
  // settings.
  rtl::FormatSettingsGuard guard(CommaLocale());
  EXPECT_EQ(SqlDate(value), "'31.12.2014'");
}

// Flags and markers.

TEST(ZinStringsTest, FlagTextsReadAndWrite) {
  EXPECT_EQ(BoolToYN(true) + BoolToYN(false), "YN");
  EXPECT_EQ(BoolToYNLower(true) + BoolToYNLower(false), "yn");
  EXPECT_EQ(BoolToTrueFalse(true) + BoolToTrueFalse(false), "TRUEFALSE");
  struct Case {
    std::string_view text;
    bool yes, true_false;
  };
  // Only the whole words and their first letters count, in upper or lower case. "YE" and "TR" show
  // that a longer beginning is not enough, and "Yes " that the text is not trimmed. Other texts
  // read as false without an error, so a caller cannot tell "N" from a misspelt word.
  constexpr Case kCases[] = {{"y", true, false},     {"Y", true, false},     {"yes", true, false},
                             {"YES", true, false},   {"YE", false, false},   {"N", false, false},
                             {"", false, false},     {"Yes ", false, false}, {"t", false, true},
                             {"True", false, true},  {"TRUE", false, true},  {"TR", false, false},
                             {"FALSE", false, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(YesNoToBool(c.text), c.yes);
    EXPECT_EQ(YNToBool(c.text), c.yes);
    EXPECT_EQ(TrueFalseToBool(c.text), c.true_false);
  }
}

TEST(ZinStringsTest, NotApplicableMarker) {
  EXPECT_EQ(EmptyToNA(""), "n/a");
  EXPECT_EQ(EmptyToNA(" "), " ");
  EXPECT_EQ(NAToEmpty("n/a"), "");
  // The marker is matched exactly, so the upper-case form is kept as ordinary text. EmptyToNA is
  // just as strict: a single blank is not empty.
  EXPECT_EQ(NAToEmpty("N/A"), "N/A");
  EXPECT_EQ(StrNoCR("n/a", false), "");
  // Line breaks and tabs are removed without a blank in their place, so the words on both sides
  // run together. Double quotes become single ones. The flag decides about hyphens: false keeps
  // the one in "to-day", true removes the one in "555-1234".
  EXPECT_EQ(StrNoCR("say \"hi\"\r\n\tto-day", false), "say 'hi'to-day");
  EXPECT_EQ(StrNoCR("555-1234\n", true), "5551234");
}

// Substrings.

TEST(ZinStringsTest, StrLeftAndRightCountFromEitherEnd) {
  struct Case {
    int n;
    std::string_view left, right;
  };
  // A negative count leaves out that many characters at the far end: for six characters, -2 keeps
  // 6 - 2 = 4, so the left part is "abcd" and the right part "cdef". If nothing remains, the
  // result is empty. The smallest int is listed because it cannot be negated without overflow.
  constexpr Case kCases[] = {{2, "ab", "ef"},
                             {0, "", ""},
                             {10, "abcdef", "abcdef"},
                             {-2, "abcd", "cdef"},
                             {-6, "", ""},
                             {-10, "", ""},
                             {std::numeric_limits<int>::min(), "", ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(StrLeft("abcdef", c.n), c.left);
    EXPECT_EQ(StrRight("abcdef", c.n), c.right);
  }
}

TEST(ZinStringsTest, StrPartsAroundCharacters) {
  EXPECT_EQ(StrLeftOfChar("name=value=x", "="), "name");
  // What happens without a match differs from function to function. StrLeftOfChar, StrLeftOf and
  // StrRightOfLastChar return the whole text, while StrUpToLastChar and StrRightOf return an empty
  // one. Swapping one for another changes results for texts that lack the separator.
  EXPECT_EQ(StrLeftOfChar("name", "="), "name");
  EXPECT_EQ(StrRightOfLastChar("a/b/c", "/"), "c");
  EXPECT_EQ(StrRightOfLastChar("abc", "/"), "abc");
  EXPECT_EQ(StrUpToLastChar("a/b/c", "/"), "a/b/");
  EXPECT_EQ(StrUpToLastChar("abc", "/"), "");
  EXPECT_EQ(StrLeftOf("key: value", ": "), "key");
  EXPECT_EQ(StrLeftOf("key", ": "), "key");
  EXPECT_EQ(StrRightOf("a=b=c", "="), "b=c");
  EXPECT_EQ(StrRightOf("abc", "="), "");
}

TEST(ZinStringsTest, LastPosSearchesFromTheEnd) {
  // Positions count from one, and zero means not found. In "abcabc" the last "b" is the fifth
  // character, and "bc" reports where its last match begins, not where it ends. An empty search
  // text gives the length of the text.
  EXPECT_EQ(LastPos("b", "abcabc"), 5);
  EXPECT_EQ(LastPos("bc", "abcabc"), 5);
  EXPECT_EQ(LastPos("x", "abc"), 0);
  EXPECT_EQ(LastPos("a", ""), 0);
  EXPECT_EQ(LastPos("", "abc"), 3);
}

TEST(ZinStringsTest, ExtractFunctionsShortenTheirVariable) {
  std::string text = "abcdef";
  EXPECT_EQ(ExtractLeft(text, 2), "ab");
  EXPECT_EQ(text, "cdef");
  // A count beyond the end takes what is left and empties the variable, with no error.
  EXPECT_EQ(ExtractLeft(text, 10), "cdef");
  EXPECT_EQ(text, "");

  text = "one,two,three";
  // The separator is removed together with the part before it, so repeated calls walk through the
  // list. The last call finds no comma, returns the rest and leaves the variable empty. A loop can
  // therefore run until the variable is empty.
  EXPECT_EQ(ExtractLeftOfChar(text, ","), "one");
  EXPECT_EQ(ExtractLeftOfChar(text, ","), "two");
  EXPECT_EQ(text, "three");
  EXPECT_EQ(ExtractLeftOfChar(text, ","), "three");
  EXPECT_EQ(text, "");

  // The length is given because a plain literal would end at its null character: 3 letters, 1 null
  // and 7 letters make 11.
  text = std::string("abc\0garbage", 11);
  TruncateAtNull(text);
  EXPECT_EQ(text, "abc");
}

TEST(ZinStringsTest, SmallBuilders) {
  EXPECT_EQ(RepeatChar("-", 3), "---");
  EXPECT_EQ(RepeatChar("-", 0), "");
  EXPECT_EQ(RepeatChar("-", -1), "");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\Data\\"), "C:\\Data");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\Data"), "C:\\Data");
  EXPECT_EQ(RemoveTrailingBackslash("/var/data/"), "/var/data");
  // A forward slash at the end is removed like a backslash, but a lone "/" stays, since removing
  // it would turn the root folder into an empty path.
  EXPECT_EQ(RemoveTrailingBackslash("/"), "/");
  EXPECT_EQ(RemoveTrailingBackslash(""), "");
  EXPECT_EQ(EscapeAmpersand("Save & Close&"), "Save && Close&&");
}

TEST(ZinStringsTest, StripLowerCasePrefixKeepsPropertyName) {
  struct Case {
    std::string_view name, stripped;
  };
  // The prefix goes only if a run of lower-case letters is directly followed by an upper-case
  // letter. "cb1Name" stays whole because the digit ends the run, and "lastname" because no
  // upper-case letter follows.
  constexpr Case kCases[] = {
      {"edtLastName", "LastName"}, {"lastname", "lastname"}, {"", ""},
      {"LastName", "LastName"},    {"cb1Name", "cb1Name"},   {"x_Name", "x_Name"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripLowerCasePrefix(c.name), c.stripped);
  }
  // The result is cut at 999 characters: the prefix is dropped and 1200 letters remain, of which
  // the first 999 are returned.
  EXPECT_EQ(StripLowerCasePrefix("edt" + std::string(1200, 'A')), std::string(999, 'A'));
}

// Replacing, joining and building.

TEST(ZinStringsTest, StrReplaceAllSearchesAgainFromTheStart) {
  struct Case {
    std::string_view text, old_text, new_text, result;
  };
  // A replacement can form a new match with the text around it, and that match is replaced too:
  // "abb" becomes "ab" and then "a", and "xaab" becomes "xab" and then "xb". An empty search text
  // leaves the text as it is. When the new text holds the old one, repeating would never end, so
  // "%%" is passed over once and each sign is doubled.
  constexpr Case kCases[] = {{"abb", "ab", "a", "a"},    {"a-b-c", "-", "", "abc"},
                             {"aaaa", "aa", "a", "a"},   {"xaab", "ab", "b", "xb"},
                             {"abc", "", "x", "abc"},    {"no match", "zz", "y", "no match"},
                             {"[a]", "a", "aa", "[aa]"},  // new holds old: one pass, and it ends
                             {"%%", "%", "%%", "%%%%"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.old_text));
    EXPECT_EQ(StrReplaceAll(c.text, c.old_text, c.new_text), c.result);
  }
}

TEST(ZinStringsTest, StrReplaceAllHandlesLongTexts) {
  std::string text;
  // Each line has six characters and shrinks to five, which gives the expected 100000. Going back
  // to the very start after each of the 20000 replacements would make the work grow with the
  // square of the length.
  for (int i = 0; i < 20000; ++i) text += "line\r\n";
  const std::string result = StrReplaceAll(text, "\r\n", " ");
  EXPECT_EQ(result.size(), 20000u * 5);
  EXPECT_EQ(result.find('\r'), std::string::npos);
}

TEST(ZinStringsTest, JoinNonBlankSkipsBlankAndNullItems) {
  // An item that consists of one null character counts as blank. The items that remain are trimmed
  // before they are joined, so " John " adds no extra blanks.
  const std::string null_string(1, '\0');
  EXPECT_EQ(JoinNonBlank({" John ", "", null_string, "  ", "Smith"}, " "), "John Smith");
  EXPECT_EQ(JoinNonBlank({}, ","), "");
}

TEST(ZinStringsTest, AppendHelpersJoinOnlyAfterTheFirstItem) {
  std::string text;
  AppendWithComma(text, "a");
  // An empty item is still appended here and leaves two commas in a row. AppendAnd, in contrast,
  // skips blank items.
  AppendWithComma(text, "");
  AppendWithComma(text, "b");
  EXPECT_EQ(text, "a,,b");

  text.clear();
  AppendDelimited(text, "x", ";");
  // The opening and closing texts enclose the whole result, not just the new item: "x" is already
  // there when the brackets are added.
  AppendDelimited(text, "y", ";", "(", ")");
  EXPECT_EQ(text, "(x;y)");

  std::string where;
  AppendAnd(where, "  ");
  EXPECT_EQ(where, "");
  AppendAnd(where, "A = 1");
  // The blank test does not trim what is appended, so the blank before B follows the one after
  // "and" and the result shows two.
  AppendAnd(where, " B = 2 ");
  AppendAnd(where, "\r\n");
  EXPECT_EQ(where, "A = 1 and  B = 2 ");
}

TEST(ZinStringsTest, FormatMessageTextFillsNumberedInserts) {
  struct Case {
    std::string_view message_template, result;
  };
  // "%n" gives a line break, "%%" a percent sign, and "%0" ends the text, so " ignored" is
  // dropped. A template with a fault gives an empty result as a whole: in "%1%3" even the valid
  // first insert is lost.
  constexpr Case kCases[] = {{"%1 of %2", "first of second"},
                             {"%2 then %1", "second then first"},
                             {"%1!s! done%n", "first done\r\n"},
                             {"100%% %1%0 ignored", "100% first"},
                             {"%1%3", ""},   // no third argument
                             {"end %", ""},  // a lone "%"
                             {"%1!s", ""},   // an unclosed format
                             {"plain", "plain"}};
  const std::vector<std::string> arguments = {"first", "second"};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message_template);
    EXPECT_EQ(FormatMessageText(c.message_template, arguments), c.result);
  }
  // An argument is inserted as it stands, never read as a template.
  EXPECT_EQ(FormatMessageText("<%1>", {"%2%%"}), "<%2%%>");
}

TEST(ZinStringsTest, CollapseWhitespaceJoinsLines) {
  EXPECT_EQ(CollapseWhitespace("The device is not ready.\r\n"), "The device is not ready.");
  // Each run of control characters becomes one blank, here a line break with a tab and then the
  // delete character. Ordinary blanks in a row are kept.
  EXPECT_EQ(CollapseWhitespace("two  blanks\r\n\tnext\x7fline"), "two  blanks next line");
  // The two bytes c2 85 are one control character in UTF-8 and form a single run with the 0b
  // before them. The text has to be read by characters here, since the bytes of the accented
  // letter must survive.
  EXPECT_EQ(CollapseWhitespace("caf\xc3\xa9\x0b\xc2\x85x"), "caf\xc3\xa9 x");
  EXPECT_EQ(CollapseWhitespace("\r\n"), "");
}

TEST(ZinStringsTest, IsAllDigitsKnowsUnicodeNumbers) {
  struct Case {
    std::string_view text;
    bool digits;
  };
  // The text is decoded as UTF-8, so numbers outside ASCII count, and the byte ff, which is not
  // valid UTF-8, does not. An empty text is not a number, nor is one with a sign or a blank.
  constexpr Case kCases[] = {
      {"0123", true},         {"", false},   {"12a", false},
      {"12 ", false},         {"-1", false}, {"\xd9\xa1\xd9\xa2", true},  // Arabic-Indic one, two
      {"\xe2\x85\xab", true},                                             // Roman numeral twelve
      {"\xc2\xbd", true},  // vulgar fraction one half
      {"\xff", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsAllDigits(c.text), c.digits);
  }
}

TEST(ZinStringsTest, ZeroPadAndStripLeadingZeros) {
  struct Case {
    std::string_view text;
    int count;
    std::string_view padded;
  };
  // A text that is too long loses digits on the left: "1234567" at width 5 keeps "34567". Texts
  // that are not all digits come back unchanged, whatever the count. The width counts characters,
  // not bytes, so the two-byte Arabic digit gets two zeros to make three.
  constexpr Case kCases[] = {{"123", 5, "00123"}, {"1234567", 5, "34567"},
                             {"12a", 5, "12a"},   {"", 3, ""},
                             {"7", 0, ""},        {"\xd9\xa1", 3, "00\xd9\xa1"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZeroPad(c.text, c.count), c.padded);
  }
  try {
    // A negative count is an error of the caller and ends in an assertion, whose message has to
    // name the source file.
    ZeroPad("12", -1);
    FAIL() << "a negative count must fail";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("ZinStrings.cpp"), std::string::npos) << e.Message();
  }
  // A text of zeros alone loses all of them, so no "0" is left over. A text with any other
  // character, such as "0a", is not treated as a number and keeps its zeros.
  EXPECT_EQ(StripLeadingZeros("000"), "");
  EXPECT_EQ(StripLeadingZeros("00120"), "120");
  EXPECT_EQ(StripLeadingZeros("0a"), "0a");
  EXPECT_EQ(StripLeadingZerosNA("n/a"), "");
  EXPECT_EQ(StripLeadingZerosNA("007"), "7");
}

// String lists.

TEST(ZinStringsTest, JoinStringsDropsOnlyLeadingEmptyLines) {
  // No separator is written while the result is still empty, so the first empty line vanishes, but
  // the one between "a" and "b" shows as two commas.
  EXPECT_EQ(JoinStrings(rtl::TStringList{"", "a", "", "b"}, ","), "a,,b");
  EXPECT_EQ(JoinStrings(rtl::TStringList{}, ","), "");
}

TEST(ZinStringsTest, SetListValueReplacesOrAdds) {
  rtl::TStringList list{"Name=old", "Other=1"};
  // The name is found without regard to case, and the whole line is rewritten with the caller's
  // spelling, so "Name" becomes "name". An empty value is stored as "Added=" and does not remove
  // the line.
  SetListValue(list, "name", "new");
  SetListValue(list, "Added", "");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"name=new", "Other=1", "Added="}));

  rtl::TStringList colons;
  colons.SetNameValueSeparator(':');
  colons.Add("Key:1");
  SetListValue(colons, "Key", "2");
  EXPECT_EQ(colons.ToVector(), std::vector<std::string>{"Key:2"});

  rtl::TStringList sorted;
  sorted.SetSorted(true);
  sorted.Add("b=1");
  sorted.Add("c=1");
  // The list must still be in order after a line was replaced and after one was added: "a=9" goes
  // to the front although it came last.
  SetListValue(sorted, "c", "0");
  SetListValue(sorted, "a", "9");
  EXPECT_EQ(sorted.ToVector(), (std::vector<std::string>{"a=9", "b=1", "c=0"}));
}

TEST(ZinStringsTest, ValuesToLinesKeepsNonBlankValues) {
  // Values are trimmed, and a line counts only if it has both a name and a value that is not
  // blank. The split is at the first "=", so "C=two=2" yields "two=2". No line break follows the
  // last value.
  EXPECT_EQ(ValuesToLines("A= one \r\nB=\r\nno name\r\n=orphan\r\nC=two=2"), "one\r\ntwo=2");
  EXPECT_EQ(ListValuesToLines(nullptr), "");
}

TEST(ZinStringsTest, SplitQuotedReadsOptionValues) {
  struct Case {
    std::string_view text, separators;
    std::vector<std::string> items;
  };
  // Blanks before an item are skipped, while those behind an unquoted item stay, as in "a b ". The
  // same skipping turns several blank separators into one. A doubled quote inside quotes gives one
  // quote, and a missing closing quote takes the rest of the text. A separator at the very end
  // adds no empty item, but two in a row do.
  const Case kCases[] = {{"a, \"b,c\" ,d", ",", {"a", "b,c", "d"}},
                         {"a,,b", ",", {"a", "", "b"}},
                         {"a,", ",", {"a"}},
                         {"  a b ,c", ",", {"a b ", "c"}},
                         {"a   b", " ", {"a", "b"}},
                         {"\"say \"\"hi\"\"\";x", ";", {"say \"hi\"", "x"}},
                         {"\"open", ",", {"open"}},
                         {"", ",", {}},
                         {"x=1&y=2", "&", {"x=1", "y=2"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The list starts with an old line to show that the split replaces its content and does not
    // append.
    rtl::TStringList list{"stale"};
    SplitQuoted(c.text, c.separators, list);
    EXPECT_EQ(list.ToVector(), c.items);
  }
}

TEST(ZinStringsTest, SplitCsvTrimmedKeepsQuotes) {
  struct Case {
    std::string_view text;
    std::vector<std::string> items;
  };
  // The quotes still protect the comma in "b,c", but they stay in the item, doubled ones included.
  // Blanks are trimmed at both ends, whereas SplitQuoted keeps those at the end of an unquoted
  // item.
  const Case kCases[] = {{"a, \"b,c\" ,d", {"a", "\"b,c\"", "d"}},
                         {" x , y ", {"x", "y"}},
                         {"\"a\"\"b\",c", {"\"a\"\"b\"", "c"}},
                         {"a,,b", {"a", "", "b"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    rtl::TStringList list{"stale"};
    SplitCsvTrimmed(c.text, list);
    EXPECT_EQ(list.ToVector(), c.items);
  }
}

TEST(ZinStringsTest, LineFunctionsChangeEveryLine) {
  // Only neighbours are compared, so the later "a" survives. The empty line at the end is dropped
  // as well, while the one in the middle stays.
  rtl::TStringList list{"a", "a", "b", "b", "", "a", ""};
  RemoveAdjacentDuplicates(list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b", "", "a"}));

  // Only ASCII letters are lowered; the two bytes of the accented capital stay as they are.
  rtl::TStringList mixed{" Ab\xc3\x89 ", "\tX"};
  LowerCaseLines(mixed);
  EXPECT_EQ(mixed.ToVector(), (std::vector<std::string>{" ab\xc3\x89 ", "\tx"}));
  TrimLines(mixed);
  EXPECT_EQ(mixed.ToVector(), (std::vector<std::string>{"ab\xc3\x89", "x"}));

  rtl::TStringList replaced{"abb", "xabbx"};
  StrReplaceAllLines(&replaced, "ab", "a");
  EXPECT_EQ(replaced.ToVector(), (std::vector<std::string>{"a", "xax"}));
  // A null list is accepted and nothing happens.
  StrReplaceAllLines(nullptr, "a", "b");
}

// URL forms and colours.

TEST(ZinStringsTest, UrlEncodeAndDecodeRoundTrip) {
  struct Case {
    std::string_view text, encoded;
  };
  // A blank becomes "+", so a real plus sign has to be written as %2b or it would come back as a
  // blank. Other characters are encoded byte by byte with lower-case digits, which gives two
  // escapes for one accented letter.
  constexpr Case kCases[] = {{"a b&c", "a+b%26c"},         {"1,2", "1%2c2"},
                             {"!$'()*-.@_", "!$'()*-.@_"}, {"100%+", "100%25%2b"},
                             {"caf\xc3\xa9", "caf%c3%a9"}, {"", ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UrlEncode(c.text), c.encoded);
    EXPECT_EQ(UrlDecode(c.encoded), c.text);
  }
  // The decoder accepts more than the encoder writes: "%%" stands for one percent sign, and
  // hexadecimal digits may have either case.
  EXPECT_EQ(UrlDecode("50%%+off"), "50% off");
  EXPECT_EQ(UrlDecode("%41%4a"), "AJ");
}

TEST(ZinStringsTest, UrlDecodeRefusesBrokenEscapes) {
  for (std::string_view text : {"%zz", "abc%4", "%", "%g1"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(UrlDecode(text), rtl::EConvertError);
  }
  try {
    UrlDecode("x%zz");
  } catch (const rtl::EConvertError& e) {
    // The message quotes only the broken escape, without the "x" before it.
    EXPECT_EQ(e.Message(), "'%zz' is not a valid integer value");
  }
}

TEST(ZinStringsTest, UrlListsJoinAndSplitAtAmpersand) {
  EXPECT_EQ(UrlEncodeList(rtl::TStringList{"name=a b", "x=1&2"}), "name%3da+b&x%3d1%262");
  rtl::TStringList list;
  // The list is split at "&" before the items are decoded. Decoding first would turn %26 into a
  // separator and break "x=1&2" into two items.
  UrlDecodeList("name%3da+b&x%3d1%262", list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"name=a b", "x=1&2"}));
}

TEST(ZinStringsTest, ColoursConvertBetweenRgbTextAndValue) {
  struct Case {
    TColor color;
    std::string_view hex;
  };
  // The value keeps red in its lowest byte and blue in its highest, the reverse of the text:
  // 0x563412 has 12 as red, 34 as green and 56 as blue, which reads "123456".
  constexpr Case kCases[] = {{0x0000FF, "FF0000"},
                             {0x00FF00, "00FF00"},
                             {0xFF0000, "0000FF"},
                             {0x563412, "123456"},
                             {0, "000000"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(ColorToHex(c.color), c.hex);
    EXPECT_EQ(HexToColor(c.hex), c.color);
  }
  EXPECT_EQ(HexToColor("abcdef"), 0xEFCDABu);
  EXPECT_EQ(ColorToHex(kSystemColorFlag | 5), "FFFFFF");  // the window colour
  // A system colour holds an index below the flag bit, which is looked up; index 200 gives black
  // instead of an error.
  EXPECT_EQ(ColorToHex(kSystemColorFlag | 200), "000000");
  // The text must have exactly six hexadecimal digits. Five, seven or a leading blank are refused,
  // and nothing is trimmed or padded.
  for (std::string_view text : {"", "FF00", "GG0000", "FF00001", " FF0000"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(HexToColor(text), rtl::EConvertError);
  }
}

// Option scrambling.

TEST(ZinStringsTest, ScrambleSettingRoundTrips) {
  const std::vector<std::string_view> kValues = {"", "secret", "p\xc3\xa4ssw\xc3\xb6rd",
                                                 "a=b;[c]\r\n\"q\"", std::string_view("\0x", 2)};
  for (std::string_view text : kValues) {
    SCOPED_TRACE(text);
    const std::string scrambled = ScrambleSetting(text);
    // Every byte becomes two upper-case hexadecimal digits, so the six letters of "secret" give
    // twelve. Line breaks, quotes and null characters of the value therefore never appear in the
    // stored text.
    EXPECT_EQ(scrambled.size(), text.size() * 2);
    EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(UnscrambleSetting(scrambled), text);
  }
  EXPECT_NE(ScrambleSetting("secret"), "736563726574");  // not merely hexadecimal
}

TEST(ZinStringsTest, ScrambleKeysAreASetting) {
  // The keys belong to the whole process. The destructor puts the defaults back even if the test
  // is left early by an exception; otherwise later tests would scramble with the wrong keys.
  struct RestoreDefaultKeys {
    ~RestoreDefaultKeys() { SetScrambleKeys(kDefaultScrambleKeys); }
  } restore;
  EXPECT_EQ(GetScrambleKeys(), kDefaultScrambleKeys);
  const std::string with_default_keys = ScrambleSetting("secret");
  SetScrambleKeys({1, 2, 3});
  const std::string with_other_keys = ScrambleSetting("secret");
  EXPECT_EQ(UnscrambleSetting(with_other_keys), "secret");
  // Reading with other keys gives a different text and no error, so a change of keys makes values
  // stored earlier unreadable without a warning.
  EXPECT_NE(UnscrambleSetting(with_default_keys), "secret");
  SetScrambleKeys(kDefaultScrambleKeys);
  EXPECT_NE(with_other_keys, with_default_keys);
  // The same text and keys always give the same result; there is no random part.
  EXPECT_EQ(ScrambleSetting("secret"), with_default_keys);
}

TEST(ZinStringsTest, UnscrambleRefusesTextsItDidNotWrite) {
  // "ABC" has an odd number of digits and "ZZ" is even but not hexadecimal. A text typed in by
  // hand is refused too, not returned as it stands.
  for (std::string_view text : {"ABC", "ZZ", "plain password"}) {
    SCOPED_TRACE(text);
    try {
      UnscrambleSetting(text);
      FAIL() << "accepted";
    } catch (const rtl::EConvertError& e) {
      // The stored value may be a password: the message must not repeat it.
      EXPECT_EQ(e.Message().find(text), std::string::npos);
    }
  }
}

}  // namespace
TEST(ZinStringsTest, CutForMessageKeepsUtf8Whole) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  // The limit counts bytes and does not include the three dots. In "ab\xc3\xa9z" the letter fills
  // bytes three and four, so a limit of 3 falls back to 2, while a limit of 4 keeps the letter
  // whole.
  const Case cases[] = {
      {"short", 10, "short"},
      {"abcdef", 3, "abc..."},
      // "é" is two bytes: a cut inside it moves before it.
      {"ab\xc3\xa9z", 3, "ab..."},
      {"ab\xc3\xa9z", 4, "ab\xc3\xa9..."},
  };
  for (const Case& c : cases) EXPECT_EQ(zin::CutForMessage(c.text, c.max), c.expected) << c.text;
}

}  // namespace zin
