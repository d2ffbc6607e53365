// The lookup lists of the code tables (grave status, site types, sales
// agents, faiths, roles, ...): a configuration whose rows are one table's
// item texts and keys, shown by the recipes of LookupRecipes.h.
//
// A member names its list (TLookupList: the table, the text and key of its
// rows, the where and order texts and the table event, as the table file's
// lookup section gives them), and the rows are that list's, read by the
// lookup service of the rules. A member whose rows are its own says where
// they come from (`FillLists`: with `use_cache`, the store's working cache,
// so that rows added but not saved appear). It offers controls by making the
// matching Configure operations public.
//
// UI thread only; database errors propagate.
#pragma once

#include <optional>
#include <string>

#include "cem/rules/CEMLookupLists.h"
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
  // The rows of `list`, reacting to its table's event.
  CodeTableComboConfigure(TLookupList list, IncComboLook look);
  // Rows of the member's own FillLists, reacting to `event_name`.
  CodeTableComboConfigure(std::string event_name, IncComboLook look);

  // Clears the lists given (either may be nullptr) and fills them with the
  // item texts and the keys (decimal text for integer keys): by default the
  // rows of the member's list (the cache is not read).
  virtual void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache);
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
  std::optional<TLookupList> FList;
};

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
