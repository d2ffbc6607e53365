// Which map layers a cemetery shows, in which order, and which holds its graves.
//
// `TQVMapCemeteryLayerConfiguration` edits, for one cemetery code, the
// cemetery's layer rows (QV_MAP_CEMETERY_LAYERS, ordered by LAYER_ORDER;
// changes go to the store's working cache and are saved with the setup) and
// the layers of the chosen map source that the cemetery does not show yet
// (copies of QV_MAP_LAYERS rows, owned here). Each cemetery layer keeps a copy
// of the map layer row it uses. Changes are told to the bound screen through
// the setup's publisher ("maplayerslayers", "maplayersavailablelayers").
//
// `TQvEsriShapeFile` is the row of the older shape-file table with Boolean
// views of its yes/no columns. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "cem/ddl/QvEsriShapeFilesModels.h"
#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/ddl/QvMapLayersModels.h"

namespace zin {
class TZINUIPublisher;
}

namespace cem {

class TStorage;

class TQVMapCemeteryLayerConfiguration {
 public:
  // Runs the whole-layer attribute refresh of one grave layer (supplied by
  // the maps); none: UpdateLayerAttributes does nothing.
  using TLayerRefresh = std::function<void(TCustomQvMapCemeteryLayer& layer)>;

  // Map id -1 until a cemetery layer or the caller names one.
  // Reads and writes `store` (borrowed; it must outlive this object).
  TQVMapCemeteryLayerConfiguration(TStorage& store, const std::string& cem_code,
                                   zin::TZINUIPublisher* publisher);
  ~TQVMapCemeteryLayerConfiguration();
  TQVMapCemeteryLayerConfiguration(const TQVMapCemeteryLayerConfiguration&) = delete;
  TQVMapCemeteryLayerConfiguration& operator=(const TQVMapCemeteryLayerConfiguration&) = delete;

  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }
  const std::string& CemcfCode() const { return FCemcfCode; }
  // Another code drops the loaded layers and that code's cached rows.
  void SetCemcfCode(const std::string& code);
  // Loads the layers first, which may name the map.
  std::int32_t QvMapId();
  // Another map drops the available layers and tells the screen.
  void SetQvMapId(std::int32_t value);

  // The cemetery's layer rows, read on first use.
  TQvMapCemeteryLayers& Layers();
  // The map's layers the cemetery does not show, built on first use.
  TQvMapLayers& AvailableLayers();
  // The copy of the map layer row of the cemetery layer at `index`, or
  // nullptr (a layer whose row is gone).
  TCustomQvMapLayer* MapLayerClone(int index);

  // Invalid indexes are ignored.
  void AssignAvailableLayer(int index);
  void RemoveLayer(int index);
  // Moves the row; LAYER_ORDER is left to the screen that saves.
  void MoveLayer(int index, int offset);

  void SetLayerRefresh(TLayerRefresh refresh) { FLayerRefresh = std::move(refresh); }
  // The whole-layer refresh of each grave layer, in list order.
  void UpdateLayerAttributes();

 private:
  TStorage& Store() const;
  void Notify(bool layers, bool available);
  // A copy of `row` kept for the cemetery layer `layer`.
  TCustomQvMapLayer* KeepClone(const TCustomQvMapCemeteryLayer* layer,
                               const TCustomQvMapLayer& row);

  TStorage* FStore;
  zin::TZINUIPublisher* FPublisher;
  std::int32_t FQVMapID = -1;
  std::string FCemcfCode;
  TQvMapCemeteryLayers* FCemLayers = nullptr;  // the store's list
  std::unique_ptr<TQvMapLayers> FMapLayers;
  std::unique_ptr<TQvMapLayers> FClones;
  std::map<const TCustomQvMapCemeteryLayer*, TCustomQvMapLayer*> FCloneOf;
  TLayerRefresh FLayerRefresh;
};

// "Y" or "YES" in any case reads true; writing stores "y" or "n".
bool ShapeFileYesNo(const std::string& value);
inline bool IsGraveLevelYnBool(const TCustomQvEsriShapeFile& row) {
  return ShapeFileYesNo(row.GetIsGraveLevelYn());
}
inline bool ActiveYnBool(const TCustomQvEsriShapeFile& row) {
  return ShapeFileYesNo(row.GetActiveYn());
}
inline void SetIsGraveLevelYnBool(TCustomQvEsriShapeFile& row, bool value) {
  row.SetIsGraveLevelYn(value ? "y" : "n");
}
inline void SetActiveYnBool(TCustomQvEsriShapeFile& row, bool value) {
  row.SetActiveYn(value ? "y" : "n");
}

// A row of QV_ESRI_SHAPE_FILES, the desktop's entry class of that table.
class TQvEsriShapeFile : public TCustomQvEsriShapeFile {
  RTL_DECLARE_CLASS(TQvEsriShapeFile)

  TQvEsriShapeFile() = default;

  // True for "Y" or "YES" in any case; writing stores "y" or "n".
  bool GetIsGraveLevelYnBool() const;
  void SetIsGraveLevelYnBool(bool value);
  bool GetActiveYnBool() const;
  void SetActiveYnBool(bool value);
  // The working cache's row with that key, else the row read by key;
  // nullptr when none (or when the row is of another class).
  static TQvEsriShapeFile* FindByPK(TStorage& store, std::int32_t qv_esri_shape_files_id);

 protected:
  // A new row takes nothing beyond its column defaults.
  void DataInitialized() override {}
};

}  // namespace cem
