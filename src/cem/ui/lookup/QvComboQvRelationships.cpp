/*
 * Supplies the contact relationship codes to incremental combos, grid columns and filter frames.
 * The overloads pass the control to the base class, which gets its rows through FillLists from the
 * store or, on request, its cache. Grid columns share the text check written for the role list.
 */
#include "cem/ui/lookup/QvComboQvRelationships.h"

#include "cem/rules/CEMLookupService.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "cem/ui/lookup/QVComboQvRoles.h"
#include "commons/ui/ZinGridComboColumn.h"

namespace cem {

TQVComboConfigureQvRelationship::TQVComboConfigureQvRelationship()
    : CodeTableComboConfigure(LookupListFacts(TLookupList::kQvRelationship).Event, {300, false}) {}

void TQVComboConfigureQvRelationship::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                                bool use_cache) {
  AddLookupRows(ReadRelationshipLookup(Store(), use_cache), items, keys);
}

void TQVComboConfigureQvRelationship::Configure(zin::TCustomIncCombo* combo, bool use_cache) {
  ConfigureIncremental(combo, use_cache);
}

void TQVComboConfigureQvRelationship::Configure(zin::GridComboColumn* column) {
  // The remembered column is set before the base class configures it. The handler reads the member
  // when it runs, so a later call with null leaves an older column's handler with nothing to check
  // against, and it accepts any text.
  SetRecordCount(-1);
  FGridColumn = column;
  if (column) {
    column->SetOnValidate([this](const std::string& value, std::string& error_text, bool& error) {
      ValidateGridColumnItem(FGridColumn, value, error_text, error);
    });
  }
  ConfigureGridColumn(column);
}

void TQVComboConfigureQvRelationship::Configure(zin::TZinListBoxFilterFrame* frame) {
  ConfigureFilterFrame(frame);
}

void TQVComboConfigureQvRelationship::Reload(zin::TCustomIncCombo* combo) {
  // The cache is never used here, even if the combo was first configured with it.
  Configure(combo, false);
}

// The column overload takes no cache flag, so a reload is the same work as the first set-up,
// including a new validation handler.
void TQVComboConfigureQvRelationship::Reload(zin::GridComboColumn* column) { Configure(column); }

TQVComboConfigureQvRelationship& ComboQvRelationship() {
  static TQVComboConfigureQvRelationship instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined =
    TQVComboObservers::Join("ComboQvRelationship", &ComboQvRelationship());
}  // namespace

}  // namespace cem
