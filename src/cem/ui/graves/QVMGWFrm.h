// The graves workspace ("Manage Graves"): the record task form in which a
// person browses, searches, adds, edits and deletes graves.
//
// Its list is the graves list form over the grave list view, its search the
// form's graves criteria (filled by the quick search, which it handles as an
// IQVMGWSearchHandler), its detail the grave's business rules shown on six
// pages (general, care plan, deed, notes, user fields, images) with the
// graves header above them, and below them the map roll-out. New, Edit and
// Delete follow the grave's cemetery setup (may graves be added, edited,
// deleted there) and the user's right to edit. The list position survives a
// save by the grave's five levels; a saved grave that left the search is
// brought back by widening the search to it.
//
// Created by class name ("TQVMGWForm", RegisterGravesWorkspaceForms) with the
// main window as parent; it writes through the global store. UI thread only.
//
// The form is assembled from parts with one job each: its detail pages and
// what they do together around one grave (`GravePages`, QVMGWPages.h), the
// grave to find again after a save (`GraveListPosition`,
// QVMGWListPosition.h), the answers to a grave's questions
// (QVMGWGraveQuestions.h), the Print button's reports (QVMGWPrint.h), the
// frames' view of the main window (`GravesMainFormLink`,
// QVMGWMainFormLink.h), and its map side, the map view's host
// (`GraveMapSide`, QVMGWMapSide.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "cem/ui/graves/QVMGWMapSide.h"
#include "cem/ui/graves/QVMGWSearchHandler.h"
#include "rtl/Variant.h"

namespace Ui {
class QVMGWForm;
}  // namespace Ui

namespace zin {
class TCustomModel;
class TCustomModels;
}  // namespace zin

namespace cem {

class TCEMGrave;
class TCEMGraveBusinessRules;
class TCEMListCemPlotSearch;
class TCEMListCemPlotViewService;
class TQVGravesHeaderFrame;
class TQVListQvPlot;
class TQVMGWCarePlanFrame;
class TQVMGWDeedFrme;
class TQVMGWGeneralFrame;
class TQVMGWImageFrame;
class TQVMGWListViewForm;
class TQVMGWNotesFrame;
class TQVMGWNotesUDFsFrame;
class TQVMGWQuickSearchForm;
class TQVMGWSearchCriteria;
class TZinNavigationFrame;
class GraveListPosition;
class GravePages;
class GravesMainFormLink;

// The one-click reports of the Print button: the deed report on the Deed
// page, else the grave report, for the grave row (null: no row). The reports
// are a layer above; the desktop installs them. Returns the one replaced.
using TGravesReportPrinter = std::function<void(bool deed_report, const TQVListQvPlot* row)>;
TGravesReportPrinter SetGravesReportPrinter(TGravesReportPrinter printer);

class TQVMGWForm : public TCEMBusinessRollupForm, public IQVMGWSearchHandler {
  Q_OBJECT
 public:
  static constexpr const char* kClassName = "TQVMGWForm";
  static constexpr const char* kCaption = "Manage Graves";
  // The page indexes; 6 is the map view.
  enum TPage { kGeneral, kCarePlan, kDeed, kNotes, kUDFs, kImages, kMap };

  explicit TQVMGWForm(QWidget* parent = nullptr, bool as_secondary_form = false);
  ~TQVMGWForm() override;

  // The grave of the focused list row (read again by its levels), else the
  // bound grave; nullptr when neither exists.
  TCEMGrave* GetCurrentLocation() const;
  // Prints the one-click report of the page shown for the grave row.
  void btnPrintClick();

  void SearchFromCriteria() override;
  TQVMGWSearchCriteria& GetSearchCriteria() override { return *FSearchCriteria; }
  void AssignSearchCriteria(const TQVMGWSearchCriteria& source) override;

  // "1=1", or the grave search's default condition.
  std::string DefaultSearch() const;
  // The GIS map view's factory (GraveMapSide::SetMapViewFactory).
  using TPickedGraves = GraveMapSide::TPickedGraves;
  using TMapViewFactory = GraveMapSide::TMapViewFactory;
  static void SetMapViewFactory(TMapViewFactory factory);
  // The map side, which hosts the map view.
  GraveMapSide& MapSide() const { return *map_; }
  IMapping* MapView() const { return map_->View(); }

  // The view services drop their rules and the search runs again.
  void InvalidateVS();
  // Brings the grave back into the list when no row shows it.
  void ResetFilterIfNeeded(const TCemPlotPKInfo& pk_info);
  // The grave to find again after the next reload.
  void ResetSavedPosition(const TCemPlotPKInfo& pk_info);
  // Shows the one grave with these levels (the cemetery code is not used).
  void SelectGraveByLevels(const std::string& cem_code, const std::string& l1,
                           const std::string& l2, const std::string& l3, const std::string& l4,
                           const std::string& l5);
  void FilterToRecordPK(const TZinPKInfo& pk_info) override;

  void ViewClick(QObject* sender, int page_index) override;
  void actNewExecute() override;
  void actEditExecute() override;
  void actSaveExecute() override;
  void actCancelExecute() override;
  void BeforeClose() override;
  void ClearSecondaryFormCache() override;

  // In view mode the grave's notes are read alerts first.
  void SortNotesByAlert();
  // New, Edit and Delete by the cemetery setup of the row's grave (the bound
  // grave's without a row), while Save is disabled.
  void UpdateGraveActions(const TQVListQvPlot* list_row);
  TQVMGWListViewForm* ListViewForm() const;
  // The grave rules shown, nullptr when none.
  TCEMGraveBusinessRules* GraveRules() const;
  const std::string& Join() const { return FJoin; }
  bool DisableAddEdit() const { return FDisableAddEdit; }

 protected:
  void ShowSelectedItem() override;
  void ClearDetail() override;
  void SetEditMode(bool edit_mode) override;
  void FillList() override;
  void LoadFirstPage() override;
  void ResetFilter() override;
  void PrepareSave() override;
  void ValidateBusinessRules() override;
  void RestoreListPosition() override;
  void SaveListPosition() override;
  void ClearSavedPage() override;
  void ReloadSavedPage() override;
  void GetColumnSortInfo(int column_index, std::string& order_by_field_name,
                         std::string& sort_error_msg, std::string& order_by_property_name) override;
  void AfterListFormCreated(QWidget* form) override;
  void BeforeApplyUpdates() override;
  void SaveBeforeToolWindowOpen() override;
  void ReloadAfterToolWindowUpdate() override;
  void BeforeSave() override;
  void AfterSave() override;
  QWidget* GetCurrentViewUI() override;
  QWidget* GetViewUI(int page_index) override;
  void AfterViewClick(int page_index) override;
  void DoFreeBusinessObjects() override;
  void AddNewRecordToSearch() override;
  void InternalApplyUpdates() override;
  void InternalCancelUpdates() override;
  void AfterDisplayAsSecondary() override;
  void AfterNavigate() override;
  void ListItemChosen() override;
  void AfterRolloutCollapse() override;
  void AfterRolloutExpand() override;
  // The whole joined search result, loaded at once.
  virtual void ReloadWithJoin();
  // The first show checks the cemeteries' image folders.
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate() override;
  void MakeServices();
  void GridFocusedRecordChanged();
  void UpdateRecordButtons();
  void AdjustFilterToSavedGrave();
  // Drops the rules over the grave before the store frees its rows.
  void ReleaseGraveRules();
  // Asks before a save whether a grave the map data does not know is wanted.
  void CheckGraveInGis();
  TQVListQvPlot* FocusedRow() const;
  void ConnectButtons();
  // What the map side asks of the workspace.
  GraveMapSide::Workspace MapWorkspace();
  // The graves picked on the GIS map become the list (in view mode only).
  void ShowPickedGraves(const std::string& cem_code, const std::string& geo_ids);
  // New and Edit are locked for good when a cemetery's image folder is
  // missing while images are copied or moved into it; says which once.
  void CheckImageDirectories();
  void ShowPendingErrMsg();

  std::unique_ptr<Ui::QVMGWForm> FUi;
  TQVGravesHeaderFrame* frameHeader = nullptr;
  std::unique_ptr<GravesMainFormLink> main_link_;
  // The detail pages' frames; the members below borrow them.
  std::unique_ptr<GravePages> pages_;
  TQVMGWGeneralFrame* frameGraves = nullptr;
  TQVMGWCarePlanFrame* frameCarePlan = nullptr;
  TQVMGWNotesUDFsFrame* frameUDFs = nullptr;
  TQVMGWDeedFrme* frameDeeds = nullptr;
  TQVMGWNotesFrame* frameNotes = nullptr;
  TQVMGWImageFrame* frameImages = nullptr;
  TZinNavigationFrame* frameNav = nullptr;
  std::string FSavedPanel4Text;
  bool FLoadingList = false;
  std::unique_ptr<TQVMGWSearchCriteria> FSearchCriteria;
  std::string FJoin;
  bool FSwitchtoGeneral = true;
  bool FInViewClick = false;
  rtl::Variant FKeyForSavePage;
  rtl::Variant FKeyForSortVal;
  bool FDisableAddEdit = false;
  std::string FPendingErrMsg;
  bool FImageDirectoriesChecked = false;
  std::unique_ptr<GraveMapSide> map_;
  rtl::Variant FKeyForSavePage1, FKeyForSavePage2, FKeyForSavePage3, FKeyForSavePage4,
      FKeyForSavePage5;
  // The grave to find again after a save, and the page to come back to.
  std::unique_ptr<GraveListPosition> position_;
  // The search behind the view services (owned by the list's view service).
  TCEMListCemPlotSearch* list_search_ = nullptr;
};

// Registers the workspace, its list form and its quick search by class name.
void RegisterGravesWorkspaceForms();

}  // namespace cem
