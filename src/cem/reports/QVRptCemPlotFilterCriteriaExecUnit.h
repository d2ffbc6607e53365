// The printed description of the filter chosen for grave reports (graves, graves by owner): one
// published read-only text per criterion, computed from the filter dialog's
// screen-contents lines each time it is read, empty when the user left the
// criterion out. The report filters list the non-empty ones under their
// property names, in declaration order, so names and order are the captions
// of the printed list. Owns its copy of the lines; one thread at a time.
#pragma once

#include <string>

#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace cem::reports {

class TQVRptCemPlotFilterCriteriaExec : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TQVRptCemPlotFilterCriteriaExec)

 public:
  TQVRptCemPlotFilterCriteriaExec() = default;
  TQVRptCemPlotFilterCriteriaExec(const TQVRptCemPlotFilterCriteriaExec&) = delete;
  TQVRptCemPlotFilterCriteriaExec& operator=(const TQVRptCemPlotFilterCriteriaExec&) = delete;

  const rtl::TStringList& FilterList() const { return FFilterList; }
  // Replaces the lines with a copy of `lines`.
  void SetFilterList(const rtl::TStringList& lines);

  std::string Cemetery() const;
  std::string Location_Range() const;
  std::string Grave_Status() const;
  std::string Status_Date_Range() const;
  std::string Grave_Types() const;
  std::string Occupant_LastName_Range() const;
  std::string Occupant_FirstName_Range() const;
  std::string Contact_LastName_Range() const;
  std::string Contact_FirstName_Range() const;
  std::string Deed_Number_Range() const;
  std::string Occupant_Is_a_Veteran() const;
  std::string Occupant_Is_Resident() const;
  std::string Owner_Is_Resident() const;
  std::string Owner_Inf_Both() const;
  std::string Casket_Vaults() const;
  std::string Branches() const;
  std::string Eras() const;
  std::string BurialTypes() const;
  std::string Cause_of_Death() const;
  std::string Service_Items() const;
  std::string Service_Items_Active() const;
  std::string Service_Items_Paid() const;
  std::string Purchase_Plans() const;
  std::string Memorial_Companies() const;
  std::string Perpetual_Care_Plans() const;
  std::string Memorial_Types() const;
  std::string Manufacturer() const;
  std::string Material() const;
  std::string Date_Placed_Range() const;
  std::string Purchase_Date_Range() const;
  std::string Payment_Date_Range() const;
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
  // "Yes" for 0, "No" for 1, else empty (also for a value that is no number).
  static std::string ZeroYesOneNo(const std::string& value);

 private:
  rtl::TStringList FFilterList;
};

}  // namespace cem::reports
