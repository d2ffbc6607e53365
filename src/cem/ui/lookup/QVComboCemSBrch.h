// The lookup list of the military service branches (CEMSBRCH): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemsbrch".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemSBrch : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemSBrch();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemSBrch& ComboCemSBrch();

}  // namespace cem
