/*
 * Supplies the names and codes of CEMFAITH to the inherited combo and filter frame set-up, and
 * joins its single instance to TQVComboObservers while the program starts.
 */
#include "cem/ui/lookup/QVComboCEMFaith.h"

#include "cem/ddl/CemfaithModels.h"
#include "cem/ddl/CemfaithStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemFaith::TQVComboConfigureCemFaith()
    : SimpleCodeComboConfigure("cemfaith", {300, false}) {}

void TQVComboConfigureCemFaith::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // The condition drops codes of 0 and below; a row with code 3 becomes its name with the key "3".
  // Ordering by NAME_UPPER lets names sort without regard to case.
  AddCodeRows(
      TCemfaith_ByCreateFirstPage(DefaultStore(), kAllRows, "FAITHESTCODE > 0", "NAME_UPPER"),
      [](const TCustomCemfaith& row) { return row.GetName(); },
      [](const TCustomCemfaith& row) { return rtl::IntToStr(row.GetFaithestcode()); }, items, keys);
}

TQVComboConfigureCemFaith& ComboCemFaith() {
  static TQVComboConfigureCemFaith instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemFaith", &ComboCemFaith());
}  // namespace

}  // namespace cem
