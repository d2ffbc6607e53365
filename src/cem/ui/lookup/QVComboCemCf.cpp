/*
 * Shows the cemeteries in edit boxes, incremental combos and filter frames, with rows that
 * ReadCemeteries delivers through one shared callback. The incremental combo also receives the
 * level 1 names as its values. Of the two global instances, ComboCemCfPrimary also presets the
 * primary cemetery taken from TCEMSetup.
 */
#include "cem/ui/lookup/QVComboCemCf.h"

#include <QComboBox>

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/QVComboCemPlotSql.h"
#include "cem/ui/lookup/LookupRecipes.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/IncCombo.h"

namespace cem {

namespace {

// The callback refers to the configuration and to level1_names without owning them, so both must
// live until the fill has run.
ListFill CemeteryRows(const LookupStore& lookup, bool use_cache,
                      rtl::TStringList* level1_names = nullptr) {
  return [&lookup, use_cache, level1_names](rtl::TStringList* items, rtl::TStringList* keys) {
    if (items != nullptr) items->Clear();
    if (keys != nullptr) keys->Clear();
    if (level1_names != nullptr) level1_names->Clear();
    for (const TCemeteryRow& row : ReadCemeteries(lookup.Store(), use_cache)) {
      if (items != nullptr) items->Add(row.Name);
      if (keys != nullptr) keys->Add(row.Code);
      if (level1_names != nullptr) level1_names->Add(row.Level1Name);
    }
  };
}

}  // namespace

TQVComboConfigureCemCf::TQVComboConfigureCemCf() : LookupComboConfigure(table_events::kCemcf) {}

void TQVComboConfigureCemCf::Configure(QComboBox* box, bool use_cache) {
  // The base step comes before the null check, so it runs even when there is no box to set up.
  zin::TZinComboConfigure::Configure(static_cast<zin::TCustomIncCombo*>(nullptr));
  if (box == nullptr) return;
  ApplyEditBoxRecipe(box, EditBoxLook{}, CemeteryRows(*this, use_cache));
  // This follows the recipe, which puts the former text back; here the primary cemetery's name
  // replaces it.
  if (FDefaultToPrimary)
    box->setEditText(QString::fromStdString(TCEMSetup::PrimaryCemName(Store())));
}

void TQVComboConfigureCemCf::Configure(zin::TCustomIncCombo* combo, bool use_cache,
                                       int drop_down_width) {
  zin::TZinComboConfigure::Configure(combo);
  auto* inc = dynamic_cast<zin::TIncCombo*>(combo);
  if (inc == nullptr) return;
  rtl::TStringList level1_names;
  IncComboLook look;
  look.drop_down_width = drop_down_width;
  ApplyIncComboRecipe(inc, look, CemeteryRows(*this, use_cache, &level1_names));
  // level1_names is filled while the recipe runs its callback, so it is still empty before that
  // call.
  inc->SetValues(level1_names);
  if (FDefaultToPrimary) {
    // A key can select an item only once the rows are loaded. If no item ends up selected, the
    // text is blanked.
    inc->SetKeyValue(TCEMSetup::PrimaryCemCode(Store()));
    if (inc->ItemIndex() < 0) inc->SetComboText({});
  }
}

void TQVComboConfigureCemCf::Configure(zin::TZinListBoxFilterFrame* frame) {
  FillFilterFrame(frame, CemeteryRows(*this, false));
  ResetRecordCount();
}

void TQVComboConfigureCemCf::Reload(zin::TCustomIncCombo* combo) {
  zin::TZinComboConfigure::Reload(combo);
  // A reload uses a width of 150 and reads without the cache, whatever the combo was first
  // configured with.
  Configure(combo, false, 150);
}

TQVComboConfigureCemCf& ComboCemCf() {
  static TQVComboConfigureCemCf configuration;
  return configuration;
}

TQVComboConfigureCemCf& ComboCemCfPrimary() {
  // The derived constructor sets the option, so the instance has it before the first caller gets
  // the reference.
  static struct Primary : TQVComboConfigureCemCf {
    Primary() { SetDefaultToPrimary(true); }
  } configuration;
  return configuration;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboCemCf =
    TQVComboObservers::Join("ComboCemCf", &ComboCemCf());
// Both instances react to the same table event but join under separate names.
[[maybe_unused]] const bool kJoinedComboCemCfPrimary =
    TQVComboObservers::Join("ComboCemCfPrimary", &ComboCemCfPrimary());
}  // namespace

}  // namespace cem
