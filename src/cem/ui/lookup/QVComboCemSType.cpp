#include "cem/ui/lookup/QVComboCemSType.h"

#include "cem/ddl/CemstypeModels.h"
#include "cem/ddl/CemstypeStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

void FillCemSTypeList(rtl::TStringList* names, rtl::TStringList* codes) {
  AddCodeRows(
      TCemstype_ByCreateFirstPage(DefaultStore(), kAllRows, "SITETYPECODE > 0",
                                  "SITETYPENAME_UPPER"),
      [](const TCustomCemstype& row) { return row.GetSitetypename(); },
      [](const TCustomCemstype& row) { return rtl::IntToStr(row.GetSitetypecode()); }, names,
      codes);
}

TQVComboConfigureCemSType::TQVComboConfigureCemSType()
    : SimpleCodeComboConfigure("cemstype", {300, true}) {}

void TQVComboConfigureCemSType::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  FillCemSTypeList(items, keys);
}

void TQVComboConfigureCemSType::Configure(zin::GridComboColumn* column) {
  ConfigureGridColumn(column);
}

TQVComboConfigureCemSType& ComboCemSType() {
  static TQVComboConfigureCemSType instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemSType", &ComboCemSType());
}  // namespace

}  // namespace cem
