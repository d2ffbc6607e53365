// The stored texts shown in place of raw database errors, and what a
// database name given to the desktop names.
#include "cem/rules/CEMExceptionMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cem/rules/CEMDatabaseNames.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/utils/IniFiles.h"
#include "rtl/StringList.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// Checks the lookup of stored error texts and the test for local database names. The fixture
// stores three texts for one constraint, and its test opens a connection to that database and
// reads them back by constraint and action. Where several rows fit, the one with the lowest number
// is expected. The name test needs no database and runs without the fixture.
class CEMExceptionMessagesTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    testsupport::DatabaseTest::SetUp();
    // Row 7 goes in before row 5, so a lookup that took rows in insertion order would fail the
    // blank action case. Row 9 repeats the constraint and action of row 5 to make a tie.
    Database().RunSql(
        "insert into SY_EXC_MESSAGES values (7, 'Graves', 'Deed', 'I', 'FK_CEMPLOT_DEED', "
        "'The deed does not exist.');"
        "insert into SY_EXC_MESSAGES values (5, 'Graves', 'Deed', 'D', 'FK_CEMPLOT_DEED', "
        "'The grave names a deed.');"
        "insert into SY_EXC_MESSAGES values (9, 'Graves', 'Deed', 'D', 'FK_CEMPLOT_DEED', "
        "'A later text.');");
  }
};

TEST_F(CEMExceptionMessagesTest, ReadsTheFirstStoredTextOfTheConstraintAndAction) {
  testsupport::ScopedMonitoringSwitch monitoring;
  zin::TIniFile ini(Database().Folder() + "/app.ini");
  zin::TZinIbxDataModule connection(&ini, &ini);
  EXPECT_EQ(ReadExceptionUserMessage(connection, "FK_CEMPLOT_DEED", ""), std::nullopt)
      << "not connected: nothing is read";
  connection.SetUseSchemaManager(false);
  rtl::TStringList params;
  params.Add("USERNAME=SYSDBA");
  params.Add("DATABASENAME=" + DatabasePath());
  connection.Open(params);

  struct Case {
    const char* constraint;
    const char* action;
    std::optional<std::string> message;
  };
  // Action D fits rows 5 and 9, and a blank action fits all three; both give row 5. U fits none,
  // although the constraint has texts. The apostrophe in O'BRIEN would end a quoted SQL literal
  // early, so that name must give no text rather than an SQL error.
  const Case cases[] = {
      {"FK_CEMPLOT_DEED", "D", "The grave names a deed."},
      {"FK_CEMPLOT_DEED", "I", "The deed does not exist."},
      {"FK_CEMPLOT_DEED", "", "The grave names a deed."},
      {"FK_CEMPLOT_DEED", "U", std::nullopt},
      {"O'BRIEN", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.constraint) + "/" + c.action);
    EXPECT_EQ(ReadExceptionUserMessage(connection, c.constraint, c.action), c.message);
  }
}

TEST(CEMDatabaseNamesTest, OnlyAFileNameNamesALocalDatabase) {
  struct Case {
    const char* name;
    bool local;
  };
  // A slash alone does not make a name remote, as relative/cem.fdb shows; a host before a colon
  // does, with or without a port.
  const Case cases[] = {
      {"/var/lib/data/cem.fdb", true},
      {"relative/cem.fdb", true},
      {"db1:/data/cem.fdb", false},
      {"db1/3051:/data/cem.fdb", false},
      {"\\\\server\\data\\cem.fdb", false},  // refused: named pipes do not exist here
      {"  ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NamesLocalDatabaseFile(c.name), c.local);
  }
}

}  // namespace
}  // namespace cem
