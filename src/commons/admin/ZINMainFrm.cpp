/*
 * Runs the main window of a Firebird database program: log-in, opening and closing its one
 * database, the schema update on the way, and the maintenance and help commands. An opening passes
 * from the log-in loop through TryOpenDatabase to OpenDatabase and AfterFileOpen; FParamsList
 * carries the log-in data and FLoginForUpdates the log-in mode from one attempt to the next.
 * FFileOpenAction is false only while a newly made database is being opened, which changes several
 * of these steps. Code that opens or closes the database must call FormUpdateUIActionExecute
 * afterwards, or the menus keep their old state.
 */
#include "commons/admin/ZINMainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextEdit>
#include <filesystem>
#include <map>

#include "ui_ZINMainFrm.h"

#include "commons/admin/ZinEventEntriesReport.h"
#include "commons/admin/ZinIbxBackupRestoreWizardFrm.h"
#include "commons/admin/ZinIbxConnectFrm.h"
#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/admin/ZinMaintenanceQuestions.h"
#include "commons/admin/ZinNewDatabaseFrm.h"
#include "commons/admin/ZinPatchFinderWizardFrm.h"
#include "commons/admin/ZinRunSQLScriptWizardFrm.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibexpress/ZinSqlScriptRuns.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinKestalMetadataSync.h"
#include "commons/metadata/ZinMetadataDatabaseMaker.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "commons/ui/ZinAboutFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinProgressFrm.h"
#include "commons/ui/ZinWelcome3Frm.h"
#include "commons/ui/ZinWindowGeometry.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// The framework's new database wizard as the main window drives it.
class TNewDatabaseWizardDialog : public INewDatabaseDialog {
 public:
  explicit TNewDatabaseWizardDialog(QWidget* owner) : FForm(owner) {}
  void SetCreateNew(bool value) override { FForm.SetCreateNew(value); }
  bool Execute() override { return RunNewDatabaseWizard(FForm); }
  // Only the answer 1 counts as log-in data that can be opened; any other number makes
  // FileNewActionExecute skip the opening.
  bool OpenData(rtl::TStringList& params) override { return FForm.OpenData(params) == 1; }
  void SaveUsers() override {
    // Works on the global data module, so it has to run after OpenDatabase has set that pointer
    // and before the database is closed again. Without a module it does nothing.
    if (TZinIbxDataModule* connection = ZinIbxDataModule()) FForm.SaveUsers(*connection);
  }

 private:
  TZINNewDatabaseForm FForm;
};

// The wizards File > New can start, by class name. The map is made at the first call, so a
// registration may come from another file's static initialisation without depending on the order
// in which globals are built.
std::map<std::string, NewDatabaseDialogFactory>& FileNewForms() {
  static std::map<std::string, NewDatabaseDialogFactory> forms{
      {"TZINNewDatabaseForm",
       [](QWidget* owner) { return std::make_unique<TNewDatabaseWizardDialog>(owner); }}};
  return forms;
}

// Gives the fallback when no settings file is open as well as when the key is missing, so callers
// need no check of their own.
std::string AppIniString(const char* section, const char* key, const std::string& fallback) {
  return AppIniOpen() ? AppIni().ReadString(section, key, fallback) : fallback;
}

std::string RevisionText(int revision, int patch, bool with_patch) {
  std::string text = std::to_string(revision);
  if (with_patch) text += " patch " + std::to_string(patch);
  return text;
}

// Runs an action's handler the way a click does: a disabled action does
// nothing, and an error reaches the application's exception handler.
void Execute(QAction* action) {
  if (action->isEnabled()) action->trigger();
}

}  // namespace

// Registering a name a second time replaces the earlier factory, the built-in
// "TZINNewDatabaseForm" included. The name takes effect when the FileNewFormClass setting names
// it.
void RegisterFileNewForm(const std::string& class_name, NewDatabaseDialogFactory factory) {
  FileNewForms()[class_name] = std::move(factory);
}

TZINMainForm::TZINMainForm(QWidget* parent)
    : QMainWindow(parent), FUi(std::make_unique<Ui::ZINMainForm>()) {
  FUi->setupUi(this);
  // The captions name the program the framework runs in.
  const QString product = QApplication::applicationDisplayName();
  // The search stays with the window's direct children, so actions that belong to nested widgets
  // keep their texts.
  for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
    action->setText(action->text().replace("<productname>", product));
    action->setStatusTip(action->statusTip().replace("<productname>", product));
  }
  ConnectActions();
  AssignStandardKeys();
  statusBar()->addPermanentWidget(FUi->ZoomLabel);
  if (AppIniOpen() && AppIni().ReadBool("Internet", "DisableUpdates", false))
    FUi->HelpCheckForUpdatesAction->setVisible(false);
  QString title = QApplication::applicationDisplayName();
  setWindowTitle(title);
  FormUpdateUIActionExecute();
  // Kept as the plain title: OpenDatabase puts the alias and host in front of it, and
  // CloseDatabase sets it back.
  FOriginalApplicationTitle = windowTitle().toStdString();
  FormScaler().InitializeMainForm(this);
  DisplayZoom(FormScaler().ZoomCaption().toStdString());
  new TZinWindowGeometryKeeper(this);
}

TZINMainForm::~TZINMainForm() {
  // An exception that left a destructor would end the program, so it is logged instead. After a
  // normal close the modules are already gone and the call returns at once.
  try {
    CloseDataModules();
  } catch (const std::exception& e) {
    LogException(e);
  }
}

bool TZINMainForm::CanPerformRestore() const { return meta::FirebirdServerExists(); }

void TZINMainForm::BRAskQuestion(rtl::TObject*, const std::string& question,
                                 const TMsgDlgButtons& buttons, int& result) {
  result = ShowMessageDialog(question, TMsgDlgType::mtConfirmation, buttons);
}

void TZINMainForm::CustomModelAskQuestion(rtl::TObject*, const std::string& question, int& result) {
  result = ShowMessageDialog(question, TMsgDlgType::mtConfirmation,
                             TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
}

void TZINMainForm::ConnectActions() {
  auto on = [this](QAction* action, std::function<void()> handler) {
    // Each handler runs inside this wrapper because Qt does not support exceptions that pass
    // through its signal delivery. A handler may therefore simply throw, and the person sees the
    // error. Something not derived from std::exception still gets through.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
      try {
        handler();
      } catch (const std::exception& e) {
        HandleApplicationException(e);
      }
    });
  };
  on(FUi->FileNewAction, [this] { FileNewActionExecute(); });
  on(FUi->FileOpenAction, [this] { FileOpenActionExecute(); });
  on(FUi->FileCloseAction, [this] { FileCloseActionExecute(); });
  on(FUi->FileExitAction, [this] { close(); });
  on(FUi->FileAdminEventLogAction, [this] {
    {
      HourglassCursor hourglass;
      ShowLogViewer();
    }
    FormUpdateUIActionExecute();
  });
  on(FUi->FileAdminSystemEventEntriesAction, [this] { ShowSystemEventEntries(); });
  on(FUi->FileMaintBackupAction, [this] { MaintenanceBackup(); });
  on(FUi->FileMaintRestoreAction, [this] { MaintenanceRestore(); });
  on(FUi->FileMaintRunSQLScriptAction, [this] { FileMaintRunSQLScriptActionExecute(); });
  on(FUi->actFileMaintDataOptimize, [this] { MaintenanceOptimize(); });
  // The edit actions act on the focused control, as the standard edit actions do.
  auto on_focus = [](const char* method) {
    // The slot is looked up by name when the action fires, on whichever widget has the focus then.
    // A widget without a slot of that name is left unchanged, and without a focused widget nothing
    // happens.
    return [method] {
      if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, method);
    };
  };
  on(FUi->EditCutAction, on_focus("cut"));
  on(FUi->EditUndoAction, on_focus("undo"));
  on(FUi->EditCopyAction, on_focus("copy"));
  on(FUi->EditPasteAction, on_focus("paste"));
  on(FUi->EditDeleteAction, on_focus("del"));
  on(FUi->EditSelectAllAction, on_focus("selectAll"));
  on(FUi->actEditZoomIn,
     [this] { Zoom([] { FormScaler().IncreaseZoom(TZinFormScaler::kStep); }); });
  on(FUi->actEditZoomOut,
     [this] { Zoom([] { FormScaler().DecreaseZoom(TZinFormScaler::kStep); }); });
  on(FUi->actEditReset, [this] { Zoom([] { FormScaler().ResetZoom(); }); });
  on(FUi->HelpWelcomeAction, [this] { HelpWelcomeActionExecute(); });
  on(FUi->HelpAboutAction, [this] {
    {
      HourglassCursor hourglass;
      ShowAboutBox();
    }
    FormUpdateUIActionExecute();
  });
  on(FUi->HelpCheckForUpdatesAction, [this] { HelpCheckForUpdatesActionExecute(); });
  on(FUi->HelpTopicsAction, [this] { HelpTopicsActionExecute(); });
}

void TZINMainForm::AssignStandardKeys() {
  // The .ui cannot name a platform's standard key, so they are given here;
  // an action keeps the keys its .ui declares (the keypad zoom keys) and
  // gains the listed extras, which a platform's bindings may lack: "=" is the
  // "+" key without Shift on most layouts, and a platform on the Windows key
  // scheme (the offscreen one among them) names no quit key, where every
  // Linux desktop's scheme has Ctrl+Q.
  struct Keys {
    QAction* action;
    QKeySequence::StandardKey standard;
    std::vector<QKeySequence> extras;
  };
  const Keys table[] = {
      {FUi->FileOpenAction, QKeySequence::Open, {}},
      {FUi->FileCloseAction, QKeySequence::Close, {}},
      {FUi->FileExitAction, QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
      {FUi->EditUndoAction, QKeySequence::Undo, {}},
      {FUi->EditCutAction, QKeySequence::Cut, {}},
      {FUi->EditCopyAction, QKeySequence::Copy, {}},
      {FUi->EditPasteAction, QKeySequence::Paste, {}},
      {FUi->EditSelectAllAction, QKeySequence::SelectAll, {}},
      {FUi->actEditZoomIn,
       QKeySequence::ZoomIn,
       {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}},
      {FUi->actEditZoomOut, QKeySequence::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
      {FUi->HelpTopicsAction, QKeySequence::HelpContents, {}},
  };
  for (const Keys& keys : table) {
    // Starts from the keys already declared, because setShortcuts replaces the whole list. A
    // platform that binds zoom out to Ctrl+- would add the same sequence as the extra in the
    // table; the check below keeps one of the two.
    QList<QKeySequence> sequences = keys.action->shortcuts();
    QList<QKeySequence> added = QKeySequence::keyBindings(keys.standard);
    added.append(QList<QKeySequence>(keys.extras.begin(), keys.extras.end()));
    for (const QKeySequence& sequence : added)
      if (!sequence.isEmpty() && !sequences.contains(sequence)) sequences.append(sequence);
    keys.action->setShortcuts(sequences);
  }
}

// A module can exist without a connection, for example while OpenDatabase is still setting it up,
// so both are tested.
bool TZINMainForm::IsDatabaseConnected() const { return FDataModule && FDataModule->Connected(); }

// Recomputes the enabled state of the actions from scratch, so it can be called at any time and as
// often as wanted. Execute relies on the result: a disabled action is skipped without a message,
// so a stale state here would make a command silently do nothing. Restore is the one maintenance
// command offered without an open database.
void TZINMainForm::FormUpdateUIActionExecute() {
  const bool connected = IsDatabaseConnected();
  FUi->FileCloseAction->setEnabled(connected);
  FUi->FileNewAction->setEnabled(
      FileNewForms().count(AppIniString("General", "FileNewFormClass", "TZINNewDatabaseForm")) > 0);
  FUi->FileMaintBackupAction->setEnabled(connected &&
                                         MaintenanceAvailable(FUi->FileMaintBackupAction));
  FUi->FileMaintRestoreAction->setEnabled(MaintenanceAvailable(FUi->FileMaintRestoreAction));
  FUi->actFileMaintDataOptimize->setEnabled(connected &&
                                            MaintenanceAvailable(FUi->actFileMaintDataOptimize));
  FUi->FileMaintRunSQLScriptAction->setEnabled(connected);
  FUi->FileAdminSystemEventEntriesAction->setEnabled(connected);
  FUi->HelpWelcomeAction->setEnabled(!AppIniString("General", "WelcomeFormClass", "").empty());
  FUi->HelpTopicsAction->setEnabled(std::filesystem::exists(HelpFileName()));
  FUi->EditPreferencesAction->setEnabled(PreferencesAvailable());
  AfterFormUpdateUI();
}

// Returns the person's answer without touching the window's log-in fields; FileOpenActionExecute
// copies it over. An empty parameter list means that the dialog was cancelled.
LoginAnswer TZINMainForm::ShowLoginDialog(bool login_for_updates) {
  LoginAnswer answer;
  TZinIbxConnectForm dialog(this);
  dialog.LoginAsFirebirdSysdba = false;
  dialog.LoginAsSchemaUpdates = login_for_updates;
  // The dialog works on a copy, so FFileOpenAction keeps its value whatever happens to the
  // argument.
  bool is_file_open_action = FFileOpenAction;
  bool update_prefs = false;
  dialog.ShowForm(answer.params, is_file_open_action, update_prefs);
  answer.login_as_sysdba = dialog.LoginAsFirebirdSysdba;
  answer.login_for_updates = dialog.LoginAsSchemaUpdates;
  // A log-in that names no database gets the one given at start. For /data/town.fdb the alias
  // becomes "town" and DATABASENAME the full path. The count is tested first because a cancelled
  // dialog must stay empty: entries added to it would be taken for a log-in and the loop would go
  // on.
  if (answer.params.Count() > 0 && answer.params.Values("DATABASENAME").empty() &&
      !FStartupDatabase.empty()) {
    const std::string alias = rtl::ChangeFileExt(rtl::ExtractFileName(FStartupDatabase), "");
    answer.params.Add("ALIASHOSTNAME=" + std::string(meta::kLocalServerDisplay) + ":" + alias);
    answer.params.Add("ALIASHOST=" + std::string(meta::kLocalServerDisplay));
    answer.params.Add("ALIASNAME=" + alias);
    answer.params.Add("DATABASENAME=" + FStartupDatabase);
  }
  return answer;
}

// Holding Shift, Ctrl and Alt together during an opening makes TryOpenDatabase pass false for the
// schema manager. The keyboard is queried directly, since the modifiers Qt remembers from the last
// event may be out of date by the time the log-in dialog has closed.
bool TZINMainForm::SkipSchemaManagerKeysHeld() const {
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  return (held & Qt::ShiftModifier) && (held & Qt::ControlModifier) && (held & Qt::AltModifier);
}

void TZINMainForm::FileOpenActionExecute() {
  // Goes through the action so that nothing happens when no database is open, as the action is
  // disabled then.
  Execute(FUi->FileCloseAction);
  FFileOpenAction = true;
  // Every refusal (a wrong password, no security group, a right the database
  // withholds, a schema this user may not bring up to date) asks again, so
  // the person never faces an empty window; only Cancel ends the loop.
  for (;;) {
    FParamsList.Clear();
    LoginAnswer answer = ShowLoginDialog(FLoginForUpdates);
    FParamsList.Assign(answer.params);
    if (FParamsList.Count() == 0) break;
    FloginAsSysDba = answer.login_as_sysdba;
    FLoginForUpdates = answer.login_for_updates;
    if (TryOpenDatabase()) return;
    // Whatever half opened goes before the next log-in, keeping its mode.
    if (IsDatabaseConnected()) {
      // Closing goes through CloseDatabase, which clears FLoginForUpdates. The mode is carried
      // across by hand, or the next dialog would come up as an ordinary log-in.
      const bool for_updates = FLoginForUpdates;
      FileCloseActionExecute();
      FLoginForUpdates = for_updates;
    }
  }
  // Cancelled: closed, as after File > Close.
  FParamsList.Clear();
  FLoginForUpdates = false;
  FormUpdateUIActionExecute();
}

std::unique_ptr<TZinIbxDataModule> TZINMainForm::CreateDataModule() {
  return std::make_unique<TZinIbxDataModule>();
}

// Builds a new data module, wires its callbacks, opens it with FParamsList and checks the user's
// rights. There are three outcomes: connected; a normal return without a connection, when the user
// has no security group; or an exception after everything half built has been taken down. Callers
// must therefore test IsDatabaseConnected after a normal return.
void TZINMainForm::OpenDatabase(bool use_schema_manager) {
  repaint();
  // The authentication module is built on the data module, so it goes first. Each global pointer
  // is cleared before its object is destroyed, so that no other code can reach a dead module
  // through it.
  SetZinIbxAuthDataModule(nullptr);
  FAuthModule.reset();
  SetZinIbxDataModule(nullptr);
  FDataModule.reset();
  FDataModule = CreateDataModule();
  // Set before Open because the callbacks below may run during it, and SchemaBeforeExecute and the
  // progress handlers read the module through FDataModule.
  SetZinIbxDataModule(FDataModule.get());
  TZinIbxDataModule& module = *FDataModule;
  module.SetOnErrorDialog([](TZinIbxDataModule*, const std::string& msg, bool warning_only) {
    ShowMessageDialog(msg, warning_only ? TMsgDlgType::mtWarning : TMsgDlgType::mtError,
                      TMsgDlgButtons{TMsgDlgBtn::mbOK});
  });
  module.SetOnBackupRestoreWizard(
      [this](TZinIbxDataModule*, const std::string& alias, bool& failed) {
        return RunBackupRestoreWizard(alias, failed);
      });
  module.SetODSDBRaiseException(ODSDBRaiseException);
  try {
    HourglassCursor hourglass;
    module.SetSchemaID(AppSchemaID.empty() ? "vkr" : AppSchemaID);
    module.SetAllowApplySchemaUpdates(
        [this](TZinIbxDataModule* sender, bool& allow) { AllowApplySchemaUpdates(sender, allow); });
    // A database made a moment ago gets no such handler; FFileOpenAction is false for it.
    if (FFileOpenAction)
      module.SetPerformBackupAndRestore([this](TZinIbxDataModule* sender, bool& allow) {
        PerformBackupAndRestore(sender, allow);
      });
    module.SetUseSchemaManager(use_schema_manager);
    module.SetActionHandler(TSchemaAction::BeforeExecution, [this] { SchemaBeforeExecute(); });
    module.SetActionHandler(TSchemaAction::AfterStatement, [this] {
      if (FProgressForm) FProgressForm->UpdateStatus();
    });
    module.SetActionHandler(TSchemaAction::AfterLoopIteration, [this] {
      if (FProgressForm && FDataModule)
        FProgressForm->SetSubMsg(FDataModule->SchemaLoopStatusMsg());
    });
    module.SetActionHandler(TSchemaAction::AfterExecution, [this] { SchemaAfterExecute(); });
    module.Open(FParamsList);
    DatabaseOpened();
    const std::string title =
        FParamsList.Values("ALIASHOSTNAME") + " - " + FOriginalApplicationTitle;
    // Without the authentication check the opening ends here, and FAuthModule stays null for the
    // whole session.
    if (!CheckAuthentication) {
      setWindowTitle(QString::fromStdString(title));
      return;
    }
    FAuthModule = std::make_unique<TZinIbxAuthDataModule>(module);
    SetZinIbxAuthDataModule(FAuthModule.get());
    // Either is enough: the administration right, or membership in the application's group.
    if (FAuthModule->Permits("sy_admin_auth") ||
        FAuthModule->IsAppMember(FAuthModule->AppBaseName())) {
      setWindowTitle(QString::fromStdString(title));
    } else {
      ShowMessageDialog(
          "Your user name has not been assigned to a Security Group.\nPlease contact your System "
          "Administrator.",
          TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
      // This clears FDataModule, so TryOpenDatabase finds no connection, returns false, and the
      // log-in loop asks again. No exception is thrown because the person has just been told the
      // reason.
      FileCloseActionExecute();
    }
  } catch (const std::exception& e) {
    LogException(e);
    // An update that broke off may not have reached SchemaAfterExecute, which normally removes the
    // progress window. Deleting a null pointer does nothing, so no test is needed.
    delete FProgressForm;
    FProgressForm = nullptr;
    SetZinIbxAuthDataModule(nullptr);
    FAuthModule.reset();
    SetZinIbxDataModule(nullptr);
    FDataModule.reset();
    throw;
  }
}

// Patch numbers appear only when the revisions are equal, as they are then the only difference to
// show. Data at 5 and a program at 7 give "from revision 5 to revision 7"; both at 7 with patches
// 2 and 3 give "from revision 7 patch 2 to revision 7 patch 3". With both revisions 0 there is
// nothing useful to compare, so a text without numbers is used.
std::string TZINMainForm::SchemaUpdateMessage(int data_revision, int local_revision, int data_patch,
                                              int local_patch, bool administrator) {
  const bool same = data_revision == local_revision;
  std::string first;
  if (data_revision == 0 && local_revision == 0)
    first = "Your data must be updated before it can be used within this application.";
  else
    first = "Your data must be updated from revision " +
            RevisionText(data_revision, data_patch, same) + " to revision " +
            RevisionText(local_revision, local_patch, same) +
            " before it can be used within this application.";
  return first + "\n\n" +
         (administrator ? "Would you like to update your data now?"
                        : "Please login as UPGRADE to update your data.");
}

// Decides whether the pending schema update may run. Only the account sysdba, compared without
// regard to case or surrounding blanks, can agree to it. For anyone else `allow` becomes false and
// FLoginForUpdates is set, which the log-in loop passes to its next dialog.
void TZINMainForm::AllowApplySchemaUpdates(TZinIbxDataModule* sender, bool& allow) {
  ZinLockWindow().ForceUnlock();
  const bool administrator = rtl::LowerCase(rtl::Trim(sender->CurrentUser())) == "sysdba";
  const std::string text = SchemaUpdateMessage(
      sender->DataSchemaRevision(), sender->LocalSchemaRevision(),
      sender->DataSchemaPatchRevision(), sender->LocalSchemaPatchRevision(), administrator);
  if (!administrator) {
    allow = false;
    FLoginForUpdates = true;
    // The log-in loop asks again, now for the upgrade account.
    ShowMessageDialog(text, TMsgDlgType::mtConfirmation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    return;
  }
  // A database made a moment ago is brought up to date without asking.
  allow = !FFileOpenAction ||
          ShowMessageDialog(text, TMsgDlgType::mtConfirmation,
                            TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

void TZINMainForm::TriggerFileOpen() { FUi->FileOpenAction->trigger(); }

void TZINMainForm::SchemaBeforeExecute() {
  // Removes a window left by an earlier run, so that two update runs in a row do not leave one
  // behind.
  delete FProgressForm;
  FProgressForm = new TZinProgressForm(this);
  const TZinIbxDataModule& m = *FDataModule;
  // The progress range follows what changes: from patch to patch within one revision, otherwise
  // from revision to revision. With revision 7 on both sides and patches 2 and 3 it runs from 2 to
  // 3.
  if (m.DataSchemaRevision() == m.LocalSchemaRevision())
    FProgressForm->InitStatus(m.DataSchemaPatchRevision(), m.LocalSchemaPatchRevision());
  else
    FProgressForm->InitStatus(m.DataSchemaRevision(), m.LocalSchemaRevision());
  FProgressForm->show();
  // Paints at once; an ordinary update would wait for the event loop, which does not turn while
  // the update keeps this thread busy.
  FProgressForm->repaint();
}

void TZINMainForm::SchemaAfterExecute() {
  delete FProgressForm;
  FProgressForm = nullptr;
  if (CheckAuthentication && FDataModule) {
    // The grants of the rights tables are replayed for the new objects.
    TZinIbxAuthDataModule rights(*FDataModule);
    rights.GrantDbRights();
  }
}

// The folders searched for a script to run in a new database, in order of preference: the
// program's own, then the database's. A name with a colon is taken to carry a server in front, so
// its folder is not one on this machine: /data/town.fdb adds /data, while host:/data/town.fdb adds
// nothing.
std::vector<std::string> TZINMainForm::OnFileNewFolders() const {
  std::vector<std::string> folders{rtl::ExtractFilePath(PlatformEnvironment::ProgramPath())};
  const std::string database = FParamsList.Values("DATABASENAME");
  if (!database.empty() && database.find(':') == std::string::npos)
    folders.push_back(rtl::ExtractFilePath(database));
  return folders;
}

// Finishes an opening, so it needs a connected FDataModule. An error in the script of a new
// database goes to the caller, whereas one in the user's options is only logged.
void TZINMainForm::AfterFileOpen() {
  if (!FFileOpenAction) {
    for (const std::string& folder : OnFileNewFolders()) {
      const std::string script = (std::filesystem::path(folder) / "on_filenew.sql").string();
      if (!std::filesystem::exists(script)) continue;
      RunScriptCommitted(*FDataModule, script);
      // Only the first script found runs, so one in the program's folder hides one beside the
      // database.
      break;
    }
  }
  try {
    meta::UserINIOptionsService().SetUserName(FDataModule->CurrentUser());
    if (FMetadataOptionSync) FMetadataOptionSync->Execute();
  } catch (const std::exception& e) {
    // The per-user options live in the metadata database; the data opens without them.
    LogException(e, "While reading the user's options");
  }
}

void TZINMainForm::SetMetadataOptionSync(
    std::unique_ptr<meta::TZinKestalMetadataSyncAppUserOptions> sync) {
  FMetadataOptionSync = std::move(sync);
}

void TZINMainForm::CloseDatabase() {
  // Without a module the title and the user's options are already in their closed state; only the
  // log-in mode below is still reset.
  if (FDataModule) {
    CloseDataModules();
    setWindowTitle(QString::fromStdString(FOriginalApplicationTitle));
    try {
      meta::UserINIOptionsService().SetUserName("");
    } catch (const std::exception& e) {
      LogException(e, "While closing the user's options");
    }
  }
  FLoginForUpdates = false;
}

void TZINMainForm::CloseDatabaseOnExit() { CloseDataModules(); }

// Shared by closing from the menu, closing the window and the destructor. The first test makes a
// repeated call harmless, which matters because the destructor usually runs after closeEvent has
// done the work.
void TZINMainForm::CloseDataModules() {
  if (!FDataModule) return;
  // The name has to be saved first, since the module that knows it is destroyed a few lines
  // further down.
  if (UsrIniOpen())
    UsrIni().WriteString("Startup", "LastOpenDataBase", FDataModule->DatabaseName());
  FDataModule->Close();
  SetZinIbxDataModule(nullptr);
  FDataModule.reset();
  if (FAuthModule) {
    // A failed release is shown but does not stop the closing, so the pointer and the module are
    // cleared in either case.
    try {
      FAuthModule->Release();
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
    SetZinIbxAuthDataModule(nullptr);
    FAuthModule.reset();
  }
}

void TZINMainForm::FileCloseActionExecute() {
  HourglassCursor hourglass;
  try {
    CloseDatabase();
  } catch (const std::exception& e) {
    // Errors fall into three groups: one that is not from the server is passed on at once; a lost
    // connection is swallowed and treated as closed; any other server error is passed on after the
    // menus have been refreshed.
    if (!IsServerError(e)) throw;
    // The server is gone: there is nothing left to close.
    if (!IsLostServerError(e)) {
      FormUpdateUIActionExecute();
      throw;
    }
  }
  FormUpdateUIActionExecute();
}

// Makes a database with the configured wizard, opens it once to bring it up to date and store its
// users, closes it, and ends in the ordinary log-in loop. That loop also follows when the wizard
// is cancelled. An error during the first opening skips it and goes to the action's error handler.
void TZINMainForm::FileNewActionExecute() {
  if (IsDatabaseConnected() &&
      !AskCloseDatabase(FParamsList.Values("ALIASNAME"), "create a new database"))
    return;
  // The wizard registers the new database on the metadata database.
  meta::EnsureLocalMetadataDatabase();
  Execute(FUi->FileCloseAction);
  auto found =
      FileNewForms().find(AppIniString("General", "FileNewFormClass", "TZINNewDatabaseForm"));
  if (found != FileNewForms().end()) {
    std::unique_ptr<INewDatabaseDialog> dialog = found->second(this);
    // A false FDoCreateNew holds for one run of the wizard only; the next line sets it back to
    // true.
    if (FDoCreateNew) dialog->SetCreateNew(true);
    FDoCreateNew = true;
    if (dialog->Execute()) {
      rtl::TStringList params;
      if (dialog->OpenData(params)) {
        FParamsList.Assign(params);
        // While this is false, AllowApplySchemaUpdates does not ask an administrator before
        // updating and AfterFileOpen looks for the on_filenew script. It must be true again on
        // both ways out, or the next ordinary opening would be handled like a new database.
        FFileOpenAction = false;
        try {
          OpenDatabase(true);
          if (IsDatabaseConnected()) AfterFileOpen();
          repaint();
          // Needs the connection just made, so it comes before the close below.
          dialog->SaveUsers();
        } catch (...) {
          FFileOpenAction = true;
          FormUpdateUIActionExecute();
          throw;
        }
        FFileOpenAction = true;
        FileCloseActionExecute();
      }
    }
    FormUpdateUIActionExecute();
  }
  FileOpenActionExecute();
}

// The .hlp name is returned even when neither file exists. FormUpdateUIActionExecute tests the
// result and disables the help action in that case.
std::string TZINMainForm::HelpFileName() {
  const std::string chm = rtl::ChangeFileExt(PlatformEnvironment::ProgramPath(), ".chm");
  return std::filesystem::exists(chm)
             ? chm
             : rtl::ChangeFileExt(PlatformEnvironment::ProgramPath(), ".hlp");
}

void TZINMainForm::HelpTopicsActionExecute() {
  {
    HourglassCursor hourglass;
    // The desktop's viewer for the help file shows its contents.
    OpenDocument(HelpFileName());
  }
  FormUpdateUIActionExecute();
}

void TZINMainForm::HelpCheckForUpdatesActionExecute() {
  // The wizard saves a downloaded patch and says where; nothing starts it from here.
  GetPatchFile(FDataModule ? FDataModule->CurrentOpenedAliasName() : std::string());
  FormUpdateUIActionExecute();
}

void TZINMainForm::PerformBackupAndRestore(TZinIbxDataModule*, bool& allow) { allow = false; }

bool TZINMainForm::RunBackupRestoreWizard(const std::string& alias, bool& failed) {
  TFormOptions options;
  options.BackupAlias = alias;
  options.ZinIbxDm = FDataModule.get();
  options.FromSchema = true;
  const bool ok = ExecuteBackupRestoreWizard(options);
  // Set whatever the wizard returned, so the module that asked gets both its answer and its
  // failure flag.
  failed = options.BackupRestoreFailed;
  return ok;
}

void TZINMainForm::DisplayZoom(const std::string& caption) {
  FUi->ZoomLabel->setText(QString::fromStdString(caption));
}

void TZINMainForm::Zoom(const std::function<void()>& command) {
  command();
  DisplayZoom(FormScaler().ZoomCaption().toStdString());
}

void TZINMainForm::ShowSystemEventEntries() {
  if (FDataModule) ShowEventEntriesReport(*FDataModule, "", FShowCategoryForEventEntries);
}

void TZINMainForm::FileMaintRunSQLScriptActionExecute() {
  if (!FDataModule) return;
  // The working folder belongs to the whole process and the wizard may change it, so it is put
  // back on the normal way out and on the way out by an exception.
  const auto folder = std::filesystem::current_path();
  SaveBeforeToolWindowOpen();
  try {
    bool restore_after = false;
    bool check_for_updates = false;
    if (ExecuteRunSQLScriptWizard(*FDataModule, restore_after, check_for_updates)) {
      if (restore_after) {
        // Closing also refreshes the menus, so the state of the restore action is current when
        // Execute tests it. When both flags are set, the second close finds no module and does no
        // harm.
        FileCloseActionExecute();
        Execute(FUi->FileMaintRestoreAction);
      }
      if (check_for_updates) {
        FileCloseActionExecute();
        Execute(FUi->HelpCheckForUpdatesAction);
      }
      FormUpdateUIActionExecute();
    }
  } catch (...) {
    ReloadAfterToolWindowUpdate(false);
    std::filesystem::current_path(folder);
    throw;
  }
  ReloadAfterToolWindowUpdate(false);
  std::filesystem::current_path(folder);
}

bool TZINMainForm::MaintenanceAvailable(QAction* action) const {
  if (action == FUi->FileMaintRestoreAction) return CanPerformRestore();
  return action == FUi->FileMaintBackupAction || action == FUi->actFileMaintDataOptimize;
}

// Returns the alias the maintenance tools should use, registering an open local database first if
// needed. It is empty without an open database. A database on another server, or one whose path is
// not absolute, keeps its alias unregistered. Call it before closing, since it needs the data
// module.
std::string TZINMainForm::MaintenanceAlias() {
  if (!FDataModule) return {};
  meta::EnsureLocalMetadataDatabase();
  std::string alias = FParamsList.Values("ALIASNAME");
  const std::string host = FParamsList.Values("ALIASHOST");
  const std::string path = FParamsList.Values("DATABASENAME");
  const bool local = host == meta::kLocalServerDisplay || meta::IsLocalServer(host);
  if (!local || !std::filesystem::path(path).is_absolute()) return alias;
  // The archive services know databases by alias only.
  const std::string registered =
      meta::RegisterLocalDatabase(meta::DbAliasService().Suite(), alias, path);
  // The name asked for may come back changed. If "town" is registered as "town1", both parameters
  // are rewritten, so that a later log-in or window title built from them uses "town1".
  if (registered != alias) {
    FParamsList.SetValues("ALIASNAME", registered);
    FParamsList.SetValues("ALIASHOSTNAME", host + ":" + registered);
  }
  meta::DbAliasService().SetServerName(meta::kLocalServer);
  meta::DbAliasService().ReloadAliases();
  return registered;
}

void TZINMainForm::MaintenanceBackup() {
  TZinKestalMetadataBackupForm form(this);
  form.AliasName = MaintenanceAlias();
  form.ServerName = FParamsList.Values("ALIASHOST");
  form.UserName = FParamsList.Values("USERNAME");
  form.exec();
}

void TZINMainForm::MaintenanceRestore() {
  // Called here as well because MaintenanceAlias returns before doing so when no database is open,
  // and a restore is possible in that state.
  meta::EnsureLocalMetadataDatabase();
  const std::string open_alias = MaintenanceAlias();
  const std::string open_host = FParamsList.Values("ALIASHOST");
  const auto same_server = [](const std::string& a, const std::string& b) {
    // The local server has more than one spelling; all of them, and an empty name, become the
    // empty string, so they compare equal. Other names are compared exactly, letter case included.
    const auto stored = [](const std::string& name) {
      return name == meta::kLocalServerDisplay || meta::IsLocalServer(name) ? std::string() : name;
    };
    return stored(a) == stored(b);
  };
  // The open database is closed only once the person agreed to replace it,
  // and opened again with the same log-in afterwards, whether the restore
  // ran or was refused: the person stays logged in.
  bool closed = false;
  rtl::TStringList login;
  const bool login_for_updates = FLoginForUpdates;
  // Copied after MaintenanceAlias has run, so the saved log-in already holds an alias changed by
  // the registration.
  login.Assign(FParamsList);
  const auto close_open = [&](const std::string& server, const std::string& alias) {
    if (!open_alias.empty() && alias == open_alias && same_server(server, open_host) &&
        IsDatabaseConnected()) {
      FileCloseActionExecute();
      // Set only after the close has succeeded; if it throws, no second opening is tried.
      closed = true;
    }
  };
  const auto folder = std::filesystem::current_path();
  bool ok = false;
  try {
    ok = ShowModalAndRelease([this, &close_open] {
      auto form = std::make_unique<TZinKestalMetadataRestoreForm>(this);
      form->SetBeforeRestore(close_open);
      return form;
    });
  } catch (...) {
    std::filesystem::current_path(folder);
    if (closed) ReopenDatabase(login, login_for_updates);
    throw;
  }
  std::filesystem::current_path(folder);
  if (closed) ReopenDatabase(login, login_for_updates);
  if (ok) FormUpdateUIActionExecute();
}

// Tries the saved log-in without showing a dialog. If that fails, for example because the restored
// data no longer accepts the password, the log-in loop takes over.
void TZINMainForm::ReopenDatabase(const rtl::TStringList& params, bool login_for_updates) {
  FFileOpenAction = true;
  FParamsList.Assign(params);
  FLoginForUpdates = login_for_updates;
  if (!TryOpenDatabase()) FileOpenActionExecute();
}

// Returns true only when the database is connected and AfterFileOpen has finished. A false answer
// can still leave a connection open, when AfterFileOpen failed; the loop in FileOpenActionExecute
// closes it before asking again. Ordinary errors are reported here and do not reach the caller.
bool TZINMainForm::TryOpenDatabase() {
  try {
    HourglassCursor hourglass;
    BeforeOpenDatabase();
    OpenDatabase(!SkipSchemaManagerKeysHeld());
    if (IsDatabaseConnected()) {
      AfterFileOpen();
      FormUpdateUIActionExecute();
      return true;
    }
  } catch (const rtl::EAbort&) {
    // The refusal was told where it was decided (the schema question).
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  } catch (...) {
    FormUpdateUIActionExecute();
    throw;
  }
  return false;
}

void TZINMainForm::MaintenanceOptimize() {
  if (!FDataModule) return;
  // Taken while the database is still open, because MaintenanceAlias gives an empty name without a
  // data module.
  const std::string alias = MaintenanceAlias();
  if (!AskCloseDatabase(alias, "optimise it")) return;
  TFormOptions options;
  options.BackupAlias = alias;
  options.FromMenu = true;
  FileCloseActionExecute();
  try {
    ExecuteBackupRestoreWizard(options);
  } catch (...) {
    // The database was closed for the wizard, so the log-in is offered after a failure too; the
    // error is shown once that loop has ended.
    FileOpenActionExecute();
    throw;
  }
  FileOpenActionExecute();
}
void TZINMainForm::HelpWelcomeActionExecute() {
  // The welcome dialog is the one class known by that name.
  if (AppIniString("General", "WelcomeFormClass", "") != "TZinWelcome3Form") return;
  TZinWelcome3Form form(this);
  if (form.exec() == QDialog::Accepted) {
    if (form.CreateNewChosen()) {
      FDoCreateNew = true;
      Execute(FUi->FileNewAction);
    } else if (form.OpenExistingChosen()) {
      // Spares the next File > New the preset choice of creating a database; FileNewActionExecute
      // then turns the flag back on.
      FDoCreateNew = false;
      Execute(FUi->FileOpenAction);
    }
  }
  FormUpdateUIActionExecute();
}

void TZINMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. They are ignored, so the maximising check runs only when the program itself shows
  // the window.
  if (!event->spontaneous() && FormScaler().MainForm() == this)
    FormScaler().CheckIfMaximizingForm();
}

void TZINMainForm::ExitOnSignal() {
  // Closing first sends the window through closeEvent, which closes the database. The quit that
  // follows ends the event loop even if another window is still open.
  close();
  QCoreApplication::quit();
}

void TZINMainForm::closeEvent(QCloseEvent* event) {
  try {
    HourglassCursor hourglass;
    // An error while closing is reported but does not keep the window open: the event still goes
    // on to the base class.
    CloseDatabaseOnExit();
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
  QMainWindow::closeEvent(event);
}

}  // namespace zin
