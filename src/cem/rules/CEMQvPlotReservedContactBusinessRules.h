// A grave reserved for a contact, as the contact object sees it.
//
// `TQvPlotReservedContact` is a view of a QV_PLOT_RESERVED_CONTACTS row that
// is not installed as the table's entry class (the desktop installs the
// reserved-contact row class of the grave workspace). It gives the two
// location texts of a reservation, which use only the row's levels and so
// hold for a row of any class (`ReservedGraveLocation`,
// `ReservedGraveLocationUnP`), and answers whether a contact has a reserved
// grave. Rows belong to the store. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QvPlotReservedContactColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMGrave;

class TQvPlotReservedContact : public QvPlotReservedContactColumns {
  RTL_DECLARE_CLASS(TQvPlotReservedContact)

  TQvPlotReservedContact() = default;

  // True when a reservation row of the contact exists: first in the store's
  // working cache, else read from the database. `grave` is then the grave of
  // the row's five levels, or nullptr when that grave does not exist; without
  // a reservation it is nullptr and the answer false.
  static bool DoesContactHaveAReservedSpace(TStorage& store, std::int32_t contact_id,
                                            TCEMGrave*& grave);

  std::string GetGraveLocation() const;
  std::string GetGraveLocationUnP() const;
};

// The packed and the unpacked location of any reservation row.
std::string ReservedGraveLocation(const TCustomQvPlotReservedContact& row);
std::string ReservedGraveLocationUnP(const TCustomQvPlotReservedContact& row);

}  // namespace cem
