// The fillers of the owner-name and contact boxes of the filter dialogs: at
// most 100 people whose last name (and, after a comma, first name) start as
// typed, shown as "name;address;city;state" with the contact id attached.
// `TQvOwnersComboList` lists deed owners, each once however many deeds they
// own; `TQvContactsComboList` lists every contact. Global instances
// `ComboListQvOwners()` and `ComboListQvContacts()`. They read the store
// they were last given (the session's, or that of the form that installs
// them); typed texts reach the statement only as quoted patterns. UI thread
// only.
#pragma once

#include "cem/ui/lookup/LookupStore.h"
#include "commons/ui/ZinComboList.h"

namespace cem {

class TCEMContact;

class TQvOwnersComboList : public zin::TZinComboList, public LookupStore {
 public:
  TQvOwnersComboList();
  void FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                const std::string& search_text) override;
};

class TQvContactsComboList : public zin::TZinComboList, public LookupStore {
 public:
  TQvContactsComboList();
  void FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                const std::string& search_text) override;
  // Adds the contact as an entry of the combo and refreshes an open list.
  void AddOnTheFlyToList(zin::TCustomIncCombo* combo, const TCEMContact& contact);
};

TQvOwnersComboList& ComboListQvOwners();
TQvContactsComboList& ComboListQvContacts();

}  // namespace cem
