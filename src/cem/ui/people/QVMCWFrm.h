// The contacts workspace: the record task form over the address book. Its
// list is the contact list view qv_list_qv_contacts, one keyset page at a
// time, sortable by name, city, state and deed numbers; its detail shows the
// contact's name, address and phone fields and its genealogy (the
// genealogy frame `framePersHist`) bound by object name to the contact's
// rules, and the graves the contact is linked to (by deed or by
// reservation). The quick search `TQVMCWQuickSearchForm` searches it by
// name through the contact search criteria. A grave's owners open it as a
// secondary form for one contact ("contact_id = <id>").
//
// Edits go to the global store's working cache and are written by its
// save, as for every record task form. Its controls come from QVMCWFrm.ui,
// laid onto the base's workspace. What it shares with the occupants
// workspace is `PeopleWorkspaceForm`'s; what is its own is below. UI thread
// only.
#pragma once

#include <cstdint>
#include <memory>

#include "cem/ui/people/PeopleWorkspaceForm.h"
#include "commons/ui/ZINFrme.h"

namespace Ui {
class QVMCWForm;
}  // namespace Ui

namespace cem {

class TQVMCWSearchCriteria;

// The contact's detail view (laid out in QVMCWFrm.ui).
class TQVMCWDetailFrame : public zin::TZINUIFrame {
  Q_OBJECT
 public:
  using TZINUIFrame::TZINUIFrame;
};

class TQVMCWForm : public PeopleWorkspaceForm {
  Q_OBJECT
 public:
  // The alias the list's conditions qualify their columns with.
  static constexpr const char* kListAlias = "qv_list_qv_contacts";
  // The alias of the list's view inside a filter that needs a join.
  static constexpr const char* kJoinAlias = "flt";

  explicit TQVMCWForm(QWidget* parent = nullptr, bool as_secondary_form = false);
  ~TQVMCWForm() override;

  // The search: the list filtered by the form's criteria, from its first
  // page, the first contact shown.
  void SearchFromCriteria();
  TQVMCWSearchCriteria& GetSearchCriteria() const { return *FSearchCriteria; }
  // Copies every criterion of `source` into the form's criteria.
  void AssignSearchCriteria(const TQVMCWSearchCriteria& source);

 protected:
  void MakeServices() override;
  // The graves the contact is linked to.
  void DisplayPerson(const zin::TZINBusinessRules& rules) override;
  void ClearDetail() override;
  void AddNewRecordToSearch() override;
  // After a new contact's save the reloaded page starts at that contact,
  // wherever the list's order puts it, so that the form stays on it.
  void AfterApplyUpdates() override;

 private:
  std::unique_ptr<Ui::QVMCWForm> FUi;
  std::unique_ptr<TQVMCWSearchCriteria> FSearchCriteria;
  // The contact being added, from the save's search addition until the
  // save went through (0: none).
  std::int32_t added_contact_id_ = 0;
};

}  // namespace cem
