// The lookup list of the casket and vault types (CEMCVTP): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemcvtp".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemCvtp : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemCvtp();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemCvtp& ComboCemCvtp();

}  // namespace cem
