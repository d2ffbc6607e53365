// The lookup list of the ethnic backgrounds (CEMETHBG): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemethbg".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemEthbg : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemEthbg();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemEthbg& ComboCemEthbg();

}  // namespace cem
