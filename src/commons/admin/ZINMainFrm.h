// The base of the desktop's main window. It owns the connection to the one
// open database: the log-in loop through the connect dialog, opening with the
// schema manager (and the decision whether the person may bring the schema up
// to date), the rights check, closing, creating a new database; and it hosts
// the actions every application of the framework shares (file, maintenance,
// administration, edit, zoom, help). The cemetery main window derives from it.
// Its actions, menus and status bar come from ZINMainFrm.ui and stay
// private; tests find an action by its object name.
//
// The window holds the application's mode for the task forms; the derived
// window hands itself to each form it hosts as the form's context
// (`IZINBusinessRollupFormContext`).
// Its zoom is the framework's one zoom (`FormScaler()`): the window is the
// scaler's main form, and the zoom actions step the scaler.
// UI thread only.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/ZINBusinessRollupInterface.h"
#include "commons/ui/ZINTypes.h"
#include "rtl/StringList.h"

class QAction;
class QShowEvent;

namespace Ui {
class ZINMainForm;
}  // namespace Ui

namespace meta {
class TZinKestalMetadataSyncAppUserOptions;
}  // namespace meta

namespace zin {

class TZinIbxAuthDataModule;
class TZinIbxDataModule;
class TZinProgressForm;

// What the log-in dialog answered: the parameters (empty when cancelled) and
// the two flags it reports.
struct LoginAnswer {
  rtl::TStringList params;
  bool login_as_sysdba = false;
  bool login_for_updates = false;
};

// The new-database dialog as the main window drives it.
class INewDatabaseDialog {
 public:
  virtual ~INewDatabaseDialog() = default;
  // Checks the "Create a New Database" choice.
  virtual void SetCreateNew(bool value) = 0;
  // Shows the dialog modally; true on OK.
  virtual bool Execute() = 0;
  // Creates the database and fills the connection parameters; true on success.
  virtual bool OpenData(rtl::TStringList& params) = 0;
  // Saves the dialog's users and groups into the new database.
  virtual void SaveUsers() = 0;
};
using NewDatabaseDialogFactory = std::function<std::unique_ptr<INewDatabaseDialog>(QWidget* owner)>;
// Registers a new-database dialog under its class name (the application
// INI's [General] FileNewFormClass names the one used).
// The framework registers its own dialog at first use; a program may add
// its own before the first File > New.
void RegisterFileNewForm(const std::string& class_name, NewDatabaseDialogFactory factory);

class TZINMainForm : public QMainWindow, public IZINBusinessRollupFormContext {
  Q_OBJECT

 public:
  explicit TZINMainForm(QWidget* parent = nullptr);
  ~TZINMainForm() override;
  TZINMainForm(const TZINMainForm&) = delete;
  TZINMainForm& operator=(const TZINMainForm&) = delete;

  const rtl::TStringList& ParamsList() const { return FParamsList; }
  TMode Mode() const { return GetMode(); }
  // The application's mode, held for the task forms.
  TMode GetMode() const override { return FMode; }
  void SetMode(TMode value) override { FMode = value; }
  // Save or drop the changes of the loaded task forms; the base loads none,
  // so both do nothing here.
  void ApplyUpdatesForTaskForms() override {}
  void CancelUpdatesForTaskForms() override {}
  // Whether task forms are stacked over the first one; none in the base.
  virtual bool GetSecondaryFormsLoaded() const { return false; }
  bool SecondaryFormsLoaded() const { return GetSecondaryFormsLoaded(); }
  // Whether "Check for Upgrade" may run: always in the base.
  virtual bool CanCheckforUpdates() const { return true; }
  // A restore needs a database server on this machine; with a database open
  // it asks first and closes it only when the person agrees.
  bool CanPerformRestore() const;
  // Stored for the derived window; the base does not read it.
  std::string MinimumSecurityRight;
  // A business rule's question: a confirmation with the rule's buttons;
  // `result` gets the button pressed (mrYes, ...).
  static void BRAskQuestion(rtl::TObject* sender, const std::string& question,
                            const TMsgDlgButtons& buttons, int& result);
  // A model's question: a confirmation with Yes and No.
  static void CustomModelAskQuestion(rtl::TObject* sender, const std::string& question,
                                     int& result);
  std::string AppSchemaID;
  bool CheckAuthentication = true;
  bool ODSDBRaiseException = false;
  bool LoginForUpdates() const { return FLoginForUpdates; }
  bool LoginAsSysDba() const { return FloginAsSysDba; }
  const std::string& OriginalApplicationTitle() const { return FOriginalApplicationTitle; }
  // The database named on the command line: used when the log-in dialog
  // names no registered database.
  void SetStartupDatabase(std::string path) { FStartupDatabase = std::move(path); }

  // Action handlers (also run from code; a disabled action does nothing).
  // File > Open shows the log-in until a database opens or the person
  // cancels; each refusal is shown and the log-in comes back.
  void FileOpenActionExecute();
  void FileCloseActionExecute();
  void FileNewActionExecute();
  void FormUpdateUIActionExecute();
  // Runs File > Open as a click does: errors reach the application's
  // exception handler.
  void TriggerFileOpen();
  // A termination or interrupt signal: leaves the way File > Exit does and
  // ends the program's event loops, even those of a dialog left open.
  void ExitOnSignal();
  // The module's schema-update question (see the .cpp).
  void AllowApplySchemaUpdates(TZinIbxDataModule* sender, bool& allow);
  // The texts of that question for the revisions and the user.
  static std::string SchemaUpdateMessage(int data_revision, int local_revision, int data_patch,
                                         int local_patch, bool administrator);

  virtual bool IsDatabaseConnected() const;
  // The program's help file: its path with ".chm" when that exists, else ".hlp".
  static std::string HelpFileName();

 protected:
  virtual void PerformBackupAndRestore(TZinIbxDataModule* sender, bool& allow);
  // Shows the zoom caption ("Zoom", "Zoom 120%") after creation and after
  // every zoom action; the base shows it in the status bar.
  virtual void DisplayZoom(const std::string& caption);
  virtual void DatabaseOpened() {}
  virtual void AfterFileOpen();
  virtual void CloseDatabase();
  virtual void CloseDatabaseOnExit();
  virtual void BeforeOpenDatabase() {}
  virtual void OpenDatabase(bool use_schema_manager);
  virtual void SaveBeforeToolWindowOpen() {}
  virtual void ReloadAfterToolWindowUpdate(bool /*set_view_tab*/) {}
  // Whether Edit > Preferences is offered; no preferences dialog in the base.
  virtual bool PreferencesAvailable() const { return false; }
  // Runs after the base set its actions' states, so that a derived window
  // has the last word on them.
  virtual void AfterFormUpdateUI() {}
  // Makes the connection module of the next open (tests give it their files).
  virtual std::unique_ptr<TZinIbxDataModule> CreateDataModule();
  // Shows the log-in dialog; tests answer it themselves.
  virtual LoginAnswer ShowLoginDialog(bool login_for_updates);
  // Whether Shift, Ctrl and Alt are all held (the schema manager is then skipped).
  virtual bool SkipSchemaManagerKeysHeld() const;
  // The folders searched for "on_filenew.sql": the program's, then the database's.
  virtual std::vector<std::string> OnFileNewFolders() const;

  // The backup-and-restore wizard the schema manager asks for; the base has none.
  virtual bool RunBackupRestoreWizard(const std::string& alias, bool& failed);
  virtual void ShowSystemEventEntries();
  virtual void FileMaintRunSQLScriptActionExecute();
  // Whether the program offers the maintenance action (the dialog exists).
  virtual bool MaintenanceAvailable(QAction* action) const;
  virtual void MaintenanceBackup();
  virtual void MaintenanceRestore();
  // Opens the database again with the log-in the person gave before the
  // program closed it (for a maintenance task); when that is refused, the
  // log-in dialog asks as File > Open does.
  void ReopenDatabase(const rtl::TStringList& params, bool login_for_updates);
  virtual void MaintenanceOptimize();
  // The alias the maintenance actions work on for the open database. Makes
  // the local metadata database when it is missing, and registers a local
  // database opened by its file path as an alias of the local server (the
  // parameters then name that alias). Empty when no database is open.
  std::string MaintenanceAlias();
  virtual void HelpWelcomeActionExecute();
  virtual void HelpCheckForUpdatesActionExecute();
  virtual void HelpTopicsActionExecute();
  TZinIbxDataModule* DataModule() const { return FDataModule.get(); }
  // The object that fills a user's layout options from the application's
  // after each log-in (none by default). Takes ownership.
  void SetMetadataOptionSync(std::unique_ptr<meta::TZinKestalMetadataSyncAppUserOptions> sync);

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Opens the database FParamsList names, in the mode the log-in fields hold,
  // and finishes the opening. A refusal (an error, or the schema question
  // answered no) is told to the person and returns false, the database
  // perhaps half open; anything else is rethrown.
  bool TryOpenDatabase();
  void ConnectActions();
  // Gives the actions the platform's standard keys (see the .cpp's table).
  void AssignStandardKeys();
  void CloseDataModules();
  void SchemaBeforeExecute();
  void SchemaAfterExecute();
  // Runs a zoom command of the scaler and shows its caption.
  void Zoom(const std::function<void()>& command);

  rtl::TStringList FParamsList;
  std::string FOriginalApplicationTitle;
  std::string FStartupDatabase;
  std::unique_ptr<TZinIbxDataModule> FDataModule;
  std::unique_ptr<TZinIbxAuthDataModule> FAuthModule;
  std::unique_ptr<meta::TZinKestalMetadataSyncAppUserOptions> FMetadataOptionSync;
  TZinProgressForm* FProgressForm = nullptr;
  TMode FMode = TMode::mViewMode;
  bool FDoCreateNew = true;
  bool FFileOpenAction = true;
  bool FLoginForUpdates = false;
  bool FloginAsSysDba = false;
  bool FShowCategoryForEventEntries = false;
  std::unique_ptr<Ui::ZINMainForm> FUi;
};

}  // namespace zin
