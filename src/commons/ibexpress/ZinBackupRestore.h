// Backs a database up into a backup file and restores a database from one.
//
// `TZinBackupRestore` runs the backup and the restore on the server's service
// manager (in this process for a local database), so no external tool is
// started and the password travels only inside the service's parameters:
// never on a command line, in a trace or in a log. Whatever the run reports
// as an error is kept in `OutputData` and raised as a
// `TZinBackupRestoreException` with the user's message and the lines as its
// detail; a run that reports nothing and leaves the expected file behind is a
// success and fires the completion event. One runner belongs to one thread;
// it blocks that thread until the run ends.
#pragma once

#include <string>

#include "commons/ddl/ZinEventBroker.h"
#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace zin {

class TZinBackupRestoreException : public EZinDetailedException {
 public:
  using EZinDetailedException::EZinDetailedException;
  const char* ClassName() const noexcept override { return "TZinBackupRestoreException"; }
};

class TZinBackupRestore : public rtl::TObject {
 public:
  TZinBackupRestore() = default;

  // The error lines of the last run (empty after a success).
  const rtl::TStringList& OutputData() const { return FOutputData; }
  TProtocol Protocol() const { return FProtocol; }
  void SetProtocol(TProtocol protocol) { FProtocol = protocol; }
  const std::string& ServerName() const { return FServerName; }
  void SetServerName(std::string name) { FServerName = std::move(name); }
  // The database path as the server sees it.
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(std::string name) { FDatabaseName = std::move(name); }
  // The backup file as the server sees it.
  const std::string& BackupFileName() const { return FBackupFileName; }
  void SetBackupFileName(std::string name) { FBackupFileName = std::move(name); }
  const std::string& Username() const { return FUsername; }
  void SetUsername(std::string name) { FUsername = std::move(name); }
  void SetPassword(std::string password) { FPassword = std::move(password); }
  void SetOnBackupComplete(TNotifyEvent handler) { FOnBackupComplete = std::move(handler); }
  void SetOnRestoreComplete(TNotifyEvent handler) { FOnRestoreComplete = std::move(handler); }

  // Raise TZinBackupRestoreException when the run fails.
  void BackupDB();
  // Creates the database from the backup file; an existing database file is
  // replaced only when Replace is set (off by default).
  void RestoreDB();
  bool Replace() const { return FReplace; }
  void SetReplace(bool replace) { FReplace = replace; }
  bool CanRestoreDB() const { return true; }

 private:
  void Fail(bool is_backup);

  rtl::TStringList FOutputData;
  TProtocol FProtocol = TProtocol::Local;
  std::string FServerName;
  std::string FDatabaseName;
  std::string FUsername;
  std::string FPassword;
  std::string FBackupFileName;
  TNotifyEvent FOnBackupComplete;
  TNotifyEvent FOnRestoreComplete;
  bool FReplace = false;
};

}  // namespace zin
