// Generated from schema/tables/cemtest_lookup.table by tools/lookupgen.py; do not edit.
#include "cem/ui/lookup/QVComboTestNames.h"

#include "cem/ui/lookup/QVComboObservers.h"

namespace cem {

TQVComboConfigureTestNames::TQVComboConfigureTestNames()
    : CodeTableComboConfigure(TLookupList::kTestNames, {300, false}) {}

TQVComboConfigureTestNames& ComboTestNames() {
  static TQVComboConfigureTestNames instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboTestNames =
    TQVComboObservers::Join("ComboTestNames", &ComboTestNames());
}  // namespace

}  // namespace cem
