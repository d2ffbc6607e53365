// The desktop's connection to its database, with the schema manager.
//
// `TZinIbxDataModule` turns a Name=Value parameter list (ALIASNAME, USERNAME,
// PASSWORD, ROLE, DATABASENAME, ForceSchemaRecount) into a connected
// database, checks its on-disk structure version, and after every connect
// brings the database's schema up to the application's revision: the
// application ships its schema as SQL script files beside the program, and
// the table `sy_sch_revisions` records how many of their statements the
// database has received. The missing statements run one by one, each
// committed together with the new count, so an interrupted upgrade resumes at
// the statement that failed; a database error is retried, three attempts per
// revision. A smaller mechanism applies and undoes patch scripts of one
// revision. The module also hands out generator values and the server's date,
// time and user, and, when the user's INI file asks, traces the statements of
// the connection to a file and to the trace window.
//
// The module owns its database, transaction and script interpreter. The INI
// files default to the process's AppIni and UsrIni (which must then be open)
// and can be replaced. It is used from one thread.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "commons/ibexpress/IbxSqlScriptInterpreter.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace zin {

class TCustomIniFile;
class TZinIbxDataModule;

// Raised when the database and the application are out of step: a database
// ahead of the application, a prerequisite schema out of step, a throttle
// exceeded.
class TZinIbxSchemaManagerException : public EZinDetailedException {
 public:
  using EZinDetailedException::EZinDetailedException;
  const char* ClassName() const noexcept override { return "TZinIbxSchemaManagerException"; }
};

using TAllowEvent = std::function<void(TZinIbxDataModule* sender, bool& allow)>;
using TErrorDialogEvent =
    std::function<void(TZinIbxDataModule* sender, const std::string& msg, bool warning_only)>;
using TBackupRestoreWizardEvent = std::function<bool(
    TZinIbxDataModule* sender, const std::string& current_opened_alias_name, bool& failed)>;

// The five schema progress actions, in the order of their indexes.
enum class TSchemaAction : int {
  BeforeStatement = 0,
  AfterStatement = 1,
  BeforeExecution = 2,
  AfterExecution = 3,
  AfterLoopIteration = 4,
};

class TZinIbxDataModule {
 public:
  // Reads the trace settings of `usr_ini` (the process's UsrIni when null and
  // open) and the schema settings of `app_ini` (likewise AppIni).
  explicit TZinIbxDataModule(TCustomIniFile* app_ini = nullptr, TCustomIniFile* usr_ini = nullptr);
  ~TZinIbxDataModule();
  TZinIbxDataModule(const TZinIbxDataModule&) = delete;
  TZinIbxDataModule& operator=(const TZinIbxDataModule&) = delete;

  ibx::TIBDatabase& IBDatabase() { return FIBDatabase; }
  ibx::TIBTransaction& IBTransaction() { return FIBTransaction; }
  // Whether the database is connected now.
  bool Connected() const { return FIBDatabase.Connected(); }
  // The connection string of the database (kept after it closes).
  const std::string& DatabaseName() const { return FIBDatabase.DatabaseName(); }

  // Connects as the parameters say and runs the schema manager (see above).
  void Open(const rtl::TStringList& params);
  // Resets the revisions, rolls back and disconnects.
  void Close();
  // True when the database's ODS major version is 11 or above; otherwise the
  // wizard (show_wizard) decides, or a warning is shown and true returned.
  bool CheckDatabaseODSVersion(bool show_wizard, const rtl::TStringList& params);
  // Creates an empty database file (user sysdba, the password, page size
  // 4096); the password travels in the connection parameters only.
  static void CreateDB(const std::string& db_name, const std::string& password);

  std::int32_t GenID(const std::string& generator, std::int32_t increment);
  std::int32_t NewIDs(std::int32_t increment) { return GenID("SysGenerator", increment); }
  std::int32_t NewID() { return NewIDs(1); }
  rtl::TDateTime CurrentDate();
  rtl::TDateTime CurrentTime();
  rtl::TDateTime CurrentTimeStamp();
  std::string CurrentUser();
  std::int32_t ConnectionID();

  // Shows the message through OnErrorDialog, or raises it without one.
  void DoErrorDialog(const std::string& msg, bool warning_only);
  // Runs the backup-and-restore wizard; an assertion error without a handler.
  bool RunBackupRestoreWizard(const std::string& alias_name, bool& backup_restore_failed);

  // Schema manager.
  void UpdateSchema(const std::string& schema_id, const rtl::TStringList& params);
  // -3 without the revision table, -1 without the row, else its value.
  std::int32_t GetDataSchemaRevision(const std::string& name);
  std::int32_t GetLocalSchemaRevision(const std::string& schema_id, bool force, bool use_holder);
  void CheckSchemaPrerequisites(const std::string& schema_id);
  void CheckSchemaThrottles(const std::string& schema_id);
  void CheckApplicationNotOlder();
  // False when the update was refused (the run ends silently).
  bool RequestUpdateClearance();
  std::int32_t GetPatchStatementCount(const std::string& schema_id, std::int32_t revision,
                                      std::string& file_name);
  std::int32_t GetLocalSchemaPatchRevision(const std::string& schema_id, std::int32_t revision);
  std::string FindPatchFile(const std::string& section, std::int32_t revision);
  void ApplySchemaPatch(const std::string& schema_id, std::int32_t revision);
  void UndoSchemaPatch(const std::string& schema_id, std::int32_t revision);
  void CreateSysSchemaRevisionsTable();
  void GrantSysSchemaRevisionsTableRights();
  void InsertDataSchemaRevision(const std::string& schema_id);
  void InsertDataSchemaPatchRevision(const std::string& schema_id);
  void ResetDataSchemaPatchRevision(const std::string& schema_id);
  void UpdateDataSchemaRevision(const std::string& schema_id, std::int32_t increment);
  void UpdateDataSchemaPatchRevision(const std::string& schema_id, std::int32_t increment);
  void DropSysSchemaRevisionsTable();

  // Properties.
  void SetAllowApplySchemaUpdates(TAllowEvent handler) {
    FAllowApplySchemaUpdates = std::move(handler);
  }
  void SetPerformBackupAndRestore(TAllowEvent handler) {
    FPerformBackupAndRestore = std::move(handler);
  }
  void SetOnErrorDialog(TErrorDialogEvent handler) { FOnErrorDialog = std::move(handler); }
  void SetOnBackupRestoreWizard(TBackupRestoreWizardEvent handler) {
    FOnBackupRestoreWizard = std::move(handler);
  }
  void SetActionHandler(TSchemaAction action, std::function<void()> handler) {
    FActions[static_cast<int>(action)] = std::move(handler);
  }
  std::int32_t LocalSchemaRevision() const { return FLocalSchemaRevision; }
  std::int32_t LocalSchemaPatchRevision() const { return FLocalSchemaPatchRevision; }
  std::int32_t DataSchemaRevision() const { return FDataSchemaRevision; }
  std::int32_t DataSchemaPatchRevision() const { return FDataSchemaPatchRevision; }
  std::int32_t ApplyUpdateAttempts() const { return FApplyUpdateAttempts; }
  // [Schema Manager] RootSchema, default the schema file's base name in upper case.
  std::string RootSchemaID();
  // [Schema Manager] TagLineCount is a non-zero number.
  bool TagLineCounts();
  const std::string& SchemaID() const { return FSchemaID; }
  void SetSchemaID(std::string id) { FSchemaID = std::move(id); }
  const std::string& SchemaSQLFile() const { return FSQLScriptInterpreter.FileName(); }
  void SetSchemaSQLFile(std::string file) { FSQLScriptInterpreter.SetFileName(std::move(file)); }
  bool UseSchemaManager() const { return FUseSchemaManager; }
  void SetUseSchemaManager(bool use) { FUseSchemaManager = use; }
  const std::string& CurrentOpenedAliasName() const { return FCurrentOpenedAliasName; }
  const std::string& SchemaLoopStatusMsg() const { return FSQLScriptInterpreter.LoopStatusMsg(); }
  bool ODSDBRaiseException() const { return FODSDBRaiseException; }
  void SetODSDBRaiseException(bool raise) { FODSDBRaiseException = raise; }
  // The schema files with their counts, as read for the last local revision.
  const rtl::TStringList& SchemaFiles() const { return FSchemaFiles; }
  // The folder the schema files are read from (the program's folder by default).
  const std::string& ProgramFolder() const { return FProgramFolder; }
  void SetProgramFolder(std::string folder);

 private:
  TCustomIniFile* AppIniFile();
  TCustomIniFile* UsrIniFile();
  void SetUpTrace();
  void TraceStatement(const std::string& text);
  void RunAction(TSchemaAction action);
  // Starts the transaction, runs the statement, commits; rolls back on error.
  void RunCommitted(ibx::TIBQuery& query);
  void RunScript(const std::string& file_name, std::int32_t starting_statement);
  std::int32_t CountStatements(const std::string& file_name);
  std::string ReadServerText(const char* sql);
  rtl::TDateTime ReadServerDateTime(const char* sql);
  void InterpreterBeforeStatement();
  void InterpreterAfterStatement();
  void InterpreterInterLoopIteration();

  ibx::TIBDatabase FIBDatabase;
  ibx::TIBTransaction FIBTransaction;
  ibx::TIBQuery FGeneratorQuery;
  ibx::TIBQuery FDateTimeQuery;
  TIbxSqlScriptInterpreter FSQLScriptInterpreter;
  TCustomIniFile* FAppIni;
  TCustomIniFile* FUsrIni;

  bool FPromptBackupRestoreOnSchema = false;
  std::string FCurrentOpenedAliasName;
  TAllowEvent FAllowApplySchemaUpdates;
  std::int32_t FApplyUpdateAttempts = 0;
  std::int32_t FAttemptedSchemaRevision = 0;
  std::int32_t FDataSchemaRevision = 0;
  std::string FSchemaID;
  std::int32_t FLocalSchemaRevision = 0;
  bool FUpdateClearance = false;
  bool FUseSchemaManager = true;
  bool FTraceEnabled = false;
  std::string FTraceSendTo;
  bool FTraceSendToPresent = false;
  std::ofstream FTraceFile;
  TAllowEvent FPerformBackupAndRestore;
  bool FUpdatePatchSchema = false;
  std::int32_t FUpdatePatchSchemaIncrement = 0;
  std::int32_t FDataSchemaPatchRevision = 0;
  std::int32_t FLocalSchemaPatchRevision = 0;
  bool FODSDBRaiseException = false;
  TErrorDialogEvent FOnErrorDialog;
  TBackupRestoreWizardEvent FOnBackupRestoreWizard;
  std::array<std::function<void()>, 5> FActions;
  rtl::TStringList FSchemaFiles;
  std::string FProgramFolder;
};

// The module in use (null when none); other parts reach the connection through it.
TZinIbxDataModule* ZinIbxDataModule();
// Installed by the main window (TZINMainForm) when it makes its connection
// module and removed when the connection closes.
void SetZinIbxDataModule(TZinIbxDataModule* module);

}  // namespace zin
