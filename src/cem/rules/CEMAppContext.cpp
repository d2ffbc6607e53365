/*
 * Works out rights and options from the overridden Rights() and Store() afresh at each call,
 * keeping no state.
 */
#include "cem/rules/CEMAppContext.h"

#include "cem/rules/CEMRuleSupport.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"

namespace cem {

bool AppContext::Permits(const std::string& right) const {
  zin::TZinIbxAuthDataModule* rights = Rights();
  return rights != nullptr && rights->Permits(right);
}

TCEMOption& AppContext::Options() const { return RulesOption(Store()); }

}  // namespace cem
