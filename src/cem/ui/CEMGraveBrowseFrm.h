// A browse/edit task form over the grave list: the list of graves (location,
// memorial maker, status) one keyset page at a time, sortable by each column,
// a detail view of the selected grave bound through the binding manager, a
// quick search by memorial maker, and Edit/Save/Cancel writing through the
// store's unit of work. While a grave is edited, the captions of fields the
// organisation declared required or worth an alert take the options' colours
// (the grave rules, whatever task the main window shows). It shows the
// framework's browse/edit form working on real rows; the gallery and the
// screens render it. UI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/ui/ZinViewBusinessRollupFrm.h"

namespace zin {
class TCustomModels;
}

namespace cem {

class CEMBrowseViewService;
class TStorage;

// The detail view: the grave's location and the fields a person may edit,
// each with a caption named after the grave property it shows.
class TCEMGraveDetailFrame : public zin::TZINUIFrame {
  Q_OBJECT
 public:
  explicit TCEMGraveDetailFrame(QWidget* parent = nullptr);
  QLabel* lblLocation;
  QLineEdit* edtLocation;
  QLabel* lblMemmanufacturer;
  QLineEdit* edtMemmanufacturer;
  QLabel* lblMemmaterial;
  QLineEdit* edtMemmaterial;
};

class TCEMGraveBrowseForm : public zin::TZinViewBusinessRollupForm {
  Q_OBJECT
 public:
  // Queries `store` (the global store when null).
  explicit TCEMGraveBrowseForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TCEMGraveBrowseForm() override;

  TCEMGraveDetailFrame* Detail() const { return detail_; }
  zin::TQVQuickSearchForm* QuickSearch() const { return quick_search_; }
  QLineEdit* QuickSearchMaker() const { return edtQuickMaker_; }
  CEMBrowseViewService& Services() const;

 protected:
  void GetColumnSortInfo(int column_index, std::string& order_by_field_name,
                         std::string& sort_error_msg, std::string& order_by_property_name) override;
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

 private:
  TStorage& Store() const;
  void MakeServices();
  // The grave opened for the detail may be written while editing.
  void MakeGraveWritable();

  TStorage* store_;
  TCEMGraveDetailFrame* detail_ = nullptr;
  zin::TQVQuickSearchForm* quick_search_ = nullptr;
  QLineEdit* edtQuickMaker_ = nullptr;
  // A copy of the first row of the page to return to after a save.
  std::unique_ptr<zin::TCustomModels> saved_page_start_;
  // The caption colours of the grave rules.
  zin::TQVRequiredAlertControlColors required_colors_;
};

}  // namespace cem
