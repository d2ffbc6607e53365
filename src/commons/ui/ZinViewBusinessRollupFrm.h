// The browse/edit form whose detail area is made of view pages bound to
// business rules through the form's binding manager.
//
// It runs two view services over one search: the list's service (rules of
// the list rows) and a bound service (`IZinBoundViewService`, owned), which
// opens the full record of the selected row for the detail views and
// registers its rules with the binding manager. The form keeps the two in
// step and swaps the bound views when the person changes the page. UI thread only.
#pragma once

#include <functional>
#include <memory>

#include "commons/ui/ZinBindingManager.h"
#include "commons/ui/ZinBusinessRollupFrm.h"

namespace zin {

using TZinViewClickEvent = std::function<void(QObject* sender, int page_index)>;

class TZinViewBusinessRollupForm : public TZINBusinessRollupForm {
  Q_OBJECT
 public:
  using TZINBusinessRollupForm::TZINBusinessRollupForm;
  ~TZinViewBusinessRollupForm() override;

  void FormCreate() override;

  TZINBindingManager& Binder() { return FBinder; }
  IZinBoundViewService* BindToViewService() const { return FBindToViewService.get(); }
  bool AllowViewClickonEmptyList() const { return FAllowViewClickonEmptyList; }
  void SetAllowViewClickonEmptyList(bool value) { FAllowViewClickonEmptyList = value; }
  bool AllowViewClick() { return GetAllowViewClick(); }
  bool InvalidateViewServicesOnReloadTool() const { return FInvalidateViewServicesOnReloadTool; }
  void SetInvalidateViewServicesOnReloadTool(bool value) {
    FInvalidateViewServicesOnReloadTool = value;
  }
  bool FillingList() const { return FFillingList; }

  TZinViewClickEvent OnViewClick;
  virtual void ViewClick(QObject* sender, int page_index);
  void RebindCurrentPage();
  void actNewExecute() override;

  void SaveBeforeToolWindowOpen() override;
  void ReloadAfterToolWindowUpdate() override;

 protected:
  // Takes the bound service.
  void SetBindToViewService(std::unique_ptr<IZinBoundViewService> service);

  virtual void RebindDetailView();
  virtual bool GetAllowViewClick();
  // The UI that shows the current view, and that of a view page (nullptr: none).
  virtual QWidget* GetCurrentViewUI() { return Workspace(); }
  virtual QWidget* GetViewUI(int /*page_index*/) { return Workspace(); }
  virtual void AfterViewClick(int /*page_index*/) {}
  virtual void DoFreeBusinessObjects() { FreeBusinessObjects(); }

  void ShowSelectedItem() override;
  void DisplayDetail() override;
  void FillList() override;
  void LoadFirstPage() override;
  void NextPage() override;
  void PriorPage() override;
  void FirstPage() override;
  void LastPage() override;
  void GoToFirstRecord() override;
  void ValidateBusinessRules() override;
  void AfterApplyUpdates() override;
  void AfterCancelUpdates() override;
  void BindBusinessRules() override;
  void SyncBoundViewService() override;
  void FreeBusinessObjects() override;

  void ClearViewServices();

 private:
  // Takes the list service's Inserting and opens its current row.
  void FollowListService();

  TZINBindingManager FBinder;
  std::unique_ptr<IZinBoundViewService> FBindToViewService;
  bool FInvalidateViewServicesOnReloadTool = true;
  bool FAllowViewClickonEmptyList = false;
  bool FFillingList = false;
};

}  // namespace zin
