/*
 * Supplies the service branch pick list: the table is read in name order and AddCodeRows turns
 * each row into an item and its key. The one shared instance is made on first use and joined to
 * the lookup observers during static initialisation.
 */
#include "cem/ui/lookup/QVComboCemSBrch.h"

#include "cem/ddl/CemsbrchModels.h"
#include "cem/ddl/CemsbrchStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemSBrch::TQVComboConfigureCemSBrch()
    : SimpleCodeComboConfigure("cemsbrch", {300, false}) {}

void TQVComboConfigureCemSBrch::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // Ordering by the upper-case column keeps case out of the sort; codes of 0 and below are left
  // out by the condition.
  AddCodeRows(
      TCemsbrch_ByCreateFirstPage(DefaultStore(), kAllRows, "SERVICEBRANCHCODE > 0",
                                  "SERVICEBRANCHNAME_UPPER"),
      [](const TCustomCemsbrch& row) { return row.GetServicebranchname(); },
      [](const TCustomCemsbrch& row) { return rtl::IntToStr(row.GetServicebranchcode()); }, items,
      keys);
}

TQVComboConfigureCemSBrch& ComboCemSBrch() {
  static TQVComboConfigureCemSBrch instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemSBrch", &ComboCemSBrch());
}  // namespace

}  // namespace cem
