/*
 * Checks the interpreter that cuts a SQL script file into statements and sends them to the server.
 * The counting tests need only a temporary file, while the running tests execute scripts on a
 * fresh database. There a test writes its script and hooks its handlers, Execute sends the
 * statements on the database's default transaction, and the handlers commit it. Results are read
 * back on a separate transaction, so only committed rows show up.
 */
#include "commons/ibexpress/IbxSqlScriptInterpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

namespace zin {
namespace {

using Action = TIbxSQLScriptRecoveryAction;

using testsupport::ReadFile;
using testsupport::WriteFile;

// Records which events fired, in order.
void RecordEvents(TIbxSqlScriptInterpreter& interpreter, std::vector<std::string>& events) {
  // The handlers keep a reference to the vector, so it must live as long as they can still fire.
  // They also take the place of handlers set before, including the fixture's committing ones; a
  // test that expects rows sets a committing handler again after this call.
  interpreter.SetBeforeExecution([&events](rtl::TObject*) { events.push_back("BeforeExecution"); });
  interpreter.SetAfterExecution([&events](rtl::TObject*) { events.push_back("AfterExecution"); });
  interpreter.SetBeforeStatement([&events](rtl::TObject*) { events.push_back("BeforeStatement"); });
  interpreter.SetAfterStatement([&events](rtl::TObject*) { events.push_back("AfterStatement"); });
  interpreter.SetInterLoopIteration([&events](rtl::TObject*) { events.push_back("Loop"); });
}

// Counting needs no database: nothing is sent to the server.
class IbxSqlScriptInterpreterCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name make the folder unique, so tests running at the same time in
    // several processes do not overwrite each other's script.
    folder_ = std::filesystem::temp_directory_path() /
              ("scriptcount-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "script.sql").string();
    // Only the name is set here. A test that needs the file writes it itself, and the missing-file
    // test depends on nothing being there yet.
    interpreter_.SetFileName(path_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::string path_;
  TIbxSqlScriptInterpreter interpreter_;
};

// The six are the first insert, the loop query with its update, the lone separator, SET TERM ^,
// the procedure and SET TERM #. The procedure counts once because its inner # does not separate
// while ^ is in force.
TEST_F(IbxSqlScriptInterpreterCountTest, CountsCompleteStatementsWithoutRunningOrEvents) {
  WriteFile(path_,
            "insert into a values (1)#\r\n"
            "?select id from a#\r\n"  // a loop query and its body count as one
            "update b set c = %loopvar%#\r\n"
            "\r\n"
            "#\r\n"  // an empty statement counts
            "SET TERM ^ #\r\n"
            "create procedure p as begin exit;#\r\n"
            "end^\r\n"
            "SET TERM # ^\r\n"
            "delete from a\r\n");  // no separator: never a statement
  std::vector<std::string> events;
  RecordEvents(interpreter_, events);
  // A starting number limits what a run executes. The count must ignore it, giving 6 and not the 3
  // statements from number 4 on.
  interpreter_.SetStartingStatementNumber(4);
  EXPECT_EQ(interpreter_.HighestStatementNumber(), 6);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(interpreter_.StartingStatementNumber(), 4);
  EXPECT_EQ(interpreter_.StatementText(), "");
  EXPECT_EQ(ReadFile(path_).find("ZINSCMLC"), std::string::npos) << "no tag line unless asked";
}

TEST_F(IbxSqlScriptInterpreterCountTest, TagLineCachesTheCount) {
  WriteFile(path_, "delete from a#\r\ndelete from b#\r\n");
  interpreter_.SetTagLineCountToFiles(true);
  EXPECT_EQ(interpreter_.HighestStatementNumber(), 2);
  // The tag goes to the end of the file after an empty line, and the statements before it stay as
  // they were.
  EXPECT_EQ(ReadFile(path_),
            "delete from a#\r\ndelete from b#\r\n\r\n" + FormatTagLine(2) + "\r\n");
  // A valid tag line is believed without counting.
  WriteFile(path_, "delete from a#\r\n" + FormatTagLine(7) + "\r\n");
  // The file holds one statement, so 7 can come only from the tag line. A tag left in a script
  // whose statements have changed thus yields a stale number.
  EXPECT_EQ(interpreter_.HighestStatementNumber(), 7);
}

TEST_F(IbxSqlScriptInterpreterCountTest, TagLineWithWrongCheckIsCountedAgain) {
  const std::string script = "delete from a#\r\ndelete from b#\r\n--++ZINSCMLC+7-1\r\n";
  // Guards the test itself: if 1 were the right check for 7, the line would be a valid tag and the
  // test would prove nothing.
  ASSERT_NE(FormatTagLine(7), "--++ZINSCMLC+7-1");
  WriteFile(path_, script);
  interpreter_.SetTagLineCountToFiles(true);
  EXPECT_EQ(interpreter_.HighestStatementNumber(), 2);
  // The rejected tag line stays where it is and a new one is appended. The next call must then
  // yield 2 with both lines in the file.
  EXPECT_EQ(ReadFile(path_), script + "\r\n" + FormatTagLine(2) + "\r\n");
  EXPECT_EQ(interpreter_.HighestStatementNumber(), 2);
}

TEST_F(IbxSqlScriptInterpreterCountTest, FileWithoutCompleteStatementCountsZeroAndGetsNoTag) {
  WriteFile(path_, "\r\n-- only a comment\r\nselect 1 from rdb$database\r\n");
  interpreter_.SetTagLineCountToFiles(true);
  EXPECT_EQ(interpreter_.HighestStatementNumber(), 0);
  EXPECT_EQ(ReadFile(path_).find("ZINSCMLC"), std::string::npos);
}

TEST_F(IbxSqlScriptInterpreterCountTest, CountingLeavesTheSeparatorAsItWas) {
  // Whether a file is counted depends on its tag line; a SET TERM left open
  // while counting must not change how the file runs afterwards.
  WriteFile(path_, "SET TERM ^ #\r\ndelete from a^\r\n");
  // SET TERM is the first statement and the delete, closed by ^, the second; a count that kept to
  // # would find only one. So the new separator applies while counting and is put back at the end.
  EXPECT_EQ(interpreter_.HighestStatementNumber(), 2);
  EXPECT_EQ(interpreter_.StatementSeparator(), '#');
}

TEST_F(IbxSqlScriptInterpreterCountTest, MissingFileFailsBeforeAnyEvent) {
  std::vector<std::string> events;
  RecordEvents(interpreter_, events);
  for (bool counting : {false, true}) {
    SCOPED_TRACE(counting);
    try {
      // Both entry points must report the missing file alike. The cast gives both arms of the
      // conditional the type void.
      counting ? static_cast<void>(interpreter_.HighestStatementNumber()) : interpreter_.Execute();
      FAIL() << "no error";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), "Unable to find \"" + path_ + "\"");
    }
  }
  EXPECT_TRUE(events.empty());
}

// Runs scripts on a fresh database; the after-statement and inter-loop
// handlers commit the default transaction, as the schema manager does.
class IbxSqlScriptInterpreterTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    database_.SetDatabaseName(DatabasePath());
    database_.Params().Add("user_name=SYSDBA");
    // The interpreter is given the database alone, and its statements go through this default
    // transaction.
    database_.SetDefaultTransaction(&transaction_);
    database_.Open();
    Exec("create table script_t (id integer not null primary key, name varchar(40))");
    Exec("create table script_log (v integer)");
    interpreter_ = std::make_unique<TIbxSqlScriptInterpreter>();
    interpreter_->SetDatabase(&database_);
    interpreter_->SetAfterStatement([this](rtl::TObject*) { Commit(); });
    interpreter_->SetInterLoopIteration([this](rtl::TObject*) { Commit(); });
    // The sink is set by a free function and would outlive the test, so the one it replaces is
    // kept for TearDown. Only category 9 is recorded, under which the interpreter traces its
    // statements.
    previous_sink_ = SetTraceSink([this](int category, std::string_view text) {
      if (category == 9) traces_.emplace_back(text);
    });
  }
  void TearDown() override {
    // The order matters: the sink captures this fixture and must be gone before the fixture is,
    // and the interpreter holds a pointer to the database, so it goes before that is closed.
    SetTraceSink(previous_sink_);
    interpreter_.reset();
    database_.Close();
    DatabaseTest::TearDown();
  }

  void Commit() {
    // The handlers also fire for statements that send nothing, such as an empty one, so there may
    // be no open transaction to commit.
    if (transaction_.InTransaction()) transaction_.Commit();
  }

  // Runs one statement on a transaction of its own.
  void Exec(const std::string& sql) {
    ibx::TIBTransaction transaction(&database_);
    ibx::TIBSQL statement(&database_);
    statement.SetTransaction(&transaction);
    // With parameter checking off, a colon in the SQL is plain text and not the start of a
    // parameter.
    statement.SetParamCheck(false);
    transaction.StartTransaction();
    statement.SetSQLText(sql);
    statement.ExecQuery();
    statement.Close();
    transaction.Commit();
  }

  // The first column of every row, as text, read on a transaction of its own.
  std::vector<std::string> Column(const std::string& sql) {
    // This transaction does not see rows a script has inserted but not yet committed. The tests
    // use that to tell whether a commit took place.
    ibx::TIBTransaction transaction(&database_);
    ibx::TIBSQL query(&database_);
    query.SetTransaction(&transaction);
    query.SetSQLText(sql);
    query.ExecQuery();
    std::vector<std::string> values;
    while (!query.Eof()) {
      values.push_back(query.Fields(0).AsString());
      query.Next();
    }
    query.Close();
    transaction.Commit();
    return values;
  }
  std::vector<std::string> Ids() { return Column("select id from script_t order by id"); }

  // Writes the script (lines joined by CR LF) and makes it the interpreter's file.
  void Script(const std::string& text) {
    // The name is the same each time, so a later call overwrites the script. The interpreter
    // object stays, and with it its handlers and its current separator.
    const std::string path = Database().Folder() + "/script.sql";
    WriteFile(path, text);
    interpreter_->SetFileName(path);
  }

  // Members are destroyed in reverse order, so the database, which points to this transaction as
  // its default, goes first.
  ibx::TIBTransaction transaction_;
  ibx::TIBDatabase database_;
  std::unique_ptr<TIbxSqlScriptInterpreter> interpreter_;
  std::vector<std::string> traces_;
  TraceSink previous_sink_;
};

using Texts = std::vector<std::string>;

TEST_F(IbxSqlScriptInterpreterTest, StartingStatementNumberResumesAtThatStatement) {
  Script(
      "insert into script_t (id) values (1)#\r\n"
      "insert into script_t (id) values (2)#\r\n"
      "insert into script_t (id)\r\n  values (3)#\r\n"
      "insert into script_t (id) values (4)#\r\n"
      "insert into script_t (id) values (5)#\r\n");
  int statements = 0;
  interpreter_->SetBeforeStatement([&statements](rtl::TObject*) { ++statements; });
  interpreter_->SetStartingStatementNumber(3);
  interpreter_->Execute();
  EXPECT_EQ(Ids(), (Texts{"3", "4", "5"}));
  // Skipped statements are not announced, so the handler counts only the third, fourth and fifth.
  EXPECT_EQ(statements, 3);
  // Both positions end up one past the end: five statements give 6, and the script's six lines,
  // the third insert taking two, give 7.
  EXPECT_EQ(interpreter_->CurrentStatementNumber(), 6);
  EXPECT_EQ(interpreter_->LineNumber(), 7);
  EXPECT_EQ(interpreter_->StatementText(), "");
}

TEST_F(IbxSqlScriptInterpreterTest, EventsSurroundEveryStatementAndTheRun) {
  Script("insert into script_t (id) values (1)#\r\n#\r\ninsert into script_t (id) values (2)#\r\n");
  std::vector<std::string> events;
  RecordEvents(*interpreter_, events);
  std::vector<std::string> texts;
  // Takes the place of the recording handler, which does not commit. The text is read here because
  // it is still set during the event, while it is empty once a run has ended.
  interpreter_->SetAfterStatement([&](rtl::TObject* sender) {
    events.push_back("AfterStatement");
    EXPECT_EQ(sender, interpreter_.get());
    texts.push_back(interpreter_->StatementText());
    Commit();
  });
  interpreter_->Execute();
  EXPECT_EQ(events, (std::vector<std::string>{
                        "BeforeExecution", "BeforeStatement", "AfterStatement", "BeforeStatement",
                        "AfterStatement", "BeforeStatement", "AfterStatement", "AfterExecution"}));
  // The empty statement is counted and announced but never sent.
  EXPECT_EQ(texts, (std::vector<std::string>{"insert into script_t (id) values (1) ", "",
                                             "insert into script_t (id) values (2) "}));
  EXPECT_EQ(traces_, (std::vector<std::string>{"insert into script_t (id) values (1) ",
                                               "insert into script_t (id) values (2) "}));
  EXPECT_EQ(Ids(), (Texts{"1", "2"}));
  // The empty statement takes a number as well, so after three statements the next would be 4.
  EXPECT_EQ(interpreter_->CurrentStatementNumber(), 4);
}

TEST_F(IbxSqlScriptInterpreterTest, SetTermSwitchesTheSeparatorAndBack) {
  Script(
      "SET TERM ^ #\r\n"
      "insert into script_t (id, name)\r\n"
      "-- this comment line ends in the old separator #\r\n"
      "values (1, 'one')^\r\n"
      "set term # ^\r\n"
      "insert into script_t (id, name) values (2, 'two')#\r\n");
  interpreter_->Execute();
  EXPECT_EQ(Ids(), (Texts{"1", "2"}));
  EXPECT_EQ(interpreter_->StatementSeparator(), '#');
  // The separator is cut out and each line end becomes a space: "SET TERM ^ #" leaves "SET TERM ^
  // " and gains one more, hence two spaces at the end. The two switches are traced like the
  // inserts, which makes four entries.
  ASSERT_EQ(traces_.size(), 4u);
  EXPECT_EQ(traces_[0], "SET TERM ^  ");
  EXPECT_EQ(traces_[2], "set term #  ");

  // The separator a run leaves stays in force for the next run.
  Script("SET TERM ^ #\r\n");
  interpreter_->Execute();
  EXPECT_EQ(interpreter_->StatementSeparator(), '^');
  // If the separator fell back to # between runs, this script would hold no complete statement and
  // be refused.
  Script("insert into script_t (id) values (3)^\r\n");
  interpreter_->Execute();
  EXPECT_EQ(Ids(), (Texts{"1", "2", "3"}));
}

TEST_F(IbxSqlScriptInterpreterTest, ColonsInStatementsStayLiteralText) {
  Script("insert into script_t (id, name) values (7, 'at 10:30 :name')#\r\n");
  interpreter_->Execute();
  EXPECT_EQ(Column("select name from script_t"), (Texts{"at 10:30 :name"}));
}

TEST_F(IbxSqlScriptInterpreterTest, LoopRepeatsItsBodyWithProgress) {
  Exec("insert into script_t (id) values (250)");
  Exec("insert into script_t (id) values (500)");
  struct Case {
    const char* loop_query;
    std::vector<std::string> progress;
    Texts logged;
  };
  // The rows are 250 and 500. With a second column of 1000, which %reccount% stands for, the body
  // logs 250 + 1000 = 1250 and 500 + 1000 = 1500, and progress is a percentage: 250 of 1000 is
  // 25%. Without that column %reccount% is 0 and progress shows the loop value itself. The third
  // query finds no higher id, coalesce turns the null into 0, and that 0 ends the loop.
  const Case cases[] = {
      {"?select coalesce(min(id), 0), 1000 from script_t where id > %loopvar%#",
       {"25%", "50%"},
       {"1500", "1250", "7"}},
      {"?select coalesce(min(id), 0) from script_t\r\n  where id > %loopvar%#",
       {"250", "500"},
       {"500", "250", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop_query);
    Exec("delete from script_log");
    // Only the first insert belongs to the loop. The second runs once afterwards, when all three
    // placeholders are 0, and so logs 7. Query and body share one number, which is why the run
    // ends at 3.
    Script(std::string(c.loop_query) +
           "\r\n"
           "insert into script_log (v) values (%loopvar% + %reccount%)#\r\n"
           "insert into script_log (v) values (%loopvar% + %reccount% + %maxid% + 7)#\r\n");
    std::vector<std::string> progress;
    // The status message has to be read inside the handler, as it is empty again once the run is
    // over.
    interpreter_->SetInterLoopIteration([&](rtl::TObject*) {
      progress.push_back(interpreter_->LoopStatusMsg());
      Commit();
    });
    interpreter_->Execute();
    EXPECT_EQ(progress, c.progress);
    EXPECT_EQ(Column("select v from script_log order by v desc"), c.logged);
    EXPECT_EQ(interpreter_->CurrentStatementNumber(), 3);
    EXPECT_EQ(interpreter_->LoopStatusMsg(), "");
  }
}

TEST_F(IbxSqlScriptInterpreterTest, LoopQueryWithoutRowsNeverRunsItsBody) {
  Script(
      "?select id from script_t where id < 0#\r\n"
      "insert into script_log (v) values (%loopvar%)#\r\n");
  std::vector<std::string> events;
  RecordEvents(*interpreter_, events);
  interpreter_->Execute();
  // Without a row the loop ends at once and no Loop event fires. The statement is still announced
  // once, for query and body together.
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeExecution", "BeforeStatement",
                                              "AfterStatement", "AfterExecution"}));
  EXPECT_TRUE(Column("select v from script_log").empty());
  EXPECT_EQ(interpreter_->CurrentStatementNumber(), 2);
}

TEST_F(IbxSqlScriptInterpreterTest, FailedStatementFollowsTheRecoveryAction) {
  struct Case {
    const char* name;
    bool has_handler;
    Action action;
    const char* raised;  // class name of the error that ends the run, or ""
    Texts ids;
  };
  // Row 1 is in every result because it was committed right after its own statement, before the
  // failing one. Of these actions only raSkip lets the run reach row 3.
  const Case cases[] = {
      {"skip goes on", true, Action::raSkip, "", {"1", "3"}},
      {"fail raises the error", true, Action::raFail, "EIBInterBaseError", {"1"}},
      {"no handler raises the error", false, Action::raFail, "EIBInterBaseError", {"1"}},
      {"abort is silent", true, Action::raAbort, "EAbort", {"1"}},
  };
  Script(
      "insert into script_t (id) values (1)#\r\n"
      "insert into no_such_table (id) values (2)#\r\n"
      "insert into script_t (id) values (3)#\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("delete from script_t");
    int calls = 0;
    // Starts with a value other than the expected raFail, so the check below shows that the
    // interpreter itself set it. A handler that leaves the action alone therefore lets the error
    // end the run.
    Action preset = Action::raSkip;
    if (c.has_handler) {
      interpreter_->SetOnExecutionError(
          [&](TIbxSqlScriptInterpreter* sender, const rtl::EDatabaseError& e, Action& action) {
            ++calls;
            EXPECT_EQ(sender, interpreter_.get());
            EXPECT_STREQ(e.ClassName(), "EIBInterBaseError");
            preset = action;
            action = c.action;
          });
    } else {
      interpreter_->SetOnExecutionError(nullptr);
    }
    bool after_execution = false;
    interpreter_->SetAfterExecution([&](rtl::TObject*) { after_execution = true; });
    std::string raised;
    try {
      interpreter_->Execute();
    } catch (const rtl::Exception& e) {
      raised = e.ClassName();
    }
    // A run ended by an error may leave the default transaction open; it is closed before the rows
    // are read and the next case deletes them.
    Commit();
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(Ids(), c.ids);
    EXPECT_EQ(calls, c.has_handler ? 1 : 0);
    if (c.has_handler) {
      EXPECT_EQ(preset, Action::raFail);
    }
    // AfterExecution fires in all four cases, whether the run finished or was broken off by an
    // error.
    EXPECT_TRUE(after_execution);
    EXPECT_EQ(interpreter_->StatementText(), "");
  }
}

TEST_F(IbxSqlScriptInterpreterTest, RetryRunsTheStatementAgain) {
  Exec("insert into script_t (id, name) values (1, 'old')");
  // The row already there makes this insert violate the primary key, which gives the handler
  // something to repair.
  Script("insert into script_t (id, name) values (1, 'new')#\r\n");
  int calls = 0;
  interpreter_->SetOnExecutionError(
      [&](TIbxSqlScriptInterpreter*, const rtl::EDatabaseError&, Action& action) {
        ++calls;
        // Remove the row in the way, on the transaction the script runs in.
        ibx::TIBSQL remove(&database_);
        remove.SetSQLText("delete from script_t where id = 1");
        remove.ExecQuery();
        // The same statement is then sent again, now without the duplicate key. The fixture's
        // after-statement handler commits the delete and the insert together.
        action = Action::raRetry;
      });
  interpreter_->Execute();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Column("select name from script_t"), (Texts{"new"}));
}

TEST_F(IbxSqlScriptInterpreterTest, SkippedLoopQueryEndsTheLoop) {
  Script(
      "?select id from no_such_table#\r\n"
      "insert into script_t (id) values (9)#\r\n"
      "insert into script_t (id) values (10)#\r\n");
  std::vector<std::string> events;
  RecordEvents(*interpreter_, events);
  interpreter_->SetOnExecutionError(
      [&](TIbxSqlScriptInterpreter*, const rtl::EDatabaseError&, Action& action) {
        events.push_back("Error");
        action = Action::raSkip;
      });
  interpreter_->SetAfterStatement([&](rtl::TObject*) {
    events.push_back("AfterStatement");
    Commit();
  });
  interpreter_->Execute();
  // The failed query counts as one without rows: its body, the insert of 9, is left out with it
  // and not run as a statement of its own. AfterStatement still follows the error, and the run
  // goes on with 10.
  EXPECT_EQ(Ids(), (Texts{"10"}));
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeExecution", "BeforeStatement", "Error",
                                              "AfterStatement", "BeforeStatement", "AfterStatement",
                                              "AfterExecution"}));
}

TEST_F(IbxSqlScriptInterpreterTest, SetTermWithoutSeparatorFailsTheRun) {
  Script(
      "insert into script_t (id) values (1)#\r\nSET TERM #\r\ninsert into script_t (id) values "
      "(2)#\r\n");
  int handler_calls = 0;
  // A SET TERM that names no separator is an error of the script and not of the database, so the
  // handler is not asked and cannot skip it.
  interpreter_->SetOnExecutionError(
      [&](TIbxSqlScriptInterpreter*, const rtl::EDatabaseError&, Action&) { ++handler_calls; });
  bool after_execution = false;
  interpreter_->SetAfterExecution([&](rtl::TObject*) { after_execution = true; });
  EXPECT_THROW(interpreter_->Execute(), rtl::Exception);
  EXPECT_EQ(handler_calls, 0);
  EXPECT_TRUE(after_execution);
  // The failed switch leaves the old separator in force, and the first insert, committed before
  // it, stays.
  EXPECT_EQ(interpreter_->StatementSeparator(), '#');
  EXPECT_EQ(Ids(), (Texts{"1"}));
}

TEST_F(IbxSqlScriptInterpreterTest, UnterminatedLastStatementIsRefusedBeforeAnythingRuns) {
  Script(
      "insert into script_t (id) values (1)#\r\n"
      "\r\n"
      "insert into script_t (id)\r\n"
      "  values (2)\r\n");
  std::vector<std::string> events;
  RecordEvents(*interpreter_, events);
  try {
    interpreter_->Execute();
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "The statement starting at line 3 of \"" + interpreter_->FileName() +
                               "\" does not end with the separator \"#\"");
  }
  // The script's end is checked first, so even the complete first insert is not run and no
  // transaction starts. Counting is more lenient: it leaves such a tail out without an error.
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(transaction_.InTransaction());
  EXPECT_TRUE(Ids().empty());
}

TEST_F(IbxSqlScriptInterpreterTest, UserStatementPasswordIsMaskedInTheTraceOnly) {
  // The stray "~" fails the statement when it is prepared, before the
  // security database is involved; the trace is written before that.
  Script("alter user ZIN_SCRIPT_NOBODY password 'Secr3t' ~#\r\n");
  std::string sent;
  std::string context;
  interpreter_->SetOnExecutionError(
      [&](TIbxSqlScriptInterpreter* sender, const rtl::EDatabaseError& e, Action& action) {
        // StatementText gives the statement as sent, password included. The trace and the error's
        // context are where the password must not appear.
        sent = sender->StatementText();
        context = e.Context();
        action = Action::raSkip;
      });
  interpreter_->Execute();
  EXPECT_NE(sent.find("password 'Secr3t'"), std::string::npos) << "the statement runs as written";
  EXPECT_EQ(traces_, (std::vector<std::string>{"alter user ZIN_SCRIPT_NOBODY password '***' ~ "}));
  EXPECT_EQ(context.find("Secr3t"), std::string::npos) << context;
}

TEST_F(IbxSqlScriptInterpreterTest, EndlessLoopStopsAtItsBound) {
  Script(
      "?select 1 from rdb$database#\r\n"
      "insert into script_log (v) values (%loopvar%)#\r\n");
  // The query returns 1 every time, so the loop has no end of its own. Three rounds run, each
  // committed by the inter-loop handler, and then the error is raised instead of a fourth.
  interpreter_->SetMaxLoopRounds(3);
  try {
    interpreter_->Execute();
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "The loop of statement 1 of \"" + interpreter_->FileName() +
                               "\" did not end within 3 rounds");
  }
  Commit();
  EXPECT_EQ(Column("select count(*) from script_log"), (Texts{"3"}));
}

TEST_F(IbxSqlScriptInterpreterTest, CancelStopsARunningLoopAndOnlyThatRun) {
  Script(
      "?select 1 from rdb$database#\r\n"
      "insert into script_log (v) values (%loopvar%)#\r\n");
  int rounds = 0;
  // The handler waits for the thread, so the cancel is in place before the second round is over
  // and the loop stops ahead of a third, leaving exactly two rows.
  interpreter_->SetInterLoopIteration([&](rtl::TObject*) {
    Commit();
    // From another thread, as the wizard's Cancel button does.
    if (++rounds == 2) std::thread([this] { interpreter_->Cancel(); }).join();
  });
  EXPECT_THROW(interpreter_->Execute(), rtl::EAbort);
  Commit();
  EXPECT_EQ(Column("select count(*) from script_log"), (Texts{"2"}));

  // The cancel must not carry over: a new Execute on the same interpreter runs normally.
  Script("insert into script_t (id) values (1)#\r\n");
  interpreter_->Execute();
  EXPECT_EQ(Ids(), (Texts{"1"}));
}

TEST_F(IbxSqlScriptInterpreterTest, RunSqlScriptRunsInTheDefaultTransaction) {
  Script("insert into script_t (id) values (1)#\r\ninsert into script_t (id) values (2)#\r\n");
  // Only the file name comes from the fixture's interpreter. Its committing handlers play no part
  // here, so both inserts stay in the open default transaction, invisible to Ids until Commit.
  RunSqlScript(&database_, interpreter_->FileName());
  EXPECT_TRUE(transaction_.InTransaction()) << "the caller commits";
  EXPECT_TRUE(Ids().empty());
  Commit();
  EXPECT_EQ(Ids(), (Texts{"1", "2"}));
}

}  // namespace
}  // namespace zin
