// The editing side of the browse/edit form: modes, New, Edit, Delete, Save,
// Cancel and the reload around tool windows.
#include "commons/ui/ZinBusinessRollupFrm.h"

#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinSetControlEditMode.h"

namespace zin {

namespace {

// Sets a flag for its lifetime and puts the old value back.
class FlagOverride {
 public:
  FlagOverride(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
  ~FlagOverride() { flag_ = old_; }
  FlagOverride(const FlagOverride&) = delete;
  FlagOverride& operator=(const FlagOverride&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

void TZINBusinessRollupForm::SetControlsEditMode(bool edit_mode) {
  TZinSetControlEditMode().SetControls(Workspace(), edit_mode, false);
}

void TZINBusinessRollupForm::SetEditMode(bool value) {
  bool has_row = FViewService != nullptr && !FViewService->Eof();
  if (FInsertedRecord) has_row = has_row && PageCount() != 1;
  SetControlsEditMode(value);
  if (!value) FRollout->setEnabled(has_row && !FDisplayedAsSecondaryForm);
  actCancel->setEnabled(value || FDisplayedAsSecondaryForm);
  actSave->setEnabled(value);
  actNew->setEnabled(!value);
  actEdit->setEnabled(has_row && !value);
  actDelete->setEnabled(has_row && !value);
  QAction* navigation[] = {actPriorRecord, actNextRecord, actNextPage,   actPriorPage,
                           actFirstPage,   actLastPage,   actLastRecord, actFirstRecord};
  if (has_row && !value) {
    UpdateNavigationActions(false);
  } else {
    for (QAction* action : navigation) action->setEnabled(false);
  }
  if (FDisplayedAsSecondaryForm) {
    actCancel->setEnabled(true);
    for (QAction* action : {actNew, actDelete, actPriorRecord, actNextRecord, actPriorPage,
                            actNextPage, actLastRecord, actFirstRecord}) {
      action->setEnabled(false);
    }
  }
}

void TZINBusinessRollupForm::InitialDisplay() {
  SetEditMode(false);
  SetMainFormMode(TMode::mViewMode);
}

bool TZINBusinessRollupForm::CanLeaveForm(std::string& msg) {
  switch (Mode()) {
    case TMode::mEditMode:
      msg = kEditingLeaveMessage;
      return false;
    case TMode::mAddMode:
      msg = kAddingLeaveMessage;
      return false;
    case TMode::mViewMode:
      break;
  }
  return true;
}

void TZINBusinessRollupForm::ValidateBusinessRules() { FViewService->Validate(); }

void TZINBusinessRollupForm::actNewExecute() {
  if (!FInsertedRecord) {
    FViewService->Insert();
    SyncBoundViewService();
    FInsertedRecord = true;
  }
  if (HasListRows()) {
    ClearSavedPage();
    SaveListPosition();
  }
  SetEditMode(true);
  if (FRolloutCollapseAllowed) CollapseList();
  TZinSetControlEditMode().ClearControls(Workspace());
  if (FRolloutCollapseAllowed) FRollout->SetCaption(FRolloutCollapseDisableCaption);
  SetMainFormMode(TMode::mAddMode);
}

void TZINBusinessRollupForm::actEditExecute() {
  {
    HourglassCursor hourglass;
    ScreenLock lock;
    InternalBeginUpdates();
    SetEditMode(true);
    if (FRolloutCollapseAllowed) {
      CollapseList();
      FRollout->SetCaption(FRolloutCollapseDisableCaption);
    }
  }
  SetMainFormMode(TMode::mEditMode);
}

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
  ValidateBusinessRules();
  {
    FlagOverride hide_adding(FInsertedRecord, false);
    SetEditMode(false);
  }
  FRollout->SetCaption(FRolloutCollapseCaption);
}

void TZINBusinessRollupForm::actSaveExecute() {
  if (FDisplayedAsSecondaryForm) {
    if (FMainForm != nullptr) FMainForm->ApplyUpdatesForTaskForms();
    return;
  }
  BeforeSave();
  ScreenLock lock;
  try {
    BeforeApplyUpdates();
    InternalApplyUpdates();
    AfterApplyUpdates();
    FInsertedRecord = false;
  } catch (...) {
    if (FSkipReloadOnSaveException) {
      // A failed write keeps the person in the record with their changes and
      // the list where it was, so that they can correct it and save again.
      SetEditMode(true);
      FRollout->SetCaption(FRolloutCollapseDisableCaption);
    } else {
      AfterSave();
    }
    throw;
  }
  AfterSave();
}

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
  if (Mode() == TMode::mAddMode) {
    FPager.SetBOF(false);
    AfterInsertSaved();
  }
  SetMainFormMode(TMode::mViewMode);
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
      if (InstalledDialogService().MessageDialog(request) == mrNo) return;
    }
    if (FMainForm != nullptr) FMainForm->CancelUpdatesForTaskForms();
    return;
  }
  if (Mode() != TMode::mAddMode) {
    ClearSavedPage();
    SaveListPosition();
  }
  SetEditMode(false);
  FRollout->SetCaption(FRolloutCollapseCaption);
  auto reload = [this] {
    FInsertedRecord = false;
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
  if (Mode() != TMode::mAddMode) RestoreListPosition();
  if (Mode() == TMode::mViewMode) {
    if (FViewService->BusinessRules() == nullptr && FRollout->Collapsed()) ExpandList();
    DisplayCurrentItem();
  }
}

}  // namespace zin
