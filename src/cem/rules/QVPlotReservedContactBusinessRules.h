// A grave reserved for a contact, as the reserved-contacts grid of the grave
// workspace shows it: one QV_PLOT_RESERVED_CONTACTS row with the contact's
// name, address, phones and alert mark.
//
// `TQVPlotReservedContact` is the desktop's entry class of the table. The
// contact is looked up again on every read. Rows belong to the store. One
// thread, the store's.
#pragma once

#include <string>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVPlotReservedContactColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMContact;

class TQVPlotReservedContact : public QVPlotReservedContactColumns {
  RTL_DECLARE_CLASS(TQVPlotReservedContact)

  TQVPlotReservedContact() = default;

  // The contact of ContactId (kept as the last one looked up); nullptr
  // when it does not exist. The texts below are then empty.
  TCEMContact* GetCEMContact() const;
  std::string GetName() const;
  std::string GetAddress() const;
  std::string GetCityST() const;
  std::string GetZipCode() const;
  std::string GetEmail() const;
  std::string GetPhone() const;
  std::string GetMobile() const;
  // A placeholder column of the grid: always empty.
  std::string GetAssignAsOcc() const { return {}; }
  // The contact has alert notes (its list row's alert count).
  bool GetAlert() const;

 private:
  std::string ContactText(std::string (TCEMContact::*text)() const) const;

  mutable TCEMContact* FCEMContact = nullptr;
};

}  // namespace cem
