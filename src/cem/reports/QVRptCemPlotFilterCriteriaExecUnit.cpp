/*
 * Turns the stored lines of the filter screen into one printable text per criterion. SetFilterList
 * has to run first, because the getters share the single list it fills and keep no result of their
 * own, so a getter called after a new list arrives answers from the new lines. Each getter passes
 * the key or keys of its screen controls to a filter_readings helper chosen by the shape of the
 * criterion: plain value, range, flag, pair of buttons or word list. A few then post-process the
 * reading, by trimming it, dropping the choice that restricts nothing, or translating a 0/1 index.
 * The class registration at the end publishes the getters as properties, which is how the report
 * filters reach them by name.
 */
#include "cem/reports/QVRptCemPlotFilterCriteriaExecUnit.h"

#include <charconv>

#include "cem/reports/RptFilterReadings.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

// Copies into the object's own list, so the caller's list need not outlive the call, and later
// edits to it don't show up here until this is called again.
void TQVRptCemPlotFilterCriteriaExec::SetFilterList(const rtl::TStringList& lines) {
  filter_readings::CopyLines(lines, FFilterList);
}

// Reads an index in which 0 means yes and 1 means no, the reverse of the usual boolean, so it
// can't be swapped for a plain flag test. "0" gives "Yes", "1" gives "No", and "2" or "-1" gives
// an empty text.
std::string TQVRptCemPlotFilterCriteriaExec::ZeroYesOneNo(const std::string& value) {
  // 2 stands for "no answer". from_chars leaves the variable untouched when it finds no number or
  // one too large for int, so an empty value, whose end pointer already equals last, keeps 2 and
  // yields an empty text.
  int number = 2;
  const char* last = value.data() + value.size();
  // The whole value must be consumed. For "1x" from_chars stores 1 but stops at the x, so the
  // number is put back to 2 and the result is empty instead of "No". A leading blank or plus sign
  // is not accepted either: " 0" gives an empty text.
  if (std::from_chars(value.data(), last, number).ptr != last) number = 2;
  if (number == 0) return "Yes";
  if (number == 1) return "No";
  return {};
}

// "Both" restricts nothing, so it is turned into an empty text and handled like a criterion left
// out; another choice is returned as stored. The comparison is exact, including case. Note that
// the key says "Other" where the method says "Owner"; the key must stay as it is to find the line.
std::string TQVRptCemPlotFilterCriteriaExec::Owner_Inf_Both() const {
  const std::string choice = filter_readings::Value(FFilterList, "cbOtherInfBoth");
  return choice == "Both" ? std::string() : choice;
}
std::string TQVRptCemPlotFilterCriteriaExec::Cemetery() const {
  return filter_readings::Cemetery(FFilterList);
}
std::string TQVRptCemPlotFilterCriteriaExec::Location_Range() const {
  return filter_readings::LocationRange(FFilterList);
}
std::string TQVRptCemPlotFilterCriteriaExec::Grave_Status() const {
  return filter_readings::Value(FFilterList, "GRAVESTATUSNAMES");
}
std::string TQVRptCemPlotFilterCriteriaExec::Status_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginStatusDate", "edtEndStatusDate");
}
std::string TQVRptCemPlotFilterCriteriaExec::Grave_Types() const {
  return filter_readings::Value(FFilterList, "GRAVETYPES");
}
// Occupant names use the keys with "Occ" in them, while the contact name getters below use the
// same keys without it. Mixing them up still compiles and prints the wrong person's range.
std::string TQVRptCemPlotFilterCriteriaExec::Occupant_LastName_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtOccBegLastName", "edtOccEndLastName");
}
std::string TQVRptCemPlotFilterCriteriaExec::Occupant_FirstName_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtOccBegFirstName", "edtOccEndFirstName");
}
std::string TQVRptCemPlotFilterCriteriaExec::Contact_LastName_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBegLastName", "edtEndLastName");
}
std::string TQVRptCemPlotFilterCriteriaExec::Contact_FirstName_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBegFirstName", "edtEndFirstName");
}
std::string TQVRptCemPlotFilterCriteriaExec::Deed_Number_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBegDeedNbr", "edtEndDeedNbr");
}
std::string TQVRptCemPlotFilterCriteriaExec::Occupant_Is_a_Veteran() const {
  return filter_readings::Flag(FFilterList, "cbVeteran");
}
// The occupant's flag has its own key, ckbOccResident; the owner's is the shorter cbResident.
std::string TQVRptCemPlotFilterCriteriaExec::Occupant_Is_Resident() const {
  return filter_readings::Flag(FFilterList, "ckbOccResident");
}
std::string TQVRptCemPlotFilterCriteriaExec::Owner_Is_Resident() const {
  return filter_readings::Flag(FFilterList, "cbResident");
}
// Trimmed so that a name list holding nothing but blanks comes out empty and counts as left out.
// The other getters that call Trim do so for the same effect.
std::string TQVRptCemPlotFilterCriteriaExec::Casket_Vaults() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "CASKETVAULTNAMES"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Branches() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "BRANCHNAMES"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Eras() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "ERAS"));
}
std::string TQVRptCemPlotFilterCriteriaExec::BurialTypes() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "BURIALTYPENAMES"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Cause_of_Death() const {
  return filter_readings::Value(FFilterList, "edtCauseofDeath");
}
std::string TQVRptCemPlotFilterCriteriaExec::Service_Items() const {
  return filter_readings::Value(FFilterList, "SPLANNAMES");
}
// The stored value is an index, not a flag, hence the translation through ZeroYesOneNo. An index
// of -1 gives an empty text, so neither "Yes" nor "No" is printed.
std::string TQVRptCemPlotFilterCriteriaExec::Service_Items_Active() const {
  return ZeroYesOneNo(filter_readings::Value(FFilterList, "RGACTIVE"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Service_Items_Paid() const {
  return ZeroYesOneNo(filter_readings::Value(FFilterList, "RGPAID"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Purchase_Plans() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "PURCHPLANNAMES"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Memorial_Companies() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "MEMORIALCMPY"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Perpetual_Care_Plans() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "PERPCAREPLANS"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Memorial_Types() const {
  return rtl::Trim(filter_readings::Value(FFilterList, "MEMORIALTYPES"));
}
std::string TQVRptCemPlotFilterCriteriaExec::Manufacturer() const {
  return filter_readings::Value(FFilterList, "edtManufacturer");
}
std::string TQVRptCemPlotFilterCriteriaExec::Material() const {
  return filter_readings::Value(FFilterList, "edtMaterial");
}
std::string TQVRptCemPlotFilterCriteriaExec::Date_Placed_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginDatePlaced", "edtEndDatePlaced");
}
std::string TQVRptCemPlotFilterCriteriaExec::Purchase_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginPurchDate", "edtEndPurchDate");
}
std::string TQVRptCemPlotFilterCriteriaExec::Payment_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginPayDate", "edtEndPayDate");
}
std::string TQVRptCemPlotFilterCriteriaExec::Note_Categories() const {
  return filter_readings::Value(FFilterList, "NOTECATCODES");
}
std::string TQVRptCemPlotFilterCriteriaExec::User_Name() const {
  return filter_readings::Value(FFilterList, "cbUserName");
}
// Differs from Word_Or_Phrase_All only in the button key passed on, so the two captions tell apart
// how the words are to be matched.
std::string TQVRptCemPlotFilterCriteriaExec::Word_Or_Phrase_Any() const {
  return filter_readings::Words(FFilterList, "rbMatchAny");
}
std::string TQVRptCemPlotFilterCriteriaExec::Word_Or_Phrase_All() const {
  return filter_readings::Words(FFilterList, "rbMatchAll");
}
// Notes have three separate date ranges, for creation, last edit and the note's own date, each
// with its own pair of keys.
std::string TQVRptCemPlotFilterCriteriaExec::Note_Create_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteCreateDate", "edtEndNoteCreateDate");
}
std::string TQVRptCemPlotFilterCriteriaExec::Note_Edit_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteEditDate", "edtEndNoteEditDate");
}
std::string TQVRptCemPlotFilterCriteriaExec::Note_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteDate", "edtEndNoteDate");
}
// Stored under two button keys, one for yes and one for no, unlike the single 0/1 index of the
// service item getters, so YesNo is used here and not ZeroYesOneNo.
std::string TQVRptCemPlotFilterCriteriaExec::Alert() const {
  return filter_readings::YesNo(FFilterList, "rbAlertYes", "rbAlertNo");
}
std::string TQVRptCemPlotFilterCriteriaExec::Secured() const {
  return filter_readings::YesNo(FFilterList, "rbSecuredYes", "rbSecuredNo");
}

// A new criterion needs its getter declared in the header and an entry here; without the entry it
// is not published. Since the quoted name becomes the printed caption and the sequence follows the
// header, renaming or moving an entry changes the printed list. All getters share one signature,
// so the compiler does not notice a name paired with the wrong getter.
RTL_IMPLEMENT_CLASS(
    TQVRptCemPlotFilterCriteriaExec, rtl::TPersistent,
    rtl::ReadOnlyProp("Cemetery", &TQVRptCemPlotFilterCriteriaExec::Cemetery),
    rtl::ReadOnlyProp("Location_Range", &TQVRptCemPlotFilterCriteriaExec::Location_Range),
    rtl::ReadOnlyProp("Grave_Status", &TQVRptCemPlotFilterCriteriaExec::Grave_Status),
    rtl::ReadOnlyProp("Status_Date_Range", &TQVRptCemPlotFilterCriteriaExec::Status_Date_Range),
    rtl::ReadOnlyProp("Grave_Types", &TQVRptCemPlotFilterCriteriaExec::Grave_Types),
    rtl::ReadOnlyProp("Occupant_LastName_Range",
                      &TQVRptCemPlotFilterCriteriaExec::Occupant_LastName_Range),
    rtl::ReadOnlyProp("Occupant_FirstName_Range",
                      &TQVRptCemPlotFilterCriteriaExec::Occupant_FirstName_Range),
    rtl::ReadOnlyProp("Contact_LastName_Range",
                      &TQVRptCemPlotFilterCriteriaExec::Contact_LastName_Range),
    rtl::ReadOnlyProp("Contact_FirstName_Range",
                      &TQVRptCemPlotFilterCriteriaExec::Contact_FirstName_Range),
    rtl::ReadOnlyProp("Deed_Number_Range", &TQVRptCemPlotFilterCriteriaExec::Deed_Number_Range),
    rtl::ReadOnlyProp("Occupant_Is_a_Veteran",
                      &TQVRptCemPlotFilterCriteriaExec::Occupant_Is_a_Veteran),
    rtl::ReadOnlyProp("Occupant_Is_Resident",
                      &TQVRptCemPlotFilterCriteriaExec::Occupant_Is_Resident),
    rtl::ReadOnlyProp("Owner_Is_Resident", &TQVRptCemPlotFilterCriteriaExec::Owner_Is_Resident),
    rtl::ReadOnlyProp("Owner_Inf_Both", &TQVRptCemPlotFilterCriteriaExec::Owner_Inf_Both),
    rtl::ReadOnlyProp("Casket_Vaults", &TQVRptCemPlotFilterCriteriaExec::Casket_Vaults),
    rtl::ReadOnlyProp("Branches", &TQVRptCemPlotFilterCriteriaExec::Branches),
    rtl::ReadOnlyProp("Eras", &TQVRptCemPlotFilterCriteriaExec::Eras),
    rtl::ReadOnlyProp("BurialTypes", &TQVRptCemPlotFilterCriteriaExec::BurialTypes),
    rtl::ReadOnlyProp("Cause_of_Death", &TQVRptCemPlotFilterCriteriaExec::Cause_of_Death),
    rtl::ReadOnlyProp("Service_Items", &TQVRptCemPlotFilterCriteriaExec::Service_Items),
    rtl::ReadOnlyProp("Service_Items_Active",
                      &TQVRptCemPlotFilterCriteriaExec::Service_Items_Active),
    rtl::ReadOnlyProp("Service_Items_Paid", &TQVRptCemPlotFilterCriteriaExec::Service_Items_Paid),
    rtl::ReadOnlyProp("Purchase_Plans", &TQVRptCemPlotFilterCriteriaExec::Purchase_Plans),
    rtl::ReadOnlyProp("Memorial_Companies", &TQVRptCemPlotFilterCriteriaExec::Memorial_Companies),
    rtl::ReadOnlyProp("Perpetual_Care_Plans",
                      &TQVRptCemPlotFilterCriteriaExec::Perpetual_Care_Plans),
    rtl::ReadOnlyProp("Memorial_Types", &TQVRptCemPlotFilterCriteriaExec::Memorial_Types),
    rtl::ReadOnlyProp("Manufacturer", &TQVRptCemPlotFilterCriteriaExec::Manufacturer),
    rtl::ReadOnlyProp("Material", &TQVRptCemPlotFilterCriteriaExec::Material),
    rtl::ReadOnlyProp("Date_Placed_Range", &TQVRptCemPlotFilterCriteriaExec::Date_Placed_Range),
    rtl::ReadOnlyProp("Purchase_Date_Range", &TQVRptCemPlotFilterCriteriaExec::Purchase_Date_Range),
    rtl::ReadOnlyProp("Payment_Date_Range", &TQVRptCemPlotFilterCriteriaExec::Payment_Date_Range),
    rtl::ReadOnlyProp("Note_Categories", &TQVRptCemPlotFilterCriteriaExec::Note_Categories),
    rtl::ReadOnlyProp("User_Name", &TQVRptCemPlotFilterCriteriaExec::User_Name),
    rtl::ReadOnlyProp("Word_Or_Phrase_Any", &TQVRptCemPlotFilterCriteriaExec::Word_Or_Phrase_Any),
    rtl::ReadOnlyProp("Word_Or_Phrase_All", &TQVRptCemPlotFilterCriteriaExec::Word_Or_Phrase_All),
    rtl::ReadOnlyProp("Note_Create_Date_Range",
                      &TQVRptCemPlotFilterCriteriaExec::Note_Create_Date_Range),
    rtl::ReadOnlyProp("Note_Edit_Date_Range",
                      &TQVRptCemPlotFilterCriteriaExec::Note_Edit_Date_Range),
    rtl::ReadOnlyProp("Note_Date_Range", &TQVRptCemPlotFilterCriteriaExec::Note_Date_Range),
    rtl::ReadOnlyProp("Alert", &TQVRptCemPlotFilterCriteriaExec::Alert),
    rtl::ReadOnlyProp("Secured", &TQVRptCemPlotFilterCriteriaExec::Secured))

}  // namespace cem::reports
