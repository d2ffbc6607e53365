#include "cem/ui/lookup/CEMComboUserNames.h"

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMLookupService.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

TQVComboConfigureUserNames::TQVComboConfigureUserNames()
    : CodeTableComboConfigure(table_events::kQvNoteCategories, {300, false}) {}

std::string TQVComboConfigureUserNames::UserQueryText() { return UserLookupQueryText(); }

void TQVComboConfigureUserNames::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                           bool /*use_cache*/) {
  AddLookupRows(ReadUserLookup(DefaultStore()), items, keys);
}

void TQVComboConfigureUserNames::Configure(QComboBox* box) { ConfigureEditBox(box, {}, false); }

void TQVComboConfigureUserNames::Configure(zin::TZinListBoxFilterFrame* frame) {
  ConfigureFilterFrame(frame);
}

TQVComboConfigureUserNames& ComboUserNames() {
  static TQVComboConfigureUserNames instance;
  return instance;
}

}  // namespace cem
