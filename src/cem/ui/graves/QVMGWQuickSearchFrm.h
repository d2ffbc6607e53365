// The quick search beside the graves workspace: a cemetery, a status and one
// last name, which an owner's, an occupant's or a reserved contact's (the
// name button's caption tells which), plus the graves filter dialog behind
// Advanced. A search fills the form's graves criteria and hands a copy to
// the related form when it is a search handler (IQVMGWSearchHandler). The
// cemetery names are looked up, and the filter dialog reads, in the store of
// the related form (the workspace).
//
// The status list is reloaded at the next refresh after its table changed;
// the form subscribes to the status list's reloads for that. Advanced is
// enabled only while the graves filter dialog's class is registered. UI
// thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZINQuickSearchFrm.h"

namespace Ui {
class QVMGWQuickSearchForm;
}  // namespace Ui

namespace rtl {
class TObject;
}  // namespace rtl

namespace zin {
class IZinReload;
}  // namespace zin

namespace cem {

class TQVMGWSearchCriteria;
class TStorage;

class TQVMGWQuickSearchForm : public zin::TQVQuickSearchForm {
  Q_OBJECT
 public:
  static constexpr const char* kClassName = "TQVMGWQuickSearchForm";
  static constexpr const char* kOwnerCaption = "Owner L. Name:";
  static constexpr const char* kOccCaption = "Occ L. Name:";
  static constexpr const char* kRsvdCaption = "Rsvd L. Name:";
  enum class TNameKind { nkOwner, nkOcc, nkRsvd, nkNone };

  explicit TQVMGWQuickSearchForm(QWidget* parent = nullptr);
  ~TQVMGWQuickSearchForm() override;

  // The search button's step: warns about a short name, fills the criteria
  // and hands them to the related form. EAssertionFailed without one.
  void ExecuteSearch() override;
  void btnAdvancedClick();
  void btnNameClick();
  // After a tool window: the name kind and the status list follow the
  // options again, and a change searches anew.
  void RefreshForm();
  void ReloadControls() override { RefreshForm(); }
  // Shows one grave again: its cemetery, and the locations from its own on.
  void ResetFilter(const std::string& code, const std::string& l1, const std::string& l2,
                   const std::string& l3, const std::string& l4, const std::string& l5);
  // A table of the status list changed: the list reloads at the next refresh.
  void ReloadCombos(rtl::TObject* sender);

  TNameKind NameKind() const;
  void SetNameKind(TNameKind kind);
  const TQVMGWSearchCriteria& SearchCriteria() const { return *FSearchCriteria; }
  bool NeedtoReloadStatus() const { return FNeedtoReloadStatus; }

 private:
  void FormCreate();
  void FormDestroy();
  void SetNameKindFromOptions();
  void FillCemeteryAndStatus();
  void ApplyToWorkspace();
  // The related workspace's store; raises EAssertionFailed without one.
  TStorage& Store() const;

  std::unique_ptr<Ui::QVMGWQuickSearchForm> FUi;
  std::unique_ptr<TQVMGWSearchCriteria> FSearchCriteria;
  std::shared_ptr<zin::IZinReload> reload_subscriber_;
  bool FNeedtoReloadStatus = false;
};

}  // namespace cem
