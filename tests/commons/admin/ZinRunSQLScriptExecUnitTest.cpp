/*
 * Runs SQL script files against a test database, first through the engine alone and then through
 * the wizard built on it. The engine's path is to validate the file, execute its statements split
 * at `#`, and record the run as a separate last step, which leaves one row in `sy_sql_scripts` and
 * one entry in the event log. The tests tell apart a statement that fails and is skipped, a run
 * that aborts and is rolled back, and a script refused before it starts. Results are read back
 * from the database, so they show what was really committed.
 */
#include "commons/admin/ZinRunSQLScriptExecUnit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <functional>
#include <vector>

#include "commons/admin/AdminTestSupport.h"
#include "commons/admin/ZinRunSQLScriptWizardFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

using uitest::Child;

class ZinRunSQLScriptExecTest : public admintest::ConnectedTest {
 protected:
  // Binary mode keeps line ends as written, so the recorded text can be compared exactly. A
  // repeated name overwrites the earlier file, which the tests that loop over cases depend on.
  std::string Script(const std::string& name, const std::string& text) {
    const std::string file = Database().Folder() + "/" + name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
};

TEST_F(ZinRunSQLScriptExecTest, ARunWithoutFailuresIsRecordedAsSuccessful) {
  // The doubled quote is SQL escaping, so the stored category is O'Neil, while the recorded script
  // must keep the text as it was typed, line end included.
  const std::string text =
      "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_DESCRIPTION) "
      "values ('I', 'patch', 'O''Neil', 'x')#\n";
  TZinRunSQLScriptExec exec(*module_);
  // The apostrophe in the file name checks that the name survives being written to both the script
  // record and the event log.
  exec.SQLFileName = Script("it's.sqlpatch", text);
  exec.Validate();
  exec.Execute();
  EXPECT_FALSE(exec.GetAnySQLErrors());
  // Executing does not record by itself; the outcome is known only afterwards, so this call has to
  // follow.
  exec.RecordRun();
  EXPECT_EQ(Text("select ENTRY_CATEGORY from SY_EVT_ENTRIES where ENTRY_SOURCE = 'patch'"),
            "O'Neil");
  EXPECT_EQ(Scalar("select count(*) from sy_sql_scripts where SQL_SUCCESSFUL_YN = 'y'"), 1);
  EXPECT_EQ(Text("select SQL_FILENAME from sy_sql_scripts"), exec.SQLFileName);
  EXPECT_EQ(Text("select SQL_STATEMENT from sy_sql_scripts"), text);
  EXPECT_EQ(
      Text("select ENTRY_TYPE || ' ' || ENTRY_CATEGORY || ': ' || ENTRY_DESCRIPTION from "
           "SY_EVT_ENTRIES "
           "where ENTRY_CATEGORY = 'SQL Script'"),
      "I SQL Script: SQL Script has been run (1 statement: 1 ran, 0 failed): " + exec.SQLFileName);
}

TEST_F(ZinRunSQLScriptExecTest, FailingStatementsAreSkippedListedAndRecorded) {
  TZinRunSQLScriptExec exec(*module_);
  // The failing statement stands between two good ones, so the third row proves that the run went
  // on after the error.
  exec.SQLFileName = Script("bad.sqlpatch",
                            "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, "
                            "ENTRY_DESCRIPTION) values ('I', 'patch', 'one', 'x')#\n"
                            "insert into NO_SUCH_TABLE values (1)#\n"
                            "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, "
                            "ENTRY_DESCRIPTION) values ('I', 'patch', 'two', 'x')#\n");
  exec.Execute();
  ASSERT_TRUE(exec.GetAnySQLErrors());
  EXPECT_EQ(exec.RunCountsText(), "3 statements: 2 ran, 1 failed");
  rtl::TStringList lines;
  exec.LoadErrors(lines);
  // One failure gives two lines, the statement and then its error text.
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(rtl::Trim(lines[0]), "insert into NO_SUCH_TABLE values (1)");
  EXPECT_EQ(lines[1].rfind("Error:", 0), 0u);
  EXPECT_NE(lines[1].find("NO_SUCH_TABLE"), std::string::npos);
  exec.RecordRun();
  // Both good inserts are committed despite the failure, yet the run as a whole is recorded as
  // unsuccessful.
  EXPECT_EQ(Scalar("select count(*) from SY_EVT_ENTRIES where ENTRY_SOURCE = 'patch'"), 2);
  EXPECT_EQ(Scalar("select count(*) from sy_sql_scripts where SQL_SUCCESSFUL_YN = 'n'"), 1);
  EXPECT_EQ(Text("select ENTRY_TYPE from SY_EVT_ENTRIES where ENTRY_CATEGORY = 'SQL Script'"), "W")
      << "a run with failures is a warning";
  EXPECT_EQ(
      Text("select ENTRY_DESCRIPTION from SY_EVT_ENTRIES where ENTRY_CATEGORY = 'SQL Script'"),
      "SQL Script ran with errors (3 statements: 2 ran, 1 failed): " + exec.SQLFileName);
}

TEST_F(ZinRunSQLScriptExecTest, ScriptsThatWouldRunNothingAreRefusedBeforeAnythingRuns) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> message_parts;
  };
  const Case cases[] = {
      {"ended by semicolons", "create table T (A integer);\n", {"line 1", "separator \"#\""}},
      {"second statement open",
       "create table T (A integer)#\n\ninsert into T values (1);\n",
       {"line 3", "separator \"#\""}},
      {"empty", "", {"holds no statement", "separator \"#\""}},
      {"comments only",
       "-- create table T (A integer)#\n/* nothing */\n#\n",
       {"holds no statement", "separator \"#\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZinRunSQLScriptExec exec(*module_);
    exec.SQLFileName = Script("refused.sqlpatch", c.text);
    // Execute must refuse on its own, with the same message parts, since a caller may skip
    // Validate.
    for (const auto& step : {std::function<void()>([&] { exec.Validate(); }),
                             std::function<void()>([&] { exec.Execute(); })}) {
      try {
        step();
        ADD_FAILURE() << "not refused";
      } catch (const rtl::Exception& e) {
        for (const std::string& part : c.message_parts)
          EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
      }
    }
    // With no counts there was no run, so the record call that follows writes nothing.
    EXPECT_EQ(exec.RunCountsText(), "");
    exec.RecordRun();
    // In the second case the create statement was complete, so the absent table shows that the
    // whole script is checked before its first statement is sent. The name is in capitals because
    // Firebird stores unquoted names that way.
    EXPECT_EQ(Scalar("select count(*) from rdb$relations where rdb$relation_name = 'T'"), 0);
    EXPECT_EQ(Scalar("select count(*) from sy_sql_scripts"), 0);
  }
}

TEST_F(ZinRunSQLScriptExecTest, RecordedScriptAndErrorsKeepNoUserPassword) {
  TZinRunSQLScriptExec exec(*module_);
  // The stray "~" fails the statement before the security database is involved.
  exec.SQLFileName = Script("user.sqlpatch",
                            "-- a password 'in a comment' stays\n"
                            "create user ZIN_SCRIPT_NOBODY password 'Secr3t' ~#\n");
  exec.Execute();
  ASSERT_TRUE(exec.GetAnySQLErrors());
  exec.RecordRun();
  // Only the literal of the real password clause is masked. The quoted text in the comment stays,
  // so the masking has to tell comments from statements.
  EXPECT_EQ(Text("select SQL_STATEMENT from sy_sql_scripts"),
            "-- a password 'in a comment' stays\n"
            "create user ZIN_SCRIPT_NOBODY password '***' ~#\n");
  // The error text quotes the failed statement, so it needs the same masking as the script.
  const std::string errors = Text("select SQL_ERROR_TEXT from sy_sql_scripts");
  EXPECT_NE(errors.find("password '***'"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Secr3t"), std::string::npos) << errors;
}

TEST_F(ZinRunSQLScriptExecTest, AbortedRunIsRolledBackAndRecordedAsFailed) {
  // Left open after the quote, so that each use appends its own category and the closing part.
  const std::string insert =
      "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_DESCRIPTION) "
      "values ('I', 'patch', '";
  {
    TZinRunSQLScriptExec exec(*module_);
    // A SET TERM without its new separator stops the run; no handler can skip it.
    exec.SQLFileName = Script("aborts.sqlpatch",
                              insert + "first', 'x')#\nSET TERM #\n" + insert + "never', 'x')#\n");
    // Unlike a failing statement, this error leaves Execute as an exception. The counts still add
    // up to three: the first insert ran, SET TERM failed and the last insert was not reached.
    EXPECT_THROW(exec.Execute(), rtl::Exception);
    EXPECT_FALSE(exec.SQLRanOk());
    EXPECT_EQ(exec.RunCountsText(), "3 statements: 1 ran, 1 failed, 1 not run");
    EXPECT_FALSE(module_->IBTransaction().Active()) << "nothing is left pending";
    // Recording still works after the rollback and keeps the reason, although the script's own
    // insert is gone.
    exec.RecordRun();
    EXPECT_EQ(Scalar("select count(*) from sy_sql_scripts where SQL_SUCCESSFUL_YN = 'n'"), 1);
    EXPECT_NE(Text("select SQL_ERROR_TEXT from sy_sql_scripts").find("SET TERM"),
              std::string::npos);
  }
  // The next, unrelated run commits only its own statements.
  TZinRunSQLScriptExec next(*module_);
  next.SQLFileName = Script("next.sqlpatch", insert + "next', 'x')#\n");
  next.Execute();
  EXPECT_TRUE(next.SQLRanOk());
  EXPECT_EQ(Scalar("select count(*) from SY_EVT_ENTRIES where ENTRY_SOURCE = 'patch' and "
                   "ENTRY_CATEGORY = 'first'"),
            0);
  EXPECT_EQ(Scalar("select count(*) from SY_EVT_ENTRIES where ENTRY_SOURCE = 'patch' and "
                   "ENTRY_CATEGORY = 'next'"),
            1);
}

// A run neither commits nor discards what the connection had pending: the
// unsaved work stays pending for its owner, whatever the run does.
TEST_F(ZinRunSQLScriptExecTest, ARunLeavesTheConnectionsPendingWorkAlone) {
  const std::string insert =
      "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_DESCRIPTION) "
      "values ('I', 'patch', '";
  // Counts committed rows only, as it does not see the insert pending in the connection's own
  // transaction. The checks below rest on that.
  const auto count = [this](const char* category) {
    return Scalar(std::string("select count(*) from SY_EVT_ENTRIES where ENTRY_CATEGORY = '") +
                  category + "'");
  };
  struct Case {
    const char* name;
    std::string script;
    bool aborts;
  };
  const Case cases[] = {
      {"a run that goes through", insert + "script', 'x')#\n", false},
      {"a run with a COMMIT of its own", insert + "script', 'x')#\ncommit#\n", false},
      {"an aborted run", insert + "script', 'x')#\nSET TERM #\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The connection's transaction is started by the test and holds an uncommitted insert when the
    // script begins, so the run has to work in a transaction apart from it.
    ibx::TIBTransaction& pending = module_->IBTransaction();
    ibx::TIBQuery edit(&module_->IBDatabase());
    edit.SetTransaction(&pending);
    edit.SQL().Add(insert + "pending', 'x')");
    pending.StartTransaction();
    edit.ExecSQL();
    TZinRunSQLScriptExec exec(*module_);
    exec.SQLFileName = Script("run.sqlpatch", c.script);
    if (c.aborts) {
      EXPECT_THROW(exec.Execute(), rtl::Exception);
    } else {
      exec.Execute();
    }
    ASSERT_TRUE(pending.Active()) << "the pending work was ended by the run";
    EXPECT_EQ(count("pending"), 0) << "committed by the run";
    // A finished run has committed its row already, while the aborted one leaves none, even with
    // other work still open.
    EXPECT_EQ(count("script"), c.aborts ? 0 : 1);
    // Discarding the pending work must not change the script's count, which shows that the two
    // were independent in both directions.
    pending.Rollback();
    EXPECT_EQ(count("script"), c.aborts ? 0 : 1) << "the run's work went with the pending work";
    // The committed row is removed, or the next case would count two rows instead of one.
    Exec("delete from SY_EVT_ENTRIES where ENTRY_SOURCE = 'patch'");
  }
}

// No file name and a name without a file behind it give different messages. Neither gets as far as
// Execute, so there is nothing to record.
TEST_F(ZinRunSQLScriptExecTest, ValidationAndRunsThatNeverRan) {
  TZinRunSQLScriptExec exec(*module_);
  try {
    exec.Validate();
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "You must enter the SQL Script File name before you may continue.");
  }
  exec.SQLFileName = Database().Folder() + "/missing.sqlpatch";
  try {
    exec.Validate();
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "You must enter a valid SQL Script File name before you may continue.");
  }
  exec.RecordRun();
  EXPECT_EQ(Scalar("select count(*) from sy_sql_scripts"), 0);
}

TEST_F(ZinRunSQLScriptExecTest, WizardWithoutBackupRunsTheScriptOffTheGuiThreadAndRecordsIt) {
  ScopedRecordingDialogs dialogs;
  TZinRunSQLScriptWizardForm wizard(*module_);
  wizard.SetSQLFile(Script("ok.sqlpatch",
                           "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, "
                           "ENTRY_DESCRIPTION) values ('I', 'patch', 'wizard', 'x')#\n"));
  // Choosing the file already loads its text into the page, before Next is pressed.
  EXPECT_TRUE(Child<QPlainTextEdit>(wizard, "memSQLText").toPlainText().contains("SY_EVT_ENTRIES"));
  wizard.actNextExecute();
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsBackup"));
  // With the backup unticked, the next step goes straight to running the script.
  Child<QCheckBox>(wizard, "ckbBackupData").setChecked(false);
  wizard.actNextExecute();
  // The script runs on another thread, so the wait keeps the event loop going for up to 20 seconds
  // until the wizard learns that it has ended.
  ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.RunFinished(); }, 20000));
  EXPECT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsFinished"));
  EXPECT_EQ(Child<QLabel>(wizard, "lblFinished").text(),
            "SQL Script has been run. 1 statement: 1 ran, 0 failed.");
  // The wizard records the run itself, so the test makes no such call.
  EXPECT_TRUE(wizard.Engine().RunRecorded());
  EXPECT_EQ(Scalar("select count(*) from sy_sql_scripts where SQL_SUCCESSFUL_YN = 'y'"), 1);
  EXPECT_EQ(dialogs->Count(), 0);
}

TEST_F(ZinRunSQLScriptExecTest, WizardErrorPageCountsWhatRanAndWhatFailed) {
  ScopedRecordingDialogs dialogs;
  TZinRunSQLScriptWizardForm wizard(*module_);
  const std::string insert =
      "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_DESCRIPTION) "
      "values ('I', 'patch', 'x', 'x')#\n";
  // Three statements with the failure in the middle: the wizard must show 2 ran and 1 failed, and
  // the event log must carry the same counts.
  wizard.SetSQLFile(
      Script("second fails.sqlpatch", insert + "insert into NO_SUCH_TABLE values (1)#\n" + insert));
  wizard.actNextExecute();
  Child<QCheckBox>(wizard, "ckbBackupData").setChecked(false);
  wizard.actNextExecute();
  ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.RunFinished(); }, 20000));
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsError"));
  EXPECT_EQ(Child<QLabel>(wizard, "lblErrors").text(),
            "The following error(s) occured while running the sql script:");
  EXPECT_EQ(Child<QLabel>(wizard, "lblRunCounts").text().toStdString(),
            "3 statements: 2 ran, 1 failed.");
  EXPECT_EQ(Scalar("select count(*) from SY_EVT_ENTRIES where ENTRY_SOURCE = 'patch'"), 2);
  EXPECT_NE(Text("select ENTRY_DESCRIPTION from SY_EVT_ENTRIES where ENTRY_CATEGORY = 'SQL Script'")
                .find("(3 statements: 2 ran, 1 failed)"),
            std::string::npos);
  // Script errors are shown on their own page and raise no dialog.
  EXPECT_EQ(dialogs->Count(), 0);
}

TEST_F(ZinRunSQLScriptExecTest, WizardCancelStopsAnEndlessScriptAndRollsItBack) {
  ScopedRecordingDialogs dialogs;
  TZinRunSQLScriptWizardForm wizard(*module_);
  // The script has to be still running when Cancel is clicked; its first insert gives the rollback
  // something to undo.
  wizard.SetSQLFile(
      Script("endless.sqlpatch",
             "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, "
             "ENTRY_DESCRIPTION) values ('I', 'patch', 'endless', 'x')#\n"
             "?select 1 from rdb$database#\n"
             "update SY_EVT_ENTRIES set ENTRY_DESCRIPTION = 'y' where ENTRY_SOURCE = 'patch'#\n"));
  // Cancelling does not close the wizard at once, as the run has to stop first. This flag tells
  // when it has really closed.
  bool closed = false;
  QObject::connect(&wizard, &QDialog::rejected, [&closed] { closed = true; });
  wizard.actNextExecute();
  Child<QCheckBox>(wizard, "ckbBackupData").setChecked(false);
  wizard.actNextExecute();
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsRunning"));
  // Cancel is not usable the moment the running page appears, and a click on a disabled button
  // would do nothing.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Child<QPushButton>(wizard, "btnCancel").isEnabled(); }, 5000));
  QTest::mouseClick(&Child<QPushButton>(wizard, "btnCancel"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 20000));
  EXPECT_TRUE(wizard.Engine().RunRecorded());
  // The record of the failed run outlives the rollback that removed the script's own row.
  EXPECT_EQ(Scalar("select count(*) from sy_sql_scripts where SQL_SUCCESSFUL_YN = 'n'"), 1);
  EXPECT_EQ(Scalar("select count(*) from SY_EVT_ENTRIES where ENTRY_SOURCE = 'patch'"), 0);
  EXPECT_EQ(dialogs->Count(), 0);
}

TEST_F(ZinRunSQLScriptExecTest, WizardStaysOnTheFirstPageWithoutAFile) {
  ScopedRecordingDialogs dialogs;
  TZinRunSQLScriptWizardForm wizard(*module_);
  // The engine's refusal comes out of the action itself, before any page change.
  EXPECT_THROW(wizard.actNextExecute(), rtl::Exception);
  EXPECT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsSelectFile"));
}

TEST_F(ZinRunSQLScriptExecTest, WizardRefusesAScriptEndingInsideAStatement) {
  ScopedRecordingDialogs dialogs;
  TZinRunSQLScriptWizardForm wizard(*module_);
  wizard.SetSQLFile(
      Script("open.sqlpatch", "delete from SY_EVT_ENTRIES#\ndelete from SY_SQL_SCRIPTS\n"));
  try {
    wizard.actNextExecute();
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsSelectFile"));
}

}  // namespace
}  // namespace zin
