/*
 * Keeps two registries that units fill during static initialisation: lookup lists joined by name,
 * and readers that only need the store. RegisterObservers hands out the store and then registers
 * the named lists in the sequence of kOrder; UnregisterObservers unregisters them in the same
 * sequence and then takes the store back. Names in kOrder that nobody joined are passed over.
 */
#include "cem/ui/lookup/QVComboObservers.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "cem/ui/lookup/LookupComboConfigure.h"

namespace cem {

namespace {

// A list reloads on events only if its name is here, since Join refuses others. Being constexpr,
// the table is usable while other units are still initialising. The array size must be changed
// together with the names.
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
std::map<std::string, LookupComboConfigure*, std::less<>>& Joined() {
  static std::map<std::string, LookupComboConfigure*, std::less<>> joined;
  return joined;
}

std::vector<LookupStore*>& Readers() {
  static std::vector<LookupStore*> readers;
  return readers;
}

}  // namespace

void TQVComboObservers::RegisterObservers(TStorage& store) {
  // The store comes first, so no list is registered for events before it has one to read.
  GiveStore(&store);
  for (std::string_view name : kOrder) {
    if (LookupComboConfigure* configuration = Instance(name)) configuration->RegisterObserver();
  }
}

void TQVComboObservers::UnregisterObservers() {
  for (std::string_view name : kOrder) {
    if (LookupComboConfigure* configuration = Instance(name)) configuration->UnregisterObserver();
  }
  // Last, so every list is already unregistered when its store goes.
  GiveStore(nullptr);
}

void TQVComboObservers::GiveStore(TStorage* store) {
  for (std::string_view name : kOrder) {
    if (LookupComboConfigure* configuration = Instance(name)) configuration->SetStore(store);
  }
  for (LookupStore* reader : Readers()) reader->SetStore(store);
}

std::span<const std::string_view> TQVComboObservers::Order() { return kOrder; }

bool TQVComboObservers::Join(std::string_view instance_name, LookupComboConfigure* configuration) {
  bool known = false;
  for (std::string_view name : kOrder) known = known || name == instance_name;
  if (!known || configuration == nullptr) return false;
  // Joining a name a second time replaces the earlier instance.
  Joined()[std::string(instance_name)] = configuration;
  return true;
}

LookupComboConfigure* TQVComboObservers::Instance(std::string_view instance_name) {
  const auto& joined = Joined();
  // The map's transparent comparison finds a string_view without building a string.
  const auto it = joined.find(instance_name);
  return it == joined.end() ? nullptr : it->second;
}

bool TQVComboObservers::JoinReader(LookupStore* reader) {
  // Nothing checks for duplicates: each unit should join its reader once.
  Readers().push_back(reader);
  return true;
}

}  // namespace cem
