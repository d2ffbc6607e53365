// The lookup list of the faiths (CEMFAITH): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemfaith".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemFaith : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemFaith();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemFaith& ComboCemFaith();

}  // namespace cem
