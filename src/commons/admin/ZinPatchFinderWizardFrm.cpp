#include "commons/admin/ZinPatchFinderWizardFrm.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "commons/ui/ZinBackgroundWork.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

QLabel* Text(QWidget* parent, const QString& text, const char* name = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  if (name) label->setObjectName(name);
  return label;
}

QProgressBar* Animation(QWidget* parent, const char* name) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, 1);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(12);
  return bar;
}

void Animate(QProgressBar* bar, bool on) {
  bar->setRange(0, on ? 0 : 1);
  bar->setValue(0);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TZinPatchFinderWizardForm::TZinPatchFinderWizardForm(QWidget* parent)
    : TZinNoGraphicWizardForm(parent), FModule(meta::CreatePatchFinderDataModule()) {
  setObjectName("TZinPatchFinderWizardForm");
  SetDesignCaption("Check for Upgrade");
  BuildPages();
  // Progress comes from the download's thread; it is shown on this one.
  FModule->SetOnDownloadProgress([this](int pct, std::int64_t bytes, std::int64_t total) {
    QMetaObject::invokeMethod(
        this, [this, pct, bytes, total] { ShowProgress(pct, bytes, total); }, Qt::QueuedConnection);
  });
  resize(560, 380);
  FormUpdateUIActionExecute();
}

TZinPatchFinderWizardForm::~TZinPatchFinderWizardForm() = default;

void TZinPatchFinderWizardForm::BuildPages() {
  tbsInformation = AddPage("tbsInformation", "Information");
  {
    auto* layout = new QVBoxLayout(tbsInformation);
    for (const char* text :
         {"The check for updates wizard will check if your program needs any updates.",
          "All Kestal applications should be closed before proceeding with the update.",
          "You should always backup your data before performing an update.",
          "If you currently have a database opened, it will be closed.",
          "This process may take a while.",
          "After completing this wizard you will be required to install the upgrade and also use "
          "the database "
          "optimization wizard. This may take more than an hour for a large database. Only "
          "download this update "
          "if you will have time to install the update and run the database optimization wizard."})
      layout->addWidget(Text(tbsInformation, text));
    layout->addStretch(1);
  }
  tbsCheck = AddPage("tbsCheck", "Check for Updates");
  {
    auto* layout = new QVBoxLayout(tbsCheck);
    lblCheckStatus = Text(tbsCheck, "Initializing", "lblCheckStatus");
    layout->addWidget(lblCheckStatus);
    aniCheck = Animation(tbsCheck, "aniCheck");
    layout->addWidget(aniCheck);
    layout->addStretch(1);
  }
  tbsPassword = AddPage("tbsPassword", "Enter Password");
  {
    auto* layout = new QVBoxLayout(tbsPassword);
    layout->addWidget(Text(tbsPassword, "Your program can be updated from:"));
    lblVersions = Text(tbsPassword, {}, "lblVersions");
    layout->addWidget(lblVersions);
    lblPasswordPrompt = Text(tbsPassword, {}, "lblPasswordPrompt");
    layout->addWidget(lblPasswordPrompt);
    edtPassword = new QLineEdit(tbsPassword);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow("Password: ", edtPassword);
    layout->addLayout(form);
    layout->addStretch(1);
  }
  tbsDownload = AddPage("tbsDownload", "Download");
  {
    auto* layout = new QVBoxLayout(tbsDownload);
    lblDownloadStatus = Text(tbsDownload, "Initializing", "lblDownloadStatus");
    lblDownloadStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblDownloadStatus);
    lblPercentDone = Text(tbsDownload, {}, "lblPercentDone");
    layout->addWidget(lblPercentDone);
    aniDownload = Animation(tbsDownload, "aniDownload");
    layout->addWidget(aniDownload);
    pbDownload = new QProgressBar(tbsDownload);
    pbDownload->setObjectName("pbDownload");
    pbDownload->setRange(0, 100);
    pbDownload->setValue(0);
    layout->addWidget(pbDownload);
    layout->addStretch(1);
  }
  tbsNoUpdate = AddPage("tbsNoUpdate", "No Update Needed");
  {
    auto* layout = new QVBoxLayout(tbsNoUpdate);
    lblNoUpdate = Text(tbsNoUpdate, {}, "lblNoUpdate");
    layout->addWidget(lblNoUpdate);
    layout->addStretch(1);
  }
}

bool TZinPatchFinderWizardForm::CanDownloadUpdate() const {
  TZinIbxDataModule* connection = ZinIbxDataModule();
  if (connection == nullptr || !connection->IBDatabase().Connected()) return false;
  const std::string user = rtl::LowerCase(connection->CurrentUser());
  return user == "upgrade" || user == "sysdba";
}

void TZinPatchFinderWizardForm::showEvent(QShowEvent* event) {
  TZinNoGraphicWizardForm::showEvent(event);
  if (!FActivated)
    QMetaObject::invokeMethod(this, GuardedSlot([this] { FormActivate(); }), Qt::QueuedConnection);
}

void TZinPatchFinderWizardForm::FormActivate() {
  FActivated = true;
  if (!CanDownloadUpdate()) ShowNoUpdatePage();
}

void TZinPatchFinderWizardForm::FormUpdateUIActionExecute() {
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  if (!tbsNoUpdate) return;
  QWidget* page = ActivePage();
  btnBack->setEnabled(false);
  btnNext->setEnabled(!FBusy && (page == tbsInformation || page == tbsPassword));
  const bool saved = page == tbsDownload && !FSavedPatchFile.empty();
  btnFinish->setEnabled(!FBusy && (page == tbsNoUpdate || saved));
  btnFinish->setDefault(btnFinish->isEnabled());
  btnCancel->setEnabled(page != tbsNoUpdate && !saved);
}

void TZinPatchFinderWizardForm::BeforePageChange(QWidget* current_page, QWidget* new_page) {
  if (current_page != tbsPassword || new_page != tbsDownload) return;
  const std::string password = rtl::Trim(edtPassword->text().toStdString());
  if (password.empty()) {
    edtPassword->setFocus();
    FAllowDownload = false;
    throw meta::EZinUpdatePasswordException("You must enter the password before continuing.");
  }
  FAllowDownload = true;
  if (!FModule->CheckUpgradeLogin("upgrade", edtPassword->text().toStdString(), true)) {
    edtPassword->clear();
    edtPassword->setFocus();
    FAllowDownload = false;
    throw meta::EZinUpdatePasswordException(
        "You have entered an invalid password.  Please try again.");
  }
}

void TZinPatchFinderWizardForm::AfterPageChange(QWidget* old_page, QWidget* new_page) {
  if (ActivePage() != new_page) return;  // the change was refused
  if (old_page == tbsInformation && new_page == tbsCheck) StartCheck();
  if (old_page == tbsPassword && new_page == tbsDownload && FAllowDownload) StartDownload();
}

void TZinPatchFinderWizardForm::StartCheck() {
  Animate(aniCheck, true);
  lblCheckStatus->setText(
      "Checking " + Q(rtl::ExtractFilePath(meta::TZINPatchFinderDataModule::ServerAddress())));
  FBusy = true;
  FormUpdateUIActionExecute();
  RunInBackground(
      this,
      [this] {
        FPatchFileName = FModule->PrepareUpdateCheck(FUpdateFound, FCurrentVersion, FNewVersion);
      },
      [this](std::exception_ptr error) { CheckDone(error); });
}

void TZinPatchFinderWizardForm::CheckDone(std::exception_ptr error) {
  FBusy = false;
  Animate(aniCheck, false);
  if (error) {
    ShowFailure(lblCheckStatus, "", error);
    return;
  }
  if (!FUpdateFound) {
    ShowNoUpdatePage();
    return;
  }
  lblVersions->setText(Q(FCurrentVersion + " to " + FNewVersion));
  lblPasswordPrompt->setText(Q("Please enter the password provided for " +
                               rtl::UpperCase(FModule->ProductID) + " Build " + FNewVersion +
                               " and click next to download the update."));
  SetActivePage(tbsPassword);
  FormUpdateUIActionExecute();
  edtPassword->setFocus();
}

void TZinPatchFinderWizardForm::ShowFailure(QLabel* status, const std::string& prefix,
                                            std::exception_ptr error) {
  status->setText(Q(prefix + ErrorMessage(error)));
  FormUpdateUIActionExecute();
  // A cancel ends quietly; anything else is shown, and the wizard stays open.
  try {
    std::rethrow_exception(error);
  } catch (const rtl::EAbort&) {
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
}

void TZinPatchFinderWizardForm::StartDownload() {
  Animate(aniDownload, true);
  pbDownload->setValue(0);
  lblDownloadStatus->setText("Initializing");
  lblPercentDone->clear();
  FBusy = true;
  FModule->SetCancel(false);
  FModule->DownloadFilePath = rtl::ExtractFilePath(FPatchFileName);
  FormUpdateUIActionExecute();
  const std::string url = FModule->PatchURL;
  const std::string file = FPatchFileName;
  RunInBackground(
      this, [this, url, file] { FModule->DownloadThePatch(url, file); },
      [this](std::exception_ptr error) { DownloadDone(error); });
}

void TZinPatchFinderWizardForm::DownloadDone(std::exception_ptr error) {
  FBusy = false;
  Animate(aniDownload, false);
  if (!error) {
    try {
      FSavedPatchFile = FModule->SavePatchFile(FPatchFileName);
    } catch (...) {
      error = std::current_exception();
    }
  }
  if (FCloseWhenDone) {
    QDialog::reject();
    return;
  }
  if (error) {
    ShowFailure(lblDownloadStatus, "The update was not downloaded: ", error);
    return;
  }
  pbDownload->setValue(100);
  lblDownloadStatus->setText(
      Q("The update has been saved as:\n" + FSavedPatchFile +
        "\n\nIt is not started from here. Close every Kestal application, then run it to "
        "install the update."));
  FormUpdateUIActionExecute();
}

void TZinPatchFinderWizardForm::ShowProgress(int pct_done, std::int64_t bytes, std::int64_t total) {
  pbDownload->setValue(pct_done);
  if (total < 0) return;
  lblDownloadStatus->setText(
      Q("Downloading patch... " + rtl::FormatFloat("#,##0", static_cast<double>(bytes)) + " of " +
        rtl::FormatFloat("#,##0", static_cast<double>(total)) + " bytes downloaded."));
  lblPercentDone->setText(Q(std::to_string(pct_done) + " Percent done."));
}

void TZinPatchFinderWizardForm::ShowNoUpdatePage() {
  lblNoUpdate->setText("Your program does not need any upgrades.");
  SetActivePage(tbsNoUpdate);
  FormUpdateUIActionExecute();
  SetFormCaption = TSetFormCap::fcNone;
  // A second look tells a person who may not download why no update is offered.
  bool update = false;
  std::string current, latest;
  try {
    RunAndWait([&] { FPatchFileName = FModule->PrepareUpdateCheck(update, current, latest); });
  } catch (const std::exception& e) {
    // Offline, or no patch for this build: the page's message stands.
    LogException(e, "While checking for updates");
  }
  if (update) {
    if (!meta::FirebirdServerExists())
      lblNoUpdate->setText(
          "You can only check for updates on a stand-alone install, or on the server of a network "
          "install.");
    else if (!CanDownloadUpdate())
      lblNoUpdate->setText(
          "There is an update available, please log in as UPGRADE to download and install the "
          "update.");
  }
}

void TZinPatchFinderWizardForm::reject() {
  if (FBusy) {
    // The download stops at its next progress report; the wizard closes then.
    FModule->SetCancel(true);
    FCloseWhenDone = true;
    return;
  }
  QDialog::reject();
}

bool ExecutePatchFinderWizard(std::string& patch_file_name, const std::string& current_alias_name) {
  TZinPatchFinderWizardForm form(QApplication::activeWindow());
  form.CurrentAliasName = current_alias_name;
  const bool ok = form.exec() == QDialog::Accepted && !form.SavedPatchFile().empty();
  patch_file_name = ok ? form.SavedPatchFile() : std::string();
  return ok;
}

std::string GetPatchFile(const std::string& current_alias_name) {
  std::string file;
  return ExecutePatchFinderWizard(file, current_alias_name) ? file : std::string();
}

}  // namespace zin
