// The contracts between a map view and the window that hosts it.
//
// `IMapping` is what a map view offers (the scanned-map frame, the web GIS
// frame and the map form each implement it); an operation a view does not
// support does nothing. `IMappingHost` is what the hosting window offers the
// view (the graves workspace implements it). `IMapInfo` carries how a
// filter's graves are to be drawn from the graves filter to a view;
// `TMapInfo` is its plain implementation, shared by reference counting.
// Views and hosts borrow each other: neither owns the other. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commons/utils/ZinStringsUrl.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {

class TCEMGrave;
class TQVListQvPlot;

// A map source or one of its layers could not be opened or does not match
// its configuration. Declared with the map contracts, so that a host of a
// map view can tell a failed map from other errors.
class EQVMapOpenError : public zin::EZinDetailedException {
 public:
  using EZinDetailedException::EZinDetailedException;
  const char* ClassName() const noexcept override { return "EQVMapOpenError"; }
};

class IMapInfo {
 public:
  virtual ~IMapInfo() = default;
  virtual std::string GetCaption() const = 0;
  virtual zin::TColor GetMarkerColor() const = 0;
  virtual std::int32_t GetMarkerSize() const = 0;
  virtual void SetCaption(const std::string& value) = 0;
  virtual void SetMarkerColor(zin::TColor value) = 0;
  virtual void SetMarkerSize(std::int32_t value) = 0;
  virtual bool GetShowOnMap() const = 0;
  virtual void SetShowOnMap(bool value) = 0;
  virtual bool GetAddResultToCurrentMap() const = 0;
  virtual void SetAddResultToCurrentMap(bool value) = 0;
  virtual std::string GetMapTitle() const = 0;
  virtual void SetMapTitle(const std::string& value) = 0;
  virtual std::string GetCemeteryCode() const = 0;
  virtual void SetCemeteryCode(const std::string& value) = 0;
};

class TMapInfo : public IMapInfo {
 public:
  TMapInfo() = default;

  std::string GetCaption() const override { return FCaption; }
  zin::TColor GetMarkerColor() const override { return FMarkerColor; }
  std::int32_t GetMarkerSize() const override { return FMarkerSize; }
  void SetCaption(const std::string& value) override { FCaption = value; }
  void SetMarkerColor(zin::TColor value) override { FMarkerColor = value; }
  void SetMarkerSize(std::int32_t value) override { FMarkerSize = value; }
  bool GetShowOnMap() const override { return FShowOnMap; }
  void SetShowOnMap(bool value) override { FShowOnMap = value; }
  bool GetAddResultToCurrentMap() const override { return FAddResultsToCurrentMap; }
  void SetAddResultToCurrentMap(bool value) override { FAddResultsToCurrentMap = value; }
  std::string GetMapTitle() const override { return FMapTitle; }
  void SetMapTitle(const std::string& value) override { FMapTitle = value; }
  std::string GetCemeteryCode() const override { return FCemeteryCode; }
  void SetCemeteryCode(const std::string& value) override { FCemeteryCode = value; }

 private:
  std::string FCaption;
  zin::TColor FMarkerColor = 0;
  std::int32_t FMarkerSize = 0;
  bool FShowOnMap = false;
  bool FAddResultsToCurrentMap = false;
  std::string FMapTitle;
  std::string FCemeteryCode;
};

using IMapInfoPtr = std::shared_ptr<IMapInfo>;

// A map view. Rows and graves passed in are borrowed for the call.
class IMapping {
 public:
  virtual ~IMapping() = default;
  // True while the view waits for the person to pick a map location.
  virtual bool IsAssigning() const = 0;
  // Shows the location picked for a grave that is being added.
  virtual void LocateAddingGrave(const std::string& cem_code, int map_id, int x, int y) = 0;
  virtual void LocatePlot(TQVListQvPlot* plot) = 0;
  virtual void LocateGrave(TCEMGrave* grave) = 0;
  // Start picking a location for a plot, a grave or a grave being added.
  virtual void AssignPlot(TQVListQvPlot* plot) = 0;
  virtual void AssignGrave(TCEMGrave* grave) = 0;
  virtual void AssignAddingGrave(const std::string& cem_code) = 0;
  virtual void CancelAssign() = 0;
  // Shows the graves of a filter (its where text, which the view may adjust).
  virtual void ShowGraves(std::string& where, const IMapInfoPtr& map_info) = 0;
  virtual void ShowGravesJoined(std::string& where, const std::string& join,
                                const IMapInfoPtr& map_info) = 0;
  // The host's map area changed size.
  virtual void MapAreaResized(int height, int width) = 0;
  // Shows the map of the cemetery of a plot or a grave.
  virtual void ShowPlotMap(TQVListQvPlot* plot) = 0;
  virtual void ShowGraveMap(TCEMGrave* grave) = 0;
  // Shows the map of the grave with that id when it is another cemetery's.
  virtual void ShowMapOfPlotId(int plot_id) = 0;
  virtual void ReloadMapOfPlotId(int plot_id) = 0;
};

// The window that hosts a map view.
class IMappingHost {
 public:
  virtual ~IMappingHost() = default;
  // A map location was picked; a pick on a geodatabase map passes the geo id
  // as `map_id` and -999 for both coordinates.
  virtual void AssignMapLocation(const std::string& cem_code, int map_id, int x, int y) = 0;
  // Picking was cancelled: collapse the map and cancel the pick.
  virtual void CancelMapAssign() = 0;
  // Forward a graves filter to the view's ShowGraves / ShowGravesJoined.
  virtual void ShowGravesOnMap(std::string& where, const IMapInfoPtr& map_info) = 0;
  virtual void ShowGravesJoinedOnMap(std::string& where, const std::string& join,
                                     const IMapInfoPtr& map_info) = 0;
  // Filters the host's list to one grave by its levels.
  virtual void SelectGraveByLevels(const std::string& cem_code, const std::string& level1,
                                   const std::string& level2, const std::string& level3,
                                   const std::string& level4, const std::string& level5) = 0;
  virtual void CollapseMapView() = 0;
  // Shows the map area or the floating map form.
  virtual void ShowMapView() = 0;
  // Filters the host's list by a where text on the grave list view.
  virtual void SetFilter(const std::string& filter) = 0;
  // Shows the map or the list after a search.
  virtual void ShowMapAfterFilter() = 0;
  // Docks the map form into the map area and shows it.
  virtual void DockMap() = 0;
  // Makes the map form a floating window.
  virtual void FloatMap() = 0;
  // The floating map form was closed: dock it back with the map area collapsed.
  virtual void MapFormClosed() = 0;
};

// Where a floating map view keeps its place between sessions. The host
// saves the place before it docks the view and restores it after it made the
// view a window of its own; the view defaults to `default_top`,
// `default_left` (the host window's corner) the first time.
class IMapWindowLocation {
 public:
  virtual ~IMapWindowLocation() = default;
  virtual void SaveWindowLocation() = 0;
  virtual void RestoreWindowLocation(int default_top, int default_left) = 0;
};

// Set by the graves workspace when a map source could not be opened and
// cleared at log-out; while set, map functions and the update-queue poller
// stay idle.
inline bool& MapFunctionalityDisabledFlag() {
  static bool disabled = false;
  return disabled;
}
inline bool MapFunctionalityDisabled() { return MapFunctionalityDisabledFlag(); }
inline void SetMapFunctionalityDisabled(bool value) { MapFunctionalityDisabledFlag() = value; }

}  // namespace cem
