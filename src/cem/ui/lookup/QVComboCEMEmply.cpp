#include "cem/ui/lookup/QVComboCEMEmply.h"

#include "cem/ddl/CememplyModels.h"
#include "cem/ddl/CememplyStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMemplyBusinessRules.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemEmply::TQVComboConfigureCemEmply()
    : CodeTableComboConfigure("cememply", {300, false}) {}

void TQVComboConfigureCemEmply::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  AddCodeRows(
      TCememply_ByCreateFirstPage(DefaultStore(), kAllRows, "EMPNBR > 0", "Emplname"),
      [](const TCustomCememply& row) {
        // The desktop reads employees as TCEMempl, which knows the sort name.
        const auto* employee = dynamic_cast<const TCEMempl*>(&row);
        return employee ? employee->GetSortName() : std::string(row.GetEmplname());
      },
      [](const TCustomCememply& row) { return rtl::IntToStr(row.GetEmpnbr()); }, items, keys);
}

TQVComboConfigureCemEmply& ComboCemEmply() {
  static TQVComboConfigureCemEmply instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemEmply", &ComboCemEmply());
}  // namespace

}  // namespace cem
