/*
 * Feeds incremental combos, edit boxes, grid columns and filter frames with one table's rows. Each
 * Configure operation wraps the virtual FillLists in a callback through Rows and hands it to a
 * recipe, which sets up the control and runs the callback. An override of FillLists therefore
 * changes the rows in all of these controls at once.
 */
#include "cem/ui/lookup/CodeTableComboConfigure.h"

#include "cem/rules/CEMLookupService.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

CodeTableComboConfigure::CodeTableComboConfigure(TLookupList list, IncComboLook look)
    : LookupComboConfigure(LookupListFacts(list).Event), FLook(look), FList(list) {}

CodeTableComboConfigure::CodeTableComboConfigure(std::string event_name, IncComboLook look)
    : LookupComboConfigure(std::move(event_name)), FLook(look) {}

// Without a list, as after the event-name constructor, this adds no rows and does not touch the
// store, so such a class needs its own override.
void CodeTableComboConfigure::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                        bool /*use_cache*/) {
  AddLookupRows(FList ? ReadLookupRows(Store(), *FList) : std::vector<TLookupRow>(), items, keys);
}

// The callback holds a plain `this`, so it must not outlive the configuration; the recipes run it
// before they return.
ListFill CodeTableComboConfigure::Rows(bool use_cache) {
  return [this, use_cache](rtl::TStringList* items, rtl::TStringList* keys) {
    FillLists(items, keys, use_cache);
  };
}

void CodeTableComboConfigure::ConfigureIncremental(zin::TCustomIncCombo* combo, bool use_cache) {
  zin::TZinComboConfigure::Configure(combo);
  ApplyIncComboRecipe(combo, FLook, Rows(use_cache));
}

void CodeTableComboConfigure::ConfigureEditBox(QComboBox* box, const EditBoxLook& look,
                                               bool use_cache) {
  zin::TZinComboConfigure::Configure(nullptr);
  ApplyEditBoxRecipe(box, look, Rows(use_cache));
}

void CodeTableComboConfigure::ConfigureGridColumn(zin::GridComboColumn* column) {
  ApplyGridColumnRecipe(column, kGridDropDownWidth, Rows(false));
}

void CodeTableComboConfigure::ConfigureFilterFrame(zin::TZinListBoxFilterFrame* frame) {
  FillFilterFrame(frame, Rows(false));
  SetRecordCount(-1);
}

}  // namespace cem
