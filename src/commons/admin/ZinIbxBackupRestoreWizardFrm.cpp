/*
 * Leads the user through a backup of the database and its restore, with both jobs run in the
 * background. A page change starts a job through AfterPageChange, and the job's completion handler
 * picks the next page. FWorking is set for the length of a job and blocks closing the form. The
 * link between the halves is the archive stamp: BackupDone takes it from the recorded archive and
 * StartRestore restores exactly that stamp. Button states follow from the page and the flags, so
 * FormUpdateUIActionExecute must run after these change.
 */
#include "commons/admin/ZinIbxBackupRestoreWizardFrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/ibexpress/ZinBackupRestore.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/ZinBackgroundWork.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/FormatSettings.h"
#include "ui_ZinIbxBackupRestoreWizardFrm.h"

namespace zin {

namespace {

constexpr const char* kBackupDone =
    "The backup of the database has been completed.  Please click next to restore the database.";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The options are kept by reference and read again in StartRestore, so they must outlive the form.
// The backup file name is settled once here, so the name shown, the file written and the archive
// looked up afterwards agree.
TZinIbxBackupRestoreWizardForm::TZinIbxBackupRestoreWizardForm(TFormOptions& options,
                                                               QWidget* parent)
    : TZinNoGraphicWizardForm(parent),
      FUi(std::make_unique<Ui::ZinIbxBackupRestoreWizardForm>()),
      FOptions(options),
      FAlias(options.BackupAlias) {
  setObjectName("TZinIbxBackupRestoreWizardForm");
  SetDesignCaption("Backup and Restore Database");
  const std::string path = meta::DbAliasService().AliasPath(FAlias);
  // A named file is used as it is (DefaultBackupFile answers it unchanged).
  FBackupFileLocation = meta::DbArchiveService().DefaultBackupFile(FAlias, options.BackupFile);
  FComment = "Backed up on " + rtl::DateTimeToStr(rtl::Now());
  const std::string alias_text = "A backup of '" + FAlias + "' at:";
  const std::string instructions = options.FromMenu
                                       ? "It has been detected this database is in need of "
                                         "optimization by performing a backup and restore of "
                                         "the database.  This should be done periodically as a "
                                         "matter of proper database maintenance.  Please "
                                         "call if you need help doing this."
                                       : "The database will be backed up and restored prior to "
                                         "updating the data.  This is required to find and "
                                         "correct any performance issues and also provides a "
                                         "restore point in case of problems.  The database "
                                         "will not be updated until the restore is complete.  If "
                                         "this process is canceled a new backup will be "
                                         "started on the next login.";
  const std::string restore_text =
      options.FromMenu ? std::string(kBackupDone)
                       : std::string(kBackupDone) +
                             "\n\nThe database will not be updated until the restore is complete. "
                             "If this process is "
                             "canceled a new backup will be started on the next login.";

  // The pages are built inside the base wizard's page control. This must come before any use of a
  // label or edit through FUi.
  FUi->setupUi(pgcWizard);
  FUi->lblInstr1->setText(Q(instructions));
  FUi->lblInstr5->setText(Q(restore_text));
  // The backing-up and restoring pages repeat the first page's details.
  for (QLabel* label : {FUi->lblAliasBackup2, FUi->lblAliasBackup, FUi->lblAliasBackup3})
    label->setText(Q(alias_text));
  for (QLabel* label : {FUi->lblFileLocation2, FUi->lblFileLocation, FUi->lblFileLocation3})
    label->setText(Q(path));
  for (QLineEdit* edit : {FUi->edtBackupLocation, FUi->memBackupLocation, FUi->memBackupLocation2})
    edit->setText(Q(FBackupFileLocation));
  for (QLineEdit* edit : {FUi->edtBackupComment, FUi->edtBackupComment2, FUi->edtBackupComment3})
    edit->setText(Q(FComment));

  SetActivePage(FUi->tbsOptimize);
  resize(520, 360);
  FormUpdateUIActionExecute();
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TZinIbxBackupRestoreWizardForm::~TZinIbxBackupRestoreWizardForm() = default;

// The base class sets the buttons first and this narrows the result, so the order matters. Next is
// only ever switched off here, never on.
void TZinIbxBackupRestoreWizardForm::FormUpdateUIActionExecute() {
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  btnBack->setEnabled(false);
  const bool finished = ActivePage() == FUi->tbsFinished;
  if (FWorking || ActivePage() == FUi->tbsBackingUp || ActivePage() == FUi->tbsRestoring)
    btnNext->setEnabled(false);
  // After success only Finish is open. After a failed restore it is the reverse: Cancel is enabled
  // and Finish is not, so the wizard cannot be finished as if it had worked.
  btnCancel->setEnabled(!FWorking && !(finished && !FBackupRestoreFailed));
  btnFinish->setEnabled(finished && !FBackupRestoreFailed);
}

void TZinIbxBackupRestoreWizardForm::CheckBackupService() const {
  // The backup runs on the server's service manager: it must be there.
  if (!meta::FirebirdServerExists())
    throw TZinBackupRestoreException("Unable to reach the database server's backup service.",
                                     "No database engine serves this machine.");
}

// Only two moves start work: from the first page to backing up, and from the restore page to
// restoring. Page changes made by the completion handlers match neither pair.
void TZinIbxBackupRestoreWizardForm::AfterPageChange(QWidget* old_page, QWidget* new_page) {
  // Skips a notification whose page is no longer the active one, so no job starts for a page
  // already left.
  if (ActivePage() != new_page) return;
  if (old_page == FUi->tbsOptimize && new_page == FUi->tbsBackingUp) {
    try {
      CheckBackupService();
    } catch (...) {
      // Goes back before rethrowing. Otherwise the user would be left on the backing-up page,
      // where both Back and Next are disabled and no job is running.
      SetActivePage(FUi->tbsOptimize);
      FormUpdateUIActionExecute();
      throw;
    }
    StartBackup();
  } else if (old_page == FUi->tbsRestore && new_page == FUi->tbsRestoring) {
    StartRestore();
  }
}

void TZinIbxBackupRestoreWizardForm::StartBackup() {
  // Set before the job starts, so the form can't be closed while the completion handler still
  // holds a pointer to it.
  FWorking = true;
  FormUpdateUIActionExecute();
  meta::DbArchiveService().SetServerName(meta::DbAliasService().ServerName());
  // The job captures copies, so the worker does not read the form's members while the UI thread
  // uses them.
  const std::string alias = FAlias, comment = FComment, file = FBackupFileLocation;
  RunInBackground(
      this, [alias, comment, file] { meta::DbArchiveService().BackupAlias(alias, comment, file); },
      [this](std::exception_ptr error) { BackupDone(error); });
}

// Begins with the failure text and clears it only when the job raised no error and the archive is
// also found in the records. A job that ends quietly without a recorded archive therefore counts
// as failed, because there would be no stamp to restore.
void TZinIbxBackupRestoreWizardForm::BackupDone(std::exception_ptr error) {
  FWorking = false;
  std::string message =
      "Backup file did not complete successfully.  A backup must be run before you may continue.  "
      "Please call "
      "technical support for assistance.";
  if (!error) {
    if (const meta::TZinDbArchive* archive = FindRecordedArchive(FAlias, FBackupFileLocation)) {
      FBackupFileArchiveStamp = archive->ArchiveStamp;
      message.clear();
    }
  } else {
    message += "\n\n" + ErrorMessage(error);
  }
  if (!message.empty()) {
    ShowWarningDialog(message);
    SetActivePage(FUi->tbsOptimize);
  } else {
    SetActivePage(FUi->tbsRestore);
  }
  FormUpdateUIActionExecute();
}

void TZinIbxBackupRestoreWizardForm::StartRestore() {
  FWorking = true;
  FormUpdateUIActionExecute();
  // Called before a schema update, the wizard restores over the open database.
  if (FOptions.ZinIbxDm && !FOptions.FromMenu) FOptions.ZinIbxDm->Close();
  meta::DbArchiveService().SetServerName(meta::DbAliasService().ServerName());
  const std::string alias = FAlias;
  // The stamp set by BackupDone selects the archive. The restore page is reached through that
  // success path, so the stamp belongs to this run's backup.
  const rtl::TDateTime stamp = FBackupFileArchiveStamp;
  RunInBackground(
      this, [alias, stamp] { meta::DbArchiveService().RestoreBackup(alias, stamp); },
      [this](std::exception_ptr error) { RestoreDone(error); });
}

void TZinIbxBackupRestoreWizardForm::RestoreDone(std::exception_ptr error) {
  FWorking = false;
  if (error) {
    try {
      // An exception_ptr can't be inspected directly; rethrowing it lets the catch clauses sort
      // the error by type.
      std::rethrow_exception(error);
    } catch (const rtl::EAbort&) {
      // A silent abort is neither shown nor listed.
    } catch (...) {
      FErrorList.Add(ErrorMessage(error));
    }
  }
  SetActivePage(FUi->tbsFinished);
  if (FErrorList.Count() == 0) {
    FUi->memFinished->setPlainText("The database has been optimized.");
  } else {
    FUi->memFinished->setPlainText(QString::fromStdString(FErrorList.Text()));
    // Only a listed restore error sets this flag. A failed backup leaves it false and returns to
    // the first page for another try.
    FBackupRestoreFailed = true;
  }
  FormUpdateUIActionExecute();
}

// Escape and the window's close button also arrive here in a QDialog, so this one test keeps the
// form alive until the running job has reported back.
void TZinIbxBackupRestoreWizardForm::reject() {
  if (!FWorking) TZinNoGraphicWizardForm::reject();
}

// The two results differ. Leaving before the restore returns false with BackupRestoreFailed false;
// leaving after a restore error returns false with it true.
bool ExecuteBackupRestoreWizard(TFormOptions& options) {
  TZinIbxBackupRestoreWizardForm form(options);
  const bool ok = form.exec() == QDialog::Accepted;
  options.BackupRestoreFailed = form.BackupRestoreFailed();
  return ok;
}

}  // namespace zin
