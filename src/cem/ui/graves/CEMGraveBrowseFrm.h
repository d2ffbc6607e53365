// A browse/edit task form over the grave list: the list of graves (location,
// memorial maker, status) one keyset page at a time, sortable by each column
// (the cemeteries that shape the locations are read once for each page),
// a detail view of the selected grave bound through the binding manager, a
// quick search by memorial maker, and Edit/Save/Cancel writing through the
// store's unit of work. While a grave is edited, the captions of fields the
// organisation declared required or worth an alert take the options' colours
// (the grave rules, whatever task the main window shows). It shows the
// framework's browse/edit form working on real rows; the gallery and the
// screens render it. Its detail controls come from CEMGraveBrowseFrm.ui, laid
// onto the base's workspace, and its quick search field from
// CEMGraveQuickSearchFrm.ui; all are found by their object names. UI thread
// only.
#pragma once

#include <memory>

#include "cem/rules/CemeteryLevelNames.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/ui/ZinViewBusinessRollupFrm.h"

namespace zin {
class TCustomModels;
}

namespace Ui {
class CEMGraveBrowseForm;
}  // namespace Ui

namespace cem {

class CEMBrowseViewService;
class TStorage;

// The detail view: the grave's location and the fields a person may edit,
// each with a caption named after the grave property it shows (laid out in
// the form's .ui).
class TCEMGraveDetailFrame : public zin::TZINUIFrame {
  Q_OBJECT
 public:
  using TZINUIFrame::TZINUIFrame;
};

class TCEMGraveBrowseForm : public zin::TZinViewBusinessRollupForm {
  Q_OBJECT
 public:
  // Queries `store` (the global store when null).
  explicit TCEMGraveBrowseForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TCEMGraveBrowseForm() override;

  CEMBrowseViewService& Services() const;

 protected:
  void ReloadFromFilter() override;
  void SaveListPosition() override;
  void ClearSavedPage() override;
  void InternalBeginUpdates() override;
  void InternalApplyUpdates() override;
  void InternalCancelUpdates() override;
  void DoPrepareSave() override;
  QWidget* GetCurrentViewUI() override;
  QWidget* GetViewUI(int page_index) override;
  void ClearDetail() override;
  void DisplayDetail() override;
  void SetControlsEditMode(bool edit_mode) override;
  void DoFreeBusinessObjects() override;
  // The cemeteries are read first, once for the page's locations.
  void FillList() override;

 private:
  TStorage& Store() const;
  void MakeServices();
  // The grave opened for the detail may be written while editing.
  void MakeGraveWritable();

  TStorage* store_;
  std::unique_ptr<Ui::CEMGraveBrowseForm> FUi;
  TCEMGraveDetailFrame* detail_ = nullptr;
  zin::TQVQuickSearchForm* quick_search_ = nullptr;
  // A copy of the first row of the page to return to after a save.
  std::unique_ptr<zin::TCustomModels> saved_page_start_;
  // The level names the shown page's locations were made with.
  CemeteryLevelNames cemeteries_;
  // The caption colours of the grave rules.
  zin::TQVRequiredAlertControlColors required_colors_;
};

}  // namespace cem
