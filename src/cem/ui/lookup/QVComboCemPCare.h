// The lookup list of the perpetual care plans (CEMPCARE): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cempcare".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemPCare : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemPCare();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemPCare& ComboCemPCare();

}  // namespace cem
