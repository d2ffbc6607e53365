// A contact linked to an occupant.
//
// `TCEMContactOccupant` is one QV_CONTACTS_OCCUPANTS row, the store's entry
// class of that table in the desktop, with the question whether a contact is
// linked to any occupant (and in which grave). Rows belong to the store.
// One thread, the store's.
#pragma once

#include <cstdint>

#include "cem/rules/CEMContactOccupantColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMGrave;

class TCEMContactOccupant : public CEMContactOccupantColumns {
  RTL_DECLARE_CLASS(TCEMContactOccupant)

  TCEMContactOccupant() = default;

  // True when the contact is linked to an occupant: a row of the store's
  // working cache first (in cache order), else one read from the database.
  // `grave` is then the grave of that occupant (nullptr when it is not
  // found); without a link it is nullptr and the answer false.
  static bool DoesOccExistForID(TStorage& store, std::int32_t contact_id, TCEMGrave*& grave);
};

}  // namespace cem
