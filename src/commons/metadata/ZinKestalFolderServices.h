// The folder and archive services of the metadata database.
//
// `TZinDbFolderService` keeps the folders of each suite (DB_FOLDERS rows):
// where new databases go, where backup archives go, where updates and
// custom reports are kept. `TZinDbArchiveService` keeps the backup archives
// made of the suite's databases (DB_ARCHIVES rows), backs an alias's
// database up and restores an archive over it, through the project's backup
// and restore runner. A restore first proves the archive by restoring it
// beside the live database under a stamped name; only once that copy opens
// does the archive take the live database's place under the live name, the
// one every program of the office opens: where the server's files are on
// this machine the checked copy is renamed over it in one step (a restore cut
// short leaves the old database or the new one, whole), else the server
// restores the archive over it. A restore refuses to start while other users
// are attached to the live database. Each restore is recorded while it runs
// (PendingRestore.h); `FinishAbandonedRestores` brings the databases of
// restores cut short back online at the next start.
//
// Services run on the thread that calls them; nothing is locked.
#pragma once

#include <memory>
#include <string>

#include "commons/ddl/ZinEventBroker.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "rtl/DateTime.h"

namespace meta {

struct PendingRestoreInfo;

class TZinDbFolder : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TZinDbFolder)
  std::string Suite;
  std::string DefaultAliasFolder;
  std::string DefaultArchivesFolder;
  std::string UpdatesFolder;
  std::string ReportsFolder;
};

class TZinDbFolders : public rtl::TCollection {
  RTL_DECLARE_CLASS(TZinDbFolders)
  TZinDbFolders() : rtl::TCollection(TZinDbFolder::StaticClassInfo()) {}
  TZinDbFolder* Add() { return static_cast<TZinDbFolder*>(rtl::TCollection::Add()); }
  TZinDbFolder* Insert(int index) {
    return static_cast<TZinDbFolder*>(rtl::TCollection::Insert(index));
  }
  TZinDbFolder* Items(int index) const {
    return static_cast<TZinDbFolder*>(rtl::TCollection::Items(index));
  }
  TZinDbFolder* FindItemID(int id) const {
    return static_cast<TZinDbFolder*>(rtl::TCollection::FindItemID(id));
  }
  // The first folder row of exactly that suite; nullptr when none.
  TZinDbFolder* FindBySuite(const std::string& suite) const;
};

class TZinDbArchive : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TZinDbArchive)
  std::string Suite;
  std::string AliasName;
  rtl::TDateTime ArchiveStamp = 0;
  std::string ArchivePath;
  std::string ArchiveComment;
};

class TZinDbArchives : public rtl::TCollection {
  RTL_DECLARE_CLASS(TZinDbArchives)
  TZinDbArchives() : rtl::TCollection(TZinDbArchive::StaticClassInfo()) {}
  TZinDbArchive* Add() { return static_cast<TZinDbArchive*>(rtl::TCollection::Add()); }
  TZinDbArchive* Insert(int index) {
    return static_cast<TZinDbArchive*>(rtl::TCollection::Insert(index));
  }
  TZinDbArchive* Items(int index) const {
    return static_cast<TZinDbArchive*>(rtl::TCollection::Items(index));
  }
  TZinDbArchive* FindItemID(int id) const {
    return static_cast<TZinDbArchive*>(rtl::TCollection::FindItemID(id));
  }
  // The first archive of exactly that alias and stamp (any suite); nullptr when none.
  TZinDbArchive* FindAliasNameArchiveStamp(const std::string& alias_name,
                                           rtl::TDateTime stamp) const;
};

class TZinDbFolderService : public TZinMetadataService {
 public:
  void Connect() override;
  void Disconnect() override;
  void ReloadData() override { ReloadFolders(); }
  // Every suite's folders, each ending in the folder separator.
  void ReloadFolders();
  // Writes the folder items back (each folder ending in the separator).
  void ApplyUpdates();

  TZinDbFolders& Folders() { return FFolders; }
  const TZinDbFolder* SuiteFolder() const { return FFolders.FindBySuite(FSuite); }
  std::string UpdatesFolder() const;
  std::string ReportsFolder() const;
  static std::string DefaultAliasesFolder();
  static std::string DefaultArchivesFolder();
  static std::string DefaultReportsFolder();
  // Existing absolute folders (the archives, reports and updates folders may
  // also be network paths "//server/share/...").
  static bool IsValidArchivesFolder(const std::string& folder);
  static bool IsValidReportsFolder(const std::string& folder);
  static bool IsValidUpdatesFolder(const std::string& folder);
  static bool IsValidDefaultAliasFolder(const std::string& folder);

 private:
  TZinDbFolders FFolders;
  std::unique_ptr<TZinOsOptionsService> FOsOptions;
};

class TZinDbArchiveService : public TZinMetadataService {
 public:
  void Connect() override;
  void Disconnect() override;
  void ReloadData() override { Refresh(); }
  // Every suite's archives, newest first.
  void Refresh();

  TZinDbArchives& Archives() { return FArchives; }
  void SetOnNotify(zin::TNotifyEvent handler) { FOnNotify = std::move(handler); }
  void SetOnBackupComplete(zin::TNotifyEvent handler) { FOnBackupComplete = std::move(handler); }
  void SetOnRestoreComplete(zin::TNotifyEvent handler) { FOnRestoreComplete = std::move(handler); }

  // Clears `strings` and adds the stamps (short date and long time) of this
  // suite's archives of that alias; returns 0.
  int AssignAliasArchivesNamesTo(const std::string& alias_name, rtl::TStringList& strings) const;
  // `default_name` unless it is blank; otherwise the suite's archives folder,
  // the alias name stamped with the current time ("-yyyymmdd-hhnnss"), ".fbk".
  std::string DefaultBackupFile(const std::string& alias_name, const std::string& default_name);
  // Backs the alias's database up and records the archive; a failed backup
  // records nothing. Returns the backup file used.
  std::string BackupAlias(const std::string& alias_name, const std::string& comment,
                          const std::string& backup_file);
  // Restores the archive of that alias and stamp over the alias's database
  // (see the header comment). Raises rtl::Exception when the archive is not
  // known, other users are attached or the restored copy cannot be opened
  // (the live database is then left as it was); the runner's errors and
  // rtl::EInOutError when the copy cannot take the live name otherwise.
  void RestoreBackup(const std::string& alias_name, rtl::TDateTime stamp);
  bool CanRestoreBackup(const std::string& alias_name);
  // Finishes the restores of this user that a stopped program left behind:
  // drops their trial copies and brings their databases online. One that
  // was replacing its live database is only logged. A restore that cannot be
  // finished now (its server unreachable) is logged and tried again at the
  // next call. Returns how many were finished; never throws for one restore.
  static int FinishAbandonedRestores();

  // The trial file of a restore: beside the live path, named after the alias
  // and the time, ".fdb".
  std::string TrialRestorePath(const std::string& live_path, const std::string& alias_name,
                               rtl::TDateTime time) const;

 private:
  void RecordArchive(const std::string& alias_name, const std::string& archive_path,
                     const std::string& comment, rtl::TDateTime stamp);
  TZinOsOptionsService& OsOptions();
  void FinishAbandonedRestore(const PendingRestoreInfo& info);

  TZinDbArchives FArchives;
  std::unique_ptr<TZinOsOptionsService> FOsOptions;
  zin::TNotifyEvent FOnNotify;
  zin::TNotifyEvent FOnBackupComplete;
  zin::TNotifyEvent FOnRestoreComplete;
};

// Whether a restore may rename the checked copy over the live database when
// the server's files are on this machine (on by default). Tests turn it off
// to take the road of a server on another machine.
void SetRestoreRenamesHere(bool allowed);

TZinDbFolderService& DbFolderService();
TZinDbArchiveService& DbArchiveService();

}  // namespace meta
