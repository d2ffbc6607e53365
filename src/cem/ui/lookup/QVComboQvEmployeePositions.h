// The lookup list of the employee positions (QV_EMPLOYEE_POSITIONS): item
// and key both the position code, empty codes left out; an incremental
// combo only. Reloads on the table event "qv_employee_positions".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureQvEmployeePosition : public CodeTableComboConfigure {
 public:
  TQVComboConfigureQvEmployeePosition();

  void Configure(zin::TCustomIncCombo* combo) override { ConfigureIncremental(combo, false); }

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureQvEmployeePosition& ComboQvEmployeePosition();

}  // namespace cem
