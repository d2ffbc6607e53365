/*
 * Registers the cemetery rules base as a runtime class and gives its three overrides empty bodies.
 */
#include "cem/rules/CEMBusinessRules.h"

namespace zin {

RTL_IMPLEMENT_CLASS(TCEMBusinessRules, TZINBusinessRules)

TCEMBusinessRules::TCEMBusinessRules(TCustomModel* data) : TZINBusinessRules(data) {}

void TCEMBusinessRules::Validate() {}

void TCEMBusinessRules::Save() {}

void TCEMBusinessRules::Delete() {}

}  // namespace zin
