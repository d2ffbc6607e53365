/*
 * Pins down the text, hex, file-name and folder helpers of the rtl layer by their exact results.
 * The tests share no state and call the helpers directly, with non-ASCII text written as UTF-8
 * bytes. Where one rule needs many inputs, a local table is walked by a loop, and SCOPED_TRACE
 * names the row that failed. Only the folder test touches the disk, inside a temporary folder that
 * it makes and removes.
 */
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

namespace rtl {
namespace {

TEST(SysUtilsTest, TrimRemovesControlCharactersAndBlanks) {
  EXPECT_EQ(Trim(" \t\r\nab c\x01 "), "ab c");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  // The length is given because building the string from the literal alone would stop at the first
  // NUL byte and test an empty string.
  EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
  EXPECT_EQ(Trim("   "), "");
}

TEST(SysUtilsTest, CaseRules) {
  // The literal is split after \x9F because a hex escape takes in every hex digit that follows;
  // joined, the letter e would become part of the escape.
  EXPECT_EQ(UpperCase("stra\xC3\x9F"
                      "e \xC3\xA9"),
            "STRA\xC3\x9F"
            "E \xC3\xA9");  // A..Z only
  EXPECT_EQ(AnsiUpperCase("\xC3\xA9l\xC3\xA8ve \xC3\xB6"), "\xC3\x89L\xC3\x88VE \xC3\x96");
  EXPECT_EQ(AnsiLowerCase("\xC3\x89TAT"), "\xC3\xA9tat");
  // The byte 0xFF never occurs in valid UTF-8, yet the letters on both sides of it must still be
  // converted.
  EXPECT_EQ(AnsiUpperCase("a\xFFz"), "A\xFFZ");  // a stray byte passes unchanged
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  // SameText folds A to Z only, so the accented pair differs here, while AnsiSameText below treats
  // it as equal.
  EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));
  EXPECT_TRUE(AnsiSameText("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
  EXPECT_LT(CompareText("apple", "Banana"), 0);
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_LT(AnsiCompareText("a", "B"), 0);
  // In the Ansi order the letter decides first and case only breaks a tie, lower case leading: a,
  // A, b. CompareStr goes by byte value instead, so "a" (97) comes after "B" (66).
  EXPECT_LT(AnsiCompareStr("a", "A"), 0);
  EXPECT_LT(AnsiCompareStr("A", "b"), 0);
  EXPECT_GT(CompareStr("a", "B"), 0);
}

TEST(SysUtilsTest, PositionsCountFromOne) {
  EXPECT_EQ(Pos("b", "abcb"), 2);
  // The start position also counts from one, and the answer still counts from the beginning of the
  // text: starting at 3 skips the b at 2 and finds the one at 4.
  EXPECT_EQ(Pos("b", "abcb", 3), 4);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  // A start below one acts as one and the count is not shortened, so two characters come back. A
  // count that runs past the end is cut off, and a start past the end gives empty text.
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abcdef", 5, 10), "ef");
  EXPECT_EQ(Copy("abcdef", 7, 1), "");
  EXPECT_EQ(Copy("abcdef", 3), "cdef");
}

TEST(SysUtilsTest, StringReplaceFlags) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    TReplaceFlags flags;
    const char* result;
  };
  // With "aa" and a to aa, each of the two source letters is replaced once, giving four; scanning
  // the inserted text again would never end. An empty search text changes nothing. The last row
  // shows that rfIgnoreCase also folds accented letters, unlike SameText.
  const Case cases[] = {
      {"a-b-c", "-", "+", 0, "a+b-c"},
      {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
      {"aXbxc", "x", "", rfReplaceAll | rfIgnoreCase, "abc"},
      {"abb", "ab", "a", rfReplaceAll, "ab"},  // replaced text is not scanned again
      {"aa", "a", "aa", rfReplaceAll, "aaaa"},
      {"abc", "", "x", rfReplaceAll, "abc"},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", rfReplaceAll | rfIgnoreCase, "ete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringReplace(c.text, c.from, c.to, c.flags), c.result);
  }
}

TEST(SysUtilsTest, Quoting) {
  EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
  EXPECT_EQ(AnsiDequotedStr("\"a\"\"b\"", '"'), "a\"b");
  // Text that does not start with the quote character comes back as it is.
  EXPECT_EQ(AnsiDequotedStr("plain", '"'), "plain");
}

TEST(SysUtilsTest, CodePointsBecomeUtf8AndInvalidCodesNothing) {
  struct Case {
    std::int64_t code;
    std::string_view text;
  };
  // 0xD800 is a surrogate and 0x110000 lies one past the last code point, so neither has a UTF-8
  // form. The other rows cover the lengths of one to four bytes.
  constexpr Case kCases[] = {{'A', "A"},
                             {0xE9, "\xC3\xA9"},
                             {0x20AC, "\xE2\x82\xAC"},
                             {0x1F600, "\xF0\x9F\x98\x80"},
                             {-1, ""},
                             {0xD800, ""},
                             {0x110000, ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CodePointToUtf8(c.code), c.text);
  }
}

TEST(SysUtilsTest, HexDigitsReadBothCasesAndRefuseOthers) {
  EXPECT_EQ(HexByteValue("fF"), 255);
  // Only the first two characters count: 0a is 10 and the 9 is ignored. A lone digit is refused,
  // not read as a small number.
  EXPECT_EQ(HexByteValue("0a9"), 10);
  EXPECT_EQ(HexByteValue("g0"), -1);
  EXPECT_EQ(HexByteValue("A"), -1);
  EXPECT_EQ(HexDigitValue(' '), -1);
  std::string text = "=";
  AppendHexByte(text, 0x3D);
  AppendHexByte(text, 0xAB, true);
  EXPECT_EQ(text, "=3Dab");
}

TEST(SysUtilsTest, FileNameParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* ext;
    const char* changed;
  };
  // A dot in a folder name does not start an extension, so "/a.b/c" has none. ChangeFileExt then
  // appends the new one, even to the empty name after "/tmp/".
  const Case cases[] = {
      {"/var/lib/app/QVUPDATE.WEB", "QVUPDATE.WEB", "/var/lib/app/", ".WEB",
       "/var/lib/app/QVUPDATE.log"},
      {"QVWebExp", "QVWebExp", "", "", "QVWebExp.log"},
      {"/a.b/c", "c", "/a.b/", "", "/a.b/c.log"},
      {"/tmp/", "", "/tmp/", "", "/tmp/.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(ChangeFileExt(c.path, ".log"), c.changed);
  }
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/tmp/"), "/tmp");
  EXPECT_EQ(ExtractFileDir("/tmp/x.txt"), "/tmp");
  // The root keeps its slash, since without it the folder would be empty text.
  EXPECT_EQ(ExtractFileDir("/x.txt"), "/");
}

TEST(SysUtilsTest, ForceDirectoriesCreatesEveryMissingParent) {
  // A folder of this run's own: another test program may run this test at
  // the same time.
  std::string pattern = (std::filesystem::temp_directory_path() / "rtl-sysutils-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer. The
  // assertion ends the test before a failed name is used as the root.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  const std::string deep = (root / "a" / "b").string() + "/";
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_FALSE(FileExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));  // already there
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace rtl
