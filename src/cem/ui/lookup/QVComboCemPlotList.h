// The filler of long grave combos: while the person types a location, the
// combo asks it for the first 100 graves that match the complete levels
// typed so far (see QVComboCemPlotSql.h); the key of each entry is its
// location text. It reads the store it was last given: the session's, or
// that of the grave configuration that installs it. UI thread only.
#pragma once

#include "cem/ui/lookup/LookupStore.h"
#include "commons/ui/ZinComboList.h"

namespace cem {

class TQvComboListCemPlot : public zin::TZinComboList, public LookupStore {
 public:
  void FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                const std::string& search_text) override;
};

// The filler that the grave configuration gives to large grave combos.
TQvComboListCemPlot& ComboListCemPlot();

}  // namespace cem
