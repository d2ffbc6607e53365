// The quick search the main window shows beside the contacts workspace: the
// start of a contact's last and first name. Its Search hands the names, as
// contact search criteria, to the workspace it is linked to (its related
// form), which searches with them; Advanced searches with what the contacts
// filter dialog describes and marks a saved filter on the list. The controls
// come from QVMCWQuickSearchFrm.ui; what it shares with the other people
// workspace's quick search is `PeopleQuickSearchForm`'s. UI thread only.
#pragma once

#include <memory>

#include "cem/search/QVMCWSearchCriteria.h"
#include "cem/ui/filters/QVContactsFilterFrm.h"
#include "cem/ui/people/PeopleQuickSearchForm.h"
#include "cem/ui/people/QVMCWFrm.h"

namespace Ui {
class QVMCWQuickSearchForm;
}  // namespace Ui

namespace cem {

// What sets the contacts workspace's quick search apart.
struct ContactsQuickSearchKind {
  using Criteria = TQVMCWSearchCriteria;
  using Workspace = TQVMCWForm;
  using Output = TContactOutputOptions;
  static bool ShowFilter(TStorage& store, Output& output);
};

class TQVMCWQuickSearchForm : public PeopleQuickSearchForm<ContactsQuickSearchKind> {
  Q_OBJECT
 public:
  explicit TQVMCWQuickSearchForm(QWidget* parent = nullptr);
  ~TQVMCWQuickSearchForm() override;

 private:
  std::unique_ptr<Ui::QVMCWQuickSearchForm> FUi;
};

}  // namespace cem
