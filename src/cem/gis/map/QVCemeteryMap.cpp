/*
 * Draws one cemetery's map on a canvas and keeps its graves in step with the grave layer. LoadMap
 * does the full build: it resets the state, reads the status colours, adds the layers, picks the
 * grave layer, then draws graves and rasters and restores the saved settings. Later calls work
 * grave by grave: FeatureById queries the layer, GraveOf turns the feature into a drawable grave
 * using the current renderer, label and render type, and RefreshGrave hands it to the canvas.
 * LoadMap must come first, since the other methods rely on the grave reference, id attribute and
 * layer ids it fills.
 */
#include "cem/gis/map/QVCemeteryMap.h"

#include <algorithm>
#include <memory>

#include <ogrsf_frmts.h>

#include "cem/ddl/CEMDao.h"
#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"
#include "cem/gis/QVGisSupport.h"
#include "cem/gis/map/QVMapCanvas.h"
#include "cem/gis/map/QVMapGeometry.h"
#include "cem/gis/map/QVMapRaster.h"
#include "cem/rules/CEMMapReads.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace cem {

namespace {

constexpr const char* kOptionsSection = "Esri";

int UnitsOfLayer(OGRLayer& layer) {
  const OGRSpatialReference* srs = layer.GetSpatialRef();
  if (srs == nullptr) return esriUnknownUnits;
  char* wkt = nullptr;
  // GDAL allocates the text, so it is copied into a string before CPLFree releases it.
  srs->exportToWkt(&wkt);
  const std::string text = wkt != nullptr ? wkt : "";
  CPLFree(wkt);
  return MapUnitsOfSpatialReference(text);
}

// The raster a layer row shows when its source is a raster image.
GDALDataset* RasterOfLayer(const MapSourceLayer& row) {
  auto* source = dynamic_cast<TQVEsriRasterMap*>(MapSourceCache().MapById(row.QvMapId));
  return source != nullptr && row.HasEsriLayer() && source->HasRasterLayer()
             ? &source->RasterLayer()
             : nullptr;
}

// The grave layer's features while its source is open, else nullptr. The row
// is looked up in the source cache at each use: the cache may be cleared (and
// its rows freed) while the map is shown.
OGRLayer* GraveFeaturesOf(const std::optional<TQVMapCemeteryLayerRef>& grave_ref) {
  if (!grave_ref) return nullptr;
  MapSourceLayer& row = AttachToMapSource(*grave_ref);
  return row.HasFeatureClass() ? &row.FeatureClass() : nullptr;
}

}  // namespace

// A point is 1/72 inch, so 12 points at a reference scale of 600 give 12 / 72 * 600 / 10 = 10 map
// units.
double LabelHeightInMapUnits(double font_size, double reference_scale) {
  return font_size / 72.0 * reference_scale / 10.0;
}

TQVEsriMapUtilities::TQVEsriMapUtilities(TStorage& store) : FStore(store) {}
TQVEsriMapUtilities::~TQVEsriMapUtilities() = default;

void TQVEsriMapUtilities::LoadMap(TQVMapCanvas& canvas) {
  canvas.Clear();
  FGraveRef.reset();
  FIdAttribute.clear();
  FGraveLayerName.clear();
  FLayerIds.clear();
  // Stays false until the options have been read, so a load that throws halfway cannot make
  // SaveLayerTransparency overwrite the stored settings.
  FTransparencyLoaded = false;
  FMxdFile.clear();
  TStorage& store = FStore;
  FMxdFile = ReadCemeteryMapDocument(store, FMapCode);
  if (!FMxdFile.empty()) {
    const std::string document = FMxdFile;
    FMxdFile.clear();
    if (FWarn) {
      FWarn("Unable to load MXD file specified in Cemetery setup ('" + document +
            "'). Error: map documents cannot be opened by this program");
    }
  }
  // Must be ready before any grave is drawn, because GraveOf takes each colour from it.
  FRenderer = BuildStatusRenderer(store);
  const std::vector<TQVMapCemeteryLayerRef> layers = ReadCemeteryLayers(store, FMapCode);
  bool first = true;
  struct TRasterLayer {
    GDALDataset* raster;
    int layer;
  };
  std::vector<TRasterLayer> rasters;
  // Loaded last to first so that the layer of the lowest order ends on top.
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    // One id is stored for each AddLayer call, also for rasters and for layers left undrawn, so
    // that a position in FLayerIds serves as the canvas layer index when transparency is loaded
    // and saved.
    FLayerIds.push_back(it->QvMapCemeteryLayerId);
    MapSourceLayer& row = AttachToMapSource(*it);
    const int layer = canvas.AddLayer(row.LayerName);
    OGRLayer* features = row.HasFeatureClass() ? &row.FeatureClass() : nullptr;
    // The first layer in load order alone decides the units and reference scale of the whole map;
    // a raster there, or a layer without a spatial reference, counts as feet.
    if (first) {
      FMapUnits = MapUnitsOrFeet(features != nullptr ? UnitsOfLayer(*features) : esriUnknownUnits);
      FReferenceScale = ReferenceScaleForUnits(FMapUnits);
      first = false;
    }
    if (features == nullptr) {
      // A raster background is read once the extent of the features is known.
      if (GDALDataset* raster = RasterOfLayer(row); raster != nullptr && !FGravesOnly) {
        rasters.push_back({raster, layer});
      }
      continue;
    }
    // The layer object is shared through the source cache, and an OGR filter and read position
    // persist on it, so both are reset before reading.
    features->SetAttributeFilter(nullptr);
    features->ResetReading();
    // Only the first grave layer that has features is taken. A further one is drawn like a
    // background, or left out when only graves are wanted.
    if (it->GraveLevel && !FGraveRef) {
      FGraveRef = *it;
      FIdAttribute = row.IDAttributeName;
      FGraveLayerName = row.LayerName;
      canvas.SetGraveLayer(layer);
      continue;  // graves are drawn after every background
    }
    if (FGravesOnly) continue;
    TQVFeatureShapes shapes(*features);
    canvas.AddShapes(shapes, layer);
  }
  if (!FGraveRef) {
    throw EQVMapOpenError(
        "Map cannot be displayed because a grave layer cannot be found within the ESRI source. "
        "Confirm that a map layer is selected as a Grave Layer in cemetery '" +
            FMapCode + "' setup, and that the grave layer name exists within the ESRI source.",
        "");
  }
  // Not null here: FGraveRef is set only for a row whose feature class was open.
  OGRLayer& graves = *GraveFeaturesOf(FGraveRef);
  const int id_field = graves.GetLayerDefn()->GetFieldIndex(IDAttributeName().c_str());
  TQVFeatureShapes grave_shapes(graves, [&](OGRFeature& f) -> std::optional<TQVMapGrave> {
    if (id_field < 0) return std::nullopt;
    TQVMapGrave grave = GraveOf(f);
    // An empty FDefinition means no restriction; otherwise only the listed geo ids become graves.
    if (!FDefinition.empty() &&
        std::find(FDefinition.begin(), FDefinition.end(), grave.GeoId) == FDefinition.end()) {
      return std::nullopt;
    }
    return grave;
  });
  canvas.AddShapes(grave_shapes);
  // Backgrounds are read only as far as they reach beyond the features' extent
  // enlarged by a fifth: a large photo is read at the detail of the cemetery.
  QRectF window = canvas.FullExtent();
  if (!window.isEmpty()) {
    const QPointF centre = window.center();
    // setSize keeps the top left corner, so the centre is put back afterwards: a span of 0 to 100
    // becomes 0 to 120, then -10 to 110.
    window.setSize(window.size() * 1.2);
    window.moveCenter(centre);
  }
  for (const TRasterLayer& raster : rasters) {
    const TQVRasterPicture picture = ReadRasterPicture(*raster.raster, window);
    canvas.AddRaster(picture.Image, picture.PixelToScene, raster.layer);
  }
  UpdateLabelSize(canvas);
  LoadLayerTransparency(canvas);
}

TQVMapGrave TQVEsriMapUtilities::GraveOf(OGRFeature& feature) const {
  TQVMapGrave grave;
  OGRFeatureDefn* defn = feature.GetDefnRef();
  const int id_field = defn->GetFieldIndex(IDAttributeName().c_str());
  if (id_field >= 0) grave.GeoId = feature.GetFieldAsInteger(id_field);
  const int status_field = defn->GetFieldIndex("QVSTATUS");
  int status = 0;
  // Parsed from text so that the field may be of any type. Without a QVSTATUS field the status is
  // 0, which has no class and so gets the default colour.
  if (status_field >= 0) rtl::TryStrToInt(feature.GetFieldAsString(status_field), status);
  grave.Hollow = FDefaultRenderType == TQVGraveRenderType::rtTransparent;
  grave.Color = FRenderer.ColorOf(status);
  if (!FLabelName.empty()) {
    const int label_field = defn->GetFieldIndex(FLabelName.c_str());
    if (label_field >= 0 && feature.IsFieldSetAndNotNull(label_field)) {
      grave.Label = feature.GetFieldAsString(label_field);
    }
  }
  return grave;
}

// Returns the first feature with this id, owned by the caller, or null when there is none or no
// grave layer is open. It moves the layer's read position, so it must not be called while the same
// layer is being iterated.
OgrFeaturePtr TQVEsriMapUtilities::FeatureById(std::int32_t geo_id) const {
  OGRLayer* features = GraveFeaturesOf(FGraveRef);
  if (features == nullptr) return nullptr;
  if (IDAttributeName().empty()) throw rtl::EAssertionFailed("No GeoID attribute defined");
  OGRLayer& graves = *features;
  graves.SetAttributeFilter(
      (QuotedOgrName(IDAttributeName()) + " = " + zin::SqlInt(geo_id)).c_str());
  graves.ResetReading();
  OgrFeaturePtr feature(graves.GetNextFeature());
  // Cleared again so that later readers of the shared layer see all its features.
  graves.SetAttributeFilter(nullptr);
  return feature;
}

void TQVEsriMapUtilities::SetLabel(TQVMapCanvas& canvas, const std::string& attribute) {
  // Kept even when no grave layer is loaded, so the next LoadMap draws with it.
  FLabelName = attribute;
  if (!FGraveRef) return;
  for (const std::int32_t id : canvas.GeoIds()) RefreshGrave(canvas, id);
  UpdateLabelSize(canvas);
}

void TQVEsriMapUtilities::UpdateLabelSize(TQVMapCanvas& canvas) {
  canvas.SetLabelHeight(FLabelName.empty() ? 0
                                           : LabelHeightInMapUnits(FRelFontSize, FReferenceScale));
}

void TQVEsriMapUtilities::BuildRenderer(TQVMapCanvas& canvas, TQVGraveRenderType type) {
  // Set before the refresh, as GraveOf reads both the type and the renderer.
  FDefaultRenderType = type;
  FRenderer = BuildStatusRenderer(FStore);
  for (const std::int32_t id : canvas.GeoIds()) RefreshGrave(canvas, id);
}

bool TQVEsriMapUtilities::RefreshGrave(TQVMapCanvas& canvas, std::int32_t geo_id) {
  OgrFeaturePtr feature = FeatureById(geo_id);
  if (!feature) return false;
  // A grave the canvas could not update is added with its shape from the layer. The geometry is
  // borrowed from the feature, which lives until the method returns.
  if (!canvas.UpdateGrave(GraveOf(*feature))) {
    const OGRGeometry* g = feature->GetGeometryRef();
    if (g == nullptr) return false;
    canvas.AddGrave(PathOfGeometry(*g), GraveOf(*feature));
  }
  return true;
}

// A missing grave, an unknown attribute and an error all give empty text, so callers cannot tell
// them from an empty value.
std::string TQVEsriMapUtilities::AttrOfGrave(std::int32_t geo_id,
                                             const std::string& attribute) const {
  try {
    OgrFeaturePtr feature = FeatureById(geo_id);
    if (!feature) return {};
    const int index = feature->GetFieldIndex(attribute.c_str());
    return index < 0 ? std::string() : std::string(feature->GetFieldAsString(index));
  } catch (const std::exception&) {
    return {};
  }
}

void TQVEsriMapUtilities::LoadLayerTransparency(TQVMapCanvas& canvas) {
  const auto service = zin::UserINIOptionsService();
  if (service) {
    zin::TCustomIniFile& ini = service->GetINI();
    const auto items =
        ParseLayerTransparency(ini.ReadString(kOptionsSection, "MapTransp" + FMapCode, ""));
    for (const auto& [id, transparency] : items) {
      // Settings are matched by layer id, not position, so they survive a change of layer order:
      // with FLayerIds 31, 27 the item 27=40 sets canvas layer 1 to 40.
      for (std::size_t j = 0; j < FLayerIds.size(); ++j) {
        if (FLayerIds[j] == id && static_cast<int>(j) < canvas.LayerCount()) {
          canvas.SetLayerTransparency(static_cast<int>(j), transparency);
        }
      }
    }
    FRelFontSize = ini.ReadInteger(kOptionsSection, "LastAttrFontSize" + FMapCode, 12);
  }
  FTransparencyLoaded = true;
}

void TQVEsriMapUtilities::SaveLayerTransparency(const TQVMapCanvas& canvas) const {
  const auto service = zin::UserINIOptionsService();
  if (!service || FMapCode.empty() || !FTransparencyLoaded) return;
  zin::TCustomIniFile& ini = service->GetINI();
  std::vector<std::pair<std::int32_t, std::int32_t>> items;
  for (std::size_t i = 0; i < FLayerIds.size() && static_cast<int>(i) < canvas.LayerCount(); ++i) {
    items.emplace_back(FLayerIds[i], canvas.LayerTransparency(static_cast<int>(i)));
  }
  const std::string text = FormatLayerTransparency(items);
  // With nothing to store, the earlier entry is left as it is.
  if (!text.empty()) ini.WriteString(kOptionsSection, "MapTransp" + FMapCode, text);
  ini.WriteInteger(kOptionsSection, "LastAttrFontSize" + FMapCode,
                   static_cast<int>(std::lround(FRelFontSize)));
}

}  // namespace cem
