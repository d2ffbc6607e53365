/*
 * Supplies the names and codes of CEMETHBG to the inherited combo and filter frame set-up, and
 * joins its single instance to TQVComboObservers while the program starts.
 */
#include "cem/ui/lookup/QVComboCEMEthBg.h"

#include "cem/ddl/CemethbgModels.h"
#include "cem/ddl/CemethbgStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemEthbg::TQVComboConfigureCemEthbg()
    : SimpleCodeComboConfigure("cemethbg", {300, false}) {}

void TQVComboConfigureCemEthbg::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // Only codes above 0 are listed, so a row with code 0 cannot be chosen. use_cache has no effect
  // on this list.
  AddCodeRows(
      TCemethbg_ByCreateFirstPage(DefaultStore(), kAllRows, "ETHNICBGCODE > 0",
                                  "ETHNICBGNAME_UPPER"),
      [](const TCustomCemethbg& row) { return row.GetEthnicbgname(); },
      [](const TCustomCemethbg& row) { return rtl::IntToStr(row.GetEthnicbgcode()); }, items, keys);
}

TQVComboConfigureCemEthbg& ComboCemEthbg() {
  // Built on the first call, so the Join below finds a finished object during static
  // initialisation.
  static TQVComboConfigureCemEthbg instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemEthbg", &ComboCemEthbg());
}  // namespace

}  // namespace cem
