// The "Check for Upgrade" wizard: an information page, the check of the
// update server (is there a patch for this build), the upgrade password of
// the new build, the download, and the page that says no update is needed.
// The check and the download run off the GUI thread with their progress on
// the pages; Cancel stops a download at its next progress report. A
// downloaded patch is checked against the digest its revisions file
// publishes and saved in the suite's updates folder; it is never started
// from here: the download page shows where it was saved. UI thread only.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "commons/ui/ZinWizardFrm.h"

class QLabel;

namespace meta {
class TZINPatchFinderDataModule;
}

namespace Ui {
class ZinPatchFinderWizardForm;
}  // namespace Ui

namespace zin {

class TZinPatchFinderWizardForm : public TZinNoGraphicWizardForm {
  Q_OBJECT

 public:
  explicit TZinPatchFinderWizardForm(QWidget* parent = nullptr);
  ~TZinPatchFinderWizardForm() override;

  meta::TZINPatchFinderDataModule& Module() { return *FModule; }
  std::string CurrentAliasName;
  // The patch as saved in the updates folder; empty until a download is saved.
  const std::string& SavedPatchFile() const { return FSavedPatchFile; }
  bool Busy() const { return FBusy; }

  // Shows the "No Update Needed" page at once when no download is allowed.
  void FormActivate();
  void ShowNoUpdatePage();
  void FormUpdateUIActionExecute() override;

 protected:
  // True only while a database is open as "upgrade" or "sysdba".
  virtual bool CanDownloadUpdate() const;
  void BeforePageChange(QWidget* current_page, QWidget* new_page) override;
  void AfterPageChange(QWidget* old_page, QWidget* new_page) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void StartCheck();
  void CheckDone(std::exception_ptr error);
  void StartDownload();
  void DownloadDone(std::exception_ptr error);
  void ShowProgress(int pct_done, std::int64_t bytes, std::int64_t total);
  void ShowFailure(QLabel* status, const std::string& prefix, std::exception_ptr error);

  std::unique_ptr<Ui::ZinPatchFinderWizardForm> FUi;
  std::unique_ptr<meta::TZINPatchFinderDataModule> FModule;
  std::string FPatchFileName;
  std::string FCurrentVersion;
  std::string FNewVersion;
  std::string FSavedPatchFile;
  bool FUpdateFound = false;
  bool FAllowDownload = true;
  bool FBusy = false;
  bool FActivated = false;
  bool FCloseWhenDone = false;
};

// Shows the wizard modally; true with the saved patch's name when a patch
// was downloaded and saved, else false and an empty name.
bool ExecutePatchFinderWizard(std::string& patch_file_name, const std::string& current_alias_name);
// The saved patch's name, or empty.
std::string GetPatchFile(const std::string& current_alias_name);

}  // namespace zin
