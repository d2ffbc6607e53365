// The part the two people workspaces share: the contacts workspace
// (`TQVMCWForm`) and the occupants workspace (`TQVMOWForm`) are one record
// task form over a list view of people, a single detail frame bound by
// object name to the person's rules, a search by criteria that a joined
// criterion turns into a filter over the same view, a page that restarts at
// its first row after a save, and a quick search beside them.
//
// What sets one apart from the other is said once, in the
// `PeopleWorkspaceKind` a workspace hands over, and in the few functions it
// overrides: its Ui, its columns, its criteria type, its services' classes
// (`MakeServices`), what the detail shows besides the bound fields
// (`DisplayPerson`), and, for each, its own steps (the contacts workspace
// keeps a new contact in the list; the occupants workspace never adds).
//
// The form owns the copy of the page start it returns to; the detail frame
// belongs to the descendant's Ui (Qt owns it). UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/search/CEMListPeopleViewService.h"
#include "cem/ui/base/CEMBrowseServices.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "commons/ui/BrowseListModel.h"

namespace zin {
class TCustomModels;
class TZINUIFrame;
class TZINBusinessRules;
}  // namespace zin

namespace cem {

// The names and list of one people workspace.
struct PeopleWorkspaceKind {
  // The form's object name and window title.
  std::string object_name;
  std::string caption;
  // The alias the list's conditions qualify their columns with, and the
  // alias of the list's view inside a filter that needs a join.
  std::string list_alias;
  std::string join_alias;
  // The columns a joined filter matches the list's rows by.
  std::vector<std::string> join_key_columns;
  std::string rollout_expand_caption;
  // The list form and the quick search, by their registered class names;
  // `register_list_form` registers the list form (again is harmless).
  std::string list_form_class;
  std::function<void()> register_list_form;
  std::string quick_search_class;
};

class PeopleWorkspaceForm : public TCEMBusinessRollupForm {
  Q_OBJECT
 public:
  ~PeopleWorkspaceForm() override;
  PeopleWorkspaceForm(const PeopleWorkspaceForm&) = delete;
  PeopleWorkspaceForm& operator=(const PeopleWorkspaceForm&) = delete;

  // The list filtered to the one person and that person shown.
  void FilterToRecordPK(const TZinPKInfo& pk_info) override;

 protected:
  PeopleWorkspaceForm(QWidget* parent, bool as_secondary_form, PeopleWorkspaceKind kind);

  // The descendant's constructor calls it once its controls are laid onto
  // the workspace: takes the detail frame (borrowed) and the list's columns,
  // sets the form up, makes its services and its list form.
  void Assemble(zin::TZINUIFrame* detail, std::vector<zin::BrowseListColumn> columns);
  const PeopleWorkspaceKind& Kind() const { return kind_; }

  // The search: the list filtered by the criteria that `where_and_join`
  // writes for a table alias, from its first page, the first person shown.
  using WhereAndJoin =
      std::function<void(std::string_view alias, std::string& where, std::string& join)>;
  void SearchWithCriteria(const WhereAndJoin& where_and_join);

  // Makes the list's browse service over a `Search` and the detail's bound
  // service of class `Bound` over the same search; `row_class` is the class
  // of a new list row.
  template <class Search, class Bound>
  void MakePeopleServices(const rtl::ClassInfo& row_class);
  // The descendant's services (through MakePeopleServices).
  virtual void MakeServices() = 0;
  // What the detail shows of `rules` besides the bound fields.
  virtual void DisplayPerson(const zin::TZINBusinessRules& /*rules*/) {}

  // From the filter's first page in the list's sort order (the base reads
  // it in key order), so that a saved record shows where the list puts it.
  void ReloadFromFilter() override;
  void SaveListPosition() override;
  void ClearSavedPage() override;
  // The page read after the next save starts at `row` (copied).
  void SetSavedPageStart(const zin::TCustomModel& row);
  QWidget* GetCurrentViewUI() override;
  QWidget* GetViewUI(int page_index) override;
  // Empties the detail's edits.
  void ClearDetail() override;
  void DisplayDetail() override;
  void SetControlsEditMode(bool edit_mode) override;
  void DoFreeBusinessObjects() override;

 private:
  PeopleWorkspaceKind kind_;
  zin::TZINUIFrame* detail_ = nullptr;
  // A copy of the first row of the page to return to after a save.
  std::unique_ptr<zin::TCustomModels> saved_page_start_;
};

template <class Search, class Bound>
void PeopleWorkspaceForm::MakePeopleServices(const rtl::ClassInfo& row_class) {
  auto search = std::make_unique<Search>();
  Search* list_search = search.get();
  auto list_service = std::make_unique<PeopleListViewService>(list_search, row_class);
  SetViewService(
      std::make_unique<CEMBrowseViewService>(std::move(search), std::move(list_service)));
  auto bound = std::make_unique<CEMBoundServiceOf<Bound>>(list_search);
  auto* raw = bound.get();
  SetBindToViewService(std::make_unique<CEMBoundViewService>(
      std::move(bound), [raw](bool value) { raw->SetInsertingFlag(value); }, Binder()));
}

}  // namespace cem
