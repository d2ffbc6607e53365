// The base of the desktop's main window. It owns the connection to the one
// open database: the log-in loop through the connect dialog, opening with the
// schema manager (and the decision whether the person may bring the schema up
// to date), the rights check, closing, creating a new database; and it hosts
// the actions every application of the framework shares (file, maintenance,
// administration, edit, zoom, help). The cemetery main window derives from it.
// UI thread only.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commons/ui/ZINTypes.h"
#include "rtl/StringList.h"

class QAction;
class QLabel;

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
void RegisterFileNewForm(const std::string& class_name, NewDatabaseDialogFactory factory);

class TZINMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TZINMainForm(QWidget* parent = nullptr);
  ~TZINMainForm() override;

  // Actions (named as the objectName of each).
  QAction* FileNewAction;
  QAction* FileOpenAction;
  QAction* FileCloseAction;
  QAction* FileExitAction;
  QAction* FileAdminEventLogAction;
  QAction* FileAdminSystemEventEntriesAction;
  QAction* FileMaintBackupAction;
  QAction* FileMaintRestoreAction;
  QAction* FileMaintRunSQLScriptAction;
  QAction* actFileMaintDataOptimize;
  QAction* EditCutAction;
  QAction* EditUndoAction;
  QAction* EditCopyAction;
  QAction* EditPasteAction;
  QAction* EditDeleteAction;
  QAction* EditSelectAllAction;
  QAction* EditPreferencesAction;
  QAction* actEditZoomIn;
  QAction* actEditZoomOut;
  QAction* actEditReset;
  QAction* HelpWelcomeAction;
  QAction* HelpAboutAction;
  QAction* HelpCheckForUpdatesAction;
  QAction* HelpTopicsAction;

  const rtl::TStringList& ParamsList() const { return FParamsList; }
  TMode Mode() const { return GetMode(); }
  void SetModeValue(TMode value) { SetMode(value); }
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
  void FileOpenActionExecute();
  void FileCloseActionExecute();
  void FileNewActionExecute();
  void FormUpdateUIActionExecute();
  // The module's schema-update question (see the .cpp).
  void AllowApplySchemaUpdates(TZinIbxDataModule* sender, bool& allow);
  // The texts of that question for the revisions and the user.
  static std::string SchemaUpdateMessage(int data_revision, int local_revision, int data_patch,
                                         int local_patch, bool administrator);

  virtual bool IsDatabaseConnected() const;
  // The program's help file: its path with ".chm" when that exists, else ".hlp".
  static std::string HelpFileName();

 signals:
  // Reopens the log-in dialog, in update mode unless `leave_update_mode`.
  void ReopenLogin(bool leave_update_mode);

 protected:
  virtual void PerformBackupAndRestore(TZinIbxDataModule* sender, bool& allow);
  virtual void DisplayZoom(const std::string& caption);
  virtual void DatabaseOpened() {}
  virtual void AfterFileOpen();
  virtual void CloseDatabase();
  virtual void CloseDatabaseOnExit();
  virtual void BeforeOpenDatabase() {}
  virtual void OpenDatabase(bool use_schema_manager);
  virtual TMode GetMode() const { return FMode; }
  virtual void SetMode(TMode value) { FMode = value; }
  virtual void SaveBeforeToolWindowOpen() {}
  virtual void ReloadAfterToolWindowUpdate(bool /*set_view_tab*/) {}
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
  virtual void MaintenanceOptimize();
  virtual void HelpWelcomeActionExecute();
  virtual void HelpCheckForUpdatesActionExecute();
  virtual void HelpTopicsActionExecute();
  TZinIbxDataModule* DataModule() const { return FDataModule.get(); }

  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CloseDataModules();
  void OnReopenLogin(bool leave_update_mode);
  void SchemaBeforeExecute();
  void SchemaAfterExecute();
  void Zoom(int step);

  rtl::TStringList FParamsList;
  std::string FOriginalApplicationTitle;
  std::string FStartupDatabase;
  std::unique_ptr<TZinIbxDataModule> FDataModule;
  std::unique_ptr<TZinIbxAuthDataModule> FAuthModule;
  TZinProgressForm* FProgressForm = nullptr;
  TMode FMode = TMode::mViewMode;
  bool FDoCreateNew = true;
  bool FFileOpenAction = true;
  bool FLoginForUpdates = false;
  bool FloginAsSysDba = false;
  bool FShowCategoryForEventEntries = false;
  int FZoom = 100;
  QLabel* FZoomLabel;
};

}  // namespace zin
