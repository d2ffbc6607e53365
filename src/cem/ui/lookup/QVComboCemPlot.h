// The grave-location list. Below 100 graves a combo or grid column holds
// every location; from 100 on it reads the first 100 that match the
// complete levels typed so far (QVComboCemPlotSql.h), in a combo through
// the filler `ComboListCemPlot()`, in a grid column when its list opens and
// while the person types. A grid column can keep to one contact's graves
// and refuses a location that is no grave's.
//
// The global instance `ComboCemPlot()` reacts to the table event "cemplot"
// and remembers the grid column and contact of its last grid
// configuration. Borrows the controls; reads the store it was last given
// (and gives it to the filler it installs);
// database errors propagate. UI thread only.
#pragma once

#include <QPointer>
#include <vector>

#include "cem/rules/CEMGraveUtils.h"
#include "cem/ui/lookup/LookupComboConfigure.h"

class QComboBox;

namespace zin {
class GridComboColumn;
}

namespace cem {

struct TGraveListRow;

class TQVComboConfigureCemPlot : public LookupComboConfigure {
 public:
  static constexpr int kThreshold = 100;

  TQVComboConfigureCemPlot();

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  void Configure(zin::TCustomIncCombo* combo) override;
  // `contact_id` 0: every grave; otherwise that contact's graves only.
  void Configure(zin::GridComboColumn* column, int contact_id);
  void Reload(zin::GridComboColumn* column) { Configure(column, FContactID); }
  // Counts the graves.
  void LoadConfiguration() override;

  zin::GridComboColumn* GridColumn() const { return FGridColumn; }
  bool Validate() const { return FValidate; }
  void SetValidate(bool value) { FValidate = value; }
  int ContactID() const { return FContactID; }

  // The grid check: a location that is no grave's is refused; a grave's is
  // written as its location text.
  void ValidateGrave(std::string& display_value, std::string& error_text, bool& error) const;

 private:
  void InitEditor(QComboBox* editor);
  void SetGridItems(const std::vector<TGraveListRow>& rows);
  void FillWhileTyping(QComboBox* editor);

  zin::GridComboColumn* FGridColumn = nullptr;
  QPointer<QComboBox> FEditor;
  // The grave key of each item of the grid column.
  std::vector<TCemLevels> FGridLevels;
  bool FValidate = true;
  int FContactID = 0;
};

TQVComboConfigureCemPlot& ComboCemPlot();

}  // namespace cem
