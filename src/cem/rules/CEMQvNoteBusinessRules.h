// A note on a grave, an occupant or a contact: one QV_NOTES row, with its
// alert and secured flags, its category by code and the name of its owner.
//
// `TQvNote` is the desktop's entry class of QV_NOTES. The finders give the
// latest note of a contact, occupant or grave, looking in the working cache
// before they query. Rows belong to the store. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QvNoteColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TQvNote : public QvNoteColumns {
  RTL_DECLARE_CLASS(TQvNote)

  TQvNote() = default;

  // The note with the latest date (after the blank date) in the working
  // cache, else the database's latest; nullptr when none.
  static TQvNote* FindByContactID(TStorage& store, std::int32_t id);
  static TQvNote* FindByOccupantID(TStorage& store, std::int32_t id);
  static TQvNote* FindByPlotID(TStorage& store, std::int32_t id);

  // The category's code; writing a code no category has stores the default
  // category (-1 when there is none).
  std::string GetCategoryCode() const;
  void SetCategoryCode(const std::string& value);
  // Blank text stores the server's current date; text that is no date the
  // blank date.
  std::string GetNoteDateStr() const;
  void SetNoteDateStr(const std::string& value);
  // 1 for an alert (or secured) note, 2 otherwise: alert notes sort first.
  std::int32_t GetAlertNbr() const { return GetAlertYnBool() ? 1 : 2; }
  std::int32_t GetSecureNbr() const { return GetSecureYnBool() ? 1 : 2; }
  // The mailing (sort) name of the note's occupant or contact; empty for a
  // grave note or when the owner is not found.
  std::string GetAssocName() const;
  std::string GetAssocSortName() const;
  // "Occupant", "Contact" or "Grave".
  std::string GetNoteType() const;
};

}  // namespace cem
