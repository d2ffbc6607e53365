// The grave level descriptions QV_CEMPLOT_LEVEL_DESCRS on a fresh database:
// new rows take their keys from the generator in list order, a row with a
// final key keeps it, and a new row's insert carries the defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCemplotLevelDescrsModels.h"
#include "cem/ddl/QvCemplotLevelDescrsStore.h"
#include "cem/ddl/TracingStoreTest.h"

namespace cem {
namespace {

using QvCemplotLevelDescrsModelsTest = TracingStoreTest;

// Two rows with temporary keys and one with a key drawn beforehand are saved together. The key
// pass must number the first two and leave the third alone.
TEST_F(QvCemplotLevelDescrsModelsTest, NewRowsGetConsecutiveGeneratedKeysAndKeepAFinalOne) {
  TStorage& store = OpenStore();
  TQvCemplotLevelDescrs* cache = QvCemplotLevelDescrsCache(store);
  TCustomQvCemplotLevelDescr* first = cache->Add();
  TCustomQvCemplotLevelDescr* second = cache->Add();
  EXPECT_EQ(first->GetDescrId(), -1);
  EXPECT_EQ(second->GetDescrId(), -2);
  EXPECT_EQ(first->GetGraveValue(), "0000000000000");
  second->SetDescr("North");
  TCustomQvCemplotLevelDescr* given = cache->Add();
  // This draws from the generator before the save, so the two waiting rows get the next values,
  // given_key + 1 and given_key + 2.
  given->SetDescrId(NextValueFor_qv_cemplot_level_descr_ids(store));
  const std::int32_t given_key = given->GetDescrId();
  // Only statements of the save may be counted below.
  ClearTraces();
  store.ApplyUpdates();

  // One insert for each row and no update: the keys are settled before anything is written.
  ASSERT_EQ(statements_.size(), 3u);
  const std::string first_key = std::to_string(given_key + 1);
  EXPECT_EQ(statements_[0],
            "insert into QV_CEMPLOT_LEVEL_DESCRS     (DESCR_ID,CODE,GRAVE_LEVEL,GRAVE_VALUE,DESCR,"
            "ESRI_MAP_VALUE)values (" +
                first_key + ",'',0,'0000000000000','','')");
  // In key order the row added last comes first, since its key was drawn first; North, the second
  // row, comes last.
  EXPECT_EQ(Committed("select DESCR_ID || ':' || DESCR from QV_CEMPLOT_LEVEL_DESCRS "
                      "order by DESCR_ID"),
            (Lines{std::to_string(given_key) + ":", first_key + ":",
                   std::to_string(given_key + 2) + ":North"}));
}

TEST_F(QvCemplotLevelDescrsModelsTest, FirstPageWithoutClausesOrdersByTheKeyAlone) {
  // The rows go in against key order, and GRAVE_LEVEL runs against it too, so key 1 comes first
  // only if the query sorts by DESCR_ID.
  Database().RunSql(
      "insert into QV_CEMPLOT_LEVEL_DESCRS (DESCR_ID, CODE, GRAVE_LEVEL) values (2, 'A', 1);"
      "insert into QV_CEMPLOT_LEVEL_DESCRS (DESCR_ID, CODE, GRAVE_LEVEL) values (1, 'A', 2);");
  TStorage& store = OpenStore();
  ClearTraces();
  TQvCemplotLevelDescrs* page = TQvCemplotLevelDescrs_ByCreateFirstPage(store, 20, "", "");
  ASSERT_EQ(selects_.size(), 1u);
  // An empty filter leaves out the where line, while order by stays because the key is always
  // added as a sort term.
  EXPECT_EQ(LinesOf(selects_[0]),
            (Lines{"       select first 20 *", "         from QV_CEMPLOT_LEVEL_DESCRS",
                   "        order by ", "        QV_CEMPLOT_LEVEL_DESCRS.DESCR_ID  "}));
  ASSERT_EQ(page->Count(), 2);
  EXPECT_EQ(page->GetItem(0)->GetDescrId(), 1);
}

}  // namespace
}  // namespace cem
