// A description of one grave-level value of a cemetery: one
// QV_CEMPLOT_LEVEL_DESCRS row.
//
// `TQvCemplotLevelDescr` is the desktop's entry class of the table. The
// level value is stored packed and shown unpacked. The publisher, when
// attached, is borrowed. Rows belong to the store. One thread, the store's.
#pragma once

#include <string>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QvCemplotLevelDescrColumns.h"
#include "rtl/ClassInfo.h"

namespace zin {
class TZINUIPublisher;
}  // namespace zin

namespace cem {

class TQvCemplotLevelDescr : public QvCemplotLevelDescrColumns {
  RTL_DECLARE_CLASS(TQvCemplotLevelDescr)

  TQvCemplotLevelDescr() = default;

  zin::TZINUIPublisher* Publisher() const { return FPublisher; }
  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }

  // The cemetery code; reading and writing both tell an attached publisher
  // that the cemetery changed ("FCemCode") and update the user interface.
  std::string GetCodeStr() const;
  void SetCodeStr(const std::string& value);
  // The level value unpacked and upper-cased; written packed.
  std::string GetGraveValueUnP() const;
  void SetGraveValueUnP(const std::string& value);

 private:
  void PublishCode() const;

  zin::TZINUIPublisher* FPublisher = nullptr;
};

}  // namespace cem
