/*
 * Checks the paged grave list against plain SELECTs over the same view. A page call gets a
 * boundary row, the names of its sort properties and the sort columns, and builds its condition
 * from them instead of counting rows. The database tests seed first, then open the store, set the
 * page size and call a filter method, which reads the first rows. Row and PlotId look into the
 * current page, and the two walks collect the ids of a whole list. The text tests need no database
 * and compare the generated SQL as strings.
 */
#include "cem/search/CEMListSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GraveSeed.h"
#include "SearchTestSupport.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;

// Only the maker is named here. The SELECTs used for comparison add LEVEL1 to LEVEL5, because the
// search orders graves of the same maker by location.
constexpr const char* kMakerOrder = "qv_list_cemplot.memmanufacturer_upper";
constexpr const char* kMakerProperty = "MemmanufacturerUpper";
constexpr const char* kLocationOrder =
    "qv_list_cemplot.level1, qv_list_cemplot.level2, qv_list_cemplot.level3, "
    "qv_list_cemplot.level4, qv_list_cemplot.level5";
// The names stand in the same sequence as the columns of kLocationOrder, so that value and column
// match by position.
constexpr const char* kLocationProperties = "Level1, Level2, Level3, Level4, Level5";

// The reference points into the current page and may dangle after the next page call; a row needed
// longer has to be copied with Assign. The cast is unchecked.
const TCustomQvListCemplot& Row(const TCEMListSearch& search, int index) {
  return *static_cast<const TCustomQvListCemplot*>(search.Item()->Items(index));
}

// Ids become text so that they compare directly with the lines that Selected returns.
std::string PlotId(const TCEMListSearch& search, int index) {
  return std::to_string(Row(search, index).GetPlotId());
}

class CEMListSearchTest : public SearchDatabaseTest {
 protected:
  // The read-only transactions of the store's connection (the searches'
  // page reads), by id.
  Lines ReadOnlyTransactions() {
    // Firebird freezes the MON$ tables within a transaction, so the changing results in the tests
    // depend on Selected reading in a new one. Its own transaction must not be read-only either,
    // or it would be listed too.
    return Selected(
        "select MON$TRANSACTION_ID from MON$TRANSACTIONS where MON$ATTACHMENT_ID = "
        "current_connection and MON$READ_ONLY = 1");
  }
  // Pages forward from the first page as the browse form does: one row more
  // than shown, the extra row tells whether the end was reached.
  Lines WalkForward(TCEMListCemPlotSearch& search, const std::string& filter,
                    const std::string& properties, const std::string& order) {
    Lines seen;
    search.SetNumRecordsOnPage(kShown + 1);
    search.Filter(filter, order);
    // There is no page limit here: the loop ends only because each page starts behind the one
    // before.
    while (true) {
      const int count = search.Item()->Count();
      // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
      EXPECT_LE(count, kShown + 1);
      for (int i = 0; i < std::min(count, kShown); ++i) seen.push_back(PlotId(search, i));
      // 41 rows mean that more follow, 40 or fewer that the end is reached. With 1000 graves, page
      // 25 holds exactly 40 rows and ends the walk.
      if (count <= kShown) return seen;
      // The boundary is the last shown row, so the extra row after it opens the next page.
      search.NextPage(Row(search, kShown - 1), properties, order);
    }
  }
  // Pages backward from the last page; the extra row comes first.
  Lines WalkBackward(TCEMListCemPlotSearch& search, const std::string& filter,
                     const std::string& properties, const std::string& order) {
    Lines seen;
    search.SetNumRecordsOnPage(kShown + 1);
    search.Filter(filter, order);
    // Filter sets the condition and reads the first page; LastPage then jumps to the end under the
    // same condition.
    search.LastPage(order);
    while (true) {
      const int count = search.Item()->Count();
      EXPECT_LE(count, kShown + 1);
      // Going backward, the extra row is at index 0. It is left out here because the page before
      // it shows it.
      const int first_shown = count > kShown ? 1 : 0;
      Lines page;
      for (int i = first_shown; i < count; ++i) page.push_back(PlotId(search, i));
      seen.insert(seen.begin(), page.begin(), page.end());
      if (count <= kShown) return seen;
      // The boundary is the first shown row, not the extra one; otherwise the extra row would be
      // skipped.
      search.PriorPage(Row(search, first_shown), properties, order);
    }
  }
};

TEST_F(CEMListSearchTest, WalksEveryFilteredGraveOnceInOrderBothWays) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  // A LIKE pattern holds "%": it must reach the server as it was written.
  const std::string filter = "qv_list_cemplot.memmanufacturer_upper like '%O%'";
  const Lines expected =
      Selected("select PLOT_ID from qv_list_cemplot where " + filter +
               " order by MEMMANUFACTURER_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  // More than 500 rows make at least 13 pages of 40, so the walks cross many page boundaries.
  ASSERT_GT(expected.size(), 500u);
  TCEMListCemPlotSearch search;
  EXPECT_EQ(WalkForward(search, filter, kMakerProperty, kMakerOrder), expected);
  EXPECT_EQ(WalkBackward(search, filter, kMakerProperty, kMakerOrder), expected);
}

// Every third grave has an occupant, named from five surnames: the sort on
// the occupants' names has long runs of equal values, the longest the graves
// without occupants.
constexpr const char* kOccupantSeed = R"SQL(
update CEMPLOT set OCCIDNBR = PLOT_ID where mod(PLOT_ID, 3) = 0;
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME)
  select CODE, OCCIDNBR, 1,
         decode(mod(PLOT_ID, 5), 0, 'Young', 1, 'Adams', 2, 'Moreau', 3, 'Baker', 'Zorn'), 'Ann'
    from CEMPLOT where OCCIDNBR <> 0;
)SQL";
constexpr const char* kOccupantOrder = "qv_list_cemplot.occnames_upper";
constexpr const char* kOccupantProperty = "OccnamesUpper";

// Where neighbouring graves have the same names value, or none, the sort column cannot tell them
// apart, and the location alone decides where the next page starts.
TEST_F(CEMListSearchTest, WalksTheOccupantNameOrderThroughGravesWithoutOccupants) {
  Database().RunSql(kGraveSeed);
  Database().RunSql(kOccupantSeed);
  OpenSearchStore();
  const std::string filter = "qv_list_cemplot.statuscode <> 2";
  const Lines expected =
      Selected("select PLOT_ID from qv_list_cemplot where " + filter +
               " order by OCCNAMES_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  ASSERT_GT(expected.size(), 600u);
  TCEMListCemPlotSearch search;
  EXPECT_EQ(WalkForward(search, filter, kOccupantProperty, kOccupantOrder), expected);
  EXPECT_EQ(WalkBackward(search, filter, kOccupantProperty, kOccupantOrder), expected);
}

TEST_F(CEMListSearchTest, WalksTheLocationOrderWithThePackedLocation) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  const std::string filter = "qv_list_cemplot.statuscode = 1";
  const Lines expected = Selected("select PLOT_ID from qv_list_cemplot where " + filter +
                                  " order by LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  TCEMListCemPlotSearch search;
  EXPECT_EQ(WalkForward(search, filter, kLocationProperties, kLocationOrder), expected);
  // The order has five columns, but the boundary is compared as one text with the levels joined by
  // "-", for example OAKHILL-1-2-- when the last two are empty. The search is for the exact text,
  // including the two spaces before the equals sign.
  EXPECT_NE(search.SQLClause().find("qv_list_cemplot.level1 || '-' || qv_list_cemplot.level2 || "
                                    "'-' || qv_list_cemplot.level3 || '-' || "
                                    "qv_list_cemplot.level4 || '-' || qv_list_cemplot.level5  = "
                                    "'"),
            std::string::npos)
      << search.SQLClause();
}

TEST_F(CEMListSearchTest, RepositioningIncludesTheSavedValue) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  TCEMListCemPlotSearch search;
  search.SetNumRecordsOnPage(kShown);
  search.Filter("", "qv_list_cemplot.statuscode");
  // NextPage starts after its boundary, while this call has to include it: the condition uses >=,
  // and the saved grave OAKHILL-1-2 is row 0 again. The integer value is written without quotes.
  search.RepositionToSavedPage("OAK", "OAKHILL", "1", "2", "", "", "Statuscode",
                               "qv_list_cemplot.statuscode", rtl::Variant(std::int64_t{1}));
  EXPECT_NE(search.SQLClause().find("(qv_list_cemplot.statuscode >= 1 )"), std::string::npos);
  // The first grave of status 1 in key order is OAKHILL-1-2 (grave 1, plot 2).
  EXPECT_EQ(PlotId(search, 0), "2");
  EXPECT_EQ(Row(search, 0).GetStatuscode(), 1);
}

TEST_F(CEMListSearchTest, AShortPriorPageShowsTheRecordFormsFirstPage) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  // Counts how often the search asks the record form to show its first page.
  struct Form : ICEMRecordForm {
    void ExecuteFirstPage() override { ++first_pages; }
    int first_pages = 0;
  } form;
  struct Context : ICEMMainFormContext {
    ICEMRecordForm* CurrentRecordForm() override { return form; }
    ICEMRecordForm* form = nullptr;
  } context;
  context.form = &form;
  TCEMListCemPlotSearch search;
  search.SetMainFormContext(&context);
  search.SetNumRecordsOnPage(kShown + 1);
  search.Filter("", kMakerOrder);
  // Counting list positions from 0, the second page starts at 40 and the third at 80.
  search.NextPage(Row(search, kShown - 1), kMakerProperty, kMakerOrder);
  search.NextPage(Row(search, kShown - 1), kMakerProperty, kMakerOrder);
  // From the third page back: a full page, then the 40 rows of the first.
  search.PriorPage(Row(search, 0), kMakerProperty, kMakerOrder);
  EXPECT_EQ(search.Item()->Count(), kShown + 1);
  EXPECT_EQ(form.first_pages, 0);
  // The page now holds positions 39 to 79, so index 1 is position 40. Only 40 rows lie before it,
  // one fewer than asked for, and that makes the search call the form.
  search.PriorPage(Row(search, 1), kMakerProperty, kMakerOrder);
  EXPECT_EQ(search.Item()->Count(), kShown);
  EXPECT_EQ(form.first_pages, 1);
}

TEST_F(CEMListSearchTest, FilterWithAJoinLoadsTheWholeJoinedList) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  TCEMListCemPlotSearch search;
  search.SetNumRecordsOnPage(kShown);
  // The join condition keeps the graves whose cemetery calls its second level Block, 500 of the
  // 1000.
  const std::string join =
      " join CEMCF on CEMCF.CODE = qv_list_cemplot.CODE and CEMCF.LEVEL2NAME = 'Block'";
  search.FilterWithJoin("", join, "qv_list_cemplot.plot_id");
  // The page size is 40, yet the whole joined list is loaded.
  EXPECT_EQ(search.Item()->Count(), 500);
  search.FilterWithJoin("qv_list_cemplot.statuscode = 0", join, "qv_list_cemplot.plot_id");
  EXPECT_EQ(search.Item()->Count(), 167);
  // A join set beforehand also applies to the Filter and FirstPage calls that follow, and again
  // the page size does not limit the result.
  search.SetJoinSQL(join);
  search.Filter("qv_list_cemplot.statuscode = 2", "qv_list_cemplot.plot_id");
  search.FirstPage("qv_list_cemplot.plot_id");
  EXPECT_EQ(search.Item()->Count(), 167);
}

TEST_F(CEMListSearchTest, PagesShareOneReadTransactionThatSeesOtherDesksAndEndsWithTheSearch) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  const std::string filter = "qv_list_cemplot.statuscode = 1";
  {
    // The inner block destroys the search before the last check, which expects its transaction to
    // be gone.
    TCEMListCemPlotSearch search;
    search.SetNumRecordsOnPage(kShown + 1);
    search.Filter(filter, kLocationOrder);
    const Lines first = ReadOnlyTransactions();
    ASSERT_EQ(first.size(), 1u);
    search.NextPage(Row(search, kShown - 1), kLocationProperties, kLocationOrder);
    EXPECT_EQ(ReadOnlyTransactions(), first);

    // Another desk changes the first grave of the next page and commits.
    const std::string changed = PlotId(search, kShown);
    // The order is by location and the filter by status, so a new maker does not move the grave.
    Database().RunSql(
        "update CEMPLOT set MEMMANUFACTURER = 'Another desk' where PLOT_ID = " + changed + ";");
    search.NextPage(Row(search, kShown - 1), kLocationProperties, kLocationOrder);
    EXPECT_EQ(PlotId(search, 0), changed);
    // The kept transaction sees a change committed after it began. With a snapshot transaction
    // this page would still show the old maker.
    EXPECT_EQ(Row(search, 0).GetMemmanufacturerUpper(), "ANOTHER DESK");
    EXPECT_EQ(ReadOnlyTransactions(), first);

    // A refresh ends the kept transaction: its pages read in a new one.
    search.Filter(filter, kLocationOrder);
    const Lines refreshed = ReadOnlyTransactions();
    EXPECT_EQ(refreshed.size(), 1u);
    // A different id proves that Filter ended the old transaction instead of reading on in it.
    EXPECT_NE(refreshed, first);
  }
  EXPECT_EQ(ReadOnlyTransactions(), Lines{});
}

TEST_F(CEMListSearchTest, PagesSeeTheUncommittedWorkOfAnOpenProcedureGroup) {
  Database().RunSql(kGraveSeed);
  TStorage& store = OpenSearchStore();
  // While a procedure group is open, the store's own transaction holds changes that no other
  // transaction can see, so pages have to be read in that one.
  store.StartProcedures();
  auto write = store.GetNewQuery(&store.Transaction());
  // Grave 2 (OAKHILL-1-2) is the first grave of status 1 in location order.
  write->SetSQLText("update CEMPLOT set MEMMANUFACTURER = 'Pending' where PLOT_ID = 2");
  write->ExecSQL();
  TCEMListCemPlotSearch search;
  search.SetNumRecordsOnPage(kShown + 1);
  search.Filter("qv_list_cemplot.statuscode = 1", kLocationOrder);
  EXPECT_EQ(PlotId(search, 0), "2");
  EXPECT_EQ(Row(search, 0).GetMemmanufacturerUpper(), "PENDING");
  // No read-only transaction was opened beside the store's transaction.
  EXPECT_EQ(ReadOnlyTransactions(), Lines{});
  store.CancelProcedures(false);
  store.Transaction().Rollback();
}

TEST_F(CEMListSearchTest, APageReadAgainKeepsItsStatementPreparedUntilTheTextChanges) {
  Database().RunSql(kGraveSeed);
  TStorage& store = OpenSearchStore();
  TCEMListCemPlotSearch search;
  search.SetNumRecordsOnPage(kShown + 1);
  search.Filter("", kMakerOrder);
  // Keep the boundary rows: each page may free the list of the one before.
  TQvListCemplot boundaries(nullptr, TDefaultQvListCemplot::StaticClassInfo());
  // Row 0 of this list leads to the second page; row 1, added below, leads to the third.
  boundaries.Add()->Assign(search.Item()->Items(kShown - 1));
  search.NextPage(*boundaries.Items(0), kMakerProperty, kMakerOrder);
  boundaries.Add()->Assign(search.Item()->Items(kShown - 1));

  int prepares = 0;
  // Set only after the first two pages were read, so their prepares are not counted. The rfind
  // call with position 0 tests whether the text starts with the prefix.
  store.Database().SetOnTrace([&prepares](ibx::TTraceFlag, const std::string& text) {
    if (text.rfind("[Prepare] ", 0) == 0) ++prepares;
  });
  // Returns the ids so that a page read again can be compared with its first reading.
  const auto page = [&](int boundary) {
    search.NextPage(*boundaries.Items(boundary), kMakerProperty, kMakerOrder);
    Lines ids;
    for (int i = 0; i < search.Item()->Count(); ++i) ids.push_back(PlotId(search, i));
    return ids;
  };
  // The page after the first boundary is the one read last: not prepared again.
  const Lines second = page(0);
  EXPECT_EQ(prepares, 0);
  const Lines third = page(1);
  // Another boundary changes the statement text, so this page costs one prepare; reading it again
  // below costs none.
  EXPECT_EQ(prepares, 1);
  EXPECT_NE(third, second);
  EXPECT_EQ(page(1), third);
  EXPECT_EQ(prepares, 1);
  EXPECT_EQ(page(0), second);
  // Going back to the first boundary prepares again, although its statement was prepared earlier:
  // only the statement used last is kept.
  EXPECT_EQ(prepares, 2);
  // The callback refers to the local counter, so it has to be removed before the counter goes out
  // of scope.
  store.Database().SetOnTrace(nullptr);
}

// The orders the grave list offers, with the SQL order of the same rows.
struct OrderCase {
  // The first two go to the search, sql_order to the SELECT it is compared with.
  const char* properties;
  const char* fields;
  const char* sql_order;
};
// In the descending case the search turns the location around as well, so sql_order needs desc on
// every column and not just on the maker.
constexpr OrderCase kOrders[] = {
    {kMakerProperty, kMakerOrder, "MEMMANUFACTURER_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5"},
    {kMakerProperty, "qv_list_cemplot.memmanufacturer_upper DESC ",
     "MEMMANUFACTURER_UPPER desc, LEVEL1 desc, LEVEL2 desc, LEVEL3 desc, LEVEL4 desc, LEVEL5 desc"},
    {kLocationProperties, kLocationOrder, "LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5"},
};

TEST_F(CEMListSearchTest, PriorExistsReadsWhetherARowLiesBeforeAndKeepsThePage) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  const std::string filter = "qv_list_cemplot.statuscode <> 1";
  for (const OrderCase& order : kOrders) {
    SCOPED_TRACE(order.fields);
    TCEMListCemPlotSearch search;
    search.SetNumRecordsOnPage(kShown);
    search.Filter(filter, order.fields);
    // Kept to compare the pointer: PriorExists only asks a question and must leave the current
    // page in place.
    const zin::TCustomModels* first_page = search.Item();
    EXPECT_FALSE(search.PriorExists(Row(search, 0), order.properties, order.fields));
    EXPECT_TRUE(search.PriorExists(Row(search, 1), order.properties, order.fields));
    EXPECT_EQ(search.Item(), first_page);
    search.NextPage(Row(search, kShown - 1), order.properties, order.fields);
    // The first row on the page is not the first of the list: 40 rows come before it.
    EXPECT_TRUE(search.PriorExists(Row(search, 0), order.properties, order.fields));
    // Only the rows of the filter count: the first of status 2 has status-0 rows before it.
    search.Filter("qv_list_cemplot.statuscode = 2", order.fields);
    EXPECT_FALSE(search.PriorExists(Row(search, 0), order.properties, order.fields));
  }
}

TEST_F(CEMListSearchTest, AKeyedPageStartsAtTheRowInEveryOrder) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  const std::string filter = "qv_list_cemplot.memmanufacturer_upper like '%O%'";
  for (const OrderCase& order : kOrders) {
    SCOPED_TRACE(order.fields);
    const Lines all = Selected("select PLOT_ID from qv_list_cemplot where " + filter +
                               " order by " + order.sql_order);
    TCEMListCemPlotSearch search;
    search.SetNumRecordsOnPage(kShown);
    search.Filter(filter, order.fields);
    search.NextPage(Row(search, kShown - 1), order.properties, order.fields);
    // Start again at the fifth row of the second page, amid equal makers.
    TQvListCemplot saved(nullptr, TDefaultQvListCemplot::StaticClassInfo());
    // Index 4 of the second page is position 44 of the whole list, counted from 0. It is copied
    // because KeyedPage replaces the page it comes from.
    saved.Add()->Assign(search.Item()->Items(4));
    search.KeyedPage(*saved.Items(0), order.properties, order.fields);
    ASSERT_EQ(search.Item()->Count(), kShown);
    // The page begins with the saved row itself, so it holds positions 44 to 83; NextPage with the
    // same row would begin at 45.
    for (int i = 0; i < kShown; ++i) EXPECT_EQ(PlotId(search, i), all[kShown + 4 + i]) << i;
  }
}

TEST_F(CEMListSearchTest, AValuePageStartsAtTheValueOrAfterTheKeyedGrave) {
  Database().RunSql(kGraveSeed);
  OpenSearchStore();
  const Lines by_maker = Selected(
      "select PLOT_ID from qv_list_cemplot order by MEMMANUFACTURER_UPPER, LEVEL1, LEVEL2, "
      "LEVEL3, LEVEL4, LEVEL5");
  // The reference for the go-to: the grave that comes first by location among those made by
  // MARBLE.
  const Lines first_marble = Selected(
      "select first 1 PLOT_ID from qv_list_cemplot where MEMMANUFACTURER_UPPER = 'MARBLE' "
      "order by LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  TCEMListCemPlotSearch search;
  search.SetNumRecordsOnPage(kShown);
  search.Filter("", kMakerOrder);
  // A go-to: no grave, a value ("MAR" lies before the first MARBLE).
  search.NextPage(rtl::Variant(), rtl::Variant("MAR"), kMakerProperty, kMakerOrder);
  ASSERT_EQ(search.Item()->Count(), kShown);
  EXPECT_EQ(Lines{PlotId(search, 0)}, first_marble);
  // With the key of a grave: the page after it.
  const TCustomQvListCemplot& boundary = Row(search, 9);
  // Finds where the grave at index 9 stands in the full list, so that the expected page can be
  // read from there.
  const std::size_t at = static_cast<std::size_t>(
      std::find(by_maker.begin(), by_maker.end(), PlotId(search, 9)) - by_maker.begin());
  // The key has to be packed just as the SQL packs it, with a dash kept for an empty level, or the
  // two texts would not compare.
  const rtl::Variant key(boundary.GetLevel1() + "-" + boundary.GetLevel2() + "-" +
                         boundary.GetLevel3() + "-" + boundary.GetLevel4() + "-" +
                         boundary.GetLevel5());
  search.NextPage(key, rtl::Variant(boundary.GetMemmanufacturerUpper()), kMakerProperty,
                  kMakerOrder);
  ASSERT_EQ(search.Item()->Count(), kShown);
  // The keyed grave is left out, hence the + 1.
  for (int i = 0; i < kShown; ++i) EXPECT_EQ(PlotId(search, i), by_maker[at + 1 + i]) << i;
}

TEST_F(CEMListSearchTest, KeysetPagingShowsRowsWithANullSortValue) {
  Database().RunSql(kGraveSeed);
  // 111 graves without a maker and some with an empty one (NULL sorts before
  // ''); a date of status on four graves in five.
  Database().RunSql(R"SQL(
update CEMPLOT set MEMMANUFACTURER = null where mod(PLOT_ID, 9) = 0;
update CEMPLOT set MEMMANUFACTURER = '' where mod(PLOT_ID, 13) = 0 and mod(PLOT_ID, 9) <> 0;
update CEMPLOT set DATEOFSTATUS = dateadd(mod(PLOT_ID, 17) day to date '2020-01-01')
  where mod(PLOT_ID, 5) <> 0;
)SQL");
  OpenSearchStore();
  // Both directions are needed: NULL makers come first in ascending order and last in descending
  // order, so the walks enter and leave that run from different sides. The 200 graves without a
  // date form a run of five pages.
  const OrderCase orders[] = {
      kOrders[0],
      kOrders[1],
      {"Dateofstatus", "qv_list_cemplot.dateofstatus",
       "DATEOFSTATUS, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5"},
  };
  const std::string filter = "qv_list_cemplot.statuscode <> 5";
  for (const OrderCase& order : orders) {
    SCOPED_TRACE(order.fields);
    const Lines expected = Selected("select PLOT_ID from qv_list_cemplot where " + filter +
                                    " order by " + order.sql_order);
    // No grave has status 5, so the filter adds a condition but keeps all 1000 rows.
    ASSERT_EQ(expected.size(), 1000u);
    TCEMListCemPlotSearch search;
    EXPECT_EQ(WalkForward(search, filter, order.properties, order.fields), expected);
    EXPECT_EQ(WalkBackward(search, filter, order.properties, order.fields), expected);
  }
}

TEST(CEMListSearchTextTest, ValueTemplatesBySortKind) {
  TCEMListSearch search;
  search.Filter("NAME like 'A%'", "");
  std::string where;
  // The result is a format template: (%s) is filled in later with the key condition. Any other
  // percent sign is therefore doubled, so '50%' becomes '50%%' and the filter's 'A%' becomes
  // 'A%%'.
  search.BuildValuePageWhere(false, rtl::Unassigned, rtl::Variant("50%"), "Name", "N", where);
  EXPECT_EQ(where,
            "( (N = '50%%' and (%s)) or (N > '50%%' )) and (NAME like 'A%%' and (N >= '50%%'))");
  // The word DESC is dropped from the conditions. The comparison is still "greater", since in a
  // descending list the greater values stand before the boundary. A number is written without
  // quotes.
  search.BuildValuePageWhere(true, rtl::Unassigned, rtl::Variant(std::int64_t{7}), "Id", "N DESC ",
                             where);
  EXPECT_EQ(where, "( (N = 7 and (%s)) or (N > 7 )) and (NAME like 'A%%' and (N >= 7))");
  // The property name marks this as a date, so an empty value becomes the blank date; Firebird
  // cannot convert '' to a date.
  search.BuildValuePageWhere(false, rtl::Unassigned, rtl::Variant(""), "Dateofstatus", "D", where);
  EXPECT_EQ(where,
            "( (D = '0100/01/01' and (%s)) or (D > '0100/01/01' )) and (NAME like 'A%%' "
            "and (D >= '0100/01/01'))");

  TQvListCemplot page(nullptr, TDefaultQvListCemplot::StaticClassInfo());
  TCustomQvListCemplot* row = page.Add();
  row->SetDateofstatus(zin::GlobalBlankDate().BlankDateAsDate());
  // The blank date in a row gives the same text as the empty value above, so both lead to the same
  // condition.
  EXPECT_EQ(TCEMListSearch::SortKeyValIs(*row, "Dateofstatus"), rtl::Variant("0100/01/01"));
  row->SetStatuscode(3);
  // The number stays an integer, which keeps it unquoted in the SQL.
  EXPECT_EQ(TCEMListSearch::SortKeyValIs(*row, "Statuscode"), rtl::Variant(std::int64_t{3}));
}

TEST(CEMListSearchTextTest, AFromClauseFilterSplitsAtItsWhereWord) {
  TCEMListSearch search;
  search.Filter("From qv_list_cemplot join X on X.A = 1 where X.B = 2", "");
  // The split falls right before the word "where": the space ahead of it stays with the FROM part,
  // and the word itself is dropped.
  EXPECT_EQ(search.FromClause(), "From qv_list_cemplot join X on X.A = 1 ");
  EXPECT_EQ(search.WhereClause(), "X.B = 2");
  search.Filter("from qv_list_cemplot", "");
  // Without a condition the clause becomes 1=1, so that further conditions can be joined to it
  // with "and".
  EXPECT_EQ(search.WhereClause(), "1=1");
  std::string where;
  search.BuildValuePageWhere(false, rtl::Unassigned, rtl::Variant(std::int64_t{1}), "Id", "N",
                             where);
  // The FROM part goes in front unchanged, and a new Where follows it. The rfind call tests that
  // the text starts this way.
  EXPECT_EQ(where.rfind("from qv_list_cemplot Where ( (N = 1", 0), 0u) << where;
}

TEST(CEMListSearchTextTest, SplitFilterIgnoresKeywordsInsideQuotes) {
  struct Case {
    const char* filter;
    const char* from;
    const char* where;
  };
  // An empty from means the whole filter is the condition. In 'it''s from here' the doubled quote
  // does not end the literal, so "from" is still quoted. The names datefrom and somewhere only
  // contain the keywords. In the last case the only "where" is part of a quoted name, so no
  // condition is found and 1=1 is used.
  const Case cases[] = {
      {"qv_list_cemplot.memmanufacturer_upper = 'FROM A WHERE B'", "",
       "qv_list_cemplot.memmanufacturer_upper = 'FROM A WHERE B'"},
      {"x = 'it''s from here' and y = 1", "", "x = 'it''s from here' and y = 1"},
      {"qv_list_cemplot.datefrom = 1 and qv_list_cemplot.somewhere = 2", "",
       "qv_list_cemplot.datefrom = 1 and qv_list_cemplot.somewhere = 2"},
      {"From qv_list_cemplot join X on X.A = 'a where b' where X.B = 'from c where d'",
       "From qv_list_cemplot join X on X.A = 'a where b' ", "X.B = 'from c where d'"},
      {"From qv_list_cemplot join \"where \" W on W.A = 1",
       "From qv_list_cemplot join \"where \" W on W.A = 1", "1=1"},
  };
  TCEMListSearch search;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // One search serves all cases, so each Filter call has to replace both clauses.
    search.Filter(c.filter, "");
    EXPECT_EQ(search.FromClause(), c.from);
    EXPECT_EQ(search.WhereClause(), c.where);
  }
}

// If the words inside the literal were taken for clauses, the page statement would be built from a
// filter cut in two.
TEST_F(CEMListSearchTest, SplitFilterKeepsAQuotedMakerWithClauseWordsOnTheNextPage) {
  Database().RunSql(kGraveSeed);
  Database().RunSql(
      "update CEMPLOT set MEMMANUFACTURER = 'from a where b' where mod(PLOT_ID, 4) = 0;");
  OpenSearchStore();
  const std::string filter = "qv_list_cemplot.memmanufacturer_upper = 'FROM A WHERE B'";
  const Lines expected =
      Selected("select PLOT_ID from qv_list_cemplot where " + filter +
               " order by MEMMANUFACTURER_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  // Every fourth of 1000 graves. They share one maker, so the location alone carries the walk over
  // six pages of 40 and a last one of 10.
  ASSERT_EQ(expected.size(), 250u);
  TCEMListCemPlotSearch search;
  EXPECT_EQ(WalkForward(search, filter, kMakerProperty, kMakerOrder), expected);
  EXPECT_EQ(WalkBackward(search, filter, kMakerProperty, kMakerOrder), expected);
}

}  // namespace
}  // namespace cem
