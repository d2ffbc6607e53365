// The lookup list of the memorial types (CEMMTYPE): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cemmtype".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemMType : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemMType();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemMType& ComboCemMType();

}  // namespace cem
