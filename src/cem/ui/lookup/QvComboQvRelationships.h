// The lookup list of the contact relationships (QV_RELATIONSHIPS): item and
// key both the relationship code, empty codes left out. An incremental
// combo, optionally from the store's working cache so that unsaved codes
// appear; a grid column that refuses a text that is not a code; the
// check-list filter frame. Reloads on the table event "qv_relationships".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureQvRelationship : public CodeTableComboConfigure {
 public:
  TQVComboConfigureQvRelationship();

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  void Configure(zin::TCustomIncCombo* combo, bool use_cache);
  // Remembers the column as GridColumn and makes it refuse a text that is
  // not one of its items.
  void Configure(zin::GridComboColumn* column);
  void Configure(zin::TZinListBoxFilterFrame* frame);
  // Configure again, from the database.
  void Reload(zin::TCustomIncCombo* combo) override;
  void Reload(zin::GridComboColumn* column);

  zin::GridComboColumn* GridColumn() const { return FGridColumn; }

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;

 private:
  zin::GridComboColumn* FGridColumn = nullptr;
};

// The global instance.
TQVComboConfigureQvRelationship& ComboQvRelationship();

}  // namespace cem
