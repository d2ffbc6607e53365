/*
 * Supplies the contact roles to combos, edit boxes, grid columns and filter frames. The Configure
 * overloads leave the control set-up to the base class, which gets its rows through the FillLists
 * override. Two lasting instances share the code and differ in the FOccsOnly flag, which narrows
 * both the rows read and the where text. Grid columns also get a check on the typed text, written
 * as a free function so that other lists can use it.
 */
#include "cem/ui/lookup/QVComboQvRoles.h"

#include "cem/rules/CEMLookupService.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinGridComboColumn.h"

namespace cem {

TQVComboConfigureQvRoles::TQVComboConfigureQvRoles()
    : CodeTableComboConfigure(LookupListFacts(TLookupList::kQvRoles).Event, {150, false}) {}

std::string TQVComboConfigureQvRoles::WhereText() const { return RoleLookupWhere(FOccsOnly); }

void TQVComboConfigureQvRoles::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                         bool use_cache) {
  AddLookupRows(ReadRoleLookup(Store(), FOccsOnly, use_cache), items, keys);
}

void TQVComboConfigureQvRoles::Configure(zin::TCustomIncCombo* combo, bool use_cache) {
  ConfigureIncremental(combo, use_cache);
}

void TQVComboConfigureQvRoles::Configure(QComboBox* box, bool use_cache) {
  ConfigureEditBox(box, {.drop_down_width = 200, .validate_on_exit = true, .attach_keys = true},
                   use_cache);
}

void TQVComboConfigureQvRoles::Configure(zin::GridComboColumn* column) {
  SetRecordCount(-1);
  // A null column is stored too. A handler set on an earlier column looks at FGridColumn when it
  // runs, so from then on it refuses nothing.
  FGridColumn = column;
  if (column) {
    column->SetOnValidate([this](const std::string& value, std::string& error_text, bool& error) {
      ValidateGridColumnItem(FGridColumn, value, error_text, error);
    });
  }
  ConfigureGridColumn(column);
}

void TQVComboConfigureQvRoles::Configure(zin::TZinListBoxFilterFrame* frame) {
  ConfigureFilterFrame(frame);
}

void TQVComboConfigureQvRoles::Reload(zin::TCustomIncCombo* combo) { Configure(combo, false); }

void TQVComboConfigureQvRoles::Reload(QComboBox* box) { Configure(box, false); }

void TQVComboConfigureQvRoles::Reload(zin::GridComboColumn* column) { Configure(column); }

void ValidateGridColumnItem(const zin::GridComboColumn* column, const std::string& display_value,
                            std::string& error_text, bool& error) {
  // Cleared before the early return, so a null column or an empty text counts as accepted.
  // error_text is written only on a refusal.
  error = false;
  if (column == nullptr || display_value.empty()) return;
  if (column->Items().IndexOf(display_value) < 0) {
    error = true;
    error_text = zin::kNotAValidRecordMessage;
  }
}

TQVComboConfigureQvRoles& ComboQvRoles() {
  // Built on the first call, so the registration below can take its address during program start
  // without depending on initialisation order.
  static TQVComboConfigureQvRoles instance;
  return instance;
}

namespace {
struct OccupantRoles : TQVComboConfigureQvRoles {
  // Set in the constructor, so the flag already holds before the instance can be registered or
  // read.
  OccupantRoles() { SetOccsOnly(true); }
};
}  // namespace

TQVComboConfigureQvRoles& ComboQvRolesOccsOnly() {
  static OccupantRoles instance;
  return instance;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedAll = TQVComboObservers::Join("ComboQvRoles", &ComboQvRoles());
[[maybe_unused]] const bool kJoinedOccs =
    TQVComboObservers::Join("ComboQvRolesOccsOnly", &ComboQvRolesOccsOnly());
}  // namespace

}  // namespace cem
