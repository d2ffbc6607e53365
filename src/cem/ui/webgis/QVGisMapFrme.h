// The graves workspace's map view when the cemetery maps are served by a web
// GIS site: a tool bar (full screen, cemetery drop-down) over an embedded
// browser that shows the site's answer to each form post.
//
// The frame never draws a map: each request is a form-urlencoded POST built
// by `TQVGisMapRequests` and sent to the cemetery's page. While no GIS
// address is configured nothing is posted and the set-up hint shows in
// place of the browser. The browser is created on the first post. The
// options and the graves are read from the store it is given, which it
// borrows. UI thread only.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "cem/rules/QVMappingInterfaces.h"
#include "cem/ui/maps/QVGisMapRequest.h"

class QWebEngineView;

namespace Ui {
class QVGisMapFrame;
}

namespace cem {

class TCustomCemplot;
class TStorage;

class TQVGisMapFrame : public QWidget, public IMapping {
  Q_OBJECT
 public:
  TQVGisMapFrame(QWidget* parent, TStorage& store);
  ~TQVGisMapFrame() override;

  bool IsAssigning() const override { return false; }
  void LocateAddingGrave(const std::string&, int, int, int) override {}
  void LocatePlot(TQVListQvPlot* plot) override;
  void LocateGrave(TCEMGrave* grave) override;
  void AssignPlot(TQVListQvPlot*) override {}
  void AssignGrave(TCEMGrave*) override {}
  void AssignAddingGrave(const std::string&) override {}
  void CancelAssign() override {}
  void ShowGraves(std::string& where, const IMapInfoPtr& map_info) override;
  void ShowGravesJoined(std::string& where, const std::string& join,
                        const IMapInfoPtr& map_info) override;
  void MapAreaResized(int height, int width) override;
  void ShowPlotMap(TQVListQvPlot* plot) override;
  void ShowGraveMap(TCEMGrave* grave) override;
  void ShowMapOfPlotId(int plot_id) override;
  void ReloadMapOfPlotId(int plot_id) override;

  // The whole map of that cemetery (its level-1 name), sent even when it
  // repeats the last request.
  void ShowMap(const std::string& level1_name);
  void cbCemeteryNameSelect();
  void actFullScreenExecute();

  const TQVGisMapRequests& Requests() const { return FRequests; }

 private:
  // The options' GIS settings, read again for every request.
  void ReadOptions();
  void SelectProjectInComboBox();
  void Send(const TQVGisPost& post);
  void ShowBrowserOrHint();
  void Locate(const std::string& level1_name, const std::string& geo_ids,
              const std::string& location);
  void RecordChanged(const std::string& level1_name, const std::string& geo_ids,
                     const std::string& location);
  void CemeteryRequest();
  static void WarnNoLocation();

  std::unique_ptr<Ui::QVGisMapFrame> FUi;
  TStorage& FStore;
  TQVGisMapRequests FRequests;
  // Made on the first post.
  QWebEngineView* FwebGIS = nullptr;
};

}  // namespace cem
