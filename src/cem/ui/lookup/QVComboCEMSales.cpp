/*
 * Supplies the names and codes of CEMSALES to the inherited combo and filter frame set-up, and
 * joins its single instance to TQVComboObservers while the program starts.
 */
#include "cem/ui/lookup/QVComboCEMSales.h"

#include "cem/ddl/CemsalesModels.h"
#include "cem/ddl/CemsalesStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

// The true is bracket_update: the recipe puts the combo's whole set-up between BeginUpdate and
// EndUpdate.
TQVComboConfigureCemSales::TQVComboConfigureCemSales()
    : SimpleCodeComboConfigure("cemsales", {300, true}) {}

void TQVComboConfigureCemSales::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // An agent with code 5 gets the key "5"; codes of 0 and below are left out.
  AddCodeRows(
      TCemsales_ByCreateFirstPage(DefaultStore(), kAllRows, "SALESAGENTCODE > 0",
                                  "SALESAGENTNAME_UPPER"),
      [](const TCustomCemsale& row) { return row.GetSalesagentname(); },
      [](const TCustomCemsale& row) { return rtl::IntToStr(row.GetSalesagentcode()); }, items,
      keys);
}

TQVComboConfigureCemSales& ComboCemSales() {
  static TQVComboConfigureCemSales instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemSales", &ComboCemSales());
}  // namespace

}  // namespace cem
