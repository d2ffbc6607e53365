/*
 * Supplies the purchase plan pick list from the default store, turning each table row into a plan
 * name to show and a decimal code to keep as key. One instance is shared by the program and joined
 * to the lookup observers at static initialisation.
 */
#include "cem/ui/lookup/QVComboCemPPlan.h"

#include "cem/ddl/CempplanModels.h"
#include "cem/ddl/CempplanStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemPPlan::TQVComboConfigureCemPPlan()
    : SimpleCodeComboConfigure("cempplan", {300, true}) {}

void TQVComboConfigureCemPPlan::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // The condition leaves out codes of 0 and below, so such a plan cannot be picked; plan code 12
  // gets the key "12".
  AddCodeRows(
      TCempplan_ByCreateFirstPage(DefaultStore(), kAllRows, "PURCHASEPLANCODE > 0",
                                  "PURCHASEPLANNAME_UPPER"),
      [](const TCustomCempplan& row) { return row.GetPurchaseplanname(); },
      [](const TCustomCempplan& row) { return rtl::IntToStr(row.GetPurchaseplancode()); }, items,
      keys);
}

TQVComboConfigureCemPPlan& ComboCemPPlan() {
  static TQVComboConfigureCemPPlan instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemPPlan", &ComboCemPPlan());
}  // namespace

}  // namespace cem
