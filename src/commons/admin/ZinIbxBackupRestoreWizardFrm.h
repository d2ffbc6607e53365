// The optimise wizard: backs the database up into a new archive, checks that
// the archive was recorded, then restores it over the database, each step on
// a worker thread. Started from the maintenance menu (the caller closed the
// database) or by the connection module before a schema update (the wizard
// closes the connection before the restore). Back is never offered; a failed
// backup returns to the first page. UI thread only.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "commons/ui/ZinWizardFrm.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace Ui {
class ZinIbxBackupRestoreWizardForm;
}  // namespace Ui

namespace zin {

class TZinIbxDataModule;

struct TFormOptions {
  std::string BackupAlias;
  TZinIbxDataModule* ZinIbxDm = nullptr;
  bool FromMenu = false;
  bool BackupRestoreFailed = false;
  bool FromSchema = false;
  // The archive file; empty: a new stamped file in the suite's archives folder.
  std::string BackupFile;
};

class TZinIbxBackupRestoreWizardForm : public TZinNoGraphicWizardForm {
  Q_OBJECT

 public:
  explicit TZinIbxBackupRestoreWizardForm(TFormOptions& options, QWidget* parent = nullptr);
  ~TZinIbxBackupRestoreWizardForm() override;

  bool Working() const { return FWorking; }
  bool BackupRestoreFailed() const { return FBackupRestoreFailed; }
  const std::string& BackupFileLocation() const { return FBackupFileLocation; }
  void FormUpdateUIActionExecute() override;

 protected:
  void AfterPageChange(QWidget* old_page, QWidget* new_page) override;
  void reject() override;

 private:
  void StartBackup();
  void BackupDone(std::exception_ptr error);
  void StartRestore();
  void RestoreDone(std::exception_ptr error);
  // Raises TZinBackupRestoreException when the backup service cannot be reached.
  void CheckBackupService() const;

  std::unique_ptr<Ui::ZinIbxBackupRestoreWizardForm> FUi;
  TFormOptions& FOptions;
  std::string FAlias;
  std::string FComment;
  std::string FBackupFileLocation;
  rtl::TDateTime FBackupFileArchiveStamp = 0;
  rtl::TStringList FErrorList;
  bool FWorking = false;
  bool FBackupRestoreFailed = false;
};

// Shows the wizard modally; true when it closed with Finish. Sets
// options.BackupRestoreFailed.
bool ExecuteBackupRestoreWizard(TFormOptions& options);

}  // namespace zin
