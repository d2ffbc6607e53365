#include "commons/admin/ZinIbxBackupRestoreWizardFrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/ibexpress/ZinBackupRestore.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/ZinBackgroundWork.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/FormatSettings.h"

namespace zin {

namespace {

constexpr const char* kBackupDone = "The backup of the database has been completed.  Please click next to restore the database.";

QLabel* Text(QWidget* parent, const std::string& text, const char* name = "") {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

QLineEdit* ReadOnly(QWidget* parent, const std::string& text) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setReadOnly(true);
  return edit;
}

QProgressBar* Running(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  return bar;
}

}  // namespace

TZinIbxBackupRestoreWizardForm::TZinIbxBackupRestoreWizardForm(TFormOptions& options, QWidget* parent)
    : TZinNoGraphicWizardForm(parent), FOptions(options), FAlias(options.BackupAlias) {
  setObjectName("TZinIbxBackupRestoreWizardForm");
  SetDesignCaption("Backup and Restore Database");
  const std::string path = meta::DbAliasService().AliasPath(FAlias);
  // A named file is used as it is (DefaultBackupFile answers it unchanged).
  FBackupFileLocation = meta::DbArchiveService().DefaultBackupFile(FAlias, options.BackupFile);
  FComment = "Backed up on " + rtl::DateTimeToStr(rtl::Now());
  const std::string alias_text = "A backup of '" + FAlias + "' at:";
  const std::string instructions =
      options.FromMenu
          ? "It has been detected this database is in need of optimization by performing a backup and restore of "
            "the database.  This should be done periodically as a matter of proper database maintenance.  Please "
            "call if you need help doing this."
          : "The database will be backed up and restored prior to updating the data.  This is required to find and "
            "correct any performance issues and also provides a restore point in case of problems.  The database "
            "will not be updated until the restore is complete.  If this process is canceled a new backup will be "
            "started on the next login.";
  const std::string restore_text =
      options.FromMenu ? std::string(kBackupDone)
                       : std::string(kBackupDone) +
                             "\n\nThe database will not be updated until the restore is complete. If this process is "
                             "canceled a new backup will be started on the next login.";

  tbsOptimize = AddPage("tbsOptimize", "Optimize Database");
  auto* first = new QVBoxLayout(tbsOptimize);
  first->addWidget(lblInstr1 = Text(tbsOptimize, instructions, "lblInstr1"));
  first->addWidget(Text(tbsOptimize, alias_text));
  first->addWidget(Text(tbsOptimize, path));
  first->addWidget(Text(tbsOptimize, "Will be created as follows:"));
  first->addWidget(edtBackupLocation = ReadOnly(tbsOptimize, FBackupFileLocation));
  edtBackupLocation->setObjectName("edtBackupLocation");
  first->addWidget(Text(tbsOptimize, "Described as:"));
  first->addWidget(edtBackupComment = ReadOnly(tbsOptimize, FComment));
  edtBackupComment->setObjectName("edtBackupComment");
  first->addStretch(1);

  tbsBackingUp = AddPage("tbsBackingUp", "Backing up Data");
  auto* second = new QVBoxLayout(tbsBackingUp);
  second->addWidget(Text(tbsBackingUp, alias_text));
  second->addWidget(Text(tbsBackingUp, path));
  second->addWidget(Text(tbsBackingUp, "Is being created at the following location, do not disturb..."));
  second->addWidget(ReadOnly(tbsBackingUp, FBackupFileLocation));
  second->addWidget(Text(tbsBackingUp, "Described as:"));
  second->addWidget(ReadOnly(tbsBackingUp, FComment));
  second->addWidget(Running(tbsBackingUp));
  second->addStretch(1);

  tbsRestore = AddPage("tbsRestore", "Restore Data");
  auto* third = new QVBoxLayout(tbsRestore);
  third->addWidget(lblInstr5 = Text(tbsRestore, restore_text, "lblInstr5"));
  third->addStretch(1);

  tbsRestoring = AddPage("tbsRestoring", "Restoring Data");
  auto* fourth = new QVBoxLayout(tbsRestoring);
  fourth->addWidget(Text(tbsRestoring, alias_text));
  fourth->addWidget(Text(tbsRestoring, path));
  fourth->addWidget(Text(tbsRestoring, "Is being restored from the following location, do not disturb..."));
  fourth->addWidget(ReadOnly(tbsRestoring, FBackupFileLocation));
  fourth->addWidget(Text(tbsRestoring, "Described as:"));
  fourth->addWidget(ReadOnly(tbsRestoring, FComment));
  fourth->addWidget(Running(tbsRestoring));
  fourth->addStretch(1);

  tbsFinished = AddPage("tbsFinished", "Finished");
  auto* fifth = new QVBoxLayout(tbsFinished);
  memFinished = new QPlainTextEdit(tbsFinished);
  memFinished->setObjectName("memFinished");
  memFinished->setReadOnly(true);
  fifth->addWidget(memFinished);

  SetActivePage(tbsOptimize);
  resize(520, 360);
  FormUpdateUIActionExecute();
}

void TZinIbxBackupRestoreWizardForm::FormUpdateUIActionExecute() {
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  btnBack->setEnabled(false);
  if (!tbsFinished) return;  // pages are still being added
  const bool finished = ActivePage() == tbsFinished;
  if (FWorking || ActivePage() == tbsBackingUp || ActivePage() == tbsRestoring) btnNext->setEnabled(false);
  btnCancel->setEnabled(!FWorking && !(finished && !FBackupRestoreFailed));
  btnFinish->setEnabled(finished && !FBackupRestoreFailed);
}

void TZinIbxBackupRestoreWizardForm::CheckBackupService() const {
  // The backup runs on the server's service manager: it must be there.
  if (!meta::FirebirdServerExists())
    throw TZinBackupRestoreException("Unable to reach the database server's backup service.",
                                     "No database engine serves this machine.");
}

void TZinIbxBackupRestoreWizardForm::AfterPageChange(QWidget* old_page, QWidget* new_page) {
  if (ActivePage() != new_page) return;
  if (old_page == tbsOptimize && new_page == tbsBackingUp) {
    try {
      CheckBackupService();
    } catch (...) {
      SetActivePage(tbsOptimize);
      FormUpdateUIActionExecute();
      throw;
    }
    StartBackup();
  } else if (old_page == tbsRestore && new_page == tbsRestoring) {
    StartRestore();
  }
}

void TZinIbxBackupRestoreWizardForm::StartBackup() {
  FWorking = true;
  FormUpdateUIActionExecute();
  meta::DbArchiveService().SetServerName(meta::DbAliasService().ServerName());
  const std::string alias = FAlias, comment = FComment, file = FBackupFileLocation;
  RunInBackground(
      this, [alias, comment, file] { meta::DbArchiveService().BackupAlias(alias, comment, file); },
      [this](std::exception_ptr error) { BackupDone(error); });
}

void TZinIbxBackupRestoreWizardForm::BackupDone(std::exception_ptr error) {
  FWorking = false;
  std::string message =
      "Backup file did not complete successfully.  A backup must be run before you may continue.  Please call "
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
    SetActivePage(tbsOptimize);
  } else {
    SetActivePage(tbsRestore);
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
  const rtl::TDateTime stamp = FBackupFileArchiveStamp;
  RunInBackground(
      this, [alias, stamp] { meta::DbArchiveService().RestoreBackup(alias, stamp); },
      [this](std::exception_ptr error) { RestoreDone(error); });
}

void TZinIbxBackupRestoreWizardForm::RestoreDone(std::exception_ptr error) {
  FWorking = false;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const rtl::EAbort&) {
      // A silent abort is neither shown nor listed.
    } catch (...) {
      FErrorList.Add(ErrorMessage(error));
    }
  }
  SetActivePage(tbsFinished);
  if (FErrorList.Count() == 0) {
    memFinished->setPlainText("The database has been optimized.");
  } else {
    memFinished->setPlainText(QString::fromStdString(FErrorList.Text()));
    FBackupRestoreFailed = true;
  }
  FormUpdateUIActionExecute();
}

void TZinIbxBackupRestoreWizardForm::reject() {
  if (!FWorking) TZinNoGraphicWizardForm::reject();
}

bool ExecuteBackupRestoreWizard(TFormOptions& options) {
  TZinIbxBackupRestoreWizardForm form(options);
  const bool ok = form.exec() == QDialog::Accepted;
  options.BackupRestoreFailed = form.BackupRestoreFailed();
  return ok;
}

}  // namespace zin
