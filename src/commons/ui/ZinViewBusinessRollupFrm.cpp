/*
 * Keeps the binding manager FBinder in line with the row that is current in the list service.
 * DisplayDetail and RebindCurrentPage open that row in the bound service and bind its rules, while
 * ViewClick swaps only the views; these paths end by refreshing the views through UpdateUI.
 * ClearViewServices runs before a page of records is loaded and after updates are applied or
 * cancelled. The destructor, FreeBusinessObjects and ClearViewServices take the rules out of
 * FBinder before the bound service is freed or cleared, an order that changes here must keep.
 */
#include "commons/ui/ZinViewBusinessRollupFrm.h"

#include "commons/ui/ZinForms.h"

namespace zin {

namespace {

// Focuses the first enabled, shown control of the area that takes the focus.
void FocusFirstActiveControl(QWidget* area) {
  for (QWidget* widget : area->findChildren<QWidget*>()) {
    // isVisible is also false for a control whose parent is hidden, so fields on a hidden page are
    // passed over. The TabFocus bit leaves out controls that take the focus by mouse click alone.
    if (widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus)) {
      widget->setFocus();
      return;
    }
  }
}

}  // namespace

TZinViewBusinessRollupForm::~TZinViewBusinessRollupForm() {
  // FBindToViewService is declared after FBinder and would be destroyed first, with its rules
  // still registered in the binder. Emptying the binder by hand reverses that.
  FBinder.RemoveAllBR();
  FBinder.RemoveAllUI();
  FBindToViewService.reset();
}

void TZinViewBusinessRollupForm::FormCreate() {
  OnViewClick = [this](QObject* sender, int page_index) { ViewClick(sender, page_index); };
  FInvalidateViewServicesOnReloadTool = true;
  TZINBusinessRollupForm::FormCreate();
}

void TZinViewBusinessRollupForm::SetBindToViewService(std::unique_ptr<IZinBoundViewService> service) {
  if (service.get() == FBindToViewService.get()) return;
  FBindToViewService = std::move(service);
}

void TZinViewBusinessRollupForm::FreeBusinessObjects() {
  FBinder.RemoveAllBR();
  FBindToViewService.reset();
  TZINBusinessRollupForm::FreeBusinessObjects();
}

void TZinViewBusinessRollupForm::ClearViewServices() {
  if (ViewService() != nullptr) ViewService()->ClearBR();
  if (FBindToViewService != nullptr) {
    // The binder lets go of the rules before ClearBR runs, so that it holds none of them while the
    // service drops them.
    FBinder.RemoveAllBR();
    FBindToViewService->ClearBR();
  }
}

void TZinViewBusinessRollupForm::RebindDetailView() {
  FBinder.RemoveAllBR();
  if (FBindToViewService != nullptr && FBindToViewService->BusinessRules() != nullptr) {
    FBinder.AddBR(FBindToViewService->BusinessRules());
  }
  QWidget* view = GetCurrentViewUI();
  // Removing the view before adding it keeps it from being registered twice when it is already
  // bound.
  FBinder.RemoveUI(view);
  FBinder.AddUI(view);
  FBinder.UpdateUI();
}

void TZinViewBusinessRollupForm::FollowListService() {
  // Precondition: the bound service and the list service both exist; RebindCurrentPage,
  // DisplayDetail and BindBusinessRules test the bound one before calling. Inserting is copied
  // before Find, and Find is skipped when the list has no current item.
  FBindToViewService->SetInserting(ViewService()->Inserting());
  if (TCustomModel* item = ViewService()->CurrentItem()) FBindToViewService->Find(*item);
}

void TZinViewBusinessRollupForm::RebindCurrentPage() {
  if (FBindToViewService == nullptr) return;
  FollowListService();
  RebindDetailView();
}

bool TZinViewBusinessRollupForm::GetAllowViewClick() {
  if (!ZINListView().ListViewAssigned() || !OnViewClick) return false;
  const bool inserting = FBindToViewService != nullptr && FBindToViewService->Inserting();
  // An empty list still allows the click while a record is being inserted: with 0 items, the
  // empty-list option off and the bound service inserting, the result is true.
  return ZINListView().ItemCount() > 0 || FAllowViewClickonEmptyList || inserting;
}

void TZinViewBusinessRollupForm::ViewClick(QObject* /*sender*/, int page_index) {
  if (page_index < 0) return;
  // UpdateBR has to run while the old page is still bound, because RemoveUI on the next line takes
  // its controls out of the binder.
  if (Mode() == TMode::mEditMode || Mode() == TMode::mAddMode) FBinder.UpdateBR();
  FBinder.RemoveUI(GetCurrentViewUI());
  QWidget* view = GetViewUI(page_index);
  if (view == nullptr) return;
  FBinder.AddUI(view);
  FBinder.UpdateUI();
  AfterViewClick(page_index);
  if (!Rollout()->Collapsed()) CollapseList();
}

void TZinViewBusinessRollupForm::ShowSelectedItem() {
  // While FillList runs, selection changes do not reach the base class, so rows passed on the way
  // do not each open a detail.
  if (FFillingList) return;
  TZINBusinessRollupForm::ShowSelectedItem();
}

void TZinViewBusinessRollupForm::DisplayDetail() {
  TZINBusinessRollupForm::DisplayDetail();
  if (FBindToViewService == nullptr) return;
  FollowListService();
  RebindDetailView();
}

void TZinViewBusinessRollupForm::FillList() {
  FFillingList = true;
  if (ViewService() != nullptr) ViewService()->SetFillingList(true);
  // The filling flags are reset on both ways out. Left set after an exception, FFillingList would
  // keep ShowSelectedItem from doing its work from then on.
  try {
    TZINBusinessRollupForm::FillList();
  } catch (...) {
    FFillingList = false;
    if (ViewService() != nullptr) ViewService()->SetFillingList(false);
    throw;
  }
  FFillingList = false;
  if (ViewService() != nullptr) ViewService()->SetFillingList(false);
}

void TZinViewBusinessRollupForm::LoadFirstPage() {
  ClearViewServices();
  TZINBusinessRollupForm::LoadFirstPage();
}

void TZinViewBusinessRollupForm::NextPage() {
  ClearViewServices();
  TZINBusinessRollupForm::NextPage();
}

void TZinViewBusinessRollupForm::PriorPage() {
  ClearViewServices();
  TZINBusinessRollupForm::PriorPage();
}

void TZinViewBusinessRollupForm::FirstPage() {
  ClearViewServices();
  TZINBusinessRollupForm::FirstPage();
}

void TZinViewBusinessRollupForm::LastPage() {
  ClearViewServices();
  TZINBusinessRollupForm::LastPage();
}

void TZinViewBusinessRollupForm::GoToFirstRecord() {
  ClearViewServices();
  TZINBusinessRollupForm::GoToFirstRecord();
}

void TZinViewBusinessRollupForm::ValidateBusinessRules() {
  if (!FBinder.ValidateBR(false)) {
    // A failed validation leaves as an exception, so the caller's remaining steps do not run.
    throw rtl::EAbort("TZinViewBusinessRollupForm: the record is not valid");
  }
}

void TZinViewBusinessRollupForm::AfterApplyUpdates() { ClearViewServices(); }

void TZinViewBusinessRollupForm::AfterCancelUpdates() { ClearViewServices(); }

void TZinViewBusinessRollupForm::BindBusinessRules() {
  if (FBindToViewService == nullptr) {
    TZINBusinessRollupForm::BindBusinessRules();
    return;
  }
  // With a bound service, its rules take the place of the base class's binding. The views are not
  // refreshed here, unlike in RebindDetailView.
  FollowListService();
  FBinder.RemoveAllBR();
  if (FBindToViewService->BusinessRules() != nullptr) {
    FBinder.AddBR(FBindToViewService->BusinessRules());
  }
}

void TZinViewBusinessRollupForm::SaveBeforeToolWindowOpen() {
  TZINBusinessRollupForm::SaveBeforeToolWindowOpen();
  // The clear comes after the base class's step, which therefore still finds the rules in place.
  if (FInvalidateViewServicesOnReloadTool) ClearViewServices();
}

void TZinViewBusinessRollupForm::ReloadAfterToolWindowUpdate() {
  if (!FInvalidateViewServicesOnReloadTool) return;
  TZINBusinessRollupForm::ReloadAfterToolWindowUpdate();
  SyncBoundViewService();
}

void TZinViewBusinessRollupForm::SyncBoundViewService() {
  if (FBindToViewService == nullptr) return;
  // The old state is read before it is overwritten, since only the change from not inserting to
  // inserting calls Insert. A second call during the same insertion goes on to Find or ClearBR
  // instead.
  const bool was_inserting = FBindToViewService->Inserting();
  FBindToViewService->SetInserting(ViewService()->Inserting());
  if (!was_inserting && FBindToViewService->Inserting()) {
    FBindToViewService->Insert();
    return;
  }
  if (TCustomModel* item = ViewService()->CurrentItem()) {
    FBindToViewService->Find(*item);
  } else {
    FBindToViewService->ClearBR();
  }
}

void TZinViewBusinessRollupForm::actNewExecute() {
  SetInsertedRecord(true);
  // The list service must insert first: SyncBoundViewService reads its Inserting to decide whether
  // the bound service inserts too.
  ViewService()->Insert();
  SyncBoundViewService();
  TZINBusinessRollupForm::actNewExecute();
  if (FBindToViewService != nullptr && FBindToViewService->BusinessRules() != nullptr) {
    RebindDetailView();
  }
  FocusFirstActiveControl(Workspace());
}

}  // namespace zin
