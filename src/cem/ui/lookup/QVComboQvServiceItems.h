// The service-item list. Below 100 items a combo or grid column holds the
// active items; from 100 on it reads the first 100 items (active or not)
// that start with the first three letters typed, in a combo through the
// filler `ComboListServiceItems()`, in a grid column when its list opens and
// while the person types. A grid cell refuses a name that is no service
// item's. The global instance `ComboServiceItems()` reacts to the table
// event "qv_service_items". Borrows the controls; reads the store it was
// last given (and gives it to the filler it installs). UI thread only.
#pragma once

#include <QPointer>

#include "cem/ui/lookup/LookupComboConfigure.h"

class QComboBox;

namespace zin {
class GridComboColumn;
class TZinListBoxFilterFrame;
}  // namespace zin

namespace cem {

class TQVComboConfigureServiceItems : public LookupComboConfigure {
 public:
  static constexpr int kThreshold = 100;

  TQVComboConfigureServiceItems();

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  void Configure(zin::TCustomIncCombo* combo) override;
  // The active items' names and ids.
  void Configure(zin::TZinListBoxFilterFrame* frame);
  void Configure(zin::GridComboColumn* column);
  void Reload(zin::GridComboColumn* column) { Configure(column); }
  // Counts the service items.
  void LoadConfiguration() override;

 private:
  void InitEditor(QComboBox* editor);
  void SetGridItems(const std::vector<std::string>& names);

  zin::GridComboColumn* FGridColumn = nullptr;
  QPointer<QComboBox> FEditor;
};

TQVComboConfigureServiceItems& ComboServiceItems();

}  // namespace cem
