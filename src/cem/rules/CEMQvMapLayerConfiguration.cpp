/*
 * Keeps a cemetery's chosen map layers and the layers still on offer in step while they are
 * edited. Layers loads the cemetery's rows and copies the map layer row behind each where it
 * exists; AvailableLayers builds on that result, offering what the current map has beyond it.
 * Assigning and removing move a layer between the two lists and end in Notify. Changing the
 * cemetery code discards both lists, changing the map only the available one. The yes/no helpers
 * and the shape-file row class stand beside this.
 */
#include "cem/rules/CEMQvMapLayerConfiguration.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvEsriShapeFilesStore.h"
#include "cem/ddl/QvMapCemeteryLayersStore.h"
#include "cem/ddl/QvMapLayersStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {
namespace {

constexpr const char* kLayersProp = "maplayerslayers";
constexpr const char* kAvailableProp = "maplayersavailablelayers";

std::string YesNoText(const std::string& value) { return ShapeFileYesNo(value) ? "y" : "n"; }

}  // namespace

bool ShapeFileYesNo(const std::string& value) {
  // Surrounding blanks and case do not count: " yes " becomes "YES" and reads true, while "1" or
  // empty text reads false.
  const std::string upper = rtl::UpperCase(rtl::Trim(value));
  return upper == "Y" || upper == "YES";
}

TQVMapCemeteryLayerConfiguration::TQVMapCemeteryLayerConfiguration(TStorage& store,
                                                                   const std::string& cem_code,
                                                                   zin::TZINUIPublisher* publisher)
    : FStore(&store), FPublisher(publisher) {
  // Going through the setter also drops rows of this code that the store's cache still holds.
  SetCemcfCode(cem_code);
}

TQVMapCemeteryLayerConfiguration::~TQVMapCemeteryLayerConfiguration() = default;

TStorage& TQVMapCemeteryLayerConfiguration::Store() const { return *FStore; }

void TQVMapCemeteryLayerConfiguration::SetCemcfCode(const std::string& code) {
  if (code == FCemcfCode) return;
  FCemcfCode = code;
  // FCloneOf points into FClones and is keyed by rows of the layer list, so the three are dropped
  // together.
  FCemLayers = nullptr;
  FCloneOf.clear();
  FClones.reset();
  FMapLayers.reset();
  // The next read takes this cemetery's rows from the database, not from
  // what the caches kept of an earlier configuration.
  QvMapCemeteryLayersCacheReset(Store(), [&code](zin::TCustomModel* model) {
    const auto* row = dynamic_cast<const TCustomQvMapCemeteryLayer*>(model);
    return row != nullptr && row->GetCemcfCode() == code;
  });
}

std::int32_t TQVMapCemeteryLayerConfiguration::QvMapId() {
  Layers();
  return FQVMapID;
}

void TQVMapCemeteryLayerConfiguration::SetQvMapId(std::int32_t value) {
  if (value == FQVMapID) return;
  FQVMapID = value;
  // Only the available layers depend on the map; the cemetery's rows and their clones stay.
  FMapLayers.reset();
  Notify(true, true);
}

TCustomQvMapLayer* TQVMapCemeteryLayerConfiguration::KeepClone(
    const TCustomQvMapCemeteryLayer* layer, const TCustomQvMapLayer& row) {
  if (!FClones) FClones = std::make_unique<TQvMapLayers>(nullptr);
  TCustomQvMapLayer* clone = FClones->Insert(FClones->Count());
  clone->Clone(&row);
  FCloneOf[layer] = clone;
  return clone;
}

TQvMapCemeteryLayers& TQVMapCemeteryLayerConfiguration::Layers() {
  if (FCemLayers != nullptr) return *FCemLayers;
  FCemLayers = TQvMapCemeteryLayers_ByCreateFirstPage(
      Store(), kAllRows, "CEMCF_CODE=" + zin::SqlQuote(FCemcfCode), "LAYER_ORDER");
  FCemLayers->SetSyncCache(true);
  TQvMapLayers* all = TQvMapLayers_All(Store());
  // A map already chosen is kept. Otherwise the first layer names it: if its map layer row has map
  // id 3, FQVMapID goes from -1 to 3.
  if (FQVMapID == -1 && FCemLayers->Count() > 0 && all != nullptr) {
    if (const TCustomQvMapLayer* first =
            all->FindItemPK(FCemLayers->GetItem(0)->GetQvMapLayerId())) {
      FQVMapID = first->GetQvMapId();
    }
  }
  FMapLayers.reset();
  FCloneOf.clear();
  FClones.reset();
  for (int i = 0; all != nullptr && i < FCemLayers->Count(); ++i) {
    const TCustomQvMapCemeteryLayer* layer = FCemLayers->GetItem(i);
    // A cemetery layer whose map layer row is not found gets no clone, and MapLayerClone returns
    // nullptr for it.
    if (const TCustomQvMapLayer* row = all->FindItemPK(layer->GetQvMapLayerId())) {
      KeepClone(layer, *row);
    }
  }
  return *FCemLayers;
}

TQvMapLayers& TQVMapCemeteryLayerConfiguration::AvailableLayers() {
  if (FMapLayers) return *FMapLayers;
  // Must come before the list is created: a first load resets FMapLayers and may set the FQVMapID
  // used below.
  TQvMapCemeteryLayers& layers = Layers();
  FMapLayers = std::make_unique<TQvMapLayers>(nullptr);
  TQvMapLayers* all = TQvMapLayers_All(Store());
  for (int i = 0; all != nullptr && i < all->Count(); ++i) {
    const TCustomQvMapLayer* row = all->GetItem(i);
    if (row->GetQvMapId() != FQVMapID) continue;
    bool used = false;
    // With layers 7, 8 and 9 on the map and 8 in use, 7 and 9 are copied.
    for (int j = 0; j < layers.Count() && !used; ++j) {
      used = layers.GetItem(j)->GetQvMapLayerId() == row->GetQvMapLayerId();
    }
    if (!used) FMapLayers->Insert(FMapLayers->Count())->Clone(row);
  }
  return *FMapLayers;
}

TCustomQvMapLayer* TQVMapCemeteryLayerConfiguration::MapLayerClone(int index) {
  TQvMapCemeteryLayers& layers = Layers();
  if (index < 0 || index >= layers.Count()) return nullptr;
  const auto found = FCloneOf.find(layers.GetItem(index));
  return found == FCloneOf.end() ? nullptr : found->second;
}

void TQVMapCemeteryLayerConfiguration::AssignAvailableLayer(int index) {
  TQvMapLayers& available = AvailableLayers();
  if (index < 0 || index >= available.Count()) return;
  const TCustomQvMapLayer* row = available.GetItem(index);
  TQvMapCemeteryLayers& layers = Layers();
  TCustomQvMapCemeteryLayer* added = layers.Add();
  added->SetQvMapLayerId(row->GetQvMapLayerId());
  added->SetCemcfCode(FCemcfCode);
  // Count already includes the added row: with three rows before, it is 4 and the new order is 3.
  added->SetLayerOrder(layers.Count() - 1);
  added->SetGraveLevelYn(YesNoText(row->GetGraveLevelYn()));
  KeepClone(added, *row);
  // Deleted last, because `row` belongs to this list and is read up to the KeepClone call.
  available.Delete(index);
  Notify(true, true);
}

void TQVMapCemeteryLayerConfiguration::RemoveLayer(int index) {
  TQvMapCemeteryLayers& layers = Layers();
  if (index < 0 || index >= layers.Count()) return;
  // Built before the row goes, so that the row's layer is offered once.
  TQvMapLayers& available = AvailableLayers();
  const TCustomQvMapCemeteryLayer* layer = layers.GetItem(index);
  // The row's address is the key, so the entry is used and erased before the row is deleted.
  if (const auto found = FCloneOf.find(layer); found != FCloneOf.end()) {
    available.Insert(available.Count())->Clone(found->second);
    FCloneOf.erase(found);
  }
  layers.Delete(index);
  // Closes the gap: after removing index 1 of four rows, those now at 1 and 2 get orders 1 and 2.
  for (int i = index; i < layers.Count(); ++i) layers.GetItem(i)->SetLayerOrder(i);
  Notify(true, true);
}

void TQVMapCemeteryLayerConfiguration::MoveLayer(int index, int offset) {
  TQvMapCemeteryLayers& layers = Layers();
  const int target = index + offset;
  if (index < 0 || index >= layers.Count() || target < 0 || target >= layers.Count()) return;
  // Clones are found by row, not by position, so they still match after the move, and the
  // available layers need no notice.
  layers.GetItem(index)->SetIndex(target);
  Notify(true, false);
}

void TQVMapCemeteryLayerConfiguration::UpdateLayerAttributes() {
  if (!FLayerRefresh) return;
  TQvMapCemeteryLayers& layers = Layers();
  for (int i = 0; i < layers.Count(); ++i) {
    TCustomQvMapCemeteryLayer* layer = layers.GetItem(i);
    if (ShapeFileYesNo(layer->GetGraveLevelYn())) FLayerRefresh(*layer);
  }
}

void TQVMapCemeteryLayerConfiguration::Notify(bool layers, bool available) {
  if (FPublisher == nullptr) return;
  if (layers) FPublisher->NotifyPubProp(kLayersProp);
  if (available) FPublisher->NotifyPubProp(kAvailableProp);
  // One update follows the notices, whether one list or both were named.
  FPublisher->UpdateUI();
}

const rtl::ClassInfo& TQvEsriShapeFile::StaticClassInfo() {
  static const rtl::ClassInfo info(
      "TQvEsriShapeFile", &TCustomQvEsriShapeFile::StaticClassInfo(),
      rtl::FactoryOf<TQvEsriShapeFile>(),
      {rtl::Prop("IsGraveLevelYnBool", &TQvEsriShapeFile::GetIsGraveLevelYnBool,
                 &TQvEsriShapeFile::SetIsGraveLevelYnBool),
       rtl::Prop("ActiveYnBool", &TQvEsriShapeFile::GetActiveYnBool,
                 &TQvEsriShapeFile::SetActiveYnBool)});
  return info;
}

namespace {

// Unlike ShapeFileYesNo this does not trim: "yes" reads true, " yes" false.
bool ReadsYes(const std::string& value) {
  const std::string upper = rtl::UpperCase(value);
  return upper == "Y" || upper == "YES";
}

}  // namespace

bool TQvEsriShapeFile::GetIsGraveLevelYnBool() const { return ReadsYes(GetIsGraveLevelYn()); }
void TQvEsriShapeFile::SetIsGraveLevelYnBool(bool value) { SetIsGraveLevelYn(value ? "y" : "n"); }
bool TQvEsriShapeFile::GetActiveYnBool() const { return ReadsYes(GetActiveYn()); }
void TQvEsriShapeFile::SetActiveYnBool(bool value) { SetActiveYn(value ? "y" : "n"); }

TQvEsriShapeFile* TQvEsriShapeFile::FindByPK(TStorage& store, std::int32_t qv_esri_shape_files_id) {
  if (TQvEsriShapeFiles* cache = QvEsriShapeFilesCache(store)) {
    if (auto* row = RuleRow<TQvEsriShapeFile>(cache->FindItemPK(qv_esri_shape_files_id))) {
      return row;
    }
  }
  return RuleRow<TQvEsriShapeFile>(TCustomQvEsriShapeFile_ByPK(store, qv_esri_shape_files_id));
}

}  // namespace cem
