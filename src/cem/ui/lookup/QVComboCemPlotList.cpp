/*
 * Answers a combo's search for grave locations by reading the matches from the store and writing
 * them to the combo's list. The shared filler is registered as a reader during static
 * initialisation, which is how it receives its store at log-in.
 */
#include "cem/ui/lookup/QVComboCemPlotList.h"

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboCemPlotSql.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/IncCombo.h"

namespace cem {

void TQvComboListCemPlot::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                   const std::string& search_text) {
  auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  list.Clear();
  // Keys are cleared and added together with the list, so both keep the same indexes.
  if (list_combo != nullptr) list_combo->KeyValues().Clear();
  for (const std::string& location : ReadGraveLocationsWhileTyping(Store(), search_text)) {
    list.Add(location);
    if (list_combo != nullptr) list_combo->KeyValues().Add(location);
  }
}

TQvComboListCemPlot& ComboListCemPlot() {
  static TQvComboListCemPlot filler;
  return filler;
}

namespace {
// Created with the program, as the lists given the store at log-in must be.
[[maybe_unused]] const bool kReaderComboListCemPlot =
    TQVComboObservers::JoinReader(&ComboListCemPlot());
}  // namespace

}  // namespace cem
