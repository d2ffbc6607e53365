#include "cem/ddl/CEMUnitOfWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CembrltpModels.h"
#include "cem/ddl/CememplyModels.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvEmployeePositionsModels.h"
#include "cem/ddl/QvNoteCategoriesModels.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/SyRptFiltersModels.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

using ColumnValues = std::vector<std::pair<std::string_view, ColumnValue>>;

// A saved filter whose text cannot be read once `fail` is set: the mutator
// meets an exception that is not the project's own halfway through a pass.
class TFailingFilter : public TDefaultSyRptFilter {
  RTL_DECLARE_CLASS(TFailingFilter)
 public:
  std::string GetFilterText() const override {
    if (fail) throw std::bad_alloc();
    return TDefaultSyRptFilter::GetFilterText();
  }
  bool fail = false;
};
RTL_IMPLEMENT_CLASS(TFailingFilter, TDefaultSyRptFilter)

// "<verb> <table>" of each statement, e.g. "delete CEMOCC", in order.
Lines StatementKinds(const Lines& statements) {
  static const std::regex kStatement(R"(^(insert|update|delete)\s+(?:into\s+|from\s+)?(\w+))");
  Lines kinds;
  for (const std::string& statement : statements) {
    std::smatch match;
    if (std::regex_search(statement, match, kStatement)) {
      kinds.push_back(match[1].str() + " " + match[2].str());
    } else {
      kinds.push_back("? " + statement);
    }
  }
  return kinds;
}

// The unit of work of the real store on a fresh database, its traces recorded.
class UnitOfWorkStoreTest : public TracingStoreTest {
 protected:
  // Runs one statement on the store's default transaction, as a mutator does.
  void Exec(const std::string& sql) {
    auto statement = store_->GetNewIBSQL();
    statement->SetSQLText(sql);
    statement->ExecQuery();
  }
  // Commits statements on the store's transaction.
  void Seed(const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) Exec(sql);
    store_->Transaction().Commit();
  }
  // The first column of every committed row of `sql`, as integers.
  std::vector<int> CommittedNumbers(const std::string& sql) {
    std::vector<int> values;
    for (const std::string& value : Committed(sql)) values.push_back(std::stoi(value));
    return values;
  }
  // The committed QV_OCCUPANT_LINKS keys, in order.
  std::vector<int> CommittedLinkIds() {
    return CommittedNumbers("select LINK_ID from QV_OCCUPANT_LINKS order by LINK_ID");
  }
  // A row read from the database: a working row with those column values and
  // its pristine twin.
  TableModel* AddReadRow(const TableDescriptor& table, const ColumnValues& values) {
    TableModel* new_row = store_->Working(table)->Add();
    SetColumns(table, *new_row, values);
    TableModel* old_row = store_->Pristine(table)->Add();
    old_row->Clone(new_row);
    old_row->SetDoppelGangerID(new_row->ID());
    new_row->SetDoppelGangerID(old_row->ID());
    return new_row;
  }
  // A new working row with those column values, as a caller's Add makes it.
  TableModel* AddNewRow(const TableDescriptor& table, const ColumnValues& values) {
    TableModel* row = store_->Working(table)->Add();
    SetColumns(table, *row, values);
    return row;
  }
  // A new occupant link with a key of its own, which the key pass keeps.
  TableModel* AddNewLink(std::int32_t link_id) {
    return AddNewRow(kQvOccupantLinksTable, {{"LINK_ID", link_id}});
  }
  static void SetColumns(const TableDescriptor& table, TableModel& row,
                         const ColumnValues& values) {
    for (const auto& [column, value] : values) row.SetColumn(table.IndexOf(column), value);
  }
  // Both caches of a table together.
  int Cached(const TableDescriptor& table) {
    return Working(table).Count() + Pristine(table).Count();
  }
  TableModels& Working(const TableDescriptor& table) { return *store_->Working(table); }
  TableModels& Pristine(const TableDescriptor& table) { return *store_->Pristine(table); }
  UnitOfWork& Unit() { return store_->Updates(); }
  ibx::TIBTransaction& Transaction() { return store_->Transaction(); }
};

class CEMUnitOfWorkTest : public UnitOfWorkStoreTest {
 protected:
  void SetUp() override {
    UnitOfWorkStoreTest::SetUp();
    OpenStore();
  }
};

TEST_F(CEMUnitOfWorkTest, ApplyWithoutChangesTracesStartAndCommitAndEmptiesCaches) {
  AddReadRow(kCembrltpTable, {{"BURIALTYPECODE", std::int32_t{1}}});
  AddReadRow(kQvOccupantLinksTable, {{"LINK_ID", std::int32_t{2}}});
  AddReadRow(kCemstatTable, {{"STATUSCODE", std::int32_t{3}}});
  store_->SetKeepCache(kCemstatTable, true);
  int after_apply = 0;
  auto registration = store_->RegisterAfterApplyUpdatesEvent([&](rtl::TObject*) {
    ++after_apply;
    EXPECT_TRUE(Transaction().InTransaction());  // before the commit
  });

  Unit().ApplyUpdates();

  EXPECT_EQ(unit_traces_, kStartAndCommitTraces);
  EXPECT_EQ(after_apply, 1);
  EXPECT_TRUE(TakeStatements().empty());
  EXPECT_EQ(Cached(kCembrltpTable), 0);
  EXPECT_EQ(Cached(kQvOccupantLinksTable), 0);
  EXPECT_EQ(Working(kCemstatTable).Count(), 1);  // its keep-cache flag is set
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
}

// The three tables stand in that order in the unit-of-work order: the key
// pass gives the new burial type its code before the occupant naming it is
// written, deletes go children first and writes parents first, all between
// the before- and after-apply events, and the caches are emptied after.
TEST_F(CEMUnitOfWorkTest, PassesRunKeysForwardDeletesBackwardUpdatesForward) {
  Seed({"insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME) values (5, 'Vault')",
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL) values ('A', 1, 1)",
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION) values (50, 'Obituary')"});
  const std::int32_t one = 1;
  AddReadRow(kCembrltpTable,
             {{"BURIALTYPECODE", std::int32_t{5}}, {"BURIALTYPENAME", std::string("Vault")}});
  AddReadRow(kCemoccTable,
             {{"OCCCEMCODE", std::string("A")}, {"OCCIDNBR", one}, {"OCCLEVEL", one}});
  AddReadRow(kQvOccupantLinksTable,
             {{"LINK_ID", std::int32_t{50}}, {"LINK_CAPTION", std::string("Obituary")}});
  for (const TableDescriptor* table : {&kCembrltpTable, &kCemoccTable, &kQvOccupantLinksTable})
    Working(*table).Delete(0);
  TableModel* burial_type = AddNewRow(kCembrltpTable, {{"BURIALTYPENAME", std::string("Urn")}});
  const ColumnValue temporary_code = burial_type->GetColumn(0);
  ASSERT_LT(std::get<std::int32_t>(temporary_code), 0);
  AddNewRow(kCemoccTable, {{"OCCCEMCODE", std::string("A")},
                           {"OCCIDNBR", std::int32_t{2}},
                           {"OCCLEVEL", one},
                           {"BURIALTYPECODE", temporary_code}});
  AddNewRow(kQvOccupantLinksTable, {{"LINK_CAPTION", std::string("Memorial")}});
  Lines calls;
  store_->SetOnBeforeApplyUpdates([&](rtl::TObject*) {
    calls.push_back("before");
    EXPECT_TRUE(TakeStatements().empty());
  });
  store_->SetOnAfterApplyUpdates([&](rtl::TObject*) {
    for (const std::string& kind : StatementKinds(TakeStatements())) calls.push_back(kind);
    calls.push_back("after");
  });

  Unit().ApplyUpdates();

  const Lines expected = {"before",
                          "delete QV_OCCUPANT_LINKS",
                          "delete CEMOCC",
                          "delete CEMBRLTP",
                          "insert CEMBRLTP",
                          "insert CEMOCC",
                          "insert QV_OCCUPANT_LINKS",
                          "after"};
  EXPECT_EQ(calls, expected);
  const std::string drawn = GeneratorValue(kCembrltpTable.generator);
  EXPECT_EQ(Committed("select BURIALTYPECODE from CEMBRLTP where BURIALTYPENAME = 'Urn'"),
            Lines{drawn});
  EXPECT_EQ(Committed("select BURIALTYPECODE from CEMOCC"), Lines{drawn});
  ExpectCachesEmpty();
}

// The update of the links fails on a caption too long for its column, after
// the delete and the insert that come before it in the same apply.
TEST_F(CEMUnitOfWorkTest, FailingUpdateRollsBackTheWholeApplyAndKeepsPendingChanges) {
  Seed({"insert into QV_OCCUPANT_LINKS (LINK_ID) values (100)",
        "insert into QV_OCCUPANT_LINKS (LINK_ID) values (200)"});
  AddReadRow(kQvOccupantLinksTable, {{"LINK_ID", std::int32_t{100}}});
  Working(kQvOccupantLinksTable).Delete(0);                     // a pending delete
  TableModel* new_link = AddNewRow(kQvOccupantLinksTable, {});  // a temporary key
  const int link_id = kQvOccupantLinksTable.IndexOf("LINK_ID");
  const int caption = kQvOccupantLinksTable.IndexOf("LINK_CAPTION");
  ASSERT_LT(std::get<std::int32_t>(new_link->GetColumn(link_id)), 0);
  TableModel* failing = AddReadRow(kQvOccupantLinksTable, {{"LINK_ID", std::int32_t{200}}});
  failing->SetColumn(caption, std::string(300, 'x'));

  EXPECT_THROW(Unit().ApplyUpdates(), ibx::EIBInterBaseError);

  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{100, 200}));
  // The changes stay pending, with the final key the key pass gave.
  EXPECT_EQ(Working(kQvOccupantLinksTable).Count(), 2);
  EXPECT_EQ(Pristine(kQvOccupantLinksTable).Count(), 2);
  const std::int32_t final_key = std::get<std::int32_t>(new_link->GetColumn(link_id));
  EXPECT_GT(final_key, 0);
  const Lines expected_traces = {"Starting ApplyUpdates Transaction.",
                                 "ApplyUpdates Transaction Started.",
                                 "*** Rolling Back *** ApplyUpdates Transaction.",
                                 "ApplyUpdates Transaction *** Rolled Back ***."};
  EXPECT_EQ(unit_traces_, expected_traces);
  EXPECT_EQ(general_traces_.size(), 1u);  // the error itself, category 0
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);

  // Corrected, the same changes apply again with the same final key.
  failing->SetColumn(caption, std::string("Memorial"));
  Unit().ApplyUpdates();
  std::vector<int> expected = {final_key, 200};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(CommittedLinkIds(), expected);
}

// An exception that is not the project's own passes through without the
// failure traces, but never leaves the half-written transaction open: the
// apply and the partial apply roll it back.
TEST_F(CEMUnitOfWorkTest, ForeignExceptionInAPassRollsBackWhatWasWritten) {
  Seed({"insert into SY_RPT_FILTERS (FILTER_ID, FILTER_NAME) values (1, 'Old')"});
  store_->SetEntryClass(kSyRptFiltersTable, TFailingFilter::StaticClassInfo());
  store_->Open();  // the caches of the new class
  AddReadRow(kSyRptFiltersTable, {{"FILTER_ID", std::int32_t{1}}});
  Working(kSyRptFiltersTable).Delete(0);  // written by the delete pass
  auto* filter =
      static_cast<TFailingFilter*>(AddNewRow(kSyRptFiltersTable, {{"FILTER_ID", std::int32_t{2}}}));
  filter->fail = true;  // fails the update pass
  const Lines started = {"Starting ApplyUpdates Transaction.", "ApplyUpdates Transaction Started."};

  EXPECT_THROW(Unit().ApplyUpdates(), std::bad_alloc);
  EXPECT_EQ(StatementKinds(TakeStatements()), Lines{"delete SY_RPT_FILTERS"});
  EXPECT_EQ(unit_traces_, started);
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);

  EXPECT_THROW(Unit().ApplySavedFilters(), std::bad_alloc);
  EXPECT_EQ(StatementKinds(TakeStatements()), Lines{"delete SY_RPT_FILTERS"});
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Committed("select FILTER_ID from SY_RPT_FILTERS"), Lines{"1"});
}

TEST_F(CEMUnitOfWorkTest, BeforeApplyErrorPassesThroughWithoutPassesOrRollback) {
  TableModel* burial_type = AddNewRow(kCembrltpTable, {});
  store_->SetOnBeforeApplyUpdates([](rtl::TObject*) { throw rtl::EAbort("no numbers left"); });

  EXPECT_THROW(Unit().ApplyUpdates(), rtl::EAbort);

  EXPECT_TRUE(TakeStatements().empty());
  EXPECT_EQ(burial_type->GetColumn(0), ColumnValue(std::int32_t{-1})) << "no key pass ran";
  EXPECT_EQ(unit_traces_,
            (Lines{"Starting ApplyUpdates Transaction.", "ApplyUpdates Transaction Started."}));
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
}

TEST_F(CEMUnitOfWorkTest, UpdateGroupCommitsProcedureWorkWithTheApply) {
  AddNewLink(8);

  Unit().StartUpdates();
  EXPECT_TRUE(Unit().ApplyUpdatesUseTransaction());
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (7)");  // a procedure's work
  Unit().ApplyUpdates();

  EXPECT_EQ(unit_traces_, kStartAndCommitTraces);  // one start, by StartUpdates
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{7, 8}));
  EXPECT_FALSE(Unit().ApplyUpdatesUseTransaction());
}

// The store's transaction outlives its idle limit inside an apply (a slow
// before-apply step) and inside an update group: the apply still commits the
// earlier work with its own, in the one transaction.
TEST_F(CEMUnitOfWorkTest, IdleLimitEndsNothingInsideAnApplyOrAGroup) {
  std::chrono::steady_clock::time_point now{};
  Transaction().SetClock([&now] { return now; });
  AddNewLink(2);
  store_->SetOnBeforeApplyUpdates([&](rtl::TObject*) {
    Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (1)");
    now += std::chrono::minutes(10);
  });
  Unit().ApplyUpdates();
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{1, 2}));

  store_->SetOnBeforeApplyUpdates(nullptr);
  AddNewLink(4);
  Unit().StartUpdates();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (3)");
  now += std::chrono::minutes(10);
  Unit().ApplyUpdates();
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
  AddNewLink(2);
  int failures = 0;
  store_->SetOnApplyUpdatesFailed([&](rtl::TObject*) { ++failures; });
  store_->SetOnBeforeApplyUpdates([&](rtl::TObject*) {
    Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (1)");
    Transaction().Rollback();
  });

  EXPECT_THROW(Unit().ApplyUpdates(), ibx::EIBClientError);

  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(CommittedLinkIds().empty());
  EXPECT_FALSE(Transaction().InTransaction());
}

TEST_F(CEMUnitOfWorkTest, ApplyAfterCancelledGroupRollsTheLeftoverBackFirst) {
  Unit().StartProcedures();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (5)");
  Unit().CancelProcedures(false);
  unit_traces_.clear();

  Unit().ApplyUpdates();

  const Lines expected = {"* Rolling Back * Unknown ApplyUpdates Transaction.",
                          "ApplyUpdates Transaction * Rolled Back *.",
                          "Starting ApplyUpdates Transaction.",
                          "ApplyUpdates Transaction Started.",
                          "Committing ApplyUpdates Transaction.",
                          "ApplyUpdates Transaction Committed."};
  EXPECT_EQ(unit_traces_, expected);
  EXPECT_TRUE(CommittedLinkIds().empty());
}

TEST_F(CEMUnitOfWorkTest, ProcedureGroupCommitsOrFailsWithRollback) {
  Unit().StartProcedures();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (4)");
  Unit().ApplyProcedures(false);
  EXPECT_EQ(unit_traces_, kStartAndCommitTraces);
  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{4}));

  // A commit with nothing to commit fails; the group still ends.
  unit_traces_.clear();
  EXPECT_THROW(Unit().ApplyProcedures(false), rtl::EDatabaseError);
  EXPECT_EQ(unit_traces_, (Lines{"Committing ApplyUpdates Transaction."}));
  EXPECT_EQ(Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
}

TEST_F(CEMUnitOfWorkTest, CancelUpdatesOutsideGroupOnlyEmptiesCaches) {
  AddReadRow(kQvOccupantLinksTable, {{"LINK_ID", std::int32_t{1}}});
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (3)");  // starts the transaction

  Unit().CancelUpdates();

  EXPECT_EQ(Cached(kQvOccupantLinksTable), 0);
  EXPECT_TRUE(Transaction().InTransaction());
  EXPECT_TRUE(unit_traces_.empty());
  Transaction().Rollback();
}

TEST_F(CEMUnitOfWorkTest, CancelUpdatesInGroupEndsTheGroupUncommitted) {
  Unit().StartUpdates();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (3)");
  Unit().CancelUpdates();
  EXPECT_FALSE(Unit().ApplyUpdatesUseTransaction());

  // A later partial apply does not commit the cancelled work.
  Unit().ApplyImageTools();
  EXPECT_TRUE(CommittedLinkIds().empty());
}

TEST_F(CEMUnitOfWorkTest, PartialApplyInProcedureGroupJoinsAndCommitsIt) {
  Unit().StartProcedures();
  Exec("insert into QV_OCCUPANT_LINKS (LINK_ID) values (9)");

  Unit().ApplyImageTools();

  EXPECT_EQ(CommittedLinkIds(), (std::vector<int>{9}));
}

TEST_F(CEMUnitOfWorkTest, PartialApplyRunsItsPassesThenEmptiesUnkeptCaches) {
  // Tables named in ApplyCemSetupTools. CEMOCC is not part of the apply.
  Seed({"insert into CEMEMPLY (EMPNBR, EMPLNAME) values (1, 'Old')",
        "insert into CEMEMPLY (EMPNBR, EMPLNAME) values (2, 'Baker')",
        "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE) values ('Old')",
        "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE) values ('Sexton')"});
  AddReadRow(kCememplyTable, {{"EMPNBR", std::int32_t{1}}, {"EMPLNAME", std::string("Old")}});
  Working(kCememplyTable).Delete(0);
  TableModel* employee =
      AddReadRow(kCememplyTable, {{"EMPNBR", std::int32_t{2}}, {"EMPLNAME", std::string("Baker")}});
  employee->SetColumn(kCememplyTable.IndexOf("EMPLNAME"), std::string("Carter"));
  AddReadRow(kQvEmployeePositionsTable, {{"EMPLOYEE_POSITION_CODE", std::string("Old")}});
  Working(kQvEmployeePositionsTable).Delete(0);
  AddReadRow(kQvEmployeePositionsTable, {{"EMPLOYEE_POSITION_CODE", std::string("Sexton")}});
  AddNewRow(kQvEmployeePositionsTable, {{"EMPLOYEE_POSITION_CODE", std::string("Clerk")}});
  store_->SetKeepCache(kQvEmployeePositionsTable, true);
  AddReadRow(kCemoccTable, {{"OCCCEMCODE", std::string("A")}});
  AddNewRow(kCemoccTable, {{"OCCCEMCODE", std::string("B")}});

  Unit().ApplyCemSetupTools();

  const Lines expected = {"delete CEMEMPLY", "delete QV_EMPLOYEE_POSITIONS",
                          "insert QV_EMPLOYEE_POSITIONS", "update CEMEMPLY"};
  EXPECT_EQ(StatementKinds(TakeStatements()), expected);
  EXPECT_EQ(Committed("select EMPLNAME from CEMEMPLY"), Lines{"Carter"});
  EXPECT_EQ(Committed("select EMPLOYEE_POSITION_CODE from QV_EMPLOYEE_POSITIONS order by 1"),
            (Lines{"Clerk", "Sexton"}));
  EXPECT_EQ(Cached(kCememplyTable), 0);
  EXPECT_EQ(Working(kQvEmployeePositionsTable).Count(), 2);  // kept
  EXPECT_EQ(Working(kCemoccTable).Count(), 2);               // not its table
  EXPECT_TRUE(unit_traces_.empty());
}

TEST_F(CEMUnitOfWorkTest, PartialApplyRefusesRowsWithTemporaryKeys) {
  TableModel* category =
      AddNewRow(kQvNoteCategoriesTable, {{"CODE", std::string("Care")}});  // the key -1

  try {
    Unit().ApplyNoteCategories();
    FAIL() << "a row with a temporary key was written";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_NE(e.Message().find("QV_NOTE_CATEGORIES"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("temporary key QV_CATEGORY_ID=-1"), std::string::npos)
        << e.Message();
  }
  EXPECT_TRUE(TakeStatements().empty());
  EXPECT_FALSE(Transaction().InTransaction());
  EXPECT_EQ(Working(kQvNoteCategoriesTable).Count(), 1);

  // With its final key the row is written.
  category->SetColumn(0, static_cast<std::int32_t>(store_->GenID("qv_note_category_ids", 1)));
  Unit().ApplyNoteCategories();
  EXPECT_EQ(StatementKinds(TakeStatements()), Lines{"insert QV_NOTE_CATEGORIES"});
}

// The update of the filters fails on a name too long for its column, after
// the delete pass wrote.
TEST_F(CEMUnitOfWorkTest, PartialApplyFailureRollsBackAndKeepsCaches) {
  Seed({"insert into SY_RPT_FILTERS (FILTER_ID, FILTER_NAME) values (1, 'Old')"});
  AddReadRow(kSyRptFiltersTable, {{"FILTER_ID", std::int32_t{1}}});
  Working(kSyRptFiltersTable).Delete(0);
  AddNewRow(kSyRptFiltersTable,
            {{"FILTER_ID", std::int32_t{2}}, {"FILTER_NAME", std::string(300, 'x')}});

  EXPECT_THROW(Unit().ApplySavedFilters(), ibx::EIBInterBaseError);

  EXPECT_EQ(StatementKinds(TakeStatements()),
            (Lines{"delete SY_RPT_FILTERS", "insert SY_RPT_FILTERS"}));
  EXPECT_EQ(Committed("select FILTER_ID from SY_RPT_FILTERS"), Lines{"1"});
  EXPECT_EQ(Working(kSyRptFiltersTable).Count(), 1);
  EXPECT_EQ(Pristine(kSyRptFiltersTable).Count(), 1);
  EXPECT_FALSE(Transaction().InTransaction());
}

TEST_F(CEMUnitOfWorkTest, PartialCancelsIgnoreKeepFlagsAndKeepOtherTables) {
  AddReadRow(kQvRolesTable, {{"ROLE_ID", std::int32_t{1}}});
  store_->SetKeepCache(kQvRolesTable, true);
  AddReadRow(kCemoccTable, {{"OCCCEMCODE", std::string("A")}});

  Unit().CancelContactTools();

  EXPECT_EQ(Cached(kQvRolesTable), 0);
  EXPECT_EQ(Working(kCemoccTable).Count(), 1);
}

TEST_F(CEMUnitOfWorkTest, CancelCemContactTableDropsOneRowOrAll) {
  const int contact_id = kQvContactsTable.IndexOf("CONTACT_ID");
  AddReadRow(kQvContactsTable, {{"CONTACT_ID", std::int32_t{10}}});
  AddReadRow(kQvContactsTable, {{"CONTACT_ID", std::int32_t{11}}});

  Unit().CancelCemContactTable(99);  // not cached: nothing changes
  EXPECT_EQ(Cached(kQvContactsTable), 4);

  Unit().CancelCemContactTable(10);
  ASSERT_EQ(Working(kQvContactsTable).Count(), 1);
  EXPECT_EQ(Working(kQvContactsTable).GetItem(0)->GetColumn(contact_id),
            ColumnValue(std::int32_t{11}));
  ASSERT_EQ(Pristine(kQvContactsTable).Count(), 1);
  EXPECT_EQ(Pristine(kQvContactsTable).GetItem(0)->GetColumn(contact_id),
            ColumnValue(std::int32_t{11}));

  Unit().CancelCemContactTable(-1);
  EXPECT_EQ(Cached(kQvContactsTable), 0);
}

// The unit of work of the real cemetery store (its ApplyUpdates), with the
// table engine's mutators made without a cascade.
class CEMUnitOfWorkStoreTest : public UnitOfWorkStoreTest {
 protected:
  void SetUp() override {
    UnitOfWorkStoreTest::SetUp();
    previous_factory_ =
        SetMutatorFactory([](TStorage& store, const TableDescriptor& table, TableModels& pristine,
                             TableModels& working) -> std::unique_ptr<zin::TCustomModelMutator> {
          return std::make_unique<TableMutator>(&store, table, &pristine, &working);
        });
    OpenStore();
  }
  void TearDown() override {
    store_.reset();
    SetMutatorFactory(std::move(previous_factory_));
    UnitOfWorkStoreTest::TearDown();
  }

 private:
  MutatorFactory previous_factory_;
};

TEST_F(CEMUnitOfWorkStoreTest, ApplyWithoutChangesTracesStartAndCommitAndEmptiesCaches) {
  AddReadRow(kQvOccupantLinksTable, {{"LINK_ID", std::int32_t{1}}});

  store_->ApplyUpdates();

  EXPECT_EQ(unit_traces_, kStartAndCommitTraces);
  EXPECT_EQ(Working(kQvOccupantLinksTable).Count(), 0);
  EXPECT_EQ(Pristine(kQvOccupantLinksTable).Count(), 0);
  EXPECT_TRUE(CommittedNumbers("select LINK_ID from QV_OCCUPANT_LINKS").empty());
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

  EXPECT_EQ(CommittedNumbers("select OCCIDNBR from CEMOCC"), (std::vector<int>{1}));
  EXPECT_EQ(CommittedNumbers("select LINK_ID from QV_OCCUPANT_LINKS"), (std::vector<int>{50}));
  EXPECT_EQ(unit_traces_.back(), "ApplyUpdates Transaction *** Rolled Back ***.");
  // Everything stays pending; the new link keeps the final key it was given.
  EXPECT_EQ(Working(kCemoccTable).Count(), 1);
  EXPECT_EQ(Pristine(kCemoccTable).Count(), 1);
  EXPECT_EQ(Working(kQvOccupantLinksTable).Count(), 2);
  const std::int32_t final_key = std::get<std::int32_t>(new_link->GetColumn(link_id));
  EXPECT_GT(final_key, 0);

  // Corrected, the same changes apply with the same key.
  link->SetColumn(kQvOccupantLinksTable.IndexOf("LINK_CAPTION"), std::string("Memorial"));
  store_->ApplyUpdates();
  EXPECT_EQ(CommittedNumbers("select OCCIDNBR from CEMOCC"), (std::vector<int>{2}));
  EXPECT_EQ(CommittedNumbers("select LINK_ID from QV_OCCUPANT_LINKS order by LINK_ID"),
            (std::vector<int>{final_key, 50}));
}

}  // namespace
}  // namespace cem
