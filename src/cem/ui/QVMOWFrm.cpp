/*
 * Shows the occupants of graves as a paged list with a detail page for the selected one. Search
 * criteria are turned into a where text that filters the list; the row chosen there is loaded
 * through a second, bound service whose record fills the detail controls. Both services share one
 * search object and are therefore made and replaced together. Much of the flow runs in the base
 * form, and the overrides here call it first and then restore what is special to occupants, such
 * as the disabled New action.
 */
#include "cem/ui/QVMOWFrm.h"

#include <QAction>
#include <QLineEdit>
#include <string>

#include "ui_QVMOWFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/rules/CEMListCemOccBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/search/CEMListPeopleSearch.h"
#include "cem/search/CEMListPeopleViewService.h"
#include "cem/search/QVMOWSearchCriteria.h"
#include "cem/search/SearchRules.h"
#include "cem/ui/CEMBrowseServices.h"
#include "cem/ui/QVMOWListViewFrm.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZINQuickSearchFrm.h"

namespace cem {

namespace {

// The cast is to a reference, so a row of another class throws std::bad_cast instead of giving
// null.
const TCustomQvListCemocc& OccupantRow(const zin::TCustomModel& row) {
  return dynamic_cast<const TCustomQvListCemocc&>(row);
}

// Gives "Smith, John", or just "Smith" when there is no first name.
std::string NameOf(const TCustomQvListCemocc& row) {
  std::string name = row.GetOcclname();
  if (!row.GetOccfname().empty()) name += ", " + row.GetOccfname();
  return name;
}

// A template because list rows and the full occupant record are separate classes that offer the
// same level getters.
template <class Row>
std::string LocationOf(const Row& row) {
  return search_rules::GetUnPackedLocation(row.GetCemocclevel1Dn(), row.GetCemocclevel2Dn(),
                                           row.GetCemocclevel3Dn(), row.GetCemocclevel4Dn(),
                                           row.GetCemocclevel5Dn());
}

}  // namespace

TQVMOWForm::TQVMOWForm(QWidget* parent, bool as_secondary_form)
    : TCEMBusinessRollupForm(parent, as_secondary_form),
      FUi(std::make_unique<Ui::QVMOWForm>()),
      FSearchCriteria(std::make_unique<TQVMOWSearchCriteria>()) {
  setObjectName("QVMOWForm");
  setWindowTitle("Occupants");
  FSearchCriteria->Clear();
  FUi->setupUi(Workspace());
  detail_ = FUi->frameOccupant;
  // The last two texts of a column name its database field and property. They are empty for Grave,
  // which is put together from five levels, and for the certificate number. Name and Interment #
  // refer to the upper-case fields although they show the original text.
  ZINListView().Model().SetColumns({
      {"Name", 200, Qt::AlignLeft | Qt::AlignVCenter, 3,
       [](const zin::TCustomModel& row) { return NameOf(OccupantRow(row)); },
       "qv_list_cemocc.occlname_upper", "OcclnameUpper"},
      {"Grave", 200, Qt::AlignLeft | Qt::AlignVCenter, 3,
       [](const zin::TCustomModel& row) { return LocationOf(OccupantRow(row)); }, "", ""},
      {"Level", 50, Qt::AlignRight | Qt::AlignVCenter, 1,
       [](const zin::TCustomModel& row) { return std::to_string(OccupantRow(row).GetOcclevel()); },
       "qv_list_cemocc.occlevel", "Occlevel"},
      {"Interment #", 100, Qt::AlignLeft | Qt::AlignVCenter, 2,
       [](const zin::TCustomModel& row) {
         // Affects the shown text only; the field names below still refer to the stored number.
         return StripLeadingZerosOfNumber(OccupantRow(row).GetInterment());
       },
       "qv_list_cemocc.interment_upper", "IntermentUpper"},
      {"Death Cert. #", 110, Qt::AlignLeft | Qt::AlignVCenter, 2,
       [](const zin::TCustomModel& row) { return OccupantRow(row).GetOccdeathcertnbr(); }, "", ""},
  });
  SetRolloutExpandCaption("Occupants &List (Double-Click the occupant you wish to view/edit)");
  FormCreate();
  RegisterOccupantListViewForm();
  // Called here for its second half: there is nothing of this form to free yet, but it ends by
  // making the first set of services.
  DoFreeBusinessObjects();
  SetListFormClassName(kOccupantListViewFormClass);
  SetQuickSearchFormClass("TQVMOWQuickSearchForm");
  // The base set the actions while this form was still being made.
  DisableNew();
}

TQVMOWForm::~TQVMOWForm() {
  // The list is emptied before the business objects behind it are freed.
  ZINListView().Clear();
  FreeBusinessObjects();
}

// Freeing is followed at once by a new set of services, so the form can be searched again straight
// away.
void TQVMOWForm::DoFreeBusinessObjects() {
  TCEMBusinessRollupForm::DoFreeBusinessObjects();
  MakeServices();
}

// The search is owned by the view service, while the list service and the bound service keep plain
// pointers to it. The pointer is taken before the move, which empties the unique_ptr. Replacing
// only one of the two services would leave the other with a search that is gone.
void TQVMOWForm::MakeServices() {
  auto search = std::make_unique<TCEMListCemOccSearch>();
  TCEMListCemOccSearch* list_search = search.get();
  auto list_service =
      std::make_unique<PeopleListViewService>(list_search, TDefaultQvListCemocc::StaticClassInfo());
  SetViewService(
      std::make_unique<CEMBrowseViewService>(std::move(search), std::move(list_service)));
  auto bound = std::make_unique<CEMBoundServiceOf<TQVOccupantFromListViewService>>(list_search);
  // Taken before the move for the same reason; the lambda uses it to pass the inserting flag on to
  // the service that the wrapper now owns.
  auto* raw = bound.get();
  SetBindToViewService(std::make_unique<CEMBoundViewService>(
      std::move(bound), [raw](bool value) { raw->SetInsertingFlag(value); }, Binder()));
}

// Copies the criteria but does not search; SearchFromCriteria applies them.
void TQVMOWForm::AssignSearchCriteria(const TQVMOWSearchCriteria& source) {
  FSearchCriteria->Assign(&source);
}

void TQVMOWForm::SearchFromCriteria() {
  if (ViewService() == nullptr) return;
  std::string where, join;
  FSearchCriteria->GetWhereAndJoin(kListAlias, where, join);
  if (!join.empty()) {
    // The list takes a where text alone: a joined criterion filters through
    // the same view under an alias of its own.
    FSearchCriteria->GetWhereAndJoin(kJoinAlias, where, join);
    where = JoinedListFilter(kListAlias, kJoinAlias, where, join,
                             {"OCCCEMCODE", "OCCIDNBR", "OCCLEVEL"});
  }
  SetFilterAndFocusList(where);
}

// Narrows the list to a single record and folds it away if that record was found, leaving the
// detail in view.
void TQVMOWForm::FilterToRecordPK(const TZinPKInfo& pk_info) {
  SetFilter(pk_info.ToString());
  if (HasListRows()) CollapseList();
  UpdateBoundUI();
}

// The pager runs the filter through the callback and so decides when the query is made. A view
// service must exist here.
void TQVMOWForm::ReloadFromFilter() {
  FPager.LoadFirst(*ViewService(), [this] { ViewService()->Filter(Filter(), OrderByFieldName()); });
  ViewService()->First();
}

// Copies the page's first row into a model of the same class, because the page's own rows are
// replaced on reloading. Nothing is kept for an empty page or a newly inserted record.
void TQVMOWForm::SaveListPosition() {
  TCEMBusinessRollupForm::SaveListPosition();
  // Back to the same page after a save: the page restarts at its first row.
  zin::TCustomModels* page = ViewService()->Page();
  if (page == nullptr || page->Count() == 0 || InsertedRecord()) return;
  saved_page_start_ = std::make_unique<zin::TCustomModels>(nullptr, page->Items(0)->ClassType());
  saved_page_start_->Add()->Assign(page->Items(0));
  FPager.SavePageStart(saved_page_start_->Items(0));
}

void TQVMOWForm::ClearSavedPage() {
  TCEMBusinessRollupForm::ClearSavedPage();
  saved_page_start_.reset();
}

// The base sets the actions for the new mode, so New has to be disabled again after it.
void TQVMOWForm::SetEditMode(bool edit_mode) {
  TCEMBusinessRollupForm::SetEditMode(edit_mode);
  DisableNew();
}

void TQVMOWForm::DisableNew() {
  // Occupants are added from the grave they are interred in.
  if (QAction* add = findChild<QAction*>("actNew")) add->setEnabled(false);
}

void TQVMOWForm::SetControlsEditMode(bool edit_mode) {
  TCEMBusinessRollupForm::SetControlsEditMode(edit_mode);
  // The control metadata depends on a bound record; without a binder or rules there is nothing to
  // update from.
  if (detail_->HasBinder() && BindToViewService()->BusinessRules() != nullptr) {
    detail_->UpdateControlMetadata();
  }
  // No new search while a record is open.
  if (zin::TQVQuickSearchForm* quick_search = QuickSearchForm()) {
    quick_search->SetDisableButtons(edit_mode);
  }
}

QWidget* TQVMOWForm::GetCurrentViewUI() { return detail_; }

QWidget* TQVMOWForm::GetViewUI(int page_index) { return page_index == 0 ? detail_ : nullptr; }

// Location and level are filled by hand after the base has shown the rest. With no rules, or data
// of another class, the method stops before touching them.
void TQVMOWForm::DisplayDetail() {
  TCEMBusinessRollupForm::DisplayDetail();
  const zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules();
  const auto* occupant =
      rules != nullptr ? dynamic_cast<const TCustomCemocc*>(rules->Data()) : nullptr;
  if (occupant == nullptr) return;
  // The binder set up the controls afresh: the form's mode decides again.
  SetControlsEditMode(CanSave());
  FUi->edt_Location->setText(QString::fromStdString(LocationOf(*occupant)));
  FUi->edt_Level->setText(QString::number(occupant->GetOcclevel()));
}

void TQVMOWForm::ClearDetail() {
  // The search goes through nested widgets too, so the location and level set by hand are cleared
  // as well.
  for (QLineEdit* edit : detail_->findChildren<QLineEdit*>()) edit->clear();
}

}  // namespace cem
