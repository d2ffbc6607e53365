/*
 * Holds the application's database connection and brings the database's schema up to date while
 * opening it. Open connects, checks the on-disk version and calls UpdateSchema, which compares the
 * revision stored in sy_sch_revisions with the number of statements in the local script files and
 * runs the missing ones. The script interpreter calls back before and after each statement; those
 * handlers commit the statement together with its count, so an interrupted update can go on where
 * it stopped. The revision fields, the patch flag and the single interpreter are shared by these
 * steps, so the order of calls matters.
 */
#include "commons/ibexpress/ZinIbxDataModule.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <fmt/format.h>

#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibx/IBDatabaseInfo.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBMonitor.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

// A plain pointer that is not owned here: SetZinIbxDataModule stores it, and the module's
// destructor clears it if it still points to that module.
TZinIbxDataModule* g_module = nullptr;

constexpr const char* kTraceSection = "InterbaseTrace";
constexpr const char* kSchemaSection = "Schema Manager";
constexpr int kUnknownTableSqlCode = -204;

constexpr const char* kOdsMessage =
    "It has been detected this database is in need of optimization by performing a backup and "
    "restore of the database. This should be done periodically as a matter of proper database "
    "maintenance.  Please call if you need help doing this.";
constexpr const char* kNewerAppMessage = "Your data requires a newer version of this application.";
constexpr const char* kEarlierUpdateMessage =
    "Your data requires an update from the earlier version of this application.\r\nPlease run "
    "\"Check for Updates\" from within the earlier version, then try this operation again.";
constexpr const char* kNewVersionMessage =
    "Your data requires a new version of this application.\r\nPlease run \"Check for Updates\", "
    "then try this operation again.";
constexpr const char* kThrottleMessage =
    "Your data has been modified by a newer version of this application.\r\nPlease use the newer "
    "version of this application.";
constexpr const char* kBackupFailedMessage =
    "The backup and restore has failed.  Please call Kestal Support for help.";

// The value as a 32-bit integer, or the fallback when it is not one.
std::int32_t ToInt(std::string_view text, std::int32_t fallback) {
  const std::string trimmed = rtl::Trim(text);
  std::int32_t value = 0;
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
  if (!trimmed.empty() && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be a number that fits: "12x", an empty text and "3000000000" all give the
  // fallback, while " +7 " gives 7.
  if (trimmed.empty() || error != std::errc() || end != last) return fallback;
  return value;
}

// Closes a query however the block that used it ends.
class QueryCloser {
 public:
  explicit QueryCloser(ibx::TIBQuery& query) : query_(query) {}
  ~QueryCloser() {
    // The destructor may run while another exception is on its way; one thrown from here would end
    // the program, so errors on closing are dropped.
    try {
      query_.Close();
    } catch (...) {
    }
  }
  QueryCloser(const QueryCloser&) = delete;
  QueryCloser& operator=(const QueryCloser&) = delete;

 private:
  ibx::TIBQuery& query_;
};

void SetSql(ibx::TIBQuery& query, std::initializer_list<std::string_view> lines) {
  // The module's member queries are used again and again, so the query is closed and its old text
  // removed before the new lines go in.
  query.Close();
  query.SQL().Clear();
  for (const auto line : lines) query.SQL().Add(std::string(line));
}

}  // namespace

TZinIbxDataModule* ZinIbxDataModule() { return g_module; }
void SetZinIbxDataModule(TZinIbxDataModule* module) { g_module = module; }

TZinIbxDataModule::TZinIbxDataModule(TCustomIniFile* app_ini, TCustomIniFile* usr_ini)
    : FAppIni(app_ini), FUsrIni(usr_ini) {
  // Reads and writes on the database's own character set, converted to
  // UTF-8 in the client: the server's transliteration is the costlier road.
  FIBDatabase.SetUseDatabaseCharset(true);
  // The queries below that are built with only the database name no transaction; this makes
  // FIBTransaction the default one.
  FIBDatabase.SetDefaultTransaction(&FIBTransaction);
  // The domain catalogue follows the connection: it is loaded after each connect and unloaded
  // after each disconnect, so it is also renewed when the schema update reopens the database.
  FIBDatabase.SetAfterConnect([this] { LoadDomainCatalogue(FIBDatabase); });
  FIBDatabase.SetAfterDisconnect([] { UnloadDomainCatalogue(); });
  FIBTransaction.SetDefaultDatabase(&FIBDatabase);
  FIBTransaction.Params().Add("read_committed");
  FIBTransaction.Params().Add("rec_version");
  // With nowait, a lock held by another transaction raises an error at once instead of making the
  // program wait.
  FIBTransaction.Params().Add("nowait");
  for (ibx::TIBQuery* query : {&FGeneratorQuery, &FDateTimeQuery}) {
    query->SetDatabase(&FIBDatabase);
    query->SetTransaction(&FIBTransaction);
  }

  FSQLScriptInterpreter.SetDatabase(&FIBDatabase);
  // The interpreter's events drive the revision count. The statement and loop events go through
  // methods that also handle the transaction, while the two execution events only pass the action
  // on to its handler.
  FSQLScriptInterpreter.SetAfterExecution(
      [this](rtl::TObject*) { RunAction(TSchemaAction::AfterExecution); });
  FSQLScriptInterpreter.SetAfterStatement([this](rtl::TObject*) { InterpreterAfterStatement(); });
  FSQLScriptInterpreter.SetBeforeExecution(
      [this](rtl::TObject*) { RunAction(TSchemaAction::BeforeExecution); });
  FSQLScriptInterpreter.SetBeforeStatement([this](rtl::TObject*) { InterpreterBeforeStatement(); });
  FSQLScriptInterpreter.SetInterLoopIteration(
      [this](rtl::TObject*) { InterpreterInterLoopIteration(); });
  FSQLScriptInterpreter.SetTagLineCountToFiles(TagLineCounts());
  const std::string program = PlatformEnvironment::ProgramPath();
  FSQLScriptInterpreter.SetFileName(rtl::ChangeFileExt(program, ".sql"));
  // The schema scripts ship with the program, in its data folder.
  FProgramFolder = rtl::IncludeTrailingPathDelimiter(PlatformEnvironment::ProgramDataFolder());
  // Open hands this ID to UpdateSchema, and the interpreter events count statements under it, so
  // both must mean the same schema.
  FSchemaID = RootSchemaID();
  FUseSchemaManager = true;
  SetUpTrace();
  FCurrentOpenedAliasName.clear();
}

TZinIbxDataModule::~TZinIbxDataModule() {
  // Errors while closing are dropped, because an exception must not leave a destructor.
  try {
    Close();
  } catch (...) {
  }
  if (g_module == this) g_module = nullptr;
}

TCustomIniFile* TZinIbxDataModule::AppIniFile() { return FAppIni ? FAppIni : &AppIni(); }
TCustomIniFile* TZinIbxDataModule::UsrIniFile() { return FUsrIni ? FUsrIni : &UsrIni(); }

void TZinIbxDataModule::SetProgramFolder(std::string folder) {
  // Script names are appended to the folder directly, so it must end in a slash. An empty folder
  // stays empty, and names are then relative to the current directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  FProgramFolder = std::move(folder);
}

void TZinIbxDataModule::SetUpTrace() {
  TCustomIniFile& ini = *UsrIniFile();
  FTraceEnabled = ini.ReadBool(kTraceSection, "EnableInterbaseTrace", false);
  // Kept apart from the value, because TraceStatement treats an absent key (both targets)
  // differently from one that is present but empty (no target).
  FTraceSendToPresent = ini.ValueExists(kTraceSection, "SendOutputTo");
  FTraceSendTo = ini.ReadString(kTraceSection, "SendOutputTo", "");
  if (!FTraceEnabled) {
    ibx::DisableMonitoring();
    return;
  }
  ibx::EnableMonitoring();
  const std::string file = ini.ReadString(kTraceSection, "OutputPathFileName",
                                          rtl::ExtractFilePath(ini.FileName()) + "trace.txt");
  // Opened with trunc, so each module created with tracing on starts the file afresh.
  FTraceFile.open(file, std::ios::out | std::ios::trunc);
  static constexpr std::pair<const char*, ibx::TTraceFlag> kFlags[] = {
      {"PrepareQuery", ibx::tfQPrepare},     {"ExecuteQuery", ibx::tfQExecute},
      {"ServerErrors", ibx::tfError},        {"AllSQL", ibx::tfStmt},
      {"ConnectDisconnect", ibx::tfConnect}, {"Transactions", ibx::tfTransact},
      {"Miscellaneous", ibx::tfMisc},        {"BlobIO", ibx::tfBlob},
      {"Services", ibx::tfService}};
  ibx::TTraceFlags flags = 0;
  // Each key that is on adds its flag. All default to false, so turning on the trace alone,
  // without one of these keys, leaves the flags at 0.
  for (const auto& [key, flag] : kFlags)
    if (ini.ReadBool(kTraceSection, key, false)) flags |= flag;
  FIBDatabase.SetTraceFlags(flags);
  FIBDatabase.SetOnTrace(
      [this](ibx::TTraceFlag, const std::string& text) { TraceStatement(text); });
}

void TZinIbxDataModule::TraceStatement(const std::string& text) {
  if (!FTraceEnabled) return;
  // The target is compared exactly: an absent key sends to both, "FILE" or
  // "TRACE" to one, anything else to neither.
  if ((!FTraceSendToPresent || FTraceSendTo == "FILE") && FTraceFile.is_open()) {
    FTraceFile << text << '\n';
    // Flushed after each entry, so the last statements are in the file even if the program ends
    // abruptly.
    FTraceFile.flush();
  }
  if (!FTraceSendToPresent || FTraceSendTo == "TRACE") DebugTrace(text, 0);
}

void TZinIbxDataModule::RunAction(TSchemaAction action) {
  // An action without a handler is simply skipped.
  if (const auto& handler = FActions[static_cast<int>(action)]) handler();
}

std::string TZinIbxDataModule::RootSchemaID() {
  // The default ID is the script's bare name in capitals: "/opt/app/sales.sql" gives "SALES". A
  // RootSchema key in the INI file takes its place.
  const std::string base = rtl::ExtractFileName(rtl::ChangeFileExt(SchemaSQLFile(), ""));
  return AppIniFile()->ReadString(kSchemaSection, "RootSchema", rtl::UpperCase(base));
}

bool TZinIbxDataModule::TagLineCounts() {
  return ToInt(AppIniFile()->ReadString(kSchemaSection, "TagLineCount", "0"), 0) != 0;
}

// ---------------------------------------------------------------------------
// Connection

void TZinIbxDataModule::Open(const rtl::TStringList& params) {
  // Ends an earlier connection first, which also rolls back its open transaction and zeroes the
  // revisions.
  Close();
  FCurrentOpenedAliasName = params.Values("ALIASNAME");
  const std::string user = rtl::Trim(params.Values("USERNAME"));
  const std::string password = rtl::Trim(params.Values("PASSWORD"));
  const std::string role = rtl::Trim(params.Values("ROLE"));
  const std::string database = rtl::Trim(params.Values("DATABASENAME"));

  FIBDatabase.Params().Clear();
  if (!user.empty()) FIBDatabase.Params().Add("user_name=" + user);
  if (!password.empty()) FIBDatabase.Params().Add("password=" + password);
  if (!role.empty()) FIBDatabase.Params().Add("sql_role_name=" + role);
  FIBDatabase.SetDatabaseName(database);

  // Permission to update is asked for anew on each Open, but is kept across the retries of the
  // loop below.
  FUpdateClearance = false;
  std::int32_t last_failed_revision = 0;
  for (;;) {
    try {
      FIBDatabase.Open();
    } catch (...) {
      // Must be called from inside the handler, because it raises the current exception again. It
      // never returns, so the code below runs only with an open database.
      RaiseWithEngineAdvice(database);
    }
    if (!CheckDatabaseODSVersion(FODSDBRaiseException, params))
      throw rtl::Exception("Database optimzation aborted");
    FDataSchemaRevision = 0;
    FLocalSchemaRevision = 0;
    if (!FUseSchemaManager) return;
    try {
      UpdateSchema(FSchemaID, params);
      return;
    } catch (const std::exception& error) {
      // InterpreterBeforeStatement recorded this before the failing statement ran. Only failures
      // at the same revision add up: three at revision 57 count 1, 2 and 3, and the third is
      // raised, while a failure at another revision starts again at 1.
      const std::int32_t revision = FAttemptedSchemaRevision;
      if (revision == last_failed_revision) {
        ++FApplyUpdateAttempts;
      } else {
        last_failed_revision = revision;
        FApplyUpdateAttempts = 1;
      }
      // Closing rolls back the failed statement's transaction, so the next pass reconnects and
      // reads the committed revision from the database again.
      Close();
      // Database errors get three attempts per revision; every statement
      // committed its own count, so a repeat resumes at the failed one.
      if (dynamic_cast<const rtl::EDatabaseError*>(&error) == nullptr) throw;
      if (FApplyUpdateAttempts > 2) throw;
    }
  }
}

void TZinIbxDataModule::Close() {
  if (TZinIbxAuthDataModule* rights = ZinIbxAuthDataModule()) rights->FlushCaches();
  FDataSchemaRevision = 0;
  FLocalSchemaRevision = 0;
  // Work not committed by now is lost; whoever wants to keep it must commit before calling Close.
  if (FIBTransaction.InTransaction()) FIBTransaction.Rollback();
  FIBDatabase.Close();
}

bool TZinIbxDataModule::CheckDatabaseODSVersion(bool show_wizard, const rtl::TStringList& params) {
  const ibx::TIBDatabaseInfo info(&FIBDatabase);
  // Databases from on-disk structure 11 upwards pass without a message. For older ones the
  // wizard's answer decides, or, without the wizard, a warning is shown and the database is
  // accepted.
  if (info.ODSMajorVersion() >= 11) return true;
  if (show_wizard) {
    bool failed = false;
    return RunBackupRestoreWizard(params.Values("ALIASNAME"), failed);
  }
  DoErrorDialog(kOdsMessage, true);
  return true;
}

void TZinIbxDataModule::CreateDB(const std::string& db_name, const std::string& password) {
  // A separate local database object is used, so the module's own connection and its parameters
  // stay untouched.
  ibx::TIBDatabase database;
  database.SetDatabaseName(db_name);
  database.Params().Add("user_name=sysdba");
  database.Params().Add("password=" + password);
  database.CreateDatabase(4096, "");
  database.Close();
}

std::int32_t TZinIbxDataModule::GenID(const std::string& generator, std::int32_t increment) {
  // The return value is built before the closer's destructor runs, so the field is read while the
  // query is still open. The other one-value reads below rely on the same order.
  QueryCloser closer(FGeneratorQuery);
  SetSql(FGeneratorQuery,
         {fmt::format("select gen_id({}, {}) from rdb$database", generator, increment)});
  FGeneratorQuery.Open();
  return static_cast<std::int32_t>(FGeneratorQuery.Fields(0).AsInt64());
}

rtl::TDateTime TZinIbxDataModule::ReadServerDateTime(const char* sql) {
  QueryCloser closer(FDateTimeQuery);
  SetSql(FDateTimeQuery, {sql});
  FDateTimeQuery.Open();
  return FDateTimeQuery.Fields(0).AsDateTime();
}

std::string TZinIbxDataModule::ReadServerText(const char* sql) {
  QueryCloser closer(FDateTimeQuery);
  SetSql(FDateTimeQuery, {sql});
  FDateTimeQuery.Open();
  return FDateTimeQuery.Fields(0).AsString();
}

rtl::TDateTime TZinIbxDataModule::CurrentDate() {
  return ReadServerDateTime("select current_date from RDB$DATABASE");
}
rtl::TDateTime TZinIbxDataModule::CurrentTime() {
  return ReadServerDateTime("select current_time from RDB$DATABASE");
}
rtl::TDateTime TZinIbxDataModule::CurrentTimeStamp() {
  return ReadServerDateTime("select current_timestamp from RDB$DATABASE");
}
std::string TZinIbxDataModule::CurrentUser() {
  // Blanks that pad the user name on the right are cut, so that it can be compared with other
  // names.
  return rtl::TrimRight(ReadServerText("select user from RDB$DATABASE"));
}

std::int32_t TZinIbxDataModule::ConnectionID() {
  // Uses a transaction of its own, so that asking for the ID neither starts nor ends the shared
  // FIBTransaction.
  ibx::TIBTransaction transaction(&FIBDatabase);
  ibx::TIBQuery query(&FIBDatabase);
  query.SetTransaction(&transaction);
  ibx::TransactionGuard guard(transaction);
  SetSql(query, {"select current_connection", "  from rdb$database "});
  query.Open();
  const auto id = static_cast<std::int32_t>(query.Fields(0).AsInt64());
  query.Close();
  guard.Commit();
  return id;
}

void TZinIbxDataModule::DoErrorDialog(const std::string& msg, bool warning_only) {
  // Without a dialog handler even a warning becomes an exception. With one, the call returns and
  // the caller goes on.
  if (!FOnErrorDialog) throw rtl::Exception(msg);
  FOnErrorDialog(this, msg, warning_only);
}

bool TZinIbxDataModule::RunBackupRestoreWizard(const std::string& alias_name,
                                               bool& backup_restore_failed) {
  // A handler must be assigned before an Open that may need the wizard, for an old on-disk version
  // or for a backup ahead of a schema update.
  ZIN_ASSERT(static_cast<bool>(FOnBackupRestoreWizard), "No backuprestorewizard handler assigned");
  return FOnBackupRestoreWizard(this, alias_name, backup_restore_failed);
}

// ---------------------------------------------------------------------------
// Schema manager: revision table

void TZinIbxDataModule::RunCommitted(ibx::TIBQuery& query) {
  // Destructors run in reverse order, so the guard finishes with the transaction before the query
  // is closed.
  QueryCloser closer(query);
  ibx::TransactionGuard guard(FIBTransaction, ibx::TransactionStart::kAdoptOrStart);
  query.ExecSQL();
  guard.Commit();
}

void TZinIbxDataModule::CreateSysSchemaRevisionsTable() {
  ibx::TIBQuery query(&FIBDatabase);
  SetSql(query, {"create table sy_sch_revisions", "(", "  revision_name varchar(50) not null",
                 "    constraint sy_sch_revisions_pk", "    primary key,",
                 "  revision_value integer not null", "    constraint sy_sch_revisions_value_chk",
                 "      check (revision_value >= -2)", ")"});
  RunCommitted(query);
}

void TZinIbxDataModule::GrantSysSchemaRevisionsTableRights() {
  ibx::TIBQuery query(&FIBDatabase);
  SetSql(query, {"grant select", "   on sy_sch_revisions", "   to public"});
  RunCommitted(query);
}

void TZinIbxDataModule::InsertDataSchemaRevision(const std::string& schema_id) {
  ibx::TIBQuery query(&FIBDatabase);
  SetSql(query,
         {"insert into sy_sch_revisions(revision_name, revision_value)", "values (:schemaid, 0)"});
  query.ParamByName("schemaid").SetAsString(schema_id);
  RunCommitted(query);
}

void TZinIbxDataModule::InsertDataSchemaPatchRevision(const std::string& schema_id) {
  // The patch count lives in the same table, in a row named after the schema with "_patch" added:
  // "SALES" has its patch count in "SALES_patch".
  InsertDataSchemaRevision(schema_id + "_patch");
}

void TZinIbxDataModule::ResetDataSchemaPatchRevision(const std::string& schema_id) {
  ibx::TIBQuery query(&FIBDatabase);
  SetSql(query,
         {"update sy_sch_revisions", "set revision_value = 0", "where revision_name = :schemaid"});
  query.ParamByName("schemaid").SetAsString(schema_id + "_patch");
  RunCommitted(query);
}

void TZinIbxDataModule::UpdateDataSchemaRevision(const std::string& schema_id,
                                                 std::int32_t increment) {
  // Does not commit. InterpreterAfterStatement commits this update together with the script
  // statement it counts; a commit here would split the two. The field is raised as well, so that
  // UpdateSchema can go on without reading the table again.
  ibx::TIBQuery query(&FIBDatabase);
  QueryCloser closer(query);
  SetSql(query, {"update sy_sch_revisions", "set revision_value = revision_value + :increment",
                 "where revision_name = :schemaid"});
  query.ParamByName("increment").SetAsInteger(increment);
  query.ParamByName("schemaid").SetAsString(schema_id);
  query.ExecSQL();
  FDataSchemaRevision += increment;
}

void TZinIbxDataModule::UpdateDataSchemaPatchRevision(const std::string& schema_id,
                                                      std::int32_t increment) {
  ibx::TIBQuery query(&FIBDatabase);
  QueryCloser closer(query);
  SetSql(query, {"update sy_sch_revisions", "set revision_value = revision_value + :increment",
                 "where revision_name = :schemaid"});
  query.ParamByName("increment").SetAsInteger(increment);
  query.ParamByName("schemaid").SetAsString(schema_id + "_patch");
  query.ExecSQL();
  // During an undo the increment is 0, so both the row and this field keep their value.
  FDataSchemaPatchRevision += increment;
}

void TZinIbxDataModule::DropSysSchemaRevisionsTable() {
  ibx::TIBQuery query(&FIBDatabase);
  QueryCloser closer(query);
  SetSql(query, {"drop table sy_sch_revisions"});
  // Leaves the drop uncommitted, unlike the methods that use RunCommitted. The caller must commit
  // it, since Close would roll it back.
  query.ExecSQL();
}

// Returns -3 when the table does not exist and -1 when it has no row for the name; otherwise the
// stored value. UpdateSchema uses these negative numbers as the starting points of its setup
// steps.
std::int32_t TZinIbxDataModule::GetDataSchemaRevision(const std::string& name) {
  {
    ibx::TIBQuery exists(&FIBDatabase);
    QueryCloser closer(exists);
    // The system tables hold unquoted names in capitals, hence the upper-case name although the
    // table is created in lower case.
    SetSql(exists, {"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                    "'SY_SCH_REVISIONS'"});
    exists.Open();
    if (exists.Eof()) return -3;
  }
  ibx::TIBQuery query(&FIBDatabase);
  QueryCloser closer(query);
  SetSql(query, {"select revision_name, revision_value from sy_sch_revisions",
                 "where revision_name = :schemaid"});
  query.ParamByName("schemaid").SetAsString(name);
  try {
    query.Open();
  } catch (const ibx::EIBInterBaseError& error) {
    if (error.SQLCode() == kUnknownTableSqlCode) return -3;
    throw;
  }
  if (query.Eof()) return -1;
  return query.FieldByName("revision_value").AsInteger();
}

// ---------------------------------------------------------------------------
// Schema manager: files

std::int32_t TZinIbxDataModule::CountStatements(const std::string& file_name) {
  // Counting changes the file name of the shared interpreter, so this must not be called while a
  // script is running. RunScript sets the name again for itself.
  FSQLScriptInterpreter.SetFileName(file_name);
  const std::int32_t count = FSQLScriptInterpreter.HighestStatementNumber();
  FSQLScriptInterpreter.Close();
  return count;
}

void TZinIbxDataModule::RunScript(const std::string& file_name, std::int32_t starting_statement) {
  FSQLScriptInterpreter.SetFileName(file_name);
  FSQLScriptInterpreter.SetStartingStatementNumber(starting_statement);
  try {
    FSQLScriptInterpreter.Execute();
  } catch (...) {
    // Closed on failure too, so that the interpreter can be used again when Open makes its next
    // attempt.
    FSQLScriptInterpreter.Close();
    throw;
  }
  FSQLScriptInterpreter.Close();
}

// The local revision is the sum of the statement counts of all script files listed for the schema.
// Lines read "file=count"; a negative count means the file has to be counted now, and force counts
// every file. For example, "a.sql=120" and a last "b.sql=-1" with 40 statements give 160.
std::int32_t TZinIbxDataModule::GetLocalSchemaRevision(const std::string& schema_id, bool force,
                                                       bool use_holder) {
  rtl::TStringList own;
  // FSchemaFiles is the list UpdateSchema runs scripts from. Checks on other schemas pass
  // use_holder as false, so that they do not overwrite it.
  rtl::TStringList& list = use_holder ? FSchemaFiles : own;
  list.Clear();
  TCustomIniFile& ini = *AppIniFile();
  const std::string section = schema_id + " Schema Manager";
  // Every remaining key in the section is taken as a script name, so this one is removed before
  // the section is read.
  ini.DeleteKey(section, "Revision");
  ini.ReadSectionValues(section, list);
  // A schema without listed files is taken to have one script named after it, to be counted now.
  if (list.Count() == 0) list.Add(schema_id + ".sql=-1");

  std::int32_t total = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string file = list.Names(i);
    const std::int32_t old_count = ToInt(list.ValueFromIndex(i), -1);
    std::int32_t count = old_count;
    if (force || count < 0) {
      count = CountStatements(FProgramFolder + file);
      // The last file may still grow, so its count is never stored; -2 asks
      // for a count every time.
      if (i + 1 < list.Count() && old_count != -2) ini.WriteInteger(section, file, count);
      // The count just found goes into the list even when it is not stored in the INI file,
      // because UpdateSchema reads it from there.
      list.SetValueFromIndex(i, std::to_string(count));
    }
    total += count;
  }
  return total;
}

std::string TZinIbxDataModule::FindPatchFile(const std::string& section, std::int32_t revision) {
  rtl::TStringList lines;
  AppIniFile()->ReadSectionValues(section, lines);
  // Searched from the end, so if several lines name the same revision, the last one wins.
  for (int i = lines.Count() - 1; i >= 0; --i)
    if (ToInt(lines.ValueFromIndex(i), 0) == revision) return lines.Names(i);
  return "";
}

std::int32_t TZinIbxDataModule::GetPatchStatementCount(const std::string& schema_id,
                                                       std::int32_t revision,
                                                       std::string& file_name) {
  file_name = FindPatchFile(schema_id + " Schema Patch", revision);
  // A revision without a patch file has 0 patch statements, so it never looks behind on patches.
  if (rtl::Trim(file_name).empty()) return 0;
  return CountStatements(FProgramFolder + file_name);
}

std::int32_t TZinIbxDataModule::GetLocalSchemaPatchRevision(const std::string& schema_id,
                                                            std::int32_t revision) {
  std::string file_name;
  return GetPatchStatementCount(schema_id, revision, file_name);
}

void TZinIbxDataModule::ApplySchemaPatch(const std::string& schema_id, std::int32_t revision) {
  FDataSchemaPatchRevision = GetDataSchemaRevision(schema_id + "_patch");
  // No row yet means that no patch has been applied, so a row starting at 0 is made for the
  // statement events to update.
  if (FDataSchemaPatchRevision == -1) {
    InsertDataSchemaPatchRevision(schema_id);
    FDataSchemaPatchRevision = 0;
  }
  std::string file_name;
  FLocalSchemaPatchRevision = GetPatchStatementCount(schema_id, revision, file_name);
  // Nothing is left to run. Otherwise the script starts after the last committed statement: with 3
  // of 5 applied, at statement 4.
  if (FLocalSchemaPatchRevision <= FDataSchemaPatchRevision) return;
  FUpdatePatchSchema = true;
  FUpdatePatchSchemaIncrement = 1;
  try {
    RunScript(FProgramFolder + file_name, FDataSchemaPatchRevision + 1);
  } catch (...) {
    // The flag must not stay set after a failure: the next attempt's ordinary statements would
    // then be counted in the patch row instead of the schema's own.
    FUpdatePatchSchema = false;
    throw;
  }
  FUpdatePatchSchema = false;
}

void TZinIbxDataModule::UndoSchemaPatch(const std::string& schema_id, std::int32_t revision) {
  const std::string file_name = FindPatchFile(schema_id + " Schema PatchUndo", revision);
  if (!rtl::Trim(file_name).empty()) {
    FUpdatePatchSchema = true;
    // Undo statements do not change the patch count. It is set to 0 once, by the reset below,
    // after the whole undo script has run.
    FUpdatePatchSchemaIncrement = 0;
    try {
      RunScript(FProgramFolder + file_name, 0);
    } catch (...) {
      FUpdatePatchSchema = false;
      throw;
    }
    FUpdatePatchSchema = false;
  }
  ResetDataSchemaPatchRevision(schema_id);
}

// ---------------------------------------------------------------------------
// Schema manager: checks and the run

void TZinIbxDataModule::CheckSchemaPrerequisites(const std::string& schema_id) {
  rtl::TStringList schemas;
  AppIniFile()->ReadSection(schema_id + " Schema Manager Prerequisites", schemas);
  for (int i = 0; i < schemas.Count(); ++i) {
    const std::string& child = schemas.Strings(i);
    const std::int32_t data = GetDataSchemaRevision(child);
    // Neither recounts files that have a stored count nor touches FSchemaFiles, which still holds
    // the files of the schema being updated.
    const std::int32_t local = GetLocalSchemaRevision(child, false, false);
    if (data == local) continue;
    const std::string detail = fmt::format(
        "Child Data = {}, Child Local = {}, Child Schema = {}\r\nData Revision = {}, Local "
        "Revision = {}, Schema = {}",
        data, local, child, FDataSchemaRevision, FLocalSchemaRevision, schema_id);
    // A child schema must match exactly. Data at 40 with local scripts at 42 asks for the earlier
    // application's update; data at 42 with local scripts at 40 asks for a new version of this
    // one.
    throw TZinIbxSchemaManagerException(data < local ? kEarlierUpdateMessage : kNewVersionMessage,
                                        detail);
  }
}

void TZinIbxDataModule::CheckSchemaThrottles(const std::string& schema_id) {
  rtl::TStringList lines;
  AppIniFile()->ReadSectionValues(schema_id + " Schema Manager Throttles", lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string throttled = lines.Names(i);
    // The value is the highest revision of that schema this application accepts: with 50, data at
    // 50 passes and 51 is refused. A value that is not a number becomes -1, which lets through
    // only negative revisions, such as a missing row or table.
    const std::int32_t throttle = ToInt(lines.ValueFromIndex(i), -1);
    const std::int32_t data = GetDataSchemaRevision(throttled);
    if (data <= throttle) continue;
    throw TZinIbxSchemaManagerException(
        kThrottleMessage,
        fmt::format("Throttle Data = {}, Throttle Local = {}, Throttle Schema = {}\r\nData "
                    "Revision = {}, Local Revision = {}, Schema = {}",
                    data, throttle, throttled, FDataSchemaRevision, FLocalSchemaRevision,
                    schema_id));
  }
}

void TZinIbxDataModule::CheckApplicationNotOlder() {
  if (FDataSchemaRevision > FLocalSchemaRevision)
    throw TZinIbxSchemaManagerException(kNewerAppMessage,
                                        fmt::format("Data Revision = {}\r\nApp Revision = {}",
                                                    FDataSchemaRevision, FLocalSchemaRevision));
  // Patch counts belong to one schema revision, so they are compared only when both revisions are
  // equal.
  if (FDataSchemaRevision == FLocalSchemaRevision &&
      FLocalSchemaPatchRevision < FDataSchemaPatchRevision)
    throw TZinIbxSchemaManagerException(
        kNewerAppMessage,
        fmt::format("Schema Revision {}, Data Patch Revision = {}\r\nApp Patch Revision = {}",
                    FDataSchemaRevision, FDataSchemaPatchRevision, FLocalSchemaPatchRevision));
}

bool TZinIbxDataModule::RequestUpdateClearance() {
  if (FUpdateClearance) return true;
  // With no handler assigned, the update is allowed.
  bool allow = true;
  if (FAllowApplySchemaUpdates) FAllowApplySchemaUpdates(this, allow);
  FUpdateClearance = allow;
  if (allow) FPromptBackupRestoreOnSchema = true;
  return allow;
}

void TZinIbxDataModule::UpdateSchema(const std::string& schema_id, const rtl::TStringList& params) {
  const bool force = params.Values("ForceSchemaRecount") == "1";
  FDataSchemaRevision = GetDataSchemaRevision(schema_id);
  // A missing patch row (-1) or table (-3) counts as no patches applied.
  FDataSchemaPatchRevision = std::max(0, GetDataSchemaRevision(schema_id + "_patch"));
  FLocalSchemaRevision = GetLocalSchemaRevision(schema_id, force, true);
  // Needs the local revision from the line before, since the patch file is looked up by it.
  FLocalSchemaPatchRevision = GetLocalSchemaPatchRevision(schema_id, FLocalSchemaRevision);

  // The checks come before any change, so a database that does not fit this application is refused
  // untouched.
  CheckSchemaPrerequisites(schema_id);
  CheckSchemaThrottles(schema_id);
  CheckApplicationNotOlder();

  const bool behind = FDataSchemaRevision < FLocalSchemaRevision;
  const bool patch_behind = FDataSchemaRevision == FLocalSchemaRevision &&
                            FDataSchemaPatchRevision < FLocalSchemaPatchRevision;
  if (!behind && !patch_behind) return;

  if (!RequestUpdateClearance()) throw rtl::EAbort("Operation aborted");

  if (FPromptBackupRestoreOnSchema && FPerformBackupAndRestore) {
    bool allow = false;
    FPerformBackupAndRestore(this, allow);
    bool abort = false;
    // The wizard runs only while no failed attempt has been counted, so a retry after a failed
    // statement does not start another backup and restore.
    if (allow && FApplyUpdateAttempts <= 0) {
      const std::int32_t data = FDataSchemaRevision;
      const std::int32_t local = FLocalSchemaRevision;
      bool failed = false;
      if (RunBackupRestoreWizard(FCurrentOpenedAliasName, failed)) {
        FIBDatabase.Open();
        // Close sets both revisions to 0, so the values saved before the wizard are put back; the
        // steps below depend on them.
        FDataSchemaRevision = data;
        FLocalSchemaRevision = local;
      } else {
        abort = true;
      }
      if (failed) DoErrorDialog(kBackupFailedMessage, true);
    }
    if (abort) throw rtl::EAbort("Operation aborted");
  }

  if (behind) {
    // The database holds patches for its old revision. The patch is first completed and then
    // undone as a whole, so that the regular scripts start from the plain state of that revision.
    if (FDataSchemaPatchRevision > 0) {
      ApplySchemaPatch(schema_id, FDataSchemaRevision);
      UndoSchemaPatch(schema_id, FDataSchemaRevision);
    }
    // The setup steps follow one another: -3 creates the table, -2 grants the rights, -1 inserts
    // the row, and 0 means that the scripts can start. A database at -1 joins at the last step.
    if (FDataSchemaRevision == -3) {
      CreateSysSchemaRevisionsTable();
      FDataSchemaRevision = -2;
    }
    if (FDataSchemaRevision == -2) {
      GrantSysSchemaRevisionsTableRights();
      FDataSchemaRevision = -1;
    }
    if (FDataSchemaRevision == -1) {
      InsertDataSchemaRevision(schema_id);
      FDataSchemaRevision = 0;
    }
    std::int32_t offset = 0;
    for (int i = 0; i < FSchemaFiles.Count(); ++i) {
      const std::int32_t count = ToInt(FSchemaFiles.ValueFromIndex(i), 0);
      // Each executed statement adds one to the data revision, so the next
      // file starts where this one ended.
      if (FDataSchemaRevision < offset + count)
        RunScript(FProgramFolder + FSchemaFiles.Names(i), FDataSchemaRevision - offset + 1);
      offset += count;
    }
  } else {
    ApplySchemaPatch(schema_id, FDataSchemaRevision);
  }
}

// ---------------------------------------------------------------------------
// Interpreter events

void TZinIbxDataModule::InterpreterBeforeStatement() {
  // The statement and its count need one common transaction, so it is open before the statement
  // runs.
  if (!FIBTransaction.InTransaction()) FIBTransaction.StartTransaction();
  // The revision reached before this statement, which Open uses to tell whether the same statement
  // has failed again.
  FAttemptedSchemaRevision =
      FDataSchemaRevision + (FUpdatePatchSchema ? FDataSchemaPatchRevision : 0);
  RunAction(TSchemaAction::BeforeStatement);
}

void TZinIbxDataModule::InterpreterAfterStatement() {
  // The statement and the new count are committed together.
  if (FUpdatePatchSchema) {
    UpdateDataSchemaPatchRevision(FSchemaID, FUpdatePatchSchemaIncrement);
  } else {
    UpdateDataSchemaRevision(FSchemaID, 1);
  }
  // The handler runs before the commit, so its changes in this transaction are kept or lost with
  // the statement. If it throws, the commit is not reached.
  RunAction(TSchemaAction::AfterStatement);
  if (FIBTransaction.InTransaction()) FIBTransaction.Commit();
}

void TZinIbxDataModule::InterpreterInterLoopIteration() {
  // Each pass of a loop is committed by itself, before the statement is counted. If a later pass
  // fails, the earlier ones stay, so a loop must be able to run again over work already done.
  if (FIBTransaction.InTransaction()) FIBTransaction.Commit();
  RunAction(TSchemaAction::AfterLoopIteration);
  // The loop goes on after this event and needs a transaction again, unless the handler has
  // already started one.
  if (!FIBTransaction.InTransaction()) FIBTransaction.StartTransaction();
}

}  // namespace zin
