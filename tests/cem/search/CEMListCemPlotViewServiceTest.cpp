/*
 * Checks the two view services that work on one grave list search. The list service hands out
 * rules over the list rows, and the from-list service opens the full grave behind a row. Each test
 * first loads a page of ten rows in plot_id order, so index 1 is grave 2. Both services get the
 * same search pointer, so a row that one of them adds to the page is seen by the other.
 */
#include "cem/search/CEMListCemPlotViewService.h"

#include <gtest/gtest.h>

#include <string>

#include "GraveSeed.h"
#include "SearchTestSupport.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/search/CEMListSearch.h"

namespace cem {
namespace {

constexpr const char* kOrder = "qv_list_cemplot.plot_id";

class CEMListCemPlotViewServiceTest : public SearchDatabaseTest {
 protected:
  // Filter comes last because it reads the page: the page size and the classes for rows and graves
  // have to be set by then.
  void LoadFirstPage(TCEMListCemPlotSearch& search) {
    Database().RunSql(kGraveSeed);
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseViewEntryClass("QvListCemplotEntryClass", TQVListQvPlot::StaticClassInfo());
    OpenSearchStore();
    search.SetNumRecordsOnPage(10);
    search.Filter("", kOrder);
  }
};

TEST_F(CEMListCemPlotViewServiceTest, ListRowsGetTheirListRulesAndAreFoundByLocation) {
  TCEMListCemPlotSearch search;
  LoadFirstPage(search);
  TCEMListCemPlotViewService service(&search);
  service.First();
  ASSERT_NE(service.CRListQvPlotBusinessRules(), nullptr);
  EXPECT_EQ(service.CRListQvPlotBusinessRules()->Row(), search.Item()->Items(0));
  EXPECT_EQ(service.CRListQvPlotBusinessRules()->Row()->GetQvLocation(), "OAKHILL-1-1");
  // The copy lives in a list of its own, so Find cannot match by pointer. It has to compare values
  // and move to index 3.
  TQvListCemplot other(nullptr, TDefaultQvListCemplot::StaticClassInfo());
  other.Add()->Assign(search.Item()->Items(3));
  EXPECT_TRUE(service.Find(*other.Items(0)));
  EXPECT_EQ(service.Position(), 3);
}

TEST_F(CEMListCemPlotViewServiceTest, ANewRecordGetsRulesOverANewRow) {
  TCEMListCemPlotSearch search;
  LoadFirstPage(search);
  TCEMListCemPlotViewService list(&search);
  // Null stands for a new record: there is no row to wrap, so the service makes one.
  EXPECT_NE(dynamic_cast<TQVListQvPlot*>(list.CreateBusinessRules(nullptr)->Data()), nullptr);
  TCEMListCemPlotFromListViewService detail(&search);
  // The returned pointer owns the rules, so it has to outlive grave_rules, which only looks into
  // it.
  const auto rules = detail.CreateBusinessRules(nullptr);
  const auto* grave_rules = dynamic_cast<TCEMGraveBusinessRules*>(rules.get());
  ASSERT_NE(grave_rules, nullptr);
  // A new grave of the working cache.
  TCemplot& cache = *CemplotCache(Store());
  EXPECT_EQ(cache.GetItem(cache.Count() - 1), grave_rules->CEMGrave());
}

// New on the grave list: the list service adds the new list row to the page,
// the from-list service opens a new grave for the detail beside it.
TEST_F(CEMListCemPlotViewServiceTest, InsertAddsOneListRowAndOpensANewGrave) {
  TCEMListCemPlotSearch search;
  LoadFirstPage(search);
  TCEMListCemPlotViewService list(&search);
  TCEMListCemPlotFromListViewService detail(&search);
  // The detail service already shows a grave, so its Insert has to replace the rules it holds.
  detail.SetPosition(2);
  list.Insert();
  // The page held ten rows; the new one is appended at index 10.
  ASSERT_EQ(search.Item()->Count(), 11);
  EXPECT_TRUE(list.Inserting());
  EXPECT_EQ(list.Position(), 10);
  ASSERT_NE(list.CRListQvPlotBusinessRules(), nullptr);
  EXPECT_EQ(list.CRListQvPlotBusinessRules()->Row(), search.Item()->Items(10));
  detail.Insert();
  EXPECT_TRUE(detail.Inserting());
  // Still 11: the detail service works on the shared page but adds no second row to it.
  EXPECT_EQ(search.Item()->Count(), 11);
  const auto* grave_rules = dynamic_cast<TCEMGraveBusinessRules*>(detail.BusinessRules());
  ASSERT_NE(grave_rules, nullptr);
  TCemplot& cache = *CemplotCache(Store());
  EXPECT_EQ(cache.GetItem(cache.Count() - 1), grave_rules->CEMGrave());
}

TEST_F(CEMListCemPlotViewServiceTest, OpensTheGraveBehindTheRowReadOnly) {
  TCEMListCemPlotSearch search;
  LoadFirstPage(search);
  TCEMListCemPlotFromListViewService service(&search);
  service.SetPosition(1);
  auto* rules = dynamic_cast<TCEMGraveBusinessRules*>(service.BusinessRules());
  ASSERT_NE(rules, nullptr);
  const TCEMGrave* grave = rules->CEMGrave();
  EXPECT_EQ(grave->GetPlotId(), 2);
  // A grave opened from the list is for viewing, so its model refuses changes.
  EXPECT_TRUE(grave->ModelReadonly());
  service.SetPosition(1);  // the same grave: the rules stay
  EXPECT_EQ(service.BusinessRules(), rules);
  // The list row and the open grave are different classes; SamePK compares them by key. Index 1 is
  // the open grave 2, index 2 is grave 3.
  EXPECT_TRUE(service.SamePK(search.Item()->Items(1)));
  EXPECT_FALSE(service.SamePK(search.Item()->Items(2)));
}

TEST_F(CEMListCemPlotViewServiceTest, ARowWhoseGraveWasDeletedCannotBeOpened) {
  TCEMListCemPlotSearch search;
  LoadFirstPage(search);
  {
    // The delete is committed after the page was read, so the page still lists grave 3 while the
    // table has lost it.
    auto transaction = Store().GetNewTransaction();
    auto query = Store().GetNewQuery(transaction.get());
    transaction->StartTransaction();
    query->SetSQLText("delete from CEMPLOT where PLOT_ID = 3");
    query->ExecSQL();
    transaction->Commit();
  }
  TCEMListCemPlotFromListViewService service(&search);
  try {
    // Index 2 is grave 3. The error names it by its location, OAKHILL-1-3.
    service.SetPosition(2);
    FAIL() << "no error";
  } catch (const EZinViewServiceException& e) {
    EXPECT_STREQ(e.what(), "CEMPlot with Location of OAKHILL-1-3 has been deleted");
  }
  // A failed open leaves no rules behind.
  EXPECT_EQ(service.BusinessRules(), nullptr);
}

}  // namespace
}  // namespace cem
