#include "cem/ui/lookup/QVComboCemSType.h"

#include "cem/rules/CEMLookupService.h"
#include "cem/ui/lookup/QVComboObservers.h"

namespace cem {

void FillCemSTypeList(TStorage& store, rtl::TStringList* names, rtl::TStringList* codes) {
  AddLookupRows(ReadLookupRows(store, TLookupList::kCemSType), names, codes);
}

TQVComboConfigureCemSType::TQVComboConfigureCemSType()
    : SimpleCodeComboConfigure(TLookupList::kCemSType, {300, true}) {}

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
