#include "cem/rules/CEMmapBusinessRules.h"

#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"

namespace cem {

// The web copy's columns of CEMMAP (the same list the web class TZivIZUMap
// publishes), then the two flags.
const rtl::ClassInfo& TCEMmap::StaticClassInfo() {
  static const rtl::ClassInfo info(
      "TCEMmap", &TCustomCemmap::StaticClassInfo(), rtl::FactoryOf<TCEMmap>(), [] {
        std::vector<rtl::PropInfo> properties = CemmapWebProperties();
        properties.push_back(
            rtl::Prop("IsBeingAdded", &TCEMmap::GetIsBeingAdded, &TCEMmap::SetIsBeingAdded));
        properties.push_back(
            rtl::Prop("IsDefault", &TCEMmap::GetIsDefault, &TCEMmap::SetIsDefault));
        return properties;
      }());
  return info;
}

namespace {

// The cemetery setup row of `code` in `store`: its working cache first, else
// read by key; nullptr without a store or without such a row.
const TCustomCemcf* FindSetup(TStorage* store, const std::string& code) {
  if (store == nullptr) return nullptr;
  if (TCemcf* cache = CemcfCache(*store)) {
    if (TCustomCemcf* cached = cache->FindItemPK(code)) return cached;
  }
  if (!store->GetActive()) return nullptr;
  return TCustomCemcf_ByPK(*store, code);
}

}  // namespace

bool TCEMmap::GetIsDefault() const {
  FIsDefault = false;
  if (const TCustomCemcf* setup = FindSetup(Hooks().Storage(), GetMapcemcode())) {
    FIsDefault = setup->GetMaptitle() == GetMaptitle();
  }
  return FIsDefault;
}

}  // namespace cem
