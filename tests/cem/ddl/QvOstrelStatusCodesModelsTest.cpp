// The hosted-service status codes QV_OSTREL_STATUS_CODES on a fresh
// database: the lookup list's query and the rule that the store never writes
// the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvOstrelStatusCodesModels.h"
#include "cem/ddl/QvOstrelStatusCodesStore.h"
#include "cem/ddl/TracingStoreTest.h"

namespace cem {
namespace {

using QvOstrelStatusCodesModelsTest = TracingStoreTest;

TEST_F(QvOstrelStatusCodesModelsTest, LookupListOrdersByCodeThenKey) {
  // Key 2 goes in before key 1, so insertion order can't pass for key order. By code the rows come
  // out as 3 (Available), 1 (Sold), 2 (Sold), which puts key 1 at index 1 and OSTREL id 20 at
  // index 2.
  Database().RunSql(
      "insert into QV_OSTREL_STATUS_CODES values (2, 'Sold', 20);"
      "insert into QV_OSTREL_STATUS_CODES values (1, 'Sold', 10);"
      "insert into QV_OSTREL_STATUS_CODES values (3, 'Available', 30);");
  TStorage& store = OpenStore();
  ClearTraces();
  // The largest 32-bit int as page size takes in the whole table, and the empty filter leaves the
  // query without a where clause.
  TQvOstrelStatusCodes* codes =
      TQvOstrelStatusCodes_ByCreateFirstPage(store, 2147483647, "", "status_code");
  ASSERT_EQ(selects_.size(), 1u);
  EXPECT_EQ(LinesOf(selects_[0]),
            (Lines{"       select first 2147483647 *", "         from QV_OSTREL_STATUS_CODES",
                   "        order by ", "        status_code",
                   "        , QV_OSTREL_STATUS_CODES.QV_OSTREL_STATUS_CODES_ID  "}));
  ASSERT_EQ(codes->Count(), 3);
  EXPECT_EQ(codes->GetItem(1)->GetQvOstrelStatusCodesId(), 1);
  EXPECT_EQ(codes->GetItem(2)->GetOstrelId(), 20);

  // With no order given the key alone still decides, so a page of one picks key 1 out of the two
  // Sold rows.
  TQvOstrelStatusCodes* sold =
      TQvOstrelStatusCodes_ByCreateFirstPage(store, 1, "status_code = 'Sold'", "");
  ASSERT_EQ(sold->Count(), 1);
  EXPECT_EQ(sold->GetItem(0)->GetQvOstrelStatusCodesId(), 1) << "the lower key";
}

TEST_F(QvOstrelStatusCodesModelsTest, StoreNeverWritesTheTableAndDropsItsRowsAfterASave) {
  TStorage& store = OpenStore();
  TCustomQvOstrelStatusCode* added = QvOstrelStatusCodesCache(store)->Add();
  EXPECT_EQ(added->GetQvOstrelStatusCodesId(), 0) << "no temporary key";
  added->SetQvOstrelStatusCodesId(9);
  added->SetStatusCode("Sold");
  // Without this check an empty statement log could merely mean that the store saw nothing to
  // save.
  EXPECT_TRUE(HasChanged(store, added));
  ClearTraces();
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{});
  // The save discards the row, so `added` must not be used from here on.
  EXPECT_EQ(QvOstrelStatusCodesCache(store)->Count(), 0);
  EXPECT_TRUE(Committed("select STATUS_CODE from QV_OSTREL_STATUS_CODES").empty());
}

}  // namespace
}  // namespace cem
