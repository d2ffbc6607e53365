// A row of the read-only contact list view QV_LIST_QV_CONTACTS: the contact
// search grids show it, and other objects learn from it whether a contact has
// alert notes.
//
// `TQvListQvContact` is the desktop's entry class of the view. Rows belong to
// the store and are never written. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QvListQvContactColumns.h"
#include "commons/ddl/ZinExposePK.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TStorage;

class TQvListQvContact : public QvListQvContactColumns, public zin::IZinExposePK {
  RTL_DECLARE_CLASS(TQvListQvContact)

  TQvListQvContact() = default;

  // The contact id, which a browse form compares with the saved contact's.
  int ExposedPK() const override { return GetContactId(); }

  // The list row of that contact, read from the database; nullptr when none.
  static TQvListQvContact* FindByPk(TStorage& store, std::int32_t contact_id);

  std::string GetSortName() const;
  std::string GetCitySTZip() const;
  std::string GetPhoneAndExt() const;
  std::string GetBirthDateAndEst() const;
  // Each certificate number without its zero padding.
  std::string GetCertificatenbrsUP() const;
  std::string GetDeceasedStr() const;
  bool GetAlert() const { return GetAlertCount() > 0; }
  // 1 with an alert, 2 without (the picture of the grid's alert column).
  std::int32_t GetAlertNbr() const { return GetAlert() ? 1 : 2; }
  // The phone columns; empty when they hold only the empty phone mask.
  std::string GetPhoneStr() const;
  std::string GetFaxStr() const;
  std::string GetMobilePhoneStr() const;
};

// True when the contact's list row in `store` counts alert notes; false
// without a row.
bool ContactHasAlerts(TStorage& store, std::int32_t contact_id);

// The phone text, or empty when its trimmed text is the empty mask "(   )   -".
std::string PhoneWithoutEmptyMask(const std::string& phone);

}  // namespace cem
