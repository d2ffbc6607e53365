/*
 * Answers a search from a long service-item combo by replacing its list with the matches read from
 * the store last set. One shared instance serves the combos, so a change of store reaches them
 * all.
 */
#include "cem/ui/lookup/QVComboServiceItemsList.h"

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboTypeAheadSql.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/IncCombo.h"

namespace cem {

void TQvComboListServiceItems::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                        const std::string& search_text) {
  auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  list.Clear();
  // Keys are cleared and added in step with the names, so the key at an index belongs to the name
  // at that index. A combo without key values gets the names alone.
  if (list_combo != nullptr) list_combo->KeyValues().Clear();
  for (const TNamedId& item : ReadServiceItemsWhileTyping(Store(), search_text)) {
    list.Add(item.Name);
    if (list_combo != nullptr) list_combo->KeyValues().Add(item.Key);
  }
}

TQvComboListServiceItems& ComboListServiceItems() {
  static TQvComboListServiceItems filler;
  return filler;
}

namespace {
// Created with the program, as the lists given the store at log-in must be.
[[maybe_unused]] const bool kReaderComboListServiceItems =
    TQVComboObservers::JoinReader(&ComboListServiceItems());
}  // namespace

}  // namespace cem
