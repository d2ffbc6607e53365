// The metadata services: a service object in front of each kind of row of
// the metadata database.
//
// `TZinMetadataService` knows its server (stored as written, the local server
// as "localhost" and shown as "<local>") and its suite (lower case), opens the
// metadata store around each operation (`Connect` / `Disconnect`, closing it
// only when that Connect opened it) and reloads its rows whenever its server
// changes. It also keeps the user's known servers and the alias last selected
// on each server in the user INI file (section "ZinKestalMetadataServices").
// `TZinDbAliasService` keeps the suite's database aliases and creates, drops,
// shuts down and brings online their databases; `TZinOsOptionsService` reads
// the one row of operating-system options. The folder and archive services
// are in ZinKestalFolderServices.h, the INI option services in
// ZinMetadataINIFiles.h.
//
// Services run on the thread that calls them; nothing is locked.
#pragma once

#include <memory>
#include <string>

#include "commons/metadata/KMDDao.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "rtl/Collections.h"
#include "rtl/StringList.h"

namespace meta {

class TZinOsOptionsService;

class TZinMetadataService {
 public:
  TZinMetadataService() = default;
  virtual ~TZinMetadataService();
  TZinMetadataService(const TZinMetadataService&) = delete;
  TZinMetadataService& operator=(const TZinMetadataService&) = delete;

  // "<local>" for the local server ("localhost" or nothing stored).
  std::string ServerName() const;
  // "<local>", "localhost" and "" store "localhost"; any other name is kept
  // exactly. A change reloads the service's rows (ReloadData).
  void SetServerName(const std::string& value);
  const std::string& StoredServerName() const { return FServerName; }
  const std::string& Suite() const { return FSuite; }
  void SetSuite(const std::string& value);

  // Opens the metadata store on this service's server unless it is open
  // there already; Disconnect closes it when that Connect opened it.
  virtual void Connect();
  virtual void Disconnect();
  virtual void ReloadData() = 0;
  void RefreshServer() { ReloadData(); }

  bool ServerNameIsFbClient() const;
  bool ServerNameIsLocalMachine() const;
  std::string LastSelectedServer() const;
  // Fills `strings` with the known servers (sorted, duplicates dropped, this
  // service's server included) and returns the index of the last selected.
  int LoadServerList(rtl::TStringList& strings) const;
  void SaveServerList(const rtl::TStringList& strings, int selected_index) const;
  int LoadServerSelectedAlias(const std::string& server_name,
                              const rtl::TStringList& aliases) const;
  void SaveServerSelectedAlias(const std::string& server_name, const rtl::TStringList& aliases,
                               int alias_index) const;
  void SaveSelectedAlias(const std::string& server_name, const std::string& selected_alias) const;

 protected:
  TStorage* FStore = nullptr;
  bool FNeedsConnection = false;
  std::string FSuite;
  std::string FServerName;
};

// Runs Connect in its constructor and Disconnect in its destructor.
class ServiceConnection {
 public:
  explicit ServiceConnection(TZinMetadataService& service);
  ~ServiceConnection();
  ServiceConnection(const ServiceConnection&) = delete;
  ServiceConnection& operator=(const ServiceConnection&) = delete;

 private:
  TZinMetadataService& service_;
};

// The error rule of the reloads: an EIBInterBaseError is logged with the line
// "ServerName = <server>" and raised again unless its SQL code is -902 (the
// server or database is unavailable), which ends the operation quietly.
// Call it from a catch block; it rethrows what it does not swallow.
void HandleReloadError(const std::exception& error, const std::string& stored_server);

class TZinDbAlias : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TZinDbAlias)
  std::string AliasSuite;
  std::string AliasName;
  std::string AliasPath;
};

class TZinDbAliases : public rtl::TCollection {
  RTL_DECLARE_CLASS(TZinDbAliases)
  TZinDbAliases() : rtl::TCollection(TZinDbAlias::StaticClassInfo()) {}
  TZinDbAlias* Add() { return static_cast<TZinDbAlias*>(rtl::TCollection::Add()); }
  TZinDbAlias* Insert(int index) {
    return static_cast<TZinDbAlias*>(rtl::TCollection::Insert(index));
  }
  TZinDbAlias* Items(int index) const {
    return static_cast<TZinDbAlias*>(rtl::TCollection::Items(index));
  }
  TZinDbAlias* FindItemID(int id) const {
    return static_cast<TZinDbAlias*>(rtl::TCollection::FindItemID(id));
  }
  // The first alias of that name (exactly, or after lower-casing both); nullptr when none.
  TZinDbAlias* FindDbAlias(const std::string& alias_name, bool case_sensitive) const;
};

class TZinOsOptionsService : public TZinMetadataService {
 public:
  // Reads the OS options row; every value blank for a client-only machine.
  void ReloadData() override;
  void Refresh() { ReloadData(); }
  // Stores the administrator password (in its owner-only file; the shared
  // row keeps "*") and applies the store.
  void ApplyUpdates();
  std::string PathWithFolderSeparator(const std::string& path) const;

  std::string PathSeparator;
  std::string FolderSeparator;
  bool EolUsesCR = false;
  bool EolUsesLF = false;
  std::string CommonDocsFolder;
  std::string CommonAppDataFolder;
  std::string FirebirdHomeFolder;
  static constexpr const char* FirebirdSysdba = "sysdba";
  static constexpr const char* FirebirdUpdates = "upgrade";
  std::string FirebirdSysdbaPassword;
};

// The page size of databases made for an alias: the cemetery schema's.
inline constexpr int kNewDatabasePageSize = 8192;

class TZinDbAliasService : public TZinMetadataService {
 public:
  TZinDbAliasService();
  ~TZinDbAliasService() override;

  void Connect() override;
  void Disconnect() override;
  void ReloadData() override { ReloadAliases(); }
  void ReloadAliases();

  TZinDbAliases& DbAliases() { return FDbAliases; }
  bool AliasExists(const std::string& alias_name, bool case_sensitive) const;
  bool AliasDbExists(const std::string& alias_name, bool case_sensitive) const;
  std::string AliasPath(const std::string& alias_name) const;
  std::string ServerAliasName(const std::string& alias_name) const;
  std::string ServerAliasPath(const std::string& alias_name) const;
  void AssignAliasesTo(rtl::TStringList& strings) const;
  void AssignAliasNamesTo(rtl::TStringList& strings) const;

  void InsertAlias(const std::string& alias_name, const std::string& alias_path,
                   bool apply_updates);
  void UpdateAlias(const std::string& alias_name, const std::string& alias_path,
                   bool apply_updates);
  void DeleteAlias(const std::string& alias_name, bool apply_updates);

  // Registers the alias in the suite's default alias folder and creates its
  // database (page size kNewDatabasePageSize, ISO8859_1, dialect 3). When the
  // database cannot be made, the alias list is put back as it was (the alias
  // removed, or an older one given its old path) and the error is raised.
  void CreateDatabase(const std::string& alias_name);
  void DropDatabase(const std::string& alias_name);
  // Forced shutdown (5 seconds) and back online through the service manager.
  void ShutdownDatabase(const std::string& alias_name);
  void StartupDatabase(const std::string& alias_name);
  void ImportConnection(const std::string& ib_database_url);
  void ImportUncIbPathDatabases();
  // The other attachments to the alias's database, counted in its monitoring
  // tables by the administrator (this count's own attachment excluded).
  int NoOfAttachments(const std::string& alias_name);

  void ApplyUpdates();
  void CancelUpdates();
  bool IsValidAliasPath(const std::string& path) const;

  // Creates the database file with the user and password as connection
  // parameters (never inside SQL text) and the page size, character set and
  // dialect given. Only dialect 3 exists here.
  void CreateDatabaseAtPath(const std::string& path, const std::string& user,
                            const std::string& password, int page_size = 4096,
                            const std::string& character_set = "ISO8859_1", int dialect = 3);
  void DropDatabaseAtPath(const std::string& path, const std::string& user,
                          const std::string& password);
  bool CanConnectDatabase(const std::string& path) const;

 private:
  void InsertDefaultAlias(const std::string& alias_name, const std::string& file_name);
  TZinOsOptionsService& OsOptions();

  TZinDbAliases FDbAliases;
  std::unique_ptr<TZinOsOptionsService> FOsOptions;
};

// The global services, made on first use with no suite and no server.
TZinOsOptionsService& OsOptionsService();
TZinDbAliasService& DbAliasService();

}  // namespace meta
