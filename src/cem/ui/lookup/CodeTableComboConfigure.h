// The lookup lists of the code tables (grave status, site types, sales
// agents, faiths, roles, ...): a configuration whose rows are one table's
// item texts and keys, shown by the recipes of LookupRecipes.h.
//
// A member says where its rows come from (`FillLists`: usually the table's
// first-page finder with all rows, its where and order texts; with
// `use_cache`, the store's working cache instead, so that rows added but not
// saved appear) and which controls it offers, by making the matching
// Configure operations public. `AddCodeRows` is the usual fill.
//
// UI thread only; database errors propagate.
#pragma once

#include <concepts>
#include <string>

#include "cem/ui/lookup/LookupComboConfigure.h"
#include "cem/ui/lookup/LookupRecipes.h"

class QComboBox;

namespace zin {
class GridComboColumn;
class TZinListBoxFilterFrame;
}  // namespace zin

namespace cem {

class CodeTableComboConfigure : public LookupComboConfigure {
 protected:
  CodeTableComboConfigure(std::string event_name, IncComboLook look);

  // Clears the lists given (either may be nullptr) and fills them with the
  // item texts and the keys (decimal text for integer keys).
  virtual void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) = 0;
  ListFill Rows(bool use_cache);

  // The incremental recipe, after the base count check.
  void ConfigureIncremental(zin::TCustomIncCombo* combo, bool use_cache);
  // The drop-down edit recipe, after the base count check.
  void ConfigureEditBox(QComboBox* box, const EditBoxLook& look, bool use_cache);
  void ConfigureGridColumn(zin::GridComboColumn* column);
  // Fills the frame's rows and keys; the count is forgotten.
  void ConfigureFilterFrame(zin::TZinListBoxFilterFrame* frame);

 private:
  IncComboLook FLook;
};

// Clears `items` and `keys` (either may be nullptr) and adds the item text
// and the key of every row of `rows` (nullptr: none) that `keep` accepts.
template <class List, class ItemOf, class KeyOf, class Keep>
void AddCodeRows(List* rows, ItemOf item_of, KeyOf key_of, rtl::TStringList* items,
                 rtl::TStringList* keys, Keep keep) {
  if (items != nullptr) items->Clear();
  if (keys != nullptr) keys->Clear();
  if (rows == nullptr) return;
  for (int i = 0; i < rows->Count(); ++i) {
    const auto& row = *rows->GetItem(i);
    if (!keep(row)) continue;
    if (items != nullptr) items->Add(item_of(row));
    if (keys != nullptr) keys->Add(key_of(row));
  }
}

template <class List, class ItemOf, class KeyOf>
void AddCodeRows(List* rows, ItemOf item_of, KeyOf key_of, rtl::TStringList* items,
                 rtl::TStringList* keys) {
  AddCodeRows(rows, item_of, key_of, items, keys, [](const auto&) { return true; });
}

// The simple code-table members: an incremental combo (the virtual
// Configure) and the check-list filter frame.
class SimpleCodeComboConfigure : public CodeTableComboConfigure {
 public:
  void Configure(zin::TCustomIncCombo* combo) override { ConfigureIncremental(combo, false); }
  void Configure(zin::TZinListBoxFilterFrame* frame) { ConfigureFilterFrame(frame); }

 protected:
  using CodeTableComboConfigure::CodeTableComboConfigure;
};

}  // namespace cem
