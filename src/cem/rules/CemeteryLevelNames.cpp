/*
 * Read copies the level names out of the store into a map keyed by Level1name, and
 * UnPackedLocation builds a location from that map through Find. The copy is not refreshed, so a
 * later change to a cemetery shows only after another Read.
 */
#include "cem/rules/CemeteryLevelNames.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/rules/CEMGraveUtils.h"

namespace cem {

CemeteryLevelNames CemeteryLevelNames::Read(TStorage& store) {
  CemeteryLevelNames result;
  // A null list leaves the map empty, which makes every later Find return nullptr.
  if (TCemcf* setups = TCemcf_All(store)) {
    for (int i = 0; i < setups->Count(); ++i) {
      const TCustomCemcf* setup = setups->GetItem(i);
      // The first cemetery of a Level1name wins, as a look-up by that name finds it.
      result.names_.try_emplace(
          setup->GetLevel1name(),
          std::array<std::string, 4>{setup->GetLevel2name(), setup->GetLevel3name(),
                                     setup->GetLevel4name(), setup->GetLevel5name()});
    }
  }
  return result;
}

const std::array<std::string, 4>* CemeteryLevelNames::Find(const std::string& level1) const {
  const auto found = names_.find(level1);
  return found == names_.end() ? nullptr : &found->second;
}

std::string CemeteryLevelNames::UnPackedLocation(const std::string& l1, const std::string& l2,
                                                 const std::string& l3, const std::string& l4,
                                                 const std::string& l5) const {
  const std::array<std::string, 4>* names = Find(l1);
  // Without the names of its levels no location can be built, so the result is empty rather than
  // level 1 alone.
  if (names == nullptr) return {};
  return TCEMGraveUtils::UnPackedLocationOfNamedLevels(l1, *names, {&l2, &l3, &l4, &l5});
}

}  // namespace cem
