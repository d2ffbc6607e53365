// The database keeps the last-edit stamp and user of every written row current
// and records every deleted key in the table's _Del shadow table, so that the
// incremental web export sees each change, also one made by plain SQL. It
// keeps the upper-case copies of text columns and posts an event per table
// after every committed change.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBEvents.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/DateTime.h"
#include "support/TestDatabase.h"

namespace {

constexpr double kSecond = 1.0 / 86400.0;

class SchemaTriggersTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    db_.SetDatabaseName(DatabasePath());
    db_.Params().Add("user_name=SYSDBA");
    db_.SetLoginPrompt(false);
    db_.Open();
  }
  void TearDown() override {
    if (db_.Connected()) db_.Close();
    DatabaseTest::TearDown();
  }

  // Runs one statement on a transaction of its own and commits.
  void Exec(const std::string& text) {
    ibx::TIBTransaction transaction(&db_);
    ibx::TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    sql.SetParamCheck(false);
    transaction.StartTransaction();
    sql.SetSQLText(text);
    sql.ExecQuery();
    sql.Close();
    transaction.Commit();
  }

  // The last-edit stamp and user of the rows of `table` that `where` selects.
  struct Stamp {
    rtl::TDateTime date = 0;
    std::string user;
  };
  std::vector<Stamp> Stamps(const std::string& table, const std::string& where) {
    std::vector<Stamp> stamps;
    ibx::TIBTransaction transaction(&db_);
    ibx::TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    transaction.StartTransaction();
    sql.SetSQLText("select LASTEDITDATE, LASTEDITUSER from " + table + " where " + where);
    sql.ExecQuery();
    while (!sql.Eof()) {
      stamps.push_back({sql.Fields(0).AsDateTime(), sql.Fields(1).AsString()});
      sql.Next();
    }
    sql.Close();
    transaction.Commit();
    return stamps;
  }
  Stamp OneStamp(const std::string& table, const std::string& where) {
    std::vector<Stamp> stamps = Stamps(table, where);
    EXPECT_EQ(stamps.size(), 1u) << table << " where " << where;
    return stamps.empty() ? Stamp{} : stamps[0];
  }

  // The rows of a query, each as its columns' texts joined by "|".
  std::vector<std::string> Rows(const std::string& select) {
    std::vector<std::string> rows;
    ibx::TIBTransaction transaction(&db_);
    ibx::TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    transaction.StartTransaction();
    sql.SetSQLText(select);
    sql.ExecQuery();
    while (!sql.Eof()) {
      std::string row;
      for (int i = 0; i < sql.FieldCount(); ++i)
        row += (i == 0 ? "" : "|") + sql.Fields(i).AsString();
      rows.push_back(row);
      sql.Next();
    }
    sql.Close();
    transaction.Commit();
    return rows;
  }

  ibx::TIBDatabase db_;
};

// One row of each stamped and shadowed table: how to write it, find it, change
// a column that is neither key nor stamp, and what its shadow row records.
struct TableCase {
  const char* table;
  const char* insert;
  const char* where;
  const char* change;
  const char* shadow_select;
  const char* shadow_row;
};
constexpr TableCase kTables[] = {
    {"CEMOCC", "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL) values ('A', 7, 1)",
     "OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL = 1", "OCCLNAME = 'Smith'",
     "select OCCCEMCODE, OCCIDNBR, OCCLEVEL from CemOcc_Del", "A|7|1"},
    {"CEMPLOT",
     "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) "
     "values ('A', 'S', '001', '002', '0000000000000', '0000000000000')",
     "LEVEL1 = 'S' and LEVEL2 = '001'", "MEMPLACEDBY = 'Stone Co'",
     "select LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5 from CemPlot_Del",
     "S|001|002|0000000000000|0000000000000"},
    {"CEMDEED", "insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('A', '010')",
     "DEEDCEMCODE = 'A' and DEEDNBR = '010'", "NOTES = 'Paid in full'",
     "select DEEDCEMCODE, DEEDNBR from CemDeed_Del", "A|010"},
    {"QV_OCCUPANT_LINKS",
     "insert into QV_OCCUPANT_LINKS (LINK_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (5, 'A', 7, "
     "1)",
     "LINK_ID = 5", "LINK_URL = 'http://a.example'",
     "select OCCCEMCODE, OCCIDNBR, OCCLEVEL from qv_occupant_links_Del", "A|7|1"},
};

TEST_F(SchemaTriggersTest, EveryInsertAndUpdateGetsAFreshStampUnlessItSetsOneOfItsOwn) {
  const rtl::TDateTime written = rtl::EncodeDateTime(2015, 3, 4, 14, 30, 0);
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.table);
    rtl::TDateTime before = rtl::Now() - kSecond;
    Exec(c.insert);
    Stamp stamp = OneStamp(c.table, c.where);
    EXPECT_GE(stamp.date, before);
    EXPECT_LE(stamp.date, rtl::Now() + kSecond);
    EXPECT_EQ(stamp.user, "SYSDBA");

    Exec(std::string("update ") + c.table +
         " set LASTEDITDATE = '2015-03-04 14:30:00', LASTEDITUSER = 'ANN' where " + c.where);
    stamp = OneStamp(c.table, c.where);
    EXPECT_NEAR(stamp.date, written, 0.001 * kSecond) << "a stamp the update sets is kept";
    EXPECT_EQ(stamp.user, "ANN");

    before = rtl::Now() - kSecond;
    Exec(std::string("update ") + c.table + " set " + c.change + " where " + c.where);
    stamp = OneStamp(c.table, c.where);
    EXPECT_GE(stamp.date, before) << "an update that leaves the stamp gets a fresh one";
    EXPECT_EQ(stamp.user, "SYSDBA");
  }
}

TEST_F(SchemaTriggersTest, InsertReplacesOnlyAnUnsetStampOrUser) {
  struct Case {
    const char* stamp;
    const char* user;
    bool fresh_stamp;
    const char* stored_user;
  };
  constexpr Case kCases[] = {
      {"'1899-12-30 00:00:00'", "'BOB'", true, "BOB"},  // a new occupant's unset stamp
      {"'0100-01-01 00:00:00'", "''", true, "SYSDBA"},  // the blank date
      {"null", "null", true, "SYSDBA"},
      {"'2015-03-04 14:30:00'", "'ANN'", false, "ANN"},  // an import's own stamp
  };
  int level = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stamp);
    ++level;
    const rtl::TDateTime before = rtl::Now() - kSecond;
    Exec(
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, LASTEDITDATE, LASTEDITUSER) "
        "values ('A', 1, " +
        std::to_string(level) + ", " + c.stamp + ", " + c.user + ")");
    const Stamp stamp = OneStamp("CEMOCC", "OCCLEVEL = " + std::to_string(level));
    if (c.fresh_stamp)
      EXPECT_GE(stamp.date, before);
    else
      EXPECT_NEAR(stamp.date, rtl::EncodeDateTime(2015, 3, 4, 14, 30, 0), 0.001 * kSecond);
    EXPECT_EQ(stamp.user, c.stored_user);
  }
}

TEST_F(SchemaTriggersTest, DeletingARowRecordsItsKeyAndTheDeleteDateInTheShadowTable) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.table);
    Exec(c.insert);
    EXPECT_TRUE(Rows(c.shadow_select).empty()) << "an insert records nothing";
    const rtl::TDateTime before = rtl::Now() - kSecond;
    Exec(std::string("delete from ") + c.table + " where " + c.where);
    EXPECT_EQ(Rows(c.shadow_select), std::vector<std::string>{c.shadow_row});
    const std::string shadow_table =
        std::string(c.shadow_select).substr(std::string(c.shadow_select).rfind(' ') + 1);
    ibx::TIBTransaction transaction(&db_);
    ibx::TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    transaction.StartTransaction();
    sql.SetSQLText("select DELETEDATE from " + shadow_table);
    sql.ExecQuery();
    ASSERT_FALSE(sql.Eof());
    EXPECT_GE(sql.Fields(0).AsDateTime(), before);
    EXPECT_LE(sql.Fields(0).AsDateTime(), rtl::Now() + kSecond);
    sql.Close();
    transaction.Commit();
  }
}

TEST_F(SchemaTriggersTest, MovingAGraveRecordsItsOldLocationAndOtherUpdatesRecordNothing) {
  Exec(kTables[1].insert);
  Exec("update CEMPLOT set MEMPLACEDBY = 'Stone Co', CODE = 'B' where LEVEL1 = 'S'");
  EXPECT_TRUE(Rows("select LEVEL1 from CemPlot_Del").empty())
      << "CODE is no part of the key: the grave is still where it was";
  Exec("update CEMPLOT set LEVEL3 = '003' where LEVEL1 = 'S'");
  EXPECT_EQ(Rows("select LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5 from CemPlot_Del"),
            std::vector<std::string>{"S|001|002|0000000000000|0000000000000"});

  Exec(kTables[0].insert);
  Exec("update CEMOCC set OCCIDNBR = 9 where OCCIDNBR = 7");
  EXPECT_EQ(Rows("select OCCCEMCODE, OCCIDNBR, OCCLEVEL from CemOcc_Del"),
            std::vector<std::string>{"A|7|1"});
}

TEST_F(SchemaTriggersTest, UpperCopiesFollowTheirBaseOnEveryWriteAndKeepTheirValueWhenItIsNull) {
  // The given copies are wrong on purpose: the database recomputes them.
  Exec(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCLNAME_UPPER, RELATIVES, "
      "RELATIVES_UPPER, FNRLHOMENAME_DN, FNRLHOMENAME_UPPER_DN, INTERMENT, INTERMENT_UPPER) "
      "values ('A', 7, 1, 'McDonald', 'stale', 'Ann and Bob', 'stale', 'Oak Home', 'stale', null, "
      "'kept')");
  const std::string select =
      "select OCCLNAME_UPPER, RELATIVES_UPPER, FNRLHOMENAME_UPPER_DN, INTERMENT_UPPER "
      "from CEMOCC where OCCIDNBR = 7";
  EXPECT_EQ(Rows(select), std::vector<std::string>{"MCDONALD|ANN AND BOB|OAK HOME|kept"})
      << "a NULL base leaves its copy as given";

  // A copied row that carries the old copy gets the copy of its new base.
  Exec(
      "update CEMOCC set OCCLNAME = 'Smith', OCCLNAME_UPPER = 'MCDONALD', INTERMENT = 'i-12' "
      "where OCCIDNBR = 7");
  EXPECT_EQ(Rows(select), std::vector<std::string>{"SMITH|ANN AND BOB|OAK HOME|I-12"});
  // An update of another column recomputes a copy set apart from its base.
  Exec("update CEMOCC set OCCLNAME_UPPER = 'x' where OCCIDNBR = 7");
  Exec("update CEMOCC set OCCFNAME = 'Ann' where OCCIDNBR = 7");
  EXPECT_EQ(Rows("select OCCLNAME_UPPER, OCCFNAME_UPPER from CEMOCC"),
            std::vector<std::string>{"SMITH|ANN"});
}

TEST_F(SchemaTriggersTest, EveryCommittedChangeOfACachedTablePostsItsEvent) {
  ibx::TIBEvents events(&db_);
  events.Events().Add("cemstat");
  events.Events().Add("cemocc");
  events.RegisterEvents();  // takes the first answer, which only sets the baseline
  std::map<std::string, int> seen;
  events.SetOnEventAlert([&](const std::string& name, int count) { seen[name] += count; });
  // Waits until `name` has been seen (or five seconds passed), then reports
  // and forgets what was seen.
  auto deliver = [&](const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!seen.contains(name) && std::chrono::steady_clock::now() < deadline) {
      if (events.WaitForEvents(std::chrono::milliseconds(100))) events.ProcessEvents();
    }
    std::map<std::string, int> result;
    result.swap(seen);
    return result;
  };

  Exec("insert into CEMSTAT (STATUSCODE, STATUSNAME) values (77, 'Sold')");
  EXPECT_EQ(deliver("cemstat"), (std::map<std::string, int>{{"cemstat", 1}}));
  Exec("update CEMSTAT set STATUSNAME = 'Open' where STATUSCODE = 77");
  EXPECT_EQ(deliver("cemstat"), (std::map<std::string, int>{{"cemstat", 1}}));
  Exec("delete from CEMSTAT where STATUSCODE = 77");
  EXPECT_EQ(deliver("cemstat"), (std::map<std::string, int>{{"cemstat", 1}}));

  // A rolled-back change posts nothing; another table posts its own name.
  {
    ibx::TIBTransaction transaction(&db_);
    ibx::TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    transaction.StartTransaction();
    sql.SetSQLText("insert into CEMSTAT (STATUSCODE) values (78)");
    sql.ExecQuery();
    sql.Close();
    transaction.Rollback();
  }
  Exec(kTables[0].insert);
  EXPECT_EQ(deliver("cemocc"), (std::map<std::string, int>{{"cemocc", 1}}));
  events.UnRegisterEvents();
}

}  // namespace
