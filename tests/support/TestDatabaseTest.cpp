#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TestDatabase;

// The values of isql's tabular output, one entry per row, columns joined by
// one blank: the lines below the "===" rule, trimmed.
std::vector<std::string> Rows(const std::string& output) {
  std::vector<std::string> rows;
  std::istringstream lines(output);
  std::string line;
  bool below_rule = false;
  while (std::getline(lines, line)) {
    if (line.rfind("===", 0) == 0) {
      below_rule = true;
      continue;
    }
    if (!below_rule) continue;
    std::istringstream words(line);
    std::string word, row;
    while (words >> word) row += (row.empty() ? "" : " ") + word;
    if (row.empty()) {
      below_rule = false;  // a blank line ends a result
      continue;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string SingleValue(const TestDatabase& database, const std::string& select) {
  std::vector<std::string> rows = Rows(database.RunSql(select));
  if (rows.size() != 1) throw std::runtime_error("expected one row from: " + select);
  return rows[0];
}

class TestDatabaseTest : public testsupport::DatabaseTest {};

TEST_F(TestDatabaseTest, MakesAnEmbeddedDatabaseFromTheSchema) {
  EXPECT_TRUE(fs::is_regular_file(DatabasePath()));
  EXPECT_EQ(SingleValue(Database(), "select gen_id(qv_occupant_link_ids, 1) from rdb$database;"),
            "1");
  EXPECT_EQ(SingleValue(Database(), "select gen_id(SysGenerator, 5) from rdb$database;"), "5");
  EXPECT_EQ(SingleValue(Database(), "select trim(rdb$character_set_name) from rdb$database;"),
            "ISO8859_1");
  EXPECT_EQ(SingleValue(Database(), "select mon$page_size from mon$database;"), "8192");
}

TEST_F(TestDatabaseTest, EachDatabaseIsAFreshCopy) {
  Database().RunSql(
      "select gen_id(cemstat_ids, 1) from rdb$database;"
      "insert into QV_OCCUPANT_LINKS (LINK_ID, OCCCEMCODE) values (1, 'A');");
  TestDatabase other;
  EXPECT_NE(other.Path(), DatabasePath());
  EXPECT_EQ(SingleValue(other, "select gen_id(cemstat_ids, 1) from rdb$database;"), "1");
  EXPECT_EQ(SingleValue(other, "select count(*) from QV_OCCUPANT_LINKS;"), "0");
  EXPECT_EQ(SingleValue(Database(), "select count(*) from QV_OCCUPANT_LINKS;"), "1");
}

TEST_F(TestDatabaseTest, DestructorRemovesTheFolder) {
  std::string folder;
  {
    TestDatabase database;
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

// The shadow table records a link's occupant after the link is deleted or moved
// to another occupant, so that the incremental web export sees the change.
TEST_F(TestDatabaseTest, ShadowTableRecordsDeletesAndKeyChanges) {
  Database().RunSql(
      "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, OCCCEMCODE, OCCIDNBR, OCCLEVEL)"
      "  values (1, 'Memorial', 'A', 7, 2);"
      "update QV_OCCUPANT_LINKS set LINK_CAPTION = 'Page' where LINK_ID = 1;"
      "update QV_OCCUPANT_LINKS set OCCIDNBR = 8 where LINK_ID = 1;"
      "delete from QV_OCCUPANT_LINKS where LINK_ID = 1;");
  std::vector<std::string> rows = Rows(Database().RunSql(
      "select OCCCEMCODE, OCCIDNBR, OCCLEVEL, iif(DELETEDATE is null, 'no', 'yes')"
      "  from qv_occupant_links_Del order by OCCIDNBR;"));
  EXPECT_EQ(rows, (std::vector<std::string>{"A 7 2 yes", "A 8 2 yes"}));
}

TEST_F(TestDatabaseTest, MakeDatabaseRefusesAnExistingFile) {
  testsupport::ProcessResult run =
      testsupport::RunProcess({testsupport::MakeDatabasePath(), DatabasePath()});
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.output.find("already exists"), std::string::npos) << run.output;
  EXPECT_EQ(SingleValue(Database(), "select count(*) from QV_OCCUPANT_LINKS;"), "0");
}

}  // namespace
