/*
 * Fills the sexton list from the default store, giving the sexton code as both the shown item and
 * the key. The constructor hands the base class the table event and the width settings, and
 * FillLists supplies the rows.
 */
#include "cem/ui/lookup/QVComboQvSextons.h"

#include "cem/ddl/QvSextonsModels.h"
#include "cem/ddl/QvSextonsStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureQvSexton::TQVComboConfigureQvSexton()
    : SimpleCodeComboConfigure("qv_sextons", {300, false}) {}

void TQVComboConfigureQvSexton::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // The same getter serves item and key, so a chosen key can be shown as it is. The use_cache
  // argument plays no part in the read.
  AddCodeRows(
      TQvSextons_ByCreateFirstPage(DefaultStore(), kAllRows, "SEXTON_CODE <> " + zin::SqlQuote(""),
                                   "SEXTON_CODE_UPPER"),
      [](const TCustomQvSexton& row) { return row.GetSextonCode(); },
      [](const TCustomQvSexton& row) { return row.GetSextonCode(); }, items, keys);
}

TQVComboConfigureQvSexton& ComboQvSexton() {
  static TQVComboConfigureQvSexton instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboQvSexton", &ComboQvSexton());
}  // namespace

}  // namespace cem
