/*
 * Runs a script file on the connection's database and keeps the account of how it went. Execute
 * checks and counts the statements, the interpreter's callbacks collect the failures, and
 * RecordRun turns flags, counts and error lists into one stored row. FRunStarted separates runs
 * that got going from files refused beforehand, and both the counts text and the stored row depend
 * on it. When a backup is wanted, BackupData goes before BackupOK, which searches for the archive
 * at the location BackupData left.
 */
#include "commons/admin/ZinRunSQLScriptExecUnit.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/ibexpress/IbxSqlScriptInterpreter.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibexpress/ZinSqlScriptRuns.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinLoggers.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::string ReadWholeFile(const std::string& file_name) {
  // Binary mode keeps the line ends and all other bytes as they are in the file.
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw rtl::Exception("Unable to read \"" + file_name + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TZinRunSQLScriptExec::TZinRunSQLScriptExec(TZinIbxDataModule& connection)
    : FConnection(connection),
      FIbxSqlScriptInterpreter(std::make_unique<TIbxSqlScriptInterpreter>()) {
  // The two lists run in parallel: LoadErrors pairs them by index, so each failure must add one
  // entry to both. Skipping makes the interpreter go on with the next statement.
  FIbxSqlScriptInterpreter->SetOnExecutionError([this](TIbxSqlScriptInterpreter* sender,
                                                       const rtl::EDatabaseError& error,
                                                       TIbxSQLScriptRecoveryAction& action) {
    // The list is shown, mailed and stored: no password in it.
    FSQLErrorSQL.Add(MaskScriptPasswords(sender->StatementText()));
    FSQLErrorList.Add(error.what());
    action = TIbxSQLScriptRecoveryAction::raSkip;
  });
  // Set from the interpreter's callback and not in Execute, so that a failure before that point
  // does not count as a run.
  FIbxSqlScriptInterpreter->SetBeforeExecution([this](rtl::TObject*) { FRunStarted = true; });
}

TZinRunSQLScriptExec::~TZinRunSQLScriptExec() = default;

void TZinRunSQLScriptExec::Validate() const {
  if (rtl::Trim(SQLFileName).empty())
    throw rtl::Exception("You must enter the SQL Script File name before you may continue.");
  // A folder is refused here as well as a missing file.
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

// With 10 statements of which 7 ran and 1 failed, the text is "10 statements: 7 ran, 1 failed, 2
// not run". The last part is dropped when nothing remains.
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
  // Both flags are reset before the check, so a file that CheckScript refuses leaves nothing for
  // RecordRun to store, even after an earlier run.
  FSQLRanOk = false;
  FRunStarted = false;
  FStatementCount = CheckScript();
  // The script runs on a transaction of its own: what the connection had
  // pending (a user's unsaved work) is neither committed nor rolled back by
  // a run, and stays pending for its owner to save or cancel.
  FIbxSqlScriptInterpreter->SetFileName(SQLFileName);
  try {
    ExecuteScriptOnOwnTransaction(FConnection, *FIbxSqlScriptInterpreter);
  } catch (const std::exception& e) {
    // What the aborted run left uncommitted was taken back; what the script
    // committed itself stays.
    if (FRunStarted) {
      // The abort gets an entry in both lists like any failed statement, which also makes
      // GetAnySQLErrors true for the aborted run.
      FSQLErrorSQL.Add("The run stopped at statement " +
                       std::to_string(FIbxSqlScriptInterpreter->CurrentStatementNumber()) +
                       "; its uncommitted changes were rolled back.");
      FSQLErrorList.Add(e.what());
    }
    throw;
  }
  // Reached also when statements failed and were skipped; RecordRun therefore looks at the error
  // list too before it calls a run successful.
  FSQLRanOk = true;
}

void TZinRunSQLScriptExec::Cancel() noexcept { FIbxSqlScriptInterpreter->Cancel(); }

// Gives two lines per failure, so three failures make six lines.
void TZinRunSQLScriptExec::LoadErrors(rtl::TStringList& lines) const {
  lines.Clear();
  for (int i = 0; i < FSQLErrorList.Count(); ++i) {
    lines.Add(FSQLErrorSQL[i]);
    lines.Add("Error:" + FSQLErrorList[i]);
  }
}

void TZinRunSQLScriptExec::LoadSQLFile(const std::string& file_name, rtl::TStringList& lines) {
  lines.Clear();
  // A missing file gives an empty list and no exception, which lets the wizard preview a path that
  // does not exist yet.
  if (std::filesystem::is_regular_file(file_name)) lines.SetText(ReadWholeFile(file_name));
}

void TZinRunSQLScriptExec::BackupData(const std::string& comment) {
  auto& archives = meta::DbArchiveService();
  // The location the service answers replaces the requested one, and BackupOK searches by it.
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
  // Repeated calls do nothing once the row is written. As FRecorded is set last, a call that
  // raised can be tried again.
  if (FRecorded || !FRunStarted || !std::filesystem::is_regular_file(SQLFileName)) return;
  rtl::TStringList errors;
  LoadErrors(errors);
  SqlScriptRunRecord run;
  run.file_name = SQLFileName;
  run.script_text = ReadWholeFile(SQLFileName);
  run.successful = FSQLRanOk && !GetAnySQLErrors();
  run.error_text = errors.Text();
  run.event_process = NewGuidText();
  run.event_type = GetAnySQLErrors() ? "W" : "I";
  // The program's name without folder and extension, cut to 15 characters: "ReportManagerTool"
  // becomes "ReportManagerTo".
  run.event_source =
      rtl::ExtractFileName(rtl::ChangeFileExt(PlatformEnvironment::ProgramPath(), ""))
          .substr(0, 15);
  // The counts come before the file name, whose length the column cuts.
  run.event_description =
      (GetAnySQLErrors() ? "SQL Script ran with errors (" : "SQL Script has been run (") +
      RunCountsText() + "): " + SQLFileName;
  RecordSqlScriptRun(FConnection, run);
  FRecorded = true;
}

}  // namespace zin
