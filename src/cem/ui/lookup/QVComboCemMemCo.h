// The lookup list of the memorial companies (CEMMEMCO): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemmemco".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemMemCo : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemMemCo();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemMemCo& ComboCemMemCo();

}  // namespace cem
