// The saved filters of the filter dialogs over SY_RPT_FILTERS on a fresh
// database: saving, listing, reading and deleting by name and dialog, with
// names and dialog contexts that hold quotes.
#include "cem/ddl/SavedReportFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/SyRptFiltersModels.h"
#include "cem/ddl/SyRptFiltersStore.h"
#include "cem/ddl/TracingStoreTest.h"

namespace cem {
namespace {

using SavedReportFiltersTest = TracingStoreTest;

// The dialog's name serves as the filter's context; together with the filter name it identifies a
// saved filter.
constexpr const char* kGraveDialog = "TQVGraveFilterForm";
constexpr const char* kContactDialog = "TQVContactFilterForm";

// Three saves leave two statements: the first inserts, the second finds the same text and writes
// nothing, the third updates. The update's where clause holds the old text beside the key, so it
// matches only while the row still has the text the store knows.
TEST_F(SavedReportFiltersTest, SavingTwiceInsertsOnceThenUpdatesTheTextAlone) {
  TStorage& store = OpenStore();
  SavedReportFilters::SaveFilter(store, kGraveDialog, "Sold", "Status=Sold&Section=A");
  SavedReportFilters::SaveFilter(store, kGraveDialog, "Sold", "Status=Sold&Section=A");
  SavedReportFilters::SaveFilter(store, kGraveDialog, "Sold", "Status=Sold&Section=B");

  EXPECT_EQ(TakeStatements(),
            (Lines{"insert into SY_RPT_FILTERS     (FILTER_ID,FILTER_CONTEXT,FILTER_NAME,"
                   "FILTER_TEXT)values (1,'TQVGraveFilterForm','Sold','Status=Sold&Section=A')",
                   "update SY_RPT_FILTERS    set FILTER_TEXT = 'Status=Sold&Section=B'  where  "
                   "FILTER_ID = 1 and FILTER_TEXT = 'Status=Sold&Section=A'"}));
  EXPECT_EQ(SavedReportFilters::FilterText(store, kGraveDialog, "Sold"), "Status=Sold&Section=B");
  EXPECT_EQ(SavedReportFilters::FindFilterId(store, kGraveDialog, "Sold"), 1);
}

TEST_F(SavedReportFiltersTest, SameNameInTwoDialogsIsTwoFiltersListedPerDialog) {
  TStorage& store = OpenStore();
  SavedReportFilters::SaveFilter(store, kGraveDialog, "Sold", "g");
  SavedReportFilters::SaveFilter(store, kContactDialog, "Sold", "c");
  SavedReportFilters::SaveFilter(store, kGraveDialog, "Available", "a");

  EXPECT_EQ(Committed("select FILTER_ID || ' ' || FILTER_CONTEXT || ' ' || FILTER_NAME "
                      "from SY_RPT_FILTERS order by FILTER_ID"),
            (Lines{"1 TQVGraveFilterForm Sold", "2 TQVContactFilterForm Sold",
                   "3 TQVGraveFilterForm Available"}));
  // Names come back sorted, not in the order they were saved: Sold was saved before Available.
  EXPECT_EQ(SavedReportFilters::FilterNames(store, kGraveDialog), (Lines{"Available", "Sold"}));
  // A blank context lifts the restriction to one dialog, so Sold appears twice, once for each
  // dialog that has it.
  EXPECT_EQ(SavedReportFilters::FilterNames(store, "  "), (Lines{"Available", "Sold", "Sold"}));
  EXPECT_EQ(SavedReportFilters::FilterText(store, kContactDialog, "Sold"), "c");
  // A miss is reported by value: the text "no filter" from FilterText and -1 from FindFilterId.
  // Available exists, but only in the other dialog.
  EXPECT_EQ(SavedReportFilters::FilterText(store, kContactDialog, "Available"), "no filter");
  EXPECT_EQ(SavedReportFilters::FindFilterId(store, kContactDialog, "Available"), -1);
}

TEST_F(SavedReportFiltersTest, QuotesInNamesAndDialogsAreLiteralsEverywhere) {
  TStorage& store = OpenStore();
  // A context that would end a pasted literal early and select every filter.
  const std::string context = "TQVGrave' or ''='";
  // This filter of another dialog is the control: it must stay out of the list for `context` and
  // survive the delete.
  SavedReportFilters::SaveFilter(store, kGraveDialog, "Other", "x");
  SavedReportFilters::SaveFilter(store, context, "O'Brien's graves", "Owner=O'Brien");

  EXPECT_EQ(SavedReportFilters::FilterNames(store, context), Lines{"O'Brien's graves"});
  EXPECT_EQ(SavedReportFilters::FilterText(store, context, "O'Brien's graves"), "Owner=O'Brien");
  TakeStatements();
  // The name and context are resolved to key 2 first, and the delete goes by that key, so neither
  // quoted text appears in the statement.
  SavedReportFilters::DeleteFilter(store, context, "O'Brien's graves");
  EXPECT_EQ(TakeStatements(), Lines{"delete   from SY_RPT_FILTERS  where  FILTER_ID = 2"});
  EXPECT_EQ(Committed("select FILTER_NAME from SY_RPT_FILTERS"), Lines{"Other"});
}

TEST_F(SavedReportFiltersTest, NoFilterIsNeverSavedAndAMissingNameDeletesNothing) {
  TStorage& store = OpenStore();
  // The reserved name is refused in either letter case, and silently: SaveFilter returns nothing
  // that tells the caller.
  SavedReportFilters::SaveFilter(store, kGraveDialog, "No Filter", "x");
  SavedReportFilters::SaveFilter(store, kGraveDialog, "no filter", "x");
  SavedReportFilters::DeleteFilter(store, kGraveDialog, "Missing");

  EXPECT_EQ(TakeStatements(), Lines{});
  EXPECT_EQ(Committed("select count(*) from SY_RPT_FILTERS"), Lines{"0"});
  // A step of 0 reads the generator without advancing it. The value 0 shows that the refused saves
  // didn't use up a key either.
  EXPECT_EQ(Committed("select gen_id(SY_RPT_FILTERS_ID, 0) from rdb$database"), Lines{"0"});
}

TEST_F(SavedReportFiltersTest, UnsetKeyOfANewRowIsWrittenAsZero) {
  TStorage& store = OpenStore();
  // SaveFilter's rows get generated keys, 1 for the first, but a row added straight to the cache
  // starts at 0 and is saved with it. Code that adds rows this way has to set the key itself.
  TCustomSyRptFilter* row = SyRptFiltersCache(store)->Add();
  EXPECT_EQ(row->GetFilterId(), 0);
  row->SetFilterContext(kGraveDialog);
  row->SetFilterName("Plain");
  row->SetFilterText("t");
  store.ApplySavedFilters();
  EXPECT_EQ(TakeStatements(),
            Lines{"insert into SY_RPT_FILTERS     (FILTER_ID,FILTER_CONTEXT,FILTER_NAME,"
                  "FILTER_TEXT)values (0,'TQVGraveFilterForm','Plain','t')"});
}

}  // namespace
}  // namespace cem
