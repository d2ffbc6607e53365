// The lookup list of the contact roles (QV_ROLES): item the role name, key
// the role id; only active roles ("y" exactly) with an id above 0 and, with
// OccsOnly, only the occupant workspace's roles. An incremental combo and a
// drop-down edit (each item carrying its id), both optionally from the
// store's working cache so that unsaved roles appear; a grid column that
// refuses a text that is not a role; the check-list filter frame. Reloads
// on the table event "qv_roles".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureQvRoles : public CodeTableComboConfigure {
 public:
  TQVComboConfigureQvRoles();

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  void Configure(zin::TCustomIncCombo* combo, bool use_cache);
  void Configure(QComboBox* box, bool use_cache);
  // Remembers the column as GridColumn and makes it refuse a text that is
  // not one of its items.
  void Configure(zin::GridComboColumn* column);
  void Configure(zin::TZinListBoxFilterFrame* frame);
  // Configure again, from the database.
  void Reload(zin::TCustomIncCombo* combo) override;
  void Reload(QComboBox* box);
  void Reload(zin::GridComboColumn* column);

  zin::GridComboColumn* GridColumn() const { return FGridColumn; }
  bool OccsOnly() const { return FOccsOnly; }
  void SetOccsOnly(bool value) { FOccsOnly = value; }
  // The where text of the query.
  std::string WhereText() const;

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;

 private:
  zin::GridComboColumn* FGridColumn = nullptr;
  bool FOccsOnly = false;
};

// The global instances: all roles, and the occupant roles only.
TQVComboConfigureQvRoles& ComboQvRoles();
TQVComboConfigureQvRoles& ComboQvRolesOccsOnly();

// The grid column check of roles and relationships: a text that is not
// empty and not one of `column`'s items is refused with the not-a-valid-
// record message. Nothing is refused while `column` is nullptr.
void ValidateGridColumnItem(const zin::GridComboColumn* column, const std::string& display_value,
                            std::string& error_text, bool& error);

}  // namespace cem
