// The graves workspace's map side (`GraveMapSide`): the map view hosted in
// the workspace's map roll-out and everything the workspace does with it.
//
// It makes the view (the GIS map view from the installed factory when the
// user's options turn the GIS maps on; else a view from the map-view factory,
// the web GIS when one is set up; else the scanned-map frame when the
// organisation has scanned maps; else a "no map" text), docks and floats it,
// lets it follow the shown grave or the focused row (switching the map off
// until log-out, with the reason, when a map fails to open), keeps the
// location picked for a grave being added, and drives the General frame's
// Assign, Locate and UnAssign buttons and the main window's "View Map" step.
// It is the map view's host (`IMappingHost`); what only the workspace can do
// (its mode and grave, its list, its search) it asks through `Workspace`.
//
// Owned by the workspace; it borrows the roll-out and the General frame,
// which must outlive it. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/rules/QVMappingInterfaces.h"
#include "commons/ui/ZINTypes.h"

class QWidget;

namespace zin {
class TZINRollout;
}  // namespace zin

namespace cem {

class ICEMTaskFormHost;
class TCEMGrave;
class TCEMGraveBusinessRules;
class TQVGisCemHasMaps;
class TQVListQvPlot;
class TQVMGWGeneralFrame;
class TQVMappingFrame;
class TStorage;

class GraveMapSide : public IMappingHost {
 public:
  // What a GIS map view calls with the open map's cemetery code and the
  // picked graves' geo ids ("12,13").
  using TPickedGraves = std::function<void(const std::string&, const std::string&)>;
  // Makes the GIS map view (a widget that implements IMapping): its parent,
  // the host, and the picked-graves call.
  using TMapViewFactory = std::function<QWidget*(QWidget*, IMappingHost&, TPickedGraves)>;
  // Set once by the desktop; without one (or with the GIS maps off in the
  // user's options) the next view in line is hosted.
  static void SetMapViewFactory(TMapViewFactory factory);

  // What the map side asks of the workspace; every function must stay
  // callable while the map side lives.
  struct Workspace {
    std::function<zin::TMode()> mode;
    // The grave rules shown, nullptr when none.
    std::function<TCEMGraveBusinessRules*()> grave_rules;
    // The store the workspace works on; the scanned maps are read from it.
    std::function<TStorage&()> store;
    // The main window that hosts the workspace, nullptr when none.
    std::function<ICEMTaskFormHost*()> task_host;
    std::function<bool()> in_traversal;
    // The map is about to come up in place of the list: the workspace
    // collapses its list.
    std::function<void()> collapse_list;
    // The map came up: the workspace offers no New, Edit, Delete or Print
    // meanwhile.
    std::function<void()> map_shown;
    // The map went down: the workspace's view mode gives its actions back.
    std::function<void()> map_closed;
    // The roll-out opened (true) or closed over the detail pages.
    std::function<void(bool)> pages_covered;
    // Whether the list's search found nothing, and showing the list.
    std::function<bool()> list_empty;
    std::function<void()> show_list;
    // What the map view asks of the list: a where text on the grave list
    // view, one grave by its levels, the graves picked on the GIS map.
    std::function<void(const std::string&)> set_filter;
    std::function<void(const std::string& cem_code, const std::string& level1,
                       const std::string& level2, const std::string& level3,
                       const std::string& level4, const std::string& level5)>
        select_grave;
    TPickedGraves picked_graves;
  };

  // Makes the map view into `rollout` and hooks the General frame's map
  // buttons.
  GraveMapSide(zin::TZINRollout& rollout, TQVMGWGeneralFrame& general, Workspace workspace);
  GraveMapSide(const GraveMapSide&) = delete;
  GraveMapSide& operator=(const GraveMapSide&) = delete;
  // Saves a GIS view's window place (a failure is passed over) and frees a
  // floating view, which has no parent to free it.
  ~GraveMapSide() override;

  // The hosted view, nullptr when none.
  IMapping* View() const { return map_; }
  // Reads which cemeteries of `store` have GIS maps; again after a tool
  // window changed them (`AfterToolWindowUpdate`).
  void ReadCemeteriesWithMaps(TStorage& store);
  TQVGisCemHasMaps& CemeteriesWithMaps() const { return *cemeteries_with_maps_; }
  bool CemeteryHasMaps(const std::string& level1) const;
  // Whether the map is up in place of the detail pages.
  bool Shown() const;

  // The shown grave (nullptr: none) and the focused list row go to the map
  // when it follows the record; Locate follows the grave.
  void FollowGrave(TCEMGraveBusinessRules* rules);
  void FollowRow(const TQVListQvPlot* row);
  // The main window's "View Map" step: off while editing, else on exactly
  // for a cemetery with GIS maps.
  void UpdateViewMapStep(const std::string& level1, bool editing);
  // Locate: a loaded grave, not adding, with a map code, of a cemetery with
  // GIS maps.
  void UpdateLocateButton();
  // The workspace's mode changed; leaving edit mode cancels a pick on the
  // scanned map.
  void ModeChanged(bool edit_mode);
  // A new grave starts without a picked location.
  void StartAdding();
  // Cancel cancels a pick under way.
  void CancelPick();
  // The location picked for the grave being added goes on it before the save.
  void ApplyAddingLocation(TCEMGrave& grave) const;
  // The map page: opens the grave's map (nullptr: closes the map). The
  // scanned map marks the grave on it; the GIS map keeps the graves a
  // filter or a pick marked, and marks the grave on Locate.
  void ShowMapPage(TCEMGrave* grave);
  // A map switched off after a failure shows again; a GIS map reopens the
  // grave's map afresh.
  void AfterToolWindowUpdate();

  // The map host.
  void AssignMapLocation(const std::string& cem_code, int map_id, int x, int y) override;
  void CancelMapAssign() override;
  void ShowGravesOnMap(std::string& where, const IMapInfoPtr& map_info) override;
  void ShowGravesJoinedOnMap(std::string& where, const std::string& join,
                             const IMapInfoPtr& map_info) override;
  void SelectGraveByLevels(const std::string& cem_code, const std::string& level1,
                           const std::string& level2, const std::string& level3,
                           const std::string& level4, const std::string& level5) override;
  void CollapseMapView() override;
  void ShowMapView() override;
  void SetFilter(const std::string& filter) override;
  // Without marked graves there is nothing to see on the map: the list it is.
  void ShowMapAfterFilter() override;
  void DockMap() override;
  void FloatMap() override;
  void MapFormClosed() override;

 private:
  // Hosts the first view in line (see above) in the roll-out.
  void MakeView();
  bool CreateGisMapView();
  // The user's map option changed since the view was made (the preferences
  // turn the GIS map on or off at once): in view mode, the view in line now
  // replaces it.
  void FollowMapOption();
  // A GIS view's window place is saved; a failure is passed over.
  void SaveGisViewPlace();
  // Not once a map failed to open; with the GIS maps in use only for a
  // cemetery with map layers and not while a traversal runs.
  bool MapFollowsRecord(const std::string& cem_code) const;
  // Opens the map of the grave with that id (`reload`: afresh); a map that
  // fails to open switches the map off until log-out and says why.
  void ShowPlotOnMap(int plot_id, bool reload);
  // A floating map view docks back; the map roll-out collapses and hides.
  void DisableMapView();
  // A floating view comes back into the roll-out, hidden.
  void DockFloatingView();
  bool Adding() const;
  void AssignClick();
  void LocateClick();
  void UnAssignClick();

  zin::TZINRollout& rollout_;
  TQVMGWGeneralFrame& general_;
  Workspace workspace_;
  std::unique_ptr<TQVGisCemHasMaps> cemeteries_with_maps_;
  // The scanned-map view, when the organisation has scanned maps.
  TQVMappingFrame* scanned_map_ = nullptr;
  IMapping* map_ = nullptr;
  QWidget* gis_view_ = nullptr;     // the GIS view behind map_, owned by Qt
  QWidget* view_widget_ = nullptr;  // the roll-out's content: one of the views
  // The location picked for a grave being added; -1 none.
  int adding_map_code_ = -1, adding_x_ = -1, adding_y_ = -1;
};

}  // namespace cem
