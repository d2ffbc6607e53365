/*
 * Gives the three map row classes their class descriptions, yes/no conversions and lookups. Each
 * StaticClassInfo links to its base class's description and names a factory for its own class. The
 * two layer classes turn the GraveLevelYn text into a Boolean with the shared ShapeFileYesNo, and
 * QvMapId goes from a cemetery layer to its map through a joined view.
 */
#include "cem/rules/CEMQvMapBusinessRules.h"

#include <memory>
#include <string>

#include "cem/ddl/QvMapCemeteryJoinLayersStore.h"
#include "cem/ddl/QvMapsStore.h"
#include "cem/rules/CEMQvMapLayerConfiguration.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

const rtl::ClassInfo& TQVEsriMap::StaticClassInfo() {
  // The local static is built on the first call and obtains the base description first, so the
  // order in which source files initialise does not matter.
  static const rtl::ClassInfo info("TQVEsriMap", &TCustomQvMap::StaticClassInfo(),
                                   rtl::FactoryOf<TQVEsriMap>(), {});
  return info;
}

TQVEsriMap* TQVEsriMap::FindByPK(TStorage& store, std::int32_t qv_map_id) {
  if (TQvMaps* cache = QvMapsCache(store)) {
    if (auto* row = RuleRow<TQVEsriMap>(cache->FindItemPK(qv_map_id))) return row;
  }
  return RuleRow<TQVEsriMap>(TCustomQvMap_ByPK(store, qv_map_id));
}

const rtl::ClassInfo& TQVMapLayer::StaticClassInfo() {
  static const rtl::ClassInfo info(
      "TQVMapLayer", &TCustomQvMapLayer::StaticClassInfo(), rtl::FactoryOf<TQVMapLayer>(),
      {rtl::Prop("GraveLevel", &TQVMapLayer::GetGraveLevel, &TQVMapLayer::SetGraveLevel)});
  return info;
}

bool TQVMapLayer::GetGraveLevel() const { return ShapeFileYesNo(GetGraveLevelYn()); }
void TQVMapLayer::SetGraveLevel(bool value) { SetGraveLevelYn(value ? "y" : "n"); }

bool TQVMapLayer::HasAttributesConfigured() const {
  // One name is enough: with only the L3 attribute set the answer is true.
  for (const std::string& name :
       {GetIdAttributeName(), GetL1AttributeName(), GetL2AttributeName(), GetL3AttributeName(),
        GetL4AttributeName(), GetL5AttributeName()}) {
    if (!name.empty()) return true;
  }
  return false;
}

const rtl::ClassInfo& TQVMapCemeteryLayer::StaticClassInfo() {
  static const rtl::ClassInfo info("TQVMapCemeteryLayer",
                                   &TCustomQvMapCemeteryLayer::StaticClassInfo(),
                                   rtl::FactoryOf<TQVMapCemeteryLayer>(),
                                   {rtl::Prop("GraveLevel", &TQVMapCemeteryLayer::GetGraveLevel,
                                              &TQVMapCemeteryLayer::SetGraveLevel)});
  return info;
}

bool TQVMapCemeteryLayer::GetGraveLevel() const { return ShapeFileYesNo(GetGraveLevelYn()); }
void TQVMapCemeteryLayer::SetGraveLevel(bool value) { SetGraveLevelYn(value ? "y" : "n"); }

std::int32_t TQVMapCemeteryLayer::QvMapId() const {
  // A single row is asked for, since only the map id is taken from it; a null list and an empty
  // one both give 0.
  const TQvMapCemeteryJoinLayers* rows = TQvMapCemeteryJoinLayers_ByCreateFirstPage(
      StoreOf(*this), 1, "QV_MAP_CEMETERY_LAYER_ID=" + zin::SqlInt(GetQvMapCemeteryLayerId()), "");
  return rows != nullptr && rows->Count() > 0 ? rows->GetItem(0)->GetQvMapId() : 0;
}

}  // namespace cem
