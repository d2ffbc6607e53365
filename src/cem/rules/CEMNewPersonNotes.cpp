/*
 * Turns dialog notes into unsaved rows of the store's notes cache, one row per note in the order
 * given.
 */
#include "cem/rules/CEMNewPersonNotes.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

void AddNewPersonNotes(TStorage& store, const std::vector<TNewPersonNote>& notes,
                       std::int32_t occupant_id, std::int32_t contact_id) {
  if (notes.empty()) return;
  TQvNotes& cache = NeedCache(QvNotesCache(store));
  for (const TNewPersonNote& note : notes) {
    TCustomQvNote* row = cache.Add();
    row->SetQvNoteId(store.GenID("qv_note_ids", 1));
    // A row gets one owner: a nonzero occupant id wins and the contact id is then ignored.
    if (occupant_id != 0)
      row->SetOccupantId(occupant_id);
    else
      row->SetContactId(contact_id);
    row->SetNote(note.Notes);
    row->SetNoteDate(note.Date);
    // A category name that is not found leaves the category unset; the note is still added.
    if (const TQvNoteCategory* category = TQvNoteCategory::FindByName(store, note.CategoryCode)) {
      row->SetQvCategoryId(category->GetQvCategoryId());
    }
    row->SetSecureYn(note.Secure ? "y" : "n");
    row->SetAlertYn(note.Alert ? "y" : "n");
  }
}

}  // namespace cem
