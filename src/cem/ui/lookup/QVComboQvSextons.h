// The lookup list of the sextons (QV_SEXTONS): item the name, key
// the code itself; an incremental combo and the check-list filter frame.
// Reloads on the table event "qv_sextons".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureQvSexton : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureQvSexton();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureQvSexton& ComboQvSexton();

}  // namespace cem
