/*
 * Walks a person through checking for an update, giving the upgrade password, downloading the
 * patch and seeing where it was saved. Page changes drive the work: AfterPageChange starts the
 * check or the download in the background, and CheckDone or DownloadDone takes the result and
 * moves on. FModule does the server work, while FBusy is set as long as a job runs and governs the
 * buttons and the effect of Cancel. FPatchFileName is filled by the check and used by the
 * download, so the check has to come first. ExecutePatchFinderWizard runs the form modally and
 * hands back the saved file's name.
 */
#include "commons/admin/ZinPatchFinderWizardFrm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "commons/ui/ZinBackgroundWork.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "ui_ZinPatchFinderWizardFrm.h"

namespace zin {

namespace {

// A range of 0 to 0 makes Qt draw a moving busy bar; a range of 0 to 1 with value 0 is an empty
// bar at rest.
void Animate(QProgressBar* bar, bool on) {
  bar->setRange(0, on ? 0 : 1);
  bar->setValue(0);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TZinPatchFinderWizardForm::TZinPatchFinderWizardForm(QWidget* parent)
    : TZinNoGraphicWizardForm(parent),
      FUi(std::make_unique<Ui::ZinPatchFinderWizardForm>()),
      FModule(meta::CreatePatchFinderDataModule()) {
  setObjectName("TZinPatchFinderWizardForm");
  SetDesignCaption("Check for Upgrade");
  FUi->setupUi(pgcWizard);
  // Progress comes from the download's thread; it is shown on this one.
  FModule->SetOnDownloadProgress([this](int pct, std::int64_t bytes, std::int64_t total) {
    // The three numbers are captured by value because the queued call runs after the callback has
    // returned. Naming this form as the context lets Qt drop the call if the form is already gone.
    QMetaObject::invokeMethod(
        this, [this, pct, bytes, total] { ShowProgress(pct, bytes, total); }, Qt::QueuedConnection);
  });
  resize(560, 380);
  // Needs the pages made by setupUi, since the button states are worked out by comparing the
  // active page with them.
  FormUpdateUIActionExecute();
}

TZinPatchFinderWizardForm::~TZinPatchFinderWizardForm() = default;

bool TZinPatchFinderWizardForm::CanDownloadUpdate() const {
  TZinIbxDataModule* connection = ZinIbxDataModule();
  if (connection == nullptr || !connection->Connected()) return false;
  // Lower-cased so that the case of the login name does not matter: SYSDBA and sysdba both pass.
  const std::string user = rtl::LowerCase(connection->CurrentUser());
  return user == "upgrade" || user == "sysdba";
}

void TZinPatchFinderWizardForm::showEvent(QShowEvent* event) {
  TZinNoGraphicWizardForm::showEvent(event);
  // Queued so that FormActivate runs from the event loop once the show event is finished.
  // FActivated keeps a later hide and show from running it again.
  if (!FActivated)
    QMetaObject::invokeMethod(this, GuardedSlot([this] { FormActivate(); }), Qt::QueuedConnection);
}

void TZinPatchFinderWizardForm::FormActivate() {
  FActivated = true;
  if (!CanDownloadUpdate()) ShowNoUpdatePage();
}

void TZinPatchFinderWizardForm::FormUpdateUIActionExecute() {
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  QWidget* page = ActivePage();
  btnBack->setEnabled(false);
  // Next works on the two pages that wait for the person; on the check page CheckDone makes the
  // move instead. Before a patch is saved the download page offers Cancel alone, and afterwards
  // Finish alone.
  btnNext->setEnabled(!FBusy && (page == FUi->tbsInformation || page == FUi->tbsPassword));
  const bool saved = page == FUi->tbsDownload && !FSavedPatchFile.empty();
  btnFinish->setEnabled(!FBusy && (page == FUi->tbsNoUpdate || saved));
  btnFinish->setDefault(btnFinish->isEnabled());
  btnCancel->setEnabled(page != FUi->tbsNoUpdate && !saved);
}

void TZinPatchFinderWizardForm::BeforePageChange(QWidget* current_page, QWidget* new_page) {
  // Leaving the password page for the download is the one step that needs a test; other moves pass
  // straight through.
  if (current_page != FUi->tbsPassword || new_page != FUi->tbsDownload) return;
  // The trimmed copy serves the empty test only; the login below gets the text as it was typed.
  const std::string password = rtl::Trim(FUi->edtPassword->text().toStdString());
  if (password.empty()) {
    FUi->edtPassword->setFocus();
    FAllowDownload = false;
    throw meta::EZinUpdatePasswordException("You must enter the password before continuing.");
  }
  // Set again on each attempt, because an earlier failed one left it false and AfterPageChange
  // would then not start the download.
  FAllowDownload = true;
  if (!FModule->CheckUpgradeLogin("upgrade", FUi->edtPassword->text().toStdString(), true)) {
    FUi->edtPassword->clear();
    FUi->edtPassword->setFocus();
    FAllowDownload = false;
    throw meta::EZinUpdatePasswordException(
        "You have entered an invalid password.  Please try again.");
  }
}

void TZinPatchFinderWizardForm::AfterPageChange(QWidget* old_page, QWidget* new_page) {
  if (ActivePage() != new_page) return;  // the change was refused
  // Both pages are compared, so arriving on a page by some other route starts nothing.
  if (old_page == FUi->tbsInformation && new_page == FUi->tbsCheck) StartCheck();
  if (old_page == FUi->tbsPassword && new_page == FUi->tbsDownload && FAllowDownload)
    StartDownload();
}

void TZinPatchFinderWizardForm::StartCheck() {
  Animate(FUi->aniCheck, true);
  FUi->lblCheckStatus->setText(
      "Checking " + Q(rtl::ExtractFilePath(meta::TZINPatchFinderDataModule::ServerAddress())));
  // Set before the refresh, which reads it to switch Next off, so a second job cannot be started
  // from the buttons.
  FBusy = true;
  FormUpdateUIActionExecute();
  RunInBackground(
      this,
      [this] {
        // Runs off the GUI thread and fills the members that CheckDone reads once the job has
        // ended; nothing on the pages is touched here.
        FPatchFileName = FModule->PrepareUpdateCheck(FUpdateFound, FCurrentVersion, FNewVersion);
      },
      [this](std::exception_ptr error) { CheckDone(error); });
}

void TZinPatchFinderWizardForm::CheckDone(std::exception_ptr error) {
  // Cleared before any branch, since both ShowFailure and ShowNoUpdatePage refresh the buttons
  // from it.
  FBusy = false;
  Animate(FUi->aniCheck, false);
  if (error) {
    // The wizard stays on the check page after a failure, where only Cancel is enabled.
    ShowFailure(FUi->lblCheckStatus, "", error);
    return;
  }
  if (!FUpdateFound) {
    ShowNoUpdatePage();
    return;
  }
  FUi->lblVersions->setText(Q(FCurrentVersion + " to " + FNewVersion));
  FUi->lblPasswordPrompt->setText(Q("Please enter the password provided for " +
                                    rtl::UpperCase(FModule->ProductID) + " Build " + FNewVersion +
                                    " and click next to download the update."));
  SetActivePage(FUi->tbsPassword);
  FormUpdateUIActionExecute();
  FUi->edtPassword->setFocus();
}

void TZinPatchFinderWizardForm::ShowFailure(QLabel* status, const std::string& prefix,
                                            std::exception_ptr error) {
  status->setText(Q(prefix + ErrorMessage(error)));
  FormUpdateUIActionExecute();
  // A cancel ends quietly; anything else is shown, and the wizard stays open.
  try {
    // Rethrowing is how the type of the stored exception is recovered. The pointer must not be
    // null, and both callers test it first.
    std::rethrow_exception(error);
  } catch (const rtl::EAbort&) {
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
}

void TZinPatchFinderWizardForm::StartDownload() {
  Animate(FUi->aniDownload, true);
  FUi->pbDownload->setValue(0);
  FUi->lblDownloadStatus->setText("Initializing");
  FUi->lblPercentDone->clear();
  FBusy = true;
  // Clears a cancel request that reject may have left in the module; it must happen before the job
  // starts.
  FModule->SetCancel(false);
  FModule->DownloadFilePath = rtl::ExtractFilePath(FPatchFileName);
  FormUpdateUIActionExecute();
  // Copied so that the background job works on its own strings rather than on members of the form.
  const std::string url = FModule->PatchURL;
  const std::string file = FPatchFileName;
  RunInBackground(
      this, [this, url, file] { FModule->DownloadThePatch(url, file); },
      [this](std::exception_ptr error) { DownloadDone(error); });
}

void TZinPatchFinderWizardForm::DownloadDone(std::exception_ptr error) {
  FBusy = false;
  Animate(FUi->aniDownload, false);
  if (!error) {
    try {
      // Saving happens only after a download without error. A failure here is stored in the same
      // variable, so it is reported just like a failed download.
      FSavedPatchFile = FModule->SavePatchFile(FPatchFileName);
    } catch (...) {
      error = std::current_exception();
    }
  }
  // Tested before the error, so a person who cancelled sees the wizard close without a failure
  // message.
  if (FCloseWhenDone) {
    QDialog::reject();
    return;
  }
  if (error) {
    ShowFailure(FUi->lblDownloadStatus, "The update was not downloaded: ", error);
    return;
  }
  FUi->pbDownload->setValue(100);
  FUi->lblDownloadStatus->setText(
      Q("The update has been saved as:\n" + FSavedPatchFile +
        "\n\nIt is not started from here. Close every Kestal application, then run it to "
        "install the update."));
  FormUpdateUIActionExecute();
}

void TZinPatchFinderWizardForm::ShowProgress(int pct_done, std::int64_t bytes, std::int64_t total) {
  FUi->pbDownload->setValue(pct_done);
  // A negative total means there is no size to show, so only the bar moves. Otherwise 1048576 of
  // 4194304 bytes at 25 percent reads "1,048,576 of 4,194,304 bytes downloaded" and "25 Percent
  // done."
  if (total < 0) return;
  FUi->lblDownloadStatus->setText(
      Q("Downloading patch... " + rtl::FormatFloat("#,##0", static_cast<double>(bytes)) + " of " +
        rtl::FormatFloat("#,##0", static_cast<double>(total)) + " bytes downloaded."));
  FUi->lblPercentDone->setText(Q(std::to_string(pct_done) + " Percent done."));
}

void TZinPatchFinderWizardForm::ShowNoUpdatePage() {
  // This text is set first and stays unless the check below finds an update that cannot be had
  // from here.
  FUi->lblNoUpdate->setText("Your program does not need any upgrades.");
  SetActivePage(FUi->tbsNoUpdate);
  FormUpdateUIActionExecute();
  SetFormCaption = TSetFormCap::fcNone;
  // A second look tells a person who may not download why no update is offered.
  bool update = false;
  std::string current, latest;
  try {
    // The results go into locals captured by reference, which is sound only because the call waits
    // for the job to end.
    RunAndWait([&] { FPatchFileName = FModule->PrepareUpdateCheck(update, current, latest); });
  } catch (const std::exception& e) {
    // Offline, or no patch for this build: the page's message stands.
    LogException(e, "While checking for updates");
  }
  if (update) {
    // The server test comes first, so on a machine without a Firebird server the advice is about
    // where to run the check, not about which user to log in as.
    if (!meta::FirebirdServerExists())
      FUi->lblNoUpdate->setText(
          "You can only check for updates on a stand-alone install, or on the server of a network "
          "install.");
    else if (!CanDownloadUpdate())
      FUi->lblNoUpdate->setText(
          "There is an update available, please log in as UPGRADE to download and install the "
          "update.");
  }
}

void TZinPatchFinderWizardForm::reject() {
  if (FBusy) {
    // The download stops at its next progress report; the wizard closes then.
    FModule->SetCancel(true);
    // DownloadDone reads this flag. Closing at once would end exec and destroy the form while the
    // download still uses its module.
    FCloseWhenDone = true;
    return;
  }
  QDialog::reject();
}

bool ExecutePatchFinderWizard(std::string& patch_file_name, const std::string& current_alias_name) {
  TZinPatchFinderWizardForm form(QApplication::activeWindow());
  form.CurrentAliasName = current_alias_name;
  // Both conditions are needed, and the output name is overwritten in either case, so a caller
  // never keeps an old name after a cancel.
  const bool ok = form.exec() == QDialog::Accepted && !form.SavedPatchFile().empty();
  patch_file_name = ok ? form.SavedPatchFile() : std::string();
  return ok;
}

std::string GetPatchFile(const std::string& current_alias_name) {
  std::string file;
  return ExecutePatchFinderWizard(file, current_alias_name) ? file : std::string();
}

}  // namespace zin
