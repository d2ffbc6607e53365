// The notes a person writes while adding a contact or an occupant on the
// fly, and their addition to the store's working cache as QV_NOTES rows of
// that person. The rows belong to the store and are saved with its unit of
// work. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/DateTime.h"

namespace cem {

class TStorage;

// A note written in the record dialog.
struct TNewPersonNote {
  std::string CategoryCode;
  std::string Notes;
  rtl::TDateTime Date = 0;
  bool Secure = false;
  bool Alert = false;
};

// Adds the notes to the store's working cache as QV_NOTES rows of the
// occupant or, when `occupant_id` is 0, of the contact, each with a key from
// the generator "qv_note_ids"; a category is found by its name.
void AddNewPersonNotes(TStorage& store, const std::vector<TNewPersonNote>& notes,
                       std::int32_t occupant_id, std::int32_t contact_id);

}  // namespace cem
