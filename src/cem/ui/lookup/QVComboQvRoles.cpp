#include "cem/ui/lookup/QVComboQvRoles.h"

#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvRolesStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ddl/QVTypes.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQVComboConfigureQvRoles::TQVComboConfigureQvRoles()
    : CodeTableComboConfigure("qv_roles", {150, false}) {}

std::string TQVComboConfigureQvRoles::WhereText() const {
  std::string where = "Role_ID > 0 and Active_Yn = " + zin::SqlQuote("y");
  if (FOccsOnly) where += " and workspace_type = " + zin::SqlQuote("o");
  return where;
}

void TQVComboConfigureQvRoles::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                         bool use_cache) {
  TStorage& store = DefaultStore();
  TQvRoles* rows =
      use_cache ? QvRolesCache(store)
                : TQvRoles_ByCreateFirstPage(store, kAllRows, WhereText(), "Role_Name_Upper");
  // The query's test again, for the rows of the cache (and for rows the
  // query answers from it).
  const auto listed = [this](const TCustomQvRole& role) {
    return role.GetRoleId() > 0 && role.GetActiveYn() == "y" &&
           (!FOccsOnly || zin::TCrConvertEnum::WorkspaceTypeToToEnum(role.GetWorkspaceType()) ==
                              zin::TQVWorkspaceType::wtOccupant);
  };
  AddCodeRows(
      rows, [](const TCustomQvRole& role) { return role.GetRoleName(); },
      [](const TCustomQvRole& role) { return rtl::IntToStr(role.GetRoleId()); }, items, keys,
      listed);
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
  error = false;
  if (column == nullptr || display_value.empty()) return;
  if (column->Items().IndexOf(display_value) < 0) {
    error = true;
    error_text = zin::kNotAValidRecordMessage;
  }
}

TQVComboConfigureQvRoles& ComboQvRoles() {
  static TQVComboConfigureQvRoles instance;
  return instance;
}

namespace {
struct OccupantRoles : TQVComboConfigureQvRoles {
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
