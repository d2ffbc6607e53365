/*
 * Fills the people workspace with occupants: the list's columns, the services over the occupant
 * view, the search criteria, and the grave and level shown beside the bound fields. A search runs
 * in two calls, AssignSearchCriteria and then SearchFromCriteria. The form also keeps its New
 * action disabled, which has to be repeated whenever the base sets the actions again.
 */
#include "cem/ui/people/QVMOWFrm.h"

#include <QAction>
#include <string>
#include <string_view>

#include "ui_QVMOWFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/rules/CEMListCemOccBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/search/CEMListPeopleSearch.h"
#include "cem/search/QVMOWSearchCriteria.h"
#include "cem/search/SearchRules.h"
#include "cem/ui/people/QVMOWListViewFrm.h"
#include "commons/ddl/ZinCustomModels.h"

namespace cem {

namespace {

// As the cast is to a reference, a row of another class throws std::bad_cast and does not yield
// null.
const TCustomQvListCemocc& OccupantRow(const zin::TCustomModel& row) {
  return dynamic_cast<const TCustomQvListCemocc&>(row);
}

// Gives "Smith, Anna", or "Smith" alone when there is no first name.
std::string NameOf(const TCustomQvListCemocc& row) {
  std::string name = row.GetOcclname();
  if (!row.GetOccfname().empty()) name += ", " + row.GetOccfname();
  return name;
}

// A template because two unrelated uses need it: the Grave column passes a list row and
// DisplayPerson the full record, and both have the five level getters.
template <class Row>
std::string LocationOf(const Row& row) {
  return search_rules::GetUnPackedLocation(row.GetCemocclevel1Dn(), row.GetCemocclevel2Dn(),
                                           row.GetCemocclevel3Dn(), row.GetCemocclevel4Dn(),
                                           row.GetCemocclevel5Dn());
}

}  // namespace

// A joined filter matches occupants by three columns together, where contacts need only one.
TQVMOWForm::TQVMOWForm(QWidget* parent, bool as_secondary_form)
    : PeopleWorkspaceForm(parent, as_secondary_form,
                          {"QVMOWForm",
                           "Occupants",
                           kListAlias,
                           kJoinAlias,
                           {"OCCCEMCODE", "OCCIDNBR", "OCCLEVEL"},
                           "Occupants &List (Double-Click the occupant you wish to view/edit)",
                           kOccupantListViewFormClass,
                           &RegisterOccupantListViewForm,
                           "TQVMOWQuickSearchForm"}),
      FUi(std::make_unique<Ui::QVMOWForm>()),
      FSearchCriteria(std::make_unique<TQVMOWSearchCriteria>()) {
  FSearchCriteria->Clear();
  // Creates frameOccupant, which Assemble takes next.
  FUi->setupUi(Workspace());
  Assemble(FUi->frameOccupant,
           {
               {"Name", 200, Qt::AlignLeft | Qt::AlignVCenter, 3,
                [](const zin::TCustomModel& row) { return NameOf(OccupantRow(row)); },
                "qv_list_cemocc.occlname_upper", "OcclnameUpper"},
               {"Grave", 200, Qt::AlignLeft | Qt::AlignVCenter, 3,
                [](const zin::TCustomModel& row) { return LocationOf(OccupantRow(row)); }, "", ""},
               {"Level", 50, Qt::AlignRight | Qt::AlignVCenter, 1,
                [](const zin::TCustomModel& row) {
                  // The number is turned into text for display only; the column is still paired
                  // with the view's occlevel.
                  return std::to_string(OccupantRow(row).GetOcclevel());
                },
                "qv_list_cemocc.occlevel", "Occlevel"},
               {"Interment #", 100, Qt::AlignLeft | Qt::AlignVCenter, 2,
                [](const zin::TCustomModel& row) {
                  // Changes only what is shown, while the column stays paired with the stored
                  // interment_upper. A displayed value may therefore differ from the one the list
                  // is ordered by.
                  return StripLeadingZerosOfNumber(OccupantRow(row).GetInterment());
                },
                "qv_list_cemocc.interment_upper", "IntermentUpper"},
               {"Death Cert. #", 110, Qt::AlignLeft | Qt::AlignVCenter, 2,
                [](const zin::TCustomModel& row) { return OccupantRow(row).GetOccdeathcertnbr(); },
                "", ""},
           });
  // The base set the actions while this form was still being made.
  DisableNew();
}

// The header knows Ui::QVMOWForm by declaration at most until the include above, so the destructor
// is placed where the type is complete.
TQVMOWForm::~TQVMOWForm() = default;

void TQVMOWForm::MakeServices() {
  MakePeopleServices<TCEMListCemOccSearch, TQVOccupantFromListViewService>(
      TDefaultQvListCemocc::StaticClassInfo());
}

// Only stores the criteria; the list stays as it is until SearchFromCriteria runs.
void TQVMOWForm::AssignSearchCriteria(const TQVMOWSearchCriteria& source) {
  FSearchCriteria->Assign(&source);
}

void TQVMOWForm::SearchFromCriteria() {
  // May be called twice in one search, with the list's alias and then with the join alias, so the
  // text must be built from the alias passed in.
  SearchWithCriteria([this](std::string_view alias, std::string& where, std::string& join) {
    FSearchCriteria->GetWhereAndJoin(alias, where, join);
  });
}

// The base goes first, as its handling of the mode may enable the New action again.
void TQVMOWForm::SetEditMode(bool edit_mode) {
  PeopleWorkspaceForm::SetEditMode(edit_mode);
  DisableNew();
}

void TQVMOWForm::DisableNew() {
  // Occupants are added from the grave they are interred in.
  if (QAction* add = findChild<QAction*>("actNew")) add->setEnabled(false);
}

// DisplayDetail calls this after the bound fields and the edit mode are set. Location and level
// are written by hand, because the location is put together from five values of the record.
void TQVMOWForm::DisplayPerson(const zin::TZINBusinessRules& rules) {
  const auto* occupant = dynamic_cast<const TCustomCemocc*>(rules.Data());
  // Rules that hold no occupant record leave both edits untouched.
  if (occupant == nullptr) return;
  FUi->edt_Location->setText(QString::fromStdString(LocationOf(*occupant)));
  FUi->edt_Level->setText(QString::number(occupant->GetOcclevel()));
}

}  // namespace cem
