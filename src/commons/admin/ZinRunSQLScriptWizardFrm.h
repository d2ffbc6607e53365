// The "Run SQL Script" wizard: choose a patch file and see its text, back the
// database up first (recommended), run the script, then see the failing
// statements with their errors or that it ran. The backup and the script run
// off the GUI thread while the buttons are disabled (Cancel stops the script
// and closes the wizard once the run has ended); the run is recorded in
// SY_SQL_SCRIPTS as soon as it ends. UI thread only.
#pragma once

#include <exception>
#include <memory>

#include "commons/ui/ZinWizardFrm.h"

class QPushButton;

namespace Ui {
class ZinRunSQLScriptWizardForm;
}  // namespace Ui

namespace zin {

class TZinIbxDataModule;
class TZinRunSQLScriptExec;

class TZinRunSQLScriptWizardForm : public TZinNoGraphicWizardForm {
  Q_OBJECT

 public:
  explicit TZinRunSQLScriptWizardForm(TZinIbxDataModule& connection, QWidget* parent = nullptr);
  ~TZinRunSQLScriptWizardForm() override;

  TZinRunSQLScriptExec& Engine() { return *FExec; }
  bool CheckForUpdatesAsked() const { return FCheckForUpdates; }
  // Whether the error page's box asks for a restore from the backup.
  bool RestoreAfterAsked() const;
  // True when the run is over (successfully or not) and the result page shows.
  bool RunFinished() const;
  // Sets the file box and shows the file's text.
  void SetSQLFile(const std::string& file_name);
  void FormUpdateUIActionExecute() override;

 protected:
  void BeforePageChange(QWidget* current_page, QWidget* new_page) override;
  void AfterPageChange(QWidget* old_page, QWidget* new_page) override;
  void reject() override;

 private:
  void SelectFile();
  void StartBackup();
  void BackupDone(std::exception_ptr error);
  void StartScript();
  void ScriptDone(std::exception_ptr error);
  void SetBusy(bool busy);
  void EmailErrors();

  std::unique_ptr<Ui::ZinRunSQLScriptWizardForm> FUi;
  // In the wizard's own button row, which the pages cannot hold.
  QPushButton* btnEmail = nullptr;
  TZinIbxDataModule& FConnection;
  std::unique_ptr<TZinRunSQLScriptExec> FExec;
  bool FCheckForUpdates = false;
  bool FBusy = false;
  bool FScriptRunning = false;
  bool FCancelRequested = false;
};

// Shows the wizard modally; false unless it closed with OK. After OK,
// `restore_after` is true when statements failed and the restore box stayed
// checked. The run is recorded before the wizard is torn down; a failure to
// record it is shown.
bool ExecuteRunSQLScriptWizard(TZinIbxDataModule& connection, bool& restore_after,
                               bool& check_for_updates);

}  // namespace zin
