// The lookup list of the grave site types (CEMSTYPE): item the site-type
// name, key the code as decimal text; an incremental combo, a grid column
// and the check-list filter frame. Reloads on the table event "cemstype".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

// Clears the lists given (either may be nullptr) and fills them with the
// names and the codes of the site types of `store` with a code above 0, by
// upper-case name.
void FillCemSTypeList(TStorage& store, rtl::TStringList* names, rtl::TStringList* codes);

class TQVComboConfigureCemSType : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemSType();

  using SimpleCodeComboConfigure::Configure;
  void Configure(zin::GridComboColumn* column);
};

// The global instance.
TQVComboConfigureCemSType& ComboCemSType();

}  // namespace cem
