// OGR geometries turned into what the map canvas draws: painter paths with y
// negated, and a shape source over the features of one OGR layer. The layer
// is borrowed from its dataset and must outlive the source. UI thread only.
#pragma once

#include <QPainterPath>
#include <functional>
#include <optional>

#include "cem/gis/map/QVMapSource.h"

class OGRFeature;
class OGRGeometry;
class OGRLayer;

namespace cem {

// The painter path of an OGR geometry with y negated (points become small
// squares of `point_size` map units). Rings are turned so that a hole stays
// open whatever the source's order.
QPainterPath PathOfGeometry(const OGRGeometry& geometry, double point_size = 1);

// The shapes of a layer's features, read from its start (the layer's filters
// apply). Features without a geometry give nothing. Without `grave_of` every
// feature is a background shape; with it, a feature for which it returns no
// grave is left out.
class TQVFeatureShapes : public TQVMapShapeSource {
 public:
  using GraveOfFeature = std::function<std::optional<TQVMapGrave>(OGRFeature&)>;
  explicit TQVFeatureShapes(OGRLayer& features, GraveOfFeature grave_of = {});

  bool NextShape(TQVMapShape& shape) override;

 private:
  OGRLayer& features_;
  GraveOfFeature grave_of_;
};

}  // namespace cem
