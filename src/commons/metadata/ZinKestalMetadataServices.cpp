/*
 * Keeps the metadata database's alias list and server settings, and creates, drops, shuts down and
 * probes the databases the aliases point to. Methods that touch metadata rows hold a
 * ServiceConnection, which opens the store returned by KmdStorage() or joins it if another service
 * already has it open. Changing a service's server name reloads its data, so the suite has to be
 * set first. Lookups such as AliasPath read the list loaded by ReloadAliases, whereas UpdateAlias
 * and DeleteAlias change the stored rows, so a reload is needed between the two. Administrative
 * work on alias databases uses separate connections, with the password supplied by OsOptions().
 */
#include "commons/metadata/ZinKestalMetadataServices.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBServices.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/DbAliasesStore.h"
#include "commons/metadata/OsOptionsStore.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/SysUtils.h"

namespace meta {

namespace {

constexpr const char* kIniSection = "ZinKestalMetadataServices";

// The buffer is zeroed and one byte is held back from gethostname, so the text stays terminated
// even if the name is cut. A failed call gives an empty name.
std::string LocalComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing. A
// folder also answers false.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The administrator's service log-in, as parameters (never in a text that is traced).
void SetServiceLogin(ibx::TIBCustomService& service, const std::string& stored_server,
                     const std::string& user, const std::string& password) {
  // For the local server the stored name is replaced by an empty one, because the local protocol
  // takes no host.
  service.SetProtocol(IsLocalServer(stored_server) ? ibx::TProtocol::Local : ibx::TProtocol::TCP);
  service.SetServerName(IsLocalServer(stored_server) ? std::string() : stored_server);
  service.Params().Add("user_name=" + user);
  if (!password.empty()) service.Params().Add("password=" + password);
}

// An empty password is left out altogether rather than sent as a blank "password=" entry.
void SetDatabaseLogin(ibx::TIBDatabase& database, const std::string& user,
                      const std::string& password) {
  database.Params().Add("user_name=" + user);
  if (!password.empty()) database.Params().Add("password=" + password);
}

}  // namespace

// ---- TZinMetadataService

TZinMetadataService::~TZinMetadataService() = default;

// FServerName holds the stored form and callers see the display form. SetServerName accepts both,
// so a value read here can be handed back unchanged.
std::string TZinMetadataService::ServerName() const {
  return IsLocalServer(FServerName) ? kLocalServerDisplay : FServerName;
}

// The new name is stored before ReloadData runs, because reloading connects to whatever
// FServerName says. An unchanged name returns early without a reload, and an empty one becomes the
// local server.
void TZinMetadataService::SetServerName(const std::string& value) {
  const std::string turned = value == kLocalServerDisplay ? kLocalServer : value;
  if (FServerName == turned) return;
  FServerName = (turned.empty() || turned == kLocalServer) ? kLocalServer : turned;
  ReloadData();
}

// Lower-cased because ReloadAliases compares it exactly with the rows' suite. Nothing is reloaded
// here, so data loaded for the previous suite stays until the next reload.
void TZinMetadataService::SetSuite(const std::string& value) { FSuite = rtl::LowerCase(value); }

// FNeedsConnection records whether this service had to open the store itself. A service that finds
// it already open on the right database only borrows it, and its Disconnect then leaves it open
// for the one that opened it.
void TZinMetadataService::Connect() {
  FStore = &KmdStorage();
  const std::string database_name = MetadataDatabaseName(FServerName);
  ibx::TIBDatabase& database = FStore->Database();
  // One store serves all servers, so asking for another metadata database closes the connection to
  // the current one, even if a different service opened it.
  if (database.Connected() && database.DatabaseName() != database_name) FStore->Close();
  FNeedsConnection = !database.Connected();
  if (!FNeedsConnection) return;
  const MetadataSettings& settings = GetMetadataSettings();
  database.SetTraceFlags(ibx::kAllTraceFlags);
  database.SetDatabaseName(database_name);
  // The database object outlives each connection, so log-in entries from an earlier Connect must
  // go before the new ones are added.
  database.Params().Clear();
  SetDatabaseLogin(database, settings.metadata_user, settings.metadata_password);
  try {
    FStore->Open();
  } catch (...) {
    zin::RaiseWithEngineAdvice(database_name);
  }
}

// Does nothing before the first Connect. Afterwards the store is closed only if this service
// opened it, and the flag is recomputed from the actual state of the connection.
void TZinMetadataService::Disconnect() {
  if (FStore == nullptr) return;
  if (FNeedsConnection) FStore->Close();
  FNeedsConnection = !FStore->Database().Connected();
}

// True when the local server is selected but no Firebird server exists here. Loading methods then
// return with empty data instead of trying to connect.
bool TZinMetadataService::ServerNameIsFbClient() const {
  return ServerName() == kLocalServerDisplay && !FirebirdServerExists();
}

// Host names are compared without regard to case, so "OFFICE" and "office" count as the same
// machine.
bool TZinMetadataService::ServerNameIsLocalMachine() const {
  return rtl::UpperCase(ServerName()) == rtl::UpperCase(LocalComputerName()) ||
         ServerName() == kLocalServerDisplay;
}

std::string TZinMetadataService::LastSelectedServer() const {
  return zin::UsrIni().ReadString(kIniSection, "SelectedServer", ServerName());
}

// Merges the saved servers with the current one and returns the index of the last selected server,
// negative if it is not in the list.
int TZinMetadataService::LoadServerList(rtl::TStringList& strings) const {
  rtl::TStringList known;
  // Case folding and sorting are set before the first Add because duplicates are dropped as
  // entries go in: saved "Office" and "office" end up as one entry.
  known.SetCaseSensitive(false);
  known.SetSorted(true);
  known.SetDuplicates(rtl::TDuplicates::dupIgnore);
  rtl::TStringList saved;
  zin::UsrIni().ReadStrings(kIniSection, "ServerList", saved);
  for (int i = 0; i < saved.Count(); ++i) known.Add(saved[i]);
  known.Add(ServerName());
  strings.Clear();
  strings.AddStrings(known);
  std::string selection = LastSelectedServer();
  // A blank selection is what SaveServerList writes for an index outside the list; it falls back
  // to the current server.
  if (rtl::Trim(selection).empty()) selection = ServerName();
  return strings.IndexOf(selection);
}

void TZinMetadataService::SaveServerList(const rtl::TStringList& strings,
                                         int selected_index) const {
  zin::UsrIni().WriteStrings(kIniSection, "ServerList", strings);
  const bool inside = selected_index >= 0 && selected_index < strings.Count();
  zin::UsrIni().WriteString(kIniSection, "SelectedServer",
                            inside ? strings[selected_index] : std::string());
}

// The remembered alias is looked up under FServerName. If it is no longer in the list the first
// alias is chosen (0), and an empty list gives -1.
int TZinMetadataService::LoadServerSelectedAlias(const std::string& /*server_name*/,
                                                 const rtl::TStringList& aliases) const {
  const std::string alias =
      zin::UsrIni().ReadString(kIniSection, FServerName + ".SelectedAlias", "");
  const int index = aliases.IndexOf(alias);
  if (index >= 0) return index;
  return aliases.Count() > 0 ? 0 : -1;
}

// An index outside the list stores an empty name, so the next load finds no match and falls back
// to the first alias.
void TZinMetadataService::SaveServerSelectedAlias(const std::string& server_name,
                                                  const rtl::TStringList& aliases,
                                                  int alias_index) const {
  const bool inside = alias_index >= 0 && alias_index < aliases.Count();
  SaveSelectedAlias(server_name, inside ? aliases[alias_index] : std::string());
}

void TZinMetadataService::SaveSelectedAlias(const std::string& /*server_name*/,
                                            const std::string& selected_alias) const {
  zin::UsrIni().WriteString(kIniSection, FServerName + ".SelectedAlias", selected_alias);
}

// Ties Connect and Disconnect to a scope. If Connect throws, the object was never built, so its
// destructor does not run and Disconnect is not called.
ServiceConnection::ServiceConnection(TZinMetadataService& service) : service_(service) {
  service_.Connect();
}

// This can run while another exception is unwinding the stack, and an exception leaving a
// destructor would end the program.
ServiceConnection::~ServiceConnection() {
  try {
    service_.Disconnect();
  } catch (const std::exception& error) {
    // The operation's own error (if any) is the one that matters; a failing
    // close is only logged.
    zin::LogException(error);
  }
}

// Call this only from inside a catch block: the bare throw passes on the exception being handled,
// with its type intact. Errors not from the engine go on unlogged. Engine errors are logged, and
// only SQL code -902 is then swallowed, so the caller carries on with whatever it had set before
// the failure.
void HandleReloadError(const std::exception& error, const std::string& stored_server) {
  const auto* ib_error = dynamic_cast<const ibx::EIBInterBaseError*>(&error);
  if (ib_error == nullptr) throw;
  zin::LogException(error, "ServerName = " + stored_server);
  if (ib_error->SQLCode() != -902) throw;
}

// ---- collections

TZinDbAlias* TZinDbAliases::FindDbAlias(const std::string& alias_name, bool case_sensitive) const {
  // The wanted name is folded once, outside the loop; each alias is folded as it is compared. The
  // first match wins.
  const std::string wanted = case_sensitive ? alias_name : rtl::LowerCase(alias_name);
  for (int i = 0; i < Count(); ++i) {
    TZinDbAlias* alias = Items(i);
    if ((case_sensitive ? alias->AliasName : rtl::LowerCase(alias->AliasName)) == wanted)
      return alias;
  }
  return nullptr;
}

// ---- TZinOsOptionsService

std::string TZinOsOptionsService::PathWithFolderSeparator(const std::string& path) const {
  // Looks only at the separator's last character. With "/" as separator, "/data" becomes "/data/"
  // and "/data/" stays as it is; an empty path gives the separator alone.
  if (path.empty()) return FolderSeparator;
  if (!FolderSeparator.empty() &&
      path.ends_with(FolderSeparator.substr(FolderSeparator.size() - 1)))
    return path;
  return path + FolderSeparator;
}

// Everything is cleared first, so that a skipped or failed load leaves blanks rather than the
// settings of the previously selected server.
void TZinOsOptionsService::ReloadData() {
  PathSeparator.clear();
  FolderSeparator.clear();
  EolUsesCR = EolUsesLF = false;
  CommonDocsFolder.clear();
  CommonAppDataFolder.clear();
  FirebirdHomeFolder.clear();
  FirebirdSysdbaPassword.clear();
  if (ServerNameIsFbClient()) return;
  try {
    ServiceConnection connection(*this);
    TCustomOsOption* row = TCustomOsOption_ByPK(*FStore);
    if (row == nullptr) return;
    PathSeparator = row->GetPathSeparator();
    // Must be read before the folders below, since PathWithFolderSeparator appends this value to
    // them.
    FolderSeparator = row->GetFolderSeparator();
    EolUsesCR = row->GetEolUsesCr() == "y";
    EolUsesLF = row->GetEolUsesLf() == "y";
    CommonDocsFolder = PathWithFolderSeparator(row->GetCommonDocsFolder());
    CommonAppDataFolder = PathWithFolderSeparator(row->GetCommonAppdataFolder());
    FirebirdHomeFolder = PathWithFolderSeparator(row->GetFirebirdHomeFolder());
    // The shared row never holds the password; it lives in the owner-only file.
    FirebirdSysdbaPassword = ReadAdminPassword();
  } catch (const std::exception& error) {
    HandleReloadError(error, FServerName);
  }
}

// The connection comes first, so if the server cannot be reached the password file is not written
// either. A failure after that point leaves the file already updated.
void TZinOsOptionsService::ApplyUpdates() {
  if (ServerNameIsFbClient()) return;
  try {
    ServiceConnection connection(*this);
    WriteAdminPassword(FirebirdSysdbaPassword);
    // The row gets only a "*" in place of the password; ReloadData takes the real one from the
    // file.
    if (TCustomOsOption* row = TCustomOsOption_ByPK(*FStore)) row->SetFirebirdSysdbaPassword("*");
    FStore->ApplyUpdates();
  } catch (const std::exception& error) {
    HandleReloadError(error, FServerName);
  }
}

// ---- TZinDbAliasService

TZinDbAliasService::TZinDbAliasService() = default;
TZinDbAliasService::~TZinDbAliasService() = default;

// The options service is made only after the base connection succeeds, and Disconnect drops it.
// OsOptions() therefore works only between the two, normally within a ServiceConnection.
void TZinDbAliasService::Connect() {
  TZinMetadataService::Connect();
  FOsOptions = std::make_unique<TZinOsOptionsService>();
}

void TZinDbAliasService::Disconnect() {
  FOsOptions.reset();
  TZinMetadataService::Disconnect();
}

// The suite is set before the server name because changing the name triggers the load. That load
// uses the store this service already has open and leaves it open.
TZinOsOptionsService& TZinDbAliasService::OsOptions() {
  if (!FOsOptions) throw rtl::Exception("TZinDbAliasService: not connected");
  FOsOptions->SetSuite(FSuite);
  FOsOptions->SetServerName(ServerName());
  return *FOsOptions;
}

// The list is emptied before loading, so after an error it may be empty or partly filled. Unlike
// the options service, which swallows -902, this passes every engine error on to the caller.
void TZinDbAliasService::ReloadAliases() {
  FDbAliases.Clear();
  if (ServerNameIsFbClient()) return;
  try {
    ServiceConnection connection(*this);
    TDbAliases* rows = TDbAliases_All(*FStore);
    for (int i = 0; i < rows->Count(); ++i) {
      TCustomDbAliase* row = rows->Items(i);
      if (row->GetAliasSuite() != FSuite) continue;
      TZinDbAlias* alias = FDbAliases.Add();
      alias->AliasSuite = row->GetAliasSuite();
      alias->AliasName = row->GetAliasName();
      alias->AliasPath = row->GetAliasPath();
    }
  } catch (const ibx::EIBInterBaseError& error) {
    if (error.SQLCode() == -902) zin::LogException(error, "ServerName = " + FServerName);
    // Raises a new exception with the same message and codes. This handler stands before the
    // general one so that the SQL code and engine codes are kept.
    throw ibx::EIBInterBaseError(error.Message(), error.SQLCode(), error.GDSCodes());
  } catch (const rtl::Exception& error) {
    throw rtl::Exception(error.Message());
  }
}

// Searches the loaded list only and does not ask the server. Surrounding blanks in the name are
// ignored.
bool TZinDbAliasService::AliasExists(const std::string& alias_name, bool case_sensitive) const {
  return FDbAliases.FindDbAlias(rtl::Trim(alias_name), case_sensitive) != nullptr;
}

// Existence is proved by opening the database, so one that is present but refuses the connection
// counts as missing.
bool TZinDbAliasService::AliasDbExists(const std::string& alias_name, bool case_sensitive) const {
  const TZinDbAlias* alias = FDbAliases.FindDbAlias(rtl::Trim(alias_name), case_sensitive);
  return alias != nullptr && CanConnectDatabase(alias->AliasPath);
}

// Case matters here. An unknown alias gives an empty path, so callers that need a real one check
// AliasExists first.
std::string TZinDbAliasService::AliasPath(const std::string& alias_name) const {
  const TZinDbAlias* alias = FDbAliases.FindDbAlias(rtl::Trim(alias_name), true);
  return alias != nullptr ? alias->AliasPath : std::string();
}

std::string TZinDbAliasService::ServerAliasName(const std::string& alias_name) const {
  return FServerName + ":" + alias_name;
}

std::string TZinDbAliasService::ServerAliasPath(const std::string& alias_name) const {
  const TZinDbAlias* alias = FDbAliases.FindDbAlias(rtl::Trim(alias_name), true);
  return alias != nullptr ? FServerName + ":" + alias->AliasPath : std::string();
}

// Aliases without a path are skipped here but kept by AssignAliasNamesTo, so indexes in the two
// lists need not match.
void TZinDbAliasService::AssignAliasesTo(rtl::TStringList& strings) const {
  strings.Clear();
  for (int i = 0; i < FDbAliases.Count(); ++i) {
    const TZinDbAlias* alias = FDbAliases.Items(i);
    if (!alias->AliasPath.empty()) strings.Add(alias->AliasName + "=" + alias->AliasPath);
  }
}

void TZinDbAliasService::AssignAliasNamesTo(rtl::TStringList& strings) const {
  strings.Clear();
  for (int i = 0; i < FDbAliases.Count(); ++i) strings.Add(FDbAliases.Items(i)->AliasName);
}

void TZinDbAliasService::InsertAlias(const std::string& alias_name, const std::string& alias_path,
                                     bool apply_updates) {
  UpdateAlias(alias_name, alias_path, apply_updates);
}

// Updates the row with this suite and name, or adds one if there is none, so inserting an existing
// alias replaces its path instead of duplicating it. FDbAliases is not touched; call ReloadAliases
// to see the change.
void TZinDbAliasService::UpdateAlias(const std::string& alias_name, const std::string& alias_path,
                                     bool apply_updates) {
  ServiceConnection connection(*this);
  TCustomDbAliase* row = TCustomDbAliase_ByPK(*FStore, FSuite, alias_name);
  if (row == nullptr) row = DbAliasesCache(*FStore)->Add();
  row->SetAliasSuite(FSuite);
  row->SetAliasName(alias_name);
  row->SetAliasPath(alias_path);
  if (apply_updates) FStore->ApplyUpdates();
}

void TZinDbAliasService::DeleteAlias(const std::string& alias_name, bool apply_updates) {
  ServiceConnection connection(*this);
  TCustomDbAliase* row = TCustomDbAliase_ByPK(*FStore, FSuite, alias_name);
  if (row == nullptr) return;
  DbAliasesCache(*FStore)->DeletePK(row);
  if (apply_updates) FStore->ApplyUpdates();
}

// Builds the path from the suite's default folder, which already ends in a separator: folder
// "/data/", alias "north" and no file name give "/data/north.fdb".
void TZinDbAliasService::InsertDefaultAlias(const std::string& alias_name,
                                            const std::string& file_name) {
  TZinDbFolderService folders;
  folders.SetSuite(FSuite);
  folders.SetServerName(FServerName);  // loads the folders
  const TZinDbFolder* suite_folder = folders.SuiteFolder();
  if (suite_folder == nullptr)
    throw rtl::Exception("TZinDbAliasService: the suite \"" + FSuite + "\" has no folders on " +
                         ServerName());
  const std::string path =
      suite_folder->DefaultAliasFolder + (file_name.empty() ? alias_name : file_name) + ".fdb";
  InsertAlias(alias_name, path, true);
}

// The alias is written first and the database is then made at the alias's path. If making it
// fails, a new alias is deleted again and an existing one gets its former path back.
void TZinDbAliasService::CreateDatabase(const std::string& alias_name) {
  // What the alias list held before, so that a failed creation can put it
  // back: every desk lists the aliases of the server, and an alias without
  // its database would stay in all of their log-in lists.
  ReloadAliases();
  const bool existed = AliasExists(alias_name, true);
  // Must be read before InsertDefaultAlias, which overwrites the path of an existing alias.
  const std::string previous_path = AliasPath(alias_name);
  InsertDefaultAlias(alias_name, "");
  try {
    // Brings the path just written into the loaded list, where AliasPath looks for it below.
    ReloadAliases();
    ServiceConnection connection(*this);
    TZinOsOptionsService& os = OsOptions();
    // The page size of the cemetery schema (as scripts/make-database makes it):
    // its grave-list name indexes need keys longer than a 4096-byte page allows.
    CreateDatabaseAtPath(AliasPath(alias_name), TZinOsOptionsService::FirebirdSysdba,
                         os.FirebirdSysdbaPassword, kNewDatabasePageSize);
  } catch (...) {
    try {
      if (existed) {
        UpdateAlias(alias_name, previous_path, true);
      } else {
        DeleteAlias(alias_name, true);
      }
      ReloadAliases();
    } catch (const std::exception& undo_error) {
      // The creation's own error is the one the caller must see.
      zin::LogException(undo_error, "While removing the alias " + alias_name +
                                        " of a database that could not be made");
    }
    // The undo's own exception has been fully handled by now, so this rethrows the original
    // creation error.
    throw;
  }
}

void TZinDbAliasService::CreateDatabaseAtPath(const std::string& path, const std::string& user,
                                              const std::string& password, int page_size,
                                              const std::string& character_set, int dialect) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(ServerDatabaseName(FServerName, path));
  database.SetSQLDialect(dialect);
  SetDatabaseLogin(database, user, password);
  // Only for the local server is the path on this machine. The folder has to exist before the
  // engine can create the file in it.
  if (IsLocalServer(FServerName))
    zin::ForceDirectoryPath(std::filesystem::path(path).parent_path().string());
  database.CreateDatabase(page_size, character_set);
  database.Close();
}

// The database goes before its alias, so if the drop throws, the alias still leads to the file.
// When no file is found at the path on this machine, only the alias is removed.
void TZinDbAliasService::DropDatabase(const std::string& alias_name) {
  if (!AliasExists(alias_name, true)) return;
  const std::string path = AliasPath(alias_name);
  {
    ServiceConnection connection(*this);
    TZinOsOptionsService& os = OsOptions();
    if (FileExists(path))
      DropDatabaseAtPath(path, TZinOsOptionsService::FirebirdSysdba, os.FirebirdSysdbaPassword);
    // DeleteAlias connects and disconnects this same service, which destroys the options object
    // behind os. Do not use os after this call.
    DeleteAlias(alias_name, true);
  }
}

// Tries the given log-in, then the fallback administrator's. Any failure of the first attempt
// leads to the second, and only the second's error reaches the caller. Each attempt uses a new
// database object, so the two log-ins do not mix.
void TZinDbAliasService::DropDatabaseAtPath(const std::string& path, const std::string& user,
                                            const std::string& password) {
  const MetadataSettings& settings = GetMetadataSettings();
  const std::pair<std::string, std::string> logins[] = {
      {user, password}, {settings.fallback_admin_user, settings.fallback_admin_password}};
  for (int attempt = 0; attempt < 2; ++attempt) {
    ibx::TIBDatabase database;
    database.SetDatabaseName(ServerDatabaseName(FServerName, path));
    SetDatabaseLogin(database, logins[attempt].first, logins[attempt].second);
    try {
      database.Open();
      database.DropDatabase();
      return;
    } catch (const std::exception&) {
      if (attempt == 1) throw;
    }
  }
}

// Tries a real connection with the metadata user's log-in. A failure is logged and reported as
// false rather than thrown.
bool TZinDbAliasService::CanConnectDatabase(const std::string& path) const {
  const MetadataSettings& settings = GetMetadataSettings();
  ibx::TIBDatabase database;
  try {
    database.SetDatabaseName(ServerDatabaseName(FServerName, path));
    SetDatabaseLogin(database, settings.metadata_user, settings.metadata_password);
    database.Open();
  } catch (const std::exception& error) {
    zin::LogException(error);
  }
  const bool connected = database.Connected();
  database.Close();
  return connected;
}

// A database that cannot be opened is left alone without an error. The probe closes its own
// connection before the shutdown begins.
void TZinDbAliasService::ShutdownDatabase(const std::string& alias_name) {
  ServiceConnection connection(*this);
  const std::string path = AliasPath(alias_name);
  if (!CanConnectDatabase(path)) return;
  TZinOsOptionsService& os = OsOptions();
  ibx::TIBConfigService service;
  SetServiceLogin(service, FServerName, TZinOsOptionsService::FirebirdSysdba,
                  os.FirebirdSysdbaPassword);
  // The service takes the bare path, since the server was already named in SetServiceLogin;
  // database connections instead put both into one name with ServerDatabaseName.
  service.SetDatabaseName(path);
  service.ShutdownDatabase(ibx::TShutdownMode::Forced, 5);
  service.Detach();
}

void TZinDbAliasService::StartupDatabase(const std::string& alias_name) {
  ServiceConnection connection(*this);
  TZinOsOptionsService& os = OsOptions();
  try {
    ibx::TIBConfigService service;
    SetServiceLogin(service, FServerName, TZinOsOptionsService::FirebirdSysdba,
                    os.FirebirdSysdbaPassword);
    service.SetDatabaseName(AliasPath(alias_name));
    service.BringDatabaseOnline();
    service.Detach();
  } catch (const rtl::Exception& error) {
    // The engine answers this when the database is already online, which is the state wanted, so
    // it counts as success. The test relies on the wording of the message.
    if (error.Message().find("shutdown mode is invalid") != std::string::npos) return;
    throw rtl::Exception(error.Message());
  }
}

// Counts the other users' connections to the alias's database: its own connection and the engine's
// system attachments are left out, so 0 means nobody else is attached.
int TZinDbAliasService::NoOfAttachments(const std::string& alias_name) {
  ServiceConnection connection(*this);
  TZinOsOptionsService& os = OsOptions();
  ibx::TIBDatabase database;
  database.SetDatabaseName(ServerDatabaseName(FServerName, AliasPath(alias_name)));
  // The administrator's log-in matters for the count, because Firebird shows ordinary users only
  // their own attachments in the monitoring tables.
  SetDatabaseLogin(database, TZinOsOptionsService::FirebirdSysdba, os.FirebirdSysdbaPassword);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  ibx::TIBQuery query(&database);
  query.SQL().Add(
      "select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection "
      "and MON$SYSTEM_FLAG = 0");
  query.Open();
  const int count = query.Fields(0).AsInteger();
  query.Close();
  // The count has been read and nothing was written, so the transaction is simply rolled back
  // before the database closes.
  if (transaction.InTransaction()) transaction.Rollback();
  database.Close();
  return count;
}

// Switches this service to the server named in the connection string, adds the alias under the
// current suite, and switches back whether or not that worked. The alias is named after the file
// without its extension: "/data/north.fdb" becomes "north". Each real change of server reloads the
// service's data.
void TZinDbAliasService::ImportConnection(const std::string& ib_database_url) {
  const std::string remembered = ServerName();
  try {
    std::string protocol, server, path;
    zin::ParseConnectionString(ib_database_url, protocol, server, path);
    SetServerName(server.empty() ? kLocalServer : server);
    InsertAlias(std::filesystem::path(path).stem().string(), path, true);
  } catch (...) {
    SetServerName(remembered);
    throw;
  }
  SetServerName(remembered);
}

// The first import that fails ends the loop with its exception; aliases imported before it stay.
void TZinDbAliasService::ImportUncIbPathDatabases() {
  rtl::TStringList databases;
  zin::ListDataFolderDatabases(zin::AppIni(), databases);
  for (int i = 0; i < databases.Count(); ++i) ImportConnection(databases[i]);
}

// Writes pending changes only if the store is already open; it does not connect by itself. The
// store is shared, so changes left pending through other services are written too.
void TZinDbAliasService::ApplyUpdates() {
  if (FStore != nullptr && FStore->Database().Connected()) FStore->ApplyUpdates();
}

void TZinDbAliasService::CancelUpdates() {
  if (FStore != nullptr && FStore->Database().Connected()) FStore->CancelUpdates();
}

// A path on another machine cannot be looked up from here, so it is accepted unchecked. Otherwise
// it must be absolute and name an existing file.
bool TZinDbAliasService::IsValidAliasPath(const std::string& path) const {
  if (!DbAliasService().ServerNameIsLocalMachine()) return true;
  return std::filesystem::path(path).is_absolute() && FileExists(path);
}

TZinOsOptionsService& OsOptionsService() {
  static TZinOsOptionsService service;
  return service;
}

// Created at the first call and shared by all callers, so a server or suite set through it stays
// in force for the next one.
TZinDbAliasService& DbAliasService() {
  static TZinDbAliasService service;
  return service;
}

RTL_IMPLEMENT_CLASS(TZinDbAlias, rtl::TCollectionItem)
RTL_IMPLEMENT_CLASS(TZinDbAliases, rtl::TCollection)

}  // namespace meta
