// A grave a contact takes care of: one row of the read-only view
// QV_CONTACT_CARETAKERS, with the grave's address and occupant names.
//
// `TQvContactCaretaker` is the desktop's entry class of the view. The
// occupant names run a database procedure on every read. Rows belong to the
// store. One thread, the store's.
#pragma once

#include <string>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QvContactCaretakerColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TQvContactCaretaker : public QvContactCaretakerColumns {
  RTL_DECLARE_CLASS(TQvContactCaretaker)

  TQvContactCaretaker() = default;

  // The five levels unpacked.
  std::string GetGraveAddress() const;
  // The names of the grave's occupants; empty when the procedure gives none.
  std::string GetOccNames() const;
};

// The names of the occupants of a grave's occupancy number (the procedure's
// OCC_NAMES); empty without a result.
std::string GraveOccupantNames(TStorage& store, const std::string& cem_code,
                               std::int32_t occ_id_nbr);

}  // namespace cem
