#include "cem/rules/CEMoccBusinessRules.h"

#include "cem/ddl/CEMDomains.h"

namespace cem {

RTL_IMPLEMENT_CLASS(TCEMoc, TCustomCemocc)

std::string TCEMoc::GetOstrelURLStr(const TCustomCemocc& occupant) {
  std::string url = occupant.GetOstrelurl();
  if (url == NullString) url.clear();
  return url;
}

}  // namespace cem
