/*
 * Checks a list of strings that can also act as a name and value table, a sorted set and a reader
 * and writer of delimited text. The options decide how the same calls behave: case sensitivity,
 * sorting, the duplicates rule, the separators and the line break. Tests therefore set an option
 * first and then compare the whole list, since a wrong order or a lost empty line would not show
 * in a count.
 */
#include "rtl/StringList.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "rtl/Exceptions.h"

namespace rtl {
namespace {

TEST(StringListTest, NameValueAccessIgnoresCaseByDefault) {
  // Besides two ordinary pairs there is a line without a separator, one with an empty name and one
  // whose value contains the separator.
  TStringList list{"Database=/data/cem.fdb", "USER=sysdba", "novalue", "=orphan", "Path=a=b"};
  EXPECT_EQ(list.IndexOfName("user"), 1);
  EXPECT_EQ(list.Values("User"), "sysdba");
  EXPECT_EQ(list.Values("path"), "a=b");  // split at the first separator only
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.Names(2), "");  // no separator, no name
  EXPECT_EQ(list.ValueFromIndex(2), "");
  EXPECT_EQ(list.ValueFromIndex(3), "");  // an empty name has an empty value
  // A line counts as named only if it has a separator, so its full text does not match as a name.
  EXPECT_EQ(list.IndexOfName("novalue"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOfName("user"), -1);
}

TEST(StringListTest, SettingValuesReplacesAddsAndDeletes) {
  TStringList list{"a=1", "b=2"};
  // The match ignores case, but the whole line is rewritten, so the name takes the new spelling
  // "B". A name that is not found is appended.
  list.SetValues("B", "3");
  list.SetValues("c", "4");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a=1", "B=3", "c=4"}));
  list.SetValues("a", "");  // an empty value removes the line
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"B=3", "c=4"}));
  // Affects how names are split from now on; the stored lines keep their text.
  list.SetNameValueSeparator(':');
  list.AddPair("d", "5");
  EXPECT_EQ(list.Strings(2), "d:5");
  EXPECT_EQ(list.Values("d"), "5");
}

TEST(StringListTest, SortedListsApplyTheDuplicatesRule) {
  TStringList list;
  list.SetSorted(true);
  EXPECT_EQ(list.Add("pear"), 0);
  // On a sorted list Add returns where the line landed. "Apple" goes before "pear", and "banana"
  // then fits between them at 1.
  EXPECT_EQ(list.Add("Apple"), 0);
  EXPECT_EQ(list.Add("banana"), 1);
  EXPECT_EQ(list.Add("APPLE"), 0);  // dupIgnore: the existing index, nothing added
  EXPECT_EQ(list.Count(), 3);
  list.SetDuplicates(TDuplicates::dupError);
  EXPECT_THROW(list.Add("PEAR"), EStringListError);
  list.SetDuplicates(TDuplicates::dupAccept);
  // Equal apart from case, so with duplicates accepted the new line is placed after the existing
  // "Apple".
  list.Add("apple");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
  int index = -1;
  EXPECT_TRUE(list.Find("BANANA", index));
  EXPECT_EQ(index, 2);
  // After a failed search the index is the place where the line would belong: "cherry" fits
  // between "banana" at 2 and "pear" at 3.
  EXPECT_FALSE(list.Find("cherry", index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.IndexOf("Pear"), 3);
  // A caller-chosen position could break the order, so a sorted list refuses Insert.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
}

TEST(StringListTest, SortingSwitchedOnSortsAndCaseSensitivityOrdersLowerFirst) {
  TStringList list{"b", "B", "a", "A"};
  // Set before sorting is switched on, so the first sort already tells "a" from "A".
  list.SetCaseSensitive(true);
  list.SetSorted(true);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "A", "b", "B"}));
  EXPECT_EQ(list.IndexOf("B"), 3);
}

TEST(StringListTest, IndexErrorsNameTheIndex) {
  TStringList list{"a"};
  try {
    list.Delete(-1);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
  EXPECT_THROW(list.Strings(1), EStringListError);
  // Inserting at Count is allowed and appends, while reading at the same index throws.
  EXPECT_NO_THROW(list.Insert(1, "b"));
}

TEST(StringListTest, TextSplitsAtEveryLineBreakAndWritesCrLf) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // CR LF counts as one break, and a lone CR or LF also ends a line. A break at the end closes the
  // last line without opening another, so "\r\n" alone is one empty line.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.ToVector(), c.lines);
  }
  TStringList list{"one", "two"};
  EXPECT_EQ(list.Text(), "one\r\ntwo\r\n");
  list.SetLineBreak("\n");
  EXPECT_EQ(list.Text(), "one\ntwo\n");
}

TEST(StringListTest, CommaTextQuotesAndSplits) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  // A single empty line is written as a pair of quotes, because empty text already stands for an
  // empty list. Quotes inside a line are doubled, and an empty last item shows as a trailing
  // comma.
  const Case written[] = {
      {{"a", "b c", "d\"e", ""}, "a,\"b c\",\"d\"\"e\","},
      {{""}, "\"\""},
      {{}, ""},
  };
  for (const auto& c : written) {
    TStringList list;
    for (const auto& line : c.lines) list.Add(line);
    EXPECT_EQ(list.CommaText(), c.text);
  }
  // A comma right at the end yields an empty last item, but a comma followed by a blank does not:
  // "a, " gives just "a".
  const Case read[] = {
      {{"a", "b c", "d\"e", ""}, "a,\"b c\",\"d\"\"e\","},
      {{"a", "b", "c"}, " a b ,c"},  // a blank separates too
      {{"a", "", "b"}, "a,,b"},
      {{"a"}, "a, "},
  };
  for (const auto& c : read) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(list.ToVector(), c.lines);
  }
}

TEST(StringListTest, StrictDelimiterKeepsBlanks) {
  TStringList list;
  list.SetDelimiter('&');
  // Without this the blank would separate too and "a b" would become two lines.
  list.SetStrictDelimiter(true);
  list.SetDelimitedText("a b&c");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a b", "c"}));
  EXPECT_EQ(list.DelimitedText(), "a b&c");
}

TEST(StringListTest, AssignCopiesLinesObjectsAndSeparators) {
  // Only the address matters; it shows that the pointer stored beside a line is carried along.
  int marker = 0;
  TStringList source;
  source.SetNameValueSeparator(':');
  source.AddObject("b:1", &marker);
  source.Add("a:2");
  TStringList target;
  target.SetSorted(true);
  target.Add("old");
  // The target stays sorted, so the lines arrive in a new order and the pointer has to follow
  // "b:1" to index 1. Values finds "b" because the ':' separator is copied as well.
  target.Assign(source);
  EXPECT_EQ(target.ToVector(), (std::vector<std::string>{"a:2", "b:1"}));
  EXPECT_EQ(target.Objects(1), &marker);
  EXPECT_EQ(target.Values("b"), "1");
}

TEST(StringListTest, FilesRoundTripAsUtf8AndSkipTheByteOrderMark) {
  // A folder of this run's own: another test program may run this test at
  // the same time.
  std::string folder = (std::filesystem::temp_directory_path() / "rtl-stringlist-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the writable buffer, and folder holds
  // the real name afterwards.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::filesystem::path path = std::filesystem::path(folder) / "list.txt";
  {
    std::ofstream out(path, std::ios::binary);
    // A UTF-8 byte order mark followed by two lines with different breaks. Binary mode keeps these
    // bytes unchanged on disk.
    out << "\xEF\xBB\xBFK\xC3\xB6ln\r\nzwei\n";
  }
  TStringList list;
  list.LoadFromFile(path.string());
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"K\xC3\xB6ln", "zwei"}));
  list.SaveToFile(path.string());
  TStringList again;
  again.LoadFromFile(path.string());
  // The saved file must load to the same lines, whatever breaks the first file had.
  EXPECT_EQ(again, list);
  // The file goes first for two reasons: loading a missing file must throw, and the folder can be
  // removed only when it is empty.
  std::filesystem::remove(path);
  EXPECT_THROW(list.LoadFromFile(path.string()), EFOpenError);
  std::filesystem::remove(folder);
}

}  // namespace
}  // namespace rtl
