// The cemetery program's main window, over the framework's main window.
//
// After the log-in it opens the cemetery data store on the same database
// through the cemetery data module (one per window, made at the first log-in),
// loads the required-field rules, registers the lookup lists for their
// tables' database events (which it passes on between the person's actions)
// and lists the primary tasks the user's rights allow (application INI
// section "QVPrimaryTasks"). A task opens its form, found by class name in the
// form registry, in `FormPanel`; beside it the window lists the form's tools,
// view steps and reports. A record task form may open one secondary form over
// itself for one record; Save or Back of that form saves or cancels the whole
// stack. The log-out releases the task forms and closes the store again.
//
// The window's controls come from QVMainFrm.ui and stay private; tests find
// them by object name. The task forms it hosts are owned by `FormPanel` and
// listed, not owned, in the form list. The window owns the application
// context (DesktopContext) that its forms reach through ICEMTaskFormHost.
// UI thread only.
#pragma once

#include <QPointer>
#include <QTimer>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cem/rules/QVWorkspaceViews.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "cem/ui/masstools/QVToolWindowHost.h"
#include "commons/admin/ZINMainFrm.h"
#include "commons/utils/ZinStringHolder.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

class QLabel;
class QListWidget;
class QMenu;
class QToolBar;

namespace Ui {
class QVMainForm;
}  // namespace Ui

namespace cem {
class AppContext;
class IQVMassEditBackup;
class TQVFormList;
class TZinPKInfo;
}  // namespace cem

namespace zin {

class DesktopContext;
class TZINBusinessRollupForm;
class TZinFormPanel;

class TQVMainForm : public TZINMainForm,
                    public cem::ICEMTaskFormHost,
                    public cem::IQVToolWindowHost {
  Q_OBJECT

 public:
  explicit TQVMainForm(QWidget* parent = nullptr);
  ~TQVMainForm() override;
  TQVMainForm(const TQVMainForm&) = delete;
  TQVMainForm& operator=(const TQVMainForm&) = delete;

  // The form hosted in the form panel, or nullptr.
  QWidget* TaskForm() const;
  // The hosted form when it is a browse/edit form, else nullptr.
  TZINBusinessRollupForm* ActiveBusinessRollupForm() const;
  // Item 0 of the form list (the primary task form), or nullptr.
  cem::TCEMBusinessRollupForm* FirstFormInList() const override;
  const cem::TQVFormList& FormList() const { return *FFormList; }
  // The window's application context, handed to the forms it opens.
  cem::AppContext* Context() const override;
  std::string CurrentOpenedAliasName() const { return ParamsList().Values("ALIASNAME"); }
  bool InvalidateView() const { return FInvalidateView; }
  int NoteHintWidth() const { return FNoteHintWidth; }
  void SetNoteHintWidth(int value) { FNoteHintWidth = value; }
  bool DisplayBackgroundGradients() const { return false; }
  bool DisplayHeaderGradients() const { return false; }
  // Open tool windows: class name with the window as its object.
  rtl::TStringList& ToolWindows() { return FToolWindows; }

  void SetMode(TMode value) override;
  bool GetSecondaryFormsLoaded() const override;

  // The primary tasks of the application INI the user's rights allow.
  void LoadPrimaryTasks();
  // The tools, steps and reports of a form class.
  void LoadRelatedItems(const std::string& form_class_name);
  // Opens the registered class as the task form, or as a modal tool window.
  // Raises EClassNotFound for a name not registered.
  void LoadFormClassName(const std::string& form_class_name, bool as_tool_window);
  // Opens a record task form over the hosted one for one record; raises
  // EZinDetailedException when a secondary form is loaded already.
  void LoadSecondaryFormClassName(const std::string& form_class_name,
                                  const cem::TZinPKInfo& pk) override;
  // Replaces the hosted form by the class, filtered to one record.
  void LoadFormByClassNameAndFilterToRecordPK(const std::string& form_class_name,
                                              const cem::TZinPKInfo& pk);
  void CheckNoSecondaryForm() const;
  // True when no form is hosted, in view mode, or when the hosted form
  // agrees; a refusal is shown.
  bool CanLeaveTaskForm();
  // Hosts the overview form (when its class is registered).
  void ShowOverview();
  void UpdateMainActions();
  // Selects and clicks view step `view_nbr`.
  void SwitchToView(int view_nbr);
  // Line `index` of the step list; empty when there is none.
  std::string StepCaption(int index) const;
  void RemoveTool(const std::string& tool_name);
  void SetViewStepEnabled(const std::string& step_name, bool enable_it) override;
  bool GetViewStepEnabled(const std::string& step_name) const override;

  void SaveBeforeToolWindowOpen() override;
  void ReloadAfterToolWindowUpdate(bool set_view_tab) override;
  void ReloadAfterToolWindowUpdateWithInvalidate(bool set_view_tab);
  // Opens the mass edit wizard modally on the graves of `plot_ids` (all
  // graves of a range the person chooses when empty); refused with a
  // message for a user without the edit and edit-tools rights.
  void ShowMassEditToolForm(const std::vector<int>& plot_ids);

  // What the mass tools ask of the window (QVMainFrmMassTools.cpp).
  cem::TMode ToolHostMode() const override;
  QWidget* ToolHostActiveForm() const override { return TaskForm(); }
  std::string ToolHostAliasName() const override { return CurrentOpenedAliasName(); }
  void ToolHostSaveBeforeOpen() override { SaveBeforeToolWindowOpen(); }
  void ToolHostReload(bool invalidate_view) override;
  cem::IQVMassEditBackup* ToolHostBackup() override;
  cem::TStorage& ToolHostStore() override;
  void ApplyUpdatesForTaskForms() override;
  void CancelUpdatesForTaskForms() override;

  // Selects the primary task at `index` as its shortcut does: focuses the
  // task list, or posts the selection when the list cannot take the focus.
  void SelectTaskByIndex(int index);
  // What the update-queue poller reports after each poll (0 done, 1 more
  // work, 2 retry); handled on the UI thread after the current event.
  // Any thread may call it.
  void PostUpdateQueueResult(int result);

  // List clicks (also run by keys and tests).
  void lbTasksClick(int index);
  void lbToolsClick();
  void lbStepsClick();
  void lbReportsClick();
  // The hosted form's reports again (after the preferences changed them).
  void LoadReportsForForm(const std::string& form_class_name);
  // Runs a report template (mode "VIEW" or "EDIT") after the open forms
  // saved, then reloads them with their views invalidated.
  void RunReportAndReload(const std::string& file_name, const std::string& mode, bool skip_preview,
                          bool skip_filter_form, const rtl::TStringList* filters);

 protected:
  void OpenDatabase(bool use_schema_manager) override;
  void DatabaseOpened() override;
  void AfterFileOpen() override;
  void CloseDatabase() override;
  void CloseDatabaseOnExit() override;
  void AfterFormUpdateUI() override;
  bool PreferencesAvailable() const override;
  void EditPreferencesActionExecute();
  // Opens the support web site (application INI [General] SupportWebSite)
  // in the browser; raises when the browser cannot be started.
  void HelpTopicsActionExecute() override;

  virtual void BeforePreferences();
  virtual void AfterPreferences();
  virtual void BeforeTraversalForTaskForms();
  virtual void AfterTraversalForTaskForms();
  // Shows a save failure in the exception dialog; tests record it instead.
  virtual void ShowSaveError(const std::string& user_text, const std::string& system_text);

  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildActions();
  void BuildStatusBar();
  void ConnectLists();
  void TimerTimer();
  void tmrPollQueueTimer();
  void WMSelectTask(int index);
  void WMUpdateQueueResult(int result);
  void SetStatusPanel(int index, const std::string& text);
  bool FormCloseQuery();
  bool FormKeyDown(int key_code);
  void SetTaskListsEnabled(bool enabled);
  void SelectTaskCaption(const std::string& caption);
  void ReleaseTaskForms();
  void CloseCemeteryData();
  std::string GetLoggedInUserName() const;
  // Runs a modal form registered by name inside the store's nested scope.
  bool ShowRegisteredModal(const std::string& class_name);
  void RunImport(const std::string& class_name);
  // The Tasks menu and toolbar from the task list just loaded.
  void RebuildTaskActions();
  // Focuses the first edit of the quick search beside the hosted form (its
  // first control when it has no edit); nothing without a usable one.
  void FocusQuickSearch();
  // The quick-search action is offered while a quick search is hosted and
  // no record is being edited.
  void UpdateQuickSearchAction();

  // Task forms (QVMainFrmForms.cpp).
  void LoadForm(const std::string& class_name, bool as_tool_window);
  void OpenToolWindow(const std::string& class_name);
  bool CloseTaskForm();
  void CreateTaskForm(const std::string& class_name);
  void LoadQuickSearchFormClassName(const std::string& name);
  void ReleaseQuickSearchForm();
  void HostForm(QWidget* form);
  void ReleaseForm(QWidget* form, bool deferred = true);
  void ReleaseLastForm();
  void LinkQuickSearchForm(cem::TCEMBusinessRollupForm* form);
  void ReloadFailedForm(cem::TCEMBusinessRollupForm* form);
  // The user's report lines of a form into shReports and lbReports.
  void FillReportsList(const rtl::TStringList& user_lines);
  // The report selection dialog opened at `default_node`; runs the chosen report.
  void ChooseAndRunReport(const std::string& default_node);

  std::unique_ptr<Ui::QVMainForm> FUi;
  QLabel* FStatusPanels[5] = {};
  QTimer* Timer;
  QTimer* tmrPollQueue;
  QAction* actReportsGraves;
  QAction* actReportsContacts;
  QAction* actReportsOccupants;
  QAction* actReportsCemeterySetup;
  QAction* actReportsCustom;
  QAction* actImportFinData;
  QAction* actImportLongLat;
  QAction* actImportESRI;
  QAction* actFileAdminFieldDefs;
  // Ctrl+F: the hosted form's quick search takes the focus.
  QAction* actQuickSearch;
  // The primary tasks again as actions, with their keys: the Tasks menu and
  // the tasks toolbar show them, rebuilt with the task list.
  QMenu* FTasksMenu;
  QToolBar* FTasksToolBar;
  std::vector<QAction*> FTaskActions;

  bool FInvalidateView = false;
  rtl::TDateTime FTime = 0;
  rtl::TStringList FRelatedItems;
  rtl::TStringList FUserRelatedItems;
  rtl::TStringList FToolWindows;
  TMode FMode = TMode::mViewMode;
  std::unique_ptr<cem::TQVFormList> FFormList;
  int FNoteHintWidth = 0;
  std::string FPanel4Notice;

  TZinStringHolder shTasks;
  TZinStringHolder shTaskShortcuts;
  TZinStringHolder shTools;
  TZinStringHolder shSteps;
  TZinStringHolder shStepsEnabled;
  TZinStringHolder shReports;
  TZinStringHolder shReportFilter;

  // The store, the rights and the services the window's forms work with.
  std::unique_ptr<DesktopContext> FContext;
  // The workspace views the business rules ask for (the step list, the
  // hosted workspace's edit state): this window's, installed while it lives,
  // and the ones installed before it, put back when it goes.
  std::unique_ptr<cem::IQVWorkspaceViews> FWorkspaceViews;
  cem::IQVWorkspaceViews* FPreviousViews = nullptr;
  std::mt19937 FRandom{std::random_device{}()};
  std::unique_ptr<cem::IQVMassEditBackup> FMassEditBackup;
};

// Registers the desktop's own forms found by class name ("TQVPreferencesForm").
void RegisterDesktopForms();

}  // namespace zin
