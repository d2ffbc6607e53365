#include "commons/admin/ZinRunSQLScriptWizardFrm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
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

namespace zin {

namespace {

QLabel* Text(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QProgressBar* Busy(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName("ProgressGradient");
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  return bar;
}

}  // namespace

TZinRunSQLScriptWizardForm::TZinRunSQLScriptWizardForm(TZinIbxDataModule& connection,
                                                       QWidget* parent)
    : TZinNoGraphicWizardForm(parent),
      FConnection(connection),
      FExec(std::make_unique<TZinRunSQLScriptExec>(connection)) {
  setObjectName("TZinRunSQLScriptWizardForm");
  SetDesignCaption("Run SQL Script");
  FExec->CurrentOpenedAliasName = connection.CurrentOpenedAliasName();
  BuildPages();
  resize(560, 400);
  FormUpdateUIActionExecute();
}

TZinRunSQLScriptWizardForm::~TZinRunSQLScriptWizardForm() = default;

void TZinRunSQLScriptWizardForm::BuildPages() {
  tbsSelectFile = AddPage("tbsSelectFile", "Run SQL Script");
  {
    auto* layout = new QVBoxLayout(tbsSelectFile);
    layout->addWidget(Text(tbsSelectFile, "This process will run an SQL Script on your database."));
    layout->addWidget(Text(tbsSelectFile, "Select the SQL Script file to run and click next."));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("SQL Script File:", tbsSelectFile));
    edtSQLFile = new QLineEdit(tbsSelectFile);
    edtSQLFile->setObjectName("edtSQLFile");
    row->addWidget(edtSQLFile, 1);
    btnSelectFile = new QPushButton("...", tbsSelectFile);
    btnSelectFile->setObjectName("btnSelectFile");
    btnSelectFile->setMaximumWidth(32);
    row->addWidget(btnSelectFile);
    layout->addLayout(row);
    layout->addWidget(new QLabel("SQL Text:", tbsSelectFile));
    memSQLText = new QPlainTextEdit(tbsSelectFile);
    memSQLText->setObjectName("memSQLText");
    memSQLText->setReadOnly(true);
    layout->addWidget(memSQLText, 1);
    connect(edtSQLFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { FExec->SQLFileName = text.toStdString(); });
    connect(edtSQLFile, &QLineEdit::editingFinished, this,
            [this] { SetSQLFile(edtSQLFile->text().toStdString()); });
    connect(btnSelectFile, &QPushButton::clicked, this, [this] { SelectFile(); });
  }
  tbsBackup = AddPage("tbsBackup", "Backup Data");
  {
    auto* layout = new QVBoxLayout(tbsBackup);
    layout->addWidget(
        Text(tbsBackup, "You should make a backup of your data prior to running an SQL Script."));
    layout->addWidget(Text(tbsBackup, "Click next to backup your data."));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Date Last Backed Up:", tbsBackup));
    lblDateLastBackedUpVal = new QLabel(tbsBackup);
    lblDateLastBackedUpVal->setObjectName("lblDateLastBackedUpVal");
    row->addWidget(lblDateLastBackedUpVal, 1);
    layout->addLayout(row);
    ckbBackupData = new QCheckBox("Backup Data", tbsBackup);
    ckbBackupData->setObjectName("ckbBackupData");
    ckbBackupData->setChecked(true);
    layout->addWidget(ckbBackupData);
    layout->addStretch(1);
  }
  tbsBackingUp = AddPage("tbsBackingUp", "Backing up Data");
  {
    auto* layout = new QVBoxLayout(tbsBackingUp);
    lblBackupAlias = Text(tbsBackingUp, {});
    lblBackupAlias->setObjectName("lblBackupAlias");
    layout->addWidget(lblBackupAlias);
    layout->addWidget(
        Text(tbsBackingUp, "Is being created at the following location, do not disturb..."));
    memBackupLocation = new QPlainTextEdit(tbsBackingUp);
    memBackupLocation->setObjectName("memBackupLocation");
    memBackupLocation->setReadOnly(true);
    memBackupLocation->setMaximumHeight(60);
    layout->addWidget(memBackupLocation);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Described as:", tbsBackingUp));
    edtBackupComment = new QLineEdit(tbsBackingUp);
    edtBackupComment->setObjectName("edtBackupComment");
    row->addWidget(edtBackupComment, 1);
    layout->addLayout(row);
    layout->addWidget(Busy(tbsBackingUp));
    layout->addStretch(1);
  }
  tbsRunning = AddPage("tbsRunning", "Running SQL Script");
  {
    auto* layout = new QVBoxLayout(tbsRunning);
    layout->addWidget(new QLabel("Running SQL Script:", tbsRunning));
    layout->addWidget(Busy(tbsRunning));
    layout->addStretch(1);
  }
  tbsError = AddPage("tbsError", "SQL Script Error");
  {
    auto* layout = new QVBoxLayout(tbsError);
    layout->addWidget(
        Text(tbsError, "The following error(s) occured while running the sql script:"));
    memError = new QPlainTextEdit(tbsError);
    memError->setObjectName("memError");
    memError->setReadOnly(true);
    layout->addWidget(memError, 1);
    ckbRestoreDB =
        new QCheckBox("Restore Database from backup after finished (Recommended)", tbsError);
    ckbRestoreDB->setObjectName("ckbRestoreDB");
    ckbRestoreDB->setChecked(true);
    layout->addWidget(ckbRestoreDB);
  }
  tbsFinished = AddPage("tbsFinished", "Finished");
  {
    auto* layout = new QVBoxLayout(tbsFinished);
    lblFinished = new QLabel(tbsFinished);
    lblFinished->setObjectName("lblFinished");
    layout->addWidget(lblFinished);
    layout->addStretch(1);
  }
  btnEmail = new QPushButton("Email Errors", this);
  btnEmail->setObjectName("btnEmail");
  btnEmail->hide();
  ButtonLayout()->insertWidget(0, btnEmail);
  connect(btnEmail, &QPushButton::clicked, this, GuardedSlot([this] { EmailErrors(); }));
  SetActivePage(tbsSelectFile);
}

void TZinRunSQLScriptWizardForm::SetSQLFile(const std::string& file_name) {
  if (edtSQLFile->text().toStdString() != file_name)
    edtSQLFile->setText(QString::fromStdString(file_name));
  FExec->SQLFileName = file_name;
  rtl::TStringList lines;
  TZinRunSQLScriptExec::LoadSQLFile(file_name, lines);
  memSQLText->setPlainText(QString::fromStdString(lines.Text()));
}

void TZinRunSQLScriptWizardForm::SelectFile() {
  FileDialogRequest request;
  request.caption = "SQL Script File";
  request.filter = "SQL Patch Files (*.sqlpatch);;All files (*)";
  if (auto chosen = InstalledDialogService().OpenFileName(request)) SetSQLFile(*chosen);
}

bool TZinRunSQLScriptWizardForm::RunFinished() const {
  return ActivePage() == tbsError || ActivePage() == tbsFinished;
}

void TZinRunSQLScriptWizardForm::BeforePageChange(QWidget* current_page, QWidget* new_page) {
  if (current_page == tbsSelectFile && new_page == tbsBackup) FExec->Validate();
}

void TZinRunSQLScriptWizardForm::AfterPageChange(QWidget* old_page, QWidget* new_page) {
  if (ActivePage() != new_page) return;
  if (old_page == tbsSelectFile && new_page == tbsBackup) {
    rtl::TStringList stamps;
    try {
      meta::DbArchiveService().AssignAliasArchivesNamesTo(FExec->CurrentOpenedAliasName, stamps);
    } catch (const std::exception& e) {
      // The archives list is only shown for information; the run goes on without it.
      LogException(e, "While listing the archives");
    }
    lblDateLastBackedUpVal->setText(stamps.Count() > 0 ? QString::fromStdString(stamps[0])
                                                       : "<Never>");
    if (FExec->CheckForUpdates()) {
      FCheckForUpdates = true;
      accept();
    }
  } else if (old_page == tbsBackup && new_page == tbsBackingUp) {
    if (ckbBackupData->isChecked())
      StartBackup();
    else {
      SetActivePage(tbsRunning);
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
  edtBackupComment->setText("Backed up on " +
                            QString::fromStdString(rtl::DateTimeToStr(rtl::Now())));
  lblBackupAlias->setText(QString::fromStdString("A backup of '" + alias + "' at:"));
  FExec->BackupFileLocation = meta::DbArchiveService().DefaultBackupFile(alias, "");
  memBackupLocation->setPlainText(QString::fromStdString(FExec->BackupFileLocation));
  SetBusy(true);
  const std::string comment = edtBackupComment->text().toStdString();
  RunInBackground(
      this, [this, comment] { FExec->BackupData(comment); },
      [this](std::exception_ptr error) { BackupDone(error); });
}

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
    SetActivePage(tbsBackup);
  } else {
    SetActivePage(tbsRunning);
    StartScript();
  }
  FormUpdateUIActionExecute();
}

void TZinRunSQLScriptWizardForm::StartScript() {
  FScriptRunning = true;
  SetBusy(true);
  RunInBackground(
      this, [this] { FExec->Execute(); }, [this](std::exception_ptr error) { ScriptDone(error); });
}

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
    SetActivePage(tbsSelectFile);
    FormUpdateUIActionExecute();
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
    return;
  }
  if (FExec->GetAnySQLErrors()) {
    rtl::TStringList lines;
    FExec->LoadErrors(lines);
    memError->setPlainText(QString::fromStdString(lines.Text()));
    lblFinished->setText("SQL Script has not been run.");
    SetActivePage(tbsError);
  } else {
    lblFinished->setText("SQL Script has been run.");
    SetActivePage(tbsFinished);
  }
  FormUpdateUIActionExecute();
}

void TZinRunSQLScriptWizardForm::FormUpdateUIActionExecute() {
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  // Pages are still being added.
  if (!btnEmail) return;
  const bool on_error = ActivePage() == tbsError;
  btnEmail->setVisible(on_error);
  if (on_error || ActivePage() == tbsFinished) btnBack->setEnabled(false);
  // The run pages move on by themselves; nothing may be pressed meanwhile.
  const bool running = FBusy || ActivePage() == tbsBackingUp || ActivePage() == tbsRunning;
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
    out << memError->toPlainText().toStdString();
  }
  try {
    WriteEmlDraft("", file, "Run SQL Script Error");
  } catch (...) {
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
    form.Engine().RecordRun();
  } catch (const std::exception& e) {
    ShowMessageDialog(std::string("The run of the script could not be recorded: ") + e.what(),
                      TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  }
  restore_after = ok && form.ckbRestoreDB->isChecked() && form.Engine().GetAnySQLErrors();
  check_for_updates = form.CheckForUpdatesAsked();
  return ok;
}

}  // namespace zin
