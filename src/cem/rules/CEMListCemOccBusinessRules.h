// The occupant list's rows.
//
// `TCEMListCemocc` is the desktop's entry class of QV_LIST_CEMOCC: a read-only
// row that publishes the columns and dates as text that the view's table file
// names, and adds the texts the occupant grid shows (sort and mailing names,
// locations, the level description and interment number without leading
// zeros, the cemetery's name) and the occupant's graves, occupant row and web
// links. The graves and the links are read on first use
// and kept (the lists belong to the store); the occupant row is looked up on
// every read. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/QvListCemoccModels.h"
#include "cem/rules/CEMListCemoccColumns.h"

namespace cem {

class TCemplot;
class TCEMoc;
class TQvOccupantLinks;

class TCEMListCemocc : public CEMListCemoccColumns {
  RTL_DECLARE_CLASS(TCEMListCemocc)

  TCEMListCemocc() = default;

  // The row of QV_LIST_CEMOCC with that OCCUPANT_ID; nullptr when none.
  static TCEMListCemocc* FindByID(TStorage& store, std::int32_t occupant_id);

  void DataInitialized() override {}

  std::string GetSortName() const;
  std::string GetSortNameUpper() const;
  std::string GetMailName() const;
  std::string GetOccLocation() const;
  std::string GetOccLocationNoUnp() const;
  std::string GetLevelStr() const { return std::to_string(GetOcclevel()); }
  std::string GetOccLevelDescr() const;
  std::string GetOccCemCfName() const;
  std::string GetVetYesNo() const;
  std::string GetIntermentNumberStr() const;
  bool GetAlert() const { return GetAlertCount() > 0; }
  std::int32_t GetAlertNbr() const { return GetAlert() ? 1 : 2; }
  TCemplot* GetCemPlot() const;
  TCEMoc* GetCemOc() const;
  TQvOccupantLinks* GetQvOccupantLinks() const;

 private:
  mutable TCemplot* FCemPlot = nullptr;
  mutable TQvOccupantLinks* FQvOccupantLinks = nullptr;
};

// `text` without the leading zeros when it is all digits, else unchanged.
std::string StripLeadingZerosOfNumber(const std::string& text);

}  // namespace cem
