/*
 * Runs a table mutator against a real test database and checks both the SQL text it issues and the
 * rows that end up stored. A test edits rows in a working cache, while a pristine cache holds a
 * twin of each row as it was read; comparing the two decides between insert, update, delete and no
 * statement. Saving resolves keys, then applies deletes, then inserts and updates, inside one
 * transaction. Traced statements collect in a list shared with the base fixture. Further fixtures
 * add a competing user's changes and a second table with a natural key, nullable columns and a
 * memo.
 */
#include "commons/ddl/TableMutator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "cem/ddl/ScopedStoreHooks.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/UpdateConflict.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// Records what a cascade is handed: the twin's and the row's collection IDs.
class RecordingCascade : public IKeyCascade {
 public:
  // A row without a twin arrives with old_item null and is recorded as -1; new_item is
  // dereferenced unchecked, so it must not be null.
  void CascadeKey(const TableDescriptor& table, TableModel* old_item,
                  TableModel* new_item) override {
    tables.push_back(table.name);
    calls.emplace_back(old_item != nullptr ? old_item->ID() : -1, new_item->ID());
  }
  // These are views, not copies, so the characters of the table names must outlive the recorder.
  std::vector<std::string_view> tables;
  std::vector<std::pair<int, int>> calls;
};

// Tests read this generator before saving to work out which keys the new rows must get.
constexpr std::string_view kLinksGenerator = "qv_occupant_link_ids";

// The engine's mutator of QV_OCCUPANT_LINKS over the real store's caches of
// that table, on a fresh database holding links 5 and 6.
class TableMutatorTest : public TracingStoreTest {
 protected:
  // The rows go in through the database directly, before the store is opened, so they leave
  // nothing in the trace that the tests compare.
  void SetUp() override {
    TracingStoreTest::SetUp();
    Database().RunSql(
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, LINK_URL, OCCCEMCODE, OCCIDNBR, "
        "OCCLEVEL, LASTEDITUSER) values (5, 'Memorial', 'http://a/5', 'A', 7, 2, 'SYSDBA');"
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, LINK_URL, OCCCEMCODE, OCCIDNBR, "
        "OCCLEVEL, LASTEDITUSER) values (6, 'Obituary', 'http://a/6', 'A', 7, 2, 'SYSDBA');");
    OpenStore();
    pristine_ = QvOccupantLinksOldCache(*store_);
    working_ = QvOccupantLinksCache(*store_);
    mutator_ =
        std::make_unique<TableMutator>(store_.get(), kQvOccupantLinksTable, pristine_, working_);
  }
  // The mutator was built on raw pointers to the store and its two caches, so it is destroyed
  // before the base fixture tears down.
  void TearDown() override {
    mutator_.reset();
    TracingStoreTest::TearDown();
  }

  // Reads row `link_id` the way a finder does: a working row and its
  // pristine twin with the same values, linked both ways.
  TCustomQvOccupantLink* Read(std::int32_t link_id) {
    auto query = store_->GetNewIBSQL();
    query->SetSQLText("select * from QV_OCCUPANT_LINKS where LINK_ID = " + std::to_string(link_id));
    query->ExecQuery();
    // A missing row marks the test as failed but does not stop here: gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    EXPECT_FALSE(query->Eof()) << "no link " << link_id;
    TCustomQvOccupantLink* row = working_->Add();
    row->SetLinkId(query->FieldByName("LINK_ID").AsInteger());
    row->SetLinkCaption(query->FieldByName("LINK_CAPTION").AsString());
    row->SetLinkUrl(query->FieldByName("LINK_URL").AsString());
    row->SetOcccemcode(query->FieldByName("OCCCEMCODE").AsString());
    row->SetOccidnbr(query->FieldByName("OCCIDNBR").AsInteger());
    row->SetOcclevel(query->FieldByName("OCCLEVEL").AsInteger());
    row->SetLasteditdate(query->FieldByName("LASTEDITDATE").AsDateTime());
    row->SetLastedituser(query->FieldByName("LASTEDITUSER").AsString());
    query->Close();
    TCustomQvOccupantLink* twin = pristine_->Add();
    // The clone supplies the column values; the sync key and the links between the two rows are
    // set separately below.
    twin->Clone(row);
    twin->SetSyncKeyId(row->SyncKeyId());
    // The links hold collection IDs, not indexes or LINK_ID values. That is why a changed key does
    // not separate a row from its twin: the twin is looked up with FindItemID on the row's
    // DoppelGangerID.
    twin->SetDoppelGangerID(row->ID());
    row->SetDoppelGangerID(twin->ID());
    return row;
  }

  // A new working row without a twin, as a caller's Add makes it.
  TCustomQvOccupantLink* AddNew(std::string caption) {
    // Neither LINK_ID nor a twin is set here. The row keeps the temporary negative key it got from
    // Add until ResolveKeys replaces it or the caller sets one.
    TCustomQvOccupantLink* row = working_->Add();
    row->SetLinkCaption(std::move(caption));
    row->SetOcccemcode("A");
    row->SetOccidnbr(7);
    row->SetOcclevel(2);
    return row;
  }

  // The unit of work's three passes, committed (on the transaction the
  // reads left active, as the store's own finders do).
  void Save() {
    Begin();
    // The order matters. Keys come first so that inserts carry their final values, and deletes run
    // before updates so that a key freed by a deleted row can be inserted again in the same save.
    mutator_->ResolveKeys();
    mutator_->ApplyDeletes();
    mutator_->ApplyUpdates();
    // Not reached when a pass throws; the transaction then stays active, and the caller has to end
    // it.
    store_->Transaction().Commit();
  }

  // Joins a transaction that is already active and starts one only when there is none, so it can
  // follow a read directly.
  void Begin() {
    if (!store_->Transaction().InTransaction()) store_->Transaction().StartTransaction();
  }

  // The single text column of the query's first row; empty when no row.
  std::string SelectText(const std::string& sql) {
    // The result cannot tell a missing row from a NULL or an empty text, as all three come back as
    // an empty string. Tests that care about the difference count rows instead.
    auto query = store_->GetNewIBSQL();
    query->SetSQLText(sql);
    query->ExecQuery();
    std::string text = query->Eof() ? std::string() : query->Fields(0).AsString();
    query->Close();
    return text;
  }
  std::string CaptionOf(int link_id) {
    return SelectText("select LINK_CAPTION from QV_OCCUPANT_LINKS where LINK_ID = " +
                      std::to_string(link_id));
  }
  // A step of 0 returns the generator's current value without advancing it, so looking does not
  // disturb the keys under test.
  int GeneratorValue() { return store_->GenID(kLinksGenerator, 0); }

  TQvOccupantLinks* pristine_ = nullptr;
  TQvOccupantLinks* working_ = nullptr;
  std::unique_ptr<TableMutator> mutator_;
};

// The row equals its twin in all columns, so none of the three passes has anything to issue, and
// the trace stays empty.
TEST_F(TableMutatorTest, UnchangedRowWritesNothing) {
  const TCustomQvOccupantLink* row = Read(5);
  EXPECT_FALSE(mutator_->HasChanged(row));
  Save();
  EXPECT_TRUE(statements_.empty());
  // A row of another list (a result list) counts as changed.
  TQvOccupantLinks result(nullptr);
  EXPECT_TRUE(mutator_->HasChanged(result.Insert(0)));
}

// The old value of the changed column joins the key in the where part. If someone else has changed
// the caption meanwhile, the update matches no row, which is how a conflict shows itself.
TEST_F(TableMutatorTest, UpdateWritesOnlyTheChangedColumnKeyedOnTheOldRow) {
  TCustomQvOccupantLink* row = Read(5);
  row->SetLinkCaption("Smith");
  EXPECT_TRUE(mutator_->HasChanged(row));
  Save();
  ASSERT_EQ(statements_.size(), 1u);
  EXPECT_EQ(statements_[0],
            "update QV_OCCUPANT_LINKS    set LINK_CAPTION = 'Smith'  where  LINK_ID = 5 and "
            "LINK_CAPTION = 'Memorial'");
  EXPECT_EQ(CaptionOf(5), "Smith");
  EXPECT_EQ(CaptionOf(6), "Obituary");
}

// The new key goes into the set part and the old one, taken from the twin, into the where part.
// The key is not repeated as a changed column, and the quote in the caption is doubled in the
// literal.
TEST_F(TableMutatorTest, ChangedKeyIsWrittenByOneUpdateOnTheOldKey) {
  TCustomQvOccupantLink* row = Read(5);
  row->SetLinkId(9);
  row->SetLinkCaption("O'Brien");
  Save();
  ASSERT_EQ(statements_.size(), 1u);
  EXPECT_EQ(statements_[0],
            "update QV_OCCUPANT_LINKS    set LINK_ID = 9,LINK_CAPTION = 'O''Brien'  where  "
            "LINK_ID = 5 and LINK_CAPTION = 'Memorial'");
  EXPECT_EQ(CaptionOf(9), "O'Brien");
  EXPECT_EQ(CaptionOf(5), "");
}

// Once the working row is gone, its twin is what remains to identify the stored row, so the
// statement names 6 and the unsaved 60 never reaches the database. Unlike an update, a delete
// compares no column but the key.
TEST_F(TableMutatorTest, DeleteUsesThePristineKeyEvenAfterTheKeyChanged) {
  TCustomQvOccupantLink* row = Read(6);
  row->SetLinkId(60);
  working_->Delete(row->Index());
  Save();
  ASSERT_EQ(statements_.size(), 1u);
  EXPECT_EQ(statements_[0], "delete   from QV_OCCUPANT_LINKS  where  LINK_ID = 6");
  EXPECT_EQ(SelectText("select count(*) from QV_OCCUPANT_LINKS"), "1");
}

TEST_F(TableMutatorTest, NewRowsDrawTheGeneratorInWorkingOrder) {
  const int before = GeneratorValue();
  TCustomQvOccupantLink* first = AddNew("first");
  TCustomQvOccupantLink* second = AddNew("second");
  // Unsaved rows carry temporary keys that count down from -1 in the order they were added.
  ASSERT_EQ(first->GetLinkId(), -1);
  ASSERT_EQ(second->GetLinkId(), -2);
  EXPECT_TRUE(mutator_->HasChanged(first));  // a new row is a change to insert

  Save();
  // Each negative key takes one draw, in list order: with the generator at 10, the keys -1 and -2
  // become 11 and 12 and the generator ends at 12.
  EXPECT_EQ(first->GetLinkId(), before + 1);
  EXPECT_EQ(second->GetLinkId(), before + 2);
  EXPECT_EQ(GeneratorValue(), before + 2);
  EXPECT_EQ(CaptionOf(before + 1), "first");
  EXPECT_EQ(CaptionOf(before + 2), "second");
  ASSERT_EQ(statements_.size(), 2u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. It
  // stops at the opening quote of LASTEDITDATE, whose value the test does not fix. The URL was
  // never set and is written as an empty text.
  EXPECT_EQ(statements_[0].rfind(
                "insert into QV_OCCUPANT_LINKS     (LINK_ID,LINK_CAPTION,LINK_URL,OCCCEMCODE,"
                "OCCIDNBR,OCCLEVEL,LASTEDITDATE,LASTEDITUSER)values (" +
                    std::to_string(before + 1) + ",'first','','A',7,2,'",
                0),
            0u)
      << statements_[0];
  EXPECT_EQ(statements_[0].back(), ')');
}

// Only a negative key asks for a draw. A caller's 500 is inserted as given, and the generator does
// not move.
TEST_F(TableMutatorTest, KeySetByTheCallerIsInsertedWithoutADraw) {
  const int before = GeneratorValue();
  AddNew("given")->SetLinkId(500);
  Save();
  EXPECT_EQ(GeneratorValue(), before);
  EXPECT_EQ(CaptionOf(500), "given");
}

// A negative key is replaced even in a row that has a twin, and one draw serves both: with the
// generator at 10, the row's -8 and the twin's 5 both become 11.
TEST_F(TableMutatorTest, ReadRowWithANegativeKeyGetsTheSameFinalKeyAsItsTwin) {
  TCustomQvOccupantLink* row = Read(5);
  row->SetLinkId(-8);
  const int before = GeneratorValue();
  mutator_->ResolveKeys();
  EXPECT_EQ(row->GetLinkId(), before + 1);
  EXPECT_EQ(pristine_->FindItemID(row->DoppelGangerID())->GetLinkId(), before + 1);
}

// Rows are paired by their twin links, not by key values. The old twin has no working row left and
// yields a delete; the added row has no twin and yields an insert, although both carry key 5.
// Inserting first would collide with the row still stored.
TEST_F(TableMutatorTest, RowDeletedAndReadAgainIsDeletedAndInsertedAgain) {
  TCustomQvOccupantLink* row = Read(5);
  working_->Delete(row->Index());
  TCustomQvOccupantLink* again = AddNew("again");
  again->SetLinkId(5);
  Save();
  ASSERT_EQ(statements_.size(), 2u);
  EXPECT_EQ(statements_[0], "delete   from QV_OCCUPANT_LINKS  where  LINK_ID = 5");
  EXPECT_EQ(statements_[1].rfind("insert into QV_OCCUPANT_LINKS ", 0), 0u);
  EXPECT_EQ(CaptionOf(5), "again");
}

TEST_F(TableMutatorTest, FailingStatementRaisesAndLeavesTheStatementObjectUsable) {
  // The key is given, so no key pass is needed, and the duplicate is left for the database itself
  // to reject.
  AddNew("duplicate")->SetLinkId(6);  // the key of a row already stored
  Begin();
  EXPECT_THROW(mutator_->ApplyUpdates(), ibx::EIBInterBaseError);
  store_->Transaction().Rollback();
  EXPECT_EQ(working_->Count(), 1);  // the change stays pending

  // Column 0 is LINK_ID. Moving the pending row to the unused key 61 lets the same mutator insert
  // it, which shows that the failed statement left nothing blocking behind.
  working_->GetItem(0)->SetColumn(0, ColumnValue(std::in_place_type<std::int32_t>, 61));
  Save();
  EXPECT_EQ(CaptionOf(61), "duplicate");
}

TEST_F(TableMutatorTest, CascadeTableHandsEveryWorkingRowWithItsTwinToTheCascade) {
  // Working on a copy of the descriptor changes the key pass for this test alone.
  TableDescriptor parent = kQvOccupantLinksTable;
  parent.key_pass = KeyPass::kCascade;
  RecordingCascade cascade;
  TableMutator mutator(store_.get(), parent, pristine_, working_, &cascade);
  const TCustomQvOccupantLink* read = Read(5);
  const TCustomQvOccupantLink* added = AddNew("new");
  const int before = GeneratorValue();
  mutator.ResolveKeys();
  ASSERT_EQ(cascade.calls.size(), 2u);
  // The pairs hold the twin's ID first and the row's second, in working order; the added row has
  // no twin and so shows -1.
  EXPECT_EQ(cascade.calls[0], std::make_pair(read->DoppelGangerID(), read->ID()));
  EXPECT_EQ(cascade.calls[1], std::make_pair(-1, added->ID()));
  EXPECT_EQ(cascade.tables[0], "QV_OCCUPANT_LINKS");
  EXPECT_EQ(GeneratorValue(), before);  // the cascade, not the mutator, draws

  // A cascading key pass has no one to hand its rows to without a cascade object, so it raises an
  // assertion instead of skipping them.
  TableMutator without_cascade(store_.get(), parent, pristine_, working_);
  EXPECT_THROW(without_cascade.ResolveKeys(), rtl::EAssertionFailed);
}

// With no key pass the temporary -1 stays in place and no key is drawn, as suits tables whose
// callers supply the key themselves.
TEST_F(TableMutatorTest, NaturalKeyPassChangesNothing) {
  TableDescriptor natural = kQvOccupantLinksTable;
  natural.key_pass = KeyPass::kNone;
  TableMutator mutator(store_.get(), natural, pristine_, working_);
  const TCustomQvOccupantLink* added = AddNew("new");
  mutator.ResolveKeys();
  EXPECT_EQ(added->GetLinkId(), -1);
}

TEST_F(TableMutatorTest, TableWithoutKeyUpdatesAndDeletesWithoutWherePart) {
  TableDescriptor keyless = kQvOccupantLinksTable;
  // An empty key list drops the whole where part, including the comparison with the old caption,
  // so one edited row rewrites the entire table.
  keyless.key = {};
  TableMutator mutator(store_.get(), keyless, pristine_, working_);
  TCustomQvOccupantLink* row = Read(5);
  row->SetLinkCaption("All");
  // The passes are called one by one because Save drives the fixture's own mutator, which still
  // has the key.
  Begin();
  mutator.ApplyUpdates();
  // Read before the commit, this sees the change because the query runs on the store's own active
  // transaction.
  EXPECT_EQ(CaptionOf(6), "All");  // every row of the table
  working_->Delete(row->Index());
  mutator.ApplyDeletes();
  store_->Transaction().Commit();
  ASSERT_EQ(statements_.size(), 2u);
  EXPECT_EQ(statements_[0], "update QV_OCCUPANT_LINKS    set LINK_CAPTION = 'All' ");
  EXPECT_EQ(statements_[1], "delete   from QV_OCCUPANT_LINKS ");
  EXPECT_EQ(SelectText("select count(*) from QV_OCCUPANT_LINKS"), "0");
}

TEST_F(TableMutatorTest, NullableSentinelsAreWrittenNull) {
  // The same table with its caption and occupancy number taken as nullable.
  std::vector<TableColumn> columns(kQvOccupantLinksTable.columns.begin(),
                                   kQvOccupantLinksTable.columns.end());
  // The flags are set by position in a copied column list, so the table's shared descriptor keeps
  // its own.
  columns[1].nullable = true;  // LINK_CAPTION
  columns[4].nullable = true;  // OCCIDNBR
  TableDescriptor nullable = kQvOccupantLinksTable;
  nullable.columns = columns;
  TableMutator mutator(store_.get(), nullable, pristine_, working_);

  TCustomQvOccupantLink* row = Read(5);
  row->SetLinkCaption(NullString);
  row->SetOccidnbr(NullInteger);
  const TableModel* twin = pristine_->FindItemID(row->DoppelGangerID());
  // The statement is only built, not run. The set part comes from the edited row and the where
  // part from the twin, so the sentinels turn into null on one side while 'Memorial' and 7 stand
  // on the other.
  EXPECT_EQ(mutator.BuildUpdateSQL(*twin, *row),
            "update QV_OCCUPANT_LINKS    set LINK_CAPTION = null,OCCIDNBR = null  where  "
            "LINK_ID = 5 and LINK_CAPTION = 'Memorial' and OCCIDNBR = 7");
  EXPECT_NE(mutator.BuildInsertSQL(*row).find("values (5,null,'http://a/5','A',null,2,"),
            std::string::npos);
  // A column not listed as nullable writes the sentinel as it is.
  EXPECT_NE(mutator_->BuildUpdateSQL(*twin, *row).find("OCCIDNBR = -2147483647"),
            std::string::npos);
  // An empty text is two quotes, not null.
  row->SetLinkCaption("");
  EXPECT_NE(mutator.BuildUpdateSQL(*twin, *row).find("LINK_CAPTION = ''"), std::string::npos);
}

// Another user's committed change of rows 5 and 6, as it reaches the
// database while this store holds them read. The store's read transaction
// ends first, as a save starts a transaction of its own.
class TableMutatorConflictTest : public TableMutatorTest {
 protected:
  // Call this after Read and before the save. The next Begin then opens a new transaction, which
  // starts after the other user's change is in the database.
  void OtherUserRuns(const std::string& sql) {
    if (store_->Transaction().InTransaction()) store_->Transaction().Commit();
    Database().RunSql(sql);
  }
  // The update pass's error, on a transaction that is rolled back after it.
  std::optional<zin::EUpdateConflict> SaveRefused() {
    Begin();
    std::optional<zin::EUpdateConflict> refused;
    try {
      mutator_->ApplyUpdates();
    } catch (const zin::EUpdateConflict& e) {
      refused = e;
    }
    store_->Transaction().Rollback();
    return refused;
  }
};

TEST_F(TableMutatorConflictTest, EditOfARowChangedSinceItWasReadIsRefusedNamingWhoAndWhen) {
  TCustomQvOccupantLink* row = Read(5);
  OtherUserRuns(
      "update QV_OCCUPANT_LINKS set LINK_CAPTION = 'Theirs', LASTEDITUSER = 'ANN', "
      "LASTEDITDATE = '2026-12-17 10:42:31' where LINK_ID = 5;");
  row->SetLinkCaption("Mine");

  // The stored caption is now 'Theirs', so the condition on 'Memorial' matches no row and the edit
  // is refused.
  const std::optional<zin::EUpdateConflict> refused = SaveRefused();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Table(), "QV_OCCUPANT_LINKS");
  EXPECT_EQ(refused->Key(), "LINK_ID = 5");
  EXPECT_FALSE(refused->RowDeleted());
  // The name and time come from the row's present LASTEDITUSER and LASTEDITDATE. The time is shown
  // to the minute: 10:42:31 reads as 10:42 AM.
  EXPECT_EQ(refused->Message(),
            "The QV_OCCUPANT_LINKS record with LINK_ID = 5 was changed by ANN at 12/17/2026 "
            "10:42 AM after you opened it; your changes were not saved. Open the record again to "
            "see it as it is now and make your changes there.");
  EXPECT_EQ(CaptionOf(5), "Theirs");
  // The statement traced names the values the row had when it was read.
  EXPECT_EQ(statements_.back(),
            "update QV_OCCUPANT_LINKS    set LINK_CAPTION = 'Mine'  where  LINK_ID = 5 and "
            "LINK_CAPTION = 'Memorial'");
}

TEST_F(TableMutatorConflictTest, EditOfARowDeletedSinceItWasReadIsRefusedNamingTheKey) {
  TCustomQvOccupantLink* row = Read(5);
  OtherUserRuns("delete from QV_OCCUPANT_LINKS where LINK_ID = 5;");
  row->SetLinkId(50);  // the key the user saw is the one named
  row->SetLinkCaption("Mine");

  // The key in the message is taken from the twin, so it says 5 although the working row already
  // holds 50.
  const std::optional<zin::EUpdateConflict> refused = SaveRefused();
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(refused->RowDeleted());
  EXPECT_EQ(refused->Key(), "LINK_ID = 5");
  EXPECT_EQ(refused->Message().rfind(
                "The QV_OCCUPANT_LINKS record with LINK_ID = 5 was deleted by another user after "
                "you opened it; your changes were not saved.",
                0),
            0u);
  EXPECT_EQ(SelectText("select count(*) from QV_OCCUPANT_LINKS"), "1");
}

// The where part names the key and the old caption only, so the other user's new URL does not
// block the update, and the set part leaves that URL alone. A delete that finds no row raises no
// conflict, since the row is gone as wanted.
TEST_F(TableMutatorConflictTest, EditsOfOtherColumnsAreKeptAndDeletingWhatIsGoneIsHarmless) {
  TCustomQvOccupantLink* kept = Read(5);
  TCustomQvOccupantLink* gone = Read(6);
  OtherUserRuns(
      "update QV_OCCUPANT_LINKS set LINK_URL = 'http://theirs' where LINK_ID = 5;"
      "delete from QV_OCCUPANT_LINKS where LINK_ID = 6;");
  kept->SetLinkCaption("Mine");
  working_->Delete(gone->Index());

  Save();
  EXPECT_EQ(CaptionOf(5), "Mine");
  EXPECT_EQ(SelectText("select LINK_URL from QV_OCCUPANT_LINKS where LINK_ID = 5"),
            "http://theirs");
  EXPECT_EQ(SelectText("select count(*) from QV_OCCUPANT_LINKS"), "1");
}

// In SQL, LINK_URL = '' is not true of a NULL, so a plain comparison with the value as read would
// refuse even the case where nobody else touched the row.
TEST_F(TableMutatorConflictTest, NullReadAsAnEmptyTextIsNoChange) {
  // LINK_URL is not nullable in the model: a NULL in it reads as ''.
  struct Case {
    const char* other_user;  // what another user runs after the read, if anything
    bool refused;
  };
  const Case kCases[] = {
      {"", false},
      {"update QV_OCCUPANT_LINKS set LINK_URL = 'http://theirs' where LINK_ID = 5;", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.other_user);
    // Restores the NULL for each case, as another user's text is committed and is not undone by
    // the rollback in SaveRefused.
    OtherUserRuns("update QV_OCCUPANT_LINKS set LINK_URL = null where LINK_ID = 5;");
    // Both caches are emptied so that the edited row of the case before is not still pending in
    // the next update pass.
    working_->Clear();
    pristine_->Clear();
    TCustomQvOccupantLink* row = Read(5);
    ASSERT_EQ(row->GetLinkUrl(), "");
    row->SetLinkUrl("http://mine");
    if (*c.other_user != '\0') OtherUserRuns(c.other_user);
    EXPECT_EQ(SaveRefused().has_value(), c.refused);
  }
}

}  // namespace
}  // namespace cem

namespace cem {
namespace {

// The occupant table: a natural three-column key, nullable columns and a memo.
class TableMutatorOccupantTest : public TableMutatorTest {
 protected:
  // The base fixture opens the store that this second mutator needs, so it has to run first.
  void SetUp() override {
    TableMutatorTest::SetUp();
    occupants_ = std::make_unique<TableMutator>(store_.get(), kCemoccTable, CemoccOldCache(*store_),
                                                CemoccCache(*store_));
  }
  // Released before the base fixture for the same reason as the links mutator: it holds raw
  // pointers into the store.
  void TearDown() override {
    occupants_.reset();
    TableMutatorTest::TearDown();
  }

  // Only the key and the last name are set. With no twin, the row counts as new and is inserted at
  // the next save.
  TCustomCemocc* NewOccupant(const std::string& code, std::int32_t number, std::int32_t level) {
    TCustomCemocc* row = ItemAs<TCustomCemocc>(CemoccCache(*store_)->Add());
    row->SetOcccemcode(code);
    row->SetOccidnbr(number);
    row->SetOcclevel(level);
    row->SetOcclname("Jones");
    return row;
  }
  // Stores occupant ('A', 7, 2) and holds it as a read row: a working row
  // with a pristine twin of the same values.
  TCustomCemocc* ReadOccupant() {
    TCustomCemocc* row = NewOccupant("A", 7, 2);
    // Saving comes before the twin is made. With an equal twin already linked, the row would count
    // as unchanged and never be inserted.
    SaveOccupants();
    TableModel* twin = CemoccOldCache(*store_)->Add();
    twin->Clone(row);
    twin->SetSyncKeyId(row->SyncKeyId());
    twin->SetDoppelGangerID(row->ID());
    row->SetDoppelGangerID(twin->ID());
    // Drops the insert from the trace, so that the tests see only the statements of their own
    // edits.
    statements_.clear();
    return row;
  }
  void SaveOccupants() {
    Begin();
    occupants_->ResolveKeys();
    occupants_->ApplyDeletes();
    occupants_->ApplyUpdates();
    store_->Transaction().Commit();
  }
  // The name is joined into the SQL as it stands, so it must be a plain column name. An empty
  // result may mean a NULL or a missing row.
  std::string OccupantColumn(std::string_view column) {
    return SelectText("select " + std::string(column) +
                      " from CEMOCC where OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL = 2");
  }

  std::unique_ptr<TableMutator> occupants_;
};

TEST_F(TableMutatorOccupantTest, ChangedLastNameIsTheOnlyAssignment) {
  TCustomCemocc* row = ReadOccupant();
  row->SetOcclname("Smith");
  SaveOccupants();
  ASSERT_EQ(statements_.size(), 1u);
  // All three key columns appear in the where part, in key order, followed by the old value of the
  // one changed column.
  EXPECT_EQ(statements_[0],
            "update CEMOCC    set OCCLNAME = 'Smith'  where  OCCCEMCODE = 'A' and OCCIDNBR = 7 "
            "and OCCLEVEL = 2 and OCCLNAME = 'Jones'");
  EXPECT_EQ(OccupantColumn("OCCLNAME"), "Smith");
}

TEST_F(TableMutatorOccupantTest, DeletedOccupantIsDeletedByItsKey) {
  TCustomCemocc* row = ReadOccupant();
  CemoccCache(*store_)->Delete(row->Index());
  SaveOccupants();
  ASSERT_EQ(statements_.size(), 1u);
  EXPECT_EQ(statements_[0],
            "delete   from CEMOCC  where  OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL = 2");
  EXPECT_EQ(SelectText("select count(*) from CEMOCC"), "0");
}

TEST_F(TableMutatorOccupantTest, IntermentToAndFromTheNullSentinel) {
  TCustomCemocc* row = ReadOccupant();
  row->SetInterment("12");
  SaveOccupants();
  // The old value was the null sentinel, so the condition has to be "is null"; an "= null"
  // comparison is never true in SQL and would match no row.
  EXPECT_EQ(statements_.at(0),
            "update CEMOCC    set INTERMENT = '12'  where  OCCCEMCODE = 'A' and OCCIDNBR = 7 and "
            "OCCLEVEL = 2 and INTERMENT is null");
  EXPECT_EQ(OccupantColumn("INTERMENT"), "12");

  // The row as now stored becomes the twin again.
  CemoccOldCache(*store_)->GetItem(0)->Clone(row);
  statements_.clear();
  // The twin now holds '12', so going back to the sentinel is a change. Against the earlier twin,
  // still null, this edit would compare equal and write nothing.
  row->SetInterment(NullString);
  SaveOccupants();
  EXPECT_EQ(statements_.at(0),
            "update CEMOCC    set INTERMENT = null  where  OCCCEMCODE = 'A' and OCCIDNBR = 7 and "
            "OCCLEVEL = 2 and INTERMENT = '12'");
  EXPECT_EQ(SelectText("select count(*) from CEMOCC where INTERMENT is null"), "1");
}

TEST_F(TableMutatorOccupantTest, NewOccupantNamesAllColumnsWithNullsForTheSentinels) {
  NewOccupant("B", 1, 1);
  SaveOccupants();
  ASSERT_EQ(statements_.size(), 1u);
  const std::string& insert = statements_[0];
  EXPECT_EQ(insert.rfind("insert into CEMOCC     (OCCCEMCODE,OCCIDNBR,OCCLEVEL,OCCLNAME,", 0), 0u);
  const std::size_t values = insert.find(")values ('B',1,1,'Jones',");
  ASSERT_NE(values, std::string::npos);
  // The commas before ")values (" only separate column names, so a table of n columns shows n - 1
  // of them. The count proves that the insert lists all columns, not just those that were set.
  EXPECT_EQ(std::count(insert.begin(), insert.begin() + static_cast<long>(values), ','),
            kCemoccTable.ColumnCount() - 1);
  EXPECT_NE(insert.find(",null,null,"), std::string::npos);  // OCCUPANT_ID, INTERMENT
  EXPECT_EQ(SelectText("select count(*) from CEMOCC where OCCUPANT_ID is null and INTERMENT is "
                       "null and OCCCEMCODE = 'B'"),
            "1");
}

TEST_F(TableMutatorOccupantTest, LongRelativesMemoIsWrittenThroughAParameter) {
  std::string memo(100000, 'r');
  // "O'Brien" is seven characters long and replaces seven, so the memo stays at 100000 and 99993
  // letters follow the name.
  memo.replace(0, 7, "O'Brien");
  TCustomCemocc* row = NewOccupant("A", 7, 2);
  row->SetRelatives(memo);
  SaveOccupants();
  ASSERT_EQ(statements_.size(), 1u);
  // The trace shows the memo as a quoted literal with its quote doubled, even though the value is
  // bound.
  EXPECT_NE(statements_[0].find("'O''Brien" + std::string(99993, 'r') + "'"), std::string::npos);
  // Compared inside EXPECT_TRUE, so a failure does not print two texts of 100000 characters.
  EXPECT_TRUE(OccupantColumn("RELATIVES") == memo);

  // An update of the memo alone binds it too.
  TableModel* twin = CemoccOldCache(*store_)->Add();
  twin->Clone(row);
  twin->SetDoppelGangerID(row->ID());
  row->SetDoppelGangerID(twin->ID());
  statements_.clear();
  // One added character at the very end also shows that the comparison and the write cover the
  // whole text, not just a leading part.
  row->SetRelatives(memo + "!");
  SaveOccupants();
  ASSERT_EQ(statements_.size(), 1u);
  EXPECT_EQ(statements_[0].rfind("update CEMOCC    set RELATIVES = 'O''Brien", 0), 0u);
  EXPECT_TRUE(OccupantColumn("RELATIVES") == memo + "!");
}

}  // namespace
}  // namespace cem
