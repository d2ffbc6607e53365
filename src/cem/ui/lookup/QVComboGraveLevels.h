// The values one grave level (2 to 5) takes in one cemetery, for the level
// boxes of the grave-range filters and grave forms: free text, proposed
// from what the graves hold. The global instance `ComboGraveLevels()`
// remembers the cemetery whose values it read last and reads again only
// for another cemetery (or after Reload); it reacts to the table event
// "cemplot". Borrows the combos; reads the store it was last given. UI
// thread only.
#pragma once

#include <string>

#include "cem/ui/lookup/LookupComboConfigure.h"

namespace zin {
class TIncCombo;
}

namespace cem {

class TQVComboConfigureGraveLevels : public LookupComboConfigure {
 public:
  TQVComboConfigureGraveLevels();

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  // A level below 2 counts as 2. Nothing for a combo that is not a TIncCombo.
  void Configure(zin::TCustomIncCombo* combo, const std::string& cem_code, int grave_level);
  // `to` gets the settings and a copy of the items of `from` (the "ending"
  // box of a begin/end pair).
  void ConfigureFrom(zin::TCustomIncCombo* from, zin::TCustomIncCombo* to);
  // Reads the values again, for the cemetery and level of the last Configure.
  void Reload(zin::TCustomIncCombo* combo) override;

  int GraveLevel() const { return FGraveLevel; }
  const std::string& CemCode() const { return FCemCode; }
  const std::string& OldCode() const { return FOldCode; }

 private:
  // Every setting but the items.
  static void ApplySettings(zin::TIncCombo& combo);

  int FGraveLevel = 2;
  std::string FCemCode;
  std::string FOldCode;
};

TQVComboConfigureGraveLevels& ComboGraveLevels();

}  // namespace cem
