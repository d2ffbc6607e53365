/*
 * Fills the people workspace with contacts: the list's columns, the services over the contact
 * view, the search criteria and the graves beside the bound fields. Criteria are first assigned
 * and then searched with, as two separate calls. Adding a contact spans two steps tied by
 * added_contact_id_: AddNewRecordToSearch notes the id and widens the search, and
 * AfterApplyUpdates uses the id to start the page at the new row.
 */
#include "cem/ui/people/QVMCWFrm.h"

#include <QListWidget>
#include <string>
#include <string_view>
#include <utility>

#include "ui_QVMCWFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/rules/CEMListQvContactBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/search/CEMListPeopleSearch.h"
#include "cem/search/QVMCWSearchCriteria.h"
#include "cem/ui/people/QVMCWListViewFrm.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

namespace {

// A cast to a reference throws std::bad_cast for a row of another class, so the column functions
// need no null check.
const TCustomQvListQvContact& ContactRow(const zin::TCustomModel& row) {
  return dynamic_cast<const TCustomQvListQvContact&>(row);
}

// Gives "Smith, Anna", or just "Smith" when the first name is empty.
std::string NameOf(const TCustomQvListQvContact& row) {
  std::string name = row.GetLastName();
  if (!row.GetFirstName().empty()) name += ", " + row.GetFirstName();
  return name;
}

}  // namespace

TQVMCWForm::TQVMCWForm(QWidget* parent, bool as_secondary_form)
    : PeopleWorkspaceForm(parent, as_secondary_form,
                          {"QVMCWForm",
                           "Contacts",
                           kListAlias,
                           kJoinAlias,
                           {"CONTACT_ID"},
                           "Contacts &List (Double-Click the contact you wish to view/edit)",
                           kContactListViewFormClass,
                           &RegisterContactListViewForm,
                           "TQVMCWQuickSearchForm"}),
      FUi(std::make_unique<Ui::QVMCWForm>()),
      FSearchCriteria(std::make_unique<TQVMCWSearchCriteria>()) {
  FSearchCriteria->Clear();
  // frameContact exists only once setupUi has run, so this comes before Assemble.
  FUi->setupUi(Workspace());
  // The last two strings of a column name an upper-case column of the view and its model property.
  // Name shows both names but is paired with last_name_upper alone; Phone leaves both strings
  // empty.
  Assemble(FUi->frameContact,
           {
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
}

// Defined here because the header only declares Ui::QVMCWForm, and unique_ptr needs the complete
// type to delete it.
TQVMCWForm::~TQVMCWForm() = default;

void TQVMCWForm::MakeServices() {
  MakePeopleServices<TCEMListQvContactSearch, TQVContactFromListViewService>(
      TDefaultQvListQvContact::StaticClassInfo());
}

void TQVMCWForm::AssignSearchCriteria(const TQVMCWSearchCriteria& source) {
  FSearchCriteria->Assign(&source);
}

void TQVMCWForm::SearchFromCriteria() {
  // The alias is left to the caller, since the same criteria may have to be written once for the
  // list and again for the joined view.
  SearchWithCriteria([this](std::string_view alias, std::string& where, std::string& join) {
    FSearchCriteria->GetWhereAndJoin(alias, where, join);
  });
}

void TQVMCWForm::AddNewRecordToSearch() {
  const zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules();
  if (rules == nullptr) return;
  // The unchecked cast relies on MakePeopleServices, which sets a CEMBrowseViewService as the view
  // service.
  TZINSearch& search = static_cast<CEMBrowseViewService*>(ViewService())->Search();
  const auto* contact = dynamic_cast<const TCustomQvContact*>(rules->Data());
  if (contact == nullptr) return;
  // Noted only once the record is known to be a contact; AfterApplyUpdates takes it from here.
  added_contact_id_ = contact->GetContactId();
  // The new contact stays in the list whatever the search says.
  search.AddToWhereClause(
      std::string(kListAlias) + ".CONTACT_ID = " + zin::SqlInt(contact->GetContactId()),
      TZINConditionAndOr::cOr);
}

void TQVMCWForm::AfterApplyUpdates() {
  // The store dropped the saved rows: the new contact is known by the id
  // its search addition took before the save.
  const std::int32_t added_id = std::exchange(added_contact_id_, 0);
  PeopleWorkspaceForm::AfterApplyUpdates();
  if (added_id == 0 || !ZINListView().ListViewAssigned()) return;
  // The page read first holds the first contacts of the search, which a new
  // name may sort far behind; the page from the new contact's list row holds it.
  const TQvListQvContact* row = TQvListQvContact::FindByPk(Store(), added_id);
  // Without a list row for the id, the page start stays as it was.
  if (row == nullptr) return;
  SetSavedPageStart(*row);
}

void TQVMCWForm::DisplayPerson(const zin::TZINBusinessRules& rules) {
  // Cleared before the checks, so that an early return does not leave the previous contact's
  // graves on show.
  FUi->lbGraves->clear();
  const auto* contact = dynamic_cast<const TCustomQvContact*>(rules.Data());
  if (contact == nullptr || CemStorage() == nullptr) return;
  for (const std::string& location :
       ContactGraveLocations(*CemStorage(), contact->GetContactId())) {
    FUi->lbGraves->addItem(QString::fromStdString(location));
  }
}

void TQVMCWForm::ClearDetail() {
  // The base empties line edits only, so the list of graves has to be cleared separately.
  PeopleWorkspaceForm::ClearDetail();
  FUi->lbGraves->clear();
}

}  // namespace cem
