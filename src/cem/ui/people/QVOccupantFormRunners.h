// The new occupant record form as the graves workspace asks for it: from the
// occupants grid, when a person types a name that is no occupant yet, and
// from the Assign cells of the owners and reserved grids. Each caller keeps
// options of its own; these copy them to the form's and back.
#pragma once

namespace cem {

struct TQVNewOccupantEntry;
struct TQvAssignFormOptions;

// True when the person confirmed the form; the entry then holds its answers.
bool ShowNewOccupantFormForGrid(TQVNewOccupantEntry& entry);
bool ShowNewOccupantFormForAssign(TQvAssignFormOptions& options);

}  // namespace cem
