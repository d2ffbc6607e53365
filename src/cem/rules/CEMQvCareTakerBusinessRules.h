// A caretaker of an occupant's grave.
//
// `TQvCareTaker` is one QV_CARETAKERS row, the store's entry class of that
// table in the desktop: a contact who cares for an occupant's grave, shown
// with the contact's name, phone and e-mail and the caretaker's role by name.
// The contact and the role are looked up again on every read, so they follow
// a change of ContactId or RoleId at once; a missing one reads as empty.
// Rows belong to the store. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/rules/QvCareTakerColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMContact;

class TQvCareTaker : public QvCareTakerColumns {
  RTL_DECLARE_CLASS(TQvCareTaker)

  static constexpr const char* kRoleRequired =
      "You must enter a role before you may save this record.";

  TQvCareTaker() = default;

  void DataInitialized() override {}
  // Replaces the column validation: clears `results`, then only a role is
  // required (RoleId not 0). True when nothing was added.
  bool Validate(rtl::TStringList* results) override;

  // The contact of ContactId (working cache first, else read); nullptr when none.
  TCEMContact* GetCEMContact() const;
  // The contact's sort name, phone and e-mail; empty without a contact.
  std::string GetName() const;
  std::string GetPhone() const;
  std::string GetEmail() const;
  // The name of the role of RoleId; empty without one. Setting a name that
  // a role has stores that role's id; another name changes nothing.
  std::string GetRoleName() const;
  void SetRoleName(const std::string& value);
};

}  // namespace cem
