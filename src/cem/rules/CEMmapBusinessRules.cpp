#include "cem/rules/CEMmapBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfModels.h"

namespace cem {

RTL_IMPLEMENT_CLASS(TCEMmap, TCustomCemmap,
                    rtl::Prop("Mapcemcode", &TCustomCemmap::GetMapcemcode,
                              &TCustomCemmap::SetMapcemcode, "TVx4Alpha10Domain"),
                    rtl::Prop("Mapcode", &TCustomCemmap::GetMapcode, &TCustomCemmap::SetMapcode,
                              "Integer"),
                    rtl::Prop("Maplistorder", &TCustomCemmap::GetMaplistorder,
                              &TCustomCemmap::SetMaplistorder, "Integer"),
                    rtl::Prop("Maptitle", &TCustomCemmap::GetMaptitle, &TCustomCemmap::SetMaptitle,
                              "TVx4Alpha36Domain"),
                    rtl::Prop("Mapfilename", &TCustomCemmap::GetMapfilename,
                              &TCustomCemmap::SetMapfilename, "string"),
                    rtl::Prop("IsBeingAdded", &TCEMmap::GetIsBeingAdded, &TCEMmap::SetIsBeingAdded),
                    rtl::Prop("IsDefault", &TCEMmap::GetIsDefault, &TCEMmap::SetIsDefault))

namespace {

// The cemetery setup row of `code`: the installed store's working cache
// first, else read by key; nullptr without a store or without such a row.
const TCustomCemcf* FindSetup(const std::string& code) {
  auto* store = dynamic_cast<TStorage*>(&StoreHooks());
  if (store == nullptr) return nullptr;
  if (TCemcf* cache = store->CemcfCache()) {
    if (TCustomCemcf* cached = cache->FindItemPK(code)) return cached;
  }
  if (!store->GetActive()) return nullptr;
  return store->TCustomCemcf_ByPK(code);
}

}  // namespace

bool TCEMmap::GetIsDefault() const {
  FIsDefault = false;
  if (const TCustomCemcf* setup = FindSetup(GetMapcemcode())) {
    FIsDefault = setup->GetMaptitle() == GetMaptitle();
  }
  return FIsDefault;
}

}  // namespace cem
