/*
 * Supplies the memorial type pick list from its table: AddCodeRows takes the rows read from the
 * default store and two small readers, one for the shown name and one for the key. One shared
 * instance serves the program and joins the lookup observers during static initialisation.
 */
#include "cem/ui/lookup/QVComboCemMType.h"

#include "cem/ddl/CemmtypeModels.h"
#include "cem/ddl/CemmtypeStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemMType::TQVComboConfigureCemMType()
    : SimpleCodeComboConfigure("cemmtype", {300, true}) {}

void TQVComboConfigureCemMType::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // Rows with code 0 or below are filtered out; a row with code 7 gets the key "7".
  AddCodeRows(
      TCemmtype_ByCreateFirstPage(DefaultStore(), kAllRows, "MEMTYPECODE > 0", "MEMTYPENAME_UPPER"),
      [](const TCustomCemmtype& row) { return row.GetMemtypename(); },
      [](const TCustomCemmtype& row) { return rtl::IntToStr(row.GetMemtypecode()); }, items, keys);
}

TQVComboConfigureCemMType& ComboCemMType() {
  static TQVComboConfigureCemMType instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemMType", &ComboCemMType());
}  // namespace

}  // namespace cem
