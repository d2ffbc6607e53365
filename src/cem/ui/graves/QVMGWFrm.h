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
// QVMGWMainFormLink.h), and its map side (QVMGWFrmMap.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/QVMappingInterfaces.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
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
class TQVGisCemHasMaps;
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
class TQVMappingFrame;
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

class TQVMGWForm : public TCEMBusinessRollupForm, public IQVMGWSearchHandler, public IMappingHost {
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
  // Makes the GIS map view (a widget that implements IMapping) for a
  // workspace: its parent, the host, and what the view calls with the open
  // map's cemetery code and the picked graves' geo ids ("12,13").
  using TPickedGraves = std::function<void(const std::string&, const std::string&)>;
  using TMapViewFactory = std::function<QWidget*(QWidget*, IMappingHost&, TPickedGraves)>;
  // Set once by the desktop; without one (or with the GIS maps off in the
  // user's options) no map view is hosted and `FMap` stays null.
  static void SetMapViewFactory(TMapViewFactory factory);
  IMapping* MapView() const { return FMap; }
  // The map host. The GIS map view comes first when the user's options turn
  // it on; else a view from the installed map-view factory (the web GIS when
  // one is set up); else the scanned-map view when the organisation has
  // scanned maps. With none (`FMap` null) what would go to the view does
  // nothing.
  void AssignMapLocation(const std::string& cem_code, int map_id, int x, int y) override;
  void CancelMapAssign() override;
  void ShowGravesOnMap(std::string& where, const IMapInfoPtr& map_info) override;
  void ShowGravesJoinedOnMap(std::string& where, const std::string& join,
                             const IMapInfoPtr& map_info) override;
  void CollapseMapView() override;
  void ShowMapView() override;
  void SetFilter(const std::string& filter) override { TCEMBusinessRollupForm::SetFilter(filter); }
  void ShowMapAfterFilter() override;
  void DockMap() override;
  void FloatMap() override;
  void MapFormClosed() override;
  int AddingMapCode() const { return FAddingMapCode; }

  // The view services drop their rules and the search runs again.
  void InvalidateVS();
  // Brings the grave back into the list when no row shows it.
  void ResetFilterIfNeeded(const TCemPlotPKInfo& pk_info);
  // The grave to find again after the next reload.
  void ResetSavedPosition(const TCemPlotPKInfo& pk_info);
  // Shows the one grave with these levels (the cemetery code is not used).
  void SelectGraveByLevels(const std::string& cem_code, const std::string& l1,
                           const std::string& l2, const std::string& l3, const std::string& l4,
                           const std::string& l5) override;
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
  // Which cemeteries have GIS maps, read when the workspace opens.
  TQVGisCemHasMaps& GisCemHasMaps() const { return *FGisCemHasMaps; }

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

  // The map side of the workspace (QVMGWFrmMap.cpp).
  // Whether the map view follows the record: not once a map failed to open;
  // with the GIS maps in use only for a cemetery with map layers and not
  // while a traversal runs.
  bool MapFollowsRecord(const std::string& cem_code) const;
  // Opens the map of the bound grave in the map view (`reload`: afresh); a
  // map that fails to open switches the map off until log-out and says why.
  void ShowGraveOnMap(TCEMGraveBusinessRules* rules, bool reload);
  void ShowRowOnMap(const TQVListQvPlot* row);
  // A floating map view docks back; the map roll-out collapses and hides.
  void DisableMapView();
  // The main window's "View Map" step: off while editing, else on exactly
  // for a cemetery with GIS maps.
  void UpdateViewMapStep(const std::string& level1, bool editing);
  // Locate: a loaded grave, not adding, with a map code, of a cemetery with
  // GIS maps.
  void UpdateLocateButton();
  bool CemeteryHasMaps(const std::string& level1) const;
  // The General frame's Assign, Locate and UnAssign buttons.
  void AssignClick();
  void LocateClick();
  void UnAssignClick();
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
  std::unique_ptr<TQVGisCemHasMaps> FGisCemHasMaps;
  bool FDoingAssignOrLocate = false;
  bool FImageDirectoriesChecked = false;
  // The scanned-map view, when the organisation has scanned maps.
  TQVMappingFrame* frameMap = nullptr;
  IMapping* FMap = nullptr;
  QWidget* FMapWidget = nullptr;  // the view behind FMap, owned by Qt
  bool CreateGisMapView();
  void ShowPickedGraves(const std::string& cem_code, const std::string& geo_ids);
  int FAddingMapCode = -1, FAddingXCoordinate = -1, FAddingYCoordinate = -1;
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
