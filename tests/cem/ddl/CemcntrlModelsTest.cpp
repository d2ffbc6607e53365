// The per-cemetery counters CEMCNTRL on a fresh database: the key-set page
// after a two-column key, an update keyed on the old code and type, and the
// procedure CEMCNTRL_NEW_ID that hands out blocks of consecutive numbers in
// the caller's transaction.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcntrlModels.h"
#include "cem/ddl/CemcntrlStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTransaction.h"

namespace cem {
namespace {

// Adds a short call for the counter procedure to the tracing fixture. It works through store_, so
// a test calls OpenStore before NewId.
class CemcntrlModelsTest : public TracingStoreTest {
 protected:
  // The store's wrapper of CEMCNTRL_NEW_ID, on its default transaction.
  std::int32_t NewId(const std::string& code, int type, int how_many) {
    // Returns the first number of the block; the caller owns that one and the how_many - 1 numbers
    // after it.
    return store_->CemcntrlNewId(code, type, how_many);
  }
};

TEST_F(CemcntrlModelsTest, NextPageAfterATwoColumnKeyComparesCodeThenType) {
  // Inserted out of key order, so the order of the page has to come from the select.
  Database().RunSql(
      "insert into CEMCNTRL values ('A', 3, 10);"
      "insert into CEMCNTRL values ('A', 2, 10);"
      "insert into CEMCNTRL values ('A', 4, 10);"
      "insert into CEMCNTRL values ('B', 1, 10);");
  TStorage& store = OpenStore();
  ClearTraces();
  // The page starts after the key ('A', 3) and holds at most 10 rows. The two empty texts add
  // neither a condition nor a sort column to the statement.
  TCemcntrl* page = TCemcntrl_ByCreateNextPage(store, "A", 3, 10, "", "");

  ASSERT_EQ(selects_.size(), 1u);
  // The type counts only while the code is equal. B1 belongs to the page although its type 1 is
  // below 3; a plain "CTRLTYPE > 3" would skip it. A2 and A3 are left out, as they do not come
  // after the given key.
  EXPECT_EQ(LinesOf(selects_[0]),
            (Lines{"       select first 10 *", "         from CEMCNTRL",
                   "      where (((CTRLCEMCODE > 'A') or (CTRLCEMCODE = 'A' and CTRLTYPE > 3)))",
                   "        order by ", "        CEMCNTRL.CTRLCEMCODE , CEMCNTRL.CTRLTYPE  "}));
  ASSERT_EQ(page->Count(), 2);
  EXPECT_EQ(page->GetItem(0)->GetCtrlcemcode() + std::to_string(page->GetItem(0)->GetCtrltype()),
            "A4");
  EXPECT_EQ(page->GetItem(1)->GetCtrlcemcode() + std::to_string(page->GetItem(1)->GetCtrltype()),
            "B1");
}

TEST_F(CemcntrlModelsTest, RaisedHighNumberUpdatesThatColumnKeyedOnCodeAndType) {
  Database().RunSql(
      "insert into CEMCNTRL values ('A', 3, 10);"
      "insert into CEMCNTRL values ('a', 3, 20);");
  TStorage& store = OpenStore();
  TCemcntrl* rows = TCemcntrl_ByCtrlcemcodeFK(store, "A");
  ASSERT_EQ(rows->Count(), 1) << "codes compare exactly";
  // FindItemPK looks at the loaded rows only: ('a', 3) is in the table, but the finder for "A" did
  // not bring it in.
  EXPECT_EQ(CemcntrlCache(store)->FindItemPK("a", 3), nullptr);
  ClearTraces();
  // The old number 10 goes into the where clause, so the update misses if somebody else has raised
  // the counter since it was read.
  rows->GetItem(0)->SetCtrlhighnbr(11);
  store.ApplyUpdates();
  EXPECT_EQ(
      statements_,
      Lines{"update CEMCNTRL    set CTRLHIGHNBR = 11  where  CTRLCEMCODE = 'A' and CTRLTYPE = 3 "
            "and CTRLHIGHNBR = 10"});
}

TEST_F(CemcntrlModelsTest,
       NewIdHandsOutConsecutiveBlocksPerCemeteryAndKindInTheCallersTransaction) {
  OpenStore();
  ibx::TIBTransaction& transaction = store_->Transaction();
  // Started here so that all the calls below join one transaction, which the test alone ends.
  transaction.StartTransaction();
  // The counter keeps the last number handed out: after this call it stands at 5, so the next
  // block begins at 6 and leaves it at 10.
  EXPECT_EQ(NewId("A", 3, 5), 1) << "a fresh counter starts at 1";
  EXPECT_EQ(NewId("A", 3, 5), 6) << "the next block follows the first";
  EXPECT_EQ(NewId("A", 4, 1), 1) << "each kind counts on its own";
  EXPECT_EQ(NewId("B", 3, 2), 1) << "each cemetery counts on its own";
  EXPECT_TRUE(Committed("select CTRLHIGHNBR from CEMCNTRL").empty())
      << "nothing is committed before the caller commits";

  // The counters are ordinary rows, so the rollback undoes them together with everything else,
  // unlike a generator, which would keep counting.
  transaction.Rollback();
  transaction.StartTransaction();
  EXPECT_EQ(NewId("A", 3, 5), 1) << "a rollback returns the numbers";
  transaction.Commit();
  // Only the block taken after the rollback remains: 1 to 5, stored as 5. The counters for A4 and
  // B3 went with the rollback.
  EXPECT_EQ(Committed("select CTRLCEMCODE || CTRLTYPE || ':' || CTRLHIGHNBR from CEMCNTRL"),
            Lines{"A3:5"});
}

TEST_F(CemcntrlModelsTest, NewIdRefusesACountBelowOne) {
  OpenStore();
  // A block of zero or fewer numbers has no first number to return, so the call fails with a
  // database error instead of giving one.
  for (int how_many : {0, -1}) {
    SCOPED_TRACE(how_many);
    EXPECT_THROW(NewId("A", 3, how_many), ibx::EIBInterBaseError);
  }
}

}  // namespace
}  // namespace cem
