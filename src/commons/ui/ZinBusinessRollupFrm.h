// The base of every record task form: a collapsible list of the records that
// match a filter, one keyset page at a time, above a detail area that shows
// and edits one record through the current row's business rules.
//
// The list lives on a list form, registered by class name
// (`RegisterListFormClass`) and created inside the roll-out header; the form
// reaches its list through `TZinBusinessRollupListView`. Pages come from the
// view service (`IZinBrowseViewService`, owned, made by the descendant), read
// with one row more than shown: the extra row tells whether the end was
// reached and is dropped. Paging is `BrowsePager`'s; the application's mode
// (viewing, editing, adding), the inserted record and the actions they allow
// are `BrowseEditState`'s, which reads the mode from the main window
// (`IZINBusinessRollupFormContext`, handed over by `SetMainForm`) or, without
// one, keeps it itself. Descendants write and drop
// records in `InternalApplyUpdates` and `InternalCancelUpdates` and reload the
// list in `ReloadFromFilter`. The tool bar, its actions, the roll-out and the
// header and detail areas come from ZinBusinessRollupFrm.ui and stay private;
// tests find an action by its object name. The form is assembled from parts
// it owns: the tool bar's actions (`BusinessRollupActions`), the list's set-up
// and sort order (`ZinBusinessRollupListControls.h`), the pager and the edit
// state; its record and page steps are in ZinBusinessRollupFrmNavigate.cpp,
// its editing in ZinBusinessRollupFrmEdit.cpp. UI thread only.
#pragma once

#include <QStyleOptionViewItem>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "commons/ui/ZINBusinessRollupInterface.h"
#include "commons/ui/ZINCustomFrm.h"
#include "commons/ui/ZINRollout.h"
#include "commons/ui/ZinBrowseEditState.h"
#include "commons/ui/ZinBrowsePager.h"
#include "commons/ui/ZinBrowseServices.h"
#include "commons/ui/ZinBusinessRollupListControls.h"
#include "commons/ui/ZinBusinessRollupListViewExecUnit.h"
#include "rtl/Exceptions.h"

namespace Ui {
class ZinBusinessRollupForm;
}  // namespace Ui

namespace zin {

class BusinessRollupActions;

class ENoSortByColumn : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "ENoSortByColumn"; }
};

// Makes a list form with the task form as its owner.
using TListFormFactory = std::function<QWidget*(QWidget* owner)>;
void RegisterListFormClass(const std::string& class_name, TListFormFactory factory);

// The page size for a screen width: 80 above 1280 pixels, 60 above 1024, else 40.
int RecordsPerPageForWidth(int screen_width);

class TZINBusinessRollupForm : public TZINCustomForm, public IZinCloseWarning {
  Q_OBJECT
 public:
  explicit TZINBusinessRollupForm(QWidget* parent = nullptr, bool as_secondary_form = false);
  ~TZINBusinessRollupForm() override;

  // Layout and defaults; descendants call it and then create their services
  // and set the list form.
  void FormCreate() override;

  // Frees the current list form and creates the one registered under `name`.
  void SetListFormClassName(const std::string& name);
  const std::string& ListFormClassName() const { return FListFormClassName; }
  QWidget* ListForm() const { return FListForm; }
  TZinBusinessRollupListView& ZINListView() { return *FZINListView; }
  TZINRollout* Rollout() const;
  // The detail area, without a layout: a descendant lays its controls onto it
  // (its own .ui's setupUi).
  QWidget* Workspace() const;
  // The area between the list and the detail, shown in both states; its
  // vertical layout takes a descendant's header forms (a quick search).
  QWidget* HeaderArea() const;
  // Marks the list as limited by the saved filter `name` ("Filter: <name>"
  // beside the form's buttons); an empty name takes the mark away.
  void SetActiveFilterName(const std::string& name);
  std::string ActiveFilterName() const { return FActiveFilterName; }
  IZinBrowseViewService* ViewService() const { return FViewService.get(); }
  IZINBusinessRollupFormContext* MainForm() const { return FEditState.MainForm(); }
  // The main window that hosts the form (borrowed; it outlives the form), or
  // nullptr: from then on the form reads and sets the main window's mode.
  void SetMainForm(IZINBusinessRollupFormContext* main_form) { FEditState.SetMainForm(main_form); }
  TMode Mode() const { return FEditState.Mode(); }
  void SetMainFormMode(TMode mode) { FEditState.SetMode(mode); }

  const std::string& Filter() const { return FFilter; }
  bool BOF() const { return FPager.BOF(); }
  bool EOF_() const { return FPager.EOF_(); }
  bool IsCached() const { return FIsCached; }
  void SetIsCached(bool value) { FIsCached = value; }
  bool AllowDescendingOnListView() const { return FAllowDescendingOnListView; }
  void SetAllowDescendingOnListView(bool value) { FAllowDescendingOnListView = value; }
  bool DisplayedAsSecondaryForm() const { return FDisplayedAsSecondaryForm; }
  bool InsertedRecord() const { return FEditState.InsertedRecord(); }
  const std::string& OrderByFieldName() const { return FOrderByFieldName; }
  const std::string& OrderByPropertyName() const { return FOrderByPropertyName; }
  int OldListIndex() const { return FOldListIndex; }
  const std::string& RolloutCollapseCaption() const { return FRolloutCollapseCaption; }
  const std::string& RolloutExpandCaption() const { return FRolloutExpandCaption; }
  void SetRolloutExpandCaption(std::string value) { FRolloutExpandCaption = std::move(value); }
  const std::string& RolloutCollapseDisableCaption() const {
    return FRolloutCollapseDisableCaption;
  }
  // The header text of a descendant's detail view ("%1" is its name).
  const std::string& RolloutCollapseCaptionSub() const { return FRolloutCollapseCaptionSub; }
  // The header's height while collapsed, and the roll-out's while expanded.
  int RolloutCollapseHeight() const { return FRolloutCollapseHeight; }
  void SetRolloutCollapseHeight(int value) { FRolloutCollapseHeight = value; }
  int RolloutExpandHeight() const { return FRolloutExpandHeight; }
  void SetRolloutExpandHeight(int value) { FRolloutExpandHeight = value; }
  // Columns share the list's width by their weights instead of one column
  // taking what the others leave.
  bool AdjustListViewEvenly() const { return FAdjustListViewEvenly; }
  void SetAdjustListViewEvenly(bool value) { FAdjustListViewEvenly = value; }
  // The selected row is drawn white on dark while the list has no focus.
  bool ExtraRowHighlight() const { return FExtraRowHighlight; }
  void SetExtraRowHighlight(bool value) { FExtraRowHighlight = value; }
  // True (the default here): a save that fails leaves the person in the
  // record, editable, with their changes and the list as it was. A descendant
  // may clear it only when its InternalApplyUpdates drops the pending changes
  // itself on failure; the failed save then ends in view mode and reloads the
  // list, as a successful one does.
  bool SkipReloadOnSaveException() const { return FSkipReloadOnSaveException; }
  void SetSkipReloadOnSaveException(bool value) { FSkipReloadOnSaveException = value; }

  bool CanLeaveForm(std::string& msg) override;
  void SetFilterAndFocusList(const std::string& value);
  void SetFilterAndFocusDetail(const std::string& value);
  void GoToRecord(const rtl::Variant& search_value, bool attempt_reload);
  void BlankList();
  // Empties the expanded list while a new search is set up: the roll-out and
  // the page and record steps are disabled until the search loads. Nothing
  // happens while the list is collapsed or has no list control.
  void ClearListForNewSearch();
  void UpdateNavigationActions(bool force);

  // Sorting by a list column (a click on its header); ENoSortByColumn is shown.
  void ListColumnClick(int column);
  virtual void SetFilter(const std::string& value);

  virtual void actNewExecute();
  virtual void actEditExecute();
  virtual void actDeleteExecute();
  virtual void actSaveExecute();
  virtual void actCancelExecute();
  void actPriorRecordExecute();
  void actNextRecordExecute();
  void actNextPageExecute();
  void actPriorPageExecute();
  void actFirstPageExecute();
  void actLastPageExecute();
  void actLastRecordExecute();
  void actFirstRecordExecute();

 protected:
  // Takes the view service (the descendant makes it with its search).
  void SetViewService(std::unique_ptr<IZinBrowseViewService> service);

  virtual int GetInitialSortColumn(const std::string& filter);
  virtual void AskQuestion(rtl::TObject* sender, const std::string& question,
                           const TMsgDlgButtons& buttons, int& result);
  virtual bool AcceptListItem() { return true; }
  virtual void DisplayCurrentItem();
  virtual void ShowSelectedItem();
  virtual void DisplayDetail() { UpdateNavigationActions(false); }
  virtual void ClearDetail() {}
  virtual void SetEditMode(bool value);
  virtual void FillList();
  virtual void LoadFirstPage();
  virtual void ResetFilter() { FFilter = "1=1"; }
  virtual void ExecuteSearch();
  virtual void PrepareSave() { DoPrepareSave(); }
  virtual void ValidateBusinessRules();
  virtual void ListDblClick();
  virtual void ListClick();
  // How row `row` of the list is drawn: black text on the colour scheme's
  // alternating row colours; with ExtraRowHighlight, the selected row white on
  // dark while the list has no focus.
  virtual void ListAdvancedCustomDrawItem(int row, QStyleOptionViewItem& option);
  virtual void AfterListFocused() {}
  virtual void ClearList() { FZINListView->Clear(); }
  virtual void RestoreListPosition();
  virtual void SaveListPosition();
  virtual void ClearSavedPage();
  virtual void ReloadSavedPage();
  // Reloads the list from the filter when no page key is saved.
  virtual void ReloadFromFilter() = 0;
  virtual void NextPage();
  virtual void PriorPage();
  virtual void FirstPage();
  virtual void LastPage();
  virtual void GoToFirstRecord();
  virtual void SelectRow(int index);
  // Fills both order lists for a list column; an empty field list refuses it.
  virtual void GetColumnSortInfo(int column_index, std::string& order_by_field_name,
                                 std::string& sort_error_msg, std::string& order_by_property_name);
  virtual int GetRecordsPerPage();
  virtual void SetInitialFocus() { FocusList(); }
  virtual void ResizeList();
  // The roll-out's expand height follows the form's height.
  virtual void ResizeRollout();
  virtual void ListItemChosen() {}
  virtual void RolloutCollapsing() {}
  virtual void RolloutExpanding() {}
  // Run last when the roll-out collapsed (expanded), by a click or by code.
  virtual void AfterRolloutCollapse() {}
  virtual void AfterRolloutExpand() {}
  virtual void SetControlsEditMode(bool edit_mode);
  virtual void InitialDisplay();
  virtual void AfterListFormCreated(QWidget* /*form*/) {}
  virtual void AfterNavigate() {}
  virtual void AfterApplyUpdates() {}
  virtual void AfterCancelUpdates() {}
  virtual void AfterItemSelected() {}
  virtual void DoPrepareSave() {}
  virtual void BeforeApplyUpdates() {}
  virtual void BindBusinessRules() {}
  virtual void AfterInsertSaved();
  virtual void SaveBeforeToolWindowOpen();
  virtual void ReloadAfterToolWindowUpdate();
  virtual void InternalBeginUpdates() {}
  virtual void InternalApplyUpdates() = 0;
  virtual void InternalCancelUpdates() = 0;
  virtual void BeforeSave();
  virtual void AfterSave();
  virtual void SyncBoundViewService() {}
  virtual void FreeBusinessObjects();
  virtual void CancelTransmittal();

  void FocusList();
  void ExpandList();
  void CollapseList();
  bool HasListRows() const { return FZINListView->ItemCount() > 0; }
  // Whether Save is enabled: a record is being edited or added.
  bool CanSave() const;
  void SetInsertedRecord(bool value) { FEditState.SetInsertedRecord(value); }

  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::string FFilter;
  std::string FOrderByFieldName;
  std::string FOrderByPropertyName;
  int FOldListIndex = -1;
  // The page shown, BOF and EOF, and the page to come back to after a save.
  BrowsePager FPager;
  // The mode, the inserted record and which actions they allow.
  BrowseEditState FEditState;
  int FDefaultOrderByColumn = 0;
  bool FRolloutCollapseAllowed = true;
  bool FAdjustListViewEvenly = false;
  int FListViewColumnToAdjust = -1;
  bool FExtraRowHighlight = false;
  bool FSkipReloadOnSaveException = true;

 private:
  void InitialLoad();
  // The saved page again, at the saved row, shown.
  void ReloadListAtSavedPosition();
  void HookQuestions();
  void RolloutExpand();
  void RolloutCollapse();
  void PostFocusList();
  void FocusListNow();
  void ListKeyDown(QKeyEvent* event, bool& handled);
  int PageCount() const { return BrowsePager::PageCount(FViewService.get()); }
  void EnableAfterFilter();
  void ConnectActions();

  std::unique_ptr<Ui::ZinBusinessRollupForm> FUi;
  // The tool bar's actions, borrowed from FUi.
  std::unique_ptr<BusinessRollupActions> actions_;
  std::string FActiveFilterName;
  std::unique_ptr<TZinBusinessRollupListView> FZINListView;
  std::unique_ptr<IZinBrowseViewService> FViewService;
  QWidget* FListForm = nullptr;
  std::string FListFormClassName;
  std::string FRolloutCollapseCaption;
  std::string FRolloutCollapseDisableCaption;
  std::string FRolloutExpandCaption;
  std::string FRolloutCollapseCaptionSub;
  int FRolloutCollapseHeight = 22;
  int FRolloutExpandHeight = 446;
  bool FIsCached = false;
  bool FInitialFocusPending = true;
  bool FAllowDescendingOnListView = false;
  // The list column sorted last and its direction.
  ListSortState sort_;
  bool FFirstShow = true;
  bool FDisplayedAsSecondaryForm = false;
};

}  // namespace zin
