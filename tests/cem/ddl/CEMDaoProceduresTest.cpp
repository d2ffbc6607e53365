/*
 * Runs stored procedures of the data store against a test database and checks what they return,
 * what they commit and what they leave behind. Where rows are needed, a test inserts them through
 * the fixture's database before it opens the store, then compares returned values or reads the
 * tables back with Committed. One test also collects the statements the store's connection sends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ibx/IBMonitor.h"

namespace cem {
namespace {

class CEMDaoProceduresTest : public StoreDatabaseTest {
 protected:
  // Records the statements the store's connection runs.
  void TraceStatements(TStorage& store) {
    ibx::EnableMonitoring();
    // The callback holds this fixture, so it must not be called after the fixture is gone.
    // Statements run before it is set, such as those of opening the store, are not collected.
    store.Database().SetOnTrace(
        [this](ibx::TTraceFlag, const std::string& text) { traced_.push_back(text); });
  }

  std::vector<std::string> traced_;
};

TEST_F(CEMDaoProceduresTest, ASelectableProcedureSendsItsLinesAndReturnsTheValue) {
  Database().RunSql(
      "insert into CEMCF (CODE, NAME) values ('A', 'North');"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('A', 'D-7');");
  TStorage& store = OpenStore();
  TraceStatements(store);
  EXPECT_EQ(store.QvCountDeeds("A", "D-7"), 1);
  EXPECT_EQ(store.QvCountDeeds("A", "none"), 0);
  // One recorded text must contain the whole statement; either kind of line end is accepted.
  bool found = false;
  for (const std::string& text : traced_)
    found = found ||
            text.find("select \n  NROWS\n  from QV_COUNT_DEEDS\n( :CEM_CODE\n, :DEEDNBR\n)") !=
                std::string::npos ||
            text.find(
                "select \r\n  NROWS\r\n  from QV_COUNT_DEEDS\r\n( :CEM_CODE\r\n, :DEEDNBR\r\n)") !=
                std::string::npos;
  EXPECT_TRUE(found) << "the six lines of the statement";
}

TEST_F(CEMDaoProceduresTest, NumbersReservedOutsideAGroupAreCommitted) {
  TStorage& store = OpenStore();
  // Five numbers from an empty counter are 1 to 5, so the two drawn next are 6 and 7. A call
  // returns the first of its range and the counter row keeps the last, 7.
  EXPECT_EQ(store.CemcntrlNewId("A", 3, 5), 1);
  EXPECT_EQ(store.CemoccNewId("A", 2), 6) << "occupancies share the kind-3 counter";
  EXPECT_FALSE(store.Transaction().InTransaction());
  EXPECT_EQ(Committed("select CTRLHIGHNBR from CEMCNTRL where CTRLCEMCODE = 'A' and CTRLTYPE = 3"),
            Lines{"7"});
  EXPECT_EQ(store.CemdeedNewId("A", 1), 1) << "deeds count apart";
}

TEST_F(CEMDaoProceduresTest, ResultsBelongToTheStoreEvenWhenEmpty) {
  // The second occupant has no first name, which shows that the comma is left out with it.
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME) values ('A', 5, 1, "
      "'Smith', 'Ann');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME) values ('A', 5, 2, "
      "'Lee', '');");
  TStorage& store = OpenStore();
  const int before = store.ResultCount();

  TCemplotOccupantsResult* occupants = store.CemplotOccupants("A", 5);
  EXPECT_EQ(occupants->OccNames(), "Smith, Ann; Lee");
  EXPECT_EQ(occupants->FirstOccname(), "Smith, Ann");
  EXPECT_EQ(occupants->LastOccname(), "Lee");

  TQvGraveAliasesExecResult* none = store.QvGraveAliasesExec("Z", "", "", "", "");
  ASSERT_NE(none, nullptr) << "a procedure without a row still gives an (empty) object";
  EXPECT_EQ(none->Name(), "");

  TSyAthPrivilegeGrantsResultSet* first = store.SyAthPrivilegeGrants();
  TSyAthPrivilegeGrantsResultSet* second = store.SyAthPrivilegeGrants();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Count(), 0) << "no application users, no grants";
  // Four calls, four results: the occupants, the empty alias object and the two separate grant
  // sets. The store owns them, so the pointers above must not be used after ClearResults.
  EXPECT_EQ(store.ResultCount(), before + 4);
  store.ClearResults();
  EXPECT_EQ(store.ResultCount(), 0);
}

TEST_F(CEMDaoProceduresTest, AProcedureErrorRollsBackItsOwnTransactionAndPropagates) {
  TStorage& store = OpenStore();
  // The first argument is no table name, so the call must raise; the next procedure then shows
  // that the connection still works.
  EXPECT_THROW(store.CemCascadeUdfValues("CEMOCC; drop table CEMOCC", "UDA1", "'a'", "'b'"),
               rtl::EDatabaseError);
  EXPECT_FALSE(store.Transaction().InTransaction());
  EXPECT_EQ(store.SyStrDollarsToEnglish(rtl::Currency::FromDouble(125.5)),
            "One Hundred Twenty-Five and 50/100");
}

// The rename takes only the user-defined columns the catalogue lists: a key,
// a name, a setting, a column the catalogue lacks or one it marks as the
// system's own is refused and stays as it was.
TEST_F(CEMDaoProceduresTest, CascadeUdfValuesRefusesColumnsOutsideTheUserFieldCatalogue) {
  // The columns read back below hold the same word Red, so a rename that reached the wrong one
  // would show as Pink.
  Database().RunSql(R"sql(
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, UDA1)
  values ('A', 'Red', '1', '0', '0', '0', 'Red');
update QV_OPTIONS set WEBEXPORTPATH = 'Red';
insert into SYSFIELD (TABLENAME, FIELDNAME, SYSTEM) values ('CEMPLOT', 'LEVEL1', 'N');
update SYSFIELD set SYSTEM = 'Y' where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA2';
update CEMPLOT set UDA2 = 'Red';
)sql");
  TStorage& store = OpenStore();
  struct Case {
    const char* table;
    const char* field;
  };
  constexpr Case kRefused[] = {
      {"CEMPLOT", "LEVEL1"},  // catalogued by hand, but no user-defined column
      {"QV_OPTIONS", "WEBEXPORTPATH"},
      {"CEMPLOT", "UDA2"},  // the catalogue marks it as the system's
      {"CEMDEED", "UDA5"},  // deeds have four
      {"SYSFIELD", "FIELDNAME"},
      {"CEMPLOT", "UDA1\"; --"},
  };
  for (const Case& c : kRefused) {
    SCOPED_TRACE(std::string(c.table) + "." + c.field);
    EXPECT_THROW(store.CemCascadeUdfValues(c.table, c.field, "'Red'", "'Pink'"),
                 rtl::EDatabaseError);
  }
  EXPECT_EQ(Committed("select LEVEL1 || ' ' || UDA1 || ' ' || UDA2 from CEMPLOT"),
            Lines{"Red Red Red"});
  EXPECT_EQ(Committed("select WEBEXPORTPATH from QV_OPTIONS"), Lines{"Red"});

  // The accepted call differs in case and blanks from the catalogue's spelling, and it changes
  // UDA1 alone.
  store.CemCascadeUdfValues("cemplot", " uda1 ", "'Red'", "'Pink'");
  EXPECT_EQ(Committed("select LEVEL1 || ' ' || UDA1 || ' ' || UDA2 from CEMPLOT"),
            Lines{"Red Pink Red"});
}

}  // namespace
}  // namespace cem
