/*
 * Answers each printed criterion of a contacts report by looking up one or two named lines in the
 * dialog's saved screen contents. `SetFilterList` has to run first; after that nothing is cached,
 * so the getters can be called in whatever order. Most getters only choose the line names and
 * leave the reading to the `filter_readings` helpers, while the three grave-relation texts first
 * pass through `GravesChosen`. The registration at the end publishes the getters to code that
 * lists properties by name. User-defined fields take a separate path, `SaveUDFFilterValues`,
 * because their captions are data and cannot be property names.
 */
#include "cem/reports/QVRptContactsFilterCriteriaExecUnit.h"

#include "cem/reports/RptFilterReadings.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

// The getters read only `FFilterList`, so a later change to the caller's own list shows up only
// after another call.
void TQVRptCemContactsFilterCriteriaExec::SetFilterList(const rtl::TStringList& lines) {
  filter_readings::CopyLines(lines, FFilterList);
}

// One of the two is enough: a cemetery or a location range. The range is trimmed first, so one
// made only of spaces does not count as a choice. The test goes through the public getters, so
// changing what `Cemeteries` or `Location_Range` returns also changes when the owner, reserved and
// interested-party texts print.
bool TQVRptCemContactsFilterCriteriaExec::GravesChosen() const {
  return !Cemeteries().empty() || !rtl::Trim(Location_Range()).empty();
}

// "Both" in whatever letter case sets no restriction, so it reads as an empty text and the
// criterion is not listed. Another status comes back in its own spelling, since the lower-casing
// serves the comparison only.
std::string TQVRptCemContactsFilterCriteriaExec::Contact_Status() const {
  const std::string status = filter_readings::Value(FFilterList, "cbContactStatus");
  return rtl::LowerCase(status) == "both" ? std::string() : status;
}

// Reads the raw lines with `Values`, not through the helpers, so spaces around a value reach
// `add_line` unchanged. The calls follow the printed order: texts, numbers, dates.
void TQVRptCemContactsFilterCriteriaExec::SaveUDFFilterValues(
    const rtl::TStringList& UDFLabels,
    const std::function<void(const std::string&, const std::string&)>& add_line) const {
  // A label "Section" becomes "Section:". A blank or absent label gets no colon, so the receiver
  // can still recognise it as blank.
  const auto caption = [&UDFLabels](const std::string& label_name) {
    std::string text = UDFLabels.Values(label_name);
    if (!rtl::Trim(text).empty()) text += ":";
    return text;
  };
  // The number ties caption to value: for 2, the label "UDA2" goes with the line
  // "frameUDFGeneralCBALPHA2". Blank values are passed on too, so `add_line` gets four calls here
  // whatever the user filled in.
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    add_line(caption("UDA" + n), FFilterList.Values("frameUDFGeneralCBALPHA" + n));
  }
  // Numbers stay the text the user typed; nothing is parsed or reformatted. As above, blank ones
  // are passed on.
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    add_line(caption("UDN" + n), FFilterList.Values("frameUDFGeneralEDTNUMERIC" + n));
  }
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    const std::string begin = FFilterList.Values("frameDateUDFGeneralBEGINDATE" + n);
    const std::string end = FFilterList.Values("frameDateUDFGeneralENDDATE" + n);
    // Two blank ends must be skipped here: joined they would give " to ", which is no longer
    // blank, and `add_line` could not tell that nothing was chosen. One end is enough, so a begin
    // of "5" with no end gives "5 to ".
    if (rtl::Trim(begin).empty() && rtl::Trim(end).empty()) continue;
    add_line(caption("UDD" + n), begin + " to " + end);
  }
}
std::string TQVRptCemContactsFilterCriteriaExec::Last_Name_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginLastName", "edtEndLastName");
}
std::string TQVRptCemContactsFilterCriteriaExec::First_Name_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginFirstName", "edtEndFirstName");
}
std::string TQVRptCemContactsFilterCriteriaExec::Deed_Number_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginDeedNbr", "edtEndDeedNbr");
}
std::string TQVRptCemContactsFilterCriteriaExec::Date_of_Deed_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginDeedDate", "edtEndDeedDate");
}
std::string TQVRptCemContactsFilterCriteriaExec::Purchase_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginPurchaseDate", "edtEndPurchaseDate");
}
std::string TQVRptCemContactsFilterCriteriaExec::Payment_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginPayDate", "edtEndPayDate");
}
std::string TQVRptCemContactsFilterCriteriaExec::Sales_Agents() const {
  return filter_readings::Value(FFilterList, "SALESAGENTNAMES");
}
std::string TQVRptCemContactsFilterCriteriaExec::Roles() const {
  return filter_readings::Value(FFilterList, "ROLENAMES");
}
std::string TQVRptCemContactsFilterCriteriaExec::Email_Address() const {
  return filter_readings::Flag(FFilterList, "ckbEmailAddress");
}
std::string TQVRptCemContactsFilterCriteriaExec::Resident() const {
  return filter_readings::Flag(FFilterList, "ckbResident");
}
std::string TQVRptCemContactsFilterCriteriaExec::Former_Name() const {
  return filter_readings::Value(FFilterList, "edtFormerName");
}
// This is the cemetery of the graves and counts for `GravesChosen`. The cemetery of the service
// items has its own line and getter.
std::string TQVRptCemContactsFilterCriteriaExec::Cemeteries() const {
  return filter_readings::Value(FFilterList, "GRAVECEMNAME");
}
std::string TQVRptCemContactsFilterCriteriaExec::Location_Range() const {
  return filter_readings::RangeOf(FFilterList, "BEGGRAVECEMLOC", "ENDGRAVECEMLOC");
}
// Empty without a cemetery or location range, even when the "RBOWNER" line is set. `Reserved` and
// `Interested_Party` follow the same rule with their own lines.
std::string TQVRptCemContactsFilterCriteriaExec::Owner() const {
  return GravesChosen() ? filter_readings::Flag(FFilterList, "RBOWNER") : std::string();
}
std::string TQVRptCemContactsFilterCriteriaExec::Reserved() const {
  return GravesChosen() ? filter_readings::Flag(FFilterList, "RBRESERVED") : std::string();
}
std::string TQVRptCemContactsFilterCriteriaExec::Interested_Party() const {
  return GravesChosen() ? filter_readings::Flag(FFilterList, "RBINTERESTEDPARTY") : std::string();
}
// Reads "SERVCEMNAME", not the graves' "GRAVECEMNAME", so choosing only a service item cemetery
// does not bring out the owner, reserved or interested-party texts.
std::string TQVRptCemContactsFilterCriteriaExec::Service_Item_Cemeteries() const {
  return filter_readings::Value(FFilterList, "SERVCEMNAME");
}
std::string TQVRptCemContactsFilterCriteriaExec::Service_Location_Range() const {
  return filter_readings::RangeOf(FFilterList, "BEGSERVCEMLOC", "ENDSERVCEMLOC");
}
std::string TQVRptCemContactsFilterCriteriaExec::Service_Items() const {
  return filter_readings::Value(FFilterList, "SITEMNAMES");
}
std::string TQVRptCemContactsFilterCriteriaExec::Note_Categories() const {
  return filter_readings::Value(FFilterList, "NOTECATCODES");
}
std::string TQVRptCemContactsFilterCriteriaExec::User_Name() const {
  return filter_readings::Value(FFilterList, "cbUserName");
}
// This getter and `Word_Or_Phrase_All` differ only in the match button they name; the helper is
// the same.
std::string TQVRptCemContactsFilterCriteriaExec::Word_Or_Phrase_Any() const {
  return filter_readings::Words(FFilterList, "rbMatchAny");
}
std::string TQVRptCemContactsFilterCriteriaExec::Word_Or_Phrase_All() const {
  return filter_readings::Words(FFilterList, "rbMatchAll");
}
// Creation, edit and note dates each have their own pair of lines, so one range can be printed
// without the others.
std::string TQVRptCemContactsFilterCriteriaExec::Note_Create_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteCreateDate", "edtEndNoteCreateDate");
}
std::string TQVRptCemContactsFilterCriteriaExec::Note_Edit_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteEditDate", "edtEndNoteEditDate");
}
std::string TQVRptCemContactsFilterCriteriaExec::Note_Date_Range() const {
  return filter_readings::RangeOf(FFilterList, "edtBeginNoteDate", "edtEndNoteDate");
}
// The yes and no buttons are separate lines, so both names are handed over. `Secured` works the
// same way.
std::string TQVRptCemContactsFilterCriteriaExec::Alert() const {
  return filter_readings::YesNo(FFilterList, "rbAlertYes", "rbAlertNo");
}
std::string TQVRptCemContactsFilterCriteriaExec::Secured() const {
  return filter_readings::YesNo(FFilterList, "rbSecuredYes", "rbSecuredNo");
}

// A new getter needs an entry here as well: without one it still compiles, but property listing
// does not find it. Each entry pairs a name with a member function by hand, so a wrong pairing of
// two getters also compiles and prints one criterion under the caption of another.
RTL_IMPLEMENT_CLASS(
    TQVRptCemContactsFilterCriteriaExec, rtl::TPersistent,
    rtl::ReadOnlyProp("Last_Name_Range", &TQVRptCemContactsFilterCriteriaExec::Last_Name_Range),
    rtl::ReadOnlyProp("First_Name_Range", &TQVRptCemContactsFilterCriteriaExec::First_Name_Range),
    rtl::ReadOnlyProp("Deed_Number_Range", &TQVRptCemContactsFilterCriteriaExec::Deed_Number_Range),
    rtl::ReadOnlyProp("Date_of_Deed_Range",
                      &TQVRptCemContactsFilterCriteriaExec::Date_of_Deed_Range),
    rtl::ReadOnlyProp("Purchase_Date_Range",
                      &TQVRptCemContactsFilterCriteriaExec::Purchase_Date_Range),
    rtl::ReadOnlyProp("Payment_Date_Range",
                      &TQVRptCemContactsFilterCriteriaExec::Payment_Date_Range),
    rtl::ReadOnlyProp("Sales_Agents", &TQVRptCemContactsFilterCriteriaExec::Sales_Agents),
    rtl::ReadOnlyProp("Roles", &TQVRptCemContactsFilterCriteriaExec::Roles),
    rtl::ReadOnlyProp("Email_Address", &TQVRptCemContactsFilterCriteriaExec::Email_Address),
    rtl::ReadOnlyProp("Resident", &TQVRptCemContactsFilterCriteriaExec::Resident),
    rtl::ReadOnlyProp("Contact_Status", &TQVRptCemContactsFilterCriteriaExec::Contact_Status),
    rtl::ReadOnlyProp("Former_Name", &TQVRptCemContactsFilterCriteriaExec::Former_Name),
    rtl::ReadOnlyProp("Cemeteries", &TQVRptCemContactsFilterCriteriaExec::Cemeteries),
    rtl::ReadOnlyProp("Location_Range", &TQVRptCemContactsFilterCriteriaExec::Location_Range),
    rtl::ReadOnlyProp("Owner", &TQVRptCemContactsFilterCriteriaExec::Owner),
    rtl::ReadOnlyProp("Reserved", &TQVRptCemContactsFilterCriteriaExec::Reserved),
    rtl::ReadOnlyProp("Interested_Party", &TQVRptCemContactsFilterCriteriaExec::Interested_Party),
    rtl::ReadOnlyProp("Service_Item_Cemeteries",
                      &TQVRptCemContactsFilterCriteriaExec::Service_Item_Cemeteries),
    rtl::ReadOnlyProp("Service_Location_Range",
                      &TQVRptCemContactsFilterCriteriaExec::Service_Location_Range),
    rtl::ReadOnlyProp("Service_Items", &TQVRptCemContactsFilterCriteriaExec::Service_Items),
    rtl::ReadOnlyProp("Note_Categories", &TQVRptCemContactsFilterCriteriaExec::Note_Categories),
    rtl::ReadOnlyProp("User_Name", &TQVRptCemContactsFilterCriteriaExec::User_Name),
    rtl::ReadOnlyProp("Word_Or_Phrase_Any",
                      &TQVRptCemContactsFilterCriteriaExec::Word_Or_Phrase_Any),
    rtl::ReadOnlyProp("Word_Or_Phrase_All",
                      &TQVRptCemContactsFilterCriteriaExec::Word_Or_Phrase_All),
    rtl::ReadOnlyProp("Note_Create_Date_Range",
                      &TQVRptCemContactsFilterCriteriaExec::Note_Create_Date_Range),
    rtl::ReadOnlyProp("Note_Edit_Date_Range",
                      &TQVRptCemContactsFilterCriteriaExec::Note_Edit_Date_Range),
    rtl::ReadOnlyProp("Note_Date_Range", &TQVRptCemContactsFilterCriteriaExec::Note_Date_Range),
    rtl::ReadOnlyProp("Alert", &TQVRptCemContactsFilterCriteriaExec::Alert),
    rtl::ReadOnlyProp("Secured", &TQVRptCemContactsFilterCriteriaExec::Secured))

}  // namespace cem::reports
