#include "commons/ibexpress/ZinSqlScriptRuns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "commons/ibexpress/ConnectedModuleTest.h"
#include "commons/ibexpress/IbxSqlScriptInterpreter.h"

namespace zin {
namespace {

class ZinSqlScriptRunsTest : public ibexpresstest::ConnectedModuleTest {
 protected:
  std::string Script(const std::string& text) {
    const std::string file = Database().Folder() + "/run.sql";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  static std::string Insert(const std::string& category) {
    return "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, "
           "ENTRY_DESCRIPTION) values ('I', 'patch', '" +
           category + "', 'x')";
  }
  // Leaves a row pending on the connection's default transaction.
  void PendOnDefaultTransaction(const std::string& category) {
    ibx::TIBQuery query(&connection_->IBDatabase());
    query.SQL().Add(Insert(category));
    query.ExecSQL();
  }
};

TEST_F(ZinSqlScriptRunsTest, AScriptRunsOnItsOwnTransactionAndAnAbortTakesBackItsOwnWorkOnly) {
  PendOnDefaultTransaction("pending");
  TIbxSqlScriptInterpreter interpreter;
  interpreter.SetFileName(Script(Insert("ran") + "#\n"));
  ExecuteScriptOnOwnTransaction(*connection_, interpreter);
  EXPECT_EQ(Count("select count(*) from SY_EVT_ENTRIES where ENTRY_CATEGORY = 'ran'"), 1);

  // A statement the interpreter cannot skip stops the run.
  interpreter.SetFileName(Script(Insert("lost") + "#\nselect * from NO_SUCH_TABLE#\n"));
  interpreter.SetOnExecutionError(
      [](TIbxSqlScriptInterpreter*, const rtl::EDatabaseError&,
         TIbxSQLScriptRecoveryAction& action) { action = TIbxSQLScriptRecoveryAction::raAbort; });
  EXPECT_ANY_THROW(ExecuteScriptOnOwnTransaction(*connection_, interpreter));
  EXPECT_EQ(Count("select count(*) from SY_EVT_ENTRIES where ENTRY_CATEGORY = 'lost'"), 0);

  // Neither run committed nor rolled back the default transaction's work.
  ASSERT_TRUE(connection_->IBTransaction().Active());
  connection_->IBTransaction().Commit();
  EXPECT_EQ(Count("select count(*) from SY_EVT_ENTRIES where ENTRY_CATEGORY = 'pending'"), 1);
}

TEST_F(ZinSqlScriptRunsTest, ARunIsRecordedWithItsEventAndNoPassword) {
  SqlScriptRunRecord run;
  run.file_name = "/scripts/users.sql";
  run.script_text = "create user NOBODY password 'Secr3t'#\n";
  run.successful = false;
  run.error_text = "Error:refused";
  run.event_process = "{RUN}";
  run.event_type = "W";
  run.event_source = "QVDesktop";
  run.event_description = "SQL Script ran with errors: " + std::string(300, 'x');
  RecordSqlScriptRun(*connection_, run);
  EXPECT_EQ(Text("select SQL_FILENAME || '|' || SQL_SUCCESSFUL_YN || '|' || SQL_STATEMENT || '|' "
                 "|| SQL_ERROR_TEXT from sy_sql_scripts"),
            "/scripts/users.sql|n|create user NOBODY password '***'#\n|Error:refused");
  EXPECT_EQ(Text("select ENTRY_PROCESS || ENTRY_TYPE || ENTRY_SOURCE || ENTRY_CATEGORY || "
                 "ENTRY_SUBCATEGORY from SY_EVT_ENTRIES"),
            "{RUN}WQVDesktopSQL ScriptRun");
  // The description is cut to the column's length.
  EXPECT_EQ(Text("select ENTRY_DESCRIPTION from SY_EVT_ENTRIES"),
            run.event_description.substr(0, 255));
}

TEST_F(ZinSqlScriptRunsTest, AScriptRunOnTheDefaultTransactionIsCommittedWithWhatWasPending) {
  PendOnDefaultTransaction("pending");
  RunScriptCommitted(*connection_, Script(Insert("ran") + "#\n"));
  EXPECT_FALSE(connection_->IBTransaction().Active());
  EXPECT_EQ(Count("select count(*) from SY_EVT_ENTRIES where ENTRY_CATEGORY in ('pending', 'ran')"),
            2);
}

}  // namespace
}  // namespace zin
