/*
 * Supplies the casket and vault type pick list, reading names and codes from the table and passing
 * them to AddCodeRows as items and keys. A single shared instance is registered with the lookup
 * observers as the program's static objects are initialised.
 */
#include "cem/ui/lookup/QVComboCemcvtp.h"

#include "cem/ddl/CemcvtpModels.h"
#include "cem/ddl/CemcvtpStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemCvtp::TQVComboConfigureCemCvtp()
    : SimpleCodeComboConfigure("cemcvtp", {300, false}) {}

void TQVComboConfigureCemCvtp::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                         bool /*use_cache*/) {
  // Only codes above 0 are read; code 3 becomes the key "3". use_cache changes nothing.
  AddCodeRows(
      TCemcvtp_ByCreateFirstPage(DefaultStore(), kAllRows, "CVTYPECODE > 0", "CVTYPENAME_UPPER"),
      [](const TCustomCemcvtp& row) { return row.GetCvtypename(); },
      [](const TCustomCemcvtp& row) { return rtl::IntToStr(row.GetCvtypecode()); }, items, keys);
}

TQVComboConfigureCemCvtp& ComboCemCvtp() {
  static TQVComboConfigureCemCvtp instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemCvtp", &ComboCemCvtp());
}  // namespace

}  // namespace cem
