// Criteria of the address book (contacts) lists and reports.
//
// `TQVMCWSearchCriteria` turns what the contacts filter collects (names,
// roles, deeds and their dates, sales agents, e-mail, residency, living or
// deceased, former names, the graves a contact is linked to, service plans,
// duplicates, notes and user-defined fields) into a where text and a join
// text over qv_list_qv_contacts or any source with the contact columns under
// an alias, and a separate condition for the service-plan report details.
// It keeps explicit contact ids shown whatever the other criteria say.
// Building the where text sets the join switches the join text reads.
// One thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cem/search/CEMSearchCriteria.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "rtl/StringList.h"

namespace cem {

class TStorage;

enum class TQVContactStatus { csAll, csLiving, csDeceased };
enum class TQVGraveLocationType { gltOwner, gltReserved, gltIntParty, gltNone };

class TQVMCWSearchCriteria : public TCEMSearchCriteria {
  RTL_DECLARE_CLASS(TQVMCWSearchCriteria)

  // Holds zero values until Clear or Assign.
  TQVMCWSearchCriteria();

  void Clear();
  void SetDefaultFilter() { Clear(); }
  void Assign(const rtl::TPersistent* source) override;
  void AddIDToWhereClause(int id);

  std::string GetWhere(std::string_view table_alias);
  std::string GetJoin(std::string_view table_alias);
  // Where, then join; both traced.
  void GetWhereAndJoin(std::string_view table_alias, std::string& where_sql,
                       std::string& join_sql);
  std::string GetServicePlanSQL(std::string_view table_alias) const;
  static std::string GetFrom() { return " from qv_list_qv_contacts "; }
  int RecordCountIs(TStorage* store = nullptr);

  TQVNoteSearchCriteria* NoteSearchCriteria() const { return FNoteSearchCriteria.get(); }

  std::string LastName, FirstName;
  int RoleID = 0;
  std::string DeedNbr, BeginLastName, EndLastName, BeginFirstName, EndFirstName;
  std::string BeginDeedNbr, EndDeedNbr;
  rtl::TDateTime BeginDateofDeed = 0, EndDateofDeed = 0, BeginPurchaseDate = 0,
                 EndPurchaseDate = 0, BeginPaymentDate = 0, EndPaymentDate = 0;
  std::string SalesAgentList;
  bool EmailAddr = false, Resident = false, ShowDuplicatesOnly = false;
  std::string RoleIDs;
  TQVContactStatus ContactStatus = TQVContactStatus::csAll;
  std::string CemRangeCemCode, CemRangeSQL;
  bool CemRangeDoJoin = false;
  std::string FormerName;
  TQVGraveLocationType GraveLocationType = TQVGraveLocationType::gltOwner;
  std::string ServPlanCemRangeSQL, ServiceItemsList;
  zin::TQVYesNoAll Active = zin::TQVYesNoAll::qvYes, Paid = zin::TQVYesNoAll::qvYes;
  std::string UDFSQL, UDFDateSQL;

 private:
  bool FJoinToOwnerProc = false;
  bool FJoinToReservedProc = false;
  bool FJoinToCareTakerProc = false;
  bool FJoinToDupProc = false;
  rtl::TStringList FIDs;
  std::unique_ptr<TQVNoteSearchCriteria> FNoteSearchCriteria;
};

}  // namespace cem
