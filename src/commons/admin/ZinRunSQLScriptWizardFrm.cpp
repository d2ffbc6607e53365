/*
 * Leads the user from choosing a script through an optional backup to the run and its result.
 * Entering the backing-up page starts the blocking work, which goes to a background worker;
 * BackupDone and ScriptDone take over when it ends and choose the next page. FBusy and
 * FScriptRunning tell whether a worker is active and whether it can be stopped, and both the
 * buttons and reject follow them. The run is recorded as soon as it ends, and once more on closing
 * in case the first attempt failed.
 */
#include "commons/admin/ZinRunSQLScriptWizardFrm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "commons/admin/ZinRunSQLScriptExecUnit.h"
#include "commons/ibexpress/ZinBackupRestore.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/ui/ZinBackgroundWork.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinMail.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "ui_ZinRunSQLScriptWizardFrm.h"

namespace zin {

TZinRunSQLScriptWizardForm::TZinRunSQLScriptWizardForm(TZinIbxDataModule& connection,
                                                       QWidget* parent)
    : TZinNoGraphicWizardForm(parent),
      FUi(std::make_unique<Ui::ZinRunSQLScriptWizardForm>()),
      FConnection(connection),
      FExec(std::make_unique<TZinRunSQLScriptExec>(connection)) {
  setObjectName("TZinRunSQLScriptWizardForm");
  SetDesignCaption("Run SQL Script");
  FExec->CurrentOpenedAliasName = connection.CurrentOpenedAliasName();
  FUi->setupUi(pgcWizard);
  // Each keystroke updates the engine's file name, but the file is read for the preview only when
  // editing has finished.
  connect(FUi->edtSQLFile, &QLineEdit::textChanged, this,
          [this](const QString& text) { FExec->SQLFileName = text.toStdString(); });
  connect(FUi->edtSQLFile, &QLineEdit::editingFinished, this,
          [this] { SetSQLFile(FUi->edtSQLFile->text().toStdString()); });
  connect(FUi->btnSelectFile, &QPushButton::clicked, this, [this] { SelectFile(); });
  btnEmail = new QPushButton("Email Errors", this);
  btnEmail->setObjectName("btnEmail");
  btnEmail->hide();
  ButtonLayout()->insertWidget(0, btnEmail);
  connect(btnEmail, &QPushButton::clicked, this, GuardedSlot([this] { EmailErrors(); }));
  SetActivePage(FUi->tbsSelectFile);
  resize(560, 400);
  // Called once btnEmail exists, as the method returns early without it.
  FormUpdateUIActionExecute();
}

TZinRunSQLScriptWizardForm::~TZinRunSQLScriptWizardForm() = default;

bool TZinRunSQLScriptWizardForm::RestoreAfterAsked() const {
  return FUi->ckbRestoreDB->isChecked();
}

void TZinRunSQLScriptWizardForm::SetSQLFile(const std::string& file_name) {
  // Setting the text only when it differs avoids a needless reset of the field while the user is
  // working in it. The engine's name is assigned below in either case, since an unchanged text
  // sends no signal.
  if (FUi->edtSQLFile->text().toStdString() != file_name)
    FUi->edtSQLFile->setText(QString::fromStdString(file_name));
  FExec->SQLFileName = file_name;
  rtl::TStringList lines;
  TZinRunSQLScriptExec::LoadSQLFile(file_name, lines);
  FUi->memSQLText->setPlainText(QString::fromStdString(lines.Text()));
}

void TZinRunSQLScriptWizardForm::SelectFile() {
  FileDialogRequest request;
  request.caption = "SQL Script File";
  request.filter = "SQL Patch Files (*.sqlpatch);;All files (*)";
  // A cancelled dialog answers nothing, and the file chosen before stays.
  if (auto chosen = InstalledDialogService().OpenFileName(request)) SetSQLFile(*chosen);
}

bool TZinRunSQLScriptWizardForm::RunFinished() const {
  return ActivePage() == FUi->tbsError || ActivePage() == FUi->tbsFinished;
}

void TZinRunSQLScriptWizardForm::BeforePageChange(QWidget* current_page, QWidget* new_page) {
  // Checked only on the step forward from the file page. An exception from Validate keeps the
  // wizard from going on to the backup.
  if (current_page == FUi->tbsSelectFile && new_page == FUi->tbsBackup) FExec->Validate();
}

void TZinRunSQLScriptWizardForm::AfterPageChange(QWidget* old_page, QWidget* new_page) {
  // A handler may itself have moved to another page by now; the call for the page already left
  // must not start anything.
  if (ActivePage() != new_page) return;
  if (old_page == FUi->tbsSelectFile && new_page == FUi->tbsBackup) {
    rtl::TStringList stamps;
    try {
      meta::DbArchiveService().AssignAliasArchivesNamesTo(FExec->CurrentOpenedAliasName, stamps);
    } catch (const std::exception& e) {
      // The archives list is only shown for information; the run goes on without it.
      LogException(e, "While listing the archives");
    }
    // The first name in the list is shown as the latest backup, so this relies on the service
    // putting the newest archive first.
    FUi->lblDateLastBackedUpVal->setText(stamps.Count() > 0 ? QString::fromStdString(stamps[0])
                                                            : "<Never>");
    if (FExec->CheckForUpdates()) {
      FCheckForUpdates = true;
      accept();
    }
  } else if (old_page == FUi->tbsBackup && new_page == FUi->tbsBackingUp) {
    if (FUi->ckbBackupData->isChecked())
      StartBackup();
    else {
      // Without a backup the backing-up page is passed over at once. SetActivePage comes first, so
      // the running page is showing when the work starts.
      SetActivePage(FUi->tbsRunning);
      StartScript();
    }
  }
  FormUpdateUIActionExecute();
}

void TZinRunSQLScriptWizardForm::SetBusy(bool busy) {
  FBusy = busy;
  FormUpdateUIActionExecute();
}

void TZinRunSQLScriptWizardForm::StartBackup() {
  const std::string alias = FExec->CurrentOpenedAliasName;
  FUi->edtBackupComment->setText("Backed up on " +
                                 QString::fromStdString(rtl::DateTimeToStr(rtl::Now())));
  FUi->lblBackupAlias->setText(QString::fromStdString("A backup of '" + alias + "' at:"));
  FExec->BackupFileLocation = meta::DbArchiveService().DefaultBackupFile(alias, "");
  FUi->memBackupLocation->setPlainText(QString::fromStdString(FExec->BackupFileLocation));
  SetBusy(true);
  // The text is read here, before the worker starts, because widgets may be used on the GUI thread
  // only.
  const std::string comment = FUi->edtBackupComment->text().toStdString();
  // The worker uses this form and its engine, so the form has to outlive the work. While FBusy is
  // set, reject refuses to close it.
  RunInBackground(
      this, [this, comment] { FExec->BackupData(comment); },
      [this](std::exception_ptr error) { BackupDone(error); });
}

// An exception from the backup and a missing archive record both end up as a message. Any message
// leads back to the backup page, where the user can try again or clear the backup box; only an
// empty one lets the script start.
void TZinRunSQLScriptWizardForm::BackupDone(std::exception_ptr error) {
  SetBusy(false);
  std::string message;
  try {
    if (error) std::rethrow_exception(error);
    // Finished means the server reported success and the archive row exists.
    message = FExec->BackupOK();
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (!message.empty()) {
    ShowWarningDialog(message);
    SetActivePage(FUi->tbsBackup);
  } else {
    SetActivePage(FUi->tbsRunning);
    StartScript();
  }
  FormUpdateUIActionExecute();
}

void TZinRunSQLScriptWizardForm::StartScript() {
  // Set before SetBusy, which refreshes the buttons: the other way round, Cancel would be disabled
  // as it is during a backup.
  FScriptRunning = true;
  SetBusy(true);
  RunInBackground(
      this, [this] { FExec->Execute(); }, [this](std::exception_ptr error) { ScriptDone(error); });
}

// Recording comes before the choice of page, so cancelled and aborted runs are stored too. After
// that there are four ways out: close after a cancel, return to the file page with the error
// shown, the error page for skipped statements, or the finished page.
void TZinRunSQLScriptWizardForm::ScriptDone(std::exception_ptr error) {
  FScriptRunning = false;
  SetBusy(false);
  try {
    FExec->RecordRun();
  } catch (const std::exception& e) {
    ShowMessageDialog(std::string("The run of the script could not be recorded: ") + e.what(),
                      TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  }
  if (FCancelRequested && error) {
    // The user asked to leave; the run is recorded and rolled back, so go.
    TZinNoGraphicWizardForm::reject();
    return;
  }
  // A cancel that came too late leaves a finished run to be shown.
  FCancelRequested = false;
  if (error) {
    SetActivePage(FUi->tbsSelectFile);
    FormUpdateUIActionExecute();
    try {
      // An exception_ptr cannot be read as it is; throwing it again gives access to the exception
      // for the handler.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
    return;
  }
  // Either end page tells how many statements ran, so that a run of fewer
  // statements than the person expected shows.
  const std::string counts = FExec->RunCountsText() + ".";
  // Only a run that reached its end comes here, so these errors belong to statements that were
  // skipped.
  if (FExec->GetAnySQLErrors()) {
    rtl::TStringList lines;
    FExec->LoadErrors(lines);
    FUi->memError->setPlainText(QString::fromStdString(lines.Text()));
    FUi->lblFinished->setText("SQL Script has not been run.");
    FUi->lblRunCounts->setText(QString::fromStdString(counts));
    SetActivePage(FUi->tbsError);
  } else {
    FUi->lblFinished->setText(QString::fromStdString("SQL Script has been run. " + counts));
    SetActivePage(FUi->tbsFinished);
  }
  FormUpdateUIActionExecute();
}

void TZinRunSQLScriptWizardForm::FormUpdateUIActionExecute() {
  // The base class sets the buttons for an ordinary page first; the lines below then override it,
  // so this call must stay in front.
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  // Pages are still being added.
  if (!btnEmail) return;
  const bool on_error = ActivePage() == FUi->tbsError;
  btnEmail->setVisible(on_error);
  // Going back from an end page would lead into a run that is already over.
  if (on_error || ActivePage() == FUi->tbsFinished) btnBack->setEnabled(false);
  // The run pages move on by themselves; nothing may be pressed meanwhile.
  const bool running =
      FBusy || ActivePage() == FUi->tbsBackingUp || ActivePage() == FUi->tbsRunning;
  if (running) {
    btnBack->setEnabled(false);
    btnNext->setEnabled(false);
    btnFinish->setEnabled(false);
  }
  // A running script stops at its next statement; a backup cannot be stopped.
  btnCancel->setEnabled(!FBusy || (FScriptRunning && !FCancelRequested));
  if (on_error) {
    // Statements failed: the error page is the end of the road.
    btnNext->setEnabled(false);
    btnFinish->setEnabled(true);
    btnFinish->setDefault(true);
  }
}

void TZinRunSQLScriptWizardForm::reject() {
  // Escape and the window's close box also come through reject, so the state is tested here and
  // not left to the disabled button. The dialog stays open after the request; ScriptDone closes it
  // if the run ended with an error, and shows the result if the script finished first.
  if (FScriptRunning) {
    // The worker still uses the connection: ask it to stop and close when it has.
    FCancelRequested = true;
    FExec->Cancel();
    FormUpdateUIActionExecute();
    return;
  }
  if (FBusy) return;  // the worker still uses the connection
  TZinNoGraphicWizardForm::reject();
}

void TZinRunSQLScriptWizardForm::EmailErrors() {
  const std::string file = NewTempFileName();
  {
    std::ofstream out(file, std::ios::binary);
    out << FUi->memError->toPlainText().toStdString();
  }
  try {
    WriteEmlDraft("", file, "Run SQL Script Error");
  } catch (...) {
    // The temporary file is removed on failure as well, and the exception goes on to the guarded
    // slot.
    std::filesystem::remove(file);
    throw;
  }
  std::filesystem::remove(file);
}

bool ExecuteRunSQLScriptWizard(TZinIbxDataModule& connection, bool& restore_after,
                               bool& check_for_updates) {
  TZinRunSQLScriptWizardForm form(connection);
  const bool ok = form.exec() == QDialog::Accepted;
  try {
    // Does nothing when ScriptDone has already stored the run or no run was started. A failure is
    // only shown, so the caller still gets its results.
    form.Engine().RecordRun();
  } catch (const std::exception& e) {
    ShowMessageDialog(std::string("The run of the script could not be recorded: ") + e.what(),
                      TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  }
  // All three must hold. A ticked box after a run without failures gives false, and so does a
  // cancelled dialog, even though its aborted run is listed among the errors.
  restore_after = ok && form.RestoreAfterAsked() && form.Engine().GetAnySQLErrors();
  check_for_updates = form.CheckForUpdatesAsked();
  return ok;
}

}  // namespace zin
