// The lookup list of the purchase plans (CEMPPLAN): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cempplan".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemPPlan : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemPPlan();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemPPlan& ComboCemPPlan();

}  // namespace cem
