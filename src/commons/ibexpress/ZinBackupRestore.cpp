/*
 * Runs a backup or restore through a service object and decides from the collected error lines
 * whether it worked. Both runs clear FOutputData, pass on the connection settings, let RunService
 * drain the service, and then check for the expected file. Any line in FOutputData leads to Fail,
 * which throws, so the completion handler is reached just when the list is empty.
 */
#include "commons/ibexpress/ZinBackupRestore.h"

#include <filesystem>
#include <system_error>

#include "commons/ibx/IBServices.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

constexpr const char* kBackupMessage =
    "Unable to backup the database.  Please make sure that you have rights to the backup "
    "directory.";
constexpr const char* kRestoreMessage =
    "Unable to restore the database.  Please make sure that you have rights to the data "
    "directory.";

// Only a local run can see the files it reads and writes.
bool FileMissing(TProtocol protocol, const std::string& file) {
  // The error_code overload returns false instead of throwing, so a path that cannot be examined
  // counts as missing, as does a directory.
  std::error_code error;
  return protocol == TProtocol::Local && !std::filesystem::is_regular_file(file, error);
}

void SetLogin(ibx::TIBCustomService& service, const std::string& user, const std::string& password) {
  if (!rtl::Trim(user).empty()) service.Params().Add("user_name=" + user);
  if (!password.empty()) service.Params().Add("password=" + password);
}

// Runs the action to its end and keeps its error text, if any.
void RunService(ibx::TIBControlAndQueryService& service, rtl::TStringList& output) {
  try {
    // Reading to Eof makes the call wait for the end of the run. The progress lines are dropped on
    // purpose: a line in the output would count as a failure.
    service.ServiceStart();
    while (!service.Eof()) service.GetNextLine();
  } catch (const rtl::Exception& error) {
    // SetText splits a message of several lines, so each becomes an entry of its own.
    rtl::TStringList lines;
    lines.SetText(error.Message());
    output.AddStrings(lines);
  }
}

}  // namespace

void TZinBackupRestore::Fail(bool is_backup) {
  std::string detail;
  for (int i = 0; i < FOutputData.Count(); ++i) {
    if (i > 0) detail += "\r\n";
    detail += FOutputData[i];
  }
  throw TZinBackupRestoreException(is_backup ? kBackupMessage : kRestoreMessage, detail);
}

void TZinBackupRestore::BackupDB() {
  FOutputData.Clear();
  ibx::TIBBackupService service;
  service.SetProtocol(FProtocol);
  service.SetServerName(FServerName);
  SetLogin(service, FUsername, FPassword);
  service.SetDatabaseName(FDatabaseName);
  service.BackupFile().Add(FBackupFileName);
  RunService(service, FOutputData);
  // The file is looked for when no error was reported, so a service error is not followed by a
  // second, misleading line.
  if (FOutputData.Count() == 0 && FileMissing(FProtocol, FBackupFileName))
    FOutputData.Add("The backup file \"" + FBackupFileName + "\" was not written.");
  if (FOutputData.Count() > 0) Fail(true);
  if (FOnBackupComplete) FOnBackupComplete(this);
}

void TZinBackupRestore::RestoreDB() {
  FOutputData.Clear();
  // Checked before the service is set up, so a local restore without its source file stops before
  // it touches the database.
  if (FileMissing(FProtocol, FBackupFileName)) {
    FOutputData.Add("The backup file \"" + FBackupFileName + "\" does not exist.");
    Fail(false);
  }
  ibx::TIBRestoreService service;
  service.SetProtocol(FProtocol);
  service.SetServerName(FServerName);
  SetLogin(service, FUsername, FPassword);
  service.DatabaseName().Add(FDatabaseName);
  service.BackupFile().Add(FBackupFileName);
  service.SetReplace(FReplace);
  RunService(service, FOutputData);
  if (FOutputData.Count() == 0 && FileMissing(FProtocol, FDatabaseName))
    FOutputData.Add("The database \"" + FDatabaseName + "\" was not created.");
  if (FOutputData.Count() > 0) Fail(false);
  if (FOnRestoreComplete) FOnRestoreComplete(this);
}

}  // namespace zin
