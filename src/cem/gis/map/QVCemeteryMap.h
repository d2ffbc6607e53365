// One cemetery's map on a canvas: its layers read from the map sources in
// their configured order, the grave layer coloured by status (or hollow) and
// labelled by one attribute, the map units and the reference scale, and the
// grave features found by geo id. Every map window (the map form, the print
// preview, the off-screen picture) holds one. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cem/gis/QVEsriMapUtilities.h"
#include "cem/gis/QVGdalHandles.h"

class OGRFeature;
class QRectF;

namespace cem {

class TStorage;
class TQVMapCanvas;
class MapSourceLayer;
struct TQVMapGrave;

class TQVEsriMapUtilities {
 public:
  // Reads from `store`, or from the default store when null.
  // Reads from `store`, which must outlive the object.
  explicit TQVEsriMapUtilities(TStorage& store);
  ~TQVEsriMapUtilities();
  TQVEsriMapUtilities(const TQVEsriMapUtilities&) = delete;
  TQVEsriMapUtilities& operator=(const TQVEsriMapUtilities&) = delete;

  const std::string& MapCode() const { return FMapCode; }
  void SetMapCode(const std::string& code) { FMapCode = code; }
  TQVGraveRenderType DefaultRenderType() const { return FDefaultRenderType; }
  void SetDefaultRenderType(TQVGraveRenderType value) { FDefaultRenderType = value; }
  // Only these geo ids are drawn (empty: all).
  void SetDefinitionQuery(std::vector<std::int32_t> geo_ids) { FDefinition = std::move(geo_ids); }
  // Draw the grave layer only (no background layers).
  void SetGravesOnly(bool value) { FGravesOnly = value; }

  // Told "Unable to load MXD file ..." when the cemetery names a map document.
  void SetWarning(std::function<void(const std::string&)> warn) { FWarn = std::move(warn); }

  // Loads the cemetery's map into the canvas; raises EQVMapOpenError when no
  // grave layer results, and the sources' open errors.
  void LoadMap(TQVMapCanvas& canvas);
  bool Loaded() const { return FGraveRef.has_value(); }
  // The map document the cemetery's setup names (cannot be opened here).
  const std::string& MxdFile() const { return FMxdFile; }

  const std::string& IDAttributeName() const { return FIdAttribute; }
  int MapUnits() const { return FMapUnits; }
  double ReferenceScale() const { return FReferenceScale; }
  double RelFontSize() const { return FRelFontSize; }
  void SetRelFontSize(double value) { FRelFontSize = value; }
  const std::string& LabelName() const { return FLabelName; }
  const TQVStatusRenderer& Renderer() const { return FRenderer; }
  const std::string& GraveLayerName() const { return FGraveLayerName; }

  // Labels the graves by an attribute ("" for none) and sizes the labels.
  void SetLabel(TQVMapCanvas& canvas, const std::string& attribute);
  void UpdateLabelSize(TQVMapCanvas& canvas);
  // Redraws the graves hollow or by status colour.
  void BuildRenderer(TQVMapCanvas& canvas, TQVGraveRenderType type);
  // Reads the grave's feature again and redraws it; false when none.
  bool RefreshGrave(TQVMapCanvas& canvas, std::int32_t geo_id);
  // An attribute of the grave's feature as text; empty when missing.
  std::string AttrOfGrave(std::int32_t geo_id, const std::string& attribute) const;

  // "MapTransp"/"LastAttrFontSize" + code in the user options ("Esri"):
  // canvas layer i is the cemetery layer LayerIds()[i]. LoadMap loads them;
  // saving writes nothing for a map that did not load whole, so that a
  // failed load never overwrites the stored values.
  void LoadLayerTransparency(TQVMapCanvas& canvas);
  void SaveLayerTransparency(const TQVMapCanvas& canvas) const;
  // The QvMapCemeteryLayerId of each canvas layer, in load order.
  const std::vector<std::int32_t>& LayerIds() const { return FLayerIds; }

 private:
  OgrFeaturePtr FeatureById(std::int32_t geo_id) const;
  TQVMapGrave GraveOf(OGRFeature& feature) const;

  TStorage& FStore;
  std::string FMapCode, FMxdFile, FLabelName;
  TQVGraveRenderType FDefaultRenderType = TQVGraveRenderType::rtStatusColor;
  std::vector<std::int32_t> FDefinition;
  std::vector<std::int32_t> FLayerIds;
  bool FTransparencyLoaded = false;
  std::function<void(const std::string&)> FWarn;
  // The grave layer's reference; its row is looked up in the source cache at
  // each use.
  std::optional<TQVMapCemeteryLayerRef> FGraveRef;
  std::string FIdAttribute, FGraveLayerName;
  TQVStatusRenderer FRenderer;
  int FMapUnits = esriFeet;
  double FReferenceScale = 60;
  double FRelFontSize = 12;
  bool FGravesOnly = false;
};

// The height of a label in map units: the font size in points at the
// reference scale, which gives the map units of one page inch.
double LabelHeightInMapUnits(double font_size, double reference_scale);

}  // namespace cem
