// What the owners and occupants grids of the grave's General page read and
// write in the database itself, beside the store's working caches: the
// certificate-number columns of an owner contact, refreshed after the grave
// is saved, and whether an occupant has alert notes. Each call runs on a
// short transaction of its own and raises the access layer's error. The
// store is borrowed. One thread, the store's.
#pragma once

#include <cstdint>

namespace cem {

class TStorage;

// Writes the contact's certificate numbers, as the procedure
// qv_contacts_certificatesforID gives them, into its CERTIFICATENBRS_DN and
// CERTIFICATENBRS_UPPER_DN columns and commits. The cached contact rows are
// not refreshed.
void UpdateContactCertNumbers(TStorage& store, std::int32_t contact_id);

// True when a committed note of the occupant is marked as an alert.
bool OccupantHasAlert(TStorage& store, std::int32_t occupant_id);

}  // namespace cem
