/*
 * Supplies the employee position rows to the code table base class, which calls back into
 * FillLists, and registers the single shared instance with the observers at program start.
 */
#include "cem/ui/lookup/QVComboQvEmployeePositions.h"

#include "cem/ddl/QvEmployeePositionsModels.h"
#include "cem/ddl/QvEmployeePositionsStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

TQVComboConfigureQvEmployeePosition::TQVComboConfigureQvEmployeePosition()
    : CodeTableComboConfigure("qv_employee_positions", {300, false}) {}

// The cache flag is ignored: each fill reads through DefaultStore().
void TQVComboConfigureQvEmployeePosition::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                                    bool /*use_cache*/) {
  // Passed twice below, as item text and as key, so a chosen key is the code itself and not a
  // numeric id.
  const auto code = [](const TCustomQvEmployeePosition& row) {
    return row.GetEmployeePositionCode();
  };
  AddCodeRows(TQvEmployeePositions_ByCreateFirstPage(
                  DefaultStore(), kAllRows, "Employee_Position_Code <> " + zin::SqlQuote(""),
                  "Employee_Position_Code_Upper"),
              code, code, items, keys);
}

TQVComboConfigureQvEmployeePosition& ComboQvEmployeePosition() {
  // A function-level static, so it exists by the time the registration below takes its address.
  static TQVComboConfigureQvEmployeePosition instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined =
    TQVComboObservers::Join("ComboQvEmployeePosition", &ComboQvEmployeePosition());
}  // namespace

}  // namespace cem
