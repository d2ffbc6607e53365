#include "cem/gis/map/QVMapGeometry.h"

#include <memory>
#include <utility>

#include <ogrsf_frmts.h>

#include "cem/gis/QVGdalHandles.h"

namespace cem {

namespace {

// Adds the ring with y negated, turning one way for an outer ring and the
// other for a hole whatever the source's order, so that graves batched into
// one path with the winding rule keep their holes and overlapping graves
// stay filled.
void AddRing(QPainterPath& path, const OGRLinearRing& ring, bool outer) {
  const int n = ring.getNumPoints();
  if (n == 0) return;
  // Twice the signed area in path coordinates (y down).
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    area += ring.getX(i) * -ring.getY(j) - ring.getX(j) * -ring.getY(i);
  }
  const bool reverse = (area < 0) == outer;
  auto point = [&](int i) {
    const int k = reverse ? n - 1 - i : i;
    return QPointF(ring.getX(k), -ring.getY(k));
  };
  path.moveTo(point(0));
  for (int i = 1; i < n; ++i) path.lineTo(point(i));
  path.closeSubpath();
}

void AddGeometry(QPainterPath& path, const OGRGeometry& geometry, double point_size) {
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbPolygon: {
      const auto& polygon = *geometry.toPolygon();
      bool outer = true;
      for (const OGRLinearRing* ring : polygon) {
        AddRing(path, *ring, outer);
        outer = false;
      }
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
      OgrGeometryPtr linear(geometry.getLinearGeometry());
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


TQVFeatureShapes::TQVFeatureShapes(OGRLayer& features, GraveOfFeature grave_of)
    : features_(features), grave_of_(std::move(grave_of)) {
  features_.ResetReading();
}

bool TQVFeatureShapes::NextShape(TQVMapShape& shape) {
  for (OgrFeaturePtr f(features_.GetNextFeature()); f; f.reset(features_.GetNextFeature())) {
    const OGRGeometry* g = f->GetGeometryRef();
    if (g == nullptr) continue;
    std::optional<TQVMapGrave> grave;
    if (grave_of_) {
      grave = grave_of_(*f);
      if (!grave) continue;
    }
    shape.Path = PathOfGeometry(*g);
    shape.Grave = std::move(grave);
    return true;
  }
  return false;
}

}  // namespace cem
