/*
 * Supplies the names and codes of CEMBRLTP to the controls its base class sets up, and joins its
 * single instance to TQVComboObservers while the program starts.
 */
#include "cem/ui/lookup/QVComboCEMBrltp.h"

#include "cem/ddl/CembrltpModels.h"
#include "cem/ddl/CembrltpStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureCemBrltp::TQVComboConfigureCemBrltp()
    : SimpleCodeComboConfigure("cembrltp", {300, false}) {}

void TQVComboConfigureCemBrltp::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  // Both lambdas read the same row, which keeps name and key paired: code 7 gives the key "7",
  // while a row with code 0 fails the condition and is left out.
  AddCodeRows(
      TCembrltp_ByCreateFirstPage(DefaultStore(), kAllRows, "BURIALTYPECODE > 0",
                                  "BURIALTYPENAME_UPPER"),
      [](const TCustomCembrltp& row) { return row.GetBurialtypename(); },
      [](const TCustomCembrltp& row) { return rtl::IntToStr(row.GetBurialtypecode()); }, items,
      keys);
}

TQVComboConfigureCemBrltp& ComboCemBrltp() {
  static TQVComboConfigureCemBrltp instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemBrltp", &ComboCemBrltp());
}  // namespace

}  // namespace cem
