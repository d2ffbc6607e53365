/*
 * Checks the fresh-database fixture and its SQL script handling against a real embedded database.
 * Tests write through `RunSql` and read back through `Rows` or `SingleValue`, which open a
 * connection of their own, so what they compare is committed data, not the writer's view. The
 * fixture gives each test its own database, so tests can change rows and generators without regard
 * to order. The script splitter's test needs no database and compares plain lists of statements.
 */
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TestDatabase;

// The rows of a query on the database, columns joined by one blank.
std::vector<std::string> Rows(const TestDatabase& database, const std::string& select) {
  // The locals are destroyed in reverse order, so the query goes before its transaction and the
  // transaction before the connection. Keep this order of declaration.
  ibx::TIBDatabase connection;
  connection.SetDatabaseName(database.Path());
  connection.Open();
  ibx::TIBTransaction transaction(&connection);
  ibx::TIBSQL query(&connection);
  query.SetTransaction(&transaction);
  query.SetSQLText(select);
  std::vector<std::string> rows;
  for (query.ExecQuery(); !query.Eof(); query.Next()) {
    std::string row;
    // Trimming keeps the padding of fixed-width columns out of the expected texts. A blank inside
    // a value looks the same as the separator between columns.
    for (int i = 0; i < query.FieldCount(); ++i)
      row += (i == 0 ? "" : " ") + rtl::Trim(query.Fields(i).AsString());
    rows.push_back(row);
  }
  return rows;
}

// Throws on zero rows or on several, which GoogleTest reports as a failure of the calling test, so
// `rows[0]` is never read from an empty list.
std::string SingleValue(const TestDatabase& database, const std::string& select) {
  std::vector<std::string> rows = Rows(database, select);
  if (rows.size() != 1) throw std::runtime_error("expected one row from: " + select);
  return rows[0];
}

class TestDatabaseTest : public testsupport::DatabaseTest {};

TEST_F(TestDatabaseTest, MakesAnEmbeddedDatabaseFromTheSchema) {
  EXPECT_TRUE(fs::is_regular_file(DatabasePath()));
  // `gen_id` adds the step and returns the new value, so 1 here, and 5 for the step of 5 below,
  // show that both generators start at 0.
  EXPECT_EQ(SingleValue(Database(), "select gen_id(qv_occupant_link_ids, 1) from rdb$database"),
            "1");
  EXPECT_EQ(SingleValue(Database(), "select gen_id(SysGenerator, 5) from rdb$database"), "5");
  EXPECT_EQ(SingleValue(Database(), "select trim(rdb$character_set_name) from rdb$database"),
            "ISO8859_1");
  EXPECT_EQ(SingleValue(Database(), "select mon$page_size from mon$database"), "8192");
}

TEST_F(TestDatabaseTest, EachDatabaseIsAFreshCopy) {
  Database().RunSql(
      "select gen_id(cemstat_ids, 1) from rdb$database;"
      "insert into QV_OCCUPANT_LINKS (LINK_ID, OCCCEMCODE) values (1, 'A');");
  TestDatabase other;
  EXPECT_NE(other.Path(), DatabasePath());
  // Generator changes are not undone by a rollback and live in the database file. The first
  // database's generator already stands at 1, so a shared file would answer 2 here.
  EXPECT_EQ(SingleValue(other, "select gen_id(cemstat_ids, 1) from rdb$database"), "1");
  EXPECT_EQ(SingleValue(other, "select count(*) from QV_OCCUPANT_LINKS"), "0");
  EXPECT_EQ(SingleValue(Database(), "select count(*) from QV_OCCUPANT_LINKS"), "1");
}

TEST_F(TestDatabaseTest, DestructorRemovesTheFolder) {
  std::string folder;
  {
    TestDatabase database;
    // Copied into a string declared outside the block, because `Folder()` returns a reference to a
    // member that ends with the object.
    folder = database.Folder();
    EXPECT_TRUE(fs::is_directory(folder));
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(TestDatabaseTest, RunSqlThrowsOnAFailedStatement) {
  EXPECT_THROW(Database().RunSql("select no_such_column from rdb$database;"), std::runtime_error);
  EXPECT_THROW(Database().RunSql("select gen_id(no_such_ids, 1) from rdb$database;"),
               std::runtime_error);
}

TEST_F(TestDatabaseTest, RunSqlStopsAtAFailedStatementAndKeepsNothingSinceTheLastCommit) {
  EXPECT_THROW(Database().RunSql("insert into QV_OCCUPANT_LINKS (LINK_ID) values (1);"
                                 "commit;"
                                 "insert into QV_OCCUPANT_LINKS (LINK_ID) values (2);"
                                 "insert into no_such_table values (3);"
                                 "insert into QV_OCCUPANT_LINKS (LINK_ID) values (4);"),
               std::runtime_error);
  // Row 1 was committed, row 2 is rolled back by the failure, and row 4 is never reached.
  EXPECT_EQ(SingleValue(Database(), "select list(LINK_ID) from QV_OCCUPANT_LINKS"), "1");
}

// Definitions are committed at once, as isql does, so that the statements
// after them can use them; SET TERM lets a trigger body hold semicolons.
TEST_F(TestDatabaseTest, RunSqlUsesDefinitionsMadeEarlierInTheSameText) {
  Database().RunSql(
      "create table seeded (id integer, note varchar(20));\n"
      "set term ^ ;\n"
      "create trigger seeded_note for seeded before insert as\n"
      "begin new.note = 'a;b -- kept'; end^\n"
      "set term ; ^\n"
      "insert into seeded (id) values (1); -- a comment; not a statement\n"
      "/* neither; is this */ insert into seeded (id) values (2);");
  // Both rows carry the trigger's text, so the trigger existed before the first insert, and the
  // `;` and `--` inside its quotes were kept.
  EXPECT_EQ(Rows(Database(), "select id, note from seeded order by id"),
            (std::vector<std::string>{"1 a;b -- kept", "2 a;b -- kept"}));
}

TEST(SplitSqlScriptTest, SplitsAtTheTerminatorOutsideQuotesAndComments) {
  struct Case {
    std::string_view script;
    std::vector<std::string> statements;
  };
  // The cases cover a last statement without a terminator, a doubled quote inside a literal, an
  // empty statement that yields nothing, and a block whose inner `;` stays while `^` is the
  // terminator.
  const Case kCases[] = {
      {"select 1 from t; select 2 from t", {"select 1 from t", "select 2 from t"}},
      {"insert into t values ('x;''y'); ;  ", {"insert into t values ('x;''y')"}},
      {"select \"a;b\" from t;", {"select \"a;b\" from t"}},
      {"-- only a comment;\n/* and; another */", {}},
      {"SET TERM ^ ;\nexecute block as begin exit; end^\nSET TERM ; ^\ncommit;",
       {"execute block as begin exit; end", "commit"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(testsupport::SplitSqlScript(c.script), c.statements);
  }
}

// The shadow table records a link's occupant after the link is deleted or moved
// to another occupant, so that the incremental web export sees the change.
TEST_F(TestDatabaseTest, ShadowTableRecordsDeletesAndKeyChanges) {
  // The caption update leaves no shadow row. Changing OCCIDNBR from 7 to 8 records the old key 7,
  // and the delete then records 8, which gives two rows.
  Database().RunSql(
      "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, OCCCEMCODE, OCCIDNBR, OCCLEVEL)"
      "  values (1, 'Memorial', 'A', 7, 2);"
      "update QV_OCCUPANT_LINKS set LINK_CAPTION = 'Page' where LINK_ID = 1;"
      "update QV_OCCUPANT_LINKS set OCCIDNBR = 8 where LINK_ID = 1;"
      "delete from QV_OCCUPANT_LINKS where LINK_ID = 1;");
  std::vector<std::string> rows = Rows(
      Database(),
      "select OCCCEMCODE, OCCIDNBR, OCCLEVEL, iif(DELETEDATE is null, 'no', 'yes')"
      "  from qv_occupant_links_Del order by OCCIDNBR");
  EXPECT_EQ(rows, (std::vector<std::string>{"A 7 2 yes", "A 8 2 yes"}));
}

TEST_F(TestDatabaseTest, MakeDatabaseRefusesAnExistingFile) {
  // `SetUp` has already made the file at this path, so the tool must refuse it.
  testsupport::ProcessResult run =
      testsupport::RunProcess({testsupport::MakeDatabasePath(), DatabasePath()});
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.output.find("already exists"), std::string::npos) << run.output;
  EXPECT_EQ(SingleValue(Database(), "select count(*) from QV_OCCUPANT_LINKS"), "0");
}

}  // namespace
