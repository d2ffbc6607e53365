/*
 * Keeps one map view in a roll-out, sends it the grave or row the workspace shows, and brings
 * picked locations back. `map_` is the common way to the hosted view and may be null; `gis_view_`
 * and `scanned_map_` tell which kind it is where the kinds differ. A location picked for an
 * existing grave goes straight onto it, while one picked for a grave being added waits in the
 * `adding_` fields until `ApplyAddingLocation`. The user's map option is read again whenever a
 * grave, row or map page is shown, so the view can be replaced between calls and pointers to it
 * must not be kept.
 */
#include "cem/ui/graves/QVMGWMapSide.h"

#include <QLabel>
#include <QWidget>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/QVGisCemHasMapsUnit.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "cem/ui/graves/QVMGWGeneralFrme.h"
#include "cem/ui/maps/QVMapViewFactory.h"
#include "cem/ui/maps/QVMappingFrm.h"
#include "commons/ui/ZINRollout.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr const char* kViewMapStep = "View Map";
// Both coordinates of a pick on a geodatabase map, whose map id is a geo id.
constexpr int kGeoIdCoordinate = -999;
constexpr const char* kMapExpandCaption =
    "Close &Map View (Left-Click this header or press Alt-M to close the map)";
constexpr const char* kMapCollapseCaption =
    "&Map (Left-Click this header or press Alt-M to expand the map)";
constexpr const char* kMapDisabledMsg =
    "Map functionality is temporarily disabled until map configuration has been corrected in "
    "system preferences or database is closed/reopened.";

// A local static is built on first use, so the factory can be installed whatever the start-up
// order; until then it is an empty function and tests as false.
GraveMapSide::TMapViewFactory& MapViewFactory() {
  static GraveMapSide::TMapViewFactory factory;
  return factory;
}

// A picked location goes on the grave: a geodatabase map's geo id, or a
// scanned map's code and coordinates.
void PutLocation(TCEMGrave& grave, int map_id, int x, int y) {
  // Both coordinates must carry the marker. A pick of (4711, -999, -999) sets only the geo id
  // 4711; (12, 340, 85) sets map code 12 and the point, and leaves the geo id as it was.
  if (x == kGeoIdCoordinate && y == kGeoIdCoordinate) {
    grave.SetPlotGeoID(map_id);
  } else {
    grave.SetMapcode(map_id);
    grave.SetXcoordinate(x);
    grave.SetYcoordinate(y);
  }
}

}  // namespace

void GraveMapSide::SetMapViewFactory(TMapViewFactory factory) {
  MapViewFactory() = std::move(factory);
}

GraveMapSide::GraveMapSide(zin::TZINRollout& rollout, TQVMGWGeneralFrame& general,
                           Workspace workspace)
    : rollout_(rollout), general_(general), workspace_(std::move(workspace)) {
  // The view is made during construction and may already ask for the store, so the workspace's
  // functions must be callable before the constructor returns.
  MakeView();
  rollout_.SetCollapseHeight(22);
  // The open map comes to the front of the detail pages and takes the room
  // they leave down to the buttons, so that neither squeezes the other; the
  // grave's header stays above it.
  rollout_.SetExpandHeight(0);
  rollout_.SetCaption(kMapCollapseCaption);
  // The caption and the covered pages hang on the roll-out itself, so they stay right when the
  // user clicks its header, which does not pass through `ShowMapView` or `CollapseMapView`.
  rollout_.OnExpand = [this] {
    rollout_.SetCaption(kMapExpandCaption);
    workspace_.pages_covered(true);
  };
  rollout_.OnCollapse = [this] {
    workspace_.pages_covered(false);
    rollout_.SetCaption(kMapCollapseCaption);
  };
  rollout_.Collapse();
  general_.SetOnLocateClick([this] { LocateClick(); });
  general_.SetOnAssignClick([this] { AssignClick(); });
  general_.SetOnUnAssignClick([this] { UnAssignClick(); });
}

GraveMapSide::~GraveMapSide() {
  // The roll-out outlives this object, and its handlers capture `this`; left in place, a later
  // expand or collapse would call into freed memory.
  rollout_.OnExpand = nullptr;
  rollout_.OnCollapse = nullptr;
  if (scanned_map_ != nullptr) scanned_map_->SetMappingHost(nullptr);
  // The place is read from the view, so this must come before the view is deleted.
  SaveGisViewPlace();
  if (gis_view_ != nullptr && gis_view_->isWindow()) delete gis_view_;
}

void GraveMapSide::MakeView() {
  if (CreateGisMapView()) {
    // The GIS map, when the user's options turn it on.
    view_widget_ = gis_view_;
  } else if (const TQVMapView view = CreateMapView(&rollout_, *this, workspace_.store());
             view.Widget != nullptr) {
    map_ = view.Mapping;
    view_widget_ = view.Widget;
  } else if (auto data = StoreMappingData(workspace_.store()); !data->Maps().empty()) {
    scanned_map_ = new TQVMappingFrame(&rollout_, std::move(data));
    scanned_map_->setObjectName("frameMap");
    scanned_map_->SetMappingHost(this);
    map_ = scanned_map_;
    view_widget_ = scanned_map_;
  } else {
    // `map_` stays null with this text, which is why the methods here test it before they use it.
    auto* map_text = new QLabel("no map");
    map_text->setObjectName("lblNoMap");
    map_text->setAlignment(Qt::AlignCenter);
    view_widget_ = map_text;
  }
  rollout_.SetContentWidget(view_widget_);
}

void GraveMapSide::FollowMapOption() {
  const bool gis_wanted = MapViewFactory() && EsriUserOptions().UseESRI();
  // Nothing is rebuilt while the wanted kind and the hosted kind agree, so this can be called on
  // every record.
  if (gis_wanted == (gis_view_ != nullptr)) return;
  // A location being picked or a record being edited keeps the view it
  // started with.
  if (workspace_.mode() != zin::TMode::mViewMode || (map_ != nullptr && map_->IsAssigning())) {
    return;
  }
  // The order matters: the place is saved while the view may still be a window, a floating view is
  // docked, and the scanned map lets go of its host before it is destroyed.
  SaveGisViewPlace();
  DockFloatingView();
  if (scanned_map_ != nullptr) scanned_map_->SetMappingHost(nullptr);
  delete view_widget_;
  // `view_widget_` was also held through one of the other pointers. `MakeView` sets only those of
  // the view it makes, so all of them are cleared first; a change from the GIS map to the scanned
  // one would otherwise leave `gis_view_` pointing at a deleted widget.
  view_widget_ = gis_view_ = nullptr;
  scanned_map_ = nullptr;
  map_ = nullptr;
  MakeView();
  // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
  view_widget_->setVisible(true);
}

void GraveMapSide::SaveGisViewPlace() {
  // The cast gives null both without a GIS view and for a view that keeps no window place, and
  // then nothing is saved.
  if (auto* location = dynamic_cast<IMapWindowLocation*>(gis_view_)) {
    try {
      location->SaveWindowLocation();
    } catch (const std::exception&) {
      // Closing the view must not fail over the map's place.
    }
  }
}

bool GraveMapSide::CreateGisMapView() {
  if (!MapViewFactory() || !EsriUserOptions().UseESRI()) return false;
  gis_view_ =
      MapViewFactory()(&rollout_, *this, [this](const std::string& code, const std::string& ids) {
        workspace_.picked_graves(code, ids);
      });
  // A widget that is no `IMapping` cannot be driven from here, so it is deleted and false lets
  // `MakeView` try the next view. A factory that returned null ends the same way, as deleting null
  // does nothing.
  map_ = dynamic_cast<IMapping*>(gis_view_);
  if (map_ == nullptr) {
    delete gis_view_;
    gis_view_ = nullptr;
    return false;
  }
  return true;
}

void GraveMapSide::ReadCemeteriesWithMaps(TStorage& store) {
  cemeteries_with_maps_ = std::make_unique<TQVGisCemHasMaps>(store);
}

bool GraveMapSide::CemeteryHasMaps(const std::string& level1) const {
  // Until `ReadCemeteriesWithMaps` has run, no cemetery counts as having maps, so Locate and "View
  // Map" stay off.
  return cemeteries_with_maps_ != nullptr && cemeteries_with_maps_->CemeteryHasMaps(level1);
}

bool GraveMapSide::Shown() const { return !rollout_.Collapsed(); }

bool GraveMapSide::Adding() const { return workspace_.mode() == zin::TMode::mAddMode; }

// Following the record.

bool GraveMapSide::MapFollowsRecord(const std::string& cem_code) const {
  if (MapFunctionalityDisabled()) return false;
  // With the GIS maps off the answer is yes without a look at the cemetery's setup; the layer and
  // traversal checks apply to GIS maps only.
  if (!EsriUserOptions().UseESRI()) return true;
  TCEMSetup* setup = TCEMSetup::FindByPK(workspace_.store(), cem_code);
  if (setup == nullptr || setup->MapLayersLayers().Count() == 0) return false;
  return !workspace_.in_traversal();
}

// Callers make sure that `map_` is set. Only a failure to open the map is handled here; other
// exceptions pass through.
void GraveMapSide::ShowPlotOnMap(int plot_id, bool reload) {
  try {
    if (reload) {
      map_->ReloadMapOfPlotId(plot_id);
    } else {
      map_->ShowMapOfPlotId(plot_id);
    }
  } catch (const EQVMapOpenError& e) {
    // The flag goes up and the view is put away before the error is reported. From then on
    // `MapFollowsRecord` refuses, so the next record does not raise the same error again.
    SetMapFunctionalityDisabled(true);
    DisableMapView();
    const std::string message = e.SimpleMessage().empty() ? e.what() : e.SimpleMessage();
    zin::HandleApplicationException(
        zin::EZinDetailedException(message + " " + kMapDisabledMsg, e.DetailedMessage()));
  }
}

void GraveMapSide::FollowGrave(TCEMGraveBusinessRules* rules) {
  FollowMapOption();
  // The scanned map is given the grave even when the map does not follow the record. As `map_` is
  // then the same frame, it can get the plot id as well.
  if (scanned_map_ != nullptr && rules != nullptr) scanned_map_->ShowGraveMap(rules->CEMGrave());
  if (map_ != nullptr && rules != nullptr && rules->CEMGrave() != nullptr &&
      MapFollowsRecord(rules->CEMGrave()->GetCode())) {
    ShowPlotOnMap(rules->CEMGrave()->GetPlotId(), false);
  }
  UpdateLocateButton();
}

void GraveMapSide::FollowRow(const TQVListQvPlot* row) {
  FollowMapOption();
  if (map_ == nullptr || row == nullptr || !MapFollowsRecord(row->GetCode())) return;
  ShowPlotOnMap(row->GetPlotId(), false);
}

void GraveMapSide::AfterToolWindowUpdate() {
  // This needs an earlier `ReadCemeteriesWithMaps`, which creates the object refreshed here.
  cemeteries_with_maps_->Refresh();
  // It stays idle until the failure flag is cleared at log-out.
  rollout_.show();
  if (!EsriUserOptions().UseESRI() || MapFunctionalityDisabled()) return;
  TCEMGraveBusinessRules* rules = workspace_.grave_rules();
  if (map_ != nullptr && rules != nullptr && rules->CEMGrave() != nullptr &&
      MapFollowsRecord(rules->CEMGrave()->GetCode())) {
    ShowPlotOnMap(rules->CEMGrave()->GetPlotId(), true);
  }
}

void GraveMapSide::DisableMapView() {
  // Docking comes first, or a floating map would stay on the screen as a window of its own after
  // the roll-out is hidden.
  DockFloatingView();
  rollout_.Collapse();
  rollout_.hide();
}

void GraveMapSide::DockFloatingView() {
  if (gis_view_ != nullptr && gis_view_->isWindow()) {
    gis_view_->hide();
    // While the window flag is set, the view would remain a separate window even with a parent.
    // Changing the flags hides a widget in Qt, so `DockMap` shows it again afterwards.
    gis_view_->setWindowFlags(Qt::Widget);
    rollout_.SetContentWidget(gis_view_);
  }
}

void GraveMapSide::UpdateViewMapStep(const std::string& level1, bool editing) {
  ICEMTaskFormHost* host = workspace_.task_host();
  if (host == nullptr) return;
  host->SetViewStepEnabled(kViewMapStep, !editing && CemeteryHasMaps(level1));
}

void GraveMapSide::UpdateLocateButton() {
  TCEMGraveBusinessRules* rules = workspace_.grave_rules();
  const TCEMGrave* grave = rules != nullptr ? rules->CEMGrave() : nullptr;
  general_.SetLocateEnabled(grave != nullptr && !Adding() && grave->GetMapcode() != 0 &&
                            CemeteryHasMaps(grave->GetLevel1()));
}

void GraveMapSide::ModeChanged(bool edit_mode) {
  rollout_.setEnabled(true);
  if (!edit_mode && scanned_map_ != nullptr && scanned_map_->IsAssigning()) {
    scanned_map_->CancelAssign();
  }
  if (TCEMGraveBusinessRules* rules = workspace_.grave_rules()) {
    UpdateViewMapStep(rules->CEMGrave()->GetLevel1(), edit_mode);
  }
}

void GraveMapSide::ShowMapPage(TCEMGrave* grave) {
  // This may replace the view and change `map_`, so it has to come before the test of `map_`
  // below.
  if (grave != nullptr) FollowMapOption();
  if (grave == nullptr || map_ == nullptr) {
    // Leaving the map gives New, Edit and Delete back in view mode.
    CollapseMapView();
    return;
  }
  ShowMapView();
  map_->ShowGraveMap(grave);
  // A map code of 0 means no place on a scanned map: the map still opens, but no grave is looked
  // up on it.
  if (grave->GetMapcode() > 0 && gis_view_ == nullptr) map_->LocateGrave(grave);
}

// A grave's location.

void GraveMapSide::StartAdding() { adding_map_code_ = adding_x_ = adding_y_ = -1; }

void GraveMapSide::CancelPick() {
  if (map_ != nullptr && map_->IsAssigning()) map_->CancelAssign();
}

void GraveMapSide::ApplyAddingLocation(TCEMGrave& grave) const {
  // The coordinates decide, not the map code: after UnAssign the code is 0 and both coordinates
  // are -1, so nothing is put on the grave. A geodatabase pick carries -999 twice and passes.
  if (adding_x_ == -1 || adding_y_ == -1) return;
  PutLocation(grave, adding_map_code_, adding_x_, adding_y_);
}

void GraveMapSide::AssignClick() {
  if (Adding()) {
    const std::string code = general_.CemCode();
    if (rtl::Trim(code).empty()) {
      general_.FocusFirstControl();
      throw rtl::Exception("Please select a cemetery before assigning a map location");
    }
    // A grave being added has no record to hand over, so the map gets only the cemetery code, and
    // the pick comes back through `AssignMapLocation`.
    if (map_ != nullptr) map_->AssignAddingGrave(code);
    ShowMapView();
    return;
  }
  TCEMGraveBusinessRules* rules = workspace_.grave_rules();
  if (rules == nullptr || rules->CEMGrave() == nullptr) return;
  TCEMGrave* grave = rules->CEMGrave();
  if (rtl::Trim(grave->GetCode()).empty()) {
    throw zin::rules::EValidationException(
        "Please choose a cemetery before assigining plot to map coordinates");
  }
  if (map_ != nullptr) map_->AssignGrave(grave);
  ShowMapView();
}

void GraveMapSide::LocateClick() {
  ShowMapView();
  if (map_ == nullptr) return;
  if (!Adding()) {
    TCEMGraveBusinessRules* rules = workspace_.grave_rules();
    // While adding without a picked location neither branch runs: the map opens and nothing is
    // marked.
    if (rules != nullptr && rules->CEMGrave() != nullptr) map_->LocateGrave(rules->CEMGrave());
  } else if (adding_x_ != -1 && adding_y_ != -1) {
    map_->LocateAddingGrave(general_.CemCode(), adding_map_code_, adding_x_, adding_y_);
  }
}

void GraveMapSide::UnAssignClick() {
  if (Adding()) {
    adding_map_code_ = 0;
    adding_x_ = adding_y_ = -1;
  } else if (TCEMGraveBusinessRules* rules = workspace_.grave_rules(); rules != nullptr) {
    TCEMGrave& grave = *rules->CEMGrave();
    // `PutLocation` leaves the other kind of location alone, so a grave can hold a scanned-map
    // point and a geo id together; both are cleared.
    grave.SetMapcode(0);
    grave.SetXcoordinate(0);
    grave.SetYcoordinate(0);
    grave.SetPlotGeoID(0);
  }
  general_.SetLocateEnabled(false);
  general_.SetUnAssignEnabled(false);
  general_.ClearMapTitle();
}

// The map host.

void GraveMapSide::AssignMapLocation(const std::string& cem_code, int map_id, int x, int y) {
  // The map closes first, so it is down even when the pick is refused below.
  CollapseMapView();
  if (Adding()) {
    adding_map_code_ = map_id;
    adding_x_ = x;
    adding_y_ = y;
    // Set directly, because `UpdateLocateButton` keeps Locate off for as long as a grave is being
    // added.
    general_.SetLocateEnabled(true);
    general_.SetUnAssignEnabled(true);
    return;
  }
  TCEMGraveBusinessRules* rules = workspace_.grave_rules();
  if (rules == nullptr) return;
  TCEMGrave& grave = *rules->CEMGrave();
  // The check comes before anything is written, so a pick from another cemetery's map leaves the
  // grave's location unchanged.
  if (grave.GetCode() != cem_code) {
    throw zin::rules::EValidationException(
        "cannot change cemeteries, must choose a map from the current cemetery");
  }
  PutLocation(grave, map_id, x, y);
  general_.SetLocateEnabled(true);
  general_.SetUnAssignEnabled(true);
}

// In contrast to `CancelPick`, this also closes the map and does not ask whether a pick is under
// way.
void GraveMapSide::CancelMapAssign() {
  CollapseMapView();
  if (map_ != nullptr) map_->CancelAssign();
}

void GraveMapSide::ShowGravesOnMap(std::string& where, const IMapInfoPtr& map_info) {
  // `where` is passed on by reference, so the map can change the caller's text.
  if (map_ != nullptr) map_->ShowGraves(where, map_info);
}

void GraveMapSide::ShowGravesJoinedOnMap(std::string& where, const std::string& join,
                                         const IMapInfoPtr& map_info) {
  if (map_ != nullptr) map_->ShowGravesJoined(where, join, map_info);
}

void GraveMapSide::SelectGraveByLevels(const std::string& cem_code, const std::string& level1,
                                       const std::string& level2, const std::string& level3,
                                       const std::string& level4, const std::string& level5) {
  workspace_.select_grave(cem_code, level1, level2, level3, level4, level5);
}

void GraveMapSide::SetFilter(const std::string& filter) { workspace_.set_filter(filter); }

void GraveMapSide::CollapseMapView() {
  rollout_.Collapse();
  // The workspace is told even if the roll-out was closed already, so its `map_closed` must bear
  // repeated calls.
  workspace_.map_closed();
}

void GraveMapSide::ShowMapView() {
  workspace_.collapse_list();
  rollout_.Expand();
  workspace_.map_shown();
}

void GraveMapSide::ShowMapAfterFilter() {
  // An empty list still brings up the map if the scanned map has marked points: no rows and 3
  // points show the map, no rows and 0 points show the list. A view other than the scanned map has
  // no point count here, so an empty list alone decides.
  if (map_ == nullptr || (workspace_.list_empty() &&
                          (scanned_map_ == nullptr || scanned_map_->NbrofGravePoints() == 0))) {
    workspace_.show_list();
    return;
  }
  ShowMapView();
}

void GraveMapSide::DockMap() {
  if (gis_view_ != nullptr && gis_view_->isWindow()) {
    if (auto* location = dynamic_cast<IMapWindowLocation*>(gis_view_)) {
      // The place must be saved while the view is still a window, as docking ends that. A failure
      // is not swallowed here as it is in `SaveGisViewPlace`.
      location->SaveWindowLocation();
    }
    DockFloatingView();
    gis_view_->show();
  }
  ShowMapView();
}

void GraveMapSide::FloatMap() {
  CollapseMapView();
  // Only a GIS view can float; for the other views the call just closes the map.
  if (gis_view_ == nullptr) return;
  const QPoint corner = rollout_.window()->geometry().topLeft();
  // Without a parent Qt no longer frees the view, so until it is docked again the destructor has
  // to delete it. Setting the parent also hides it, hence the `show` at the end.
  gis_view_->setParent(nullptr, Qt::Window);
  if (auto* location = dynamic_cast<IMapWindowLocation*>(gis_view_)) {
    // The main window's corner is handed over with y before x.
    location->RestoreWindowLocation(corner.y(), corner.x());
  } else {
    gis_view_->resize(900, 600);
  }
  gis_view_->show();
}

void GraveMapSide::MapFormClosed() {
  DockFloatingView();
  CollapseMapView();
}

}  // namespace cem
