/*
 * Looks up an image search path by number, taking the working cache's row before one read by key,
 * so that changes held in memory are seen.
 */
#include "cem/rules/CEMimgspBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimgspStore.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

CEM_IMPLEMENT_RULE_CLASS(TCemImageSP, TCustomCemimgsp, TCemImageSP::RuleProps({}))

TCemImageSP* TCemImageSP::FindByPK(TStorage& store, std::int32_t imgsearchpathnbr) {
  if (TCemimgsp* cache = CemimgspCache(store)) {
    if (TCustomCemimgsp* row = cache->FindItemPK(imgsearchpathnbr)) {
      return RuleRow<TCemImageSP>(row);
    }
  }
  return RuleRow<TCemImageSP>(TCustomCemimgsp_ByPK(store, imgsearchpathnbr));
}

}  // namespace cem
