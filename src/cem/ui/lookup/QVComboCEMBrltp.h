// The lookup list of the burial types (CEMBRLTP): item the name, key
// the code as decimal text; an incremental combo and the check-list filter frame.
// Reloads on the table event "cembrltp".
//
// A class of its own, apart from the service branches' configuration,
// though both lists behave alike.
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemBrltp : public SimpleCodeComboConfigure {
 public:
  TQVComboConfigureCemBrltp();

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemBrltp& ComboCemBrltp();

}  // namespace cem
