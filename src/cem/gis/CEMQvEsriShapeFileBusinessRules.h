// The cemetery's GIS map sources and their layers, opened through GDAL/OGR.
//
// QV_MAPS lists the map sources: a file geodatabase folder (`GeodatabaseMapSource`,
// MapType 1) or a single raster image shown as a background
// (`TQVEsriRasterMap`, MapType 2). QV_MAP_LAYERS lists per source the layers
// the program knows, with the attributes that carry a grave's geo id and its
// location levels (`MapSourceLayer`). The store's rows of these tables are
// the desktop's entry classes (cem/rules/CEMQvMapBusinessRules.h); the
// sources copy what they need of them. `TQVMapSourceCache` keeps every source of
// the open database, opened on demand, so that a map operation does not reopen
// the geodatabase; `MapSourceCache` is the process's one cache.
//
// Rasters stored inside a file geodatabase and map documents cannot be
// opened here; they take the "cannot load" path (`EQVMapOpenError`).
//
// Geodatabase writes of one process are serialised by a lock file beside the
// geodatabase folder, since the driver promises nothing for concurrent edits.
// UI thread only; no locking.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cem/gis/QVGdalHandles.h"
#include "cem/rules/QVMappingInterfaces.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/StringList.h"

class GDALDataset;
class OGRLayer;

namespace cem {

class TStorage;

class TQVMap;

// One QV_MAP_LAYERS row and the layer it names once the source's layers are
// open. A dataset that had no row gets one, added to the store's working
// cache with a temporary key (saved by the next unit of work).
class MapSourceLayer {
 public:
  std::int32_t QvMapLayerId = 0;
  std::int32_t QvMapId = 0;
  std::string LayerName;
  std::string GraveLevelYn = "n";
  std::string IDAttributeName;
  std::string L1AttributeName, L2AttributeName, L3AttributeName, L4AttributeName, L5AttributeName;

  // "Y" or "YES" in any case; writing stores "y" or "n".
  bool GraveLevel() const;
  void SetGraveLevel(bool value) { GraveLevelYn = value ? "y" : "n"; }
  // Any of the id and level attribute names is set.
  bool HasAttributesConfigured() const;
  // The five level attribute names, level 1 first.
  std::vector<std::string> LevelAttributeNames() const;

  // Whether the layer is a vector layer of an open source.
  bool HasFeatureClass() const { return FFeatureClassIndex >= 0; }
  // Its feature class, owned by the source's dataset; only while
  // HasFeatureClass() (asserts otherwise).
  OGRLayer& FeatureClass() const;
  // Whether the source attached a layer (vector or raster) to this row.
  bool HasEsriLayer() const { return FHasEsriLayer; }

  // Writes name=value lines into the first feature whose id attribute holds
  // `geo_id`, when the feature's QVSYNCID is below the lines' QVSYNCID (or
  // the layer has no QVSYNCID). Lines whose name is no field are skipped;
  // values are cut to 255 characters. No feature: nothing happens. A failed
  // store raises.
  void UpdateAttributes(std::int32_t geo_id, const rtl::TStringList& values);

 private:
  friend class TQVMap;
  friend class GeodatabaseMapSource;
  friend class TQVEsriRasterMap;
  // The feature class's place in the source's open dataset (-1: none);
  // cleared when the source closes its layers.
  int FFeatureClassIndex = -1;
  bool FHasEsriLayer = false;
  TQVMap* FOwner = nullptr;
};

// A map source (one QV_MAPS row) with its layer rows.
class TQVMap {
 public:
  // Reads its layer rows from `store`, which must outlive the source.
  TQVMap(TStorage& store, std::int32_t id, std::string name, std::string file_name,
         std::int32_t map_type);
  virtual ~TQVMap();
  TQVMap(const TQVMap&) = delete;
  TQVMap& operator=(const TQVMap&) = delete;

  std::int32_t QvMapId() const { return FQvMapId; }
  const std::string& MapName() const { return FMapName; }
  const std::string& FileName() const { return FFileName; }
  std::int32_t MapType() const { return FMapType; }

  // The layer rows of this source, read on first use.
  std::vector<std::unique_ptr<MapSourceLayer>>& Layers();
  // The row with that key, else nullptr.
  MapSourceLayer* LayerById(std::int32_t qv_map_layer_id);

  // Opens the source / releases it.
  virtual void OpenMap() {}
  virtual void CloseMap() {}
  // Opens every layer of the source and attaches it to its row / releases them.
  virtual void OpenLayers() {}
  virtual void CloseLayers() {}
  // Whether the source keeps the program's attributes in its features.
  virtual bool SupportsAttributes() const { return false; }
  virtual void EnsureAttributes() {}
  virtual void ReEnsureAttributes() {}

  // Opens the layers and tells whether `layer` got one; nullptr asserts.
  bool GetLayerAsESRILayer(MapSourceLayer* layer);

 protected:
  // The row of that dataset name; a new row with that name when none has it.
  MapSourceLayer& LayerForDataset(const std::string& name);
  TStorage& Store() const { return FStore; }

 private:
  TStorage& FStore;
  std::int32_t FQvMapId;
  std::string FMapName, FFileName;
  std::int32_t FMapType;
  bool FLayersLoaded = false;
  std::vector<std::unique_ptr<MapSourceLayer>> FLayers;
};

// A file geodatabase: FileName is its folder (a folder of shapefiles, or one
// shapefile, opens the same way, without domains).
class GeodatabaseMapSource : public TQVMap {
 public:
  using TQVMap::TQVMap;
  ~GeodatabaseMapSource() override;

  void OpenMap() override;
  void CloseMap() override;
  void OpenLayers() override;
  void CloseLayers() override;
  bool SupportsAttributes() const override { return true; }
  // Once per reset: every grave layer gets the program's attributes and the
  // geodatabase the coded-value domains of the current statuses and site types.
  void EnsureAttributes() override;
  void ReEnsureAttributes() override;
  // The field names of the layer's feature class (nothing for other layers).
  void GetAttributeNames(const MapSourceLayer* layer, rtl::TStringList* names) const;

  // The opened geodatabase, opened on demand (raises as OpenMap); owned by
  // this source until CloseMap.
  GDALDataset& EsriWorkspace();
  // Whether the source keeps coded-value domains (a geodatabase does).
  bool KeepsDomains();
  // Keeps a coded-value domain: each line is a name, "=" and the code.
  void KeepCodedDomain(const std::string& name, const rtl::TStringList& lines);

 private:
  void AttachFeatureClass(OGRLayer& layer, int index);
  GdalDatasetPtr FgdbWorkspace;
  bool FLayersOpen = false;
  bool FAttribsChecked = false;
};

// A raster image file shown as a background layer.
class TQVEsriRasterMap : public TQVMap {
 public:
  using TQVMap::TQVMap;
  ~TQVEsriRasterMap() override;
  void OpenLayers() override;
  void CloseLayers() override;
  bool HasRasterLayer() const { return FRasterLayer != nullptr; }
  // The open raster, owned by this source until CloseLayers; only while
  // HasRasterLayer() (asserts otherwise).
  GDALDataset& RasterLayer() const;

 private:
  GdalDatasetPtr FRasterLayer;
};

// Every map source of a store, each made once and kept until Clear.
class TQVMapSourceCache {
 public:
  TQVMapSourceCache() = default;
  ~TQVMapSourceCache() { Clear(); }
  TQVMapSourceCache(const TQVMapSourceCache&) = delete;
  TQVMapSourceCache& operator=(const TQVMapSourceCache&) = delete;

  // The store the sources are read from (the default store while none is set).
  void SetStore(TStorage* store);
  // The sources, read from QV_MAPS on first use; a MapType other than 1 or 2
  // raises "Unknown map type".
  std::vector<std::unique_ptr<TQVMap>>& Maps();
  TQVMap* MapById(std::int32_t qv_map_id);
  // Every source that keeps attributes checks them again.
  void UpdateAttributes();
  // Frees every source; the next use reads them again.
  void Clear();

 private:
  TStorage* FStore = nullptr;
  bool FLoaded = false;
  std::vector<std::unique_ptr<TQVMap>> FMaps;
};

// The process's cache.
TQVMapSourceCache& MapSourceCache();

// The QVSYNCID, QVOCCUPANT ... attributes the program keeps in a grave feature.
extern const char* const kQVSyncIdAttribute;

}  // namespace cem
