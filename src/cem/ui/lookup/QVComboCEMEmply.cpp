#include "cem/ui/lookup/QVComboCEMEmply.h"

#include "cem/rules/CEMLookupService.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"

namespace cem {

TQVComboConfigureCemEmply::TQVComboConfigureCemEmply()
    : CodeTableComboConfigure(LookupListFacts(TLookupList::kCemEmply).Event, {300, false}) {}

void TQVComboConfigureCemEmply::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                          bool /*use_cache*/) {
  AddLookupRows(ReadEmployeeLookup(Store()), items, keys);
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
