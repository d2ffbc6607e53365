/*
 * Runs the desktop program's main window and the cemetery data behind it. A task chosen by click,
 * menu or key ends in lbTasksClick with its position in the list. DatabaseOpened prepares the data
 * module and has to come before AfterFileOpen, which connects it, loads the caches and starts the
 * background work; CloseCemeteryData takes this down again in a fixed order. What can be chosen
 * depends on FMode and the user's rights, applied by SetMode and UpdateMainActions. The update
 * queue's poller and the window drive each other through queued result codes and a one-shot timer.
 */
#include "desktop/QVMainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <filesystem>

#include "ui_QVMainFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"
#include "cem/gis/QVEsriGeoDBUpdater.h"
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVRptCemOccExecUnit.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptCodeTableExecUnit.h"
#include "cem/reports/QVRptContactsExecUnit.h"
#include "cem/reports/QVRptSalesJournalExecUnit.h"
#include "cem/reports/QVSystemReports.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "cem/rules/QVMappingInterfaces.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "cem/ui/base/CEMAfterSchemaDialogExecUnit.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "cem/ui/base/CEMEventPump.h"
#include "cem/ui/base/QVFormList.h"
#include "cem/ui/filters/QVFilterForms.h"
#include "cem/ui/graves/QVMGWFrm.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"
#include "cem/ui/masstools/QVMGWMassEditUnit.h"
#include "cem/ui/notes/QVNoteCategoryToolAddFrm.h"
#include "cem/ui/overview/CEMOverviewFrm.h"
#include "cem/ui/people/QVPeopleWorkspaces.h"
#include "commons/admin/ZinReportPanelServices.h"
#include "commons/admin/ZinReportPrefPanels.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinKestalMetadataSync.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/QVUserOptions.h"
#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionDlg.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinWebsiteLinksPanelFrm.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinSysUtils.h"
#include "commons/utils/ZinWindows.h"
#include "desktop/QVDesktopContext.h"
#include "desktop/QVKeyCodes.h"
#include "desktop/QVMapPreferencesPanelFrm.h"
#include "desktop/QVPreferencesFrm.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

constexpr const char* kLoggedOut = "Logged Out";

// Looks the action up by object name among the window's children, so it also reaches actions this
// file does not make; null when there is none of that name.
QAction* NamedAction(QObject& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

// A name without an action is passed over silently, so a misspelt name shows only as an item whose
// state never changes.
void Enable(QObject& window, const char* name, bool enabled) {
  if (QAction* action = NamedAction(window, name)) action->setEnabled(enabled);
}

// The address Help Topics opens; empty when none is set.
std::string SupportWebSite() {
  // The value is trimmed, so an address of blanks counts as none; with no application INI open the
  // answer is empty too.
  return AppIniOpen() ? rtl::Trim(AppIni().ReadString("General", "SupportWebSite", "")) : "";
}

}  // namespace

// Fills the registry that GetFormClass and FindFormClass search by class name. It has to run
// before the main window updates its actions, since UpdateMainActions disables an import whose
// form is not found there.
void RegisterDesktopForms() {
  RegisterFormClass<TQVPreferencesForm>("TQVPreferencesForm");
  RegisterFormClass<TQVMapPreferencesPanelForm>(TQVMapPreferencesPanelForm::kClassName);
  RegisterReportPreferencePanels();
  // The preference pages list the templates of the report catalogue.
  SetReportPanelServices(
      {&cem::reports::ReportsRootFolder, &cem::reports::CustomReportsFolder,
       [](const std::string& path) { return cem::reports::ReadReportCaption(path, true); },
       [](const std::string& path) { return cem::reports::IsStandardReport(path, true); }});
  cem::RegisterOverviewForms();
  cem::RegisterGravesWorkspaceForms();
  cem::RegisterPeopleWorkspaceForms();
  cem::RegisterNotesForms();
  cem::RegisterFilterForms();
  cem::RegisterMassToolForms();
  // The print buttons of the lower layers (event entries, mass data entry,
  // graves workspace) and the dialogs of report scripts.
  cem::reports::InstallReportHooks();
  cem::reports::RegisterGraveReportExecutors();
  cem::reports::RegisterListReportExecutors();
  cem::reports::RegisterOccupantAndSetupReportExecutors();
  cem::reports::RegisterJournalReportExecutors();
  cem::reports::RegisterContactReportExecutors();
}

namespace {

// The window as the business rules see it.
class WindowWorkspaceViews : public cem::IQVWorkspaceViews {
 public:
  // Keeps only a reference, so the window must outlive this object; the window owns it and takes
  // it out of the business rules first thing in its destructor.
  explicit WindowWorkspaceViews(TQVMainForm& window) : window_(window) {}
  std::string StepCaption(int index) const override { return window_.StepCaption(index); }
  void SwitchToView(int index) override { window_.SwitchToView(index); }
  cem::TMode Mode() const override { return window_.ToolHostMode(); }

 private:
  TQVMainForm& window_;
};

}  // namespace

// The storage that CemStorage returns is dereferenced here, so it has to exist before the window
// is made. The steps in the body build on each other: the lists come from setupUi, the actions and
// status panels must exist before UpdateMainActions and SetStatusPanel touch them.
TQVMainForm::TQVMainForm(QWidget* parent)
    : TZINMainForm(parent),
      FUi(std::make_unique<Ui::QVMainForm>()),
      FFormList(std::make_unique<cem::TQVFormList>()),
      FContext(std::make_unique<DesktopContext>(*cem::CemStorage())) {
  setObjectName("QVMainForm");
  AppSchemaID = "cem";
  SetMetadataOptionSync(std::make_unique<meta::TQVKestalMetadataSyncAppUserOptions>());
  ODSDBRaiseException = true;
  CheckAuthentication = true;
  MinimumSecurityRight.clear();
  auto* central = new QWidget(this);
  FUi->setupUi(central);
  setCentralWidget(central);
  resize(1024, 740);
  BuildActions();
  BuildStatusBar();
  ConnectLists();
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, GuardedSlot([this] { TimerTimer(); }));
  Timer->start();
  tmrPollQueue = new QTimer(this);
  tmrPollQueue->setObjectName("tmrPollQueue");
  tmrPollQueue->setInterval(1000);
  // One shot only: each further poll is asked for by WMUpdateQueueResult, so a poll that takes
  // long is never overtaken by the next tick.
  tmrPollQueue->setSingleShot(true);
  connect(tmrPollQueue, &QTimer::timeout, this, GuardedSlot([this] { tmrPollQueueTimer(); }));
  // The window previews every key pressed in it, for the task shortcuts.
  qApp->installEventFilter(this);
  LoadPrimaryTasks();
  UpdateMainActions();
  SetStatusPanel(0, rtl::DateToStr(rtl::Now()));
  SetStatusPanel(2, kLoggedOut);
  SetStatusPanel(3, meta::FirebirdServerExists() ? "Server" : "Client");
  // Kept as a field because the queue messages overwrite panel 4 and result code 0 puts this text
  // back.
  FPanel4Notice = CopyrightText();
  SetStatusPanel(4, FPanel4Notice);
  // Called once by hand, as the timer's first tick comes only after a second and the clock would
  // stay blank until then.
  TimerTimer();
  FWorkspaceViews = std::make_unique<WindowWorkspaceViews>(*this);
  // The views installed before are remembered so that the destructor can put them back.
  FPreviousViews = cem::SetWorkspaceViews(FWorkspaceViews.get());
}

// Takes the window out of everything that outlives it before its members go: first the business
// rules' view of it, then the application's event filter and focus signal, then the forms, and
// last the grid check, which captures this window.
TQVMainForm::~TQVMainForm() {
  cem::SetWorkspaceViews(FPreviousViews);
  qApp->removeEventFilter(this);
  // A shown window hands the focus on as the base closes it, after the
  // controls the focus handler reads are gone.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // The task forms read the store as they go, so they go first.
  FFormList->Clear();
  // The hosted forms are deleted while the context and its store, members of this window, still
  // exist. Deleting does nothing when a panel holds no form.
  delete FUi->FormPanel->Form();
  delete FUi->QuickSearchFormPanel->Form();
  // The check reads this window: the grids that go with its children, and
  // any made after it, write no layout.
  SetGridLayoutDatabaseCheck(nullptr);
}

QWidget* TQVMainForm::TaskForm() const { return FUi->FormPanel->Form(); }

// Null when the panel is empty and also when the hosted form is of another kind, so callers have
// to check.
TZINBusinessRollupForm* TQVMainForm::ActiveBusinessRollupForm() const {
  return qobject_cast<TZINBusinessRollupForm*>(TaskForm());
}

cem::TCEMBusinessRollupForm* TQVMainForm::FirstFormInList() const {
  return FFormList->Count() > 0 ? FFormList->Items(0) : nullptr;
}

cem::AppContext* TQVMainForm::Context() const { return FContext.get(); }

// The first form in the list does not count as secondary; the answer turns true with the second
// one.
bool TQVMainForm::GetSecondaryFormsLoaded() const { return FFormList->Count() > 1; }

// Makes this window's own actions and fits them into the menus found by name. It also makes the
// Tasks menu and toolbar that RebuildTaskActions fills, so it has to run before the task list is
// loaded.
void TQVMainForm::BuildActions() {
  // The window is the parent of each action, which lets NamedAction find it and frees it with the
  // window. The handler is wrapped by GuardedSlot like the window's other slots.
  auto make = [this](const char* name, const char* text, std::function<void()> handler) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, GuardedSlot(std::move(handler)));
    return action;
  };
  actReportsGraves =
      make("actReportsGraves", "Graves", [this] { ChooseAndRunReport("graves\\grvreport"); });
  actReportsContacts =
      make("actReportsContacts", "Address Book", [this] { ChooseAndRunReport("contacts"); });
  actReportsOccupants = make("actReportsOccupants", "Occupants",
                             [this] { ChooseAndRunReport("occupant\\occreport"); });
  actReportsCemeterySetup =
      make("actReportsCemeterySetup", "Cemetery Setup", [this] { ChooseAndRunReport("cemetery"); });
  actReportsCustom =
      make("actReportsCustom", "Custom...", [this] { ChooseAndRunReport("custom"); });
  actImportFinData = make("actImportFinData", "Import Financial Data",
                          [this] { RunImport("TQVImportWizardForm"); });
  actImportLongLat = make("actImportLongLat", "Import Longitude/Latitude",
                          [this] { RunImport("TQVMGWLongLatImportWizardForm"); });
  actImportESRI =
      make("actImportESRI", "Import ESRI Data", [this] { RunImport("TQVEsriImportWizardForm"); });
  actFileAdminFieldDefs = make("actFileAdminFieldDefs", "Field Definitions", [this] {
    // The pending record is saved before the dialog opens; the task form is reloaded only when the
    // dialog was accepted, while the actions are updated either way.
    SaveBeforeToolWindowOpen();
    if (ShowRegisteredModal("TQVUserFieldDefsForm")) {
      FormUpdateUIActionExecute();
      ReloadAfterToolWindowUpdateWithInvalidate(false);
    }
    UpdateMainActions();
  });
  actQuickSearch = make("actQuickSearch", "&Quick Search", [this] { FocusQuickSearch(); });
  actQuickSearch->setShortcut(QKeySequence::Find);
  if (QAction* prefs = NamedAction(*this, "EditPreferencesAction")) {
    connect(prefs, &QAction::triggered, this,
            GuardedSlot([this] { EditPreferencesActionExecute(); }));
    if (auto* edit = findChild<QMenu*>("EditMenu")) {
      // Both are inserted before Preferences, the separator second, so the order becomes Quick
      // Search, separator, Preferences.
      edit->insertAction(prefs, actQuickSearch);
      edit->insertSeparator(prefs);
    }
  }
  // Added to the window itself as well, so that the shortcut works even where no Edit menu was
  // found to hold the action.
  addAction(actQuickSearch);

  FTasksMenu = new QMenu("&Tasks", this);
  FTasksMenu->setObjectName("TasksMenu");
  FTasksToolBar = addToolBar("Tasks");
  FTasksToolBar->setObjectName("tbTasks");
  FTasksToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* reports = new QMenu("&Reports", this);
  reports->setObjectName("ReportsMenu");
  reports->addActions({actReportsGraves, actReportsContacts, actReportsOccupants,
                       actReportsCemeterySetup, actReportsCustom});
  const QList<QAction*> menus = menuBar()->actions();
  // Reports goes before the last menu, then Tasks before Reports: a bar of A, B and C becomes A,
  // B, Tasks, Reports, C. On an empty bar the null position appends instead.
  menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.back(), reports);
  menuBar()->insertMenu(reports->menuAction(), FTasksMenu);
  if (auto* file = findChild<QMenu*>("FileMenu")) {
    auto* import = new QMenu("&Import", file);
    import->setObjectName("FileImportMenu");
    import->addActions({actImportFinData, actImportLongLat, actImportESRI});
    auto* admin = findChild<QMenu*>("FileAdminMenu");
    // Without an administration menu the null position puts Import at the end of the File menu,
    // and the field definitions action is then in no menu.
    file->insertMenu(admin ? admin->menuAction() : nullptr, import);
    if (admin) admin->addAction(actFileAdminFieldDefs);
  }
}

void TQVMainForm::BuildStatusBar() {
  for (int i = 0; i < 5; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    panel->setIndent(i < 2 ? 10 : 5);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // Only panel 4 has a stretch factor and takes the width the others leave; resizeEvent fixes
    // the widths of panels 0 to 3.
    statusBar()->addWidget(panel, i == 4 ? 1 : 0);
    FStatusPanels[i] = panel;
  }
}

void TQVMainForm::SetStatusPanel(int index, const std::string& text) {
  FStatusPanels[index]->setText(QString::fromStdString(text));
}

void TQVMainForm::resizeEvent(QResizeEvent* event) {
  TZINMainForm::resizeEvent(event);
  const int width = statusBar()->width();
  // Shares of the bar's width, rounded down: at 1024 pixels the panels get 112, 112, 174 and 102.
  // They add up to 49 percent, so a little over half is left for the messages in panel 4.
  const int percent[] = {11, 11, 17, 10};
  for (int i = 0; i < 4; ++i) FStatusPanels[i]->setFixedWidth(width * percent[i] / 100);
}

void TQVMainForm::showEvent(QShowEvent* event) {
  TZINMainForm::showEvent(event);
  // Only a show without a hosted form opens the overview; showing the window again, after
  // minimizing for instance, keeps the task the person was in.
  if (TaskForm() == nullptr) {
    ShowOverview();
    FormUpdateUIActionExecute();
    UpdateMainActions();
  }
}

void TQVMainForm::TimerTimer() {
  FTime = rtl::Now();
  SetStatusPanel(1, rtl::TimeToStr(FTime));
}

void TQVMainForm::ConnectLists() {
  // The signal brings the clicked item while the guarded slot takes no argument, so the guard is
  // made inside the handler and called at once. Both lists hand on the row number as the task's
  // position.
  connect(FUi->lbTasks, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    GuardedSlot([this, item] { lbTasksClick(FUi->lbTasks->row(item)); })();
  });
  connect(FUi->lbTaskShortCuts, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    GuardedSlot([this, item] { lbTasksClick(FUi->lbTaskShortCuts->row(item)); })();
  });
  // The quick search's search button is the default button while the focus
  // is in its panel, so that Enter there searches.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old_focus, QWidget* now) {
    auto* panel = FUi->QuickSearchFormPanel;
    const bool was_in = old_focus != nullptr && panel->isAncestorOf(old_focus);
    const bool is_in = now != nullptr && panel->isAncestorOf(now);
    // Focus moving from one control to another inside the panel, or between two outside it,
    // changes nothing; only crossing its border switches the default button.
    if (was_in == is_in) return;
    if (auto* form = qobject_cast<TQVQuickSearchForm*>(panel->Form()))
      if (auto* button = qobject_cast<QPushButton*>(form->SearchDefaultCtrl()))
        button->setDefault(is_in);
  });
  connect(FUi->lbTools, &QListWidget::itemClicked, this, GuardedSlot([this] { lbToolsClick(); }));
  connect(FUi->lbSteps, &QListWidget::itemClicked, this, GuardedSlot([this] { lbStepsClick(); }));
  connect(FUi->lbReports, &QListWidget::itemClicked, this,
          GuardedSlot([this] { lbReportsClick(); }));
}

// Outside view mode the task lists, the preferences and the quick search are disabled, so that a
// record being edited is not left through them. FMode is stored first because PreferencesAvailable
// and UpdateQuickSearchAction read it.
void TQVMainForm::SetMode(TMode value) {
  TZINMainForm::SetMode(value);
  FMode = value;
  const bool viewing = value == TMode::mViewMode;
  SetTaskListsEnabled(viewing);
  Enable(*this, "EditPreferencesAction", viewing && PreferencesAvailable());
  if (QWidget* quick_search = FUi->QuickSearchFormPanel->Form()) quick_search->setEnabled(viewing);
  UpdateQuickSearchAction();
}

void TQVMainForm::UpdateQuickSearchAction() {
  QWidget* quick_search = FUi->QuickSearchFormPanel->Form();
  actQuickSearch->setEnabled(quick_search != nullptr && FMode == TMode::mViewMode);
}

// Puts the focus into the first editable search field with its text selected, so that typing
// replaces the last search. With no such field the first control that Tab can reach gets the
// focus; a hidden or disabled panel leaves the focus where it is.
void TQVMainForm::FocusQuickSearch() {
  QWidget* quick_search = FUi->QuickSearchFormPanel->Form();
  if (quick_search == nullptr || !quick_search->isVisible() || !quick_search->isEnabled()) return;
  // The controls in their tab order; the edit inside a combo box is the
  // combo's, not a search field of its own.
  QWidget* first_control = nullptr;
  // The focus chain is a ring through the whole window, so the walk ends when it comes back to the
  // form, and widgets outside the form are skipped.
  for (QWidget* widget = quick_search->nextInFocusChain(); widget != quick_search;
       widget = widget->nextInFocusChain()) {
    if (!quick_search->isAncestorOf(widget)) continue;
    if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
      continue;
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit != nullptr && !edit->isReadOnly() && !qobject_cast<QComboBox*>(edit->parentWidget())) {
      edit->setFocus(Qt::ShortcutFocusReason);
      edit->selectAll();
      return;
    }
    // Reached by controls that are no search field, such as a button, a combo box or a read-only
    // edit; only the first is remembered.
    if (first_control == nullptr) first_control = widget;
  }
  if (first_control != nullptr) first_control->setFocus(Qt::ShortcutFocusReason);
}

void TQVMainForm::SetTaskListsEnabled(bool enabled) {
  FUi->lbTasks->setEnabled(enabled);
  FUi->lbTaskShortCuts->setEnabled(enabled);
  for (QAction* action : FTaskActions) action->setEnabled(enabled);
}

// Compares the tasks wanted with the actions at hand by position, text and key. A single
// difference, a changed order included, replaces the whole set, because each action carries its
// position in the list.
void TQVMainForm::RebuildTaskActions() {
  // The task list is read again whenever a task form opens, mostly to the
  // same tasks; the actions (and their toolbar buttons) are made anew only
  // when the tasks or their keys changed.
  const rtl::TStringList& tasks = shTasks.Strings();
  std::vector<std::pair<QString, QKeySequence>> wanted;
  for (int i = 0; i < tasks.Count(); ++i) {
    // The shortcut list holds a line only for a task that has a key, so a
    // task's key is found at its position among the shortcut lines.
    QKeySequence key;
    if (i < FUi->lbTaskShortCuts->count())
      key = QKeySequence(FUi->lbTaskShortCuts->item(i)->text());
    wanted.emplace_back(QString::fromStdString(tasks.Names(i)), key);
  }
  bool same = wanted.size() == FTaskActions.size();
  for (std::size_t i = 0; same && i < wanted.size(); ++i)
    same = FTaskActions[i]->text() == wanted[i].first &&
           FTaskActions[i]->shortcut() == wanted[i].second;
  if (!same) {
    // Deleting a QAction also takes it out of the menu and the toolbar, so neither needs clearing.
    for (QAction* action : FTaskActions) delete action;
    FTaskActions.clear();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      auto* action = new QAction(wanted[i].first, this);
      QString name = wanted[i].first;
      // Object names keep only ASCII letters and digits: a task called "Add / Edit" gets the name
      // actTaskAddEdit.
      name.remove(QRegularExpression("[^A-Za-z0-9]"));
      action->setObjectName("actTask" + name);
      action->setShortcut(wanted[i].second);
      // The position is captured by value and stays right because any change in the list's order
      // rebuilds the actions.
      const int index = static_cast<int>(i);
      connect(action, &QAction::triggered, this,
              GuardedSlot([this, index] { SelectTaskByIndex(index); }));
      FTasksMenu->addAction(action);
      FTasksToolBar->addAction(action);
      FTaskActions.push_back(action);
    }
  }
  // Done even when nothing was rebuilt: new actions start enabled, and they must follow a task
  // list that is disabled during an edit.
  for (QAction* action : FTaskActions) action->setEnabled(FUi->lbTasks->isEnabled());
  FTasksMenu->menuAction()->setEnabled(!FTaskActions.empty());
}

bool TQVMainForm::PreferencesAvailable() const {
  // A dialog that stores options while a record is edited would reload the
  // task form under the edit.
  return FMode == TMode::mViewMode && !LoginForUpdates();
}

void TQVMainForm::AfterFormUpdateUI() { UpdateMainActions(); }

// Works out every state afresh from the log-in, the rights and FMode, so it can be called at any
// time and has to be called after any of these changes. Log-in, closing, the dialogs and the
// hosted form's updates all end here.
void TQVMainForm::UpdateMainActions() {
  Enable(*this, "EditPreferencesAction", PreferencesAvailable());
  Enable(*this, "actFileMaintDataOptimize", IsAuthAdmin() && IsDatabaseConnected());
  const bool connected = IsDatabaseConnected();
  // Cleared before CanViewReports is asked below, so that no report right named earlier is still
  // set when the report items get their state.
  if (TZinIbxAuthDataModule* rights = FContext->Rights()) rights->SetViewReportRightName("");
  Enable(*this, "FileNewAction", !LoginForUpdates());
  Enable(*this, "FileOpenAction", true);
  Enable(*this, "FileCloseAction", connected);
  Enable(*this, "FileAdminSystemEventEntriesAction", connected);
  Enable(*this, "FileMaintBackupAction", connected);
  Enable(*this, "FileMaintRestoreAction", CanPerformRestore());
  Enable(*this, "FileMaintRunSQLScriptAction", connected && IsAuthAdmin());
  Enable(*this, "HelpCheckForUpdatesAction", CanCheckforUpdates());
  Enable(*this, "HelpWelcomeAction", true);
  // Help opens the support web site once an address is set for it.
  Enable(*this, "HelpTopicsAction", !SupportWebSite().empty());
  const bool reports = CanViewReports();
  // An item whose form this program does not hold stays disabled rather than
  // failing when chosen.
  auto built = [](const char* class_name) { return FindFormClass(class_name) != nullptr; };
  actImportFinData->setEnabled(connected && !LoginForUpdates() && built("TQVImportWizardForm"));
  actImportLongLat->setEnabled(reports && !LoginForUpdates() &&
                               built("TQVMGWLongLatImportWizardForm"));
  actImportESRI->setEnabled(!LoginForUpdates() && built("TQVEsriImportWizardForm"));
  actImportFinData->setVisible(true);
  actImportLongLat->setVisible(true);
  // The ESRI import is hidden altogether without the ESRI services, whereas the other two imports
  // stay visible and are only disabled.
  actImportESRI->setVisible(CanUseEsriServices());
  actFileAdminFieldDefs->setEnabled(CanEditPrefs() && built("TQVUserFieldDefsForm"));
  FUi->lbReports->setEnabled(reports);
  UpdateQuickSearchAction();
  for (QAction* action : {actReportsGraves, actReportsContacts, actReportsOccupants,
                          actReportsCemeterySetup, actReportsCustom})
    action->setEnabled(reports);
  // While a record is edited or a second task form is open, the lists keep the state they have;
  // enabling them here would undo what SetMode did.
  if (FMode == TMode::mViewMode && !GetSecondaryFormsLoaded()) SetTaskListsEnabled(CanViewOrEdit());
}

// Asks only in edit and add mode. No is the default, and any answer but Yes, such as closing the
// dialog, keeps the window open.
bool TQVMainForm::FormCloseQuery() {
  if (FMode != TMode::mEditMode && FMode != TMode::mAddMode) return true;
  MessageDialogRequest request;
  request.text =
      "You are currently editing a record.  If you close the application now, you will lose your "
      "changes.  Do you want to close the application and lose your changes?";
  request.dlg_type = TMsgDlgType::mtWarning;
  request.buttons = TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
  request.caption = "Warning";
  request.default_button = TMsgDlgBtn::mbNo;
  if (InstalledDialogService().MessageDialog(request) != mrYes) return false;
  // The edit is given up at this point: back in view mode, the steps that follow no longer find a
  // record being edited, and asking again returns true without a question.
  SetMode(TMode::mViewMode);
  return true;
}

void TQVMainForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // An exception must not travel out through Qt's event handling. It is shown instead, and the
  // window still closes even if closing the database failed.
  try {
    FileCloseActionExecute();
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
  TZINMainForm::closeEvent(event);
}

// Sees the events of the whole application, hence the test that the widget belongs to this window:
// keys pressed in a dialog never select a task. Code 0, a key without a number, is not looked up.
bool TQVMainForm::eventFilter(QObject* watched, QEvent* event) {
  // A key a shortcut takes is consumed, so that a press travelling up from
  // the focused control through its parents selects the task once.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (const int code = WindowsKeyCode(*key); code != 0 && FormKeyDown(code)) return true;
  }
  return TZINMainForm::eventFilter(watched, event);
}

// Compares the key with the value of each shortcut line and takes the line's position as the
// task's. A line with the value 113 answers to F2, since WindowsKeyCode gives 112 + 1. The loop
// does not stop at a match: if two lines share a key, both selections are queued and the later one
// is run last.
bool TQVMainForm::FormKeyDown(int key_code) {
  const rtl::TStringList& shortcuts = shTaskShortcuts.Strings();
  bool handled = false;
  for (int i = 0; i < shortcuts.Count(); ++i) {
    bool ok = false;
    const int code = QString::fromStdString(shortcuts.ValueFromIndex(i)).trimmed().toInt(&ok);
    // A key code that is no decimal number never matches a key.
    if (ok && code == key_code) {
      SelectTaskByIndex(i);
      handled = true;
    }
  }
  return handled;
}

void TQVMainForm::SelectTaskByIndex(int index) {
  QListWidget* tasks = FUi->lbTasks;
  const bool can_focus = tasks->isEnabled() && tasks->isVisible();
  if (can_focus) {
    tasks->setFocus();
    // The control being left may refuse to give up the focus, for example over an entry it does
    // not accept; the task is then not changed. A list that cannot take the focus skips this test.
    if (window()->focusWidget() != tasks) return;
  }
  // Queued, so that the key press or menu click is finished before the task form, and perhaps the
  // control that sent the event, is replaced. Qt drops the call if the window is destroyed first.
  QMetaObject::invokeMethod(
      this, [this, index] { GuardedSlot([this, index] { WMSelectTask(index); })(); },
      Qt::QueuedConnection);
}

void TQVMainForm::WMSelectTask(int index) {
  // Asked again because the list may have been disabled between the queueing and this call.
  if (!FUi->lbTasks->isEnabled()) return;
  FUi->lbTasks->setCurrentRow(index);
  FUi->lbTaskShortCuts->setCurrentRow(index);
  // Setting the current row by code does not send itemClicked, so the click handler is called
  // directly.
  lbTasksClick(index);
}

// Only queues the result. The poller's call returns before WMUpdateQueueResult runs, in the
// window's thread, and the timer is not restarted from within a poll.
void TQVMainForm::PostUpdateQueueResult(int result) {
  QMetaObject::invokeMethod(
      this, [this, result] { GuardedSlot([this, result] { WMUpdateQueueResult(result); })(); },
      Qt::QueuedConnection);
}

void TQVMainForm::tmrPollQueueTimer() {
  // Between log-ins there may be no data module or no poller; the tick then does nothing and no
  // further poll is arranged.
  if (cem::TCEMDataModule* module = FContext->DataModule();
      module != nullptr && module->UpdateQueueProcessor())
    module->UpdateQueueProcessor()->PollUpdateQueue();
}

// Decides from the poller's end code whether polling goes on. Code 0 ends it and restores the
// notice, 1 polls again after a second, 2 after a longer, varying wait. Any other code leaves the
// timer stopped and the message as it stands.
void TQVMainForm::WMUpdateQueueResult(int result) {
  tmrPollQueue->stop();
  switch (result) {
    case 0:
      SetStatusPanel(4, FPanel4Notice);
      break;
    case 1:
      SetStatusPanel(4, "Updating ESRI GDB");
      DebugTrace("retrigger poller");
      tmrPollQueue->start(1000);
      break;
    case 2: {
      SetStatusPanel(4, "Updating ESRI GDB [retry]");
      DebugTrace("retrigger poller for retry");
      std::uniform_int_distribution<int> extra(0, 999);
      // Waits 1000 to 1999 milliseconds; an extra of 250 gives 1250. The random part keeps
      // programs that retry on the same database from staying in step.
      tmrPollQueue->start(1000 + extra(FRandom));
      break;
    }
    default:
      break;
  }
}

void TQVMainForm::OpenDatabase(bool use_schema_manager) {
  // The schema script (cem.sql, which ships in the program's data folder) is
  // run only when it ships; a database made by scripts/make-database records
  // that it is already at the script's revision.
  const std::filesystem::path folder = PlatformEnvironment::ProgramDataFolder();
  // Besides cem.sql, a section "cem Schema Manager" in the application INI is enough. With
  // neither, the database is opened without the schema manager whatever the caller asked; a
  // caller's false is never turned into true.
  const bool scripts = std::filesystem::exists(folder / (AppSchemaID + ".sql")) ||
                       (AppIniOpen() && AppIni().SectionExists(AppSchemaID + " Schema Manager"));
  TZINMainForm::OpenDatabase(use_schema_manager && scripts);
}

// Prepares the data module without connecting it. The poller factory has to be in place before
// AfterFileOpen calls ConnectToData, as the poller is made during that call.
void TQVMainForm::DatabaseOpened() {
  cem::TCEMDataModule& module = FContext->NeedDataModule();
  // The grids keep each person's column layout in the user's options while
  // this window's database is open.
  SetGridLayoutDatabaseCheck([this] { return IsDatabaseConnected(); });
  module.AssignConnectionString(ParamsList());
  cem::SetDesktopEntryClasses(FContext->Store());
  cem::SetReportEntryClasses(FContext->Store());
  // The data module makes the poller when it connects; its end codes reach
  // this window's poll timer as queued calls, as window messages would.
  module.SetUpdateQueuePollerFactory([this]() -> std::unique_ptr<cem::IQVUpdateQueuePoller> {
    cem::TStorage& store = FContext->Store();
    // The map cache gets its store before the poller is made, so that a poll finds maps of this
    // database. CloseCemeteryData clears the cache again.
    cem::MapSourceCache().SetStore(&store);
    auto poller = std::make_unique<cem::TQVUpdateQueuePoller>(store);
    poller->SetMainWindowPost([this](int end_code) { PostUpdateQueueResult(end_code); });
    return poller;
  });
}

std::string TQVMainForm::GetLoggedInUserName() const {
  // A log-in for updates has a fixed name and does not ask the store; without a data module the
  // name is empty.
  if (LoginForUpdates()) return "UPGRADE";
  return FContext->DataModule() != nullptr ? FContext->Store().CurrentUser() : std::string();
}

void TQVMainForm::AfterFileOpen() {
  TZINMainForm::AfterFileOpen();
  // The map options of the user who logged in (which the option sync may
  // just have given a new user) are read afresh on their first use.
  cem::FreeEsriUserOptions();
  try {
    cem::TCEMDataModule& module = FContext->NeedDataModule();
    // Everything below reads the store, so the connection comes first. Tasks and actions are then
    // loaded a second time, after the constructor's, because they now depend on the user who
    // logged in.
    module.ConnectToData();
    // The task forms opened below fill their lookup lists from the session.
    cem::TQVComboObservers::GiveStore(&FContext->Store());
    cem::QVReqAlerts().LoadData(FContext->Store());
    LoadPrimaryTasks();
    UpdateMainActions();
    ShowOverview();
    SetStatusPanel(2, GetLoggedInUserName());
    cem::LoadStatusCache(FContext->Store());
    cem::TQVComboObservers::RegisterObservers(FContext->Store());
    SetWebsiteLinksNavBar(UserOptions().ShowGridNavBar());
    SetReportPreferenceRights();
    QApplication::processEvents();
    // A child of the window, so that the window's tests can see it run.
    FContext->NeedEventPump(this).Start();
    if (cem::IQVUpdateQueuePoller* poller = module.UpdateQueueProcessor()) {
      // A map that cannot be opened is told, but does not undo the log-in.
      try {
        poller->SetProcessESRIUpdates(true);
      } catch (const std::exception& e) {
        HandleApplicationException(e);
      }
    }
  } catch (...) {
    // A log-in that fails halfway is undone as a whole, so that no pump, observer or open store is
    // left behind, and the error goes on to the caller.
    CloseDatabase();
    throw;
  }
  // The schema scripts log what their checks found; a finding is told once
  // the person is logged in, and a failure to read it does not undo the log-in.
  try {
    cem::TCEMAfterSchemaDialogExec(FContext->Store()).Execute();
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
}

// The cemetery data goes first, while the connection it was read through is still open; the base
// closes that connection afterwards. CloseDatabaseOnExit keeps the same order.
void TQVMainForm::CloseDatabase() {
  CloseCemeteryData();
  TZINMainForm::CloseDatabase();
}

void TQVMainForm::CloseDatabaseOnExit() {
  CloseCemeteryData();
  TZINMainForm::CloseDatabaseOnExit();
}

// Stops what works on the store (pump, observers, poller) before the data is closed, and releases
// the task forms before the store closes under them. It also runs after a failed log-in or with
// nothing open, hence the checks for a missing module, pump or poller.
void TQVMainForm::CloseCemeteryData() {
  cem::TCEMDataModule* module = FContext->DataModule();
  if (module != nullptr) {
    if (cem::TCEMEventPump* pump = FContext->EventPump()) pump->Stop();
    cem::TQVComboObservers::UnregisterObservers();
    if (cem::IQVUpdateQueuePoller* poller = module->UpdateQueueProcessor())
      poller->SetProcessESRIUpdates(false);
    module->CloseData();
  }
  // The map sources of this database go with it; a map that failed to open
  // may open again after the next log-in.
  cem::MapSourceCache().Clear();
  cem::SetMapFunctionalityDisabled(false);
  ReleaseTaskForms();
  // Closing drops the store's working cache, changes not saved included.
  if (module != nullptr && FContext->Store().Active()) FContext->Store().Close();
  cem::QVReqAlerts().Clear();
  // The released forms leave the panel empty, so the overview is opened again, now without a
  // database behind it.
  ShowOverview();
  cem::ClearStatusCache();
  SetStatusPanel(2, kLoggedOut);
  tmrPollQueue->stop();
  // Comes before UpdateMainActions, which reads FMode: in edit mode it would leave the task lists
  // and the preferences disabled.
  SetMode(TMode::mViewMode);
  UpdateMainActions();
}

// Saves first, so that the pending record is stored before the models are pushed. Each push needs
// the pop in AfterPreferences, which asks again whether the store is active; the store must
// therefore not be opened or closed in between.
void TQVMainForm::BeforePreferences() {
  SaveBeforeToolWindowOpen();
  if (cem::TStorage& store = FContext->Store(); store.Active()) store.PushModels();
}

void TQVMainForm::AfterPreferences() {
  if (cem::TStorage& store = FContext->Store(); store.Active()) store.PopModels();
  ReloadAfterToolWindowUpdateWithInvalidate(false);
  UpdateMainActions();
}

void TQVMainForm::EditPreferencesActionExecute() {
  BeforePreferences();
  // BeforePreferences stays outside the block: the push is its last step, so if it throws there is
  // nothing to pop. Inside the block the dialog is destroyed before AfterPreferences runs, after
  // an error as well as after a normal end.
  try {
    const TFormClass& form_class = GetFormClass("TQVPreferencesForm");
    std::unique_ptr<QWidget> form(form_class.create(this));
    auto* dialog = qobject_cast<TZinSecondaryForm*>(form.get());
    if (dialog != nullptr && dialog->ShowModal() == mrOk) {
      FormUpdateUIActionExecute();
      // The accepted preferences may change which reports belong to a form, so the report list is
      // read again for the class name the hosted form carries as a property.
      if (QWidget* hosted = TaskForm())
        LoadReportsForForm(hosted->property("zinFormClass").toString().toStdString());
    }
  } catch (...) {
    AfterPreferences();
    throw;
  }
  AfterPreferences();
}

void TQVMainForm::HelpTopicsActionExecute() {
  const std::string address = SupportWebSite();
  if (address.empty()) return;
  {
    HourglassCursor hourglass;
    OpenInBrowser(address);
  }
  FormUpdateUIActionExecute();
}

// Makes the form, shows it and destroys it on return; true only when it was accepted. A widget
// that is neither a secondary form nor a QDialog is never shown and counts as cancelled.
bool TQVMainForm::ShowRegisteredModal(const std::string& class_name) {
  const TFormClass& form_class = GetFormClass(class_name);
  std::unique_ptr<QWidget> form(form_class.create(this));
  if (auto* dialog = qobject_cast<TZinSecondaryForm*>(form.get()))
    return dialog->ShowModal() == mrOk;
  if (auto* dialog = qobject_cast<QDialog*>(form.get())) return dialog->exec() == QDialog::Accepted;
  return false;
}

void TQVMainForm::RunImport(const std::string& class_name) {
  cem::TStorage* store = &FContext->Store();
  // Remembered from before the import, so that the pops below match the push even if the import
  // changes whether the store is active.
  const bool scoped = store->Active();
  if (scoped) store->PushModels();
  try {
    SaveBeforeToolWindowOpen();
    if (ShowRegisteredModal(class_name)) FormUpdateUIActionExecute();
  } catch (...) {
    if (scoped) store->PopModels();
    throw;
  }
  // The models are popped before the reload, so the task form is not refilled from the import's
  // own set. The reload follows a cancelled import too; after an exception only the pop is made.
  if (scoped) store->PopModels();
  ReloadAfterToolWindowUpdateWithInvalidate(false);
  UpdateMainActions();
}

void TQVMainForm::ShowSaveError(const std::string& user_text, const std::string& system_text) {
  // The lock is lifted while the dialog is open, so that it can be seen and used, and is taken
  // again on both ways out; a missing relock would leave the caller's lock and unlock calls
  // unbalanced.
  ZinLockWindow().UnlockForDialog();
  try {
    TZINExceptionDialogForm dialog(this);
    ExceptionDialogInput input;
    input.friendly_text = user_text;
    input.system_error = system_text;
    dialog.Fill(input);
    dialog.exec();
  } catch (...) {
    ZinLockWindow().RelockAfterDialog();
    throw;
  }
  ZinLockWindow().RelockAfterDialog();
}

}  // namespace zin
