// An employee of the cemetery organisation: the business object of one
// CEMEMPLY row (a cemetery's primary contact is one).
//
// `TCEMempl` adds a sort name, estimated-date flags as Booleans, text
// accessors under the names the forms bind to, and date setters that keep
// the estimated flags consistent: a blanked date clears its flag and makes
// it read-only, a filled date makes it editable again. The publisher, when
// attached (borrowed), hears of those side effects.
//
// Rows belong to their list or to the store's caches. One thread, the store's.
#pragma once

#include <string>

#include "cem/ddl/CememplyModels.h"
#include "cem/rules/CEMemplColumns.h"
#include "rtl/DateTime.h"

namespace zin {
class TZINUIPublisher;
}  // namespace zin

namespace cem {

class TCEMempl : public CEMemplColumns {
  RTL_DECLARE_CLASS(TCEMempl)

  TCEMempl() = default;

  // The working-cache row with that number, else the row read by key;
  // nullptr when none.
  static TCEMempl* FindByPK(TStorage& store, std::int32_t empnbr);

  zin::TZINUIPublisher* Publisher() const { return FPublisher; }
  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }

  void SetEmphiredate(rtl::TDateTime value) override;
  void SetDateofbirth(rtl::TDateTime value) override;

  // "Last, First Suffix" without a dangling comma; empty without names.
  std::string GetSortName() const;
  // Read trimmed with one trailing "-" dropped; written unchanged.
  // Empty for the blank date; a text that is not a date stores the blank date.

 private:
  // The flag rule shared by both date setters.
  void DateChanged(rtl::TDateTime old_date, rtl::TDateTime new_date,
                   void (TCustomCememply::*set_flag)(const TVx4LogicalDomain&), const char* flag);

  zin::TZINUIPublisher* FPublisher = nullptr;
};

}  // namespace cem
