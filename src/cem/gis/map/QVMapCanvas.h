// The map canvas of the cemetery map windows: a QGraphicsScene of the painter
// paths a map source gives (y negated, so north is up), graves filled by
// status colour and labelled, with selection by click and rubber band, zoom
// and pan. The graves of a layer are one scene item that draws them in one
// pass (fills batched per colour in cells of the map, labels placed once per
// label height), so that a map of thousands of graves is not thousands of
// items to look up, sort and paint one by one. The canvas knows graves by geo
// id; reading sources is the map view's. UI thread only.
#pragma once

#include <QGraphicsView>
#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cem/gis/map/QVMapSource.h"

class QGraphicsItem;
class QImage;
class QPainter;
class QTransform;

namespace cem {

// The tool modes of a map window.
enum TMapMode { mmNone, mmPan, mmSelect, mmIdentify, mmZoomArea, mmPoint };

class TQVMapCanvas : public QGraphicsView {
  Q_OBJECT

 public:
  explicit TQVMapCanvas(QWidget* parent = nullptr);
  ~TQVMapCanvas() override;

  // Drops every layer, grave and selection.
  void Clear();

  // The map's layers in load order. A layer's items share one opacity, so
  // that its transparency applies to it as a whole. Rasters lie below every
  // vector layer and the grave layer above them; among the rest a later layer
  // lies above an earlier one. Returns the new layer's index.
  int AddLayer(const std::string& name);
  int LayerCount() const { return static_cast<int>(FLayers.size()); }
  const std::string& LayerName(int layer) const { return FLayers.at(layer).name; }
  // 0 (opaque) .. 100 (invisible), as the user options keep it.
  int LayerTransparency(int layer) const { return FLayers.at(layer).transparency; }
  // Keeps the layer's transparency (clamped to 0..100); with `redraw` false
  // the map shows it only at the next RedrawLayers.
  void SetLayerTransparency(int layer, int transparency, bool redraw = true);
  // Shows every kept transparency.
  void RedrawLayers();
  // Whether anything was drawn into the layer.
  bool LayerHasItems(int layer) const;
  // The opacity the layer is drawn with (0..1).
  double LayerOpacity(int layer) const;
  // Graves added from now on belong to that layer (-1: to none).
  void SetGraveLayer(int layer);

  // A background shape in `layer` (-1: outside any layer), drawn below the
  // graves in call order.
  void AddBackgroundShape(const QPainterPath& path, int layer = -1);
  // Every shape of `source`: its graves as AddGrave adds them, the rest as
  // background shapes in `layer`.
  void AddShapes(TQVMapShapeSource& source, int layer = -1);
  // A raster image in `layer`, each pixel placed by `pixel_to_scene`. The
  // raster widens the full extent only while nothing else gave one.
  void AddRaster(const QImage& image, const QTransform& pixel_to_scene, int layer);
  // A grave's shape with its fill and label; a second call for the same geo
  // id replaces it.
  void AddGrave(const QPainterPath& path, const TQVMapGrave& grave);
  // New fill and label for a drawn grave; false when the canvas has none.
  bool UpdateGrave(const TQVMapGrave& grave);
  bool HasGrave(std::int32_t geo_id) const { return FGraves.count(geo_id) != 0; }
  std::vector<std::int32_t> GeoIds() const;

  // Label height in map units (0 hides labels).
  void SetLabelHeight(double map_units);
  double LabelHeight() const { return FLabelHeight; }

  // The envelope of everything drawn, in scene coordinates (y down).
  QRectF FullExtent() const { return FFullExtent; }
  // The envelope of one grave in scene coordinates; empty when none.
  QRectF GraveExtent(std::int32_t geo_id) const;
  // Shows `scene_rect` (scene coordinates) whole.
  void SetExtent(const QRectF& scene_rect);
  QRectF VisibleExtent() const;
  void ZoomToFull(double margin_ratio = 1.05);
  // Zooms about the centre by `factor` (> 1 zooms in).
  void ZoomBy(double factor);
  void ZoomToSelection();

  // Selection of graves by geo id; each change fires SelectionChanged unless
  // `notify` is false.
  const std::set<std::int32_t>& Selection() const { return FSelection; }
  void SetSelection(const std::set<std::int32_t>& geo_ids, bool notify = true);
  void AddToSelection(std::int32_t geo_id, bool notify = true);
  void ToggleSelection(std::int32_t geo_id, bool notify = true);
  void ClearSelection(bool notify = true);
  // The graves whose envelopes meet the scene rectangle become the selection.
  void SelectInRect(const QRectF& scene_rect, bool notify = true);
  // The grave under a scene point, 0 when none.
  std::int32_t GraveAt(const QPointF& scene_point) const;
  // The grave a click at a viewport point picks: the one under it, else the
  // nearest within kPickTolerancePixels pixels of it; 0 when none.
  std::int32_t GravePickedAt(const QPoint& view_point) const;
  static constexpr double kPickTolerancePixels = 4;

  TMapMode Tool() const { return FTool; }
  void SetTool(TMapMode tool);

  // Paints the map part `source` (scene coordinates) into `target`.
  void RenderMap(QPainter& painter, const QRectF& target, const QRectF& source);

 signals:
  void SelectionChanged();
  void GraveDoubleClicked(std::int32_t geo_id);
  // A left click with the identify tool, at that scene point.
  void IdentifyRequested(const QPointF& scene_point);
  void ExtentChanged();
  // The same part shown at another scale, because the view was resized.
  void ScaleChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct TLayer {
    std::string name;
    QGraphicsItem* item = nullptr;
    int transparency = 0;
    bool raster = false;
  };
  // Parents `item` to the layer, or adds it to the scene when none.
  void Adopt(QGraphicsItem* item, int layer);
  void OrderLayers();
  std::vector<TLayer> FLayers;
  int FGraveLayer = -1;
  // The full extent so far is that of rasters only.
  bool FExtentOfRasters = false;

  // The item drawing the graves of one layer (-1: of none); defined with
  // the canvas.
  class TGraveLayer;
  struct TGrave {
    QPainterPath path;
    QRectF bounds;
    TQVMapGrave grave;
    TGraveLayer* owner = nullptr;
    // The label's text, top left corner and scale; placed while
    // `label_placed` holds, for the label height of the time.
    QString text;
    QPointF label_pos;
    double label_scale = 1;
    bool label_placed = false;
  };
  // The item of `layer`, made at its first grave.
  TGraveLayer& GraveLayer(int layer);
  // Marks every label to be placed again at the next paint.
  void ForgetLabels();

  std::map<std::int32_t, TGrave> FGraves;
  std::map<int, TGraveLayer*> FGraveLayers;  // owned by the scene
  std::set<std::int32_t> FSelection;
  QRectF FFullExtent;
  double FLabelHeight = 0;
  TMapMode FTool = mmPan;
  QPoint FPressPos;
  // The part of the map the person asked to see, kept across resizes.
  QRectF FShownExtent;
  bool FFitting = false;
  void Fit(const QRectF& scene_rect);
};

}  // namespace cem
