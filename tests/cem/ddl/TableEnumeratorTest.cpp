/*
 * Drives a TableEnumerator over the CEMOCC table of a test database and watches what it does to
 * the two caches of a FinderTestStore. Building an enumerator runs its SQL; each MoveNext then
 * matches the rows of the result by primary key against the caches. An unknown row goes into the
 * working cache with a twin in the pristine cache, a cached row is handed out as it stands, and a
 * row deleted or rekeyed in the working cache is skipped. The tests change rows between reads or
 * between steps, then check which rows, values and states the two caches hold.
 */
#include "commons/ddl/TableEnumerator.h"

#include <functional>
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

// Both seeded rows have the key A, 7 and differ in OCCLEVEL: level 0 is Smith, level 1 is Jones.
class TableEnumeratorTest : public testsupport::DatabaseTest {
 protected:
  // The base class goes first because Database() and DatabasePath() are used right after it.
  void SetUp() override {
    DatabaseTest::SetUp();
    // Jones gets no OCCUPANT_ID, so the column holds a value in one row (41) and NULL in the
    // other.
    Database().RunSql(
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) "
        "values ('A', 7, 0, 'Smith', 41);"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) "
        "values ('A', 7, 1, 'Jones');");
    store_ = std::make_unique<FinderTestStore>(DatabasePath());
  }
  void TearDown() override {
    // The store was opened on the test's database, so it goes before the base class tears that
    // down.
    store_.reset();
    DatabaseTest::TearDown();
  }

  // The query runs inside the constructor, so a bad statement throws from this call and not from
  // the first MoveNext.
  std::unique_ptr<TableEnumerator> Enumerate(const std::vector<std::string>& lines) {
    return std::make_unique<TableEnumerator>(*store_, *store_, kCemoccTable, lines);
  }
  // Code and number are fixed, so the level alone picks the row: EnumerateLevel(1) reads Jones,
  // and a level that is not in the table gives an empty result.
  std::unique_ptr<TableEnumerator> EnumerateLevel(std::int32_t level) {
    const ColumnValue key[] = {ColumnValue(std::string("A")), ColumnValue(std::int32_t{7}),
                               ColumnValue(level)};
    return Enumerate(TableSql::PK(kCemoccTable, key));
  }

  // Owns both caches. Row pointers taken from an enumerator point into the working cache, so they
  // are good only while the row stays there.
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
  // GetCurrent still answers the last row read, level 1, although the MoveNext before it returned
  // false.
  EXPECT_EQ(enumerator->GetCurrent(), store_->occ_working->FindItemPK("A", 7, 1));
  EXPECT_EQ(smith->GetOcclname(), "Smith");
  EXPECT_EQ(smith->GetOccupantId(), 41);
  // Nullable columns read NULL as their sentinel.
  EXPECT_EQ(smith->GetInterment(), NullString);
  // The others read NULL as empty.
  EXPECT_EQ(smith->GetOccfname(), "");
  EXPECT_EQ(store_->occ_working->FindItemPK("A", 7, 1)->GetOccupantId(), NullInteger);

  // Row and twin hold each other's ID as DoppelGangerID and have one SyncKeyId in common; that is
  // how either is found from the other.
  TCustomCemocc* twin = store_->occ_pristine->FindItemID(smith->DoppelGangerID());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->DoppelGangerID(), smith->ID());
  EXPECT_EQ(twin->SyncKeyId(), smith->SyncKeyId());
  EXPECT_NE(twin->EntryState(), smith->EntryState()) << "the twin has a state of its own";
  EXPECT_TRUE(twin->Equals(smith));
}

// An unwritten twin reads its row's state: every way the row or the twin is
// written, or a state passed on, the twin keeps the values as loaded.
TEST_F(TableEnumeratorTest, ATwinKeepsTheLoadedValuesHoweverEitherIsWritten) {
  // The cases that write through EntryState() address the column by its index, past the setters of
  // the model.
  const int name = kCemoccTable.IndexOf("OCCLNAME");
  // One way of writing. The cache is passed as well because some cases delete a row or clone from
  // a second one.
  struct Case {
    const char* what;
    std::function<void(TCemocc& working, TCustomCemocc& row, TCustomCemocc& twin)> write;
    std::string row_name;  // the row's OCCLNAME after the write; empty: the row is gone
    std::string twin_name;
  };
  const std::vector<Case> cases = {
      {"the row's setter",
       [](TCemocc&, TCustomCemocc& row, TCustomCemocc&) { row.SetOcclname("Changed"); }, "Changed",
       "Smith"},
      {"the row's state",
       [&](TCemocc&, TCustomCemocc& row, TCustomCemocc&) {
         row.EntryState()->Set<std::string>(name, "Changed");
       },
       "Changed", "Smith"},
      {"a model sharing the row's state",
       [](TCemocc&, TCustomCemocc& row, TCustomCemocc&) {
         // Assign makes the new model share the row's state, so its setter changes the row too.
         // The model is gone when the lambda ends, but the row keeps the value.
         std::unique_ptr<TDefaultCemocc> other = rtl::NewItem<TDefaultCemocc>();
         other->Assign(&row);
         other->SetOcclname("Changed");
       },
       "Changed", "Smith"},
      {"the row's old state after the row took another",
       [&](TCemocc&, TCustomCemocc& row, TCustomCemocc&) {
         // The shared pointer keeps the old state alive after the row has moved to another one.
         // The late write must then reach neither the row, which reads "Other", nor the twin,
         // which must still read "Smith".
         std::shared_ptr<TableEntryState> old_state = row.EntryState();
         std::unique_ptr<TDefaultCemocc> other = rtl::NewItem<TDefaultCemocc>();
         other->SetOcclname("Other");
         row.SetEntryState(other->EntryState());
         old_state->Set<std::string>(name, "Changed");
       },
       "Other", "Smith"},
      {"the twin's setter",
       [](TCemocc&, TCustomCemocc&, TCustomCemocc& twin) { twin.SetOcclname("Twin"); }, "Smith",
       "Twin"},
      {"the twin's state",
       [&](TCemocc&, TCustomCemocc&, TCustomCemocc& twin) {
         twin.EntryState()->Set<std::string>(name, "Twin");
       },
       "Smith", "Twin"},
      {"the twin cloned from another row",
       [](TCemocc& working, TCustomCemocc&, TCustomCemocc& twin) {
         twin.Clone(working.FindItemPK("A", 7, 1));
       },
       "Smith", "Jones"},
      {"the row deleted, then its old state written",
       [&](TCemocc& working, TCustomCemocc& row, TCustomCemocc&) {
         // Fetched before the delete, because the row reference must not be used after it.
         std::shared_ptr<TableEntryState> old_state = row.EntryState();
         working.DeletePK("A", 7, 0);
         old_state->Set<std::string>(name, "Changed");
       },
       "", "Smith"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Both caches are emptied so that the case starts from freshly read rows. With the pristine
    // rows left behind, the read would take the missing working rows for pending deletes and skip
    // them.
    store_->occ_working->Clear();
    store_->occ_pristine->Clear();
    auto enumerator = Enumerate(TableSql::All(kCemoccTable));
    // Reads to the end, because the clone case needs the level 1 row as well.
    while (enumerator->MoveNext()) {
    }
    enumerator.reset();
    TCustomCemocc* row = store_->occ_working->FindItemPK("A", 7, 0);
    TCustomCemocc* twin = store_->occ_pristine->FindItemID(row->DoppelGangerID());
    ASSERT_NE(twin, nullptr);
    // Unwritten, the two hold one set of values: a save finds nothing to update.
    EXPECT_TRUE(row->SameValuesAs(*twin));
    EXPECT_TRUE(twin->Equals(row));

    test.write(*store_->occ_working, *row, *twin);
    EXPECT_EQ(twin->GetOcclname(), test.twin_name);
    // The row is gone in this case, so it is looked up by key and the old pointer is left alone.
    if (test.row_name.empty()) {
      EXPECT_EQ(store_->occ_working->FindItemPK("A", 7, 0), nullptr);
    } else {
      EXPECT_EQ(row->GetOcclname(), test.row_name);
      EXPECT_FALSE(row->SameValuesAs(*twin));
      EXPECT_FALSE(twin->Equals(row));
    }
  }

  // A twin freed before its unwritten row leaves the row writable.
  store_->occ_working->Clear();
  store_->occ_pristine->Clear();
  auto enumerator = Enumerate(TableSql::All(kCemoccTable));
  while (enumerator->MoveNext()) {
  }
  store_->occ_pristine->Clear();
  TCustomCemocc* row = store_->occ_working->FindItemPK("A", 7, 0);
  row->SetOcclname("Alone");
  EXPECT_EQ(row->GetOcclname(), "Alone");
}

// A handler of new rows that writes them meets a twin that holds the loaded values.
TEST_F(TableEnumeratorTest, ANewRowHandlerWritingTheRowLeavesTheTwinAsLoaded) {
  // The handler runs during the read for both new rows. The twin must still come out as "Smith",
  // so it may not take its values from the row after the handler has changed them.
  store_->occ_working->SetOnNewItem([](zin::TCustomModels*, zin::TCustomModel* item) {
    static_cast<TCustomCemocc*>(item)->SetOcclname("Handled");
  });
  auto enumerator = Enumerate(TableSql::All(kCemoccTable));
  while (enumerator->MoveNext()) {
  }
  store_->occ_working->SetOnNewItem(nullptr);
  TCustomCemocc* row = store_->occ_working->FindItemPK("A", 7, 0);
  EXPECT_EQ(row->GetOcclname(), "Handled");
  EXPECT_EQ(store_->occ_pristine->FindItemID(row->DoppelGangerID())->GetOcclname(), "Smith");
}

// The first read caches level 0 alone. The second finds that row by its key and hands out the same
// object, without writing the database's "Smith" over the pending "Smythe"; then it adds level 1,
// which makes two rows in each cache.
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
  // The key is now missing from the working cache but present in the pristine one. That pair of
  // facts is what marks a pending delete.
  store_->occ_working->DeletePK("A", 7, 0);

  // The only row of the result is skipped, so the first step already reports the end.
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
  // The database still has level 0. Its key is found among the pristine rows, while the working
  // row now stands under level 5, so reading it as new would give the occupant two rows.
  static_cast<TCustomCemocc*>(first->GetCurrent())->SetOcclevel(5);

  EXPECT_FALSE(EnumerateLevel(0)->MoveNext());
  EXPECT_EQ(store_->occ_working->Count(), 1);
}

// Rows read earlier in the same result are found by key as cached rows are.
TEST_F(TableEnumeratorTest, ARowReadTwiceInOneResultIsOneRow) {
  // The first select gives levels 0 and 1, the second gives level 1 again: three steps, but two
  // distinct rows.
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
  // Category 7 carries the SQL texts. The sink refers to the local vector, so the previous one is
  // put back before the test ends.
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
  // One text comes from the constructor and one from Reset; stepping sends none.
  EXPECT_EQ(traces, (std::vector<std::string>{text, text}));
}

TEST_F(TableEnumeratorTest, ABadQueryRaisesFromTheConstructor) {
  EXPECT_THROW(Enumerate(TableSql::Filter(kCemoccTable, "NO_SUCH_COLUMN = 1")),
               ibx::EIBInterBaseError);
}

TEST_F(TableEnumeratorTest, AStoreWithoutCachesRefusesToStep) {
  auto enumerator = Enumerate(TableSql::All(kCemoccTable));
  // The cache goes after the query has succeeded, so the exception comes from the step and not
  // from the constructor.
  store_->occ_working.reset();
  EXPECT_THROW(enumerator->MoveNext(), rtl::EInvalidOperation);
}

// The enumerator indexes the caches by key; a row the caller deletes between
// two steps must be seen as a pending delete at the next step.
// The key index of the caches is kept from one read to the next; whatever
// the caller did in between must be seen by the next read.
TEST_F(TableEnumeratorTest, AReadAfterAnotherSeesRowsTheCallerAddedOrRekeyedInBetween) {
  auto warm = Enumerate(TableSql::All(kCemoccTable));
  while (warm->MoveNext()) {
  }
  warm.reset();
  // The key is set after Add, so an index entry made when the row was added would not match level
  // 2.
  auto* added = static_cast<TCustomCemocc*>(store_->occ_working->Add());
  added->SetOcccemcode("A");
  added->SetOccidnbr(7);
  added->SetOcclevel(2);
  static_cast<TCustomCemocc*>(store_->occ_working->FindItemPK("A", 7, 1))->SetOcclevel(3);
  // The stored names differ from the cached ones, which shows whether a read handed out the
  // caller's row or built one from the database.
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 2, 'Stored');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 3, 'Other');");

  auto level2 = EnumerateLevel(2);
  ASSERT_TRUE(level2->MoveNext());
  EXPECT_EQ(level2->GetCurrent(), added) << "the caller's row, not a second one";
  auto level3 = EnumerateLevel(3);
  ASSERT_TRUE(level3->MoveNext());
  EXPECT_EQ(static_cast<TCustomCemocc*>(level3->GetCurrent())->GetOcclname(), "Jones")
      << "the row whose key the caller changed to it";
  EXPECT_FALSE(EnumerateLevel(1)->MoveNext()) << "its old key is not read back";
  // Smith at level 0, the added row at level 2 and Jones at level 3.
  EXPECT_EQ(store_->occ_working->Count(), 3);
}

TEST_F(TableEnumeratorTest, ADeleteBetweenStepsIsSeenAtTheNextStep) {
  auto warm = Enumerate(TableSql::All(kCemoccTable));
  while (warm->MoveNext()) {
  }

  auto reread = Enumerate(TableSql::All(kCemoccTable));
  ASSERT_TRUE(reread->MoveNext());
  EXPECT_EQ(static_cast<TCustomCemocc*>(reread->GetCurrent())->GetOcclevel(), 0);
  // Pending delete of the row the next step reads: it must not come back.
  store_->occ_working->DeletePK("A", 7, 1);
  // The open result still contains level 1; the step skips it and finds nothing after it.
  EXPECT_FALSE(reread->MoveNext());
  EXPECT_EQ(store_->occ_working->FindItemPK("A", 7, 1), nullptr);
}

}  // namespace
}  // namespace cem
