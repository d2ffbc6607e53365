#include "commons/metadata/ZinKestalFolderServices.h"

#include <filesystem>
#include <system_error>

#include "commons/ibexpress/ZinBackupRestore.h"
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
                    const std::string& database, const std::string& backup_file, const std::string& password) {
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
    TDbFolders* rows = FStore->TDbFolders_All();
    for (int i = 0; i < rows->Count(); ++i) {
      const TCustomDbFolder* row = rows->Items(i);
      TZinDbFolder* folder = FFolders.Add();
      folder->Suite = row->FolderSuite();
      folder->DefaultAliasFolder = FOsOptions->PathWithFolderSeparator(row->DefaultAliasFolder());
      folder->DefaultArchivesFolder = FOsOptions->PathWithFolderSeparator(row->DefaultArchivesFolder());
      folder->UpdatesFolder = FOsOptions->PathWithFolderSeparator(row->UpdatesFolder());
      folder->ReportsFolder = FOsOptions->PathWithFolderSeparator(row->ReportsFolder());
    }
  } catch (const std::exception& error) {
    HandleReloadError(error, FServerName);
  }
}

void TZinDbFolderService::ApplyUpdates() {
  try {
    ServiceConnection connection(*this);
    TDbFolders* rows = FStore->TDbFolders_All();
    for (int i = 0; i < FFolders.Count(); ++i) {
      const TZinDbFolder* folder = FFolders.Items(i);
      TCustomDbFolder* row = rows->FindItemPK(folder->Suite);
      if (row == nullptr) row = rows->Add();
      row->SetFolderSuite(folder->Suite);
      row->SetDefaultAliasFolder(FOsOptions->PathWithFolderSeparator(folder->DefaultAliasFolder));
      row->SetDefaultArchivesFolder(FOsOptions->PathWithFolderSeparator(folder->DefaultArchivesFolder));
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
  return os.CommonAppDataFolder + "kestal" + separator + "firebird" + separator + DbFolderService().Suite() +
         separator;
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

bool TZinDbFolderService::IsValidReportsFolder(const std::string& folder) { return IsValidArchivesFolder(folder); }

bool TZinDbFolderService::IsValidUpdatesFolder(const std::string& folder) { return IsValidArchivesFolder(folder); }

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
    TDbArchives* rows =
        FStore->TDbArchives_ByCreateSQL("from db_archives order by archive_stamp desc, alias_suite, alias_name");
    for (int i = 0; i < rows->Count(); ++i) {
      const TCustomDbArchive* row = rows->Items(i);
      TZinDbArchive* archive = FArchives.Add();
      archive->Suite = row->AliasSuite();
      archive->AliasName = row->AliasName();
      archive->ArchiveStamp = row->ArchiveStamp();
      archive->ArchivePath = row->ArchivePath();
      archive->ArchiveComment = row->ArchiveComment();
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

std::string TZinDbArchiveService::DefaultBackupFile(const std::string& alias_name, const std::string& default_name) {
  if (!rtl::Trim(default_name).empty()) return default_name;
  TZinDbFolderService folders;
  folders.SetSuite(FSuite);
  folders.SetServerName(ServerName());
  const TZinDbFolder* suite_folder = folders.SuiteFolder();
  if (suite_folder == nullptr)
    throw rtl::Exception("TZinDbArchiveService: the suite \"" + FSuite + "\" has no folders on " + ServerName());
  return suite_folder->DefaultArchivesFolder + zin::AddTimeStampToFileName(alias_name, 0) + ".fbk";
}

std::string TZinDbArchiveService::TrialRestorePath(const std::string& live_path, const std::string& alias_name,
                                                   rtl::TDateTime time) const {
  const std::string separator = FOsOptions && !FOsOptions->FolderSeparator.empty()
                                    ? FOsOptions->FolderSeparator.substr(0, 1)
                                    : std::string("/");
  return zin::StrUpToLastChar(live_path, separator) + zin::AddTimeStampToFileName(alias_name, time) + ".fdb";
}

std::string TZinDbArchiveService::BackupAlias(const std::string& alias_name, const std::string& comment,
                                              const std::string& backup_file) {
  TZinDbAliasService aliases;
  aliases.SetSuite(FSuite);
  aliases.SetServerName(ServerName());
  ServiceConnection connection(*this);
  TZinOsOptionsService& os = OsOptions();
  const rtl::TDateTime stamp = rtl::Now();
  const std::string file = DefaultBackupFile(alias_name, backup_file);
  if (IsLocalServer(FServerName)) zin::ForceDirectoryPath(std::filesystem::path(file).parent_path().string());
  zin::TZinBackupRestore runner;
  runner.SetOnBackupComplete(FOnBackupComplete);
  SetRunnerLogin(runner, FServerName, aliases.AliasPath(alias_name), file, os.FirebirdSysdbaPassword);
  runner.BackupDB();
  RecordArchive(alias_name, file, comment, stamp);
  return file;
}

void TZinDbArchiveService::RecordArchive(const std::string& alias_name, const std::string& archive_path,
                                         const std::string& comment, rtl::TDateTime stamp) {
  ServiceConnection connection(*this);
  TCustomDbArchive* row = FStore->DbArchivesCache()->Add();
  row->SetAliasSuite(FSuite);
  row->SetAliasName(alias_name);
  row->SetArchiveStamp(stamp);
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
    throw rtl::Exception("TZinDbArchiveService: there is no archive of " + alias_name + " made at " +
                         rtl::DateTimeToStr(stamp));
  const std::string archive_path = archive->ArchivePath;
  const std::string live_path = aliases.AliasPath(alias_name);
  if (live_path.empty()) throw rtl::Exception("TZinDbArchiveService: there is no alias " + alias_name);
  const int attached = aliases.NoOfAttachments(alias_name);
  if (attached > 0)
    throw rtl::Exception("TZinDbArchiveService: " + std::to_string(attached) +
                         " other connection(s) use the database " + alias_name +
                         "; ask the users to close it before restoring");
  TZinOsOptionsService& os = OsOptions();
  const std::string password = os.FirebirdSysdbaPassword;
  const std::string trial_path = TrialRestorePath(live_path, alias_name, rtl::Now());
  auto finish = [&] {
    if (FileExists(trial_path))
      aliases.DropDatabaseAtPath(trial_path, TZinOsOptionsService::FirebirdSysdba, password);
    aliases.StartupDatabase(alias_name);
  };
  try {
    aliases.ShutdownDatabase(alias_name);
    zin::TZinBackupRestore trial;
    SetRunnerLogin(trial, FServerName, trial_path, archive_path, password);
    trial.RestoreDB();
    if (aliases.CanConnectDatabase(trial_path)) {
      // The archive replaces the live database only after it restored
      // cleanly into the trial file.
      zin::TZinBackupRestore live;
      live.SetOnRestoreComplete(FOnRestoreComplete);
      live.SetReplace(true);
      SetRunnerLogin(live, FServerName, live_path, archive_path, password);
      live.RestoreDB();
      aliases.DropDatabaseAtPath(trial_path, TZinOsOptionsService::FirebirdSysdba, password);
    }
  } catch (...) {
    try {
      finish();
    } catch (const std::exception&) {
      // The restore's own error is the one to report.
    }
    throw;
  }
  finish();
}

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
