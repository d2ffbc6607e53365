// The filler of long owner combos: the contacts whose last name starts with
// what the person typed (at most 200, by name), shown as "sort name;address;
// city line" with the contact id as key; the combo's Tag 1 asks for the
// "<Add New>" entry first. It also names the contact behind a key that the
// combo must show but has not loaded. It reads the store it was last given:
// the session's, or that of the owners configuration that installs it. UI
// thread only.
#pragma once

#include "cem/ui/lookup/LookupStore.h"
#include "commons/ui/ZinComboList.h"

namespace cem {

class TQVComboListContacts : public zin::TZinComboList, public LookupStore {
 public:
  void FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                const std::string& search_text) override;
  // The sort name of the contact with that id; empty when there is none.
  std::string GetTextValue(int key_value) override;
};

TQVComboListContacts& ComboListContacts();

}  // namespace cem
