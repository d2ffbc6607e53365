// The warning after a database was opened whose schema test found
// duplicate occupants.
#include "cem/ui/base/CEMAfterSchemaDialogExecUnit.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/rules/RulesTestSupport.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

// The SQL quotes are part of the value, because EventRow inserts the process as it stands.
constexpr const char* kSchemaProcess = "'{DAF9908A-F326-47E3-BBAA-4D35132A17A6}'";

// Builds one log entry, with values matched to the table's columns by position. Sub-category and
// description get their quotes here but no escaping, so an apostrophe in them would break the
// statement.
std::string EventRow(int id, const std::string& process, const char* sub_category,
                     const char* description) {
  return "insert into SY_EVT_ENTRIES values (" + std::to_string(id) +
         ", '2024-05-01 10:00:00', 'SYSDBA', " + process + ", 'W', 'Schema', 'Update', '" +
         sub_category + "', '" + description + "');";
}

using CEMAfterSchemaDialogExecTest = RulesStoreTest;

TEST_F(CEMAfterSchemaDialogExecTest, WarnsOnlyWhenTheSchemaTestFoundDuplicates) {
  struct Case {
    const char* name;
    std::string rows;
    bool warns;
  };
  // Each quiet case with a row differs from the warning one in a single field: description,
  // process or sub-category. A check that ignored one of them would fail on exactly that case.
  const Case cases[] = {
      {"empty log", "", false},
      {"nothing found",
       EventRow(1, kSchemaProcess, "Duplicate Occupant Test", "No duplicate occupants found"),
       false},
      {"another process",
       EventRow(2, "'{00000000-0000-0000-0000-000000000001}'", "Duplicate Occupant Test",
                "Duplicate occupants found"),
       false},
      {"another test", EventRow(3, kSchemaProcess, "Index Test", "Duplicate occupants found"),
       false},
      {"found", EventRow(4, kSchemaProcess, "Duplicate Occupant Test", "Duplicate occupants found"),
       true},
  };
  OpenStore();
  // Rows stay in the log from case to case, so the ids must differ and the warning case has to
  // come last; a quiet case after it would still find its entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.rows.empty()) Database().RunSql(c.rows);
    // Made anew for each case, so the count starts from zero.
    zin::ScopedRecordingDialogs dialogs;
    TCEMAfterSchemaDialogExec(Store()).Execute();
    // Stops the test on a wrong count, since the lines below read the first record.
    ASSERT_EQ(dialogs->Count(), c.warns ? 1 : 0);
    if (!c.warns) continue;
    const zin::MessageDialogRequest& shown = dialogs->Records()[0].message;
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(shown.text.rfind("A problem with your grave record database has been detected "
                               "(Error 12492).\r\n\r\n",
                               0),
              0u);
    EXPECT_EQ(shown.dlg_type, zin::TMsgDlgType::mtWarning);
    EXPECT_EQ(shown.buttons, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
  }
}

TEST_F(CEMAfterSchemaDialogExecTest, TheWarningReleasesTheScreenLock) {
  Database().RunSql(
      EventRow(1, kSchemaProcess, "Duplicate Occupant Test", "Duplicate occupants found"));
  OpenStore();
  zin::ScopedRecordingDialogs dialogs;
  zin::TZinLockWindow& lock = zin::ZinLockWindow();
  // Two locks, so that releasing just one would leave the count at 1 and the screen still locked.
  lock.PushScreen();
  lock.PushScreen();
  TCEMAfterSchemaDialogExec(Store()).Execute();
  EXPECT_EQ(lock.Count(), 0);
  EXPECT_FALSE(lock.Locked());
  EXPECT_EQ(dialogs->Count(), 1);
}

TEST_F(CEMAfterSchemaDialogExecTest, AClosedStoreIsNotRead) {
  zin::ScopedRecordingDialogs dialogs;
  // The store was never opened here: Execute has to return without a query and without a dialog.
  TCEMAfterSchemaDialogExec(Store()).Execute();
  EXPECT_EQ(dialogs->Count(), 0);
}

}  // namespace
}  // namespace cem
