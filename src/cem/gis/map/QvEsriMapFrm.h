// The interactive map of one cemetery ("Cemetery Map"): the graves workspace
// hosts it through IMapping, docked in its map area or floating. Picked
// graves become the workspace's graves filter; graves the update-queue
// poller reports changed are redrawn one by one. UI thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cem/gis/map/QVMapCanvas.h"
#include "cem/rules/QVMappingInterfaces.h"

namespace Ui {
class QvEsriMapForm;
}
class QLabel;
class QSlider;
class QTimer;

namespace cem {

class TStorage;
class TQVEsriMapUtilities;
class TQVMapIdentifyForm;

class TQvEsriMapForm : public QWidget, public IMapping, public IMapWindowLocation {
  Q_OBJECT

 public:
  // Reads from `store`, which must outlive the form.
  explicit TQvEsriMapForm(TStorage& store, QWidget* parent = nullptr);
  ~TQvEsriMapForm() override;

  void SetMappingHost(IMappingHost* host) { FMappingHost = host; }
  // Told the open map's cemetery code and the picked graves' geo ids
  // ("12,13") whenever the picked graves change.
  void SetOnGravesPicked(std::function<void(const std::string&, const std::string&)> handler) {
    FOnGravesPicked = std::move(handler);
  }
  // Told when the user asks to edit the picked graves (their geo ids).
  void SetOnEditPicked(std::function<void(const std::string&, const std::string&)> handler) {
    FOnEditPicked = std::move(handler);
  }

  // Opens the map of a cemetery; a map that cannot be shown raises.
  virtual void LoadMap(const std::string& code);
  const std::string& MapCode() const;
  TQVMapCanvas& Canvas() const;
  TQVEsriMapUtilities& MapUtilities() const { return *FEsriMapUtilities; }
  void SetCurrentTool(TMapMode tool);
  TMapMode CurrentTool() const;
  // Queues a redraw of the grave with that geo id (the poller's notice).
  void HandlePlotUpdate(std::int32_t geo_id);
  // Geo ids waiting for their redraw.
  const std::set<std::int32_t>& QueuedRedraws() const { return FQueuedGeoIds; }
  // Draws every queued grave now.
  void DrainRedrawQueue();
  // Shows the features under the scene point in the "Identify" window,
  // opening it at the first click and reusing it after.
  void IdentifyAt(const QPointF& scene_point);
  // The "Identify" window; null until the first identify click.
  TQVMapIdentifyForm* IdentifyWindow() const { return FIdentifyForm; }
  // Labels by the attribute of that combo item (0..5).
  void SetLabelAttribute(int index);
  static const char* LabelAttribute(int index);

  // IMapping
  bool IsAssigning() const override { return FAssigning; }
  void LocateAddingGrave(const std::string& cem_code, int map_id, int x, int y) override;
  void LocatePlot(TQVListQvPlot*) override {}
  void LocateGrave(TCEMGrave* grave) override;
  void AssignPlot(TQVListQvPlot*) override { StartAssign(); }
  void AssignGrave(TCEMGrave*) override { StartAssign(); }
  void AssignAddingGrave(const std::string&) override { StartAssign(); }
  void CancelAssign() override;
  void ShowGraves(std::string& where, const IMapInfoPtr& map_info) override;
  void ShowGravesJoined(std::string& where, const std::string& join,
                        const IMapInfoPtr& map_info) override;
  void MapAreaResized(int, int) override {}
  void ShowPlotMap(TQVListQvPlot*) override {}
  void ShowGraveMap(TCEMGrave* grave) override;
  void ShowMapOfPlotId(int plot_id) override;
  void ReloadMapOfPlotId(int plot_id) override;

  // Picks the first selected grave for the grave being assigned.
  void Assign();
  // Writes the grave layer to "<code>.txt" in `folder`; returns the file.
  std::string ExportGraveLayer(const std::string& folder);
  // The map's pop-up menu item: asks, then writes the grave layer into the
  // user's data folder and says where. Nothing without a grave layer.
  void actExportEsriTextExecute();

  // IMapWindowLocation: section "Esri" of the user's options. Saving writes
  // whether the form is docked, its place only while it floats, and the
  // legend's visibility and the label attribute always.
  void SaveWindowLocation() override;
  void RestoreWindowLocation(int default_top, int default_left) override;
  void PrintMap();
  void ToggleDock();
  // Shows the panel with one bar per layer that can be faded, or hides it.
  void ToggleTransparencyPanel();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A floating form that loses the focus keeps its place.
  void changeEvent(QEvent* event) override;

 private:
  void StartAssign();
  void LocateGeoId(std::int32_t geo_id);
  void OnSelectionChanged();
  void UpdateActions();
  void UpdateScale();
  std::string CodeOfPlot(int plot_id) const;
  void HideTransparencyPanel();

  std::unique_ptr<Ui::QvEsriMapForm> FUi;
  TStorage& FStore;
  std::unique_ptr<TQVEsriMapUtilities> FEsriMapUtilities;
  IMappingHost* FMappingHost = nullptr;
  std::function<void(const std::string&, const std::string&)> FOnGravesPicked, FOnEditPicked;
  bool FAssigning = false;
  // The scale figure is shown (the GIS services right).
  bool FShowScale = false;
  std::set<std::int32_t> FQueuedGeoIds;
  QTimer* tmrRedraw = nullptr;
  TQVMapIdentifyForm* FIdentifyForm = nullptr;  // a child window of the form
  int FRetryDrawCount = 0;
  // The transparency panel's bars and labels, one per eligible layer.
  std::vector<QSlider*> tbBaseArray;
  std::vector<QLabel*> lbBaseLabels;
  QTimer* tmrRedraw2 = nullptr;
};

// The graves workspace's map view: a map form hosted by `host`, telling
// `on_picked` the picked graves (install with
// TQVMGWForm::SetMapViewFactory(&CreateQvEsriMapView)).
QWidget* CreateQvEsriMapView(TStorage& store, QWidget* parent, IMappingHost& host,
                             std::function<void(const std::string&, const std::string&)> on_picked);

}  // namespace cem
