/*
 * Shows contacts as a paged, sortable list with a bound detail view and the graves of the open
 * contact. Search criteria become where text in SearchFromCriteria, that text becomes the form's
 * filter, and ReloadFromFilter queries with it through the pager. The list service and the bound
 * detail service share one search object, so both work on the same rows. Around a save, the form
 * keeps a copy of one list row as the place where the pager restarts.
 */
#include "cem/ui/QVMCWFrm.h"

#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <utility>

#include "ui_QVMCWFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/rules/CEMListQvContactBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/search/CEMListPeopleSearch.h"
#include "cem/search/CEMListPeopleViewService.h"
#include "cem/search/QVMCWSearchCriteria.h"
#include "cem/ui/CEMBrowseServices.h"
#include "cem/ui/QVMCWListViewFrm.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

namespace {

// The reference cast throws std::bad_cast when a row is of another class, so the column lambdas
// need no null check.
const TCustomQvListQvContact& ContactRow(const zin::TCustomModel& row) {
  return dynamic_cast<const TCustomQvListQvContact&>(row);
}

// "Smith" and "Ann" give "Smith, Ann"; without a first name the comma is left out too, giving
// "Smith".
std::string NameOf(const TCustomQvListQvContact& row) {
  std::string name = row.GetLastName();
  if (!row.GetFirstName().empty()) name += ", " + row.GetFirstName();
  return name;
}

}  // namespace

TQVMCWForm::TQVMCWForm(QWidget* parent, bool as_secondary_form)
    : TCEMBusinessRollupForm(parent, as_secondary_form),
      FUi(std::make_unique<Ui::QVMCWForm>()),
      FSearchCriteria(std::make_unique<TQVMCWSearchCriteria>()) {
  setObjectName("QVMCWForm");
  setWindowTitle("Contacts");
  FSearchCriteria->Clear();
  // setupUi creates the controls, so it must run before frameContact is read for detail_.
  FUi->setupUi(Workspace());
  detail_ = FUi->frameContact;
  // The last two strings of a column name its sort field in the query and the matching row
  // property, and must change together. Phone leaves both empty.
  ZINListView().Model().SetColumns({
      {"Name", 200, Qt::AlignLeft | Qt::AlignVCenter, 3,
       [](const zin::TCustomModel& row) { return NameOf(ContactRow(row)); },
       "qv_list_qv_contacts.last_name_upper", "LastNameUpper"},
      {"Address", 180, Qt::AlignLeft | Qt::AlignVCenter, 3,
       [](const zin::TCustomModel& row) { return ContactRow(row).GetAddress1(); },
       "qv_list_qv_contacts.address1_upper", "Address1Upper"},
      {"City", 120, Qt::AlignLeft | Qt::AlignVCenter, 2,
       [](const zin::TCustomModel& row) { return ContactRow(row).GetCity(); },
       "qv_list_qv_contacts.city_upper", "CityUpper"},
      {"State", 50, Qt::AlignLeft | Qt::AlignVCenter, 1,
       [](const zin::TCustomModel& row) { return ContactRow(row).GetState(); },
       "qv_list_qv_contacts.state_upper", "StateUpper"},
      {"Phone", 110, Qt::AlignLeft | Qt::AlignVCenter, 2,
       [](const zin::TCustomModel& row) { return ContactRow(row).GetPhone(); }, "", ""},
      {"Deed #", 110, Qt::AlignLeft | Qt::AlignVCenter, 2,
       [](const zin::TCustomModel& row) { return ContactRow(row).GetCertificatenbrs(); },
       "qv_list_qv_contacts.certificatenbrs_upper", "CertificatenbrsUpper"},
  });
  SetRolloutExpandCaption("Contacts &List (Double-Click the contact you wish to view/edit)");
  FormCreate();
  RegisterContactListViewForm();
  // In a constructor this call reaches this class's own override, which ends in MakeServices: the
  // first search and services are built here.
  DoFreeBusinessObjects();
  SetListFormClassName(kContactListViewFormClass);
  SetQuickSearchFormClass("TQVMCWQuickSearchForm");
}

TQVMCWForm::~TQVMCWForm() {
  // The list is emptied before the business objects go. Both calls belong in this destructor,
  // because virtual calls made from the base destructor would no longer reach this class's
  // overrides.
  ZINListView().Clear();
  FreeBusinessObjects();
}

// Freeing is followed at once by a new set of services, because methods such as DisplayDetail and
// ShowGraves use BindToViewService() without a null check.
void TQVMCWForm::DoFreeBusinessObjects() {
  TCEMBusinessRollupForm::DoFreeBusinessObjects();
  MakeServices();
}

void TQVMCWForm::MakeServices() {
  // The raw pointer is taken before the unique_ptr is moved away. The search moves into the browse
  // view service while the list service and the bound service only borrow it, so the services have
  // to be replaced together, as they are here.
  auto search = std::make_unique<TCEMListQvContactSearch>();
  TCEMListQvContactSearch* list_search = search.get();
  auto list_service = std::make_unique<PeopleListViewService>(
      list_search, TDefaultQvListQvContact::StaticClassInfo());
  SetViewService(
      std::make_unique<CEMBrowseViewService>(std::move(search), std::move(list_service)));
  auto bound = std::make_unique<CEMBoundServiceOf<TQVContactFromListViewService>>(list_search);
  // The lambda's pointer refers to the service that moves into the same CEMBoundViewService, so it
  // is taken before the move.
  auto* raw = bound.get();
  SetBindToViewService(std::make_unique<CEMBoundViewService>(
      std::move(bound), [raw](bool value) { raw->SetInsertingFlag(value); }, Binder()));
}

void TQVMCWForm::AssignSearchCriteria(const TQVMCWSearchCriteria& source) {
  FSearchCriteria->Assign(&source);
}

// When a criterion needs a join, the where text is built a second time under kJoinAlias, since the
// first text names its columns by kListAlias. CONTACT_ID is the column that ties the two aliases
// together.
void TQVMCWForm::SearchFromCriteria() {
  if (ViewService() == nullptr) return;
  std::string where, join;
  FSearchCriteria->GetWhereAndJoin(kListAlias, where, join);
  if (!join.empty()) {
    // The list takes a where text alone: a joined criterion filters through
    // the same view under an alias of its own.
    FSearchCriteria->GetWhereAndJoin(kJoinAlias, where, join);
    where = JoinedListFilter(kListAlias, kJoinAlias, where, join, {"CONTACT_ID"});
  }
  SetFilterAndFocusList(where);
}

void TQVMCWForm::FilterToRecordPK(const TZinPKInfo& pk_info) {
  SetFilter(pk_info.ToString());
  // With no matching row the list is not collapsed.
  if (HasListRows()) CollapseList();
  UpdateBoundUI();
}

// Widens the current search by the open record and notes its id for AfterApplyUpdates. For contact
// 57 the condition added with "or" is kListAlias followed by ".CONTACT_ID = 57". Without rules, or
// with data that is no contact, nothing changes.
void TQVMCWForm::AddNewRecordToSearch() {
  const zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules();
  if (rules == nullptr) return;
  // The static_cast relies on MakeServices installing a CEMBrowseViewService; another service
  // class there would break it.
  TZINSearch& search = static_cast<CEMBrowseViewService*>(ViewService())->Search();
  const auto* contact = dynamic_cast<const TCustomQvContact*>(rules->Data());
  if (contact == nullptr) return;
  added_contact_id_ = contact->GetContactId();
  // The new contact stays in the list whatever the search says.
  search.AddToWhereClause(
      std::string(kListAlias) + ".CONTACT_ID = " + zin::SqlInt(contact->GetContactId()),
      TZINConditionAndOr::cOr);
}

// The pager gets the query as a callback, which reads the filter and sort field when it runs.
// First comes afterwards because it needs the loaded page.
void TQVMCWForm::ReloadFromFilter() {
  FPager.LoadFirst(*ViewService(), [this] { ViewService()->Filter(Filter(), OrderByFieldName()); });
  ViewService()->First();
}

void TQVMCWForm::SaveListPosition() {
  TCEMBusinessRollupForm::SaveListPosition();
  // Back to the same page after a save: the page restarts at its first row.
  zin::TCustomModels* page = ViewService()->Page();
  // An empty page has no first row to copy. After an insert the page is chosen in
  // AfterApplyUpdates instead, from the new contact's own row.
  if (page == nullptr || page->Count() == 0 || InsertedRecord()) return;
  // The collection is created for the row's actual class so that Assign copies between like types.
  // It owns the copy handed to the pager until ClearSavedPage or a later save replaces it.
  saved_page_start_ = std::make_unique<zin::TCustomModels>(nullptr, page->Items(0)->ClassType());
  saved_page_start_->Add()->Assign(page->Items(0));
  FPager.SavePageStart(saved_page_start_->Items(0));
}

// The id is taken and zeroed in one step before the base runs, so a later save of an existing
// contact finds 0 and returns early.
void TQVMCWForm::AfterApplyUpdates() {
  // The store dropped the saved rows: the new contact is known by the id
  // its search addition took before the save.
  const std::int32_t added_id = std::exchange(added_contact_id_, 0);
  TCEMBusinessRollupForm::AfterApplyUpdates();
  if (added_id == 0 || !ZINListView().ListViewAssigned()) return;
  // The page read first holds the first contacts of the search, which a new
  // name may sort far behind; the page from the new contact's list row holds it.
  const TQvListQvContact* row = TQvListQvContact::FindByPk(added_id);
  // Without a list row for the id there is nothing to start a page from, and the pager keeps what
  // it had.
  if (row == nullptr) return;
  saved_page_start_ = std::make_unique<zin::TCustomModels>(nullptr, row->ClassType());
  saved_page_start_->Add()->Assign(row);
  FPager.SavePageStart(saved_page_start_->Items(0));
}

// The base runs while the copied row still exists; the copy is released last.
void TQVMCWForm::ClearSavedPage() {
  TCEMBusinessRollupForm::ClearSavedPage();
  saved_page_start_.reset();
}

void TQVMCWForm::SetControlsEditMode(bool edit_mode) {
  TCEMBusinessRollupForm::SetControlsEditMode(edit_mode);
  // Control metadata is refreshed only when there are both a binder and loaded rules to take it
  // from.
  if (detail_->HasBinder() && BindToViewService()->BusinessRules() != nullptr) {
    detail_->UpdateControlMetadata();
  }
  // No new search while a record is open.
  if (zin::TQVQuickSearchForm* quick_search = QuickSearchForm()) {
    quick_search->SetDisableButtons(edit_mode);
  }
}

QWidget* TQVMCWForm::GetCurrentViewUI() { return detail_; }

QWidget* TQVMCWForm::GetViewUI(int page_index) { return page_index == 0 ? detail_ : nullptr; }

void TQVMCWForm::DisplayDetail() {
  TCEMBusinessRollupForm::DisplayDetail();
  if (BindToViewService()->BusinessRules() == nullptr) return;
  // The binder set up the controls afresh: the form's mode decides again.
  SetControlsEditMode(CanSave());
  ShowGraves();
}

// The list is cleared before the checks, so a missing contact or storage leaves it empty instead
// of showing the previous contact's graves.
void TQVMCWForm::ShowGraves() {
  FUi->lbGraves->clear();
  const zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules();
  const auto* contact =
      rules != nullptr ? dynamic_cast<const TCustomQvContact*>(rules->Data()) : nullptr;
  if (contact == nullptr || CemStorage() == nullptr) return;
  for (const std::string& location :
       ContactGraveLocations(*CemStorage(), contact->GetContactId())) {
    FUi->lbGraves->addItem(QString::fromStdString(location));
  }
}

void TQVMCWForm::ClearDetail() {
  // findChildren searches recursively, so line edits nested in panels are cleared as well; other
  // kinds of control would need their own line here.
  for (QLineEdit* edit : detail_->findChildren<QLineEdit*>()) edit->clear();
  FUi->lbGraves->clear();
}

}  // namespace cem
