// Criteria of the occupant lists and reports.
//
// `TQVMOWSearchCriteria` turns what the occupants filter collects (names,
// dates, interment numbers, code lists, genealogy texts, certificate and
// permit numbers, the owning contact, the deed, an interested party, notes
// and user-defined fields) into a where text and a join text over the
// occupant list view qv_list_cemocc or any source with the occupant columns
// under an alias. It also keeps a list of occupant keys that the texts do not
// read. One thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cem/search/CEMSearchCriteria.h"
#include "cem/search/QVNoteSearchCriteria.h"

namespace cem {

class TStorage;

enum class TOccSearch { osVeteran, osAll };
enum class TQVSearchType { stContains, stStartsWith };

struct TOcc {
  std::string FOccCemCode;
  int FOccIDNbr = 0;
  int FOccLevel = 0;
};

class TOccList {
 public:
  TOccList() = default;
  TOccList(const TOccList&) = delete;
  TOccList& operator=(const TOccList&) = delete;

  // Takes and appends `occ` (nothing for null). The list owns its items, so
  // one occupant object cannot be listed twice.
  void Add(std::unique_ptr<TOcc> occ) {
    if (occ) FOccs.push_back(std::move(occ));
  }
  // Appends a new occupant key (no check for an equal one).
  void Add(std::string occ_cem_code, int occ_id_nbr, int occ_level);
  void Assign(const TOccList& other);
  int Count() const { return static_cast<int>(FOccs.size()); }
  const TOcc* Items(int index) const;

 private:
  std::vector<std::unique_ptr<TOcc>> FOccs;
};

class TQVMOWSearchCriteria : public TCEMSearchCriteria {
  RTL_DECLARE_CLASS(TQVMOWSearchCriteria)

  // Holds zero values until Clear or Assign.
  TQVMOWSearchCriteria();

  // Texts empty, dates blank, flags false, OccSearch osAll, SearchType
  // stStartsWith, OwnerContactID and IntPartyID -1, notes cleared; the
  // occupant list is left as it is.
  void Clear();
  void SetDefaultFilter() { Clear(); }
  void Assign(const rtl::TPersistent* source) override;
  void AddOccToWhereClause(std::string occ_cem_code, int occ_id_nbr, int occ_level);

  // The where text, then the join text, for the alias. The where build may
  // shorten FormerZipCode typed with a trailing "-" to its first part.
  void GetWhereAndJoin(std::string_view table_alias, std::string& where_sql, std::string& join_sql);
  std::string GetWhere(std::string_view table_alias);
  std::string GetJoin(std::string_view table_alias);
  static std::string GetFrom() { return " from qv_list_cemocc "; }
  // The number of occupants of qv_list_cemocc selected (the global store when null).
  int RecordCountIs(TStorage* store = nullptr);

  TQVNoteSearchCriteria* NoteSearchCriteria() const { return FNoteSearchCriteria.get(); }
  const TOccList& OccList() const { return FOccList; }

  std::string CemeteryCode, LastName, FirstName;
  TOccSearch OccSearch = TOccSearch::osVeteran;
  std::string BeginOccLname, EndOccLname, BeginOccFName, EndOccFName;
  rtl::TDateTime BeginOccDateofBurial = 0, EndOccDateofBurial = 0;
  rtl::TDateTime BeginOccDod = 0, EndOccDod = 0;
  std::string BeginIntNbr, EndIntNbr, CemRangeSQL;
  std::string GenderList, RelationshipList, BranchesList, EthnicList, ErasList;
  bool Resident = false, Veteran = false, Indigent = false;
  std::string FormerName, FormerCity, FormerState, FormerZipCode;
  rtl::TDateTime BeginOccDob = 0, EndOccDob = 0;
  std::string BirthPlace, BirthState;
  std::string MothersMaidenName, MothersMother, MothersFather, FathersName, FathersMother,
      FathersFather, Spouse, Children, Siblings, Relatives, GenealogyNotes;
  TQVSearchType SearchType = TQVSearchType::stContains;
  std::string OccCauseofDeath;
  std::string FaithEstList, FuneralHomeList, BurialTypeList, SextonsList, CasketVaultList;
  std::string DeathCertNbr, BurialPermitNbr, TransPermitNbr, OwnerName;
  int OwnerContactID = 0;
  std::string DeedNbr;
  int IntPartyID = 0;
  std::string UDFSQL;

 private:
  TOccList FOccList;
  std::unique_ptr<TQVNoteSearchCriteria> FNoteSearchCriteria;
};

}  // namespace cem
