/*
 * Drives a record task form: it loads one page of records at a time into a list, keeps the view
 * service's current record in step with the selected row, and swaps between the expanded list and
 * the detail area. Filters, column clicks and page steps go through the pager, then FillList
 * copies the service's records into the list and DisplayCurrentItem shows the selected one. The
 * order and filter strings are shared by all loads, so they must be set before a load starts. A
 * descendant hands over the view service first and sets the list form class afterwards, because
 * that call already runs the first search.
 */
#include "commons/ui/ZinBusinessRollupFrm.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <map>

#include "ui_ZinBusinessRollupFrm.h"

#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZinBusinessRollupActions.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/ui/ZinSetControlEditMode.h"

namespace zin {

namespace {

// A function-local static is built on first use, so the map exists even when a class registers
// itself during static initialization.
std::map<std::string, TListFormFactory>& ListFormClasses() {
  static std::map<std::string, TListFormFactory> classes;
  return classes;
}

}  // namespace

// Registering a name again replaces the earlier factory; list forms already created are not
// touched.
void RegisterListFormClass(const std::string& class_name, TListFormFactory factory) {
  ListFormClasses()[class_name] = std::move(factory);
}

// The limits are exclusive: a width of 1280 gives 60 and 1281 gives 80, while 1024 still gives 40.
int RecordsPerPageForWidth(int screen_width) {
  if (screen_width > 1280) return 80;
  if (screen_width > 1024) return 60;
  return 40;
}

TZINBusinessRollupForm::TZINBusinessRollupForm(QWidget* parent, bool as_secondary_form)
    : TZINCustomForm(parent, parent == nullptr ? Qt::Window : Qt::Widget),
      FUi(std::make_unique<Ui::ZinBusinessRollupForm>()),
      FZINListView(std::make_unique<TZinBusinessRollupListView>()),
      FDisplayedAsSecondaryForm(as_secondary_form) {
  // This creates the actions, so it must come before ConnectActions and before the set of borrowed
  // pointers is filled.
  FUi->setupUi(this);
  ConnectActions();
  actions_ = std::make_unique<BusinessRollupActions>(
      BusinessRollupActions::Set{FUi->actFirstPage, FUi->actPriorPage, FUi->actFirstRecord,
                                 FUi->actPriorRecord, FUi->actNextRecord, FUi->actLastRecord,
                                 FUi->actNextPage, FUi->actLastPage, FUi->actNew, FUi->actEdit,
                                 FUi->actDelete, FUi->actSave, FUi->actCancel},
      FUi->tbActions, this);
  FUi->Rollout->SetCaption("&List (Left-Click this header or press Alt-L to expand the list)");
  FUi->Rollout->OnExpand = [this] { RolloutExpand(); };
  FUi->Rollout->OnCollapse = [this] { RolloutCollapse(); };
  // Shown once a list form is set.
  FUi->Rollout->hide();
}

TZINBusinessRollupForm::~TZINBusinessRollupForm() {
  // The list's rows point into the page; the list goes first.
  FZINListView->Clear();
  FreeBusinessObjects();
}

void TZINBusinessRollupForm::ConnectActions() {
  // The handler is called through a member pointer, which dispatches virtually, so a descendant's
  // override of actSaveExecute and the like runs without connecting again. Exceptions end here
  // because Qt does not support them passing through its event loop.
  auto on = [this](QAction* action, void (TZINBusinessRollupForm::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] {
      try {
        (this->*handler)();
      } catch (const rtl::EAbort&) {
        // Already told: the validation dialogs showed what stops the save.
      } catch (const std::exception& e) {
        ShowMessageDialog(e.what(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
      }
    });
  };
  on(FUi->actFirstPage, &TZINBusinessRollupForm::actFirstPageExecute);
  on(FUi->actPriorPage, &TZINBusinessRollupForm::actPriorPageExecute);
  on(FUi->actFirstRecord, &TZINBusinessRollupForm::actFirstRecordExecute);
  on(FUi->actPriorRecord, &TZINBusinessRollupForm::actPriorRecordExecute);
  on(FUi->actNextRecord, &TZINBusinessRollupForm::actNextRecordExecute);
  on(FUi->actLastRecord, &TZINBusinessRollupForm::actLastRecordExecute);
  on(FUi->actNextPage, &TZINBusinessRollupForm::actNextPageExecute);
  on(FUi->actLastPage, &TZINBusinessRollupForm::actLastPageExecute);
  on(FUi->actNew, &TZINBusinessRollupForm::actNewExecute);
  on(FUi->actEdit, &TZINBusinessRollupForm::actEditExecute);
  on(FUi->actDelete, &TZINBusinessRollupForm::actDeleteExecute);
  on(FUi->actSave, &TZINBusinessRollupForm::actSaveExecute);
  on(FUi->actCancel, &TZINBusinessRollupForm::actCancelExecute);
}

TZINRollout* TZINBusinessRollupForm::Rollout() const { return FUi->Rollout; }

QWidget* TZINBusinessRollupForm::Workspace() const { return FUi->pnlWorkspace; }

QWidget* TZINBusinessRollupForm::HeaderArea() const { return FUi->pnlHeader; }

void TZINBusinessRollupForm::SetActiveFilterName(const std::string& name) {
  FActiveFilterName = name;
  actions_->SetActiveFilterName(name);
}

bool TZINBusinessRollupForm::CanSave() const { return actions_->CanSave(); }

void TZINBusinessRollupForm::FormCreate() {
  FRolloutCollapseCaption =
      "Detai&l View (Left-Click this header or press Alt-L to display the list)";
  FRolloutCollapseDisableCaption = "Detail View";
  FRolloutCollapseHeight = 22;
  FRolloutExpandHeight = 446;
  // A caption set before FormCreate is kept; the default only fills an empty one.
  if (FRolloutExpandCaption.empty()) {
    FRolloutExpandCaption = "%1 &List (Double-Click the %2 you wish to view/edit)";
  }
  FRolloutCollapseCaptionSub =
      "%1 View (Left-Click this header or press Alt-L to display the list)";
  sort_.Reset();
  TZINCustomForm::FormCreate();
}

void TZINBusinessRollupForm::SetViewService(std::unique_ptr<IZinBrowseViewService> service) {
  FViewService = std::move(service);
}

void TZINBusinessRollupForm::FreeBusinessObjects() { FViewService.reset(); }

// The list form and its controls.

void TZINBusinessRollupForm::SetListFormClassName(const std::string& name) {
  FListFormClassName = name;
  if (FListForm != nullptr) {
    // The list view is detached before its control's form is deleted, so it does not keep pointing
    // at a destroyed control.
    FZINListView->Attach(nullptr);
    delete FListForm;
    FListForm = nullptr;
  }
  if (name.empty()) return;
  FUi->Rollout->show();
  // An unknown name throws after the old list form is gone, which leaves the form without a list;
  // an empty name returns earlier and does the same without an error.
  const auto found = ListFormClasses().find(name);
  if (found == ListFormClasses().end()) {
    throw rtl::EAssertionFailed("TZINBusinessRollupForm: no list form class named " + name);
  }
  FListForm = found->second(this);
  FUi->Rollout->SetContentWidget(FListForm);
  // Changing the window flags hides a widget in Qt, so show() has to come after this.
  FListForm->setWindowFlags(Qt::Widget);
  FListForm->show();
  AfterListFormCreated(FListForm);
  BusinessRollupListEvents events;
  events.double_clicked = [this] { ListDblClick(); };
  events.clicked = [this] { ListClick(); };
  // Forced, so that the steps follow the selection even while Edit is disabled. A cleared
  // selection (-1) is ignored.
  events.selection_changed = [this] {
    if (FZINListView->SelectedItemIndex() >= 0) UpdateNavigationActions(true);
  };
  events.column_clicked = [this](int column) { ListColumnClick(column); };
  events.draw_row = [this](int row, QStyleOptionViewItem& option) {
    ListAdvancedCustomDrawItem(row, option);
  };
  AttachBusinessRollupList(FListForm, *FZINListView, this, this, events);
  InitialLoad();
}

// Runs once per list form, after the list is attached, since the default order comes from its
// columns. The order and the filter are settled before LoadFirstPage because ExecuteSearch reads
// both. LoadFirstPage tolerates a form without a view service, but HookQuestions then throws, so
// the service must be set by this point.
void TZINBusinessRollupForm::InitialLoad() {
  std::string message;
  GetColumnSortInfo(FDefaultOrderByColumn, FOrderByFieldName, message, FOrderByPropertyName);
  if (!sort_.Ascending() && FViewService != nullptr) {
    FOrderByFieldName = FViewService->ReverseSortOrder(FOrderByFieldName);
  }
  ResetFilter();
  LoadFirstPage();
  HookQuestions();
  FillList();
  ExpandList();
  DisplayCurrentItem();
}

void TZINBusinessRollupForm::HookQuestions() {
  if (FViewService == nullptr) throw rtl::EAssertionFailed("Assertion failure");
  FViewService->SetOnAskQuestion(
      [this](rtl::TObject* sender, const std::string& question, const TMsgDlgButtons& buttons,
             int& result) { AskQuestion(sender, question, buttons, result); });
}

void TZINBusinessRollupForm::AskQuestion(rtl::TObject* /*sender*/, const std::string& question,
                                         const TMsgDlgButtons& buttons, int& result) {
  result = ShowMessageDialog(question, TMsgDlgType::mtConfirmation, buttons, 0);
}

// Pages.

int TZINBusinessRollupForm::GetRecordsPerPage() {
  const QScreen* screen = QApplication::primaryScreen();
  // Without a screen the width counts as 1024, which gives pages of 40 records.
  return RecordsPerPageForWidth(screen == nullptr ? 1024 : screen->geometry().width());
}

void TZINBusinessRollupForm::ExecuteSearch() { FViewService->Filter(FFilter, FOrderByFieldName); }

void TZINBusinessRollupForm::LoadFirstPage() {
  if (FViewService == nullptr) return;
  FViewService->SetNumRecordsOnPage(GetRecordsPerPage());
  // The search is passed as a callback to the pager, so a descendant's ExecuteSearch is the one
  // that runs, after the page size has been set.
  FPager.LoadFirst(*FViewService, [this] { ExecuteSearch(); });
}

void TZINBusinessRollupForm::FirstPage() {
  FPager.First(*FViewService, FOrderByFieldName);
  FillList();
}

void TZINBusinessRollupForm::LastPage() {
  FPager.Last(*FViewService, FOrderByFieldName);
  FillList();
}

void TZINBusinessRollupForm::NextPage() {
  // The record in the last row is the key from which the pager reads on, so this must be taken
  // before the list is refilled. Without such a record the list stays as it is.
  TCustomModel* boundary = FZINListView->SelectedData(FZINListView->ItemCount() - 1);
  FPager.Next(*FViewService, boundary, FOrderByPropertyName, FOrderByFieldName);
  if (boundary != nullptr) FillList();
}

void TZINBusinessRollupForm::PriorPage() {
  // The mirror of NextPage: the first row's record is the key, and the pager reads backwards from
  // it.
  TCustomModel* boundary = FZINListView->SelectedData(0);
  FPager.Prior(*FViewService, boundary, FOrderByPropertyName, FOrderByFieldName);
  if (boundary != nullptr) FillList();
}

void TZINBusinessRollupForm::ReloadSavedPage() {
  // Only a saved page can be read again by its key; otherwise the descendant rebuilds the list
  // from the filter. Neither way fills the list control here: GoToRecord, for one, calls FillList
  // itself afterwards.
  if (!FPager.HasSavedPage()) {
    ReloadFromFilter();
    return;
  }
  FPager.ReloadSaved(*FViewService, FOrderByPropertyName, FOrderByFieldName, FOldListIndex);
}

// Records.

void TZINBusinessRollupForm::FillList() {
  ScreenLock lock;
  ClearList();
  if (FViewService == nullptr) return;
  FViewService->First();
  FZINListView->StartUpdates();
  try {
    while (!FViewService->Eof()) {
      // Records refused by AcceptListItem get no row, so a row number and a service position can
      // differ. That is why other methods match the two by the record's data, with Find and
      // FindData.
      if (AcceptListItem() && FViewService->BusinessRules() != nullptr) {
        FZINListView->DisplayItemInList(*FViewService->BusinessRules()->Data());
      }
      FViewService->Next();
    }
    FViewService->First();
  } catch (...) {
    // EndUpdates has to match StartUpdates on the failing path too, or the list would remain in
    // its updating state.
    FZINListView->EndUpdates();
    throw;
  }
  FZINListView->EndUpdates();
  FUi->Rollout->setEnabled(HasListRows() && !FDisplayedAsSecondaryForm);
  if (HasListRows()) FZINListView->SetSelectedItemIndex(0);
  FZINListView->AdjustListViewColumns(FAdjustListViewEvenly, FListViewColumnToAdjust);
}

void TZINBusinessRollupForm::SelectRow(int index) {
  if (!HasListRows()) return;
  FZINListView->SetSelectedItemIndex(index);
  // Selecting a row does not by itself move the service; Find makes the same record current, so
  // that the detail and the business rules belong to the selected row.
  if (TCustomModel* data = FZINListView->SelectedData(index)) FViewService->Find(*data);
}

void TZINBusinessRollupForm::SaveListPosition() {
  FOldListIndex = FZINListView->ListViewAssigned() ? FZINListView->SelectedItemIndex() : -1;
  // With an inserted record pending the service is left where it is, since Find would move it from
  // that record to the selected row's.
  if (FOldListIndex >= 0 && !FEditState.InsertedRecord()) {
    if (TCustomModel* data = FZINListView->SelectedData(-1)) FViewService->Find(*data);
  }
}

void TZINBusinessRollupForm::RestoreListPosition() {
  if (!FZINListView->ListViewAssigned()) return;
  if (HasListRows()) {
    // The list may have shrunk since the position was saved: index 9 with 8 rows left becomes 7. A
    // saved -1 stays -1.
    FOldListIndex = std::min(FOldListIndex, FZINListView->ItemCount() - 1);
    FZINListView->SetSelectedItemIndex(FOldListIndex);
    if (TCustomModel* data = FZINListView->SelectedData(-1)) FViewService->Find(*data);
  } else if (FViewService != nullptr) {
    FViewService->SetPosition(-1);
  }
}

void TZINBusinessRollupForm::ClearSavedPage() { FPager.ClearSaved(); }

void TZINBusinessRollupForm::DisplayCurrentItem() {
  // There is something to show if the service has current business rules or is not at its end. In
  // add mode the detail is cleared instead, so the new record does not start with the selected
  // one's values.
  const bool has_item =
      FViewService != nullptr && (FViewService->BusinessRules() != nullptr || !FViewService->Eof());
  if (has_item && Mode() != TMode::mAddMode) {
    ShowSelectedItem();
    // The expanded list covers the detail, so it is filled only while collapsed; RolloutCollapse
    // calls this method again when the detail comes into view.
    if (FUi->Rollout->Collapsed()) DisplayDetail();
  } else {
    ClearDetail();
  }
}

void TZINBusinessRollupForm::ShowSelectedItem() {
  TCustomModel* data = FZINListView->SelectedData(-1);
  if (data == nullptr) return;
  // The service moves first, so that AfterItemSelected already finds the selected record as the
  // current one.
  FViewService->Find(*data);
  AfterItemSelected();
  UpdateNavigationActions(false);
}

void TZINBusinessRollupForm::GoToFirstRecord() {
  if (!HasListRows() && PageCount() == 0) return;
  FirstPage();
  SelectRow(0);
  DisplayCurrentItem();
}

void TZINBusinessRollupForm::UpdateNavigationActions(bool force) {
  if (!FZINListView->ListViewAssigned()) return;
  // While Edit is disabled the steps keep what was last set for them, unless the caller forces the
  // update.
  if (!force && !actions_->CanEdit()) return;
  actions_->UpdateSteps({FPager.BOF(), FPager.EOF_(), FZINListView->SelectedItemIndex(),
                         FZINListView->ItemCount(), Mode() == TMode::mViewMode});
}

// Sorting and filtering.

void TZINBusinessRollupForm::GetColumnSortInfo(int column_index, std::string& order_by_field_name,
                                               std::string& /*sort_error_msg*/,
                                               std::string& order_by_property_name) {
  const BrowseListModel& model = FZINListView->Model();
  // A column out of range leaves both results untouched, so a caller that must notice a refusal
  // clears the field name first and tests it afterwards.
  if (column_index < 0 || column_index >= model.ColumnCount()) return;
  order_by_field_name = model.Column(column_index).order_by_field_name;
  order_by_property_name = model.Column(column_index).order_by_property_name;
}

// A negative column tells SetFilter to keep the present sort order; a descendant returns a column
// to start a filter in that column's order.
int TZINBusinessRollupForm::GetInitialSortColumn(const std::string&) { return -1; }

void TZINBusinessRollupForm::ListColumnClick(int column) {
  HourglassCursor hourglass;
  try {
    sort_.Click(column);
    // The former order is kept because the list still shows it: if the column cannot be sorted,
    // both strings are put back before the exception, and later page steps go on with the order on
    // screen.
    const std::string old_field = FOrderByFieldName;
    const std::string old_property = FOrderByPropertyName;
    std::string message;
    FOrderByFieldName.clear();
    FOrderByPropertyName.clear();
    GetColumnSortInfo(column, FOrderByFieldName, message, FOrderByPropertyName);
    if (FOrderByFieldName.empty()) {
      FOrderByFieldName = old_field;
      FOrderByPropertyName = old_property;
      throw ENoSortByColumn(
          message.empty() ? "Cannot sort by " + FZINListView->ColumnCaption(column) : message);
    }
    if (FAllowDescendingOnListView && !sort_.Ascending()) {
      FOrderByFieldName = FViewService->ReverseSortOrder(FOrderByFieldName);
    }
    // A new order makes the present page's boundary meaningless, so the list starts over at its
    // first page.
    GoToFirstRecord();
  } catch (const ENoSortByColumn& e) {
    ShowMessageDialog(e.Message(), TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0);
  }
}

void TZINBusinessRollupForm::EnableAfterFilter() {
  // Taken from the service rather than from the list's rows, because GoToRecord calls this before
  // it refills the list.
  const bool has_rows = FViewService != nullptr && !FViewService->Eof();
  FUi->Rollout->setEnabled(has_rows && !FDisplayedAsSecondaryForm);
  FUi->actEdit->setEnabled(has_rows);
  FUi->actDelete->setEnabled(has_rows);
}

void TZINBusinessRollupForm::SetFilter(const std::string& value) {
  HourglassCursor hourglass;
  FFilter = value;
  // The additions narrowed the former search and must be gone before LoadFirstPage runs the new
  // one.
  FViewService->ClearAdditionsToWhereClause();
  const int column = GetInitialSortColumn(value);
  if (column >= 0) {
    sort_.Reset();
    std::string message;
    FOrderByFieldName.clear();
    GetColumnSortInfo(column, FOrderByFieldName, message, FOrderByPropertyName);
    if (FOrderByFieldName.empty()) {
      throw ENoSortByColumn("Cannot sort by index " + std::to_string(column));
    }
  }
  LoadFirstPage();
  FillList();
  ExpandList();
  DisplayCurrentItem();
  if (FZINListView->ListViewAssigned()) {
    FocusList();
    if (HasListRows()) FZINListView->SetFocusedItemIndex(0);
  }
  // EnableAfterFilter comes first: the unforced update below does nothing while Edit is disabled,
  // so after an empty result the steps would otherwise not follow the new list.
  EnableAfterFilter();
  UpdateNavigationActions(false);
}

void TZINBusinessRollupForm::SetFilterAndFocusList(const std::string& value) {
  SetFilter(value);
  SelectRow(0);
  if (HasListRows()) FocusList();
}

void TZINBusinessRollupForm::SetFilterAndFocusDetail(const std::string& value) {
  SetFilter(value);
  SelectRow(0);
  if (!HasListRows()) return;
  // Collapsing shows the record by itself, through RolloutCollapse, so only a roll-out that is
  // already collapsed needs the direct call.
  if (FUi->Rollout->Collapsed()) {
    DisplayCurrentItem();
  } else if (FRolloutCollapseAllowed) {
    CollapseList();
  }
}

// Looks for the value in the loaded page first and selects it there; only when it is not found
// does the pager fetch the page around it. The saved page is dropped at the start, so that a
// reload goes through the filter and not back to an older page.
void TZINBusinessRollupForm::GoToRecord(const rtl::Variant& search_value, bool attempt_reload) {
  ClearSavedPage();
  int i = FViewService->FindNearestIndexOf(search_value, FOrderByPropertyName);
  if (i >= 0 && attempt_reload) {
    ReloadSavedPage();
    FillList();
    UpdateNavigationActions(false);
    // The reload may have moved or removed the record, so the index found before it no longer
    // counts.
    i = FViewService->FindNearestIndexOf(search_value, FOrderByPropertyName);
  }
  if (i >= 0) {
    SelectRow(i);
    DisplayCurrentItem();
    return;
  }
  FPager.GoToValue(*FViewService, search_value, i != -2 && PageCount() != 0, FOrderByPropertyName,
                   FOrderByFieldName, [this] { ReloadSavedPage(); });
  // FillList leaves the service on its first record, so the position the pager found is saved here
  // and restored after the fill. The row is then looked up by the record's data.
  const int position = FViewService->Position();
  EnableAfterFilter();
  FillList();
  FViewService->SetPosition(position);
  UpdateNavigationActions(false);
  if (TZINBusinessRules* rules = FViewService->BusinessRules()) {
    const int row = FZINListView->FindData(*rules->Data());
    if (row >= 0) FZINListView->SetSelectedItemIndex(row);
  }
  DisplayCurrentItem();
}

void TZINBusinessRollupForm::ClearListForNewSearch() {
  if (!FZINListView->ListViewAssigned() || FUi->Rollout->Collapsed()) return;
  FUi->Rollout->setEnabled(false);
  actions_->DisableStepsForNewSearch();
  FZINListView->Clear();
}

void TZINBusinessRollupForm::BlankList() {
  FUi->Rollout->setEnabled(false);
  actions_->DisableSteps();
  if (FZINListView->ListViewAssigned()) {
    ClearList();
    ClearDetail();
  }
}

// The roll-out and the focus.

void TZINBusinessRollupForm::ExpandList() { FUi->Rollout->Expand(); }
void TZINBusinessRollupForm::CollapseList() { FUi->Rollout->Collapse(); }

void TZINBusinessRollupForm::RolloutCollapse() {
  // The hook runs only for a click on the header, not when code collapses the list.
  if (FUi->Rollout->WithinClick()) RolloutCollapsing();
  if (FListForm != nullptr) FListForm->hide();
  FUi->Rollout->SetCollapseHeight(FRolloutCollapseHeight);
  FUi->Rollout->SetCaption(FRolloutCollapseCaption);
  // The detail takes the room the list leaves.
  FUi->pnlWorkspace->show();
  DisplayCurrentItem();
  AfterRolloutCollapse();
}

void TZINBusinessRollupForm::RolloutExpand() {
  RolloutExpanding();
  if (FListForm != nullptr) FListForm->show();
  // The list covers the detail while it is shown.
  FUi->pnlWorkspace->hide();
  if (FZINListView->ListViewAssigned() && FViewService != nullptr) {
    // The record may have changed while the detail was shown, so the list selects the service's
    // current one. If that has no row, both go to the first record together; a position outside
    // the list's rows changes nothing.
    const int position = FViewService->Position();
    if (position >= 0 && position < FZINListView->ItemCount()) {
      TZINBusinessRules* rules = FViewService->BusinessRules();
      const int row = rules == nullptr ? -1 : FZINListView->FindData(*rules->Data());
      if (row >= 0) {
        FZINListView->SetSelectedItemIndex(row);
      } else {
        FViewService->SetPosition(0);
        FZINListView->SetSelectedItemIndex(0);
      }
    }
  }
  // Set on each expansion, since ResizeRollout only stores the new height while the roll-out is
  // collapsed.
  FUi->Rollout->SetExpandHeight(FRolloutExpandHeight);
  FUi->Rollout->SetCaption(FRolloutExpandCaption);
  FUi->Rollout->raise();
  PostFocusList();
  AfterRolloutExpand();
}

void TZINBusinessRollupForm::PostFocusList() {
  // Posted, so the list takes the focus after the current event.
  QTimer::singleShot(0, this, [this] { FocusListNow(); });
}

void TZINBusinessRollupForm::FocusListNow() {
  if (!FZINListView->CanFocus()) return;
  if (FZINListView->SelectedItemIndex() < 0 && HasListRows()) FZINListView->SetSelectedItemIndex(0);
  if (FInitialFocusPending) {
    // Cleared before the call, so the initial focus is given once even if SetInitialFocus leads
    // back here, and FocusList then passes false.
    FInitialFocusPending = false;
    SetInitialFocus();
  } else {
    FocusList();
  }
  AfterListFocused();
}

void TZINBusinessRollupForm::FocusList() { FZINListView->FocusListView(FInitialFocusPending); }

void TZINBusinessRollupForm::ListDblClick() {
  if (HasListRows() && FRolloutCollapseAllowed) {
    // The hook runs while the list is still expanded, before the collapse shows the detail.
    ListItemChosen();
    CollapseList();
  }
}

void TZINBusinessRollupForm::ListAdvancedCustomDrawItem(int row, QStyleOptionViewItem& option) {
  option.palette.setColor(QPalette::Text, Qt::black);
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  // Without a widget in the option the list counts as not focused.
  const bool list_focused = option.widget != nullptr && option.widget->hasFocus();
  if (FExtraRowHighlight && selected && !list_focused) {
    // Painted as an unselected row in white on dark, so it stands out
    // although the list has lost the focus.
    option.state &= ~QStyle::State_Selected;
    option.palette.setColor(QPalette::Text, Qt::white);
    option.backgroundBrush = QColor(0x33, 0x33, 0x3F);
  } else {
    option.backgroundBrush = ControlColors().GridRowColor(row);
  }
}

void TZINBusinessRollupForm::ListClick() {
  if (FZINListView->SelectedItemIndex() >= 0) DisplayCurrentItem();
}

void TZINBusinessRollupForm::ResizeList() {
  if (!FZINListView->ListViewAssigned()) return;
  FZINListView->AdjustListViewColumns(FAdjustListViewEvenly, FListViewColumnToAdjust);
  // The page size follows the screen's width, not the form's. It is only handed to the service
  // here; no search is started.
  if (FViewService != nullptr) FViewService->SetNumRecordsOnPage(GetRecordsPerPage());
}

void TZINBusinessRollupForm::ResizeRollout() {
  // The width follows the form's layout; the list may take the form's height
  // less the room of the header and the margins.
  FRolloutExpandHeight = height() - 37;
  // A form 600 pixels high gives the list 563. While collapsed the value just waits for the next
  // RolloutExpand, so that resizing does not open up the header.
  if (!FUi->Rollout->Collapsed()) FUi->Rollout->SetExpandHeight(FRolloutExpandHeight);
}

void TZINBusinessRollupForm::resizeEvent(QResizeEvent* event) {
  TZINCustomForm::resizeEvent(event);
  ResizeRollout();
  ResizeList();
}

void TZINBusinessRollupForm::showEvent(QShowEvent* event) {
  TZINCustomForm::showEvent(event);
  // Qt sends this event each time the form is shown again; the initial display and focus belong to
  // the first time only.
  if (!FFirstShow) return;
  FFirstShow = false;
  InitialDisplay();
  if (!FUi->Rollout->Collapsed() && FUi->Rollout->isVisible()) {
    PostFocusList();
  } else if (FInitialFocusPending) {
    FInitialFocusPending = false;
    SetInitialFocus();
  } else {
    FocusList();
  }
}

}  // namespace zin
