/*
 * Pages through seeded graves with TCEMplotSearch and compares what it reads with a plain ordered
 * select. A filter is set or cleared first; the paging calls then take a grave's key and replace
 * the page that Item() returns. The last test needs no database and checks the where text behind
 * the paging.
 */
#include "cem/search/CEMSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GraveSeed.h"
#include "SearchTestSupport.h"
#include "cem/ddl/CemplotModels.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;

std::string PlotId(const TCEMplotSearch& search, int index) {
  return std::to_string(
      static_cast<const TCustomCemplot*>(search.Item()->Items(index))->GetPlotId());
}

class CEMSearchTest : public SearchDatabaseTest {};

TEST_F(CEMSearchTest, WalksTheGravesByLocationBothWays) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  const std::string filter = "MEMMANUFACTURER like '%o%'";
  const Lines expected = Selected("select PLOT_ID from CEMPLOT where " + filter +
                                  " order by LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  TCEMplotSearch search;
  // One row more than is shown is requested. If it arrives, another page follows; if not, the walk
  // has reached its end.
  search.SetNumRecordsOnPage(kShown + 1);
  search.Filter(filter, "Level1");
  Lines forward;
  while (true) {
    const int count = search.Item()->Count();
    for (int i = 0; i < std::min(count, kShown); ++i) forward.push_back(PlotId(search, i));
    if (count <= kShown) break;
    // The key is the last shown grave, not the extra one, so the extra row opens the next page and
    // no grave is skipped or repeated.
    search.NextPage(*search.Item()->Items(kShown - 1), "Level1", "Level1");
  }
  EXPECT_EQ(forward, expected);

  Lines backward;
  search.LastPage("Level1");
  while (true) {
    const int count = search.Item()->Count();
    // Going backward the page is still in ascending order, so the extra row sits at index 0 and
    // the shown rows start at 1.
    const int first_shown = count > kShown ? 1 : 0;
    Lines page;
    for (int i = first_shown; i < count; ++i) page.push_back(PlotId(search, i));
    // Pages arrive last first, so each goes in front of those already collected.
    backward.insert(backward.begin(), page.begin(), page.end());
    if (count <= kShown) break;
    search.PriorPage(*search.Item()->Items(first_shown), "Level1", "Level1");
  }
  EXPECT_EQ(backward, expected);
}

TEST_F(CEMSearchTest, RepositioningStartsThePageAtTheSavedGrave) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  TCEMplotSearch search;
  search.SetNumRecordsOnPage(5);
  search.ClearFilter();
  // Typed levels are packed: "3", "7" are grave 2 * 20 + 6 = 46, plot 47.
  search.RepositionToSavedPage("OAK", "OAKHILL", "3", "7", "", "", "Level1", "Level1");
  // The levels left blank are packed too, as thirteen zeros, to compare equal with the stored
  // values.
  EXPECT_NE(search.SQLClause().find("and level5='0000000000000') or (%s))"), std::string::npos);
  EXPECT_EQ(PlotId(search, 0), "47");
  // With the same key, NextPage leaves out the grave itself and starts at 48, whereas
  // repositioning includes it and starts at 47.
  search.NextPage("OAK", "OAKHILL", "3", "7", "", "", "Level1", "Level1");
  EXPECT_EQ(PlotId(search, 0), "48");
}

TEST_F(CEMSearchTest, AKeyedPageStartsAtTheGraveAndPriorExistsReadsOneRowBefore) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  const std::string filter = "STATUSCODE <> 1";
  const Lines expected = Selected("select PLOT_ID from CEMPLOT where " + filter +
                                  " order by LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  TCEMplotSearch search;
  search.SetNumRecordsOnPage(kShown);
  search.Filter(filter, "Level1");
  // Kept to show that PriorExists looks for a row without replacing the page on display.
  const zin::TCustomModels* first_page = search.Item();
  EXPECT_FALSE(search.PriorExists(*search.Item()->Items(0), "Level1", "Level1"));
  EXPECT_TRUE(search.PriorExists(*search.Item()->Items(1), "Level1", "Level1"));
  EXPECT_EQ(search.Item(), first_page);
  // KeyedPage includes its key grave: item 7 of the first page becomes item 0, so row i must equal
  // expected[7 + i].
  search.KeyedPage(*search.Item()->Items(7), "Level1", "Level1");
  ASSERT_EQ(search.Item()->Count(), kShown);
  for (int i = 0; i < kShown; ++i) EXPECT_EQ(PlotId(search, i), expected[7 + i]) << i;
  EXPECT_TRUE(search.PriorExists(*search.Item()->Items(0), "Level1", "Level1"));
  // Whether a prior grave exists is judged within the current filter, so the first grave of the
  // new result has none.
  search.Filter("STATUSCODE = 2", "Level1");
  EXPECT_FALSE(search.PriorExists(*search.Item()->Items(0), "Level1", "Level1"));
}

TEST_F(CEMSearchTest, DefaultConditionsAndAJoinedFilter) {
  Database().RunSql(kGraveSeed);
  Database().RunSql(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID) values "
      "('OAK', 'OAKHILL', '0000000000000', '0000000000000', '0000000000000', '0000000000000', 0);");
  OpenSearchStore();
  TCEMplotSearch search;
  // The page is larger than the seed, so Count() gives the whole result. The added row with
  // PLOT_ID 0 must not be counted by the default conditions.
  search.SetNumRecordsOnPage(2000);
  search.Filter(search.DefaultSearch(), "Level1");
  EXPECT_EQ(search.Item()->Count(), kSeededGraves);
  search.Filter(search.ExcludeBlankPlotSQL(), "Level1");
  EXPECT_EQ(search.Item()->Count(), kSeededGraves);
  search.Filter(search.DefaultSearchWithPrimaryCem(), "Level1");
  EXPECT_EQ(search.Item()->Count(), 500);
  EXPECT_EQ(search.DefaultSearchWithPrimaryCem(),
            search.DefaultSearch() + " and Level1 = 'OAKHILL'");
  search.FilterWithJoin("", "join CEMCF c on c.CODE = CEMPLOT.CODE and c.LEVEL2NAME = 'Block' ",
                        "Level1");
  EXPECT_EQ(search.Item()->Count(), 500);
  // An empty condition is stored as 1=1, so that further conditions can be joined to it with
  // "and".
  EXPECT_EQ(search.FilterCondition(), "1=1");
}

TEST(CEMSearchTextTest, KeysetTemplateComparesTheSortColumnWithLevel1) {
  TCEMplotSearch search;
  search.SetFilterCondition("");
  std::string where;
  // An empty sort column falls back to Level1. The key values are used as given, with quotes
  // doubled, and (%s) stays in the text as a placeholder.
  search.BuildGraveKeysetWhere(false, {"A", "001", "002", "003", "O'5"}, "", false, where);
  EXPECT_EQ(where,
            "( ((Level1 = 'A' and level2='001' and level3='002' and level4 = '003' and "
            "level5>'O''5') or (%s)) or (Level1 > 'A' )) and (1=1 and (Level1 >= 'A'))");
  // The percent sign comes out doubled because the text still holds a %s placeholder. The flag
  // true turns > into <, and DESC is dropped from the column name before it is compared.
  search.AddToWhereClause("X like '5%'", TZINConditionAndOr::cOr);
  search.BuildGravePageWhere(true, {"A", "1", "2", "3", "4"}, "Code DESC ", where);
  EXPECT_EQ(where,
            "( ((Level1 = 'A' and level2='1' and level3='2' and level4 = '3' and level5<'4') or "
            "(%s)) or (Code < 'A' )) and (1=1 and (Code <= 'A')) or  ( X like '5%%' ) ");
  std::string columns;
  search.QualifyColumnList("p", "a, b", columns);
  EXPECT_EQ(columns, "p.a, p.b");
}

}  // namespace
}  // namespace cem
