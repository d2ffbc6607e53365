/*
 * Gives the occupants report its printed selection: each method reads one criterion from the
 * stored filter lines and returns it as text. The lines are set first through SetFilterList, and
 * the property table at the end publishes the methods by name to whatever prints them. Nothing is
 * cached, so a reading follows the lines as they are when it is called. The shared filter_readings
 * helpers do the formatting, and the keys must match the names under which the lines were written.
 */
#include "cem/reports/QVRptCemOccFilterCriteriaExecUnit.h"

#include "cem/reports/RptFilterReadings.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

// Every reading below depends on this list, so it has to be set before the filters are executed.
// The occupants report passes either the dialog's lines or, without the dialog, those given to the
// run.
void TQVRptCemOccFilterCriteriaExec::SetFilterList(const rtl::TStringList& lines) {
  filter_readings::CopyLines(lines, FFilterList);
}

// Trimming serves the comparison only: " - " gives an empty text, while "12345-" comes back just
// as it was entered.
std::string TQVRptCemOccFilterCriteriaExec::Former_ZipCode() const {
  const std::string zip = filter_readings::Value(FFilterList, "edtFormerZipCode");
  // "-" is what the masked postal code edit holds when nothing was typed.
  return rtl::Trim(zip) == "-" ? std::string() : zip;
}
// The begin key comes first and the end key second, here and in the other ranges; swapped keys
// would turn the printed range round.
std::string TQVRptCemOccFilterCriteriaExec::Last_Name_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginLastName", "edtEndLastName");
}
std::string TQVRptCemOccFilterCriteriaExec::First_Name_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginFirstName", "edtEndFirstName");
}
// Date ranges go through the same helper as name ranges, and no date is parsed or converted here.
std::string TQVRptCemOccFilterCriteriaExec::Date_Of_Burial_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginBurialDate", "edtEndBurialDate");
}
std::string TQVRptCemOccFilterCriteriaExec::Date_Of_Death_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginDeathDate", "edtEndDeathDate");
}
// The key for the cemetery is not named here but inside the helper, as are the keys behind the
// location range.
std::string TQVRptCemOccFilterCriteriaExec::Cemetery() const {
  return filter_readings::Cemetery(FFilterList);
}
std::string TQVRptCemOccFilterCriteriaExec::Location_Range() const {
  return filter_readings::LocationRange(FFilterList);
}
// Reads the line of chosen names rather than the text of one edit field; the other keys ending in
// NAMES work the same way.
std::string TQVRptCemOccFilterCriteriaExec::Genders() const {
  return filter_readings::Value(FFilterList, "GENDERNAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Relationships() const {
  return filter_readings::Value(FFilterList, "RELATIONNAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Branches() const {
  return filter_readings::Value(FFilterList, "BRACHNAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Ethnic_Backgrounds() const {
  return filter_readings::Value(FFilterList, "ETHNICBGNAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Eras() const {
  return filter_readings::Value(FFilterList, "ERANAMES");
}
// Resident, Veteran and Indigent all go through Flag, so the three tick boxes are worded alike.
std::string TQVRptCemOccFilterCriteriaExec::Resident() const {
  return filter_readings::Flag(FFilterList, "ckbResident");
}
std::string TQVRptCemOccFilterCriteriaExec::Veteran() const {
  return filter_readings::Flag(FFilterList, "ckbVeteran");
}
std::string TQVRptCemOccFilterCriteriaExec::Indigent() const {
  return filter_readings::Flag(FFilterList, "ckbIndigent");
}
std::string TQVRptCemOccFilterCriteriaExec::Former_Name() const {
  return filter_readings::Value(FFilterList, "edtFormerName");
}
// City and state are returned as stored; the postal code is the one part of the former address
// with an empty form of its own.
std::string TQVRptCemOccFilterCriteriaExec::Former_City() const {
  return filter_readings::Value(FFilterList, "edtFormerCity");
}
std::string TQVRptCemOccFilterCriteriaExec::Former_State() const {
  return filter_readings::Value(FFilterList, "edtFormerState");
}
std::string TQVRptCemOccFilterCriteriaExec::Birth_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginBirthDate", "edtEndBirthDate");
}
// Trimmed, unlike the birth state next to it, so an entry made only of spaces counts as empty.
std::string TQVRptCemOccFilterCriteriaExec::Birth_Place() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "EDTBIRTHPLACE"));
}
std::string TQVRptCemOccFilterCriteriaExec::Birth_State() const {
  return filter_readings::Value(FFilterList, "edtBirthState");
}
// From here to Genealogy_Notes the readings use Match instead of Value, so that the family fields
// are all worded by the same helper. A new family field belongs in this group.
std::string TQVRptCemOccFilterCriteriaExec::Mothers_Maiden_Name() const {
  return filter_readings::Match(FFilterList, "edtMothersMaidenName");
}
std::string TQVRptCemOccFilterCriteriaExec::Mothers_Mother() const {
  return filter_readings::Match(FFilterList, "edtMothersMother");
}
std::string TQVRptCemOccFilterCriteriaExec::Mothers_Father() const {
  return filter_readings::Match(FFilterList, "edtMothersFather");
}
// The father's fields follow the same pattern as the mother's: each reads its own key, and none is
// derived from another.
std::string TQVRptCemOccFilterCriteriaExec::FathersName() const {
  return filter_readings::Match(FFilterList, "edtFathersName");
}
std::string TQVRptCemOccFilterCriteriaExec::FathersMother() const {
  return filter_readings::Match(FFilterList, "edtFathersMother");
}
std::string TQVRptCemOccFilterCriteriaExec::FathersFather() const {
  return filter_readings::Match(FFilterList, "edtFathersFather");
}
std::string TQVRptCemOccFilterCriteriaExec::Spouse() const {
  return filter_readings::Match(FFilterList, "edtSpouse");
}
std::string TQVRptCemOccFilterCriteriaExec::Children() const {
  return filter_readings::Match(FFilterList, "edtChildren");
}
std::string TQVRptCemOccFilterCriteriaExec::Siblings() const {
  return filter_readings::Match(FFilterList, "edtSiblings");
}
std::string TQVRptCemOccFilterCriteriaExec::Relatives() const {
  return filter_readings::Match(FFilterList, "edtRelatives");
}
// Last of the readings that go through Match; cause of death below is a plain value again.
std::string TQVRptCemOccFilterCriteriaExec::Genealogy_Notes() const {
  return filter_readings::Match(FFilterList, "edtGenealogyNotes");
}
std::string TQVRptCemOccFilterCriteriaExec::Cause_of_Death() const {
  return filter_readings::Value(FFilterList, "edtCauseofDeath");
}
std::string TQVRptCemOccFilterCriteriaExec::Faith_Establishments() const {
  return filter_readings::Value(FFilterList, "FAITHESTNAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Funeral_Homes() const {
  return filter_readings::Value(FFilterList, "FUNERALHOMENAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Burial_Types() const {
  return filter_readings::Value(FFilterList, "BURIALTYPENAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Sextons() const {
  return filter_readings::Value(FFilterList, "SEXTONNAMES");
}
std::string TQVRptCemOccFilterCriteriaExec::Casket_Vaults() const {
  return filter_readings::Value(FFilterList, "CASKETVAULTNAMES");
}
// Certificate and permit numbers stay text throughout, so a number such as "00123" keeps its
// leading zeros and letters are allowed.
std::string TQVRptCemOccFilterCriteriaExec::Death_CertNbr() const {
  return filter_readings::Value(FFilterList, "edtDeathCertificateNumber");
}
std::string TQVRptCemOccFilterCriteriaExec::Burial_PermitNbr() const {
  return filter_readings::Value(FFilterList, "edtBurialPermitNumber");
}
std::string TQVRptCemOccFilterCriteriaExec::Trans_PermitNbr() const {
  return filter_readings::Value(FFilterList, "edtTransferPermitNumber");
}
// The owner's name and deed number are separate criteria with separate keys, so either can be
// filled without the other.
std::string TQVRptCemOccFilterCriteriaExec::Owner_Name() const {
  return filter_readings::Value(FFilterList, "cmbOwnerName");
}
std::string TQVRptCemOccFilterCriteriaExec::Deed_Number() const {
  return filter_readings::Value(FFilterList, "edtOwnerDeedNumber");
}
// The property is published under a different word than its key: what prints as the interested
// party is the caretakers line.
std::string TQVRptCemOccFilterCriteriaExec::Interested_Party() const {
  return filter_readings::Value(FFilterList, "cbCareTakers");
}
// This line holds codes, where the other lists hold names. No lookup is made here, so the codes
// are what the reading returns.
std::string TQVRptCemOccFilterCriteriaExec::Note_Categories() const {
  return filter_readings::Value(FFilterList, "NOTECATCODES");
}
std::string TQVRptCemOccFilterCriteriaExec::User_Name() const {
  return filter_readings::Value(FFilterList, "cbUserName");
}
// This and the next reading call the same helper and differ only in the radio button they name,
// which tells matching any word from matching all words.
std::string TQVRptCemOccFilterCriteriaExec::Word_Or_Phrase_Any() const {
  return filter_readings::Words(FFilterList, "rbMatchAny");
}
std::string TQVRptCemOccFilterCriteriaExec::Word_Or_Phrase_All() const {
  return filter_readings::Words(FFilterList, "rbMatchAll");
}
// A note has three separate date criteria: created, edited and the note's own date. Each has its
// own pair of keys, and more than one can be filled at once.
std::string TQVRptCemOccFilterCriteriaExec::Note_Create_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteCreateDate", "edtEndNoteCreateDate");
}
std::string TQVRptCemOccFilterCriteriaExec::Note_Edit_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteEditDate", "edtEndNoteEditDate");
}
std::string TQVRptCemOccFilterCriteriaExec::Note_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteDate", "edtEndNoteDate");
}
// Two radio buttons are read, the yes button first. The order matters, as swapped keys would print
// the opposite choice.
std::string TQVRptCemOccFilterCriteriaExec::Alert() const {
  return filter_readings::YesNo(FFilterList, "rbAlertYes", "rbAlertNo");
}
// This is the choice made in the filter, not the user's right to see secured notes; the occupants
// report checks that right on its own.
std::string TQVRptCemOccFilterCriteriaExec::Secured() const {
  return filter_readings::YesNo(FFilterList, "rbSecuredYes", "rbSecuredNo");
}

// Publishes the readings as read-only properties. A new criterion needs both its method and an
// entry here, or it cannot be reached by name. The quoted names are plain texts that the compiler
// does not compare with the methods, so renaming a method leaves the published name as it was,
// while changing a quoted name breaks whatever asks for the old one.
RTL_IMPLEMENT_CLASS(
    TQVRptCemOccFilterCriteriaExec, rtl::TPersistent,
    rtl::ReadOnlyProp("Last_Name_Range", &TQVRptCemOccFilterCriteriaExec::Last_Name_Range),
    rtl::ReadOnlyProp("First_Name_Range", &TQVRptCemOccFilterCriteriaExec::First_Name_Range),
    rtl::ReadOnlyProp("Date_Of_Burial_Range",
                      &TQVRptCemOccFilterCriteriaExec::Date_Of_Burial_Range),
    rtl::ReadOnlyProp("Date_Of_Death_Range", &TQVRptCemOccFilterCriteriaExec::Date_Of_Death_Range),
    rtl::ReadOnlyProp("Cemetery", &TQVRptCemOccFilterCriteriaExec::Cemetery),
    rtl::ReadOnlyProp("Location_Range", &TQVRptCemOccFilterCriteriaExec::Location_Range),
    rtl::ReadOnlyProp("Genders", &TQVRptCemOccFilterCriteriaExec::Genders),
    rtl::ReadOnlyProp("Relationships", &TQVRptCemOccFilterCriteriaExec::Relationships),
    rtl::ReadOnlyProp("Branches", &TQVRptCemOccFilterCriteriaExec::Branches),
    rtl::ReadOnlyProp("Ethnic_Backgrounds", &TQVRptCemOccFilterCriteriaExec::Ethnic_Backgrounds),
    rtl::ReadOnlyProp("Eras", &TQVRptCemOccFilterCriteriaExec::Eras),
    rtl::ReadOnlyProp("Resident", &TQVRptCemOccFilterCriteriaExec::Resident),
    rtl::ReadOnlyProp("Veteran", &TQVRptCemOccFilterCriteriaExec::Veteran),
    rtl::ReadOnlyProp("Indigent", &TQVRptCemOccFilterCriteriaExec::Indigent),
    rtl::ReadOnlyProp("Former_Name", &TQVRptCemOccFilterCriteriaExec::Former_Name),
    rtl::ReadOnlyProp("Former_City", &TQVRptCemOccFilterCriteriaExec::Former_City),
    rtl::ReadOnlyProp("Former_State", &TQVRptCemOccFilterCriteriaExec::Former_State),
    rtl::ReadOnlyProp("Former_ZipCode", &TQVRptCemOccFilterCriteriaExec::Former_ZipCode),
    rtl::ReadOnlyProp("Birth_Date_Range", &TQVRptCemOccFilterCriteriaExec::Birth_Date_Range),
    rtl::ReadOnlyProp("Birth_Place", &TQVRptCemOccFilterCriteriaExec::Birth_Place),
    rtl::ReadOnlyProp("Birth_State", &TQVRptCemOccFilterCriteriaExec::Birth_State),
    rtl::ReadOnlyProp("Mothers_Maiden_Name", &TQVRptCemOccFilterCriteriaExec::Mothers_Maiden_Name),
    rtl::ReadOnlyProp("Mothers_Mother", &TQVRptCemOccFilterCriteriaExec::Mothers_Mother),
    rtl::ReadOnlyProp("Mothers_Father", &TQVRptCemOccFilterCriteriaExec::Mothers_Father),
    rtl::ReadOnlyProp("FathersName", &TQVRptCemOccFilterCriteriaExec::FathersName),
    rtl::ReadOnlyProp("FathersMother", &TQVRptCemOccFilterCriteriaExec::FathersMother),
    rtl::ReadOnlyProp("FathersFather", &TQVRptCemOccFilterCriteriaExec::FathersFather),
    rtl::ReadOnlyProp("Spouse", &TQVRptCemOccFilterCriteriaExec::Spouse),
    rtl::ReadOnlyProp("Children", &TQVRptCemOccFilterCriteriaExec::Children),
    rtl::ReadOnlyProp("Siblings", &TQVRptCemOccFilterCriteriaExec::Siblings),
    rtl::ReadOnlyProp("Relatives", &TQVRptCemOccFilterCriteriaExec::Relatives),
    rtl::ReadOnlyProp("Genealogy_Notes", &TQVRptCemOccFilterCriteriaExec::Genealogy_Notes),
    rtl::ReadOnlyProp("Cause_of_Death", &TQVRptCemOccFilterCriteriaExec::Cause_of_Death),
    rtl::ReadOnlyProp("Faith_Establishments",
                      &TQVRptCemOccFilterCriteriaExec::Faith_Establishments),
    rtl::ReadOnlyProp("Funeral_Homes", &TQVRptCemOccFilterCriteriaExec::Funeral_Homes),
    rtl::ReadOnlyProp("Burial_Types", &TQVRptCemOccFilterCriteriaExec::Burial_Types),
    rtl::ReadOnlyProp("Sextons", &TQVRptCemOccFilterCriteriaExec::Sextons),
    rtl::ReadOnlyProp("Casket_Vaults", &TQVRptCemOccFilterCriteriaExec::Casket_Vaults),
    rtl::ReadOnlyProp("Death_CertNbr", &TQVRptCemOccFilterCriteriaExec::Death_CertNbr),
    rtl::ReadOnlyProp("Burial_PermitNbr", &TQVRptCemOccFilterCriteriaExec::Burial_PermitNbr),
    rtl::ReadOnlyProp("Trans_PermitNbr", &TQVRptCemOccFilterCriteriaExec::Trans_PermitNbr),
    rtl::ReadOnlyProp("Owner_Name", &TQVRptCemOccFilterCriteriaExec::Owner_Name),
    rtl::ReadOnlyProp("Deed_Number", &TQVRptCemOccFilterCriteriaExec::Deed_Number),
    rtl::ReadOnlyProp("Interested_Party", &TQVRptCemOccFilterCriteriaExec::Interested_Party),
    rtl::ReadOnlyProp("Note_Categories", &TQVRptCemOccFilterCriteriaExec::Note_Categories),
    rtl::ReadOnlyProp("User_Name", &TQVRptCemOccFilterCriteriaExec::User_Name),
    rtl::ReadOnlyProp("Word_Or_Phrase_Any", &TQVRptCemOccFilterCriteriaExec::Word_Or_Phrase_Any),
    rtl::ReadOnlyProp("Word_Or_Phrase_All", &TQVRptCemOccFilterCriteriaExec::Word_Or_Phrase_All),
    rtl::ReadOnlyProp("Note_Create_Date_Range",
                      &TQVRptCemOccFilterCriteriaExec::Note_Create_Date_Range),
    rtl::ReadOnlyProp("Note_Edit_Date_Range",
                      &TQVRptCemOccFilterCriteriaExec::Note_Edit_Date_Range),
    rtl::ReadOnlyProp("Note_Date_Range", &TQVRptCemOccFilterCriteriaExec::Note_Date_Range),
    rtl::ReadOnlyProp("Alert", &TQVRptCemOccFilterCriteriaExec::Alert),
    rtl::ReadOnlyProp("Secured", &TQVRptCemOccFilterCriteriaExec::Secured))

}  // namespace cem::reports
