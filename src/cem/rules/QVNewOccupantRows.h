// Taking back an occupant that was entered since the last save.
//
// A new occupant is not one row: its notes, its web links and a link to the
// contact it was made from are added to the store's working caches beside
// it, keyed by its occupant id or by its grave-occupant key. Deleting only
// the occupant row would leave them to be written on the next save, pointing
// at an occupant that no longer exists; a later occupant that takes the same
// key would even inherit the web links. `DropNewOccupant` removes the row
// and everything pending that belongs to it. Stored rows are never touched:
// deleting a saved occupant is a different operation with its own checks.
//
// Rows belong to the store's caches; one thread, the store's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cem {

class TCustomCemocc;
class TStorage;

// Removes the unsaved occupant (OccCemCode, OccIDNbr, OccLevel) from the
// working cache, with its unsaved notes (QV_NOTES by occupant id), web links
// (QV_OCCUPANT_LINKS) and contact links (QV_CONTACTS_OCCUPANTS) by its key.
// Answers false, changing nothing, when the working cache holds no such
// occupant or when the occupant is a saved one.
bool DropNewOccupant(TStorage& store, const std::string& occ_cem_code, std::int32_t occ_id_nbr,
                     std::int32_t occ_level);

// The unsaved occupants of the occupancy (OccCemCode, OccIDNbr) in the
// working cache, in cache order: those a grave's grid shows beside its
// stored occupants until they are saved or cancelled. Empty for an
// occupancy number of 0. The rows belong to the cache.
std::vector<TCustomCemocc*> NewOccupantsOf(TStorage& store, const std::string& occ_cem_code,
                                           std::int32_t occ_id_nbr);

}  // namespace cem
