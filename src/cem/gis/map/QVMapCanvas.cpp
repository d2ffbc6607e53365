#include "cem/gis/map/QVMapCanvas.h"

#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

#include <ogr_geometry.h>

namespace cem {

namespace {

constexpr double kZOrderBackground = 0, kZOrderGrave = 10, kZOrderLabel = 20;
// Layers: rasters below vector layers, the grave layer above both.
constexpr double kZOrderRasterLayers = -100000, kZOrderGraveLayer = 100000;

// The parent of a layer's items: draws nothing itself, but its opacity
// applies to all of them.
class TQVLayerItem : public QGraphicsItem {
 public:
  TQVLayerItem() { setFlag(QGraphicsItem::ItemHasNoContents); }
  QRectF boundingRect() const override { return {}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

// A grave's label, left out while it would be too small to read: a map of
// thousands of graves is not slowed by labels nobody can see.
class TQVLabelItem : public QGraphicsSimpleTextItem {
 public:
  using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    const double lod =
        QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    if (lod * boundingRect().height() < 5) return;
    QGraphicsSimpleTextItem::paint(painter, option, widget);
  }
};

QColor ColorOf(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

void AddRing(QPainterPath& path, const OGRLinearRing& ring) {
  const int n = ring.getNumPoints();
  if (n == 0) return;
  path.moveTo(ring.getX(0), -ring.getY(0));
  for (int i = 1; i < n; ++i) path.lineTo(ring.getX(i), -ring.getY(i));
  path.closeSubpath();
}

void AddGeometry(QPainterPath& path, const OGRGeometry& geometry, double point_size) {
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbPolygon: {
      const auto& polygon = *geometry.toPolygon();
      for (const OGRLinearRing* ring : polygon) AddRing(path, *ring);
      break;
    }
    case wkbLineString: {
      const auto& line = *geometry.toLineString();
      for (int i = 0; i < line.getNumPoints(); ++i) {
        if (i == 0) {
          path.moveTo(line.getX(i), -line.getY(i));
        } else {
          path.lineTo(line.getX(i), -line.getY(i));
        }
      }
      break;
    }
    case wkbPoint: {
      const auto& point = *geometry.toPoint();
      path.addRect(point.getX() - point_size / 2, -point.getY() - point_size / 2, point_size,
                   point_size);
      break;
    }
    case wkbMultiPolygon:
    case wkbMultiLineString:
    case wkbMultiPoint:
    case wkbGeometryCollection: {
      for (const OGRGeometry* part : *geometry.toGeometryCollection()) {
        AddGeometry(path, *part, point_size);
      }
      break;
    }
    default: {
      // Curves and the rest: drawn as their linear approximation.
      std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
      if (linear &&
          wkbFlatten(linear->getGeometryType()) != wkbFlatten(geometry.getGeometryType())) {
        AddGeometry(path, *linear, point_size);
      }
      break;
    }
  }
}

}  // namespace

QPainterPath PathOfGeometry(const OGRGeometry& geometry, double point_size) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  AddGeometry(path, geometry, point_size);
  return path;
}

TQVMapCanvas::TQVMapCanvas(QWidget* parent) : QGraphicsView(parent) {
  setScene(new QGraphicsScene(this));
  setRenderHint(QPainter::Antialiasing, true);
  setBackgroundBrush(Qt::white);
  setTransformationAnchor(QGraphicsView::AnchorViewCenter);
  setResizeAnchor(QGraphicsView::AnchorViewCenter);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  scene()->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetTool(mmPan);
}

TQVMapCanvas::~TQVMapCanvas() = default;

void TQVMapCanvas::Clear() {
  scene()->clear();
  FLayers.clear();
  FGraveLayer = -1;
  FExtentOfRasters = false;
  FShownExtent = QRectF();
  FGraves.clear();
  FSelection.clear();
  FFullExtent = QRectF();
}

int TQVMapCanvas::AddLayer(const std::string& name) {
  TLayer layer;
  layer.name = name;
  layer.item = new TQVLayerItem();
  scene()->addItem(layer.item);
  FLayers.push_back(layer);
  OrderLayers();
  return static_cast<int>(FLayers.size()) - 1;
}

void TQVMapCanvas::OrderLayers() {
  for (std::size_t i = 0; i < FLayers.size(); ++i) {
    const double base = static_cast<int>(i) == FGraveLayer ? kZOrderGraveLayer
                        : FLayers[i].raster                ? kZOrderRasterLayers
                                                           : 0;
    FLayers[i].item->setZValue(base + static_cast<double>(i));
  }
}

void TQVMapCanvas::SetLayerTransparency(int layer, int transparency, bool redraw) {
  FLayers.at(layer).transparency = std::clamp(transparency, 0, 100);
  if (redraw) RedrawLayers();
}

void TQVMapCanvas::RedrawLayers() {
  for (TLayer& layer : FLayers) layer.item->setOpacity(1.0 - layer.transparency / 100.0);
}

bool TQVMapCanvas::LayerHasItems(int layer) const {
  return !FLayers.at(layer).item->childItems().isEmpty();
}

double TQVMapCanvas::LayerOpacity(int layer) const { return FLayers.at(layer).item->opacity(); }

void TQVMapCanvas::SetGraveLayer(int layer) {
  FGraveLayer = layer >= 0 && layer < LayerCount() ? layer : -1;
  OrderLayers();
}

void TQVMapCanvas::Adopt(QGraphicsItem* item, int layer) {
  if (layer >= 0 && layer < LayerCount()) {
    item->setParentItem(FLayers[layer].item);
  } else {
    scene()->addItem(item);
  }
}

void TQVMapCanvas::AddBackgroundShape(const OGRGeometry& geometry, int layer) {
  const QPainterPath path = PathOfGeometry(geometry);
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
  item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
  item->setZValue(kZOrderBackground);
  Adopt(item, layer);
  if (layer >= 0 && layer < LayerCount()) {
    FLayers[layer].raster = true;
    OrderLayers();
  }
  if (FFullExtent.isEmpty() || FExtentOfRasters) {
    FFullExtent = FFullExtent.united(item->sceneBoundingRect());
    FExtentOfRasters = true;
  }
}

void TQVMapCanvas::AddGrave(const OGRGeometry& geometry, const TQVMapGrave& grave) {
  if (auto found = FGraves.find(grave.GeoId); found != FGraves.end()) {
    delete found->second.label;
    delete found->second.shape;
    FGraves.erase(found);
  }
  const QPainterPath path = PathOfGeometry(geometry);
  TGraveItems items;
  items.grave = grave;
  items.shape = new QGraphicsPathItem(path);
  Adopt(items.shape, FGraveLayer);
  items.shape->setZValue(kZOrderGrave);
  items.shape->setData(0, grave.GeoId);
  items.label = new TQVLabelItem();
  Adopt(items.label, FGraveLayer);
  items.label->setZValue(kZOrderLabel);
  items.label->setBrush(Qt::black);
  FFullExtent = FFullExtent.united(path.boundingRect());
  auto& stored = FGraves[grave.GeoId] = items;
  Paint(stored);
  PlaceLabel(stored);
}

bool TQVMapCanvas::UpdateGrave(const TQVMapGrave& grave) {
  auto found = FGraves.find(grave.GeoId);
  if (found == FGraves.end()) return false;
  found->second.grave = grave;
  Paint(found->second);
  PlaceLabel(found->second);
  return true;
}

std::vector<std::int32_t> TQVMapCanvas::GeoIds() const {
  std::vector<std::int32_t> ids;
  for (const auto& [id, items] : FGraves) ids.push_back(id);
  return ids;
}

void TQVMapCanvas::Paint(TGraveItems& items) {
  const bool selected = FSelection.count(items.grave.GeoId) != 0;
  QPen pen(selected ? QColor(0, 255, 255) : QColor(0x40, 0x40, 0x40), selected ? 3 : 0);
  pen.setCosmetic(true);
  items.shape->setPen(pen);
  items.shape->setBrush(items.grave.Hollow ? QBrush(Qt::NoBrush)
                                           : QBrush(ColorOf(items.grave.Color)));
}

void TQVMapCanvas::PlaceLabel(TGraveItems& items) {
  items.label->setVisible(FLabelHeight > 0 && !items.grave.Label.empty());
  if (!items.label->isVisible()) return;
  items.label->setText(QString::fromStdString(items.grave.Label));
  // Labels are drawn at a fixed font and scaled to the label height in map
  // units, so that they grow and shrink with the map.
  QFont font = items.label->font();
  font.setPointSizeF(10);
  items.label->setFont(font);
  const QRectF text = items.label->boundingRect();
  // At most the label height, and narrow enough to stay inside its grave.
  const QRectF shape = items.shape->path().boundingRect();
  double scale = text.height() > 0 ? FLabelHeight / text.height() : 1;
  if (text.width() > 0) scale = std::min(scale, shape.width() * 0.9 / text.width());
  items.label->setScale(scale);
  const QPointF centre = shape.center();
  items.label->setPos(centre.x() - text.width() * scale / 2,
                      centre.y() - text.height() * scale / 2);
}

void TQVMapCanvas::SetLabelHeight(double map_units) {
  FLabelHeight = std::max(0.0, map_units);
  for (auto& [id, items] : FGraves) PlaceLabel(items);
}

QRectF TQVMapCanvas::GraveExtent(std::int32_t geo_id) const {
  const auto found = FGraves.find(geo_id);
  return found == FGraves.end() ? QRectF() : found->second.shape->path().boundingRect();
}

void TQVMapCanvas::SetExtent(const QRectF& scene_rect) {
  if (scene_rect.isEmpty()) return;
  scene()->setSceneRect(FFullExtent.united(scene_rect)
                            .adjusted(-FFullExtent.width(), -FFullExtent.height(),
                                      FFullExtent.width(), FFullExtent.height()));
  Fit(scene_rect);
  emit ExtentChanged();
}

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
  const double w = FFullExtent.width() * margin_ratio, h = FFullExtent.height() * margin_ratio;
  SetExtent(QRectF(c.x() - w / 2, c.y() - h / 2, w, h));
}

void TQVMapCanvas::ZoomBy(double factor) {
  if (factor <= 0) return;
  scale(factor, factor);
  FShownExtent = VisibleExtent();
  emit ExtentChanged();
}

void TQVMapCanvas::ZoomToSelection() {
  QRectF extent;
  for (const std::int32_t id : FSelection) extent = extent.united(GraveExtent(id));
  if (extent.isEmpty()) return;
  const QPointF c = extent.center();
  SetExtent(QRectF(c.x() - extent.width(), c.y() - extent.height(), extent.width() * 2,
                   extent.height() * 2));
}

void TQVMapCanvas::SetSelection(const std::set<std::int32_t>& geo_ids, bool notify) {
  const std::set<std::int32_t> old = FSelection;
  FSelection.clear();
  for (const std::int32_t id : geo_ids) {
    if (FGraves.count(id) != 0) FSelection.insert(id);
  }
  for (const std::int32_t id : old) Paint(FGraves.at(id));
  for (const std::int32_t id : FSelection) Paint(FGraves.at(id));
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

void TQVMapCanvas::SelectInRect(const QRectF& scene_rect, bool notify) {
  std::set<std::int32_t> ids;
  for (const auto& [id, items] : FGraves) {
    if (items.shape->path().boundingRect().intersects(scene_rect)) ids.insert(id);
  }
  SetSelection(ids, notify);
}

std::int32_t TQVMapCanvas::GraveAt(const QPointF& scene_point) const {
  for (const QGraphicsItem* item : scene()->items(scene_point)) {
    const auto* path = qgraphicsitem_cast<const QGraphicsPathItem*>(item);
    if (path == nullptr || !path->data(0).isValid()) continue;
    if (path->path().contains(scene_point)) return path->data(0).toInt();
  }
  return 0;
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
    default:
      setDragMode(QGraphicsView::NoDrag);
      viewport()->unsetCursor();
      break;
  }
}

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
    const std::int32_t id = GraveAt(mapToScene(FPressPos));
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
  QGraphicsView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QRectF band = QRectF(mapToScene(FPressPos), mapToScene(release)).normalized();
  if (FTool == mmSelect) {
    SelectInRect(band);
  } else if (FTool == mmZoomArea && band.width() > 0 && band.height() > 0) {
    SetExtent(band);
  }
}

void TQVMapCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  const std::int32_t id = GraveAt(mapToScene(event->position().toPoint()));
  if (id != 0) emit GraveDoubleClicked(id);
  QGraphicsView::mouseDoubleClickEvent(event);
}

void TQVMapCanvas::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  ZoomBy(std::pow(1.25, steps));
  setTransformationAnchor(QGraphicsView::AnchorViewCenter);
  event->accept();
}

void TQVMapCanvas::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  if (!FShownExtent.isEmpty()) Fit(FShownExtent);
}

void TQVMapCanvas::scrollContentsBy(int dx, int dy) {
  QGraphicsView::scrollContentsBy(dx, dy);
  if (FFitting) return;
  FShownExtent = VisibleExtent();
  emit ExtentChanged();
}

}  // namespace cem
