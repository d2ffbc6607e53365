/*
 * Checks the SQL conditions that a page search builds to move through a sorted list from a given
 * row or value. Filter sets the base condition, a page call combines it with the row's sort
 * values, and SQLClause gives the result. That text is still a template: its %s waits for a key
 * condition that finders fill in, so every other percent sign must be doubled. Further tests cover
 * the reversal of sort orders, the nearest place of a value on the loaded page, and the assertions
 * on bad column lists.
 */
#include "cem/search/ZINSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageSearch.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "commons/ddl/KeysetPage.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

TEST(ZINSearchTest, KeysetTemplateTiesOnTheSortColumnsAndKeepsTheFilter) {
  PageSearch search;
  search.Filter("1=1", "");
  const TCustomQvListCemplot& row = *search.AddRow("x", "y");
  std::string where;
  // Properties and columns pair up by position: Level1 supplies 'x' for A and Level2 supplies 'y'
  // for B.
  search.BuildKeysetWhere(false, row, "Level1,Level2", "A,B", false, where);
  // The first half takes rows that tie with (x, y) and pass the key condition in %s, or rows that
  // sort after it. The second half joins the filter to the same range without the key condition;
  // being wider, it removes no row that the first half admits except by the filter.
  EXPECT_EQ(where,
            "( (A='x' and B='y' and (%s)) or ((A > 'x'  or ((A = 'x') and (B > 'y' ))))) and "
            "(1=1 and ((A='x' and B='y') or (A > 'x'  or ((A = 'x') and (B > 'y' )))))");

  search.KeyedPage(row, "Level1,Level2", "A,B");
  // Here the second branch of the first half holds the tie as well, so rows equal to (x, y) pass
  // whatever key condition replaces %s.
  EXPECT_EQ(search.SQLClause(),
            "( (A='x' and B='y' and (%s)) or (((A='x' and B='y') or (A > 'x'  or ((A = 'x') and "
            "(B > 'y' )))))) and (1=1 and ((A='x' and B='y') or (A > 'x'  or ((A = 'x') and "
            "(B > 'y' )))))");
}

TEST(ZINSearchTest, PriorPageTurnsEveryComparisonAroundPerColumnDirection) {
  PageSearch search;
  search.Filter("", "");
  const TCustomQvListCemplot& row = *search.AddRow("x", "y");
  search.PriorPage(row, "Level1,Level2", "A,B desc");
  // Going back from (x, y) means a smaller A, or the same A with a larger B, because B is sorted
  // downwards. NextPage below swaps both signs.
  EXPECT_NE(search.SQLClause().find("(A < 'x'  or ((A = 'x') and (B > 'y' )))"), std::string::npos);
  search.NextPage(row, "Level1,Level2", "A,B desc");
  EXPECT_NE(search.SQLClause().find("(A > 'x'  or ((A = 'x') and (B < 'y' )))"), std::string::npos);
  EXPECT_FALSE(search.PriorExists(row, "Level1,Level2", "A,B desc"));
  // PriorExists looks backwards too, so it leaves the "less than" form in the clause and replaces
  // what NextPage had built.
  EXPECT_NE(search.SQLClause().find("(A < 'x' "), std::string::npos);
}

TEST(ZINSearchTest, LiteralsAndFilterAreEscapedForTheFindersTemplatePass) {
  PageSearch search;
  search.Filter("NAME like 'A%'", "");
  const TCustomQvListCemplot& row = *search.AddRow("O'Brien", "50%");
  search.NextPage(row, "Level1,Level2", "A,B");
  // Two escapes meet here: the quote is doubled for SQL and the percent sign for the template.
  // Without the second, the substitution could take a percent sign in the data for a placeholder.
  EXPECT_NE(search.SQLClause().find("A='O''Brien' and B='50%%'"), std::string::npos);
  EXPECT_NE(search.SQLClause().find("(NAME like 'A%%' and"), std::string::npos);
  // One pass of the finders' substitution gives back the data's own text.
  const std::string sql = zin::FormatPercentS(search.SQLClause(), "K > 1");
  // The substitution turns %% back into % and puts the key condition in place of %s, so the
  // database sees 50% as it was entered.
  EXPECT_NE(sql.find("B='50%'"), std::string::npos);
  EXPECT_NE(sql.find("NAME like 'A%'"), std::string::npos);
  EXPECT_NE(sql.find("(K > 1)"), std::string::npos);
}

TEST(ZINSearchTest, ValueTemplateByKindOfTheSortValue) {
  PageSearch search;
  search.Filter("1=1", "");
  // The added condition goes through the template as well, so its percent sign comes out doubled,
  // and it stands behind the whole clause with its own operator.
  search.AddToWhereClause("X like '5%'", TZINConditionAndOr::cOr);
  search.NextPage(rtl::Unassigned, rtl::Variant(std::int64_t{42}), "", "N desc");
  EXPECT_EQ(search.SQLClause(),
            "( (N = 42 and (%s)) or (N > 42 )) and (1=1 and (N >= 42)) or  ( X like '5%%' ) ");
  // Takes the addition away so that the two clauses below end with the filter half.
  search.ClearAdditionsToWhereClause();
  search.NextPage(rtl::Unassigned, rtl::Variant("O'B%"), "", "N");
  // The literal follows the type of the value: text is quoted and escaped, the integer 42 stands
  // bare, and 1.5 is written with six decimals.
  EXPECT_EQ(search.SQLClause(),
            "( (N = 'O''B%%' and (%s)) or (N > 'O''B%%' )) and (1=1 and (N >= 'O''B%%'))");
  search.NextPage(rtl::Unassigned, rtl::Variant(1.5), "", "N");
  EXPECT_EQ(search.SQLClause(),
            "( (N = 1.500000 and (%s)) or (N > 1.500000 )) and (1=1 and (N >= 1.500000))");
}

TEST(ZINSearchTest, FirstAndLastPagesUseTheFilterWithAndWithoutAdditions) {
  PageSearch search;
  // A filter of blanks counts as none and becomes 1=1, so the clause remains a valid condition to
  // which others can be added.
  search.Filter("   ", "");
  search.FirstPage("");
  EXPECT_EQ(search.SQLClause(), "1=1");
  search.AddToWhereClause("A", TZINConditionAndOr::cOr);
  search.AddToWhereClause("B", TZINConditionAndOr::cOr);
  // Each addition brings its own leading operator and brackets, which is why the text starts with
  // "or" and can be put straight behind the filter.
  EXPECT_EQ(search.AddedToWhereClause(), " or  ( A )  or  ( B ) ");
  search.LastPage("");
  EXPECT_EQ(search.SQLClause(), "1=1 or  ( A )  or  ( B ) ");
  // With both conditions added, LastPage appended them, while this FirstPage gives the bare
  // filter.
  search.FirstPage("");
  EXPECT_EQ(search.SQLClause(), "1=1");
}

TEST(ZINSearchTest, ReverseSortOrderFlipsEachColumn) {
  // A column without a direction counts as ascending. The result names a direction for each column
  // and keeps a trailing blank.
  EXPECT_EQ(TZINSearch::ReverseSortOrder("A,B DESC"), "A DESC ,B ASC ");
  EXPECT_EQ(TZINSearch::ReverseSortOrder("Level1"), "Level1 DESC ");
  // Feeds in the result of the line above, trailing blank included: reversing twice must come back
  // to the ascending order.
  EXPECT_EQ(TZINSearch::ReverseSortOrder("Level1 DESC "), "Level1 ASC ");
}

TEST(ZINSearchTest, FindNearestIndexOfPlacesAValueBeforeOnOrAfterThePage) {
  PageSearch search;
  // An empty page gives -1, the same answer as a value beyond the last row.
  EXPECT_EQ(search.FindNearestIndexOf(rtl::Variant("A"), "Level1"), -1);
  search.AddRow("smith", "1");
  search.AddRow("Taylor", "2");
  search.AddRow("Walker", "3");
  struct Case {
    const char* value;
    int index;
  };
  // The rows are smith, Taylor and Walker, compared without regard to case or trailing blanks. -2
  // means before the first row and -1 after the last; otherwise the index is that of the equal or
  // next larger row. So "SMI" sorts before smith and gives -2, while "TB" comes after Taylor and
  // gives Walker's index 2.
  for (const Case& c : {Case{"SMI", -2}, Case{"SMITH", 0}, Case{"sm", -2}, Case{"T", 1},
                        Case{"TB", 2}, Case{"ZZZ", -1}, Case{"walker  ", 2}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(search.FindNearestIndexOf(rtl::Variant(c.value), "Level1"), c.index);
  }
}

TEST(ZINSearchTest, BadOrderListsAndPropertiesStopWithTheirAssertions) {
  PageSearch search;
  const TCustomQvListCemplot& row = *search.AddRow("x", "y");
  std::string where;
  // One property against two columns can't be paired, so the call stops before it builds a
  // condition with a missing value.
  EXPECT_THROW(search.BuildKeysetWhere(false, row, "Level1", "A,B", false, where),
               rtl::EAssertionFailed);
  try {
    search.BuildKeysetWhere(false, row, "Nope", "A", false, where);
    // Leaves the test if the call did not throw, as there is then no message to compare.
    FAIL();
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "unknown property name: Nope, ensure that it was declared as Published");
  }
}

TEST(ZINSearchTest, AddAppendsACopyAndGivesItsIndex) {
  PageSearch search;
  search.AddRow("a", "1");
  TQvListCemplot other(nullptr, TDefaultQvListCemplot::StaticClassInfo());
  TCustomQvListCemplot* source = other.Add();
  source->SetLevel1("b");
  // The page already holds one row at index 0, so the appended one is at 1. Its value is read back
  // through the search's own list, not through the source.
  EXPECT_EQ(search.Add(*source), 1);
  EXPECT_EQ(static_cast<TCustomQvListCemplot*>(search.Item()->Items(1))->GetLevel1(), "b");
}

}  // namespace
}  // namespace cem
