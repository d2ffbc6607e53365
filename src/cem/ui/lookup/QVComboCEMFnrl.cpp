/*
 * Supplies the names and codes of CEMFNRL to the inherited combo and filter frame set-up, and
 * joins its single instance to TQVComboObservers while the program starts.
 */
#include "cem/ui/lookup/QVComboCEMFnrl.h"

#include "cem/ddl/CemfnrlModels.h"
#include "cem/ddl/CemfnrlStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemFnrl::TQVComboConfigureCemFnrl()
    : SimpleCodeComboConfigure("cemfnrl", {300, false}) {}

void TQVComboConfigureCemFnrl::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                         bool /*use_cache*/) {
  // Codes of 0 and below are left out. The order is by Name itself; it matters most to the filter
  // frame, as the incremental recipe switches on the combo's own sorting.
  AddCodeRows(
      TCemfnrl_ByCreateFirstPage(DefaultStore(), kAllRows, "FuneralHomeCode > 0", "Name"),
      [](const TCustomCemfnrl& row) { return row.GetName(); },
      [](const TCustomCemfnrl& row) { return rtl::IntToStr(row.GetFuneralhomecode()); }, items,
      keys);
}

TQVComboConfigureCemFnrl& ComboCemFnrl() {
  static TQVComboConfigureCemFnrl instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemFnrl", &ComboCemFnrl());
}  // namespace

}  // namespace cem
