/*
 * Draws a cemetery's graves and background in a graphics scene and turns mouse and wheel input
 * into picks, selections and zooms. Graves are stored by geo id in FGraves, while one scene item
 * per layer paints them in bulk through pointers into that store, so a grave must leave its item
 * before its entry goes. Shapes of a layer hang under an empty parent item that gives them their
 * stacking order and opacity. The grave layer has to be set before the graves are added.
 * FShownExtent remembers the part of the map on show, so that a resize can fit it again.
 */
#include "cem/gis/map/QVMapCanvas.h"

#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

namespace cem {

namespace {

// These two rank items under the same parent, so graves lie above the background shapes of their
// own layer.
constexpr double kZOrderBackground = 0, kZOrderGrave = 10;
// A label smaller than this on screen (pixels) is left out: a map of
// thousands of graves is not slowed by labels nobody can read.
constexpr double kSmallestLabel = 5;
// Layers: rasters below vector layers, the grave layer above both.
constexpr double kZOrderRasterLayers = -100000, kZOrderGraveLayer = 100000;

// The parent of a layer's items: draws nothing itself, but its opacity
// applies to all of them.
class TQVLayerItem : public QGraphicsItem {
 public:
  // The flag tells the scene that there is nothing to paint here, which is why an empty bounding
  // rectangle is enough.
  TQVLayerItem() { setFlag(QGraphicsItem::ItemHasNoContents); }
  QRectF boundingRect() const override { return {}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

// Takes the colour as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Higher bits are
// ignored.
QColor ColorOf(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

QFont LabelFont() {
  QFont font;
  font.setPointSizeF(10);
  return font;
}

}  // namespace

// The graves of one layer as one scene item. Their fills and outlines are
// drawn one path per colour and cell of a grid over the layer (cells outside
// the exposed part are skipped), the selection's outlines on top, then the
// labels, all in one paint. The cells are made again at the paint after a
// grave was added, removed or given another fill.
class TQVMapCanvas::TGraveLayer : public QGraphicsItem {
 public:
  explicit TGraveLayer(TQVMapCanvas& canvas) : FCanvas(canvas) {
    // Without this flag the exposed rectangle would be the whole bounding rectangle, and no cell
    // could be skipped in paint.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    setZValue(kZOrderGrave);
  }

  QRectF boundingRect() const override { return FBounds; }

  void Add(TGrave& grave) {
    grave.owner = this;
    FGraves.insert(&grave);
    // A margin for the outlines, which are drawn in pixels.
    const double margin = std::max(grave.bounds.width(), grave.bounds.height()) * 0.5;
    const QRectF bounds = FBounds.united(grave.bounds.adjusted(-margin, -margin, margin, margin));
    if (bounds != FBounds) {
      // The scene must hear of new bounds before they change, or its index would keep the item at
      // the old place.
      prepareGeometryChange();
      FBounds = bounds;
    }
    Changed();
  }
  // Call this before the grave's entry is erased: clearing the cells also drops the pointers they
  // hold. The bounds do not shrink, which costs only some repainting.
  void Remove(TGrave& grave) {
    FGraves.erase(&grave);
    Changed();
  }
  // A grave's fill changed: the cells are made again at the next paint.
  void Changed() {
    FCells.clear();
    update();
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
    // Build makes at least one cell even without graves, so an empty list means that the grid is
    // out of date.
    if (FCells.empty()) Build();
    const QRectF exposed = option->exposedRect.isEmpty() ? FBounds : option->exposedRect;
    QPen outline(QColor(0x40, 0x40, 0x40), 0);
    // A cosmetic pen keeps its width in pixels at every zoom.
    outline.setCosmetic(true);
    painter->setPen(outline);
    for (const TCell& cell : FCells) {
      if (!cell.bounds.intersects(exposed)) continue;
      for (const auto& [key, path] : cell.fills) {
        // Undoes the key made in Build: the lowest bit says hollow, the rest is the colour.
        painter->setBrush((key & 1) != 0 ? QBrush(Qt::NoBrush)
                                         : QBrush(ColorOf(static_cast<std::uint32_t>(key >> 1))));
        painter->drawPath(path);
      }
    }
    QPen selected(QColor(0, 255, 255), 3);
    selected.setCosmetic(true);
    painter->setPen(selected);
    painter->setBrush(Qt::NoBrush);
    for (const std::int32_t id : FCanvas.FSelection) {
      const auto found = FCanvas.FGraves.find(id);
      // Every grave layer item goes through the whole selection and draws only the graves it owns.
      if (found == FCanvas.FGraves.end() || found->second.owner != this) continue;
      if (found->second.bounds.intersects(exposed)) painter->drawPath(found->second.path);
    }
    PaintLabels(*painter, exposed);
  }

 private:
  struct TCell {
    QRectF bounds;
    // Per fill (colour << 1 | hollow), the graves' paths in one.
    std::map<std::uint64_t, QPainterPath> fills;
    std::vector<TGrave*> graves;
  };

  // Sorts the graves into a square grid by their centres. 1,000 graves give the root of 10,
  // rounded up to 4, so 16 cells; the limit of 64 a side is reached at about 409,600 graves.
  void Build() {
    QRectF extent;
    for (const TGrave* grave : FGraves) extent = extent.united(grave->bounds);
    // About a hundred graves a cell, at most 64 cells a side.
    const int side =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(FGraves.size() / 100.0))), 1, 64);
    FCells.assign(static_cast<std::size_t>(side) * side, TCell());
    const double cell_w = extent.width() / side, cell_h = extent.height() / side;
    for (TGrave* grave : FGraves) {
      const QPointF centre = grave->bounds.center();
      // With cells 100 wide, a centre 250 from the left edge falls in column 2. The clamp keeps a
      // centre on the far edge in the last cell, and an extent without width puts everything in
      // column 0.
      const int col =
          cell_w > 0
              ? std::clamp(static_cast<int>((centre.x() - extent.left()) / cell_w), 0, side - 1)
              : 0;
      const int row =
          cell_h > 0
              ? std::clamp(static_cast<int>((centre.y() - extent.top()) / cell_h), 0, side - 1)
              : 0;
      TCell& cell = FCells[static_cast<std::size_t>(row) * side + col];
      // A grave may reach beyond its grid square, so the cell takes in the whole of its bounds.
      // Paint and PaintLabels test these bounds, and would lose edge graves if they tested the
      // square.
      cell.bounds = cell.bounds.united(grave->bounds);
      // Colour 0xFF0000 gives 0x1FE0000 when filled and 0x1FE0001 when hollow. The key has 64 bits
      // so that the shift cannot push out the colour's top bit.
      const std::uint64_t key =
          (static_cast<std::uint64_t>(grave->grave.Color) << 1) | (grave->grave.Hollow ? 1 : 0);
      QPainterPath& path = cell.fills[key];
      // Under the default odd-even rule, two graves overlapping in one path would leave a hole
      // where they overlap.
      if (path.isEmpty()) path.setFillRule(Qt::WindingFill);
      path.addPath(grave->path);
      cell.graves.push_back(grave);
    }
  }

  void PaintLabels(QPainter& painter, const QRectF& exposed) {
    const double height = FCanvas.FLabelHeight;
    // This is the number of pixels per map unit. At 0.5 a label height of 8 comes to 4 pixels,
    // below the limit of 5, and the whole pass is skipped.
    const double lod =
        QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter.worldTransform());
    // No label is taller than the label height.
    if (height <= 0 || lod * height < kSmallestLabel) return;
    const QFont font = LabelFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const TCell& cell : FCells) {
      if (!cell.bounds.intersects(exposed)) continue;
      for (TGrave* grave : cell.graves) {
        if (grave->text.isEmpty()) continue;
        // Places are worked out at the first paint that needs them and kept until the text or the
        // label height changes.
        if (!grave->label_placed) Place(*grave, metrics, height);
        // Place may have shrunk this label to fit a narrow grave, so its own size is tested as
        // well.
        if (lod * metrics.height() * grave->label_scale < kSmallestLabel) continue;
        const QRectF box(
            grave->label_pos,
            QSizeF(metrics.horizontalAdvance(grave->text), metrics.height()) * grave->label_scale);
        if (!box.intersects(exposed)) continue;
        painter.save();
        painter.translate(grave->label_pos);
        painter.scale(grave->label_scale, grave->label_scale);
        // Text is drawn from its baseline; moving down by the ascent puts its top at the label
        // position.
        painter.drawText(QPointF(0, metrics.ascent()), grave->text);
        painter.restore();
      }
    }
  }

  // Labels are drawn at a fixed font and scaled to the label height in map
  // units, so that they grow and shrink with the map: at most the label
  // height, and narrow enough to stay inside the grave, centred on it.
  static void Place(TGrave& grave, const QFontMetricsF& metrics, double height) {
    // For text of 50 x 16, a label height of 4 and a grave 10 wide, the height allows a scale of
    // 0.25 and the width 10 * 0.9 / 50 = 0.18. The smaller wins, and the label is 9 wide and 2.88
    // high.
    const double text_w = metrics.horizontalAdvance(grave.text), text_h = metrics.height();
    double scale = text_h > 0 ? height / text_h : 1;
    if (text_w > 0) scale = std::min(scale, grave.bounds.width() * 0.9 / text_w);
    grave.label_scale = scale;
    const QPointF centre = grave.bounds.center();
    grave.label_pos = QPointF(centre.x() - text_w * scale / 2, centre.y() - text_h * scale / 2);
    grave.label_placed = true;
  }

  TQVMapCanvas& FCanvas;
  // Points into the canvas's store; the item owns none of these graves.
  std::set<TGrave*> FGraves;
  QRectF FBounds;
  std::vector<TCell> FCells;
};

TQVMapCanvas::TQVMapCanvas(QWidget* parent) : QGraphicsView(parent) {
  setScene(new QGraphicsScene(this));
  setRenderHint(QPainter::Antialiasing, true);
  setBackgroundBrush(Qt::white);
  setTransformationAnchor(QGraphicsView::AnchorViewCenter);
  setResizeAnchor(QGraphicsView::AnchorViewCenter);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  scene()->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
  // The hidden scroll bars still hold the position, so panning goes on working and reaches
  // scrollContentsBy.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetTool(mmPan);
}

TQVMapCanvas::~TQVMapCanvas() = default;

// Clearing the scene deletes the layer and grave items, so the lists pointing to them are emptied
// with it. The graves go after the items that refer to them. The tool and the label height stay.
void TQVMapCanvas::Clear() {
  scene()->clear();
  FGraveLayers.clear();
  FLayers.clear();
  FGraveLayer = -1;
  FExtentOfRasters = false;
  FShownExtent = QRectF();
  FGraves.clear();
  FSelection.clear();
  FFullExtent = QRectF();
}

// The scene owns the new item. The returned index is the layer's place in load order, which the
// other layer calls take.
int TQVMapCanvas::AddLayer(const std::string& name) {
  TLayer layer;
  layer.name = name;
  layer.item = new TQVLayerItem();
  scene()->addItem(layer.item);
  FLayers.push_back(layer);
  OrderLayers();
  return static_cast<int>(FLayers.size()) - 1;
}

// Load order decides within each group: a vector layer 0, a raster layer 1 and a grave layer 2 get
// 0, -99999 and 100002. The grave test comes first, so a grave layer that also holds a raster
// stays on top.
void TQVMapCanvas::OrderLayers() {
  for (std::size_t i = 0; i < FLayers.size(); ++i) {
    const double base = static_cast<int>(i) == FGraveLayer ? kZOrderGraveLayer
                        : FLayers[i].raster                ? kZOrderRasterLayers
                                                           : 0;
    FLayers[i].item->setZValue(base + static_cast<double>(i));
  }
}

// Without redraw the value is only stored, so several layers can be set and then shown by one
// RedrawLayers call. An index out of range throws.
void TQVMapCanvas::SetLayerTransparency(int layer, int transparency, bool redraw) {
  FLayers.at(layer).transparency = std::clamp(transparency, 0, 100);
  if (redraw) RedrawLayers();
}

void TQVMapCanvas::RedrawLayers() {
  // A transparency of 30 becomes an opacity of 0.7.
  for (TLayer& layer : FLayers) layer.item->setOpacity(1.0 - layer.transparency / 100.0);
}

bool TQVMapCanvas::LayerHasItems(int layer) const {
  return !FLayers.at(layer).item->childItems().isEmpty();
}

double TQVMapCanvas::LayerOpacity(int layer) const { return FLayers.at(layer).item->opacity(); }

void TQVMapCanvas::SetGraveLayer(int layer) {
  // An index out of range means no grave layer. Graves already added stay under their earlier
  // parent.
  FGraveLayer = layer >= 0 && layer < LayerCount() ? layer : -1;
  OrderLayers();
}

// Either way the scene ends up owning the item. Without a valid layer it stands directly in the
// scene, ranked by its own z value and untouched by any layer's opacity.
void TQVMapCanvas::Adopt(QGraphicsItem* item, int layer) {
  if (layer >= 0 && layer < LayerCount()) {
    item->setParentItem(FLayers[layer].item);
  } else {
    scene()->addItem(item);
  }
}

void TQVMapCanvas::AddBackgroundShape(const QPainterPath& path, int layer) {
  auto* item = new QGraphicsPathItem(path);
  item->setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
  item->setBrush(Qt::NoBrush);
  item->setZValue(kZOrderBackground);
  Adopt(item, layer);
  FFullExtent = FFullExtent.united(path.boundingRect());
}

void TQVMapCanvas::AddRaster(const QImage& image, const QTransform& pixel_to_scene, int layer) {
  if (image.isNull()) return;
  auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(image));
  item->setTransform(pixel_to_scene);
  // Smooth scaling blurs a background enlarged far beyond its pixels less
  // than it helps a reduced one; nearest keeps the edges true.
  item->setTransformationMode(Qt::FastTransformation);
  // The default shape is traced from the image's opaque pixels, which is slow for a large raster.
  item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
  item->setZValue(kZOrderBackground);
  Adopt(item, layer);
  if (layer >= 0 && layer < LayerCount()) {
    // The layer counts as a raster only from here on, so the stacking order has to be worked out
    // again.
    FLayers[layer].raster = true;
    OrderLayers();
  }
  // A raster counts towards the full extent when there was none yet or when a raster began it. One
  // that follows vector shapes does not widen what ZoomToFull shows.
  if (FFullExtent.isEmpty() || FExtentOfRasters) {
    FFullExtent = FFullExtent.united(item->sceneBoundingRect());
    FExtentOfRasters = true;
  }
}

TQVMapCanvas::TGraveLayer& TQVMapCanvas::GraveLayer(int layer) {
  if (layer < 0 || layer >= LayerCount()) layer = -1;
  // A new key yields a null pointer, and the reference lets the item made below be stored in the
  // map itself. Key -1 holds the graves without a layer.
  TGraveLayer*& item = FGraveLayers[layer];
  if (item == nullptr) {
    item = new TGraveLayer(*this);
    Adopt(item, layer);
  }
  return *item;
}

// The layer given applies to background shapes only; graves go to the layer set by SetGraveLayer.
void TQVMapCanvas::AddShapes(TQVMapShapeSource& source, int layer) {
  TQVMapShape shape;
  while (source.NextShape(shape)) {
    if (shape.Grave) {
      AddGrave(shape.Path, *shape.Grave);
    } else {
      AddBackgroundShape(shape.Path, layer);
    }
    // Each read starts from an empty shape, so the grave data of one cannot cling to the next.
    shape = TQVMapShape();
  }
}

void TQVMapCanvas::AddGrave(const QPainterPath& path, const TQVMapGrave& grave) {
  // A geo id that comes again replaces the earlier grave. Its item must let go of it first, since
  // the item holds a pointer to the entry erased here.
  if (auto found = FGraves.find(grave.GeoId); found != FGraves.end()) {
    found->second.owner->Remove(found->second);
    FGraves.erase(found);
  }
  TGrave& stored = FGraves[grave.GeoId];
  stored.path = path;
  stored.bounds = stored.path.boundingRect();
  stored.grave = grave;
  stored.text = QString::fromStdString(grave.Label);
  FFullExtent = FFullExtent.united(stored.bounds);
  GraveLayer(FGraveLayer).Add(stored);
}

// Changes the label and the fill but keeps the path and the bounds. The label is placed anew
// because its text may differ, and the cells are remade because they are grouped by fill.
bool TQVMapCanvas::UpdateGrave(const TQVMapGrave& grave) {
  auto found = FGraves.find(grave.GeoId);
  if (found == FGraves.end()) return false;
  TGrave& stored = found->second;
  stored.grave = grave;
  stored.text = QString::fromStdString(grave.Label);
  stored.label_placed = false;
  stored.owner->Changed();
  return true;
}

std::vector<std::int32_t> TQVMapCanvas::GeoIds() const {
  std::vector<std::int32_t> ids;
  for (const auto& [id, grave] : FGraves) ids.push_back(id);
  return ids;
}

void TQVMapCanvas::ForgetLabels() {
  for (auto& [id, grave] : FGraves) grave.label_placed = false;
  // A repaint is enough here: the cells hold no label places, so they need not be built again.
  for (auto& [layer, item] : FGraveLayers) item->update();
}

void TQVMapCanvas::SetLabelHeight(double map_units) {
  // Zero, which negative values become, turns the labels off.
  FLabelHeight = std::max(0.0, map_units);
  ForgetLabels();
}

// An unknown id gives a null rectangle, which adds nothing when ZoomToSelection unites the
// extents.
QRectF TQVMapCanvas::GraveExtent(std::int32_t geo_id) const {
  const auto found = FGraves.find(geo_id);
  return found == FGraves.end() ? QRectF() : found->second.bounds;
}

void TQVMapCanvas::SetExtent(const QRectF& scene_rect) {
  if (scene_rect.isEmpty()) return;
  // The view cannot scroll past the scene rectangle, so a full extent's width and height are added
  // on each side. A map of 100 x 50 at the origin gets a scene from (-100, -50) to (200, 100).
  scene()->setSceneRect(FFullExtent.united(scene_rect)
                            .adjusted(-FFullExtent.width(), -FFullExtent.height(),
                                      FFullExtent.width(), FFullExtent.height()));
  Fit(scene_rect);
  emit ExtentChanged();
}

// Keeps the rectangle asked for, not the larger area that the view's shape makes visible;
// otherwise each resize would fit a bigger area and the map would shrink. FFitting stops
// scrollContentsBy from recording that area meanwhile.
void TQVMapCanvas::Fit(const QRectF& scene_rect) {
  FFitting = true;
  fitInView(scene_rect, Qt::KeepAspectRatio);
  FFitting = false;
  FShownExtent = scene_rect;
}

QRectF TQVMapCanvas::VisibleExtent() const { return mapToScene(viewport()->rect()).boundingRect(); }

void TQVMapCanvas::ZoomToFull(double margin_ratio) {
  if (FFullExtent.isEmpty()) return;
  const QPointF c = FFullExtent.center();
  // A ratio of 1.1 shows a map 200 wide in a window 220 wide.
  const double w = FFullExtent.width() * margin_ratio, h = FFullExtent.height() * margin_ratio;
  SetExtent(QRectF(c.x() - w / 2, c.y() - h / 2, w, h));
}

void TQVMapCanvas::ZoomBy(double factor) {
  if (factor <= 0) return;
  scale(factor, factor);
  // Recorded here because a change of scale need not scroll the view.
  FShownExtent = VisibleExtent();
  emit ExtentChanged();
}

void TQVMapCanvas::ZoomToSelection() {
  QRectF extent;
  for (const std::int32_t id : FSelection) extent = extent.united(GraveExtent(id));
  if (extent.isEmpty()) return;
  const QPointF c = extent.center();
  // Twice the size around the centre: a grave of 4 x 8 centred on (10, 20) is shown in 8 x 16 from
  // (6, 12).
  SetExtent(QRectF(c.x() - extent.width(), c.y() - extent.height(), extent.width() * 2,
                   extent.height() * 2));
}

// Ids without a grave on the map are dropped. The set passed must not be the canvas's own, which
// is emptied before it is read; AddToSelection and ToggleSelection pass a copy. The signal is sent
// on request even if nothing changed, while the repaint happens only on a change.
void TQVMapCanvas::SetSelection(const std::set<std::int32_t>& geo_ids, bool notify) {
  const std::set<std::int32_t> old = FSelection;
  FSelection.clear();
  for (const std::int32_t id : geo_ids) {
    if (FGraves.count(id) != 0) FSelection.insert(id);
  }
  if (old != FSelection) {
    for (auto& [layer, item] : FGraveLayers) item->update();
  }
  if (notify) emit SelectionChanged();
}

void TQVMapCanvas::AddToSelection(std::int32_t geo_id, bool notify) {
  std::set<std::int32_t> ids = FSelection;
  ids.insert(geo_id);
  SetSelection(ids, notify);
}

void TQVMapCanvas::ToggleSelection(std::int32_t geo_id, bool notify) {
  std::set<std::int32_t> ids = FSelection;
  if (ids.erase(geo_id) == 0) ids.insert(geo_id);
  SetSelection(ids, notify);
}

void TQVMapCanvas::ClearSelection(bool notify) { SetSelection({}, notify); }

// Replaces the selection. A rectangle without width or height meets no grave and so clears it.
void TQVMapCanvas::SelectInRect(const QRectF& scene_rect, bool notify) {
  std::set<std::int32_t> ids;
  for (const auto& [id, grave] : FGraves) {
    if (grave.bounds.intersects(scene_rect)) ids.insert(id);
  }
  SetSelection(ids, notify);
}

std::int32_t TQVMapCanvas::GraveAt(const QPointF& scene_point) const {
  for (const auto& [id, grave] : FGraves) {
    // The cheap test of the bounds spares most graves the costly one of the path. Where graves
    // overlap, the first in the store's order is taken; 0 means none.
    if (grave.bounds.contains(scene_point) && grave.path.contains(scene_point)) return id;
  }
  return 0;
}

std::int32_t TQVMapCanvas::GravePickedAt(const QPoint& view_point) const {
  const QPointF scene_point = mapToScene(view_point);
  if (const std::int32_t id = GraveAt(scene_point)) return id;
  // Seen whole, a cemetery's graves are a pixel or two wide: a click a few
  // pixels beside a grave picks it, the nearest one when several are that
  // close, as the pointer's tolerance of a map tool does.
  const double scale = transform().m11();
  if (scale <= 0) return 0;
  // Turns pixels into map units: at half a pixel per unit the tolerance is twice the pixel count.
  const double tolerance = kPickTolerancePixels / scale;
  const QRectF near(scene_point.x() - tolerance, scene_point.y() - tolerance, 2 * tolerance,
                    2 * tolerance);
  std::int32_t nearest = 0;
  double best = 0;
  for (const auto& [id, grave] : FGraves) {
    if (!grave.bounds.intersects(near) || !grave.path.intersects(near)) continue;
    const QPointF offset = grave.bounds.center() - scene_point;
    // The squared distance to the grave's centre is enough for comparing, so no root is taken.
    const double distance = offset.x() * offset.x() + offset.y() * offset.y();
    if (nearest == 0 || distance < best) {
      nearest = id;
      best = distance;
    }
  }
  return nearest;
}

void TQVMapCanvas::SetTool(TMapMode tool) {
  FTool = tool;
  switch (tool) {
    case mmPan:
      setDragMode(QGraphicsView::ScrollHandDrag);
      viewport()->unsetCursor();
      break;
    case mmSelect:
    case mmZoomArea:
      setDragMode(QGraphicsView::RubberBandDrag);
      viewport()->setCursor(Qt::CrossCursor);
      break;
    case mmPoint:
      setDragMode(QGraphicsView::NoDrag);
      viewport()->setCursor(Qt::ArrowCursor);
      break;
    // The remaining tools, mmIdentify among them, drag nothing; their clicks are handled in
    // mousePressEvent.
    default:
      setDragMode(QGraphicsView::NoDrag);
      viewport()->unsetCursor();
      break;
  }
}

// Paints the scene without the view, whose white background is therefore missing: the caller fills
// the target first. Labels are dropped or kept by the painter's own scale, not by the zoom on
// screen.
void TQVMapCanvas::RenderMap(QPainter& painter, const QRectF& target, const QRectF& source) {
  scene()->render(&painter, target, source, Qt::KeepAspectRatio);
}

void TQVMapCanvas::mousePressEvent(QMouseEvent* event) {
  FPressPos = event->position().toPoint();
  if (FTool == mmIdentify && event->button() == Qt::LeftButton) {
    emit IdentifyRequested(mapToScene(FPressPos));
    event->accept();
    return;
  }
  if (FTool == mmPoint && event->button() == Qt::LeftButton) {
    const std::int32_t id = GravePickedAt(FPressPos);
    // Shift must be the only modifier; with Ctrl held too, the click counts as a plain one. A
    // Shift click beside all graves leaves the selection alone, while a plain one clears it.
    const bool shift_only = event->modifiers() == Qt::ShiftModifier;
    if (shift_only) {
      if (id != 0) ToggleSelection(id);
    } else if (id != 0) {
      SetSelection({id});
    } else {
      ClearSelection();
    }
    event->accept();
    return;
  }
  QGraphicsView::mousePressEvent(event);
}

void TQVMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint release = event->position().toPoint();
  // The base class goes first, to end its rubber band before the selection or the extent changes.
  QGraphicsView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QRectF band = QRectF(mapToScene(FPressPos), mapToScene(release)).normalized();
  if (FTool == mmSelect) {
    // A click without a drag gives an empty band, which clears the selection.
    SelectInRect(band);
  } else if (FTool == mmZoomArea && band.width() > 0 && band.height() > 0) {
    SetExtent(band);
  }
}

void TQVMapCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  const std::int32_t id = GravePickedAt(event->position().toPoint());
  if (id != 0) emit GraveDoubleClicked(id);
  QGraphicsView::mouseDoubleClickEvent(event);
}

void TQVMapCanvas::wheelEvent(QWheelEvent* event) {
  // One notch of a usual wheel is 120. A finer step of 60 gives 0.5 and a factor of about 1.12.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // Keeps the spot under the pointer still for this zoom only; the centre is put back as the
  // anchor for the others.
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  ZoomBy(std::pow(1.25, steps));
  setTransformationAnchor(QGraphicsView::AnchorViewCenter);
  event->accept();
}

void TQVMapCanvas::resizeEvent(QResizeEvent* event) {
  // The view's own resize moves its scroll bars, which would otherwise be
  // taken for a pan and record the larger area the old scale shows: the map
  // would keep its scale and shrink inside a growing view.
  const QRectF shown = FShownExtent;
  FFitting = true;
  QGraphicsView::resizeEvent(event);
  FFitting = false;
  FShownExtent = shown;
  // Before the first SetExtent or zoom there may be nothing to fit.
  if (FShownExtent.isEmpty()) return;
  Fit(FShownExtent);
  // The same part of the map is asked for as before; only its scale on screen is new.
  emit ScaleChanged();
}

void TQVMapCanvas::scrollContentsBy(int dx, int dy) {
  QGraphicsView::scrollContentsBy(dx, dy);
  // Scrolling caused by fitting or resizing is not a pan and must not replace the extent to be
  // kept.
  if (FFitting) return;
  FShownExtent = VisibleExtent();
  emit ExtentChanged();
}

}  // namespace cem
