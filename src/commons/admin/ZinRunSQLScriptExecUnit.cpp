#include "commons/admin/ZinRunSQLScriptExecUnit.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/ibexpress/IbxSqlScriptInterpreter.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/SqlPasswordMask.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinLoggers.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::string ReadWholeFile(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw rtl::Exception("Unable to read \"" + file_name + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

TZinRunSQLScriptExec::TZinRunSQLScriptExec(TZinIbxDataModule& connection)
    : FConnection(connection),
      FIbxSqlScriptInterpreter(std::make_unique<TIbxSqlScriptInterpreter>()) {
  FIbxSqlScriptInterpreter->SetOnExecutionError([this](TIbxSqlScriptInterpreter* sender,
                                                       const rtl::EDatabaseError& error,
                                                       TIbxSQLScriptRecoveryAction& action) {
    // The list is shown, mailed and stored: no password in it.
    FSQLErrorSQL.Add(ibx::MaskPasswordLiterals(sender->StatementText()));
    FSQLErrorList.Add(error.what());
    action = TIbxSQLScriptRecoveryAction::raSkip;
  });
  FIbxSqlScriptInterpreter->SetBeforeExecution([this](rtl::TObject*) { FRunStarted = true; });
}

TZinRunSQLScriptExec::~TZinRunSQLScriptExec() = default;

void TZinRunSQLScriptExec::Validate() const {
  if (rtl::Trim(SQLFileName).empty())
    throw rtl::Exception("You must enter the SQL Script File name before you may continue.");
  if (!std::filesystem::is_regular_file(SQLFileName))
    throw rtl::Exception("You must enter a valid SQL Script File name before you may continue.");
  // Found here, a statement without its separator stops the wizard before the backup.
  CheckScript();
}

std::int32_t TZinRunSQLScriptExec::CheckScript() const {
  const char separator = FIbxSqlScriptInterpreter->StatementSeparator();
  const std::int32_t count = CheckStatementsTerminated(SQLFileName, separator);
  // A run of nothing would be reported as a script that has been run.
  if (count == 0) {
    throw rtl::Exception("\"" + SQLFileName +
                         "\" holds no statement to run: each statement must end with the "
                         "separator \"" +
                         std::string(1, separator) + "\".");
  }
  return count;
}

std::string TZinRunSQLScriptExec::RunCountsText() const {
  if (!FRunStarted) return {};
  const std::int32_t ran = FIbxSqlScriptInterpreter->StatementsRan();
  const std::int32_t failed = FIbxSqlScriptInterpreter->StatementsFailed();
  std::string text = std::to_string(FStatementCount) +
                     (FStatementCount == 1 ? " statement: " : " statements: ") +
                     std::to_string(ran) + " ran, " + std::to_string(failed) + " failed";
  if (const std::int32_t left = FStatementCount - ran - failed; left > 0)
    text += ", " + std::to_string(left) + " not run";
  return text;
}

void TZinRunSQLScriptExec::Execute() {
  FSQLRanOk = false;
  FRunStarted = false;
  FStatementCount = CheckScript();
  // The script runs on a transaction of its own: what the connection had
  // pending (a user's unsaved work) is neither committed nor rolled back by
  // a run, and stays pending for its owner to save or cancel. The
  // interpreter's query lets go of the transaction when it is freed.
  ibx::TIBTransaction transaction(&FConnection.IBDatabase());
  FIbxSqlScriptInterpreter->SetDatabase(&FConnection.IBDatabase());
  FIbxSqlScriptInterpreter->SetTransaction(&transaction);
  FIbxSqlScriptInterpreter->SetFileName(SQLFileName);
  transaction.StartTransaction();
  try {
    FIbxSqlScriptInterpreter->Execute();
    if (transaction.Active()) transaction.Commit();
  } catch (const std::exception& e) {
    // What the aborted run left uncommitted is taken back now; what the
    // script committed itself stays.
    RollbackAfterAbort(transaction);
    if (FRunStarted) {
      FSQLErrorSQL.Add("The run stopped at statement " +
                       std::to_string(FIbxSqlScriptInterpreter->CurrentStatementNumber()) +
                       "; its uncommitted changes were rolled back.");
      FSQLErrorList.Add(e.what());
    }
    throw;
  }
  FSQLRanOk = true;
}

void TZinRunSQLScriptExec::Cancel() noexcept { FIbxSqlScriptInterpreter->Cancel(); }

void TZinRunSQLScriptExec::LoadErrors(rtl::TStringList& lines) const {
  lines.Clear();
  for (int i = 0; i < FSQLErrorList.Count(); ++i) {
    lines.Add(FSQLErrorSQL[i]);
    lines.Add("Error:" + FSQLErrorList[i]);
  }
}

void TZinRunSQLScriptExec::LoadSQLFile(const std::string& file_name, rtl::TStringList& lines) {
  lines.Clear();
  if (std::filesystem::is_regular_file(file_name)) lines.SetText(ReadWholeFile(file_name));
}

void TZinRunSQLScriptExec::BackupData(const std::string& comment) {
  auto& archives = meta::DbArchiveService();
  BackupFileLocation = archives.BackupAlias(CurrentOpenedAliasName, comment, BackupFileLocation);
}

std::string TZinRunSQLScriptExec::BackupOK() {
  if (const meta::TZinDbArchive* archive =
          FindRecordedArchive(CurrentOpenedAliasName, BackupFileLocation)) {
    BackupFileArchiveStamp = archive->ArchiveStamp;
    return {};
  }
  return "Backup file did not complete successfully.  A backup must be run before you may run the "
         "sql script.";
}

void TZinRunSQLScriptExec::RecordRun() {
  if (FRecorded || !FRunStarted || !std::filesystem::is_regular_file(SQLFileName)) return;
  rtl::TStringList errors;
  LoadErrors(errors);
  ibx::TIBTransaction transaction(&FConnection.IBDatabase());
  ibx::TIBQuery query;
  query.SetDatabase(&FConnection.IBDatabase());
  query.SetTransaction(&transaction);
  // Parameters, not literals: the script's text is as long as it likes and
  // may hold anything.
  query.SQL().Add(
      "insert into sy_sql_scripts (SQL_FileName, SQL_Statement, SQL_Successful_Yn, SQL_Error_Text) "
      "values (:FileName, :Statement, :Successful, :ErrorText)");
  query.ParamByName("FileName").SetAsString(SQLFileName);
  // The stored copy of the script keeps no password of its user statements.
  query.ParamByName("Statement").SetAsString(ibx::MaskPasswordLiterals(ReadWholeFile(SQLFileName)));
  query.ParamByName("Successful").SetAsString(FSQLRanOk && !GetAnySQLErrors() ? "y" : "n");
  query.ParamByName("ErrorText").SetAsString(errors.Text());
  // The event log shows the run beside the program's other events; the row
  // goes in with the record, so that one never exists without the other.
  ibx::TIBQuery event;
  event.SetDatabase(&FConnection.IBDatabase());
  event.SetTransaction(&transaction);
  event.SQL().Add(
      "insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, "
      "ENTRY_CATEGORY, "
      "ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values (0, :Process, :Type, :Source, 'SQL Script', "
      "'Run', "
      "substring(cast(:Description as varchar(1100)) from 1 for 255))");
  event.ParamByName("Process").SetAsString(NewGuidText());
  event.ParamByName("Type").SetAsString(GetAnySQLErrors() ? "W" : "I");
  event.ParamByName("Source").SetAsString(
      rtl::ExtractFileName(rtl::ChangeFileExt(PlatformEnvironment::ProgramPath(), ""))
          .substr(0, 15));
  // The counts come before the file name, whose length the column cuts.
  event.ParamByName("Description")
      .SetAsString(
          (GetAnySQLErrors() ? "SQL Script ran with errors (" : "SQL Script has been run (") +
          RunCountsText() + "): " + SQLFileName);
  transaction.StartTransaction();
  try {
    query.ExecSQL();
    event.ExecSQL();
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  FRecorded = true;
}

}  // namespace zin
