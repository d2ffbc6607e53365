/*
 * Finds and takes back occupants that exist only in the working caches. Each working cache is
 * compared with its old cache, which holds the rows as read from the database; a row without a
 * twin there counts as unsaved. DropNewOccupant first checks the occupant itself, then clears its
 * unsaved notes and links, and removes the occupant row last. NewOccupantsOf applies the same test
 * but only collects rows.
 */
#include "cem/rules/QVNewOccupantRows.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "commons/ddl/NullableFields.h"

namespace cem {

namespace {

// A working row without a pristine twin was never read from the database.
bool IsUnsaved(const TableModels* pristine, const zin::TCustomModel& row) {
  // Without an old cache nothing is known to have been read, so every row counts as unsaved.
  return pristine == nullptr || pristine->FindItemID(row.DoppelGangerID()) == nullptr;
}

// Deletes, from the last, every unsaved row of `working` that `belongs` accepts.
template <class List, class Belongs>
void DropUnsaved(List* working, const TableModels* pristine, Belongs belongs) {
  if (working == nullptr) return;
  // Deleting shifts the rows behind the index, so walking down keeps the indexes still to be
  // visited valid.
  for (int i = working->Count() - 1; i >= 0; --i) {
    const auto& row = *working->GetItem(i);
    if (belongs(row) && IsUnsaved(pristine, row)) working->Delete(i);
  }
}

}  // namespace

bool DropNewOccupant(TStorage& store, const std::string& occ_cem_code, std::int32_t occ_id_nbr,
                     std::int32_t occ_level) {
  TCemocc* occupants = CemoccCache(store);
  if (occupants == nullptr) return false;
  TCustomCemocc* occupant = occupants->FindItemPK(occ_cem_code, occ_id_nbr, occ_level);
  if (occupant == nullptr || !IsUnsaved(CemoccOldCache(store), *occupant)) return false;
  // Read while the row still exists, since the notes are matched by this id and not by the grave
  // key.
  const std::int32_t occupant_id = occupant->GetOccupantId();

  // A NULL occupant id is shared by every note of a grave or a contact;
  // such notes are not this occupant's.
  if (occupant_id != zin::NullInteger) {
    DropUnsaved(QvNotesCache(store), QvNotesOldCache(store),
                [&](const TCustomQvNote& note) { return note.GetOccupantId() == occupant_id; });
  }
  // Generic because both link tables expose the same three key getters.
  auto same_key = [&](const auto& row) {
    return row.GetOcccemcode() == occ_cem_code && row.GetOccidnbr() == occ_id_nbr &&
           row.GetOcclevel() == occ_level;
  };
  DropUnsaved(QvOccupantLinksCache(store), QvOccupantLinksOldCache(store), same_key);
  DropUnsaved(QvContactsOccupantsCache(store), QvContactsOccupantsOldCache(store), same_key);
  occupants->DeletePK(occ_cem_code, occ_id_nbr, occ_level);
  return true;
}

std::vector<TCustomCemocc*> NewOccupantsOf(TStorage& store, const std::string& occ_cem_code,
                                           std::int32_t occ_id_nbr) {
  std::vector<TCustomCemocc*> rows;
  TCemocc* occupants = CemoccCache(store);
  if (occupants == nullptr || occ_id_nbr == 0) return rows;
  for (int i = 0; i < occupants->Count(); ++i) {
    TCustomCemocc* row = occupants->GetItem(i);
    if (row->GetOcccemcode() == occ_cem_code && row->GetOccidnbr() == occ_id_nbr &&
        IsUnsaved(CemoccOldCache(store), *row)) {
      // The pointers are borrowed from the cache; one must not be used after DropNewOccupant has
      // removed its row.
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace cem
