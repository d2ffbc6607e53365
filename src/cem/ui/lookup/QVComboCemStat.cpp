/*
 * Offers the grave statuses to four kinds of control, all configured through the shared base class
 * with lists that FillLists takes from the status cache. Because of that cache, a reload has to
 * empty it before configuring, or the control would get the old statuses back.
 */
#include "cem/ui/lookup/QVComboCemStat.h"

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinControlUtils.h"

namespace cem {

TQVComboConfigureCemStat::TQVComboConfigureCemStat()
    : CodeTableComboConfigure(table_events::kCemstat, {150, false}) {}

void TQVComboConfigureCemStat::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                         bool /*use_cache*/) {
  GetStatusLists(items, keys, nullptr);
}

void TQVComboConfigureCemStat::Configure(zin::TCustomIncCombo* combo) {
  ConfigureIncremental(combo, false);
}

void TQVComboConfigureCemStat::Configure(QComboBox* box) {
  ConfigureEditBox(box, {.drop_down_width = 200, .validate_on_exit = true, .attach_keys = true},
                   false);
}

void TQVComboConfigureCemStat::Configure(zin::GridComboColumn* column) {
  ConfigureGridColumn(column);
}

void TQVComboConfigureCemStat::Configure(zin::TZinListBoxFilterFrame* frame) {
  ConfigureFilterFrame(frame);
}

void TQVComboConfigureCemStat::Reload(zin::TCustomIncCombo* combo) {
  auto* inc = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  // The key is taken before the combo is configured again and put back at the end. A combo that is
  // not a list-box combo has no key to save and is just configured.
  const std::string key = inc ? zin::GetComboKeyValue(inc) : std::string();
  ClearStatusCache();
  Configure(combo);
  if (inc) zin::SetComboKeyValue(inc, key);
}

// Unlike the combo overload, this one does not save and restore a selected key itself.
void TQVComboConfigureCemStat::Reload(QComboBox* box) {
  ClearStatusCache();
  Configure(box);
}

TQVComboConfigureCemStat& ComboCemStat() {
  static TQVComboConfigureCemStat instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoined = TQVComboObservers::Join("ComboCemStat", &ComboCemStat());
}  // namespace

}  // namespace cem
