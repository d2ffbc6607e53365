#include "cem/ui/lookup/QVComboCemPlotList.h"

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboCemPlotSql.h"
#include "commons/ui/IncCombo.h"

namespace cem {

void TQvComboListCemPlot::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                   const std::string& search_text) {
  auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  list.Clear();
  if (list_combo != nullptr) list_combo->KeyValues().Clear();
  for (const std::string& location : ReadGraveLocationsWhileTyping(DefaultStore(), search_text)) {
    list.Add(location);
    if (list_combo != nullptr) list_combo->KeyValues().Add(location);
  }
}

TQvComboListCemPlot& ComboListCemPlot() {
  static TQvComboListCemPlot filler;
  return filler;
}

}  // namespace cem
