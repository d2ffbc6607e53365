// The grave general frame's Assign button: a contact of the owners or the
// reserved grid becomes an occupant of the grave, through the rules'
// use case `TQvAssignAsOccupant` (CEMAssignAsOccupant.h), whose questions
// this button asks through the dialog service. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "cem/rules/CEMAssignAsOccupant.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

class TCEMGraveBusinessRules;
class TCEMoc;

// What the Assign button of one grid row brought about.
struct TQvAssignRowResult {
  // False when nothing was assigned (refused up front, blank name, form
  // cancelled, no such contact); the rest is then empty.
  bool Assigned = false;
  std::int32_t ContactID = 0;
  // The new occupant, a row of the store's working cache.
  TCEMoc* CemOc = nullptr;
};

// The general frame's Assign button on an owners row (`from_owner_grid`)
// or a reserved row, with the row's contact id and name cell texts: refuses
// a grave that is not saved yet (`main_form_mode` add), ignores a row
// without a name, and otherwise runs the tool over the rules' grave with
// the grave's own status (the options' default grave status for a grave
// without one); a status the form chose goes into the grave. The caller
// then adds `CemOc` to the occupants grid, marks an owners row assigned
// ("Y"), drops the contact's reserved row and publishes "Statuscode". The
// tool's refusals propagate.
TQvAssignRowResult AssignGridRowAsOccupant(TCEMGraveBusinessRules& rules, TMode main_form_mode,
                                           bool from_owner_grid, const std::string& contact_id_text,
                                           const std::string& name);

}  // namespace cem
