// The occupants workspace: the record task form over the people interred in
// the cemetery's graves. Its list is the occupant list view qv_list_cemocc,
// one keyset page at a time, sortable by name, level and interment number;
// its detail shows the occupant's grave and the occupant's name, birth,
// death and permit fields, with the dates of birth, burial and death, bound
// by object name to the occupant's rules. The quick search
// `TQVMOWQuickSearchForm` searches it by name through the occupant search
// criteria. A grave's occupants open it as a secondary form for one
// occupant (`TCEMOccPKInfo`). Occupants are added from their grave, so New
// stays disabled here.
//
// Edits go to the global store's working cache and are written by its
// save, as for every record task form. Its controls come from QVMOWFrm.ui,
// laid onto the base's workspace. What it shares with the contacts
// workspace is `PeopleWorkspaceForm`'s; what is its own is below. UI thread
// only.
#pragma once

#include <memory>

#include "cem/ui/people/PeopleWorkspaceForm.h"
#include "commons/ui/ZINFrme.h"

namespace Ui {
class QVMOWForm;
}  // namespace Ui

namespace cem {

class TQVMOWSearchCriteria;

// The occupant's detail view (laid out in QVMOWFrm.ui).
class TQVMOWDetailFrame : public zin::TZINUIFrame {
  Q_OBJECT
 public:
  using TZINUIFrame::TZINUIFrame;
};

class TQVMOWForm : public PeopleWorkspaceForm {
  Q_OBJECT
 public:
  // The alias the list's conditions qualify their columns with.
  static constexpr const char* kListAlias = "qv_list_cemocc";
  // The alias of the list's view inside a filter that needs a join.
  static constexpr const char* kJoinAlias = "flt";

  explicit TQVMOWForm(QWidget* parent = nullptr, bool as_secondary_form = false);
  ~TQVMOWForm() override;

  // The search: the list filtered by the form's criteria, from its first
  // page, the first occupant shown.
  void SearchFromCriteria();
  TQVMOWSearchCriteria& GetSearchCriteria() const { return *FSearchCriteria; }
  // Copies every criterion of `source` into the form's criteria.
  void AssignSearchCriteria(const TQVMOWSearchCriteria& source);

 protected:
  void MakeServices() override;
  // The occupant's grave and level.
  void DisplayPerson(const zin::TZINBusinessRules& rules) override;
  void SetEditMode(bool edit_mode) override;

 private:
  void DisableNew();

  std::unique_ptr<Ui::QVMOWForm> FUi;
  std::unique_ptr<TQVMOWSearchCriteria> FSearchCriteria;
};

}  // namespace cem
