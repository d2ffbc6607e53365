#include "cem/ui/lookup/QVComboObservers.h"

#include <array>
#include <map>
#include <string>

#include "cem/rules/CEMComboConfigure.h"

namespace cem {

namespace {

constexpr std::array<std::string_view, 31> kOrder = {
    "ComboOwnersCaretakers",   "ComboCemBrltp",       "ComboCemCf",         "ComboCemCvtp",
    "ComboCemEmply",           "ComboCemEthbg",       "ComboCemFaith",      "ComboCemFnrl",
    "ComboCemMemCo",           "ComboCemMType",       "ComboCemPCare",      "ComboCemPPlan",
    "ComboCemSales",           "ComboCemSBrch",       "ComboCemStat",       "ComboCemSType",
    "ComboQvEmployeePosition", "ComboQvRelationship", "ComboQvRoles",       "ComboQvServiceEra",
    "ComboQvSexton",           "ComboOwners",         "ComboOwnersContact", "ComboOwnersNoValidate",
    "ComboOwnersReserved",     "ComboServiceItems",   "ComboCemPlot",       "ComboQvRolesOccsOnly",
    "ComboCemCfPrimary",       "ComboCauseofDeath",   "ComboGraveLevels",
};

// Joined instances by name. Function-local, so that instances created by
// other units' static initialisation find it ready.
std::map<std::string, TCEMComboConfigure*, std::less<>>& Joined() {
  static std::map<std::string, TCEMComboConfigure*, std::less<>> joined;
  return joined;
}

}  // namespace

void TQVComboObservers::RegisterObservers() {
  for (std::string_view name : kOrder) {
    if (TCEMComboConfigure* configuration = Instance(name)) configuration->RegisterObserver();
  }
}

void TQVComboObservers::UnregisterObservers() {
  for (std::string_view name : kOrder) {
    if (TCEMComboConfigure* configuration = Instance(name)) configuration->UnregisterObserver();
  }
}

std::span<const std::string_view> TQVComboObservers::Order() { return kOrder; }

bool TQVComboObservers::Join(std::string_view instance_name, TCEMComboConfigure* configuration) {
  bool known = false;
  for (std::string_view name : kOrder) known = known || name == instance_name;
  if (!known || configuration == nullptr) return false;
  Joined()[std::string(instance_name)] = configuration;
  return true;
}

TCEMComboConfigure* TQVComboObservers::Instance(std::string_view instance_name) {
  const auto& joined = Joined();
  const auto it = joined.find(instance_name);
  return it == joined.end() ? nullptr : it->second;
}

}  // namespace cem
