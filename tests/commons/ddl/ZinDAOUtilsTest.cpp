/*
 * Checks two helpers for sort clauses: one tells whether a clause already sorts by the given key,
 * the other brings a clause into a standard form.
 */
#include "commons/ddl/ZinDAOUtils.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zin {
namespace {

TEST(ZinDAOUtilsTest, SortingByPKRecognisesAClauseThatAlreadySortsByTheKey) {
  struct Case {
    std::string_view order, key;
    bool sorting;
  };
  // Case and a trailing "desc" do not matter, but the number and order of the columns do: "a, b,
  // c" does not match "A, B".
  constexpr Case kCases[] = {
      {"occidnbr DESC", "OCCIDNBR", true},
      {"name desc", "NAME", true},
      {"occidnbr", "OCCCEMCODE, OCCIDNBR", false},
      {"a, b", "A, B", true},
      {"a, c", "A, B", false},
      {"a, b, c", "A, B", false},
      {" a desc ,  b desc", "A, B", true},
      {"level1, level2", "LEVEL1 , LEVEL2  ", true},
      // A one-item clause is compared as given, so a leading blank shifts it.
      {" name", "NAME", false},
      {"", "NAME", false},
      {"code", "NAME", false},
      {"\"Name, First\"", "\"NAME, FIRST\"", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.order) + " | " + std::string(c.key));
    EXPECT_EQ(TDAOUtils::SortingByPK(c.order, c.key), c.sorting);
  }
}

TEST(ZinDAOUtilsTest, NormalizeOrderClauseLowersTrimsAndDropsAscAndDuplicates) {
  struct Case {
    std::string_view text, normalised;
  };
  // Items are lowered and stripped of "asc" before duplicates are dropped, so "Name ASC, Name,
  // Code" becomes "name,code". An empty item stays in the middle, as in "a,,b", but leaves no
  // comma at either end.
  constexpr Case kCases[] = {
      {"Name ASC, Name, Code", "name,code"},
      {"Name,", "name"},
      {"a,,b", "a,,b"},
      {"Level1 DESC, level1 desc", "level1 desc"},
      {"\"Last, First\", Code ASC", "last, first,code"},
      {"", ""},
      {",a", "a"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NormalizeOrderClause(c.text), c.normalised);
  }
}

}  // namespace
}  // namespace zin
