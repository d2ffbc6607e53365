/*
 * Supplies the perpetual care pick list: a filtered, name-ordered read of the table feeds
 * AddCodeRows, which receives one reader for the item text and one for the key. The shared
 * instance registers itself for lookup updates during static initialisation.
 */
#include "cem/ui/lookup/QVComboCemPCare.h"

#include "cem/ddl/CempcareModels.h"
#include "cem/ddl/CempcareStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemPCare::TQVComboConfigureCemPCare()
    : SimpleCodeComboConfigure("cempcare", {300, true}) {}

void TQVComboConfigureCemPCare::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  AddCodeRows(
      TCempcare_ByCreateFirstPage(DefaultStore(), kAllRows, "PERPETUALCARECODE > 0",
                                  "PERPETUALCARENAME_UPPER"),
      [](const TCustomCempcare& row) { return row.GetPerpetualcarename(); },
      [](const TCustomCempcare& row) { return rtl::IntToStr(row.GetPerpetualcarecode()); }, items,
      keys);
}

// Built on the first call, so the registration below gets a finished object whatever the order in
// which source files are initialised.
TQVComboConfigureCemPCare& ComboCemPCare() {
  static TQVComboConfigureCemPCare instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemPCare", &ComboCemPCare());
}  // namespace

}  // namespace cem
