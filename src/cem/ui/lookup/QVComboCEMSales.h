// The lookup list of the sales agents (CEMSALES): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemsales".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemSales : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemSales();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemSales& ComboCemSales();

}  // namespace cem
