// Generated from schema/tables/cemtest_lookup.table by tools/lookupgen.py; do not edit.
#include "cem/ui/lookup/QVComboTestCodes.h"

#include "cem/ui/lookup/QVComboObservers.h"

namespace cem {

TQVComboConfigureTestCodes::TQVComboConfigureTestCodes()
    : SimpleCodeComboConfigure(TLookupList::kTestCodes, {150, true}) {}

TQVComboConfigureTestCodes& ComboTestCodes() {
  static TQVComboConfigureTestCodes instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboTestCodes =
    TQVComboObservers::Join("ComboTestCodes", &ComboTestCodes());
}  // namespace

}  // namespace cem
