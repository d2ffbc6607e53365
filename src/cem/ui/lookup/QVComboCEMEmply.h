// The lookup list of the employees (CEMEMPLY): item the employee's sort
// name, key the employee number as decimal text; an incremental combo only.
// Reloads on the table event "cememply".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemEmply : public CodeTableComboConfigure {
 public:
  TQVComboConfigureCemEmply();

  void Configure(zin::TCustomIncCombo* combo) override { ConfigureIncremental(combo, false); }

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemEmply& ComboCemEmply();

}  // namespace cem
