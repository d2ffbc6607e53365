// The lookup list of the grave statuses (CEMSTAT): item the status name,
// key the status code; read through the status cache of the rules (codes
// above 0, names sorted ignoring case). An incremental combo, a drop-down
// edit (each item carrying its code), a grid column and the check-list
// filter frame. Reloading reads the table again; an incremental combo keeps
// its selected status when it still exists. Reloads on the table event
// "cemstat".
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureCemStat : public CodeTableComboConfigure {
 public:
  TQVComboConfigureCemStat();

  void Configure(zin::TCustomIncCombo* combo) override;
  void Configure(QComboBox* box);
  void Configure(zin::GridComboColumn* column);
  void Configure(zin::TZinListBoxFilterFrame* frame);
  // Reads the statuses again, configures the combo again and selects the
  // status it had (the text is cleared when that status is gone).
  void Reload(zin::TCustomIncCombo* combo) override;
  using zin::TZinComboConfigure::Reload;
  // Reads the statuses again and configures the box again.
  void Reload(QComboBox* box);

 protected:
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureCemStat& ComboCemStat();

}  // namespace cem
