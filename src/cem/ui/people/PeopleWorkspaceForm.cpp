/*
 * Runs a paged list of people and one detail frame as a single record form. A descendant calls
 * Assemble once, which sets up the base and makes the services; from then on a search is turned
 * into a where text for the list, and the current record's rules reach the controls through
 * DisplayDetail. For a save, the form copies the first row of the page and hands it to the pager,
 * so that the list can come back to the same place.
 */
#include "cem/ui/people/PeopleWorkspaceForm.h"

#include <QLineEdit>

#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/search/CEMSearchCriteria.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZINQuickSearchFrm.h"

namespace cem {

PeopleWorkspaceForm::PeopleWorkspaceForm(QWidget* parent, bool as_secondary_form,
                                         PeopleWorkspaceKind kind)
    : TCEMBusinessRollupForm(parent, as_secondary_form), kind_(std::move(kind)) {
  setObjectName(QString::fromStdString(kind_.object_name));
  setWindowTitle(QString::fromStdString(kind_.caption));
}

PeopleWorkspaceForm::~PeopleWorkspaceForm() {
  // The list's rows point into the page; the list goes first.
  ZINListView().Clear();
  FreeBusinessObjects();
}

// MakeServices is pure virtual here and is reached through DoFreeBusinessObjects, so this must run
// in the body of the descendant's constructor, not in this class's own.
void PeopleWorkspaceForm::Assemble(zin::TZINUIFrame* detail,
                                   std::vector<zin::BrowseListColumn> columns) {
  detail_ = detail;
  ZINListView().Model().SetColumns(std::move(columns));
  SetRolloutExpandCaption(kind_.rollout_expand_caption);
  FormCreate();
  if (kind_.register_list_form) kind_.register_list_form();
  // Besides freeing, this makes the services, so the form has its first ones from here on.
  DoFreeBusinessObjects();
  SetListFormClassName(kind_.list_form_class);
  SetQuickSearchFormClass(kind_.quick_search_class);
}

void PeopleWorkspaceForm::DoFreeBusinessObjects() {
  TCEMBusinessRollupForm::DoFreeBusinessObjects();
  MakeServices();
}

// With no join the first where text is used as it is. With one, the callback runs a second time:
// for contacts first with qv_list_qv_contacts, then with flt, and the two are matched on
// CONTACT_ID.
void PeopleWorkspaceForm::SearchWithCriteria(const WhereAndJoin& where_and_join) {
  if (ViewService() == nullptr) return;
  std::string where, join;
  where_and_join(kind_.list_alias, where, join);
  if (!join.empty()) {
    // The list takes a where text alone: a joined criterion filters through
    // the same view under an alias of its own.
    where_and_join(kind_.join_alias, where, join);
    where =
        JoinedListFilter(kind_.list_alias, kind_.join_alias, where, join, kind_.join_key_columns);
  }
  SetFilterAndFocusList(where);
}

void PeopleWorkspaceForm::FilterToRecordPK(const TZinPKInfo& pk_info) {
  SetFilter(pk_info.ToString());
  if (HasListRows()) CollapseList();
  UpdateBoundUI();
}

// The pager gets the query as a callback, which reads the form's filter and sort column when it
// runs.
void PeopleWorkspaceForm::ReloadFromFilter() {
  FPager.LoadFirst(*ViewService(), [this] { ViewService()->Filter(Filter(), OrderByFieldName()); });
  ViewService()->First();
}

void PeopleWorkspaceForm::SaveListPosition() {
  TCEMBusinessRollupForm::SaveListPosition();
  // Back to the same page after a save: the page restarts at its first row.
  zin::TCustomModels* page = ViewService()->Page();
  // Without a first row there is nothing to copy, and an inserted record keeps the start of the
  // page out of it.
  if (page == nullptr || page->Count() == 0 || InsertedRecord()) return;
  SetSavedPageStart(*page->Items(0));
}

void PeopleWorkspaceForm::SetSavedPageStart(const zin::TCustomModel& row) {
  // The row given may belong to a page that is about to be replaced, so a one-row list of the same
  // class holds a copy, and the pager is pointed at that.
  saved_page_start_ = std::make_unique<zin::TCustomModels>(nullptr, row.ClassType());
  saved_page_start_->Add()->Assign(&row);
  FPager.SavePageStart(saved_page_start_->Items(0));
}

// The copy is released only after the base has cleared its side, as the pager was given a pointer
// to it.
void PeopleWorkspaceForm::ClearSavedPage() {
  TCEMBusinessRollupForm::ClearSavedPage();
  saved_page_start_.reset();
}

void PeopleWorkspaceForm::SetControlsEditMode(bool edit_mode) {
  TCEMBusinessRollupForm::SetControlsEditMode(edit_mode);
  if (detail_->HasBinder() && BindToViewService()->BusinessRules() != nullptr) {
    detail_->UpdateControlMetadata();
  }
  // No new search while a record is open.
  if (zin::TQVQuickSearchForm* quick_search = QuickSearchForm()) {
    quick_search->SetDisableButtons(edit_mode);
  }
}

QWidget* PeopleWorkspaceForm::GetCurrentViewUI() { return detail_; }

QWidget* PeopleWorkspaceForm::GetViewUI(int page_index) {
  return page_index == 0 ? detail_ : nullptr;
}

void PeopleWorkspaceForm::DisplayDetail() {
  TCEMBusinessRollupForm::DisplayDetail();
  const zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules();
  // With no rules there is no person to show, and neither the mode nor DisplayPerson is touched.
  if (rules == nullptr) return;
  // The binder set up the controls afresh: the form's mode decides again.
  SetControlsEditMode(CanSave());
  DisplayPerson(*rules);
}

void PeopleWorkspaceForm::ClearDetail() {
  // The search goes through nested frames too, but finds line edits alone; a descendant with other
  // controls empties them in its own override.
  for (QLineEdit* edit : detail_->findChildren<QLineEdit*>()) edit->clear();
}

}  // namespace cem
