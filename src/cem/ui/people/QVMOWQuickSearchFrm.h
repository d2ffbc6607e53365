// The quick search the main window shows beside the occupants workspace: the
// start of an occupant's last and first name. Its Search hands the names, as
// occupant search criteria, to the workspace it is linked to (its related
// form), which searches with them; Advanced searches with what the occupants
// filter dialog describes and marks a saved filter on the list. The controls
// come from QVMOWQuickSearchFrm.ui; what it shares with the other people
// workspace's quick search is `PeopleQuickSearchForm`'s. UI thread only.
#pragma once

#include <memory>

#include "cem/search/QVMOWSearchCriteria.h"
#include "cem/ui/filters/QVOccupantsFilterFrm.h"
#include "cem/ui/people/PeopleQuickSearchForm.h"
#include "cem/ui/people/QVMOWFrm.h"

namespace Ui {
class QVMOWQuickSearchForm;
}  // namespace Ui

namespace cem {

// What sets the occupants workspace's quick search apart.
struct OccupantsQuickSearchKind {
  using Criteria = TQVMOWSearchCriteria;
  using Workspace = TQVMOWForm;
  using Output = TOccOutputOptions;
  static bool ShowFilter(TStorage& store, Output& output);
};

class TQVMOWQuickSearchForm : public PeopleQuickSearchForm<OccupantsQuickSearchKind> {
  Q_OBJECT
 public:
  explicit TQVMOWQuickSearchForm(QWidget* parent = nullptr);
  ~TQVMOWQuickSearchForm() override;

 private:
  std::unique_ptr<Ui::QVMOWQuickSearchForm> FUi;
};

}  // namespace cem
