// The occupant business object: one CEMOCC row (a person interred in a
// grave), key (OccCemCode, OccIDNbr, OccLevel).
//
// `TCEMoc` is the entry class of CEMOCC in the desktop. It adds finders that
// look in the global store's working cache before they query; computed
// texts and Booleans for binding ('Y'/'N' flags compare the upper-case
// letter exactly); twelve date properties whose setters clear the matching
// estimated flag when the date is blanked; the interment number and level
// description in their stored forms; the names in sort and mailing form;
// and the occupant's web links and notes as lists built on first read
// (owned by the store, mirrored into its working cache). The memorial page
// address is also offered for any CEMOCC row, since the exporter's rows are
// of another class.
//
// `TZinPKInfo` and `TCEMOccPKInfo` describe a primary key as SQL condition
// text. The publisher, when attached, is borrowed. Rows belong to their list
// or to the store's caches. One thread, the store's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cem/ddl/CemoccModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMocColumns.h"
#include "rtl/ClassInfo.h"

namespace zin {
class TZINUIPublisher;
}  // namespace zin

namespace cem {

class TCEMSetup;
class TQvNotes;
class TQvOccupantLinks;
class TStorage;

// A primary key as SQL condition text.
class TZinPKInfo {
 public:
  explicit TZinPKInfo(std::string sql) : FKey(std::move(sql)) {}
  virtual ~TZinPKInfo() = default;
  virtual std::string ToString() const { return FKey; }

 private:
  std::string FKey;
};

// The key of one occupant.
class TCEMOccPKInfo : public TZinPKInfo {
 public:
  TCEMOccPKInfo(std::string cemetery_code, std::int32_t id_number, std::int32_t level)
      : TZinPKInfo(""),
        FIdNumber(id_number),
        FLevel(level),
        FCemetryCode(std::move(cemetery_code)) {}

  const std::string& CemeteryCode() const { return FCemetryCode; }
  std::int32_t IdNumber() const { return FIdNumber; }
  std::int32_t Level() const { return FLevel; }
  const std::string& OccupantSortName() const { return FOccupantSortName; }
  void SetOccupantSortName(std::string name) { FOccupantSortName = std::move(name); }
  // "OccCemCode = '<code>' and OccIDNbr = <n> and OccLevel = <n>".
  std::string ToString() const override;

 private:
  std::int32_t FIdNumber;
  std::int32_t FLevel;
  std::string FCemetryCode;
  std::string FOccupantSortName;
};

class TCEMoc : public CEMocColumns {
  RTL_DECLARE_CLASS(TCEMoc)

  TCEMoc() = default;

  // Finders: working cache first, then the database; nullptr when none.
  // For the search, report and remote-registry code, which has no store at
  // hand yet: the same on the default store.
  static TCEMoc* FindByPK(const std::string& occ_cem_code, std::int32_t occ_id_nbr,
                          std::int32_t occ_level);
  static TCEMoc* FindByPK(TStorage& store, const std::string& occ_cem_code, std::int32_t occ_id_nbr,
                          std::int32_t occ_level);
  // Any level of that occupancy number (exact code).
  static TCEMoc* FindByCodeandID(TStorage& store, const std::string& occ_cem_code,
                                 std::int32_t occ_id_nbr);
  static TCEMoc* FindByOccID(TStorage& store, std::int32_t occupant_id);

  zin::TZINUIPublisher* Publisher() const { return FPublisher; }
  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }
  TMode Mode() const { return FMode; }
  void SetMode(TMode mode) { FMode = mode; }

  // Fills the key and location of a new occupant (levels 2 to 5 packed).
  void SetNewRecordData(const std::string& code, const std::string& l1, const std::string& l2,
                        const std::string& l3, const std::string& l4, const std::string& l5,
                        const std::string& occ_lvl_desc, std::int32_t occ_id, std::int32_t occ_lvl);
  // OCCSORTNAME, OCCMAILINGNAME or INTERMENTNUMBERSTR (any case); else empty.
  std::string GetFldValue(const std::string& fld_name) const;

  // Dates whose setters clear the matching estimated flag when blanked.
  rtl::TDateTime GetOccdobStr() const { return GetOccdob(); }
  void SetOccdobStr(rtl::TDateTime value);
  rtl::TDateTime GetOccdodStr() const { return GetOccdod(); }
  void SetOccdodStr(rtl::TDateTime value);
  rtl::TDateTime GetOccdateofburialStr() const { return GetOccdateofburial(); }
  void SetOccdateofburialStr(rtl::TDateTime value);
  rtl::TDateTime GetCremationDateStr() const { return GetCremationDate(); }
  void SetCremationDateStr(rtl::TDateTime value);
  // N from 1 to 8.
  rtl::TDateTime GetUddStr(int n) const;
  void SetUddStr(int n, rtl::TDateTime value);

  bool GetIsVeteran() const { return YNFlag(GetOccveteran(), YNLetters::kUpper); }
  // Off: clears the service branch and era (read-only while a publisher is
  // attached); on: makes them editable again.
  void SetIsVeteran(bool value);

  std::string GetAgeStr() const;
  void SetAgeStr(const std::string& value) { SetAge(value); }
  std::string GetSexStr() const;
  void SetSexStr(const std::string& value);
  std::string GetOccLevelStr() const;
  void SetOccLevelStr(const std::string& value);
  std::string GetOccLevelDescr() const;
  void SetOccLevelDescr(const std::string& value);
  std::string GetIntermentNumberStr() const;
  void SetIntermentNumberStr(const std::string& value);
  std::string GetOstrelURLStr() const { return GetOstrelURLStr(*this); }
  void SetOstrelURLStr(const std::string& value) { SetOstrelurl(value); }
  // The memorial page address of any CEMOCC row; empty for the NULL text.
  static std::string GetOstrelURLStr(const TCustomCemocc& occupant);

  std::string GetOccMailingName() const;
  std::string GetOccSortName() const;
  std::string GetSortNameUpper() const;
  std::string GetLocation() const;
  std::string GetOccLocationNoUnp() const;
  TCEMSetup* GetCemCf() const;
  std::string GetBurialTypeName() const;
  std::string GetServiceBranchName() const;
  // The owner names of the grave the five level columns name; empty when
  // there is no such grave.
  std::string GetOwners() const;

  // The occupant's web links, read on first use (owned by the store).
  TQvOccupantLinks* GetQVOccupantLinks() const;
  void SetQVOccupantLinks(TQvOccupantLinks* links) { FQVOccupantLinks = links; }
  // The address of the first link; writing keeps only links to that address
  // (adding one when missing, none for a blank address).
  std::string GetOnlineMemorialPage() const;
  void SetOnlineMemorialPage(const std::string& value);
  // The occupant's notes in NoteOrderBy order, read on first use.
  TQvNotes* GetOccNotes() const;
  void SetOccNotes(TQvNotes* notes) { FOccNotes = notes; }
  const std::string& NoteOrderBy() const {
    return FNoteOrderBy ? *FNoteOrderBy : DefaultNoteOrderBy();
  }
  // Stores the order and reads the note list again at once.
  void SetNoteOrderBy(const std::string& order);

  // Gives a link or note added to the child lists its keys and owner columns.
  void DoNewChildItem(zin::TCustomModel* item) const;

 private:
  // The date setter rule: blanking a date on an editable row clears its flag.
  void DateSet(rtl::TDateTime old_date, rtl::TDateTime new_date,
               void (TCustomCemocc::*set_flag)(const TVx4LogicalDomain&), const char* flag);
  std::string LinksWhere() const;
  TQvNotes* ReadNotes() const;

  TMode FMode = TMode::mViewMode;
  zin::TZINUIPublisher* FPublisher = nullptr;
  mutable TQvOccupantLinks* FQVOccupantLinks = nullptr;
  mutable TQvNotes* FOccNotes = nullptr;
  std::optional<std::string> FNoteOrderBy;  // none: DefaultNoteOrderBy()
};

}  // namespace cem
