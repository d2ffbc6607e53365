// The backup and restore dialogs of the maintenance menu. Each runs its work
// (the archive service's BackupAlias or RestoreBackup) on a worker thread
// while the dialog is disabled and shows a running bar, and closes itself
// when the work ends. A backup counts as finished only when the server
// reported success and its archive is recorded, and says where it wrote and
// how much; a restore asks before it replaces the database (No changes
// nothing) and refuses while other users are attached, saying how many.
// UI thread only.
#pragma once

#include <QDialog>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "rtl/DateTime.h"

namespace Ui {
class ZinKestalMetadataBackupForm;
class ZinKestalMetadataRestoreForm;
}  // namespace Ui

namespace meta {
class TZinDbArchive;
}

namespace zin {

// The archive recorded for the alias with exactly that file, read afresh
// from the archive service (the last such archive when there are several);
// null when the backup was not recorded.
const meta::TZinDbArchive* FindRecordedArchive(const std::string& alias_name,
                                               const std::string& file);

class TZinKestalMetadataBackupForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinKestalMetadataBackupForm(QWidget* parent = nullptr);
  ~TZinKestalMetadataBackupForm() override;

  // Set before the dialog starts up.
  std::string AliasName;
  std::string ServerName;
  std::string UserName;
  bool AutoStart = false;

  // Fills the labels and the archive file for the alias (the start-up step).
  void FormStartup();
  void OKButtonClick();
  bool Running() const { return FRunning; }
  // The message the finished backup showed (for the caller and tests).
  const std::string& ResultMessage() const { return FResult; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void BackupDone(std::exception_ptr error);

  std::unique_ptr<Ui::ZinKestalMetadataBackupForm> FUi;
  bool FStarted = false;
  bool FRunning = false;
  std::string FResult;
};

class TZinKestalMetadataRestoreForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinKestalMetadataRestoreForm(QWidget* parent = nullptr);
  ~TZinKestalMetadataRestoreForm() override;

  // Lists the databases of the server in the server box (always when `force`).
  void RefreshDatabases(bool force);
  void IbGdbListBoxClick();
  void OKButtonClick();
  rtl::TDateTime SelectedStamp() const;
  bool Running() const { return FRunning; }
  const std::string& ResultMessage() const { return FResult; }
  // Runs once the person agreed to replace the database (stored server name,
  // alias), before the attachments are counted: the main window closes its
  // own connection to that database there.
  void SetBeforeRestore(std::function<void(const std::string&, const std::string&)> handler) {
    FBeforeRestore = std::move(handler);
  }

 protected:
  void reject() override;

 private:
  void ListArchives();
  void ShowComment();
  void UpdateUI();
  void RestoreDone(std::exception_ptr error);
  std::string SelectedAlias() const;

  std::unique_ptr<Ui::ZinKestalMetadataRestoreForm> FUi;
  std::function<void(const std::string&, const std::string&)> FBeforeRestore;
  bool FRunning = false;
  std::string FResult;
};

}  // namespace zin
