// The cause-of-death list. A cause is free text (the list only proposes),
// and the list can grow long: below 100 causes a box holds them all; from
// 100 on a box starts empty, fills the first 100 when its list opens, and
// 250 ms after the last keystroke reads the causes that start with the
// first three letters typed (the type-ahead of QVComboOptions.h).
//
// A global instance, `ComboCauseofDeath()`, reacts to the table event
// "qv_cause_of_death_codes". Borrows the boxes it configures; owns the
// type-ahead entries of them. Reads the store it was last given; database
// errors propagate. UI thread only.
#pragma once

#include <memory>

#include "cem/ui/lookup/LookupComboConfigure.h"

class QComboBox;

namespace cem {

class TComboOptionsList;

class TQVComboConfigureCauseofDeath : public LookupComboConfigure {
 public:
  static constexpr int kThreshold = 100;

  TQVComboConfigureCauseofDeath();
  ~TQVComboConfigureCauseofDeath() override;

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  // Nothing for nullptr.
  void Configure(QComboBox* box);
  void Reload(QComboBox* box) { Configure(box); }
  // Counts the causes.
  void LoadConfiguration() override;

  TComboOptionsList& ComboOptionsList() const { return *FComboOptionsList; }

 private:
  // Clears the box's items and puts the first 100 causes that start like
  // `search_text` there, keeping what the box shows and its cursor.
  void FillPaged(QComboBox* box, const std::string& search_text) const;
  void KeyUp(QComboBox* box, int key) const;
  // What the box's timer runs.
  void TypeAhead(QComboBox* box) const;

  std::unique_ptr<TComboOptionsList> FComboOptionsList;
};

TQVComboConfigureCauseofDeath& ComboCauseofDeath();

}  // namespace cem
