// Runs SQL script files statement by statement.
//
// `TIbxSqlScriptInterpreter` reads a script file (rules in SqlScriptParser.h)
// and sends each statement to the database through its own query, whose
// parameter checking is off so that a ":" in a statement stays plain text.
// The query works in the database's default transaction, or in the one its
// caller hands it (SetTransaction); the interpreter never commits and never
// starts a transaction on purpose (the query starts its transaction when it
// must run and none is active): its caller commits from the statement events
// or after the run. Statements numbered below
// `StartingStatementNumber` are skipped, so an interrupted run can resume. A
// loop query ("?" prefix) repeats the statement after it for every value it
// returns. `HighestStatementNumber` counts the statements of a file without
// running any of them and can cache the count in a tag line at its end.
//
// Database errors (rtl::EDatabaseError and descendants) of a statement or a
// loop query go to `OnExecutionError`, whose recovery action decides what
// follows; without a handler the error propagates. Other errors propagate.
// Every executed statement and loop query is traced with category 9, with the
// password literals of user statements masked (ibx::MaskPasswordLiterals).
//
// A loop whose query never returns 0 is stopped after `MaxLoopRounds` rounds
// with an error. `Cancel` may be called from any thread: the run stops with
// rtl::EAbort before its next statement or loop round.
//
// The interpreter owns its query and borrows the database, which must outlive
// it. One thread at a time, apart from `Cancel`.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commons/ddl/ZinEventBroker.h"
#include "commons/ibexpress/SqlScriptParser.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"

namespace ibx {
class TIBDatabase;
class TIBQuery;
class TIBTransaction;
}  // namespace ibx

namespace zin {

enum class TIbxSQLScriptRecoveryAction { raAbort, raFail, raRetry, raSkip };

class TIbxSqlScriptInterpreter;

// Told of a failed statement or loop query; sets the action (preset raFail).
using TIbxSQLScriptExecutionErrorEvent =
    std::function<void(TIbxSqlScriptInterpreter* sender, const rtl::EDatabaseError& error,
                       TIbxSQLScriptRecoveryAction& recovery_action)>;

class TIbxSqlScriptInterpreter : public rtl::TObject {
 public:
  TIbxSqlScriptInterpreter();
  ~TIbxSqlScriptInterpreter() override;
  TIbxSqlScriptInterpreter(const TIbxSqlScriptInterpreter&) = delete;
  TIbxSqlScriptInterpreter& operator=(const TIbxSqlScriptInterpreter&) = delete;

  ibx::TIBDatabase* Database() const;
  // Borrows the database; setting the same one again does nothing.
  void SetDatabase(ibx::TIBDatabase* database);
  // The transaction the statements run in; nullptr (after construction)
  // stands for the database's default transaction. Borrowed: it belongs to
  // the database and outlives its use here.
  ibx::TIBTransaction* Transaction() const;
  void SetTransaction(ibx::TIBTransaction* transaction);
  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string file_name) { FFileName = std::move(file_name); }

  void SetAfterExecution(TNotifyEvent handler) { FAfterExecution = std::move(handler); }
  void SetAfterStatement(TNotifyEvent handler) { FAfterStatement = std::move(handler); }
  void SetBeforeExecution(TNotifyEvent handler) { FBeforeExecution = std::move(handler); }
  void SetBeforeStatement(TNotifyEvent handler) { FBeforeStatement = std::move(handler); }
  void SetOnExecutionError(TIbxSQLScriptExecutionErrorEvent handler) {
    FExecutionError = std::move(handler);
  }
  // After each round of a loop statement.
  void SetInterLoopIteration(TNotifyEvent handler) { FInterLoopIteration = std::move(handler); }

  // The number of the statement being read, from 1; after a run, one more
  // than the number of the last statement that ended.
  std::int32_t CurrentStatementNumber() const { return FCurrentStatementNumber; }
  // The number of the line being read, from 1.
  std::int32_t LineNumber() const { return FLineNumber; }
  // Statements numbered below it are skipped (0 after construction).
  std::int32_t StartingStatementNumber() const { return FStartingStatementNumber; }
  void SetStartingStatementNumber(std::int32_t number) { FStartingStatementNumber = number; }
  // The SQL text now in the query (empty between statements and after a run).
  const std::string& StatementText() const { return FQuerySQL; }
  bool TagLineCountToFiles() const { return FTagLineCountToFiles; }
  void SetTagLineCountToFiles(bool write) { FTagLineCountToFiles = write; }
  // Progress of the running loop: "25%", or the loop value when the loop
  // query gives no record count.
  const std::string& LoopStatusMsg() const { return FLoopStatusMsg; }
  // The separator now in force ('#' after construction); a SET TERM
  // statement changes it, and the change lasts into later runs.
  char StatementSeparator() const { return FParser.Separator(); }
  // Of the last or running run: the statements holding SQL that went through
  // (SET TERM included), and those whose error the handler skipped or that
  // raised. Skipped statements (StartingStatementNumber) count in neither.
  std::int32_t StatementsRan() const { return FStatementsRan; }
  std::int32_t StatementsFailed() const { return FStatementsFailed; }
  // The most rounds one loop may run its statement
  // (kDefaultMaxLoopRounds after construction; at least 1).
  std::int32_t MaxLoopRounds() const { return FMaxLoopRounds; }
  void SetMaxLoopRounds(std::int32_t rounds) { FMaxLoopRounds = rounds < 1 ? 1 : rounds; }
  static constexpr std::int32_t kDefaultMaxLoopRounds = 1000000;
  // Asks the running run to stop; a request made while no run goes on stops
  // the next run before its first statement. Any thread.
  void Cancel() noexcept { FCancelRequested = true; }

  // Runs the file. Raises rtl::Exception when a loop runs more than
  // MaxLoopRounds rounds, rtl::EAbort "SQL script cancelled" after Cancel. Raises rtl::Exception
  // "Unable to find \"<file>\"" when it does not exist, and the error of CheckStatementsTerminated
  // when it ends inside a statement (in both cases nothing runs, no event fires), rtl::EAbort when
  // the error handler answers raAbort, and the database error when it answers raFail.
  void Execute();
  // Closes the query when it is open.
  void Close();
  // The number of complete statements of the file, from its tag line when it
  // has a valid one, else counted (nothing runs, no event fires); with
  // `TagLineCountToFiles` a counted number above 0 is appended as a tag line.
  std::int32_t HighestStatementNumber();

 protected:
  virtual void DoAfterExecution();
  virtual void DoBeforeExecution();
  virtual void DoAfterStatement();
  virtual void DoBeforeStatement();
  virtual void DoInterLoopIteration();
  virtual void DoExecutionError(const rtl::EDatabaseError& error,
                                TIbxSQLScriptRecoveryAction& recovery_action);

 private:
  void ReadFile();
  void FinishRun(bool failed);
  void StatementEnded();
  void ProcessStatement();
  // One run of the loop query; false when its error ends the loop.
  bool RunLoopQuery();
  void RunStatement();
  void SetQuerySQL(std::string text);
  void ClearQuerySQL() noexcept;
  void CloseAfterError() noexcept;
  // Raises rtl::EAbort once for each Cancel.
  void CheckCancelled();

  TNotifyEvent FAfterExecution;
  TNotifyEvent FAfterStatement;
  TNotifyEvent FBeforeExecution;
  TNotifyEvent FBeforeStatement;
  std::int32_t FCurrentStatementNumber = 0;
  TIbxSQLScriptExecutionErrorEvent FExecutionError;
  std::string FFileName;
  bool FInternalExecute = false;
  std::int32_t FLineNumber = 0;
  std::unique_ptr<ibx::TIBQuery> FQuery;
  std::int32_t FStartingStatementNumber = 0;
  SqlScriptParser FParser;
  bool FTagLineCountToFiles = false;
  TNotifyEvent FInterLoopIteration;
  std::string FLoopStatusMsg;

  std::string FLoopText;
  // The statement being processed; a loop that ends empties it.
  std::string FStatement;
  std::string FQuerySQL;
  std::int32_t FLoopVar = 0;
  std::int32_t FRecCount = 0;
  std::int32_t FMaxId = 0;
  std::int32_t FMaxLoopRounds = kDefaultMaxLoopRounds;
  std::int32_t FStatementsRan = 0;
  std::int32_t FStatementsFailed = 0;
  // Set when the handler skips the error of the statement being processed.
  bool FStatementFailed = false;
  std::atomic<bool> FCancelRequested{false};
};

// Runs one script file on the database with a temporary interpreter.
void RunSqlScript(ibx::TIBDatabase* database, const std::string& file_name);

}  // namespace zin
