// Entries of a new occupant that the database takes but that are most likely
// typing errors: a death before the birth, an interment number or a death
// certificate number another occupant already holds. The entry form asks
// the person about each before the occupant is made; the person may keep
// them.
//
// Reads the store (stored occupants and the unsaved ones of its working
// cache); changes nothing. UI thread, the store's.
#pragma once

#include <string>
#include <vector>

namespace cem {

class TCEMoc;
class TStorage;

// The questions (Yes keeps the entries) for `occupant`, a new occupant not
// in the store's caches, in the order the form asks them; empty when nothing
// looks wrong. A blank date, interment or certificate number is never asked
// about.
std::vector<std::string> NewOccupantQuestions(TStorage& store, const TCEMoc& occupant);

// True when an occupant other than the one keyed (cem_code, occ_id_nbr,
// occ_level), stored or unsaved, holds the death certificate number
// (trimmed, compared ignoring case).
bool DeathCertNbrInUse(TStorage& store, const std::string& death_cert_nbr,
                       const std::string& cem_code, int occ_id_nbr, int occ_level);

}  // namespace cem
