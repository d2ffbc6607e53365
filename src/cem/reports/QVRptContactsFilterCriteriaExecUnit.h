// The printed description of the filter chosen for contacts reports: one
// published read-only text per criterion, computed from the filter dialog's
// screen-contents lines each time it is read, empty when the user left the
// criterion out. The report filters list the non-empty ones under their
// property names, in declaration order, so names and order are the captions
// of the printed list. Owns its copy of the lines; one thread at a time.
#pragma once

#include <functional>
#include <string>

#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace cem::reports {

class TQVRptCemContactsFilterCriteriaExec : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TQVRptCemContactsFilterCriteriaExec)

 public:
  TQVRptCemContactsFilterCriteriaExec() = default;
  TQVRptCemContactsFilterCriteriaExec(const TQVRptCemContactsFilterCriteriaExec&) = delete;
  TQVRptCemContactsFilterCriteriaExec& operator=(const TQVRptCemContactsFilterCriteriaExec&) =
      delete;

  const rtl::TStringList& FilterList() const { return FFilterList; }
  // Replaces the lines with a copy of `lines`.
  void SetFilterList(const rtl::TStringList& lines);
  // Adds the user-defined-field criteria to `add_line(name, value)`: the
  // four text fields, the four numeric fields, then the four date ranges;
  // each caption comes from `UDFLabels` ("UDA1" ...) with ":" appended when
  // it is not blank. A date range goes only when its begin or end is given,
  // as the untrimmed begin + " to " + end. The caller's `add_line` decides
  // what a blank name or value does.
  void SaveUDFFilterValues(
      const rtl::TStringList& UDFLabels,
      const std::function<void(const std::string&, const std::string&)>& add_line) const;

  std::string Last_Name_Range() const;
  std::string First_Name_Range() const;
  std::string Deed_Number_Range() const;
  std::string Date_of_Deed_Range() const;
  std::string Purchase_Date_Range() const;
  std::string Payment_Date_Range() const;
  std::string Sales_Agents() const;
  std::string Roles() const;
  std::string Email_Address() const;
  std::string Resident() const;
  std::string Contact_Status() const;
  std::string Former_Name() const;
  std::string Cemeteries() const;
  std::string Location_Range() const;
  std::string Owner() const;
  std::string Reserved() const;
  std::string Interested_Party() const;
  std::string Service_Item_Cemeteries() const;
  std::string Service_Location_Range() const;
  std::string Service_Items() const;
  std::string Note_Categories() const;
  std::string User_Name() const;
  std::string Word_Or_Phrase_Any() const;
  std::string Word_Or_Phrase_All() const;
  std::string Note_Create_Date_Range() const;
  std::string Note_Edit_Date_Range() const;
  std::string Note_Date_Range() const;
  std::string Alert() const;
  std::string Secured() const;

 private:
  // Owner, reserved and interested-party criteria only mean something when
  // the user said where the graves are.
  bool GravesChosen() const;

 private:
  rtl::TStringList FFilterList;
};

}  // namespace cem::reports
