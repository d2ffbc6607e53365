/*
 * Publishes the computed properties of a note row and finds the latest note of a contact, occupant
 * or grave. The three finders differ only in the owner getter and column name they hand to
 * `LatestNote`, which scans the store's cache and queries when that yields nothing. The property
 * accessors keep no state: each works from the row's own ids and date, and looks up the category,
 * occupant or contact in the row's store when called. Occupant is tested before contact
 * throughout, so the name, sort name and type of a note agree on its owner.
 */
#include "cem/rules/CEMQvNoteBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "commons/ddl/NullableFields.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Note = TQvNote;

// `AlertImageCode` shares its getter with `AlertNbr`, so a change to the 1 or 2 that getter
// returns changes both properties.
std::vector<rtl::PropInfo> NoteProps() {
  return Note::RuleProps({rtl::Prop("CategoryCode", &Note::GetCategoryCode, &Note::SetCategoryCode),
                          rtl::Prop("NoteDateStr", &Note::GetNoteDateStr, &Note::SetNoteDateStr),
                          rtl::ReadOnlyProp("AlertNbr", &Note::GetAlertNbr),
                          rtl::ReadOnlyProp("AlertImageCode", &Note::GetAlertNbr),
                          rtl::ReadOnlyProp("SecureNbr", &Note::GetSecureNbr),
                          rtl::ReadOnlyProp("AssocName", &Note::GetAssocName),
                          rtl::ReadOnlyProp("AssocSortName", &Note::GetAssocSortName),
                          rtl::ReadOnlyProp("NoteType", &Note::GetNoteType)});
}

// The latest note whose `owner` column is `id`: the working cache first
// (dates after the blank date only; the first of equal dates), else the
// database's first by date.
TQvNote* LatestNote(TStorage& store, std::int32_t (TCustomQvNote::*owner)() const,
                    const char* column, std::int32_t id) {
  TCustomQvNote* latest = nullptr;
  if (TQvNotes* cache = QvNotesCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      TCustomQvNote* note = cache->GetItem(i);
      // Undated notes are skipped here, so an owner whose cached notes all carry the blank date
      // still goes to the query below.
      if ((note->*owner)() != id || note->GetNoteDate() <= BlankDate()) continue;
      // The strict comparison keeps the earlier list entry on a tie: with dates 3 May, 7 May, 7
      // May the second note wins.
      if (latest == nullptr || note->GetNoteDate() > latest->GetNoteDate()) latest = note;
    }
  }
  // One dated note in the cache settles the answer, and the database is then not asked for a later
  // one.
  if (latest == nullptr) {
    // The filter names only the owner, so unlike the cache scan this can return a note with the
    // blank date.
    TQvNotes* notes = TQvNotes_ByCreateFirstPage(
        store, kAllRows, std::string(column) + " = " + rtl::IntToStr(id), "note_date desc");
    if (notes != nullptr && notes->Count() > 0) latest = notes->GetItem(0);
  }
  return RuleRow<TQvNote>(latest);
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvNote, TCustomQvNote, NoteProps())

TQvNote* TQvNote::FindByContactID(TStorage& store, std::int32_t id) {
  return LatestNote(store, &TCustomQvNote::GetContactId, "Contact_ID", id);
}
TQvNote* TQvNote::FindByOccupantID(TStorage& store, std::int32_t id) {
  return LatestNote(store, &TCustomQvNote::GetOccupantId, "Occupant_ID", id);
}
TQvNote* TQvNote::FindByPlotID(TStorage& store, std::int32_t id) {
  return LatestNote(store, &TCustomQvNote::GetPlotId, "Plot_ID", id);
}

std::string TQvNote::GetCategoryCode() const {
  const TQvNoteCategory* category = TQvNoteCategory::FindByPK(StoreOf(*this), GetQvCategoryId());
  return category == nullptr ? std::string() : category->GetCode();
}

void TQvNote::SetCategoryCode(const std::string& value) {
  const TQvNoteCategory* category = TQvNoteCategory::FindByName(StoreOf(*this), value);
  // Unmatched text replaces the category the row had; it does not leave the old one in place.
  SetQvCategoryId(category != nullptr ? category->GetQvCategoryId()
                                      : TQvNoteCategory::DefaultCategoryID(StoreOf(*this)));
}

std::string TQvNote::GetNoteDateStr() const { return zin::DateToTextBlank(GetNoteDate()); }

void TQvNote::SetNoteDateStr(const std::string& value) {
  if (rtl::Trim(value).empty()) {
    // The date comes from the row's store, not from the local clock.
    SetNoteDate(StoreOf(*this).CurrentDate());
  } else {
    SetNoteDate(zin::StrToDateBlank(value));
  }
}

std::string TQvNote::GetAssocName() const {
  if (GetOccupantId() != NullInteger) {
    const TCEMoc* occupant = TCEMoc::FindByOccID(StoreOf(*this), GetOccupantId());
    // An occupant id that finds no row gives an empty name; the contact is not tried instead.
    return occupant == nullptr ? std::string() : occupant->GetOccMailingName();
  }
  if (GetContactId() != NullInteger) {
    const TCEMContact* contact = TCEMContact::FindByPK(StoreOf(*this), GetContactId());
    return contact == nullptr ? std::string() : contact->GetMailingName();
  }
  return {};
}

std::string TQvNote::GetAssocSortName() const {
  if (GetOccupantId() != NullInteger) {
    const TCEMoc* occupant = TCEMoc::FindByOccID(StoreOf(*this), GetOccupantId());
    return occupant == nullptr ? std::string() : occupant->GetOccSortName();
  }
  if (GetContactId() != NullInteger) {
    const TCEMContact* contact = TCEMContact::FindByPK(StoreOf(*this), GetContactId());
    return contact == nullptr ? std::string() : contact->GetSortName();
  }
  return {};
}

std::string TQvNote::GetNoteType() const {
  // Only the ids are tested, so a note whose occupant row is missing still reads "Occupant" while
  // its name is empty.
  if (GetOccupantId() != NullInteger) return "Occupant";
  if (GetContactId() != NullInteger) return "Contact";
  return "Grave";
}

}  // namespace cem
