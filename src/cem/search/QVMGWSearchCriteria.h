// Criteria of the grave lists, the map and the grave reports.
//
// `TQVMGWSearchCriteria` holds what the graves filter collects about graves,
// their deeds, owners, reserved names, occupants, memorials, service items,
// user-defined fields and notes, and turns it into a where text and a join
// text over the grave list view qv_list_cemplot, or over any source that has
// the grave columns under a given alias (the report procedures use cemplot).
// It keeps an explicit list of graves that are shown whatever the other
// criteria say. Building the where text sets the join flags that the join
// text reads, so the where text is always built first. One thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cem/search/CEMSearchCriteria.h"
#include "cem/search/QVNoteSearchCriteria.h"

namespace cem {

class TStorage;

// The five location levels of one grave, as the grave list stores them.
struct TGrave {
  std::string FLevel1, FLevel2, FLevel3, FLevel4, FLevel5;
};

class TGraveList {
 public:
  TGraveList() = default;
  TGraveList(const TGraveList&) = delete;
  TGraveList& operator=(const TGraveList&) = delete;

  // Takes and appends `grave` (nothing for null). The list owns its graves,
  // so one grave object cannot be listed twice.
  void Add(std::unique_ptr<TGrave> grave) {
    if (grave) FGraves.push_back(std::move(grave));
  }
  // Appends a new grave (no check for an equal one).
  void Add(std::string l1, std::string l2, std::string l3, std::string l4, std::string l5);
  // Replaces the graves by copies of the other list's, in order.
  void Assign(const TGraveList& other);
  void Clear() { FGraves.clear(); }
  int Count() const { return static_cast<int>(FGraves.size()); }
  // The grave at index, nullptr outside 0 .. Count - 1.
  const TGrave* Items(int index) const;

 private:
  std::vector<std::unique_ptr<TGrave>> FGraves;
};

class TQVMGWSearchCriteria : public TCEMSearchCriteria {
  RTL_DECLARE_CLASS(TQVMGWSearchCriteria)

  // Holds zero values (dates 0, Active and Paid qvYes) until Clear,
  // SetDefaultFilter or Assign.
  TQVMGWSearchCriteria();

  // Texts empty, dates blank, flags false, Active and Paid qvAll, graves
  // and notes cleared; GeoIds and PlotGeoIds keep their values.
  void Clear();
  // Clear, then the primary cemetery when the options say filters start with it.
  void SetDefaultFilter();
  // Copies every criterion, the geo ids, the graves and the note criteria.
  void Assign(const rtl::TPersistent* source) override;
  void AddGraveToWhereClause(std::string l1, std::string l2, std::string l3, std::string l4,
                             std::string l5);

  // The where text, then the join text, for the alias; both traced.
  // skip_deed_join leaves out the join to CEMDEED for a base query that has it.
  void GetWhereAndJoin(std::string_view table_alias, std::string& where_sql, std::string& join_sql,
                       bool skip_deed_join);
  static std::string GetFrom() { return " from qv_list_cemplot "; }
  // The number of graves of qv_list_cemplot that the criteria select, read on
  // a transaction of its own of `store` (the global store when null).
  int RecordCountIs(TStorage* store = nullptr);
  // The condition that positions a list at a location (unqualified columns).
  static std::string GetBeginningLocationSQL(std::string_view code, std::string_view l2,
                                             std::string_view l3, std::string_view l4,
                                             std::string_view l5);
  // The service-item condition of the report detail tables.
  std::string ServiceItemSQL() const;

  TQVNoteSearchCriteria* NoteSearchCriteria() const { return FNoteSearchCriteria.get(); }
  const TGraveList& GraveList() const { return FGraveList; }

  std::string CemeteryCode, Status, CemRangeSQL, StatusList;
  rtl::TDateTime BeginStatusDate = 0, EndStatusDate = 0;
  std::string SiteTypeList, BeginOccLastName, EndOccLastName;
  std::string BeginRsvdLastName, EndRsvdLastName, BeginRsvdFirstName, EndRsvdFirstName;
  std::string BeginOccFirstName, EndOccFirstName;
  std::string BeginContactLastname, EndContactLastname, BeginContactFirstname, EndContactFirstname;
  std::string BeginDeedNbr, EndDeedNbr;
  bool Veteran = false, Resident = false, OccResident = false;
  std::string CasketVaultList, BranchesList, ErasList, BurialTypesList, OccCauseofDeath;
  std::string ServiceItemsList;
  zin::TQVYesNoAll Active = zin::TQVYesNoAll::qvYes, Paid = zin::TQVYesNoAll::qvYes;
  std::string PurchasePlanList, MemorialCompanyList, PerpCarePlanList, MemorialTypesList;
  std::string Manufacturer, Material;
  rtl::TDateTime BeginDatePlaced = 0, EndDatePlaced = 0;
  rtl::TDateTime BeginPurchaseDate = 0, EndPurchaseDate = 0;
  rtl::TDateTime BeginPaymentDate = 0, EndPaymentDate = 0;
  std::string GraveUDFSQL, GraveUDFDateSQL, DeedUDFSQL, DeedUDFDateSQL, OccUDFSQL;
  // Not published: GIS geo ids and map plot geo ids (comma-separated).
  std::string GeoIds, PlotGeoIds;

 private:
  std::string GetWhere(std::string_view table_alias);
  std::string GetJoin(std::string_view table_alias, bool skip_deed_join);

  bool FJoinToCemOcc = false;
  bool FJoinToQvContacts = false;
  bool FJoinToDeeds = false;
  bool FJoinToDeedsForContactsSP = false;
  bool FJoinForRsvdNamesSP = false;
  bool FJoinToServiceItemSP = false;
  bool FJoinToGeoIds = false;
  bool FJoinToPlotGeoIds = false;
  TGraveList FGraveList;
  std::unique_ptr<TQVNoteSearchCriteria> FNoteSearchCriteria;
};

// Runs "select count(*) ..." on a new transaction and query of the store and
// returns the first column; the transaction is committed whatever happens.
int CountOn(TStorage& store, const std::string& sql);

}  // namespace cem
