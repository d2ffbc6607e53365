// The desktop's entry classes of the map tables: a map source row of QV_MAPS
// (`TQVEsriMap`), a layer row of QV_MAP_LAYERS (`TQVMapLayer`) and a
// cemetery's layer row of QV_MAP_CEMETERY_LAYERS (`TQVMapCemeteryLayer`).
//
// They carry the rows' own views (the yes/no columns as Booleans, whether a
// layer names any attributes, the map a cemetery layer belongs to); opening a
// source and its layers through GDAL is the maps' work (cem/gis), which reads
// these rows. The store owns every row; the finders return borrowed rows.
// UI thread only.
#pragma once

#include <cstdint>

#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/ddl/QvMapLayersModels.h"
#include "cem/ddl/QvMapsModels.h"

namespace cem {

class TStorage;

// A row of QV_MAPS: one map source (MapType 1 a file geodatabase, 2 a raster).
class TQVEsriMap : public TCustomQvMap {
  RTL_DECLARE_CLASS(TQVEsriMap)

  TQVEsriMap() = default;

  // The working cache's row with that key, else the row read by key;
  // nullptr when none. Raises EAssertionFailed when the row is of another
  // class (the entry class is not installed).
  static TQVEsriMap* FindByPK(TStorage& store, std::int32_t qv_map_id);
};

// A row of QV_MAP_LAYERS: one layer of a map source and the attributes that
// hold a grave's geo id and location levels.
class TQVMapLayer : public TCustomQvMapLayer {
  RTL_DECLARE_CLASS(TQVMapLayer)

  TQVMapLayer() = default;

  // True for "Y" or "YES" in any case; writing stores "y" or "n".
  bool GetGraveLevel() const;
  void SetGraveLevel(bool value);
  // Any of the id and level attribute names is set.
  bool HasAttributesConfigured() const;
};

// A row of QV_MAP_CEMETERY_LAYERS: a layer a cemetery shows, its order and
// whether it holds the graves.
class TQVMapCemeteryLayer : public TCustomQvMapCemeteryLayer {
  RTL_DECLARE_CLASS(TQVMapCemeteryLayer)

  TQVMapCemeteryLayer() = default;

  // True for "Y" or "YES" in any case; writing stores "y" or "n".
  bool GetGraveLevel() const;
  void SetGraveLevel(bool value);
  // The map source of the layer, read from QV_MAP_CEMETERY_JOIN_LAYERS; 0
  // when the view has no row of this layer.
  std::int32_t QvMapId() const;
};

}  // namespace cem
