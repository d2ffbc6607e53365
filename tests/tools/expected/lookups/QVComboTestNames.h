// Generated from schema/tables/cemtest_lookup.table by tools/lookupgen.py; do not edit.
//
// The lookup list TestNames of CEMTEST_LOOKUP: item NAME, key NAME;
// every row, by NAME_UPPER, CODE; an incremental combo only.
// Reloads on the table event "test_names_changed". UI thread only.
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureTestNames : public CodeTableComboConfigure {
 public:
  TQVComboConfigureTestNames();

  void Configure(zin::TCustomIncCombo* combo) override { ConfigureIncremental(combo, false); }
};

// The global instance.
TQVComboConfigureTestNames& ComboTestNames();

}  // namespace cem
