#include "cem/ddl/CEMUnitOfWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

using Calls = std::vector<std::string>;

// A cached table whose mutator passes are recorded in a shared call list and
// may run an action of the test (a real statement, a failure). The caches are
// lists of QV_OCCUPANT_LINKS rows whatever the table's name: the unit of work
// only reaches rows through the caches' descriptor. Like a store's caches,
// they draw temporary keys from the store that made them.
class RecordingTable : public IUnitOfWorkTable {
 public:
  RecordingTable(std::string name, Calls& calls, ICemStoreHooks& store)
      : name_(std::move(name)), calls_(calls) {
    pristine.SetHooks(&store);
    working.SetHooks(&store);
  }

  std::string_view Name() const override { return name_; }
  TableModels& PristineCache() override { return pristine; }
  TableModels& WorkingCache() override { return working; }
  bool KeepCache() const override { return keep_cache; }
  void ResolveKeys() override { Run("keys", on_keys); }
  void ApplyDeletes() override { Run("deletes", on_deletes); }
  void ApplyUpdates() override { Run("updates", on_updates); }

  // A row read from the database: a pristine row and its working twin.
  TCustomQvOccupantLink* AddReadRow(int link_id) {
    TCustomQvOccupantLink* old_row = pristine.Add();
    TCustomQvOccupantLink* new_row = working.Add();
    old_row->SetLinkId(link_id);
    new_row->SetLinkId(link_id);
    old_row->SetDoppelGangerID(new_row->ID());
    new_row->SetDoppelGangerID(old_row->ID());
    return new_row;
  }

  TQvOccupantLinks pristine{nullptr};
  TQvOccupantLinks working{nullptr};
  bool keep_cache = false;
  std::function<void()> on_keys, on_deletes, on_updates;

 private:
  void Run(const char* pass, const std::function<void()>& action) {
    calls_.push_back(std::string(pass) + " " + name_);
    if (action) action();
  }

  std::string name_;
  Calls& calls_;
};

// A cemetery store reduced to what the unit of work needs: the database
// storage, a list of recording tables in unit-of-work order and ClearModels.
class UnitOfWorkStandInStore : public zin::TZinIbxModelsStorage, public IUnitOfWorkStore {
 public:
  zin::TZinIbxModelsStorage& Storage() override { return *this; }
  int UnitOfWorkTableCount() const override { return static_cast<int>(tables.size()); }
  IUnitOfWorkTable& UnitOfWorkTable(int index) override { return *tables.at(index); }
  void ClearModels() override {
    calls.push_back("ClearModels");
    ClearResults();
    for (auto& table : tables) {
      if (table->keep_cache) continue;
      table->pristine.Clear();
      table->working.Clear();
    }
  }

  RecordingTable& AddTable(const std::string& name) {
    tables.push_back(std::make_unique<RecordingTable>(name, calls, hooks));
    return *tables.back();
  }

  Calls calls;
  NoStoreHooks hooks;  // the store's temporary keys, counted from -1
  std::vector<std::unique_ptr<RecordingTable>> tables;
};

class CEMUnitOfWorkTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
      if (category == UnitOfWork::kTraceCategory) traces_.emplace_back(text);
      if (category == 0) failures_.emplace_back(text);
    });
    store_.Database().SetDatabaseName(DatabasePath());
    store_.Database().Params().Add("user_name=SYSDBA");
    store_.Open();
  }
  void TearDown() override {
    store_.Close();
    zin::SetTraceSink(std::move(previous_sink_));
    DatabaseTest::TearDown();
  }

  // Runs one statement on the store's default transaction, as a mutator does.
  void Exec(const std::string& sql) {
    auto statement = store_.GetNewIBSQL();
    statement->SetSQLText(sql);
    statement->ExecQuery();
  }
  // The committed QV_OCCUPANT_LINKS keys, read on a transaction of their own.
  std::vector<int> CommittedLinkIds() {
    auto transaction = store_.GetNewTransaction();
    auto query = store_.GetNewQuery(transaction.get());
    query->SetSQLText("select LINK_ID from QV_OCCUPANT_LINKS order by LINK_ID");
    query->Open();
    std::vector<int> ids;
    for (; !query->Eof(); query->Next()) ids.push_back(query->Fields(0).AsInteger());
    query->Close();
    return ids;
  }
  ibx::TIBTransaction& Transaction() { return store_.Transaction(); }

  UnitOfWorkStandInStore store_;
  UnitOfWork unit_{store_};
  std::vector<std::string> traces_;
  std::vector<std::string> failures_;

 private:
  zin::TraceSink previous_sink_;
};

TEST_F(CEMUnitOfWorkTest, ApplyWithoutChangesTracesStartAndCommitAndEmptiesCaches) {
  RecordingTable& burial_types = store_.AddTable("CEMBRLTP");
  RecordingTable& links = store_.AddTable("QV_OCCUPANT_LINKS");
  RecordingTable& kept = store_.AddTable("CEMSTAT");
  burial_types.AddReadRow(1);
  links.AddReadRow(2);
  kept.AddReadRow(3);
  kept.keep_cache = true;
  int after_apply = 0;
  auto registration = store_.RegisterAfterApplyUpdatesEvent([&](rtl::TObject*) {
    ++after_apply;
    EXPECT_TRUE(Transaction().InTransaction());  // before the commit
  });

  unit_.ApplyUpdates();

  EXPECT_EQ(traces_, kStartAndCommitTraces);
  EXPECT_EQ(after_apply, 1);
  EXPECT_EQ(burial_types.pristine.Count() + burial_types.working.Count(), 0);
  EXPECT_EQ(links.pristine.Count() + links.working.Count(), 0);
  EXPECT_EQ(kept.working.Count(), 1);  // its keep-cache flag is set
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
}

TEST_F(CEMUnitOfWorkTest, PassesRunKeysForwardDeletesBackwardUpdatesForward) {
  store_.AddTable("CEMBRLTP");
  store_.AddTable("CEMOCC");
  store_.AddTable("QV_OCCUPANT_LINKS");
  store_.SetOnBeforeApplyUpdates([&](rtl::TObject*) { store_.calls.push_back("before"); });
  store_.SetOnAfterApplyUpdates([&](rtl::TObject*) { store_.calls.push_back("after"); });

  unit_.ApplyUpdates();

  const Calls expected = {"before",
                          "keys CEMBRLTP",
                          "keys CEMOCC",
                          "keys QV_OCCUPANT_LINKS",
                          "deletes QV_OCCUPANT_LINKS",
                          "deletes CEMOCC",
                          "deletes CEMBRLTP",
                          "updates CEMBRLTP",
                          "updates CEMOCC",
                          "updates QV_OCCUPANT_LINKS",
                          "after",
                          "ClearModels"};
  EXPECT_EQ(store_.calls, expected);
}

TEST_F(CEMUnitOfWorkTest, FailingUpdateRollsBackTheWholeApplyAndKeepsPendingChanges) {
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (100)");
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (200)");
  Transaction().Commit();
  RecordingTable& links = store_.AddTable("QV_OCCUPANT_LINKS");
  RecordingTable& occupants = store_.AddTable("CEMOCC");
  links.AddReadRow(100);
  links.working.Delete(0);             // a pending delete
  links.working.Add()->SetLinkId(-1);  // a pending insert with a temporary key
  auto new_link = [&] { return links.working.GetItem(0); };
  links.on_keys = [&] {
    if (new_link()->GetLinkId() < 0) {
      new_link()->SetLinkId(store_.GenID("qv_occupant_link_ids", 1));
    }
  };
  links.on_deletes = [&] { Exec("delete from QV_OCCUPANT_LINKS where LINK_ID = 100"); };
  links.on_updates = [&] {
    Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (" +
         std::to_string(new_link()->GetLinkId()) + ")");
  };
  // The update of a later table fails on the key of an existing row.
  occupants.on_updates = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (200)"); };

  EXPECT_THROW(unit_.ApplyUpdates(), ibx::EIBInterBaseError);

  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{100, 200}));
  // The changes stay pending, with the final key the key pass gave.
  ASSERT_EQ(links.working.Count(), 1);
  const int final_key = new_link()->GetLinkId();
  EXPECT_GT(final_key, 0);
  EXPECT_EQ(links.pristine.Count(), 1);
  const std::vector<std::string> expected_traces = {
      "Starting ApplyUpdates Transaction.", "ApplyUpdates Transaction Started.",
      "*** Rolling Back *** ApplyUpdates Transaction.",
      "ApplyUpdates Transaction *** Rolled Back ***."};
  EXPECT_EQ(traces_, expected_traces);
  EXPECT_EQ(failures_.size(), 1u);  // the error itself, category 0
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);

  // Corrected, the same changes apply again with the same final key.
  occupants.on_updates = nullptr;
  unit_.ApplyUpdates();
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{final_key, 200}));
}

// An exception that is not the project's own passes through without the
// failure traces, but never leaves the half-written transaction open: the
// apply and the partial apply roll it back.
TEST_F(CEMUnitOfWorkTest, ForeignExceptionInAPassRollsBackWhatWasWritten) {
  RecordingTable& filters = store_.AddTable("SY_RPT_FILTERS");
  filters.on_updates = [&] {
    Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (9)");
    throw std::bad_alloc();
  };
  const std::vector<std::string> kStarted = {"Starting ApplyUpdates Transaction.",
                                             "ApplyUpdates Transaction Started."};

  EXPECT_THROW(unit_.ApplyUpdates(), std::bad_alloc);
  EXPECT_EQ(traces_, kStarted);
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);

  EXPECT_THROW(unit_.ApplySavedFilters(), std::bad_alloc);
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_TRUE(CommittedLinkIds().empty());
}

TEST_F(CEMUnitOfWorkTest, BeforeApplyErrorPassesThroughWithoutPassesOrRollback) {
  store_.AddTable("CEMBRLTP");
  store_.SetOnBeforeApplyUpdates([](rtl::TObject*) { throw rtl::EAbort("no numbers left"); });

  EXPECT_THROW(unit_.ApplyUpdates(), rtl::EAbort);

  EXPECT_TRUE(store_.calls.empty());
  EXPECT_EQ(traces_, (std::vector<std::string>{"Starting ApplyUpdates Transaction.",
                                               "ApplyUpdates Transaction Started."}));
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
}

TEST_F(CEMUnitOfWorkTest, UpdateGroupCommitsProcedureWorkWithTheApply) {
  RecordingTable& links = store_.AddTable("QV_OCCUPANT_LINKS");
  links.on_updates = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (8)"); };

  unit_.StartUpdates();
  EXPECT_TRUE(unit_.ApplyUpdatesUseTransaction());
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (7)");  // a procedure's work
  unit_.ApplyUpdates();

  EXPECT_EQ(traces_, kStartAndCommitTraces);  // one start, by StartUpdates
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{7, 8}));
  EXPECT_FALSE(unit_.ApplyUpdatesUseTransaction());
}

// The store's transaction outlives its idle limit inside an apply (a slow
// before-apply step) and inside an update group: the apply still commits the
// earlier work with its own, in the one transaction.
TEST_F(CEMUnitOfWorkTest, IdleLimitEndsNothingInsideAnApplyOrAGroup) {
  std::chrono::steady_clock::time_point now{};
  Transaction().SetClock([&now] { return now; });
  RecordingTable& links = store_.AddTable("QV_OCCUPANT_LINKS");
  links.on_updates = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (2)"); };
  store_.SetOnBeforeApplyUpdates([&](rtl::TObject*) {
    Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (1)");
    now += std::chrono::minutes(10);
  });
  unit_.ApplyUpdates();
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{1, 2}));

  store_.SetOnBeforeApplyUpdates(nullptr);
  links.on_updates = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (4)"); };
  unit_.StartUpdates();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (3)");
  now += std::chrono::minutes(10);
  unit_.ApplyUpdates();
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{1, 2, 3, 4}));

  // Outside a group the limit holds again.
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (5)");
  now += std::chrono::minutes(10);
  EXPECT_FALSE(Transaction().InTransaction());
}

// A transaction ended under the apply (here by the before-apply step, without
// an error) fails the apply: the passes never write in a new transaction, so
// nothing of the apply is committed.
TEST_F(CEMUnitOfWorkTest, ApplyFailsWholeWhenItsTransactionWasEndedUnderIt) {
  RecordingTable& links = store_.AddTable("QV_OCCUPANT_LINKS");
  links.on_updates = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (2)"); };
  int failures = 0;
  store_.SetOnApplyUpdatesFailed([&](rtl::TObject*) { ++failures; });
  store_.SetOnBeforeApplyUpdates([&](rtl::TObject*) {
    Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (1)");
    Transaction().Rollback();
  });

  EXPECT_THROW(unit_.ApplyUpdates(), ibx::EIBClientError);

  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(CommittedLinkIds().empty());
  EXPECT_FALSE(Transaction().InTransaction());
}

TEST_F(CEMUnitOfWorkTest, ApplyAfterCancelledGroupRollsTheLeftoverBackFirst) {
  store_.AddTable("CEMBRLTP");
  unit_.StartProcedures();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (5)");
  unit_.CancelProcedures(false);
  traces_.clear();

  unit_.ApplyUpdates();

  const std::vector<std::string> expected = {"* Rolling Back * Unknown ApplyUpdates Transaction.",
                                             "ApplyUpdates Transaction * Rolled Back *.",
                                             "Starting ApplyUpdates Transaction.",
                                             "ApplyUpdates Transaction Started.",
                                             "Committing ApplyUpdates Transaction.",
                                             "ApplyUpdates Transaction Committed."};
  EXPECT_EQ(traces_, expected);
  EXPECT_TRUE(CommittedLinkIds().empty());
}

TEST_F(CEMUnitOfWorkTest, ProcedureGroupCommitsOrFailsWithRollback) {
  unit_.StartProcedures();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (4)");
  unit_.ApplyProcedures(false);
  EXPECT_EQ(traces_, kStartAndCommitTraces);
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{4}));

  // A commit with nothing to commit fails; the group still ends.
  traces_.clear();
  EXPECT_THROW(unit_.ApplyProcedures(false), rtl::EDatabaseError);
  EXPECT_EQ(traces_, (std::vector<std::string>{"Committing ApplyUpdates Transaction."}));
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
}

TEST_F(CEMUnitOfWorkTest, CancelUpdatesOutsideGroupOnlyEmptiesCaches) {
  RecordingTable& links = store_.AddTable("QV_OCCUPANT_LINKS");
  links.AddReadRow(1);
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (3)");  // starts the transaction

  unit_.CancelUpdates();

  EXPECT_EQ(links.working.Count() + links.pristine.Count(), 0);
  EXPECT_TRUE(Transaction().InTransaction());
  EXPECT_TRUE(traces_.empty());
  Transaction().Rollback();
}

TEST_F(CEMUnitOfWorkTest, CancelUpdatesInGroupEndsTheGroupUncommitted) {
  unit_.StartUpdates();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (3)");
  unit_.CancelUpdates();
  EXPECT_FALSE(unit_.ApplyUpdatesUseTransaction());

  // A later partial apply does not commit the cancelled work.
  unit_.ApplyImageTools();
  EXPECT_TRUE(CommittedLinkIds().empty());
}

TEST_F(CEMUnitOfWorkTest, PartialApplyInProcedureGroupJoinsAndCommitsIt) {
  unit_.StartProcedures();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (9)");

  unit_.ApplyImageTools();

  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{9}));
}

TEST_F(CEMUnitOfWorkTest, PartialApplyRunsItsPassesThenEmptiesUnkeptCaches) {
  // Tables named in ApplyCemSetupTools; QV_CEMPLOT_LEVEL_DESCRS is not cached
  // here and is skipped. CEMOCC is not part of the apply.
  RecordingTable& employees = store_.AddTable("CEMEMPLY");
  RecordingTable& positions = store_.AddTable("QV_EMPLOYEE_POSITIONS");
  RecordingTable& occupants = store_.AddTable("CEMOCC");
  employees.AddReadRow(1);
  positions.AddReadRow(2);
  positions.keep_cache = true;
  occupants.AddReadRow(3);
  positions.on_updates = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (6)"); };

  unit_.ApplyCemSetupTools();

  const Calls expected = {"deletes CEMEMPLY", "deletes QV_EMPLOYEE_POSITIONS",
                          "updates QV_EMPLOYEE_POSITIONS", "updates CEMEMPLY"};
  EXPECT_EQ(store_.calls, expected);
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{6}));
  EXPECT_EQ(employees.working.Count() + employees.pristine.Count(), 0);
  EXPECT_EQ(positions.working.Count(), 1);  // kept
  EXPECT_EQ(occupants.working.Count(), 1);  // not its table
  EXPECT_TRUE(traces_.empty());
}

TEST_F(CEMUnitOfWorkTest, PartialApplyRefusesRowsWithTemporaryKeys) {
  RecordingTable& categories = store_.AddTable("QV_NOTE_CATEGORIES");
  categories.working.Add();  // a new row with the key -1

  try {
    unit_.ApplyNoteCategories();
    FAIL() << "a row with a temporary key was written";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_NE(e.Message().find("QV_NOTE_CATEGORIES"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("temporary key LINK_ID=-1"), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(store_.calls.empty());
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(categories.working.Count(), 1);

  // With its final key the row is written.
  categories.working.GetItem(0)->SetLinkId(store_.GenID("qv_note_category_ids", 1));
  unit_.ApplyNoteCategories();
  EXPECT_EQ(store_.calls, (Calls{"deletes QV_NOTE_CATEGORIES", "updates QV_NOTE_CATEGORIES"}));
}

TEST_F(CEMUnitOfWorkTest, PartialApplyFailureRollsBackAndKeepsCaches) {
  RecordingTable& filters = store_.AddTable("SY_RPT_FILTERS");
  filters.AddReadRow(1);
  filters.on_deletes = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (1)"); };
  filters.on_updates = [&] { Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (1)"); };

  EXPECT_THROW(unit_.ApplySavedFilters(), ibx::EIBInterBaseError);

  EXPECT_TRUE(CommittedLinkIds().empty());
  EXPECT_EQ(filters.working.Count(), 1);
  EXPECT_FALSE(Transaction().InTransaction());
}

TEST_F(CEMUnitOfWorkTest, PartialCancelsIgnoreKeepFlagsAndKeepOtherTables) {
  RecordingTable& roles = store_.AddTable("QV_ROLES");
  RecordingTable& occupants = store_.AddTable("CEMOCC");
  roles.AddReadRow(1);
  roles.keep_cache = true;
  occupants.AddReadRow(2);

  unit_.CancelContactTools();

  EXPECT_EQ(roles.working.Count() + roles.pristine.Count(), 0);
  EXPECT_EQ(occupants.working.Count(), 1);
}

TEST_F(CEMUnitOfWorkTest, CancelCemContactTableDropsOneRowOrAll) {
  RecordingTable& contacts = store_.AddTable("QV_CONTACTS");
  contacts.AddReadRow(10);
  contacts.AddReadRow(11);

  unit_.CancelCemContactTable(99);  // not cached: nothing changes
  EXPECT_EQ(contacts.working.Count() + contacts.pristine.Count(), 4);

  unit_.CancelCemContactTable(10);
  ASSERT_EQ(contacts.working.Count(), 1);
  EXPECT_EQ(contacts.working.GetItem(0)->GetLinkId(), 11);
  ASSERT_EQ(contacts.pristine.Count(), 1);
  EXPECT_EQ(contacts.pristine.GetItem(0)->GetLinkId(), 11);

  unit_.CancelCemContactTable(-1);
  EXPECT_EQ(contacts.working.Count() + contacts.pristine.Count(), 0);
}

// The unit of work of the real cemetery store (its ApplyUpdates), with the
// table engine's mutators, on a fresh database.
class CEMUnitOfWorkStoreTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    previous_factory_ =
        SetMutatorFactory([](TStorage& store, const TableDescriptor& table, TableModels& pristine,
                             TableModels& working) -> std::unique_ptr<zin::TCustomModelMutator> {
          return std::make_unique<TableMutator>(&store, table, &pristine, &working);
        });
    previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
      if (category == UnitOfWork::kTraceCategory) traces_.emplace_back(text);
    });
    store_ = std::make_unique<TStorage>();
    store_->Database().SetDatabaseName(DatabasePath());
    store_->Database().Params().Add("user_name=SYSDBA");
    store_->Open();
  }
  void TearDown() override {
    store_.reset();
    zin::SetTraceSink(std::move(previous_sink_));
    SetMutatorFactory(std::move(previous_factory_));
    DatabaseTest::TearDown();
  }

  // Commits statements on the store's transaction.
  void Seed(const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) {
      auto statement = store_->GetNewIBSQL();
      statement->SetSQLText(sql);
      statement->ExecQuery();
    }
    store_->Transaction().Commit();
  }
  // The first column of every committed row of `sql`, as integers.
  std::vector<int> Committed(const std::string& sql) {
    auto transaction = store_->GetNewTransaction();
    auto query = store_->GetNewQuery(transaction.get());
    query->SetSQLText(sql);
    query->Open();
    std::vector<int> values;
    for (; !query->Eof(); query->Next()) values.push_back(query->Fields(0).AsInteger());
    query->Close();
    return values;
  }
  // A row read from the database: a working row with those column values and
  // its pristine twin.
  TableModel* AddReadRow(const TableDescriptor& table,
                         const std::vector<std::pair<std::string_view, ColumnValue>>& values) {
    TableModel* new_row = store_->Working(table)->Add();
    for (const auto& [column, value] : values) new_row->SetColumn(table.IndexOf(column), value);
    TableModel* old_row = store_->Pristine(table)->Add();
    old_row->Clone(new_row);
    old_row->SetDoppelGangerID(new_row->ID());
    new_row->SetDoppelGangerID(old_row->ID());
    return new_row;
  }
  TableModels& Working(const TableDescriptor& table) { return *store_->Working(table); }
  TableModels& Pristine(const TableDescriptor& table) { return *store_->Pristine(table); }

  std::unique_ptr<TStorage> store_;
  std::vector<std::string> traces_;

 private:
  MutatorFactory previous_factory_;
  zin::TraceSink previous_sink_;
};

TEST_F(CEMUnitOfWorkStoreTest, ApplyWithoutChangesTracesStartAndCommitAndEmptiesCaches) {
  AddReadRow(kQvOccupantLinksTable, {{"LINK_ID", std::int32_t{1}}});

  store_->ApplyUpdates();

  EXPECT_EQ(traces_, kStartAndCommitTraces);
  EXPECT_EQ(Working(kQvOccupantLinksTable).Count(), 0);
  EXPECT_EQ(Pristine(kQvOccupantLinksTable).Count(), 0);
  EXPECT_TRUE(Committed("select LINK_ID from QV_OCCUPANT_LINKS").empty());
}

TEST_F(CEMUnitOfWorkStoreTest, FailureAfterDeletesAndInsertsRollsThemAllBack) {
  Seed({"insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL) values ('A', 1, 1)",
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION) values (50, 'Obituary')"});
  const std::int32_t one = 1;
  AddReadRow(kCemoccTable,
             {{"OCCCEMCODE", std::string("A")}, {"OCCIDNBR", one}, {"OCCLEVEL", one}});
  Working(kCemoccTable).Delete(0);  // delete occupant A 1 1
  TableModel* new_occupant = Working(kCemoccTable).Add();
  new_occupant->SetColumn(kCemoccTable.IndexOf("OCCCEMCODE"), std::string("A"));
  new_occupant->SetColumn(kCemoccTable.IndexOf("OCCIDNBR"), std::int32_t{2});
  new_occupant->SetColumn(kCemoccTable.IndexOf("OCCLEVEL"), one);
  TableModel* new_link = Working(kQvOccupantLinksTable).Add();  // temporary key
  const int link_id = kQvOccupantLinksTable.IndexOf("LINK_ID");
  ASSERT_LT(std::get<std::int32_t>(new_link->GetColumn(link_id)), 0);
  // A caption too long for its column makes the update of the link fail,
  // after the delete and the insert of the occupants.
  TableModel* link = AddReadRow(kQvOccupantLinksTable, {{"LINK_ID", std::int32_t{50}},
                                                        {"LINK_CAPTION", std::string("Obituary")}});
  link->SetColumn(kQvOccupantLinksTable.IndexOf("LINK_CAPTION"), std::string(300, 'x'));

  EXPECT_THROW(store_->ApplyUpdates(), rtl::EDatabaseError);

  EXPECT_EQ(Committed("select OCCIDNBR from CEMOCC"), (std::vector<int>{1}));
  EXPECT_EQ(Committed("select LINK_ID from QV_OCCUPANT_LINKS"), (std::vector<int>{50}));
  EXPECT_EQ(traces_.back(), "ApplyUpdates Transaction *** Rolled Back ***.");
  // Everything stays pending; the new link keeps the final key it was given.
  EXPECT_EQ(Working(kCemoccTable).Count(), 1);
  EXPECT_EQ(Pristine(kCemoccTable).Count(), 1);
  EXPECT_EQ(Working(kQvOccupantLinksTable).Count(), 2);
  const std::int32_t final_key = std::get<std::int32_t>(new_link->GetColumn(link_id));
  EXPECT_GT(final_key, 0);

  // Corrected, the same changes apply with the same key.
  link->SetColumn(kQvOccupantLinksTable.IndexOf("LINK_CAPTION"), std::string("Memorial"));
  store_->ApplyUpdates();
  EXPECT_EQ(Committed("select OCCIDNBR from CEMOCC"), (std::vector<int>{2}));
  EXPECT_EQ(Committed("select LINK_ID from QV_OCCUPANT_LINKS order by LINK_ID"),
            (std::vector<int>{final_key, 50}));
}

}  // namespace
}  // namespace cem
