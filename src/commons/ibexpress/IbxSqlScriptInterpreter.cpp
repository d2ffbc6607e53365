#include "commons/ibexpress/IbxSqlScriptInterpreter.h"

#include <fstream>
#include <limits>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/SqlPasswordMask.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

constexpr int kTraceCategory = 9;

bool IsBlank(std::string_view text) { return rtl::Trim(text).empty(); }

// The query runs the text as written; the trace gets it with the passwords of
// user statements masked.
void TraceStatement(std::string_view sql) {
  DebugTrace(ibx::MaskPasswordLiterals(sql), kTraceCategory);
}

// Runs the recovery the handler chose for a failed statement or loop query.
// Must be called from the handler of the error: raFail re-raises it.
void RaiseForAction(TIbxSQLScriptRecoveryAction action) {
  if (action == TIbxSQLScriptRecoveryAction::raAbort) throw rtl::EAbort("Operation aborted");
  if (action == TIbxSQLScriptRecoveryAction::raFail) throw;
}

}  // namespace

TIbxSqlScriptInterpreter::TIbxSqlScriptInterpreter() : FQuery(std::make_unique<ibx::TIBQuery>()) {
  // Statements go to the server as written: a ":" is text, never a parameter.
  FQuery->SetParamCheck(false);
}

TIbxSqlScriptInterpreter::~TIbxSqlScriptInterpreter() = default;

ibx::TIBDatabase* TIbxSqlScriptInterpreter::Database() const { return FQuery->Database(); }

void TIbxSqlScriptInterpreter::SetDatabase(ibx::TIBDatabase* database) {
  if (database == FQuery->Database()) return;
  FQuery->Close();
  FQuery->SetDatabase(database);
}

ibx::TIBTransaction* TIbxSqlScriptInterpreter::Transaction() const { return FQuery->Transaction(); }

void TIbxSqlScriptInterpreter::SetTransaction(ibx::TIBTransaction* transaction) {
  if (transaction == FQuery->Transaction()) return;
  FQuery->Close();
  FQuery->SetTransaction(transaction);
}

void TIbxSqlScriptInterpreter::Close() {
  if (FQuery->Active()) FQuery->Close();
}

void TIbxSqlScriptInterpreter::Execute() {
  FLineNumber = 1;
  FCurrentStatementNumber = 1;
  CheckFileExists(FFileName);
  FParser.Clear();
  FLoopText.clear();
  FStatement.clear();
  FLoopVar = FRecCount = FMaxId = 0;
  FLoopStatusMsg.clear();
  if (!FInternalExecute) FStatementsRan = FStatementsFailed = 0;
  // A statement the file ends without a separator would never run; the whole
  // file is refused before its first statement can run.
  if (!FInternalExecute)
    CheckStatementsTerminated(FFileName, FParser.Separator(), FParser.LoopPrefix());
  try {
    if (!FInternalExecute) DoBeforeExecution();
    ReadFile();
  } catch (const std::exception&) {
    FinishRun(true);
    throw;
  }
  FinishRun(false);
}

void TIbxSqlScriptInterpreter::FinishRun(bool failed) {
  struct Cleanup {
    TIbxSqlScriptInterpreter& self;
    ~Cleanup() {
      self.ClearQuerySQL();
      self.FParser.Clear();
      self.FLoopText.clear();
      self.FStatement.clear();
    }
  } cleanup{*this};
  if (FInternalExecute) return;
  if (!failed) {
    DoAfterExecution();
    return;
  }
  try {
    DoAfterExecution();
  } catch (const std::exception& e) {
    // The error that ended the run is the one the caller must see; the
    // handler's own failure is only traced.
    DebugTraceException(e, kTraceCategory);
  }
}

void TIbxSqlScriptInterpreter::ReadFile() {
  std::ifstream file(FFileName, std::ios::binary);
  if (!file) throw rtl::EFOpenError("Cannot open file \"" + FFileName + "\"");
  std::string line;
  bool first_line = true;
  while (std::getline(file, line)) {
    if (first_line) {
      // A UTF-8 byte-order mark is no part of the first statement.
      if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
      first_line = false;
    }
    if (FParser.AddLine(line)) StatementEnded();
    ++FLineNumber;
  }
  if (file.bad()) throw rtl::EInOutError("Error reading \"" + FFileName + "\"");
  // The check before the run saw every statement ended; a SET TERM among
  // skipped statements, which a resumed run ignores, can still leave one open.
  if (!FInternalExecute && (HasStatementText(FParser.Text()) || !FLoopText.empty())) {
    throw rtl::Exception("The last statement of \"" + FFileName +
                         "\" does not end with the separator \"" +
                         std::string(1, FParser.Separator()) + "\"");
  }
}

void TIbxSqlScriptInterpreter::StatementEnded() {
  if (FParser.Kind() == TSqlStatementKind::LoopQuery) {
    // A loop query is not counted: it belongs to the statement after it.
    FLoopText = FParser.Text();
    FParser.StartLoopBody();
    return;
  }
  // Skipped statements are not inspected, so a SET TERM among them has no effect.
  if (FInternalExecute || FCurrentStatementNumber >= FStartingStatementNumber) {
    if (!FInternalExecute) CheckCancelled();
    FStatement = FParser.Text();
    // A blank statement (a separator alone) is no statement a person wrote.
    const bool counted = !FInternalExecute && HasStatementText(FStatement);
    FStatementFailed = false;
    try {
      ProcessStatement();
    } catch (...) {
      if (counted) ++FStatementsFailed;
      throw;
    }
    if (counted) ++(FStatementFailed ? FStatementsFailed : FStatementsRan);
  }
  ClearQuerySQL();
  FParser.Clear();
  FLoopText.clear();
  FStatement.clear();
  FLoopVar = FRecCount = FMaxId = 0;
  FLoopStatusMsg.clear();
  ++FCurrentStatementNumber;
}

void TIbxSqlScriptInterpreter::ProcessStatement() {
  if (!FInternalExecute) DoBeforeStatement();
  std::int32_t rounds = 0;
  do {
    if (FInternalExecute) {
      FLoopText.clear();
    } else if (!FLoopText.empty()) {
      if (rounds > 0) CheckCancelled();
      if (!RunLoopQuery()) break;
      // A loop query that never returns 0 would hold the connection forever.
      if (!FLoopText.empty() && ++rounds > FMaxLoopRounds) {
        throw rtl::Exception("The loop of statement " + std::to_string(FCurrentStatementNumber) +
                             " of \"" + FFileName + "\" did not end within " +
                             std::to_string(FMaxLoopRounds) + " rounds");
      }
    }
    if (!IsBlank(FStatement)) {
      if (IsSetTermStatement(FStatement)) {
        const std::optional<char> separator = SetTermSeparator(FStatement);
        if (!separator) {
          throw rtl::Exception("SET TERM without a new separator in statement " +
                               std::to_string(FCurrentStatementNumber) + " of \"" + FFileName +
                               "\"");
        }
        FParser.SetSeparator(*separator);
        if (!FInternalExecute) DebugTrace(FStatement, kTraceCategory);
      } else if (!FInternalExecute) {
        RunStatement();
      }
    }
    if (!FInternalExecute && !FLoopText.empty()) {
      FLoopStatusMsg = LoopProgressText(FLoopVar, FRecCount, FMaxId);
      DoInterLoopIteration();
    }
  } while (!FLoopText.empty());
  if (!FInternalExecute) DoAfterStatement();
}

bool TIbxSqlScriptInterpreter::RunLoopQuery() {
  try {
    SetQuerySQL(ReplaceLoopPlaceholders(FLoopText, FLoopVar, FRecCount, FMaxId));
    TraceStatement(FQuerySQL);
    FQuery->Open();
    if (FQuery->Eof()) {
      FLoopVar = 0;
    } else {
      FLoopVar = FQuery->Fields(0).AsInteger();
      // The count and the highest id are optional columns; a missing, null or
      // non-positive value keeps the one of the previous round.
      if (FQuery->FieldCount() > 1 && !FQuery->Fields(1).IsNull() &&
          FQuery->Fields(1).AsInteger() > 0) {
        FRecCount = FQuery->Fields(1).AsInteger();
      }
      if (FQuery->FieldCount() > 2 && !FQuery->Fields(2).IsNull() &&
          FQuery->Fields(2).AsInteger() > 0) {
        FMaxId = FQuery->Fields(2).AsInteger();
      }
    }
    if (FLoopVar == 0) {
      FStatement.clear();
      FLoopText.clear();
    }
    FQuery->Close();
    return true;
  } catch (const rtl::EDatabaseError& e) {
    CloseAfterError();
    TIbxSQLScriptRecoveryAction action = TIbxSQLScriptRecoveryAction::raFail;
    DoExecutionError(e, action);
    RaiseForAction(action);
    // raRetry: the statement runs with the values it had and the loop query
    // runs again next round; raSkip ends the loop.
    if (action == TIbxSQLScriptRecoveryAction::raSkip) FStatementFailed = true;
    return action == TIbxSQLScriptRecoveryAction::raRetry;
  }
}

void TIbxSqlScriptInterpreter::RunStatement() {
  for (;;) {
    try {
      SetQuerySQL(ReplaceLoopPlaceholders(FStatement, FLoopVar, FRecCount, FMaxId));
      TraceStatement(FQuerySQL);
      FQuery->ExecSQL();
      FQuery->Close();
      return;
    } catch (const rtl::EDatabaseError& e) {
      CloseAfterError();
      TIbxSQLScriptRecoveryAction action = TIbxSQLScriptRecoveryAction::raFail;
      DoExecutionError(e, action);
      RaiseForAction(action);
      if (action == TIbxSQLScriptRecoveryAction::raSkip) {
        FStatementFailed = true;
        return;
      }
      // raRetry: substitute and run the statement again.
    }
  }
}

void TIbxSqlScriptInterpreter::CheckCancelled() {
  if (FCancelRequested.exchange(false)) throw rtl::EAbort("SQL script cancelled");
}

void TIbxSqlScriptInterpreter::SetQuerySQL(std::string text) {
  FQuery->SetSQLText(text);
  FQuerySQL = std::move(text);
}

void TIbxSqlScriptInterpreter::ClearQuerySQL() noexcept {
  CloseAfterError();
  FQuery->SQL().Clear();
  FQuerySQL.clear();
}

void TIbxSqlScriptInterpreter::CloseAfterError() noexcept {
  try {
    FQuery->Close();
  } catch (const std::exception& e) {
    // The statement's own error is what counts; a failing close (a lost
    // connection) is only traced.
    DebugTraceException(e, kTraceCategory);
  }
}

std::int32_t TIbxSqlScriptInterpreter::HighestStatementNumber() {
  struct Restore {
    TIbxSqlScriptInterpreter& self;
    bool internal_execute;
    std::int32_t starting_statement;
    char separator;
    ~Restore() {
      self.FInternalExecute = internal_execute;
      self.FStartingStatementNumber = starting_statement;
      // Counting must not change what a later run does: the separator a SET
      // TERM left behind while counting is taken back.
      self.FParser.SetSeparator(separator);
    }
  } restore{*this, FInternalExecute, FStartingStatementNumber, FParser.Separator()};
  FInternalExecute = true;
  FStartingStatementNumber = std::numeric_limits<std::int32_t>::max();

  const std::int32_t tagged = ReadTagLineCount(FFileName);
  if (tagged > 0) return tagged;
  Execute();
  const std::int32_t count = FCurrentStatementNumber - 1;
  if (FTagLineCountToFiles) AppendTagLine(FFileName, count);
  return count;
}

void TIbxSqlScriptInterpreter::DoAfterExecution() {
  if (FAfterExecution) FAfterExecution(this);
}

void TIbxSqlScriptInterpreter::DoBeforeExecution() {
  if (FBeforeExecution) FBeforeExecution(this);
}

void TIbxSqlScriptInterpreter::DoAfterStatement() {
  if (FAfterStatement) FAfterStatement(this);
}

void TIbxSqlScriptInterpreter::DoBeforeStatement() {
  if (FBeforeStatement) FBeforeStatement(this);
}

void TIbxSqlScriptInterpreter::DoInterLoopIteration() {
  if (FInterLoopIteration) FInterLoopIteration(this);
}

void TIbxSqlScriptInterpreter::DoExecutionError(const rtl::EDatabaseError& error,
                                                TIbxSQLScriptRecoveryAction& recovery_action) {
  if (FExecutionError) FExecutionError(this, error, recovery_action);
}

void RunSqlScript(ibx::TIBDatabase* database, const std::string& file_name) {
  TIbxSqlScriptInterpreter interpreter;
  interpreter.SetDatabase(database);
  interpreter.SetFileName(file_name);
  interpreter.Execute();
}

}  // namespace zin
