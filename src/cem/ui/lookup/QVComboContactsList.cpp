/*
 * Searches contacts for a combo as the person types and, in the other direction, turns a contact
 * id back into a name. Both use the store last given to the shared filler, which is registered as
 * a reader during static initialisation so that log-in can supply it.
 */
#include "cem/ui/lookup/QVComboContactsList.h"

#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboOwnersSql.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/IncCombo.h"
#include "rtl/SysUtils.h"

namespace cem {

void TQVComboListContacts::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                    const std::string& search_text) {
  auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  const bool add_entry = combo != nullptr && combo->property("Tag").toInt() == 1;
  list.Clear();
  if (list_combo != nullptr) list_combo->KeyValues().Clear();
  // The search text is upper-cased first, so "smi" and "Smi" give the same search. Each contact
  // adds one item and one key, such as "57" for id 57, so the indexes match.
  for (const TContactListRow& contact :
       ReadContactsFromView(Store(), rtl::AnsiUpperCase(search_text), 200, add_entry)) {
    list.Add(contact.Value);
    if (list_combo != nullptr) list_combo->KeyValues().Add(std::to_string(contact.Id));
  }
}

std::string TQVComboListContacts::GetTextValue(int key_value) {
  const TCEMContact* contact = TCEMContact::FindByPK(Store(), key_value);
  return contact != nullptr ? contact->GetSortName() : std::string();
}

TQVComboListContacts& ComboListContacts() {
  static TQVComboListContacts filler;
  return filler;
}

namespace {
// Created with the program, as the lists given the store at log-in must be.
[[maybe_unused]] const bool kReaderComboListContacts =
    TQVComboObservers::JoinReader(&ComboListContacts());
}  // namespace

}  // namespace cem
