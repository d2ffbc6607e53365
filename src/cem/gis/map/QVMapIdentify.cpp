#include "cem/gis/map/QVMapIdentify.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <memory>

#include <ogrsf_frmts.h>

#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"
#include "cem/gis/QVEsriMapUtilities.h"
#include "cem/gis/QVGdalHandles.h"
#include "cem/gis/map/QVMapCanvas.h"
#include "cem/gis/map/QVMapGeometry.h"

namespace cem {

namespace {

// The layers are shared through the map source cache: no filter of ours may
// outlive the lookup, whatever it throws.
class TSpatialFilterScope {
 public:
  TSpatialFilterScope(OGRLayer& layer, double x, double y, double tolerance) : FLayer(layer) {
    FLayer.SetAttributeFilter(nullptr);
    FLayer.SetSpatialFilterRect(x - tolerance, y - tolerance, x + tolerance, y + tolerance);
    FLayer.ResetReading();
  }
  ~TSpatialFilterScope() { FLayer.SetSpatialFilter(nullptr); }
  TSpatialFilterScope(const TSpatialFilterScope&) = delete;
  TSpatialFilterScope& operator=(const TSpatialFilterScope&) = delete;

 private:
  OGRLayer& FLayer;
};

bool IsAreal(const OGRGeometry& geometry) {
  const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
  return OGR_GT_IsSubClassOf(type, wkbCurvePolygon) || OGR_GT_IsSubClassOf(type, wkbMultiSurface);
}

// The spatial filter only compares envelopes; this asks the shape itself, in
// the canvas's own terms so that a hit is what the person sees drawn.
bool GeometryHits(const OGRGeometry& geometry, double x, double y, double tolerance) {
  const QPointF point(x, -y);
  if (IsAreal(geometry)) return PathOfGeometry(geometry).contains(point);
  QPainterPathStroker stroker;
  stroker.setWidth(2 * tolerance);
  return stroker.createStroke(PathOfGeometry(geometry, 2 * tolerance)).contains(point);
}

TQVIdentifiedFeature DescribeFeature(OGRFeature& feature, const MapSourceLayer& row) {
  TQVIdentifiedFeature found;
  found.LayerName = row.LayerName;
  OGRFeatureDefn* defn = feature.GetDefnRef();
  for (int i = 0; i < defn->GetFieldCount(); ++i) {
    found.Attributes.push_back(
        {defn->GetFieldDefn(i)->GetNameRef(),
         feature.IsFieldSetAndNotNull(i) ? feature.GetFieldAsString(i) : "<Null>"});
  }
  const int id_field =
      row.IDAttributeName.empty() ? -1 : defn->GetFieldIndex(row.IDAttributeName.c_str());
  if (id_field >= 0 && feature.IsFieldSetAndNotNull(id_field)) {
    found.Title = row.IDAttributeName + " " + feature.GetFieldAsString(id_field);
  } else {
    found.Title = "Feature " + std::to_string(feature.GetFID());
  }
  return found;
}

}  // namespace

std::vector<TQVIdentifiedFeature> IdentifyMapFeatures(TStorage& store, const std::string& map_code,
                                                      double x, double y, double tolerance) {
  // The map loads its layers from the highest layer order down, so the
  // lowest is drawn last; its first grave layer is drawn above them all.
  std::vector<TQVMapCemeteryLayerRef> layers = ReadCemeteryLayers(store, map_code);
  std::reverse(layers.begin(), layers.end());
  const auto grave = std::find_if(layers.rbegin(), layers.rend(),
                                  [](const TQVMapCemeteryLayerRef& l) { return l.GraveLevel; });
  if (grave != layers.rend()) {
    const auto at = std::prev(grave.base());
    std::rotate(layers.begin(), at, std::next(at));
  }
  std::vector<TQVIdentifiedFeature> found;
  for (const TQVMapCemeteryLayerRef& layer : layers) {
    const MapSourceLayer& row = AttachToMapSource(layer);
    OGRLayer* features = row.HasFeatureClass() ? &row.FeatureClass() : nullptr;
    if (features == nullptr || features->GetGeomType() == wkbNone) continue;
    const TSpatialFilterScope filter(*features, x, y, tolerance);
    for (OgrFeaturePtr f(features->GetNextFeature()); f; f.reset(features->GetNextFeature())) {
      const OGRGeometry* g = f->GetGeometryRef();
      if (g == nullptr || g->IsEmpty() || !GeometryHits(*g, x, y, tolerance)) continue;
      found.push_back(DescribeFeature(*f, row));
    }
  }
  return found;
}

}  // namespace cem
