// The cemetery list: each cemetery's name, with its code as key and its
// level-1 name as value; optionally the primary cemetery is chosen at once.
// Global instances `ComboCemCf()` and `ComboCemCfPrimary()` (DefaultToPrimary
// on), reacting to the table event "cemcf". Borrows the controls it
// configures; reads the store it was last given. UI thread only.
#pragma once

#include "cem/ui/lookup/LookupComboConfigure.h"

class QComboBox;

namespace zin {
class TZinListBoxFilterFrame;
}

namespace cem {

class TQVComboConfigureCemCf : public LookupComboConfigure {
 public:
  TQVComboConfigureCemCf();

  bool DefaultToPrimary() const { return FDefaultToPrimary; }
  void SetDefaultToPrimary(bool value) { FDefaultToPrimary = value; }

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  // With `use_cache`, the cemeteries of the working cache (unsaved ones too).
  void Configure(QComboBox* box, bool use_cache);
  void Configure(zin::TCustomIncCombo* combo, bool use_cache, int drop_down_width);
  void Configure(zin::TZinListBoxFilterFrame* frame);
  void Reload(QComboBox* box) { Configure(box, false); }
  void Reload(zin::TCustomIncCombo* combo) override;

 private:
  bool FDefaultToPrimary = false;
};

TQVComboConfigureCemCf& ComboCemCf();
TQVComboConfigureCemCf& ComboCemCfPrimary();

}  // namespace cem
