// Generated from schema/tables/cemtest_lookup.table by tools/lookupgen.py; do not edit.
//
// The lookup list TestCodes of CEMTEST_LOOKUP: item NAME, key CODE as decimal text;
// the rows where CODE > 0 and NAME <> 'x', by NAME_UPPER; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemtest_lookup". UI thread only.
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureTestCodes : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureTestCodes();
};

// The global instance.
TQVComboConfigureTestCodes& ComboTestCodes();

}  // namespace cem
