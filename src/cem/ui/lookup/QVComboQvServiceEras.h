// The lookup list of the military service eras (QV_SERVICE_ERAS): item the name, key
// the code itself; an incremental combo and the check-list filter frame.
// Reloads on the table event "qv_service_eras".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureQvServiceEra : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureQvServiceEra();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureQvServiceEra& ComboQvServiceEra();

}  // namespace cem
