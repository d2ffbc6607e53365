/*
 * Supplies the memorial company pick list by reading the company table and handing each row's name
 * and code to AddCodeRows. The single instance is created on first use and registered with the
 * lookup observers while the program's static objects are set up.
 */
#include "cem/ui/lookup/QVComboCemMemCo.h"

#include "cem/ddl/CemmemcoModels.h"
#include "cem/ddl/CemmemcoStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemMemCo::TQVComboConfigureCemMemCo()
    : SimpleCodeComboConfigure("cemmemco", {300, true}) {}

void TQVComboConfigureCemMemCo::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // use_cache has no effect here: the rows come from DefaultStore() either way, ordered by the
  // upper-case name column.
  AddCodeRows(
      TCemmemco_ByCreateFirstPage(DefaultStore(), kAllRows, "MEMCOMPANYCODE > 0", "NAME_UPPER"),
      [](const TCustomCemmemco& row) { return row.GetName(); },
      [](const TCustomCemmemco& row) { return rtl::IntToStr(row.GetMemcompanycode()); }, items,
      keys);
}

TQVComboConfigureCemMemCo& ComboCemMemCo() {
  static TQVComboConfigureCemMemCo instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemMemCo", &ComboCemMemCo());
}  // namespace

}  // namespace cem
