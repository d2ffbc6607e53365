// A save writes only the rows that changed since they were read, found
// without looking at every cached row: each way of changing a row read in
// bulk must still reach the save, in the order the caches hold the rows, and
// a failed save must leave every change pending.
#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

class StoreChangeTrackingTest : public TracingStoreTest {
 protected:
  // Stores occupants A 1 0 to A `count` 0, named N1, N2, ..., opens the store
  // and reads them all into its caches.
  TCemocc& ReadOccupants(int count) {
    std::string sql;
    for (int i = 1; i <= count; ++i) {
      sql += "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', " +
             std::to_string(i) + ", 0, 'N" + std::to_string(i) + "');";
    }
    Database().RunSql(sql);
    TStorage& store = OpenStore();
    TCemocc& cache = *TCemocc_All(store);
    EXPECT_EQ(cache.Count(), count);
    ClearTraces();
    return cache;
  }
  // The occupants' numbers and last names as committed, in number order.
  Lines CommittedNames() {
    return Committed("select OCCIDNBR || ' ' || OCCLNAME from CEMOCC order by OCCIDNBR, OCCLEVEL");
  }
  // The statement that changes the last name of occupant A `number` 0 from `from` to `to`.
  static std::string Rename(int number, const std::string& from, const std::string& to) {
    const std::string n = std::to_string(number);
    return "update CEMOCC    set OCCLNAME = '" + to +
           "'  where  OCCCEMCODE = 'A' and OCCIDNBR = " + n + " and OCCLEVEL = 0 and OCCLNAME = '" +
           from + "'";
  }
  static std::string Delete(int number) {
    return "delete   from CEMOCC  where  OCCCEMCODE = 'A' and OCCIDNBR = " +
           std::to_string(number) + " and OCCLEVEL = 0";
  }
};

TEST_F(StoreChangeTrackingTest, EveryWayOfChangingARowReadInBulkIsSavedInCacheOrder) {
  TCemocc& cache = ReadOccupants(7);
  TStorage& store = *store_;
  // Through the cached row's setter.
  cache.GetItem(5)->SetOcclname("Setter");
  // Through another list's model sharing the row's values.
  TCemocc* found = TCemocc_ByPK(store, "A", 2, 0);
  ASSERT_EQ(found->Count(), 1);
  found->GetItem(0)->SetOcclname("Shared");
  // Edited and edited back: nothing to write.
  cache.GetItem(2)->SetOcclname("Other");
  cache.GetItem(2)->SetOcclname("N3");
  // Given the values of a model outside the caches.
  TCemocc outside(nullptr);
  outside.SetHooks(&store);
  TCustomCemocc* copy = outside.Add();
  copy->Clone(cache.GetItem(3));
  copy->SetOcclname("Assigned");
  cache.GetItem(3)->Assign(copy);
  // Deleted from the working cache; a later row and a new one.
  cache.Delete(4);  // A 5 0
  TCustomCemocc* added = cache.Add();
  added->SetOcccemcode("A");
  added->SetOccidnbr(9);
  added->SetOcclname("New");

  store.ApplyUpdates();

  const Lines expected{Delete(5), Rename(2, "N2", "Shared"), Rename(4, "N4", "Assigned"),
                       Rename(6, "N6", "Setter"), statements_.back()};
  EXPECT_EQ(statements_, expected);
  EXPECT_EQ(statements_.back().rfind("insert into CEMOCC", 0), 0u) << statements_.back();
  EXPECT_EQ(CommittedNames(),
            (Lines{"1 N1", "2 Shared", "3 N3", "4 Assigned", "6 Setter", "7 N7", "9 New"}));
  ExpectCachesEmpty();
}

TEST_F(StoreChangeTrackingTest, FailedSaveKeepsEveryChangeForTheNextSave) {
  TCemocc& cache = ReadOccupants(4);
  cache.GetItem(0)->SetOcclname("First");
  cache.Delete(1);  // A 2 0
  // A last name longer than its column is refused by the database.
  TCustomCemocc* refused = cache.GetItem(2);  // A 4 0
  refused->SetOcclname(std::string(200, 'x'));

  EXPECT_THROW(store_->ApplyUpdates(), rtl::EDatabaseError);
  EXPECT_EQ(CommittedNames(), (Lines{"1 N1", "2 N2", "3 N3", "4 N4"}));

  ClearTraces();
  refused->SetOcclname("Last");
  store_->ApplyUpdates();
  EXPECT_EQ(statements_, (Lines{Delete(2), Rename(1, "N1", "First"), Rename(4, "N4", "Last")}));
  EXPECT_EQ(CommittedNames(), (Lines{"1 First", "3 N3", "4 Last"}));
}

TEST_F(StoreChangeTrackingTest, RowDeletedAndAddedAgainWithItsKeyIsDeletedThenInserted) {
  TCemocc& cache = ReadOccupants(3);
  cache.Delete(1);  // A 2 0
  TCustomCemocc* again = cache.Add();
  again->SetOcccemcode("A");
  again->SetOccidnbr(2);
  again->SetOcclname("Again");

  store_->ApplyUpdates();

  ASSERT_EQ(statements_.size(), 2u);
  EXPECT_EQ(statements_[0], Delete(2));
  EXPECT_EQ(statements_[1].rfind("insert into CEMOCC", 0), 0u) << statements_[1];
  EXPECT_EQ(CommittedNames(), (Lines{"1 N1", "2 Again", "3 N3"}));
}

TEST_F(StoreChangeTrackingTest, RowsPutBeforeOthersAreSavedInTheOrderTheCacheHoldsThem) {
  TCemocc& cache = ReadOccupants(3);
  cache.GetItem(2)->SetOcclname("Third");
  cache.GetItem(0)->SetOcclname("First");
  // A new row in front and a read row moved behind another.
  TCustomCemocc* front = static_cast<TCustomCemocc*>(cache.Insert(0));
  front->SetOcccemcode("A");
  front->SetOccidnbr(8);
  front->SetOcclname("Front");
  cache.GetItem(3)->SetIndex(1);  // A 3 0, now second

  store_->ApplyUpdates();

  ASSERT_EQ(statements_.size(), 3u);
  EXPECT_EQ(statements_[0].rfind("insert into CEMOCC", 0), 0u) << statements_[0];
  EXPECT_EQ(statements_[1], Rename(3, "N3", "Third"));
  EXPECT_EQ(statements_[2], Rename(1, "N1", "First"));
  EXPECT_EQ(CommittedNames(), (Lines{"1 First", "2 N2", "3 Third", "8 Front"}));
}

TEST_F(StoreChangeTrackingTest, RowWhosePristineTwinWasDroppedIsInsertedAsANewOne) {
  ReadOccupants(2);
  CemoccOldCache(*store_)->Delete(1);  // the twin of A 2 0

  // The database still holds A 2 0 and refuses a second one.
  EXPECT_THROW(store_->ApplyUpdates(), rtl::EDatabaseError);

  ASSERT_EQ(statements_.size(), 1u);
  EXPECT_EQ(statements_[0].rfind("insert into CEMOCC", 0), 0u) << statements_[0];
}

}  // namespace
}  // namespace cem
