/*
 * Answers whether a contact is linked to an occupant and leads from the link row to the grave. The
 * row's cemetery code and occupancy number, not the contact, are what the grave is looked up by.
 */
#include "cem/rules/CEMContactOccupantBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/rules/CEMContactRows.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

CEM_IMPLEMENT_RULE_CLASS(TCEMContactOccupant, TCustomQvContactsOccupant,
                         TCEMContactOccupant::RuleProps({}))

bool TCEMContactOccupant::DoesOccExistForID(TStorage& store, std::int32_t contact_id,
                                            TCEMGrave*& grave) {
  // Cleared first, so a grave from an earlier call does not survive a false answer.
  grave = nullptr;
  const auto* row = FindRowOfContact(
      QvContactsOccupantsCache(store),
      [&] {
        return TQvContactsOccupants_ByCreateFirstPage(
            store, kAllRows, "Contact_ID = " + std::to_string(contact_id), "");
      },
      contact_id);
  if (row == nullptr) return false;
  grave = TCEMGrave::FindByOccupant(store, row->GetOcccemcode(), row->GetOccidnbr());
  return true;
}

}  // namespace cem
