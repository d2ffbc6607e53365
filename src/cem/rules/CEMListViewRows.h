// Rows of the desktop's read-only list views that add display columns.
//
// Each class is the store's entry class of one list view. The view's table
// file names, in its rules section, the columns and flags it publishes; the
// class adds the texts computed from them: yes/no words, sort names,
// unpacked grave levels, a grave's occupant and reserved names, a cemetery's
// address forms and images. The rows are never written and have no finders;
// they live in the store's result lists. The names, reserved names and images
// are read again on every access; a cemetery row keeps its setup once found.
// One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/QvListCemcfModels.h"
#include "cem/ddl/QvListCememplyModels.h"
#include "cem/ddl/QvListCemplotLevelDescrsModels.h"
#include "cem/ddl/QvListQvContactPlotsModels.h"
#include "cem/ddl/QvListQvRolesModels.h"
#include "cem/ddl/QvListQvServiceItemsModels.h"
#include "cem/rules/CEMListCememplyColumns.h"
#include "cem/rules/QVListCemPlotLevelDescrColumns.h"
#include "cem/rules/QvListCemSetupColumns.h"
#include "cem/rules/QvListQvContactPlotColumns.h"
#include "cem/rules/QvListQvRoleColumns.h"
#include "cem/rules/QvListQvServiceItemColumns.h"

namespace cem {

class TCEMSetup;
class TCemimage;

// QV_LIST_CEMCF.
class TQvListCemSetup : public QvListCemSetupColumns {
  RTL_DECLARE_CLASS(TQvListCemSetup)

  void DataInitialized() override {}

  std::string GetAddressNumbering() const;
  std::string GetAddressNumberNoCode() const;
  // Empty without a primary contact; else "Last, First Suffix" as far as given.
  std::string GetSortName() const;
  // 0 gives "0".
  std::string GetNbrPlotsStr() const;
  std::string GetIsPrimaryCemStr() const { return GetIsAPrimaryCem() ? "x" : ""; }
  std::int32_t GetAnyImagesNbr() const { return GetAnyimages() == "y" ? 1 : 2; }
  // The cemetery's setup, found on first read and kept.
  TCEMSetup* GetCemSetup() const;
  void SetCemSetup(TCEMSetup* value) { FCemSetup = value; }
  // A new store-owned image list on every read.
  TCemimage* GetCemImages() const;

 private:
  mutable TCEMSetup* FCemSetup = nullptr;
  mutable TCemimage* FCemImages = nullptr;
};

// QV_LIST_CEMEMPLY.
class TCEMListCememply : public CEMListCememplyColumns {
  RTL_DECLARE_CLASS(TCEMListCememply)

  void DataInitialized() override {}
  std::string GetSortName() const;
};

// QV_LIST_QV_ROLES. The flags are compared with 'y' exactly.
class TQvListQvRole : public QvListQvRoleColumns {
  RTL_DECLARE_CLASS(TQvListQvRole)

  void DataInitialized() override {}
  std::string GetIsActiveYn() const { return GetIsActive() ? "Yes" : "No"; }
  std::string GetIsSystemYn() const { return GetIsSystem() ? "Yes" : "No"; }
  std::string GetWorkspaceTypeStr() const;
};

// QV_LIST_QV_SERVICE_ITEMS.
class TQvListQvServiceItem : public QvListQvServiceItemColumns {
  RTL_DECLARE_CLASS(TQvListQvServiceItem)

  void DataInitialized() override {}
  std::string GetIsActiveYn() const { return GetIsActive() ? "Yes" : "No"; }
  std::string GetAmountStr() const;
};

// QV_LIST_QV_CONTACT_PLOTS.
class TQvListQvContactPlot : public QvListQvContactPlotColumns {
  RTL_DECLARE_CLASS(TQvListQvContactPlot)

  void DataInitialized() override {}
  // Level N (1 to 5) unpacked.
  std::string GetLevelStr(int n) const;
  template <int N>
  std::string GetLevelStrN() const {
    return GetLevelStr(N);
  }
  std::string GetGraveAddress() const;
  // Read through the database's name procedures on every access; empty when none.
  std::string GetOccNames() const;
  std::string GetReservedNames() const;
};

// QV_LIST_CEMPLOT_LEVEL_DESCRS.
class TQVListCemPlotLevelDescr : public QVListCemPlotLevelDescrColumns {
  RTL_DECLARE_CLASS(TQVListCemPlotLevelDescr)

  void DataInitialized() override {}
  // GraveValue unpacked and upper-cased.
  std::string GetGraveValueUnP() const;
};

}  // namespace cem
