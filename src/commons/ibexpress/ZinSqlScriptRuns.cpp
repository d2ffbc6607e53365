#include "commons/ibexpress/ZinSqlScriptRuns.h"

#include "commons/ibexpress/IbxSqlScriptInterpreter.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/SqlPasswordMask.h"
#include "commons/utils/ZinDebug.h"

namespace zin {

namespace {

void RollbackAfterAbort(ibx::TIBTransaction& transaction) noexcept {
  try {
    if (transaction.Active()) transaction.Rollback();
  } catch (const std::exception& e) {
    // The error that stopped the run is the one to report; a connection too
    // broken to roll back has lost the pending work anyway.
    LogException(e, "While rolling back an aborted SQL script");
  }
}

}  // namespace

std::string MaskScriptPasswords(const std::string& sql) { return ibx::MaskPasswordLiterals(sql); }

void ExecuteScriptOnOwnTransaction(TZinIbxDataModule& connection,
                                   TIbxSqlScriptInterpreter& interpreter) {
  // The interpreter's query lets go of the transaction when it is freed.
  ibx::TIBTransaction transaction(&connection.IBDatabase());
  interpreter.SetDatabase(&connection.IBDatabase());
  interpreter.SetTransaction(&transaction);
  transaction.StartTransaction();
  try {
    interpreter.Execute();
    if (transaction.Active()) transaction.Commit();
  } catch (...) {
    RollbackAfterAbort(transaction);
    throw;
  }
}

void RecordSqlScriptRun(TZinIbxDataModule& connection, const SqlScriptRunRecord& run) {
  ibx::TIBTransaction transaction(&connection.IBDatabase());
  ibx::TIBQuery query;
  query.SetDatabase(&connection.IBDatabase());
  query.SetTransaction(&transaction);
  // Parameters, not literals: the script's text is as long as it likes and
  // may hold anything.
  query.SQL().Add(
      "insert into sy_sql_scripts (SQL_FileName, SQL_Statement, SQL_Successful_Yn, SQL_Error_Text) "
      "values (:FileName, :Statement, :Successful, :ErrorText)");
  query.ParamByName("FileName").SetAsString(run.file_name);
  // The stored copy of the script keeps no password of its user statements.
  query.ParamByName("Statement").SetAsString(MaskScriptPasswords(run.script_text));
  query.ParamByName("Successful").SetAsString(run.successful ? "y" : "n");
  query.ParamByName("ErrorText").SetAsString(run.error_text);
  // The event log shows the run beside the program's other events; the row
  // goes in with the record, so that one never exists without the other.
  ibx::TIBQuery event;
  event.SetDatabase(&connection.IBDatabase());
  event.SetTransaction(&transaction);
  event.SQL().Add(
      "insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, "
      "ENTRY_CATEGORY, "
      "ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values (0, :Process, :Type, :Source, 'SQL Script', "
      "'Run', "
      "substring(cast(:Description as varchar(1100)) from 1 for 255))");
  event.ParamByName("Process").SetAsString(run.event_process);
  event.ParamByName("Type").SetAsString(run.event_type);
  event.ParamByName("Source").SetAsString(run.event_source);
  event.ParamByName("Description").SetAsString(run.event_description);
  transaction.StartTransaction();
  try {
    query.ExecSQL();
    event.ExecSQL();
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

void RunScriptCommitted(TZinIbxDataModule& connection, const std::string& file_name) {
  ibx::TIBTransaction& transaction = connection.IBTransaction();
  if (!transaction.Active()) transaction.StartTransaction();
  RunSqlScript(&connection.IBDatabase(), file_name);
  transaction.Commit();
}

}  // namespace zin
