/*
 * Fills the service era list with one entry for each row read from the default store, showing the
 * code and using it as the key as well. The base class takes the table event and the width
 * settings from the constructor and gets the rows through FillLists.
 */
#include "cem/ui/lookup/QVComboQvServiceEras.h"

#include "cem/ddl/QvServiceErasModels.h"
#include "cem/ddl/QvServiceErasStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureQvServiceEra::TQVComboConfigureQvServiceEra()
    : SimpleCodeComboConfigure("qv_service_eras", {300, false}) {}

// The use_cache argument is ignored, so asking for the cache makes no difference to this list.
void TQVComboConfigureQvServiceEra::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                              bool /*use_cache*/) {
  // Both getters return the code, so what a control keeps as the key is the visible text and not a
  // numeric id.
  AddCodeRows(
      TQvServiceEras_ByCreateFirstPage(DefaultStore(), kAllRows,
                                       "Service_Era_Code <> " + zin::SqlQuote(""),
                                       "SERVICE_ERA_CODE_UPPER"),
      [](const TCustomQvServiceEra& row) { return row.GetServiceEraCode(); },
      [](const TCustomQvServiceEra& row) { return row.GetServiceEraCode(); }, items, keys);
}

TQVComboConfigureQvServiceEra& ComboQvServiceEra() {
  static TQVComboConfigureQvServiceEra instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined =
    TQVComboObservers::Join("ComboQvServiceEra", &ComboQvServiceEra());
}  // namespace

}  // namespace cem
