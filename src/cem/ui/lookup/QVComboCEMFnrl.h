// The lookup list of the funeral homes (CEMFNRL): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemfnrl".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemFnrl : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemFnrl();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemFnrl& ComboCemFnrl();

}  // namespace cem
