/*
 * Drives a record task form through browsing, editing, saving, cancelling and deleting on top of
 * the framework's roll-up form, and keeps a registry that creates such forms by name. Most
 * overrides run the base step and add their own before or after it, so that order matters. The
 * list position passes through FOldListIndex and FPkValue: SaveListPosition fills them before data
 * is reloaded, and RestoreListPosition or RepositionAfterDelete reads them afterwards. FInEditMode
 * and FIsCancelling carry the state of the current edit between the action handlers and the store
 * steps. Writes and cancels go to the store that Store() picks at the time of the call.
 */
#include "cem/ui/base/CEMBusinessRollupFrm.h"

#include <QAction>
#include <QPalette>
#include <algorithm>
#include <map>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMAppContext.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/ui/base/CEMRequiredAlertRules.h"
#include "cem/ui/base/QVRequiredAlertTabOrderExecUnit.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ddl/ZinExposePK.h"
#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZINTypes.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinLockWindow.h"

namespace cem {

namespace {

constexpr const char* kRecordLeftPageMsg =
    "The record that was just saved is no longer within the search results for this page. The "
    "first record for this page will be displayed instead.";

// The map is a local static, built on the first call, so a registration that runs during static
// initialization still finds it constructed.
std::map<std::string, TCEMTaskFormFactory>& TaskFormClasses() {
  static std::map<std::string, TCEMTaskFormFactory> classes;
  return classes;
}

// Looks the action up by object name among all descendants of the form. A missing name throws, so
// callers can use the reference without a check.
QAction& Act(const QObject& form, const char* name) {
  auto* action = form.findChild<QAction*>(name);
  if (action == nullptr) throw rtl::EAssertionFailed(std::string("no action named ") + name);
  return *action;
}

// Gives nullptr both for missing rules and for rules whose data is not a TCustomModel, so one test
// by the caller covers both.
zin::TCustomModel* ModelOf(const zin::TZINBusinessRules* rules) {
  return rules == nullptr ? nullptr : dynamic_cast<zin::TCustomModel*>(rules->Data());
}

}  // namespace

// `count` is the number of rows left after the delete. With old_index 4 and count 4 (the last of
// five rows went), rdNext gives min(4, 3) = 3 and rdPrior gives 3. An empty list still gives 0 for
// rdFirst, and rdNext gives -1 for old_index 0, so the caller must check the range before
// selecting.
int RowAfterDelete(TCEMRepositionOnDelete reposition, int old_index, int count) {
  switch (reposition) {
    case TCEMRepositionOnDelete::rdFirst:
      return 0;
    case TCEMRepositionOnDelete::rdPrior:
      if (old_index == -1) return -1;
      return std::max(old_index - 1, 0);
    case TCEMRepositionOnDelete::rdNext:
      if (old_index == -1) return -1;
      return std::min(old_index, count - 1);
  }
  return 0;
}

TCEMBusinessRollupForm::TCEMBusinessRollupForm(QWidget* parent, bool as_secondary_form)
    : TZinViewBusinessRollupForm(parent, as_secondary_form),
      FReqAlertTab(std::make_unique<TQVReqAlertTabOrder>()) {
  Act(*this, "actSave").setText("&Save");
  Act(*this, "actCancel").setText("&Cancel");
  Act(*this, "actNew").setText("&New");
  Act(*this, "actEdit").setText("E&dit");
  Act(*this, "actDelete").setText("Dele&te");
}

TCEMBusinessRollupForm::~TCEMBusinessRollupForm() = default;

// The host is looked up on each call, so a main window handed over after construction is taken
// into account.
AppContext* TCEMBusinessRollupForm::Context() const {
  const auto* host = dynamic_cast<const ICEMTaskFormHost*>(MainForm());
  return host != nullptr ? host->Context() : nullptr;
}

TStorage& TCEMBusinessRollupForm::Store() const {
  if (AppContext* context = Context()) return context->Store();
  TStorage* store = CemStorage();
  if (store == nullptr) throw rtl::EAssertionFailed("TCEMBusinessRollupForm: no data store");
  return *store;
}

void TCEMBusinessRollupForm::FormCreate() {
  TZinViewBusinessRollupForm::FormCreate();
  FReqAlertTab->SetForm(this);
  FReqAlertTab->Execute();
  FOldListIndex = -1;
  FPkValue = -1;
  FInEditMode = false;
  SetInvalidateViewServicesOnReloadTool(false);
}

void TCEMBusinessRollupForm::SetQuickSearchForm(zin::TQVQuickSearchForm* form) {
  FQuickSearchForm = form;
  if (form != nullptr) form->SetRelatedForm(this);
}

// Modes and actions.

void TCEMBusinessRollupForm::SetFilter(const std::string& value) {
  // Held until the end of the function, so the lock spans both the filter change and the return to
  // view mode.
  zin::ScreenLock lock;
  TZinViewBusinessRollupForm::SetFilter(value);
  SetEditMode(false);
}

void TCEMBusinessRollupForm::SetEditMode(bool edit_mode) {
  TZinViewBusinessRollupForm::SetEditMode(edit_mode);
  UpdateBoundUI();
  // This override only ever disables the roll-out. A secondary form keeps it disabled in view mode
  // too, since it shows a single record.
  if (edit_mode || DisplayedAsSecondaryForm()) Rollout()->setEnabled(false);
  if (DisplayedAsSecondaryForm()) Act(*this, "actCancel").setText("&Back");
  RequiredAlertColors().SetTheColors(Workspace(), edit_mode);
}

void TCEMBusinessRollupForm::UpdateBoundUI() { Binder().UpdateUI(); }

void TCEMBusinessRollupForm::SetControlsEditMode(bool edit_mode) {
  TZinViewBusinessRollupForm::SetControlsEditMode(edit_mode);
  if (BindToViewService() == nullptr) return;
  // The model's read-only flag follows the controls, so both change together. Rules without a
  // TCustomModel are passed over.
  if (zin::TCustomModel* model = ModelOf(BindToViewService()->BusinessRules())) {
    model->SetModelReadonly(!edit_mode);
  }
}

// The main window's mode is set before the base action runs, so code reached from there already
// sees add mode through Mode().
void TCEMBusinessRollupForm::actNewExecute() {
  SetMainFormMode(zin::TMode::mAddMode);
  FInEditMode = true;
  TZinViewBusinessRollupForm::actNewExecute();
}

void TCEMBusinessRollupForm::actEditExecute() {
  SetMainFormMode(zin::TMode::mEditMode);
  FInEditMode = true;
  TZinViewBusinessRollupForm::actEditExecute();
  if (BindToViewService() == nullptr) return;
  // AfterEdit comes last, when the base action has finished and the form is already in edit mode.
  if (zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules()) rules->AfterEdit();
}

void TCEMBusinessRollupForm::actSaveExecute() {
  FIsCancelling = false;
  TZinViewBusinessRollupForm::actSaveExecute();
}

void TCEMBusinessRollupForm::actCancelExecute() {
  // Stays set until the next actSaveExecute. RestoreListPosition reads it to leave out the warning
  // when the record is not found, since a cancelled record need not be in the list.
  FIsCancelling = true;
  auto disable_on_empty_list = [this] {
    if (HasListRows()) return;
    Act(*this, "actEdit").setEnabled(false);
    Act(*this, "actDelete").setEnabled(false);
  };
  // The actions are adjusted on both paths: a cancel that throws can also leave an empty list,
  // where Edit and Delete have no record to work on.
  try {
    TZinViewBusinessRollupForm::actCancelExecute();
  } catch (...) {
    disable_on_empty_list();
    throw;
  }
  disable_on_empty_list();
}

void TCEMBusinessRollupForm::ReloadAfterErrorAsSecondaryForm() {
  UpdateNavigationActions(false);
  // Edit and add mode both count as editing here; any other mode brings the controls back to
  // viewing.
  const zin::TMode mode = Mode();
  SetEditMode(mode == zin::TMode::mEditMode || mode == zin::TMode::mAddMode);
}

// Saving and cancelling.

void TCEMBusinessRollupForm::BeforeSave() {
  // The saved record is found again by its key, wherever the save puts it.
  if (ZINListView().ListViewAssigned()) ZINListView().SetSelectedItemIndex(-1);
  // A descendant stops the save by throwing here, before the base step runs.
  ValidateForm();
  TZinViewBusinessRollupForm::BeforeSave();
}

void TCEMBusinessRollupForm::DoPrepareSave() {
  TZinViewBusinessRollupForm::DoPrepareSave();
  Binder().UpdateBR();
}

void TCEMBusinessRollupForm::BeforeApplyUpdates() {
  TZinViewBusinessRollupForm::BeforeApplyUpdates();
  // Runs before the write, while the mode still tells a new record from an edited one.
  if (Mode() == zin::TMode::mAddMode) AddNewRecordToSearch();
}

void TCEMBusinessRollupForm::InternalApplyUpdates() {
  Store().ApplyUpdates();
  // Only a write that went through ends the editing: after a failure the
  // person's changes are still pending and the next save checks them again.
  FInEditMode = false;
}

void TCEMBusinessRollupForm::InternalCancelUpdates() {
  // Cleared before the store call, the reverse of InternalApplyUpdates: editing counts as ended
  // even if CancelUpdates throws.
  FInEditMode = false;
  Store().CancelUpdates();
}

void TCEMBusinessRollupForm::AfterSave() {
  TZinViewBusinessRollupForm::AfterSave();
  // The link is a QPointer, which turns null when the quick-search form is destroyed, so this test
  // also covers a form that has since gone.
  if (FQuickSearchForm != nullptr) FQuickSearchForm->ReloadControls();
}

// The list position.

void TCEMBusinessRollupForm::SaveListPosition() {
  TZinViewBusinessRollupForm::SaveListPosition();
  zin::TZinBusinessRollupListView& list = ZINListView();
  FOldListIndex = list.ListViewAssigned() ? list.SelectedItemIndex() : -1;
  FPkValue = -1;
  zin::IZinBoundViewService* bound = BindToViewService();
  // Without rules on the bound service the key stays -1, and a later restore can go by the row
  // index alone.
  if (bound != nullptr && bound->BusinessRules() == nullptr) return;
  const zin::TCustomModel* model = nullptr;
  // In add mode the selected row is not the new record, so the key comes from the bound rules. The
  // same source serves when no row is selected, as after BeforeSave cleared the selection.
  if (FOldListIndex == -1 || Mode() == zin::TMode::mAddMode) {
    model = bound == nullptr ? nullptr : ModelOf(bound->BusinessRules());
  } else {
    model = list.SelectedData(FOldListIndex);
  }
  if (const auto* exposed = dynamic_cast<const zin::IZinExposePK*>(model)) {
    FPkValue = exposed->ExposedPK();
  }
}

void TCEMBusinessRollupForm::RestoreListPosition() {
  TZinViewBusinessRollupForm::RestoreListPosition();
  zin::TZinBusinessRollupListView& list = ZINListView();
  // The selection was cleared before a save; the remembered key still finds
  // the saved record.
  const bool selected = list.ListViewAssigned() && list.SelectedItemIndex() >= 0;
  // Nothing can be restored without rows, or when neither a selection nor a key is known; the list
  // is then opened for the person to choose.
  if (!HasListRows() || (!selected && FPkValue == -1)) {
    ExpandList();
    return;
  }
  bool found = true;
  // With no selection the key alone is enough to search. With a selection, a selected row without
  // data skips the search and the old index is used.
  const bool has_model = !selected || list.SelectedData(-1) != nullptr;
  if (has_model && FPkValue != -1) {
    found = false;
    for (int row = 0; row < list.ItemCount(); ++row) {
      const auto* exposed = dynamic_cast<const zin::IZinExposePK*>(list.SelectedData(row));
      if (exposed != nullptr && exposed->ExposedPK() == FPkValue) {
        FOldListIndex = row;
        found = true;
        break;
      }
    }
  }
  // The remembered key is not among the loaded rows, so the first row is taken. After a cancel,
  // the old index is kept and nothing is shown.
  if (!found && !FIsCancelling) {
    FOldListIndex = 0;
    WarnRecordLeftPage();
  }
  // The list may have shrunk since the index was saved: index 7 with 5 rows becomes 4, and -1
  // becomes 0. The clamp needs at least one row, which the HasListRows test above provides.
  FOldListIndex = std::clamp(FOldListIndex, 0, list.ItemCount() - 1);
  SelectRow(FOldListIndex);
}

void TCEMBusinessRollupForm::WarnRecordLeftPage() {
  zin::TZinLockWindow& lock = zin::ZinLockWindow();
  lock.UnlockForDialog();
  // The lock is taken again on both paths, so each unlock is matched even if the dialog throws.
  try {
    zin::ShowWarningDialog(kRecordLeftPageMsg);
  } catch (...) {
    lock.RelockAfterDialog();
    throw;
  }
  lock.RelockAfterDialog();
}

void TCEMBusinessRollupForm::ReloadFromFilter() {
  FPager.LoadFirst(*ViewService(), [this] { ViewService()->Filter(Filter(), ""); });
  ViewService()->First();
}

void TCEMBusinessRollupForm::ResizeRollout() {
  // The roll-out's width follows the form through the layout.
  TZinViewBusinessRollupForm::ResizeRollout();
}

void TCEMBusinessRollupForm::AfterNavigate() {
  TZinViewBusinessRollupForm::AfterNavigate();
  if (ZINListView().ListViewAssigned()) SaveListPosition();
  UpdateNavigationActions(false);
}

void TCEMBusinessRollupForm::AfterItemSelected() {
  TZinViewBusinessRollupForm::AfterItemSelected();
  // The bound service must be moved to the selected row first; otherwise the controls would be
  // filled from the previous record.
  SyncBoundViewService();
  Binder().UpdateUI();
}

void TCEMBusinessRollupForm::AfterRolloutCollapse() {
  // Remembers the row so that AfterRolloutExpand can select it again.
  FOldListIndex = ZINListView().SelectedItemIndex();
  Act(*this, "actDelete").setVisible(true);
}

void TCEMBusinessRollupForm::AfterRolloutExpand() {
  zin::TZinBusinessRollupListView& list = ZINListView();
  if (list.ListViewAssigned() && FOldListIndex != -1 && HasListRows() &&
      list.ItemCount() > FOldListIndex) {
    list.SetSelectedItemIndex(FOldListIndex);
  }
  // Delete is offered only while one record is shown.
  Act(*this, "actDelete").setVisible(false);
}

// Delete.

void TCEMBusinessRollupForm::actDeleteExecute() {
  zin::TZinBusinessRollupListView& list = ZINListView();
  if (!list.ListViewAssigned() || list.SelectedItemIndex() < 0) return;
  zin::TCustomModel* row = list.SelectedData(-1);
  if (row == nullptr || ViewService() == nullptr) return;
  // Moves the view service to the selected row, so that the rules fetched next act on that record.
  ViewService()->Find(*row);
  zin::TZINBusinessRules* rules = ViewService()->BusinessRules();
  if (rules == nullptr) return;
  rules->Delete();
  if (rules->DeleteResult() == zin::mrNo) return;

  ViewService()->ClearAdditionsToWhereClause();
  ClearSavedPage();
  // Must come before the reload: RepositionAfterDelete works from the index and key stored here.
  SaveListPosition();
  std::string failure;
  bool deleted = true;
  // The error is kept as text instead of leaving at once, so that the pending delete is cancelled
  // and the list is rebuilt before the caller hears of it.
  try {
    InternalApplyUpdates();
    AfterApplyUpdates();
  } catch (const std::exception& e) {
    deleted = false;
    failure = e.what();
  }
  if (!deleted) {
    InternalCancelUpdates();
    AfterCancelUpdates();
  }
  RepositionAfterDelete(deleted);
  DisplayCurrentItem();
  // Thrown last, when the form shows a consistent list and record again.
  if (!deleted) throw zin::EDeleteException(failure);
}

void TCEMBusinessRollupForm::RepositionAfterDelete(bool deleted) {
  ClearList();
  ReloadSavedPage();
  FillList();
  SetEditMode(false);
  ViewService()->First();
  zin::TZinBusinessRollupListView& list = ZINListView();
  if (!list.ListViewAssigned()) return;
  if (deleted) {
    // ItemCount is read after the refill, so it no longer includes the deleted row.
    const int row = RowAfterDelete(FRepositionOnDelete, FOldListIndex, list.ItemCount());
    if (row >= 0 && row < list.ItemCount()) SelectRow(row);
    list.SetFocusedItemIndex(row);
    // Replaces the deleted record's index and key with those of the new selection.
    SaveListPosition();
    if (FRepositionOnDelete != TCEMRepositionOnDelete::rdFirst) FocusList();
  } else {
    RestoreListPosition();
  }
  if (!HasListRows()) ExpandList();
}

// Secondary forms.

void TCEMBusinessRollupForm::DisplayAsSecondary(const TZinPKInfo& pk_info) {
  // Sets the field directly, so SetFilter and its own switch to view mode do not run before the
  // page is loaded.
  FFilter = pk_info.ToString();
  LoadFirstPage();
  FillList();
  CollapseList();
  UpdateNavigationActions(false);
  DisplayCurrentItem();
  SetEditMode(false);
  // The form first settles in view mode, then enters editing through the regular action, so
  // FInEditMode and AfterEdit are handled as for a click on Edit.
  if (Mode() == zin::TMode::mEditMode) actEditExecute();
  GreyRollout();
  const auto* host = dynamic_cast<const ICEMTaskFormHost*>(MainForm());
  if (const TCEMBusinessRollupForm* first = host == nullptr ? nullptr : host->FirstFormInList()) {
    const std::string caption = first->windowTitle().toStdString();
    Rollout()->SetDisabledCaption("Click 'Save' or 'Back' button to return to " + caption);
    Rollout()->SetCaption("Click 'Back' button to return to " + caption);
  }
  AfterDisplayAsSecondary();
}

void TCEMBusinessRollupForm::GreyRollout() {
  Rollout()->setEnabled(false);
  // The color is set for all palette groups, so it also holds in the disabled state; auto-fill
  // makes the widget paint its background from this palette.
  const QColor silver(0xC0, 0xC0, 0xC0);
  QPalette palette = Rollout()->palette();
  for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::Light,
                                   QPalette::Dark, QPalette::Midlight, QPalette::Mid}) {
    palette.setColor(QPalette::All, role, silver);
  }
  Rollout()->setPalette(palette);
  Rollout()->setAutoFillBackground(true);
}

// The registry of task form classes.

void RegisterTaskFormClass(const std::string& name, TCEMTaskFormFactory factory) {
  zin::TFormClass form_class;
  form_class.name = name;
  form_class.permits = [] { return true; };
  // Captures a copy of the factory, which must happen before the move into the map below. Forms
  // made through the framework's registry are never secondary.
  form_class.create = [factory](QWidget* owner) -> QWidget* { return factory(owner, false); };
  zin::RegisterFormClass(std::move(form_class));
  TaskFormClasses()[name] = std::move(factory);
}

void UnregisterTaskFormClass(const std::string& name) {
  zin::UnregisterFormClass(name);
  TaskFormClasses().erase(name);
}

TCEMBusinessRollupForm* CreateAsSecondaryForm(const std::string& name, QWidget* owner) {
  const auto found = TaskFormClasses().find(name);
  if (found == TaskFormClasses().end()) throw zin::EClassNotFound("Class " + name + " not found");
  // The caller gets a form owned by `owner` through the Qt parent, provided the factory passes the
  // parent on as its contract asks.
  return found->second(owner, true);
}

}  // namespace cem
