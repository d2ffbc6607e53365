// The printed description of the filter chosen for occupant reports: one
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

class TQVRptCemOccFilterCriteriaExec : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TQVRptCemOccFilterCriteriaExec)

 public:
  TQVRptCemOccFilterCriteriaExec() = default;
  TQVRptCemOccFilterCriteriaExec(const TQVRptCemOccFilterCriteriaExec&) = delete;
  TQVRptCemOccFilterCriteriaExec& operator=(const TQVRptCemOccFilterCriteriaExec&) = delete;

  const rtl::TStringList& FilterList() const { return FFilterList; }
  // Replaces the lines with a copy of `lines`.
  void SetFilterList(const rtl::TStringList& lines);

  std::string Last_Name_Range() const;
  std::string First_Name_Range() const;
  std::string Date_Of_Burial_Range() const;
  std::string Date_Of_Death_Range() const;
  std::string Cemetery() const;
  std::string Location_Range() const;
  std::string Genders() const;
  std::string Relationships() const;
  std::string Branches() const;
  std::string Ethnic_Backgrounds() const;
  std::string Eras() const;
  std::string Resident() const;
  std::string Veteran() const;
  std::string Indigent() const;
  std::string Former_Name() const;
  std::string Former_City() const;
  std::string Former_State() const;
  std::string Former_ZipCode() const;
  std::string Birth_Date_Range() const;
  std::string Birth_Place() const;
  std::string Birth_State() const;
  std::string Mothers_Maiden_Name() const;
  std::string Mothers_Mother() const;
  std::string Mothers_Father() const;
  std::string FathersName() const;
  std::string FathersMother() const;
  std::string FathersFather() const;
  std::string Spouse() const;
  std::string Children() const;
  std::string Siblings() const;
  std::string Relatives() const;
  std::string Genealogy_Notes() const;
  std::string Cause_of_Death() const;
  std::string Faith_Establishments() const;
  std::string Funeral_Homes() const;
  std::string Burial_Types() const;
  std::string Sextons() const;
  std::string Casket_Vaults() const;
  std::string Death_CertNbr() const;
  std::string Burial_PermitNbr() const;
  std::string Trans_PermitNbr() const;
  std::string Owner_Name() const;
  std::string Deed_Number() const;
  std::string Interested_Party() const;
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
  rtl::TStringList FFilterList;
};

}  // namespace cem::reports
