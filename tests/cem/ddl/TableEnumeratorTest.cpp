#include "commons/ddl/TableEnumerator.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/FinderTestStore.h"
#include "commons/ddl/TableSql.h"
#include "commons/ibx/IBErrors.h"
#include "commons/utils/ZinDebug.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

class TableEnumeratorTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Database().RunSql(
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) "
        "values ('A', 7, 0, 'Smith', 41);"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) "
        "values ('A', 7, 1, 'Jones');");
    store_ = std::make_unique<FinderTestStore>(DatabasePath());
  }
  void TearDown() override {
    store_.reset();
    DatabaseTest::TearDown();
  }

  std::unique_ptr<TableEnumerator> Enumerate(const std::vector<std::string>& lines) {
    return std::make_unique<TableEnumerator>(*store_, *store_, kCemoccTable, lines);
  }
  std::unique_ptr<TableEnumerator> EnumerateLevel(std::int32_t level) {
    const ColumnValue key[] = {ColumnValue(std::string("A")), ColumnValue(std::int32_t{7}),
                               ColumnValue(level)};
    return Enumerate(TableSql::PK(kCemoccTable, key));
  }

  std::unique_ptr<FinderTestStore> store_;
};

TEST_F(TableEnumeratorTest, ReadsANewRowIntoTheWorkingCacheWithAPristineTwin) {
  auto enumerator = Enumerate(TableSql::All(kCemoccTable));
  ASSERT_TRUE(enumerator->MoveNext());
  ASSERT_TRUE(enumerator->MoveNext());
  EXPECT_FALSE(enumerator->MoveNext());

  ASSERT_EQ(store_->occ_working->Count(), 2);
  ASSERT_EQ(store_->occ_pristine->Count(), 2);
  TCustomCemocc* smith = store_->occ_working->FindItemPK("A", 7, 0);
  ASSERT_NE(smith, nullptr);
  EXPECT_EQ(enumerator->GetCurrent(), store_->occ_working->FindItemPK("A", 7, 1));
  EXPECT_EQ(smith->GetOcclname(), "Smith");
  EXPECT_EQ(smith->GetOccupantId(), 41);
  // Nullable columns read NULL as their sentinel.
  EXPECT_EQ(smith->GetInterment(), NullString);
  EXPECT_EQ(store_->occ_working->FindItemPK("A", 7, 1)->GetOccupantId(), NullInteger);

  TCustomCemocc* twin = store_->occ_pristine->FindItemID(smith->DoppelGangerID());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->DoppelGangerID(), smith->ID());
  EXPECT_EQ(twin->SyncKeyId(), smith->SyncKeyId());
  EXPECT_NE(twin->EntryState(), smith->EntryState()) << "the twin has a state of its own";
  EXPECT_TRUE(twin->Equals(smith));
}

TEST_F(TableEnumeratorTest, ACachedRowKeepsItsPendingChanges) {
  auto first = EnumerateLevel(0);
  ASSERT_TRUE(first->MoveNext());
  TableModel* row = first->GetCurrent();
  static_cast<TCustomCemocc*>(row)->SetOcclname("Smythe");

  auto second = Enumerate(TableSql::All(kCemoccTable));
  ASSERT_TRUE(second->MoveNext());
  EXPECT_EQ(second->GetCurrent(), row);
  EXPECT_EQ(static_cast<TCustomCemocc*>(row)->GetOcclname(), "Smythe");
  EXPECT_EQ(store_->occ_pristine->FindItemPK("A", 7, 0)->GetOcclname(), "Smith");
  while (second->MoveNext()) {
  }
  EXPECT_EQ(store_->occ_working->Count(), 2);
  EXPECT_EQ(store_->occ_pristine->Count(), 2);
}

TEST_F(TableEnumeratorTest, ReadingDoesNotBringBackAPendingDelete) {
  ASSERT_TRUE(EnumerateLevel(0)->MoveNext());
  store_->occ_working->DeletePK("A", 7, 0);

  EXPECT_FALSE(EnumerateLevel(0)->MoveNext());
  auto all = Enumerate(TableSql::All(kCemoccTable));
  ASSERT_TRUE(all->MoveNext()) << "the rows after the skipped one are still read";
  EXPECT_EQ(static_cast<TCustomCemocc*>(all->GetCurrent())->GetOcclevel(), 1);
  EXPECT_FALSE(all->MoveNext());
  EXPECT_EQ(store_->occ_working->FindItemPK("A", 7, 0), nullptr);
  EXPECT_NE(store_->occ_pristine->FindItemPK("A", 7, 0), nullptr) << "the delete stays pending";
}

TEST_F(TableEnumeratorTest, ReadingDoesNotDuplicateARowWhoseKeyWasChanged) {
  auto first = EnumerateLevel(0);
  ASSERT_TRUE(first->MoveNext());
  static_cast<TCustomCemocc*>(first->GetCurrent())->SetOcclevel(5);

  EXPECT_FALSE(EnumerateLevel(0)->MoveNext());
  EXPECT_EQ(store_->occ_working->Count(), 1);
}

// Rows read earlier in the same result are found by key as cached rows are.
TEST_F(TableEnumeratorTest, ARowReadTwiceInOneResultIsOneRow) {
  auto enumerator =
      Enumerate({"select * from CEMOCC", "union all", "select * from CEMOCC where OCCLEVEL = 1"});
  std::vector<TableModel*> rows;
  while (enumerator->MoveNext()) rows.push_back(enumerator->GetCurrent());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[0], rows[1]);
  EXPECT_EQ(rows[2], store_->occ_working->FindItemPK("A", 7, 1));
  EXPECT_TRUE(rows[2] == rows[0] || rows[2] == rows[1]);
  EXPECT_EQ(store_->occ_working->Count(), 2);
  EXPECT_EQ(store_->occ_pristine->Count(), 2);
}

TEST_F(TableEnumeratorTest, ResetTracesTheSqlAndRunsItAgain) {
  std::vector<std::string> traces;
  const zin::TraceSink previous = zin::SetTraceSink([&traces](int category, std::string_view text) {
    if (category == 7) traces.emplace_back(text);
  });
  auto enumerator = EnumerateLevel(1);
  ASSERT_TRUE(enumerator->MoveNext());
  EXPECT_FALSE(enumerator->MoveNext());
  enumerator->Reset();
  EXPECT_TRUE(enumerator->MoveNext()) << "a fresh result from its first row";
  zin::SetTraceSink(previous);

  const std::string text =
      "       select *\r\n         from CEMOCC\r\n where OCCCEMCODE = 'A'\r\n"
      "   and OCCIDNBR = 7\r\n   and OCCLEVEL = 1\r\n";
  EXPECT_EQ(traces, (std::vector<std::string>{text, text}));
}

TEST_F(TableEnumeratorTest, ABadQueryRaisesFromTheConstructor) {
  EXPECT_THROW(Enumerate(TableSql::Filter(kCemoccTable, "NO_SUCH_COLUMN = 1")),
               ibx::EIBInterBaseError);
}

TEST_F(TableEnumeratorTest, AStoreWithoutCachesRefusesToStep) {
  auto enumerator = Enumerate(TableSql::All(kCemoccTable));
  store_->occ_working.reset();
  EXPECT_THROW(enumerator->MoveNext(), rtl::EInvalidOperation);
}

// The enumerator indexes the caches by key; a row the caller deletes between
// two steps must be seen as a pending delete at the next step.
TEST_F(TableEnumeratorTest, ADeleteBetweenStepsIsSeenAtTheNextStep) {
  auto warm = Enumerate(TableSql::All(kCemoccTable));
  while (warm->MoveNext()) {
  }

  auto reread = Enumerate(TableSql::All(kCemoccTable));
  ASSERT_TRUE(reread->MoveNext());
  EXPECT_EQ(static_cast<TCustomCemocc*>(reread->GetCurrent())->GetOcclevel(), 0);
  // Pending delete of the row the next step reads: it must not come back.
  store_->occ_working->DeletePK("A", 7, 1);
  EXPECT_FALSE(reread->MoveNext());
  EXPECT_EQ(store_->occ_working->FindItemPK("A", 7, 1), nullptr);
}

}  // namespace
}  // namespace cem
