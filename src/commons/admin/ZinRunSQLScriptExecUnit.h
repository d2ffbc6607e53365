// The engine of the "Run SQL Script" wizard: checks the file, backs the
// database up first when asked (through the archive service, which records
// the archive), runs the script with the script interpreter on the connection
// module's database, collects each failing statement with its error and goes
// on with the next, and records the run in SY_SQL_SCRIPTS.
//
// The engine borrows the connection module. Execute may run on a worker
// thread while nothing else uses the connection; the rest runs on the
// caller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace zin {

class TIbxSqlScriptInterpreter;
class TZinIbxDataModule;

class TZinRunSQLScriptExec {
 public:
  explicit TZinRunSQLScriptExec(TZinIbxDataModule& connection);
  ~TZinRunSQLScriptExec();
  TZinRunSQLScriptExec(const TZinRunSQLScriptExec&) = delete;
  TZinRunSQLScriptExec& operator=(const TZinRunSQLScriptExec&) = delete;

  std::string SQLFileName;
  std::string CurrentOpenedAliasName;
  std::string BackupFileLocation;
  rtl::TDateTime BackupFileArchiveStamp = 0;

  // Raises rtl::Exception when the file name is blank, the file is missing, it
  // ends inside a statement (CheckStatementsTerminated) or it holds no
  // statement ("... holds no statement ... separator \"#\" ...").
  void Validate() const;
  // Runs the script on a transaction of its own on the connection's
  // database and commits it; work pending in the connection's default
  // transaction is left alone.
  // The file is checked as Validate does first; a refused file runs nothing
  // and leaves no run to record. A run that aborts (an error the script
  // cannot skip, a cancel) rolls back what it left uncommitted, lists the
  // abort among the errors and raises it.
  void Execute();
  // What the last run did: "<n> statements: <r> ran, <f> failed", followed by
  // ", <s> not run" when an aborted run left statements behind. Empty before
  // a run started.
  std::string RunCountsText() const;
  // True once a run has gone through to its commit.
  // Asks a running Execute to stop before its next statement or loop round;
  // any thread.
  void Cancel() noexcept;
  bool SQLRanOk() const { return FSQLRanOk; }
  bool GetAnySQLErrors() const { return FSQLErrorList.Count() > 0; }
  // For each failure in order: the statement, then "Error:" + its message.
  void LoadErrors(rtl::TStringList& lines) const;
  static void LoadSQLFile(const std::string& file_name, rtl::TStringList& lines);
  // The engine's check for updates; there is none, so never.
  bool CheckForUpdates() const { return false; }

  // Backs the alias's database up to BackupFileLocation with the comment
  // (blocking; run it off the GUI thread). Errors propagate.
  void BackupData(const std::string& comment);
  // Empty when the archive of BackupFileLocation is recorded for the alias
  // (its stamp is then kept), else the message that the backup did not complete.
  std::string BackupOK();

  // Writes the run's row once, on its own transaction, as successful only
  // when the run went through without failures, with the file's text
  // (password literals masked) as a parameter. Nothing when no statement
  // could run or the file is gone; raises when the row cannot be written.
  void RecordRun();
  bool RunRecorded() const { return FRecorded; }

 private:
  // Refuses the file as Validate says (apart from the file name checks);
  // answers its statement count.
  std::int32_t CheckScript() const;

  TZinIbxDataModule& FConnection;
  std::unique_ptr<TIbxSqlScriptInterpreter> FIbxSqlScriptInterpreter;
  rtl::TStringList FSQLErrorList;
  rtl::TStringList FSQLErrorSQL;
  // The statement count of the file the last run checked.
  std::int32_t FStatementCount = 0;
  bool FSQLRanOk = false;
  bool FRunStarted = false;
  bool FRecorded = false;
};

}  // namespace zin
