/*
 * Fills combos with the values of one grave level within a cemetery and lets the person enter a
 * value that is not listed. Configure reads the values from the store and remembers the cemetery
 * code and level; ConfigureFrom copies a filled combo instead, and Reload repeats the last
 * Configure. Both ways of filling end in ApplySettings.
 */
#include "cem/ui/lookup/QVComboGraveLevels.h"

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboCemPlotSql.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/IncCombo.h"

namespace cem {

namespace {
constexpr const char* kNewItemHandlerProperty = "graveLevelsAcceptsNewItem";
}

TQVComboConfigureGraveLevels::TQVComboConfigureGraveLevels()
    : LookupComboConfigure(table_events::kCemplot) {}

void TQVComboConfigureGraveLevels::ApplySettings(zin::TIncCombo& combo) {
  combo.SetAutoDropDown(zin::TAutoDropDown::adChanged);
  zin::TListBoxOptions& options = combo.DropDownOptions();
  options.Titles = false;
  options.TitleText.clear();
  options.ColWidths = "30";
  // A typed value that is no grave's yet is kept as typed.
  if (!combo.property(kNewItemHandlerProperty).toBool()) {
    // The property marks a combo that already has the handler; without it, each configuration
    // would connect one more.
    QObject::connect(&combo, &zin::TCustomIncListBoxCombo::NewItemRequested, &combo,
                     [](zin::TCustomIncListBoxCombo* sender) { sender->SetAcceptNewItem(true); });
    combo.setProperty(kNewItemHandlerProperty, true);
  }
  // Sorting is off so that the values stay in the order in which they were read.
  combo.SetSorted(false);
  combo.SetStyle(zin::TComboStyle::csIncSearchEdit);
  combo.SetCanBeBlank(true);
  combo.SetZinComboAdd(nullptr);
  combo.SetZinComboValidate(nullptr);
}

void TQVComboConfigureGraveLevels::Configure(zin::TCustomIncCombo* combo,
                                             const std::string& cem_code, int grave_level) {
  zin::TZinComboConfigure::Configure(combo);
  auto* inc = dynamic_cast<zin::TIncCombo*>(combo);
  if (inc == nullptr) return;
  // A level below 2 is raised to 2, so 0 and 1 both read level 2, while 4 stays 4.
  FGraveLevel = grave_level < 2 ? 2 : grave_level;
  if (FOldCode != cem_code) {
    rtl::TStringList items;
    for (const std::string& value : ReadGraveLevelValues(Store(), cem_code, FGraveLevel)) {
      items.Add(value);
    }
    inc->ClearItems();
    inc->SetItems(items);
  }
  FCemCode = cem_code;
  FOldCode = cem_code;
  inc->KeyValues() = inc->Items();
  ApplySettings(*inc);
}

// Takes the list from the source combo, so no store is read. Both must be TIncCombo, otherwise
// neither is touched.
void TQVComboConfigureGraveLevels::ConfigureFrom(zin::TCustomIncCombo* from,
                                                 zin::TCustomIncCombo* to) {
  auto* source = dynamic_cast<zin::TIncCombo*>(from);
  auto* target = dynamic_cast<zin::TIncCombo*>(to);
  if (source == nullptr || target == nullptr) return;
  target->ClearItems();
  target->SetItems(source->Items());
  target->KeyValues() = source->Items();
  ApplySettings(*target);
}

void TQVComboConfigureGraveLevels::Reload(zin::TCustomIncCombo* combo) {
  // Configure reads the values only when the code differs from FOldCode; emptying it makes a
  // remembered non-empty code count as changed.
  FOldCode.clear();
  Configure(combo, FCemCode, FGraveLevel);
}

TQVComboConfigureGraveLevels& ComboGraveLevels() {
  static TQVComboConfigureGraveLevels configuration;
  return configuration;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboGraveLevels =
    TQVComboObservers::Join("ComboGraveLevels", &ComboGraveLevels());
}  // namespace

}  // namespace cem
