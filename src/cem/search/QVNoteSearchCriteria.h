// Criteria on the notes attached to occupants, contacts or graves.
//
// `TQVNoteSearchCriteria` gives the join to QV_NOTES and the where text of
// the note conditions (category, author, texts, dates, alert and secured
// flags) for the alias of the record searched; every grave, occupant and
// contact criteria object owns one and adds its texts to its own. A person
// without the right to see secured notes never gets them once any note
// criterion is given: building the join or the where text then sets
// `Secured` to qvNo. One thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cem/search/CEMSearchCriteria.h"

namespace cem {

enum class TQVPrintNoteOptions { pnoEntire, pnoSummary, pnoDoNotPrint };

class TQVNoteSearchCriteria : public TCEMSearchCriteria {
  RTL_DECLARE_CLASS(TQVNoteSearchCriteria)

  // Cleared.
  TQVNoteSearchCriteria();

  // The join switches false, texts empty, MatchAny true, MatchAll false,
  // dates blank, Alert and Secured qvAll, notes printed entire.
  void Clear();
  // Copies every criterion.
  void Assign(const rtl::TPersistent* source) override;

  // The join to QV_NOTES for each switch that is on, when a note criterion
  // is given (or, for a person with the right, Secured is not qvAll).
  std::string GetJoin(std::string_view table_alias);
  // The base condition of the last switch that is on, then the note
  // conditions joined by " and ".
  std::string GetWhere(std::string_view table_alias);

  // Who may see secured notes; the rights check of the logged-in user by
  // default. Returns the check it replaces (tests install their own).
  using RightCheck = std::function<bool()>;
  static RightCheck SetSecuredNotesCheck(RightCheck check);

  bool DoOccJoin = false;
  bool DoContactJoin = false;
  bool DoGraveJoin = false;
  std::string NoteCatList;
  std::string UserName;
  std::string CreatedByUser;
  std::string NoteText1;
  std::string NoteText2;
  std::string NoteText3;
  std::string NoteText4;
  bool MatchAny = true;
  bool MatchAll = false;
  rtl::TDateTime BeginNoteCreateDate = 0;
  rtl::TDateTime EndNoteCreateDate = 0;
  rtl::TDateTime BeginNoteEditDate = 0;
  rtl::TDateTime EndNoteEditDate = 0;
  rtl::TDateTime BeginNoteDate = 0;
  rtl::TDateTime EndNoteDate = 0;
  zin::TQVYesNoAll Alert = zin::TQVYesNoAll::qvAll;
  zin::TQVYesNoAll Secured = zin::TQVYesNoAll::qvAll;
  TQVPrintNoteOptions QVPrintNoteOptions = TQVPrintNoteOptions::pnoEntire;

 private:
  bool HasNoteCriteria() const;
  static bool CanViewSecured();
};

// The condition on a yes/no/all column: " = 'y'" or " = 'n'" after the
// column, empty for qvAll.
std::string YesNoCondition(std::string_view column, zin::TQVYesNoAll value);

}  // namespace cem
