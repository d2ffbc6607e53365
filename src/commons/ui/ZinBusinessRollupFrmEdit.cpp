// The editing side of the browse/edit form: modes, New, Edit, Delete, Save,
// Cancel and the reload around tool windows.
#include "commons/ui/ZinBusinessRollupFrm.h"

#include "ui_ZinBusinessRollupFrm.h"

#include "commons/ui/ZinBusinessRollupActions.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinSetControlEditMode.h"

namespace zin {

// The controls in Workspace() switch together, so that read-only and editable fields never mix
// within one mode change.
void TZINBusinessRollupForm::SetControlsEditMode(bool edit_mode) {
  TZinSetControlEditMode().SetControls(Workspace(), edit_mode, false);
}

// FEditState decides what is allowed from the mode, the service's row, the page count and the
// secondary-form flag; this method only carries that out. Callers change FEditState first when the
// change should count here.
void TZINBusinessRollupForm::SetEditMode(bool value) {
  // A form without a view service counts as having no row instead of failing here.
  const bool service_has_row = FViewService != nullptr && !FViewService->Eof();
  const BrowseEditActions allowed =
      FEditState.Actions(value, service_has_row, PageCount(), FDisplayedAsSecondaryForm);
  SetControlsEditMode(value);
  // `rollout` is optional: when it holds nothing, the rollout keeps the enabled state it had.
  if (allowed.rollout) FUi->Rollout->setEnabled(*allowed.rollout);
  // Edit goes before the navigation, which follows the list only while Edit
  // is enabled.
  actions_->ApplyEditActions(allowed);
  if (allowed.navigation == BrowseNavigation::kOff) {
    actions_->DisableSteps();
    return;
  }
  UpdateNavigationActions(false);
  // The narrowing comes after UpdateNavigationActions, because it cuts down what that call has
  // just set.
  if (allowed.navigation == BrowseNavigation::kFirstAndLastPageOnly) {
    actions_->KeepOnlyFirstAndLastPage();
  }
}

void TZINBusinessRollupForm::InitialDisplay() {
  SetEditMode(false);
  SetMainFormMode(TMode::mViewMode);
}

bool TZINBusinessRollupForm::CanLeaveForm(std::string& msg) { return FEditState.CanLeave(msg); }

void TZINBusinessRollupForm::ValidateBusinessRules() { FViewService->Validate(); }

void TZINBusinessRollupForm::actNewExecute() {
  // The flag keeps a second New, before the first is saved or cancelled, from inserting another
  // record. It is set after Insert, so a throwing Insert leaves it false.
  if (!FEditState.InsertedRecord()) {
    FViewService->Insert();
    SyncBoundViewService();
    FEditState.SetInsertedRecord(true);
  }
  // The position is taken while the list still shows the old selection. actCancelExecute relies on
  // it: in mAddMode it saves none of its own.
  if (HasListRows()) {
    ClearSavedPage();
    SaveListPosition();
  }
  SetEditMode(true);
  if (FRolloutCollapseAllowed) CollapseList();
  TZinSetControlEditMode().ClearControls(Workspace());
  if (FRolloutCollapseAllowed) FUi->Rollout->SetCaption(FRolloutCollapseDisableCaption);
  SetMainFormMode(TMode::mAddMode);
}

// The inner block ends the screen lock and the hourglass before the main form hears of the new
// mode.
void TZINBusinessRollupForm::actEditExecute() {
  {
    HourglassCursor hourglass;
    ScreenLock lock;
    InternalBeginUpdates();
    SetEditMode(true);
    if (FRolloutCollapseAllowed) {
      CollapseList();
      FUi->Rollout->SetCaption(FRolloutCollapseDisableCaption);
    }
  }
  SetMainFormMode(TMode::mEditMode);
}

// The page is read again after the write, and the form goes to the service's first record instead
// of back to a saved row.
void TZINBusinessRollupForm::actDeleteExecute() {
  if (HasListRows()) ClearSavedPage();
  InternalApplyUpdates();
  ClearList();
  ReloadSavedPage();
  FillList();
  SetEditMode(false);
  FViewService->First();
  DisplayCurrentItem();
}

void TZINBusinessRollupForm::BeforeSave() {
  PrepareSave();
  if (HasListRows()) {
    ClearSavedPage();
    SaveListPosition();
  }
  // Validation runs before the form leaves edit mode. If it throws, the fields stay editable, and
  // actSaveExecute has not yet entered its try block, so nothing is written or reloaded.
  ValidateBusinessRules();
  {
    // The guard lasts just for this block: SetEditMode works out the actions with the inserted
    // record hidden, and afterwards FEditState shows it again.
    BrowseEditState::InsertedRecordHidden hide_adding(FEditState);
    SetEditMode(false);
  }
  FUi->Rollout->SetCaption(FRolloutCollapseCaption);
}

void TZINBusinessRollupForm::actSaveExecute() {
  if (FDisplayedAsSecondaryForm) {
    if (MainForm() != nullptr) MainForm()->ApplyUpdatesForTaskForms();
    return;
  }
  BeforeSave();
  ScreenLock lock;
  try {
    BeforeApplyUpdates();
    InternalApplyUpdates();
    AfterApplyUpdates();
    // Reached only when all three steps succeed. After a failed write the record still counts as
    // inserted, so New does not insert a second one.
    FEditState.SetInsertedRecord(false);
  } catch (...) {
    if (FSkipReloadOnSaveException) {
      // A failed write keeps the person in the record with their changes and
      // the list where it was, so that they can correct it and save again.
      SetEditMode(true);
      FUi->Rollout->SetCaption(FRolloutCollapseDisableCaption);
    } else {
      AfterSave();
    }
    // The form is put in order first, then the same exception goes on to the caller.
    throw;
  }
  AfterSave();
}

// Must run before the list is cleared, since it reads the old count. With 5 rows and Position() at
// 5, FOldListIndex becomes 5, the zero-based index just past the old last row, where the reloaded
// page can show the new record.
void TZINBusinessRollupForm::AfterInsertSaved() {
  if (FZINListView->ItemCount() == FViewService->Position()) {
    FOldListIndex = FZINListView->ItemCount();
  }
}

void TZINBusinessRollupForm::ReloadListAtSavedPosition() {
  ClearList();
  ReloadSavedPage();
  FillList();
  RestoreListPosition();
  DisplayCurrentItem();
}

void TZINBusinessRollupForm::AfterSave() {
  // The mode is read before SetMainFormMode resets it below; afterwards an insert could not be
  // told from an edit.
  if (Mode() == TMode::mAddMode) {
    FPager.SetBOF(false);
    AfterInsertSaved();
  }
  SetMainFormMode(TMode::mViewMode);
  // A cached form keeps its list as it is, without a reload or an expand.
  if (FIsCached) return;
  ReloadListAtSavedPosition();
  if (FViewService == nullptr || FViewService->BusinessRules() == nullptr) ExpandList();
}

void TZINBusinessRollupForm::actCancelExecute() {
  if (FDisplayedAsSecondaryForm) {
    if (Mode() != TMode::mViewMode) {
      MessageDialogRequest request;
      request.text =
          "You are currently editing a record.  If you traverse back now, you will lose your "
          "changes.  Do you want to continue?";
      request.caption = "Warning";
      request.dlg_type = TMsgDlgType::mtWarning;
      request.buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
      request.default_button = TMsgDlgBtn::mbNo;
      // Any answer other than No goes on to cancel; No leaves the mode and the edits untouched.
      if (InstalledDialogService().MessageDialog(request) == mrNo) return;
    }
    if (MainForm() != nullptr) MainForm()->CancelUpdatesForTaskForms();
    return;
  }
  if (Mode() != TMode::mAddMode) {
    ClearSavedPage();
    SaveListPosition();
  }
  SetEditMode(false);
  FUi->Rollout->SetCaption(FRolloutCollapseCaption);
  // Both outcomes use this: even when the cancel throws, the form returns to view mode and its
  // list before the exception goes on.
  auto reload = [this] {
    FEditState.SetInsertedRecord(false);
    SetMainFormMode(TMode::mViewMode);
    if (!FIsCached) ReloadListAtSavedPosition();
  };
  try {
    InternalCancelUpdates();
    AfterCancelUpdates();
  } catch (...) {
    reload();
    throw;
  }
  reload();
}

void TZINBusinessRollupForm::CancelTransmittal() {
  InternalCancelUpdates();
  AfterCancelUpdates();
}

void TZINBusinessRollupForm::SaveBeforeToolWindowOpen() {
  ClearSavedPage();
  SaveListPosition();
}

void TZINBusinessRollupForm::ReloadAfterToolWindowUpdate() {
  if (FIsCached) return;
  HourglassCursor hourglass;
  ClearList();
  ReloadSavedPage();
  FillList();
  // A record being added has no list row to go back to. Outside view mode DisplayCurrentItem is
  // skipped too, which leaves the controls of a record in progress alone.
  if (Mode() != TMode::mAddMode) RestoreListPosition();
  if (Mode() == TMode::mViewMode) {
    if (FViewService->BusinessRules() == nullptr && FUi->Rollout->Collapsed()) ExpandList();
    DisplayCurrentItem();
  }
}

}  // namespace zin
