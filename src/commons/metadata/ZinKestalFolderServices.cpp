#include "commons/metadata/ZinKestalFolderServices.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "commons/ibexpress/ZinBackupRestore.h"
#include "commons/metadata/DbArchivesStore.h"
#include "commons/metadata/DbFoldersStore.h"
#include "commons/metadata/PendingRestore.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace meta {

namespace {

bool IsExistingFolder(const std::string& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

// A network path "//server/share/..." (the counterpart of a UNC path).
bool IsNetworkPath(const std::string& path) { return path.starts_with("//"); }

bool IsLocalAbsolutePath(const std::string& path) {
  return !IsNetworkPath(path) && std::filesystem::path(path).is_absolute();
}

void SetRunnerLogin(zin::TZinBackupRestore& runner, const std::string& stored_server,
                    const std::string& database, const std::string& backup_file,
                    const std::string& password) {
  runner.SetProtocol(IsLocalServer(stored_server) ? zin::TProtocol::Local : zin::TProtocol::TCP);
  runner.SetServerName(IsLocalServer(stored_server) ? std::string() : stored_server);
  runner.SetDatabaseName(database);
  runner.SetUsername(TZinOsOptionsService::FirebirdSysdba);
  runner.SetPassword(password);
  runner.SetBackupFileName(backup_file);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Whether the server named runs on this machine, so that the database paths
// it is given name files of this file system: the embedded engine, a
// loopback address or this computer's name (a port after "/" aside).
bool ServerRunsHere(const std::string& stored_server) {
  if (IsLocalServer(stored_server)) return true;
  const std::string host = rtl::LowerCase(stored_server.substr(0, stored_server.find('/')));
  if (host == "localhost" || host == "::1") return true;
  in_addr address{};
  if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
    return (ntohl(address.s_addr) >> 24) == 127;
  char name[HOST_NAME_MAX + 1] = {};
  return ::gethostname(name, sizeof name - 1) == 0 && host == rtl::LowerCase(name);
}

bool& RenamesHereAllowed() {
  static bool allowed = true;
  return allowed;
}

// Whether this process can give the trial file the live name itself: the
// server's files are here, and this user may read the file (to flush it) and
// change its folder. A server running as its own user usually keeps both
// from other users.
bool CanRenameHere(const std::string& stored_server, const std::string& trial_path) {
  const std::filesystem::path folder = std::filesystem::path(trial_path).parent_path();
  return RenamesHereAllowed() && ServerRunsHere(stored_server) && FileExists(trial_path) &&
         ::access(trial_path.c_str(), R_OK) == 0 &&
         ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

[[noreturn]] void FailOnFile(const std::string& what, const std::string& path, int error) {
  throw rtl::EInOutError("TZinDbArchiveService: cannot " + what + " " + path + ": " +
                         std::strerror(error));
}

void SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) FailOnFile("open", path, errno);
  const int synced = ::fsync(fd);
  const int error = errno;
  ::close(fd);  // Nothing is written through this descriptor: a close error loses nothing.
  // Some file systems cannot sync a folder (EINVAL); nothing more to do there.
  if (synced != 0 && !(error == EINVAL && (flags & O_DIRECTORY) != 0))
    FailOnFile("write", path, error);
}

void SyncFolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  SyncPath(folder.empty() ? std::string(".") : folder.string(), O_RDONLY | O_DIRECTORY);
}

// Gives the file `from` the name `to`: the rename replaces `to` in one step,
// so that whatever stops the process, `to` names either the old file or the
// new one, each whole. The file and its folder reach the disk before, so that
// the new name never names unwritten pages, and the folder after.
void ReplaceFileDurably(const std::string& from, const std::string& to) {
  SyncPath(from, O_RDONLY);
  SyncFolderOf(from);
  if (::rename(from.c_str(), to.c_str()) != 0) FailOnFile("rename " + from + " to", to, errno);
  SyncFolderOf(to);
}

}  // namespace

TZinDbFolder* TZinDbFolders::FindBySuite(const std::string& suite) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Suite == suite) return Items(i);
  return nullptr;
}

TZinDbArchive* TZinDbArchives::FindAliasNameArchiveStamp(const std::string& alias_name,
                                                         rtl::TDateTime stamp) const {
  for (int i = 0; i < Count(); ++i) {
    TZinDbArchive* archive = Items(i);
    if (archive->AliasName == alias_name && archive->ArchiveStamp == stamp) return archive;
  }
  return nullptr;
}

// ---- TZinDbFolderService

void TZinDbFolderService::Connect() {
  TZinMetadataService::Connect();
  FOsOptions = std::make_unique<TZinOsOptionsService>();
  FOsOptions->SetServerName(ServerName());
}

void TZinDbFolderService::Disconnect() {
  FOsOptions.reset();
  TZinMetadataService::Disconnect();
}

void TZinDbFolderService::ReloadFolders() {
  FFolders.Clear();
  if (ServerNameIsFbClient()) return;
  try {
    ServiceConnection connection(*this);
    TDbFolders* rows = TDbFolders_All(*FStore);
    for (int i = 0; i < rows->Count(); ++i) {
      const TCustomDbFolder* row = rows->Items(i);
      TZinDbFolder* folder = FFolders.Add();
      folder->Suite = row->GetFolderSuite();
      folder->DefaultAliasFolder =
          FOsOptions->PathWithFolderSeparator(row->GetDefaultAliasFolder());
      folder->DefaultArchivesFolder =
          FOsOptions->PathWithFolderSeparator(row->GetDefaultArchivesFolder());
      folder->UpdatesFolder = FOsOptions->PathWithFolderSeparator(row->GetUpdatesFolder());
      folder->ReportsFolder = FOsOptions->PathWithFolderSeparator(row->GetReportsFolder());
    }
  } catch (const std::exception& error) {
    HandleReloadError(error, FServerName);
  }
}

void TZinDbFolderService::ApplyUpdates() {
  try {
    ServiceConnection connection(*this);
    TDbFolders* rows = TDbFolders_All(*FStore);
    for (int i = 0; i < FFolders.Count(); ++i) {
      const TZinDbFolder* folder = FFolders.Items(i);
      TCustomDbFolder* row = rows->FindItemPK(folder->Suite);
      if (row == nullptr) row = rows->Add();
      row->SetFolderSuite(folder->Suite);
      row->SetDefaultAliasFolder(FOsOptions->PathWithFolderSeparator(folder->DefaultAliasFolder));
      row->SetDefaultArchivesFolder(
          FOsOptions->PathWithFolderSeparator(folder->DefaultArchivesFolder));
      row->SetUpdatesFolder(FOsOptions->PathWithFolderSeparator(folder->UpdatesFolder));
      row->SetReportsFolder(FOsOptions->PathWithFolderSeparator(folder->ReportsFolder));
    }
    FStore->ApplyUpdates();
  } catch (const std::exception& error) {
    HandleReloadError(error, FServerName);
  }
}

std::string TZinDbFolderService::UpdatesFolder() const {
  const TZinDbFolder* folder = SuiteFolder();
  return folder != nullptr ? folder->UpdatesFolder : std::string();
}

std::string TZinDbFolderService::ReportsFolder() const {
  const TZinDbFolder* folder = SuiteFolder();
  return folder != nullptr ? folder->ReportsFolder : std::string();
}

std::string TZinDbFolderService::DefaultAliasesFolder() {
  const TZinOsOptionsService& os = OsOptionsService();
  const std::string& separator = os.FolderSeparator;
  return os.CommonAppDataFolder + "kestal" + separator + "firebird" + separator +
         DbFolderService().Suite() + separator;
}

std::string TZinDbFolderService::DefaultArchivesFolder() {
  return DefaultAliasesFolder() + "archives" + OsOptionsService().FolderSeparator;
}

std::string TZinDbFolderService::DefaultReportsFolder() {
  return DefaultAliasesFolder() + "reports" + OsOptionsService().FolderSeparator;
}

bool TZinDbFolderService::IsValidArchivesFolder(const std::string& folder) {
  return IsExistingFolder(folder) && (IsNetworkPath(folder) || IsLocalAbsolutePath(folder));
}

bool TZinDbFolderService::IsValidReportsFolder(const std::string& folder) {
  return IsValidArchivesFolder(folder);
}

bool TZinDbFolderService::IsValidUpdatesFolder(const std::string& folder) {
  return IsValidArchivesFolder(folder);
}

bool TZinDbFolderService::IsValidDefaultAliasFolder(const std::string& folder) {
  if (!DbAliasService().ServerNameIsLocalMachine()) return true;
  return IsExistingFolder(folder) && IsLocalAbsolutePath(folder);
}

// ---- TZinDbArchiveService

void TZinDbArchiveService::Connect() {
  TZinMetadataService::Connect();
  FOsOptions = std::make_unique<TZinOsOptionsService>();
}

void TZinDbArchiveService::Disconnect() {
  FOsOptions.reset();
  TZinMetadataService::Disconnect();
}

TZinOsOptionsService& TZinDbArchiveService::OsOptions() {
  if (!FOsOptions) throw rtl::Exception("TZinDbArchiveService: not connected");
  FOsOptions->SetSuite(FSuite);
  FOsOptions->SetServerName(ServerName());
  return *FOsOptions;
}

void TZinDbArchiveService::Refresh() {
  FArchives.Clear();
  if (ServerNameIsFbClient()) return;
  try {
    ServiceConnection connection(*this);
    FOsOptions->SetServerName(ServerName());
    TDbArchives* rows = TDbArchives_ByCreateSQL(
        *FStore, "from db_archives order by archive_stamp desc, alias_suite, alias_name");
    for (int i = 0; i < rows->Count(); ++i) {
      const TCustomDbArchive* row = rows->Items(i);
      TZinDbArchive* archive = FArchives.Add();
      archive->Suite = row->GetAliasSuite();
      archive->AliasName = row->GetAliasName();
      archive->ArchiveStamp = row->GetArchiveStamp();
      archive->ArchivePath = row->GetArchivePath();
      archive->ArchiveComment = row->GetArchiveComment();
    }
  } catch (const std::exception& error) {
    HandleReloadError(error, FServerName);
  }
}

int TZinDbArchiveService::AssignAliasArchivesNamesTo(const std::string& alias_name,
                                                     rtl::TStringList& strings) const {
  strings.Clear();
  for (int i = 0; i < FArchives.Count(); ++i) {
    const TZinDbArchive* archive = FArchives.Items(i);
    if (archive->Suite == FSuite && archive->AliasName == alias_name)
      strings.Add(rtl::DateTimeToStr(archive->ArchiveStamp));
  }
  return 0;
}

std::string TZinDbArchiveService::DefaultBackupFile(const std::string& alias_name,
                                                    const std::string& default_name) {
  if (!rtl::Trim(default_name).empty()) return default_name;
  TZinDbFolderService folders;
  folders.SetSuite(FSuite);
  folders.SetServerName(ServerName());
  const TZinDbFolder* suite_folder = folders.SuiteFolder();
  if (suite_folder == nullptr)
    throw rtl::Exception("TZinDbArchiveService: the suite \"" + FSuite + "\" has no folders on " +
                         ServerName());
  // The stamp has a resolution of one second: a second backup within it
  // takes the next free "-N" name rather than overwrite the first.
  const std::string stem =
      suite_folder->DefaultArchivesFolder + zin::AddTimeStampToFileName(alias_name, 0);
  std::string file = stem + ".fbk";
  std::error_code ignored;
  for (int n = 2; std::filesystem::exists(file, ignored); ++n)
    file = stem + "-" + std::to_string(n) + ".fbk";
  return file;
}

std::string TZinDbArchiveService::TrialRestorePath(const std::string& live_path,
                                                   const std::string& alias_name,
                                                   rtl::TDateTime time) const {
  const std::string separator = FOsOptions && !FOsOptions->FolderSeparator.empty()
                                    ? FOsOptions->FolderSeparator.substr(0, 1)
                                    : std::string("/");
  return zin::StrUpToLastChar(live_path, separator) +
         zin::AddTimeStampToFileName(alias_name, time) + ".fdb";
}

std::string TZinDbArchiveService::BackupAlias(const std::string& alias_name,
                                              const std::string& comment,
                                              const std::string& backup_file) {
  TZinDbAliasService aliases;
  aliases.SetSuite(FSuite);
  aliases.SetServerName(ServerName());
  ServiceConnection connection(*this);
  TZinOsOptionsService& os = OsOptions();
  const rtl::TDateTime stamp = rtl::Now();
  const std::string file = DefaultBackupFile(alias_name, backup_file);
  if (IsLocalServer(FServerName))
    zin::ForceDirectoryPath(std::filesystem::path(file).parent_path().string());
  zin::TZinBackupRestore runner;
  runner.SetOnBackupComplete(FOnBackupComplete);
  SetRunnerLogin(runner, FServerName, aliases.AliasPath(alias_name), file,
                 os.FirebirdSysdbaPassword);
  runner.BackupDB();
  RecordArchive(alias_name, file, comment, stamp);
  return file;
}

void TZinDbArchiveService::RecordArchive(const std::string& alias_name,
                                         const std::string& archive_path,
                                         const std::string& comment, rtl::TDateTime stamp) {
  ServiceConnection connection(*this);
  // The stamp keys the archive and is kept to the second: a second archive
  // of the database within the same second (a backup, then an optimise)
  // takes the next free second rather than failing on the key.
  rtl::TDateTime free_stamp = stamp;
  for (int next = 1; TCustomDbArchive_ByPK(*FStore, FSuite, alias_name, free_stamp) != nullptr;
       ++next)
    free_stamp = (std::round(stamp * 86400.0) + next) / 86400.0;
  TCustomDbArchive* row = DbArchivesCache(*FStore)->Add();
  row->SetAliasSuite(FSuite);
  row->SetAliasName(alias_name);
  row->SetArchiveStamp(free_stamp);
  row->SetArchivePath(archive_path);
  row->SetArchiveComment(comment);
  FStore->ApplyUpdates();
}

bool TZinDbArchiveService::CanRestoreBackup(const std::string& alias_name) {
  TZinDbAliasService aliases;
  aliases.SetSuite(FSuite);
  aliases.SetServerName(ServerName());
  ServiceConnection connection(*this);
  TZinOsOptionsService& os = OsOptions();
  zin::TZinBackupRestore runner;
  SetRunnerLogin(runner, FServerName, aliases.AliasPath(alias_name), "", os.FirebirdSysdbaPassword);
  return runner.CanRestoreDB();
}

void TZinDbArchiveService::RestoreBackup(const std::string& alias_name, rtl::TDateTime stamp) {
  ServiceConnection connection(*this);
  TZinDbAliasService aliases;
  aliases.SetSuite(FSuite);
  aliases.SetServerName(ServerName());
  // Everything the restore needs is checked before the database is touched.
  const TZinDbArchive* archive = FArchives.FindAliasNameArchiveStamp(alias_name, stamp);
  if (archive == nullptr)
    throw rtl::Exception("TZinDbArchiveService: there is no archive of " + alias_name +
                         " made at " + rtl::DateTimeToStr(stamp));
  const std::string archive_path = archive->ArchivePath;
  const std::string live_path = aliases.AliasPath(alias_name);
  if (live_path.empty())
    throw rtl::Exception("TZinDbArchiveService: there is no alias " + alias_name);
  const int attached = aliases.NoOfAttachments(alias_name);
  if (attached > 0)
    throw rtl::Exception("TZinDbArchiveService: " + std::to_string(attached) +
                         " other connection(s) use the database " + alias_name +
                         "; ask the users to close it before restoring");
  TZinOsOptionsService& os = OsOptions();
  const std::string password = os.FirebirdSysdbaPassword;
  const std::string trial_path = TrialRestorePath(live_path, alias_name, rtl::Now());
  // Recorded before the database goes down, so that a restore cut short is
  // finished on the next start: the database online again, the trial gone.
  PendingRestore pending({ServerName(), FSuite, alias_name, trial_path});
  auto finish = [&] {
    if (FileExists(trial_path))
      aliases.DropDatabaseAtPath(trial_path, TZinOsOptionsService::FirebirdSysdba, password);
    aliases.StartupDatabase(alias_name);
    pending.Finished();
  };
  try {
    aliases.ShutdownDatabase(alias_name);
    zin::TZinBackupRestore trial;
    SetRunnerLogin(trial, FServerName, trial_path, archive_path, password);
    trial.RestoreDB();
    if (!aliases.CanConnectDatabase(trial_path))
      throw rtl::Exception("TZinDbArchiveService: the archive " + archive_path + " of " +
                           alias_name +
                           " restored into a database that cannot be opened; the database " +
                           alias_name + " is unchanged");
    if (CanRenameHere(FServerName, trial_path)) {
      // The checked trial database takes the live one's place in one step,
      // and the live database stays whole until then: a restore cut short
      // leaves the old database or the new one, never one half written.
      ReplaceFileDurably(trial_path, live_path);
    } else {
      // The server's files cannot be renamed from here: the server restores
      // the proven archive over the live database itself, so that the
      // database keeps the name every program of the office opens it by.
      pending.MarkReplacingLive();
      zin::TZinBackupRestore live;
      SetRunnerLogin(live, FServerName, live_path, archive_path, password);
      live.SetReplace(true);
      live.RestoreDB();
      try {
        aliases.DropDatabaseAtPath(trial_path, TZinOsOptionsService::FirebirdSysdba, password);
      } catch (const std::exception& error) {
        // The restore is done; the trial copy is only left behind.
        zin::LogException(error, "ServerName = " + FServerName);
      }
    }
    if (FOnRestoreComplete) FOnRestoreComplete(&trial);
  } catch (...) {
    try {
      finish();
    } catch (const std::exception&) {
      // The restore's own error is the one to report; the record stays for
      // the next start.
    }
    throw;
  }
  finish();
}

void TZinDbArchiveService::FinishAbandonedRestore(const PendingRestoreInfo& info) {
  TZinDbAliasService aliases;
  aliases.SetSuite(FSuite);
  aliases.SetServerName(ServerName());
  ServiceConnection connection(*this);
  const std::string password = OsOptions().FirebirdSysdbaPassword;
  if (info.replacing_live) {
    // The archive was being restored over the live database, which may be
    // half written: this start does not bring it online, and the trial copy,
    // the one whole copy of the archive's data on the server, stays.
    zin::LogMessage("The restore of " + info.alias + " on " + ServerName() +
                    " was cut short while it replaced the database; restore the archive "
                    "again. The checked copy is " +
                    info.trial_path);
    return;
  }
  if (ServerRunsHere(FServerName)) {
    if (FileExists(info.trial_path))
      aliases.DropDatabaseAtPath(info.trial_path, TZinOsOptionsService::FirebirdSysdba, password);
  } else {
    try {
      aliases.DropDatabaseAtPath(info.trial_path, TZinOsOptionsService::FirebirdSysdba, password);
    } catch (const std::exception&) {
      // Not seen from here: the server made no trial copy, or it is gone.
    }
  }
  aliases.StartupDatabase(info.alias);
}

int TZinDbArchiveService::FinishAbandonedRestores() {
  int finished = 0;
  std::vector<AbandonedRestore> abandoned;
  try {
    abandoned = TakeAbandonedRestores();
  } catch (const std::exception& error) {
    zin::LogException(error, "While looking for restores cut short");
    return 0;
  }
  for (AbandonedRestore& restore : abandoned) {
    const PendingRestoreInfo& info = restore.Info();
    try {
      TZinDbArchiveService service;
      service.SetSuite(info.suite);
      service.SetServerName(info.server);
      service.FinishAbandonedRestore(info);
      restore.Done();
      ++finished;
    } catch (const std::exception& error) {
      // The record stays: the next start tries again.
      zin::LogException(error,
                        "While finishing the restore of " + info.alias + " cut short on " +
                            (info.server.empty() ? std::string("this computer") : info.server));
    }
  }
  return finished;
}

void SetRestoreRenamesHere(bool allowed) { RenamesHereAllowed() = allowed; }

TZinDbFolderService& DbFolderService() {
  static TZinDbFolderService service;
  return service;
}

TZinDbArchiveService& DbArchiveService() {
  static TZinDbArchiveService service;
  return service;
}

RTL_IMPLEMENT_CLASS(TZinDbFolder, rtl::TCollectionItem)
RTL_IMPLEMENT_CLASS(TZinDbFolders, rtl::TCollection)
RTL_IMPLEMENT_CLASS(TZinDbArchive, rtl::TCollectionItem)
RTL_IMPLEMENT_CLASS(TZinDbArchives, rtl::TCollection)

}  // namespace meta
