/*
 * Runs the grave workspace: a roll-up list of graves above detail pages, with the selected row's
 * grave bound through the services made in MakeServices. Searches set FFilter and FJoin, load rows
 * and show the current one; the pages, header and map then follow the same grave. Saving is spread
 * over hooks that extend the base form, and the pages must let go of the rules before the store
 * writes. FSwitchtoGeneral, FInViewClick and FLoadingList keep list, rollout and page events from
 * setting each other off.
 */
#include "cem/ui/graves/QVMGWFrm.h"

#include <QAction>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

#include "ui_QVMGWFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "cem/search/CEMListCemPlotViewService.h"
#include "cem/search/CEMListSearch.h"
#include "cem/search/QVMGWSearchCriteria.h"
#include "cem/search/SearchRules.h"
#include "cem/ui/base/CEMBrowseServices.h"
#include "cem/ui/base/ZinNavigationFrme.h"
#include "cem/ui/graves/QVGravesAdjustFilter.h"
#include "cem/ui/graves/QVGravesHeaderFrme.h"
#include "cem/ui/graves/QVMGWCarePlanFrme.h"
#include "cem/ui/graves/QVMGWDeedFrme.h"
#include "cem/ui/graves/QVMGWGeneralFrme.h"
#include "cem/ui/graves/QVMGWGraveQuestions.h"
#include "cem/ui/graves/QVMGWImageFrme.h"
#include "cem/ui/graves/QVMGWListPosition.h"
#include "cem/ui/graves/QVMGWListViewExecUnit.h"
#include "cem/ui/graves/QVMGWListViewFrm.h"
#include "cem/ui/graves/QVMGWMainFormLink.h"
#include "cem/ui/graves/QVMGWNotesFrme.h"
#include "cem/ui/graves/QVMGWNotesUDFsFrme.h"
#include "cem/ui/graves/QVMGWPages.h"
#include "cem/ui/graves/QVMGWPrint.h"
#include "cem/ui/graves/QVMGWQuickSearchFrm.h"
#include "cem/ui/people/QVOccupantFormRunners.h"
#include "cem/ui/people/QvAssignAsOccupant.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/QVUserOptions.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// SelectGraveByLevels spells this name out in its filter, so a change here has to be made there
// too.
constexpr const char* kTableAlias = "qv_list_cemplot";
constexpr const char* kLocationOrder = "Level1, Level2, Level3, Level4, Level5";
// The range checks compare with ">", so indexes 0 to 6 pass, one more than the six counted here.
// The map index is handled apart, as it has no tab of its own.
constexpr int kPageCount = 6;
constexpr const char* kNotesByAlert = "alert_yn desc, code_upper_dn, note_date";
constexpr const char* kImageFoldersMsg =
    "One or more image directories are not set in cemetery setup. You will not be able to add "
    "or edit graves until the image paths are set in cemetery setup. Please go to Cemetery Setup "
    "and set the image directory for the following cemeteries:\r\n";

// The bound service of the detail: the grave behind the selected row, with
// its Inserting flag settable by the form.
using GraveBoundService = CEMBoundServiceOf<TCEMListCemPlotFromListViewService>;

// Focuses the first enabled, shown control of the page that takes the focus.
void FocusFirstControl(QWidget* page) {
  // The order is that of the object tree, which need not be the tab order. The visibility test
  // also skips controls on pages that are not showing, so the page must be current before this is
  // called.
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    if (widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus)) {
      widget->setFocus();
      return;
    }
  }
}

}  // namespace

// The order of construction matters. setupUi makes the controls, pages_ needs those and
// main_link_, and map_ needs the general page taken from pages_. ConnectButtons uses frameNav, and
// FormCreate comes last because it uses map_ and frameHeader.
TQVMGWForm::TQVMGWForm(QWidget* parent, bool as_secondary_form)
    : TCEMBusinessRollupForm(parent, as_secondary_form),
      FUi(std::make_unique<Ui::QVMGWForm>()),
      position_(std::make_unique<GraveListPosition>()) {
  setObjectName(kClassName);
  setWindowTitle(kCaption);
  FUi->setupUi(Workspace());
  main_link_ = std::make_unique<GravesMainFormLink>(
      [this] { return Mode(); }, [this] { return dynamic_cast<ICEMTaskFormHost*>(MainForm()); });
  pages_ = std::make_unique<GravePages>(
      *FUi, main_link_.get(), [this] { return Mode() == zin::TMode::mAddMode; }, Store());
  frameHeader = pages_->Header();
  frameGraves = pages_->General();
  frameCarePlan = pages_->CarePlan();
  frameUDFs = pages_->UDFs();
  frameDeeds = pages_->Deeds();
  frameNotes = pages_->Notes();
  frameImages = pages_->Images();
  frameNav = pages_->Navigation();
  map_ = std::make_unique<GraveMapSide>(*FUi->MapRollout, *frameGraves, MapWorkspace());
  ConnectButtons();
  FormCreate();
}

TQVMGWForm::~TQVMGWForm() {
  // The map side calls back into the form through closures and was given the general page, so it
  // goes while both are still whole.
  map_.reset();
  if (TQVMGWListViewForm* list = ListViewForm()) list->SaveListViewColumnHeadings();
  // The list's rows point into the page; the list goes first.
  ZINListView().Clear();
  FreeBusinessObjects();
}

void TQVMGWForm::btnPrintClick() {
  PrintGravesReport(FUi->pgcMain->currentIndex() == kDeed, FocusedRow());
}

void TQVMGWForm::ConnectButtons() {
  // Ties a button to one of the form's actions: a click triggers the action, and every change of
  // the action copies its enabled state to the button. Code in this form therefore enables and
  // disables the actions, not these buttons. The direct call of follow() takes over the state the
  // action already has, and a missing action leaves the button unconnected.
  const auto forward = [this](QPushButton* button, const char* action_name) {
    QAction* action = findChild<QAction*>(action_name);
    if (action == nullptr) return;
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    const auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
    connect(action, &QAction::changed, button, follow);
    follow();
  };
  forward(FUi->btnNew, "actNew");
  forward(FUi->btnEdit, "actEdit");
  forward(FUi->btnDelete, "actDelete");
  forward(FUi->btnSave, "actSave");
  forward(FUi->btnCancel, "actCancel");
  connect(FUi->btnPrint, &QPushButton::clicked, this,
          zin::GuardedSlot([this] { btnPrintClick(); }));
  using TNavButton = TZinNavigationFrame::TNavButton;
  // Only the click is wired here; unlike the record buttons, the navigation buttons do not copy
  // the enabled state of their action.
  const auto step = [this](TNavButton button, const char* action_name) {
    if (QAction* action = findChild<QAction*>(action_name)) {
      connect(frameNav->Button(button), &QToolButton::clicked, action, &QAction::trigger);
    }
  };
  step(TNavButton::sbFirst, "actFirstPage");
  step(TNavButton::sbPrior, "actPriorRecord");
  step(TNavButton::sbNext, "actNextRecord");
  step(TNavButton::sbLast, "actLastPage");
  step(TNavButton::sbPageUp, "actPriorPage");
  step(TNavButton::sbPageDown, "actNextPage");
}

void TQVMGWForm::FormCreate() {
  TCEMBusinessRollupForm::FormCreate();
  map_->ReadCemeteriesWithMaps(*CemStorage());
  FSwitchtoGeneral = true;
  FDefaultOrderByColumn = TQVMGWListViewExec::kLocationColumn;
  SetSkipReloadOnSaveException(true);
  SetRolloutExpandCaption("Graves &List (Double-Click the grave you wish to view/edit)");
  FSearchCriteria = std::make_unique<TQVMGWSearchCriteria>();
  FSearchCriteria->Clear();
  // The override frees and then makes the services anew, so list_search_ and the view service are
  // in place for the list steps that follow.
  DoFreeBusinessObjects();
  RegisterGravesListViewForm();
  SetListFormClassName(TQVMGWListViewForm::kClassName);
  // Attaching the list to its grid laid the columns out afresh: the person's
  // layout goes back on, and the grid's current row drives header and footer.
  if (TQVMGWListViewForm* list = ListViewForm()) list->SetListViewColumnHeadings();
  if (QTableView* grid = ZINListView().lvDisplay(); grid != nullptr && grid->selectionModel()) {
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { GridFocusedRecordChanged(); });
  }
  SetQuickSearchFormClass(TQVMGWQuickSearchForm::kClassName);
  FUi->pgcMain->tabBar()->hide();
  FUi->pgcMain->setCurrentWidget(FUi->tbsGeneral);
  // An empty list stays open, since there is no grave to show beneath it. With rows, collapsing
  // can lead through AfterRolloutCollapse to the General page, which is why FSwitchtoGeneral is
  // set earlier.
  if (!zin::UserOptions().DefaultToGravesList() && HasListRows()) CollapseList();
  FListViewColumnToAdjust = 2;
  SetAllowDescendingOnListView(true);
  frameHeader->SetOnChangeNoteSort([this](QObject*) { SortNotesByAlert(); });
  if (TQVMGWListViewForm* list = ListViewForm()) {
    list->HeaderFrame()->SetOnChangeNoteSort([this](QObject*) { SortNotesByAlert(); });
  }
}

// The services are remade at once, so the form carries on with fresh ones after the old ones are
// freed.
void TQVMGWForm::DoFreeBusinessObjects() {
  TCEMBusinessRollupForm::DoFreeBusinessObjects();
  MakeServices();
}

// Ownership of the search moves into the browse view service; list_search_ is only a borrowed
// pointer to it, as is the one given to the bound service. Each run replaces the pointer, so code
// that needs the search should read list_search_ again instead of keeping a copy.
void TQVMGWForm::MakeServices() {
  auto search = std::make_unique<TCEMListCemPlotSearch>();
  list_search_ = search.get();
  auto list_service = std::make_unique<TCEMListCemPlotViewService>(list_search_);
  SetViewService(
      std::make_unique<CEMBrowseViewService>(std::move(search), std::move(list_service)));
  auto bound = std::make_unique<GraveBoundService>(list_search_);
  // Taken before `bound` is moved away: the closure needs the concrete type to set the inserting
  // flag, and it is handed to the same object that takes ownership of `bound`.
  GraveBoundService* raw = bound.get();
  SetBindToViewService(std::make_unique<CEMBoundViewService>(
      std::move(bound), [raw](bool value) { raw->SetInsertingFlag(value); }, Binder()));
}

TQVMGWListViewForm* TQVMGWForm::ListViewForm() const {
  return qobject_cast<TQVMGWListViewForm*>(ListForm());
}

// Null when nothing is bound or the rules are of another class. Ask again after each step that
// releases or rebinds, such as ReleaseGraveRules or RebindCurrentPage, because a pointer kept
// across it may refer to rules that are gone.
TCEMGraveBusinessRules* TQVMGWForm::GraveRules() const {
  if (BindToViewService() == nullptr) return nullptr;
  return dynamic_cast<TCEMGraveBusinessRules*>(BindToViewService()->BusinessRules());
}

// Null without a selection or for a row of another class. The const_casts are there because
// ZINListView() is not const. The row is borrowed from the list, so do not keep it across a
// reload.
TQVListQvPlot* TQVMGWForm::FocusedRow() const {
  const int index = const_cast<TQVMGWForm*>(this)->ZINListView().SelectedItemIndex();
  if (index < 0) return nullptr;
  return dynamic_cast<TQVListQvPlot*>(
      const_cast<TQVMGWForm*>(this)->ZINListView().SelectedData(index));
}

std::string TQVMGWForm::DefaultSearch() const {
  return list_search_ != nullptr ? list_search_->DefaultSearch() : std::string("1=1");
}

// The list.

void TQVMGWForm::AfterListFormCreated(QWidget* form) {
  TCEMBusinessRollupForm::AfterListFormCreated(form);
}

void TQVMGWForm::FillList() {
  // While this is set, ShowSelectedItem and GridFocusedRecordChanged return at once, so filling
  // the grid does not show a grave for each row that becomes current. The guard object clears it
  // on the early returns and on an exception as well.
  FLoadingList = true;
  struct LoadingOff {
    bool& flag;
    ~LoadingOff() { flag = false; }
  } loading_off{FLoadingList};
  if (TQVMGWListViewForm* list = ListViewForm()) list->ReadCemeteries(*CemStorage());
  TCEMBusinessRollupForm::FillList();
  if (FJoin.empty() || !HasListRows()) return;
  // The join may list one grave several times: the first row of each stays.
  zin::BrowseListModel& model = ZINListView().Model();
  // The rows to keep are copied into a separate list first, so that refilling the display does not
  // read from the model it is changing.
  auto kept = std::make_unique<zin::TCustomModels>(nullptr, model.Row(0)->ClassType());
  std::set<std::string> seen;
  for (int i = 0; i < model.RowCount(); ++i) {
    const auto* row = dynamic_cast<const TQVListQvPlot*>(model.Row(i));
    // insert().second is false for a location already seen: rows A, B, A leave A, B in their first
    // order. A row of another class skips the test and is kept.
    if (row != nullptr && !seen.insert(row->GetLocationWithSpaces()).second) continue;
    kept->Add()->Assign(model.Row(i));
  }
  // Equal counts mean no duplicates, so the display is left as it is.
  if (kept->Count() == model.RowCount()) return;
  ZINListView().StartUpdates();
  for (int i = 0; i < kept->Count(); ++i) ZINListView().DisplayItemInList(*kept->Items(i));
  ZINListView().EndUpdates();
}

void TQVMGWForm::LoadFirstPage() {
  if (FJoin.empty()) {
    // An earlier joined search or GetColumnSortInfo may have left a join on the search object;
    // without this the plain load would still carry it.
    if (list_search_ != nullptr) list_search_->SetJoinSQL("");
    TCEMBusinessRollupForm::LoadFirstPage();
    return;
  }
  ReloadWithJoin();
}

void TQVMGWForm::ReloadWithJoin() {
  ClearViewServices();
  list_search_->SetJoinSQL(FJoin);
  // The whole result is one page: no extra row can come, so BOF and EOF both hold.
  ViewService()->SetNumRecordsOnPage(kAllRows - 1);
  // The closure reads FFilter, FJoin and FOrderByFieldName from the form when it runs, so callers
  // must have set all three by then.
  FPager.LoadFirst(*ViewService(),
                   [this] { list_search_->FilterWithJoin(FFilter, FJoin, FOrderByFieldName); });
}

void TQVMGWForm::ReloadSavedPage() {
  if (!FJoin.empty()) {
    ReloadWithJoin();
    return;
  }
  TCEMBusinessRollupForm::ReloadSavedPage();
}

// FFilter and FJoin are replaced together. The load methods choose between paged and joined
// loading by whether FJoin is empty, so a join left over from an earlier search would keep the
// form on the joined path. A blank condition becomes "1=1", which holds for every row.
void TQVMGWForm::ResetFilter() {
  TCEMBusinessRollupForm::ResetFilter();
  FSearchCriteria->SetDefaultFilter();
  std::string where, join;
  FSearchCriteria->GetWhereAndJoin(kTableAlias, where, join, true);
  FFilter = where.empty() ? std::string("1=1") : where;
  FJoin = join;
  // A secondary form starts empty until its record is filtered in.
  if (DisplayedAsSecondaryForm()) {
    FFilter = "CODE IS NULL";
    FJoin.clear();
  }
}

// The base class answers first, and the column table of the graves list then works on the same
// output strings. Asking has side effects: the remembered grave is forgotten, so
// RestoreListPosition falls back to the base behaviour after a new sort, and the current join goes
// back onto the search.
void TQVMGWForm::GetColumnSortInfo(int column_index, std::string& order_by_field_name,
                                   std::string& sort_error_msg,
                                   std::string& order_by_property_name) {
  TCEMBusinessRollupForm::GetColumnSortInfo(column_index, order_by_field_name, sort_error_msg,
                                            order_by_property_name);
  TQVMGWListViewExec::FieldAndPropertyForColumn(column_index, order_by_field_name,
                                                order_by_property_name, sort_error_msg);
  position_->Forget();
  if (list_search_ != nullptr) list_search_->SetJoinSQL(FJoin);
}

// The search handler.

void TQVMGWForm::SearchFromCriteria() {
  // A collapsed list over a shown grave is opened again, so the rows the search finds can be seen.
  if (HasListRows() && Rollout()->Collapsed() && GraveRules() != nullptr) ExpandList();
  zin::HourglassCursor hourglass;
  FUi->MapRollout->Collapse();
  std::string where, join;
  FSearchCriteria->GetWhereAndJoin(kTableAlias, where, join, true);
  // Stored before the filter is set and the first page asked for, because LoadFirstPage and
  // ReloadSavedPage pick their path by it.
  FJoin = join;
  SetFilter(where.empty() ? std::string("1=1") : where);
  ViewService()->First();
  DisplayCurrentItem();
}

void TQVMGWForm::AssignSearchCriteria(const TQVMGWSearchCriteria& source) {
  FSearchCriteria->Assign(&source);
}

void TQVMGWForm::InvalidateVS() {
  ClearViewServices();
  SearchFromCriteria();
}

// Leaves the filter alone if the grave is already among the loaded rows. Otherwise the filter is
// reset and then narrowed to the grave's cemetery and location, by the quick search form when
// there is one and by the workspace's own criteria when there is not.
void TQVMGWForm::ResetFilterIfNeeded(const TCemPlotPKInfo& pk_info) {
  if (GraveListPosition::FindRow(ZINListView(), pk_info) >= 0) return;
  ResetFilter();
  if (auto* quick = dynamic_cast<TQVMGWQuickSearchForm*>(QuickSearchForm())) {
    quick->ResetFilter(pk_info.CemeteryCode(), pk_info.Level1(), pk_info.Level2(), pk_info.Level3(),
                       pk_info.Level4(), pk_info.Level5());
    return;
  }
  // Without a quick search the workspace widens its own criteria the same way.
  FSearchCriteria->Clear();
  FSearchCriteria->CemeteryCode = pk_info.CemeteryCode();
  const std::string range = TQVMGWSearchCriteria::GetBeginningLocationSQL(
      pk_info.CemeteryCode(), pk_info.Level2(), pk_info.Level3(), pk_info.Level4(),
      pk_info.Level5());
  // A blank range is not stored, so the search then goes by the cemetery code alone.
  if (!rtl::Trim(range).empty()) FSearchCriteria->CemRangeSQL = range;
  SearchFromCriteria();
}

void TQVMGWForm::ResetSavedPosition(const TCemPlotPKInfo& pk_info) { position_->Remember(pk_info); }

// Builds a filter from the five levels. Level 1 is quoted as given, while levels 2 to 5 are packed
// and lower-cased first, so a caller passes them as they are shown. Clearing FJoin sends
// LoadFirstPage down the paged path, and clearing the additions to the where clause leaves the
// levels as the only condition. The list is refilled by hand, the first row selected and its grave
// shown.
void TQVMGWForm::SelectGraveByLevels(const std::string& /*cem_code*/, const std::string& l1,
                                     const std::string& l2, const std::string& l3,
                                     const std::string& l4, const std::string& l5) {
  const auto packed = [](const std::string& level) {
    return zin::SqlQuote(rtl::LowerCase(search_rules::PackCemLevel(level)));
  };
  FJoin.clear();
  FFilter =
      "qv_list_cemplot.level1=" + zin::SqlQuote(l1) + " and qv_list_cemplot.level2=" + packed(l2) +
      " and qv_list_cemplot.level3=" + packed(l3) + " and qv_list_cemplot.level4 = " + packed(l4) +
      " and qv_list_cemplot.level5=" + packed(l5);
  zin::HourglassCursor hourglass;
  ViewService()->ClearAdditionsToWhereClause();
  LoadFirstPage();
  FillList();
  if (HasListRows()) ZINListView().SetSelectedItemIndex(0);
  DisplayCurrentItem();
  UpdateNavigationActions(false);
}

// Accepts the key by its base type but needs a TCemPlotPKInfo. The class is tested after the base
// step, so a wrong key throws only once that step has run.
void TQVMGWForm::FilterToRecordPK(const TZinPKInfo& pk_info) {
  TCEMBusinessRollupForm::FilterToRecordPK(pk_info);
  const auto* grave = dynamic_cast<const TCemPlotPKInfo*>(&pk_info);
  if (grave == nullptr) {
    throw rtl::EAssertionFailed("Must pass class TCemPlotPKInfo to FIlterToRecordPK (QVMGWFrm)");
  }
  CollapseList();
  SelectGraveByLevels(grave->CemeteryCode(), grave->Level1(), grave->Level2(), grave->Level3(),
                      grave->Level4(), grave->Level5());
  Binder().UpdateUI();
}

// Showing a grave.

void TQVMGWForm::ShowSelectedItem() {
  // During a fill the rows are still changing, so no grave is shown until the fill is over.
  if (FLoadingList) return;
  TCEMBusinessRollupForm::ShowSelectedItem();
  TCEMGraveBusinessRules* rules = GraveRules();
  if (rules != nullptr) {
    // Set before the pages receive the rules, because frames read the mode as they refresh; the
    // deed page, for one, leaves its estimate boxes alone in view mode.
    rules->SetMode(TMode::mViewMode);
    AnswerGraveQuestionsWithDialogs(*rules);
  }
  // The null test comes first in the condition, so without rules the flag is false and no grave is
  // touched. Null rules also go on to the pages and the map, while the header and the footer take
  // the list row.
  frameGraves->SetHasGisMaps(rules != nullptr &&
                             map_->CemeteryHasMaps(rules->CEMGrave()->GetLevel1()));
  pages_->DisplayGrave(rules);
  const TQVListQvPlot* row = FocusedRow();
  frameHeader->DisplayData(row);
  if (TQVMGWListViewForm* list = ListViewForm()) {
    list->DisplayHeader(row);
    list->DisplayFooter(row);
  }
  map_->FollowGrave(rules);
  UpdateGraveActions(row);
}

void TQVMGWForm::ClearDetail() {
  TCEMBusinessRollupForm::ClearDetail();
  pages_->ClearImages();
  UpdateGraveActions(nullptr);
  frameHeader->DisplayData(nullptr);
  if (TQVMGWListViewForm* list = ListViewForm()) {
    list->DisplayHeader(nullptr);
    list->DisplayFooter(nullptr);
  }
}

// Moves just the header, the footer, the map and the action states along with the grid's row. The
// detail pages wait for ShowSelectedItem, which keeps stepping through the grid light.
void TQVMGWForm::GridFocusedRecordChanged() {
  if (FLoadingList) return;
  const TQVListQvPlot* row = FocusedRow();
  if (TQVMGWListViewForm* list = ListViewForm()) {
    list->DisplayHeader(row);
    list->DisplayFooter(row);
  }
  if (row != nullptr) map_->UpdateViewMapStep(row->GetLevel1(), false);
  UpdateGraveActions(row);
  map_->FollowRow(row);
}

void TQVMGWForm::AfterNavigate() {
  TCEMBusinessRollupForm::AfterNavigate();
  GridFocusedRecordChanged();
}

void TQVMGWForm::ListItemChosen() {
  TCEMBusinessRollupForm::ListItemChosen();
  // Choosing a row arms the switch to the General page again, so the next collapse of the list can
  // open it.
  FSwitchtoGeneral = true;
}

// Applies the cemetery's own add, edit and delete settings to the actions. The code comes from the
// list row, or from the bound grave when no row is passed; a blank code or a cemetery without a
// setup row leaves all three allowed. With a setup that permits editing but not deleting, Edit is
// on and Delete is off.
void TQVMGWForm::UpdateGraveActions(const TQVListQvPlot* list_row) {
  // While there is something to save, the states set for editing stand.
  if (CanSave()) return;
  std::string code;
  if (list_row != nullptr) {
    code = list_row->GetCode();
  } else if (TCEMGraveBusinessRules* rules = GraveRules()) {
    code = rules->CEMGrave()->GetCode();
  }
  bool add_allowed = true, edit_allowed = true, delete_allowed = true;
  if (!rtl::Trim(code).empty()) {
    if (const TCEMSetup* setup = TCEMSetup::FindByPK(code)) {
      add_allowed = setup->GetAllowAddGravesYnBool();
      edit_allowed = setup->GetAllowEditGravesYnBool();
      delete_allowed = setup->GetAllowDeleteGravesYnBool();
    }
  }
  // These locks outrank the cemetery's settings: returning here means a permissive setup cannot
  // switch on an action that SetEditMode switched off.
  if (FDisableAddEdit || !zin::CanEdit()) return;
  findChild<QAction*>("actNew")->setEnabled(add_allowed);
  const bool loaded = GraveRules() != nullptr || list_row != nullptr;
  // With no row and no bound grave, Edit and Delete keep whatever state the earlier steps gave
  // them.
  if (loaded) {
    findChild<QAction*>("actDelete")->setEnabled(delete_allowed);
    findChild<QAction*>("actEdit")->setEnabled(edit_allowed);
  }
}

// The order decides who wins. The base step sets the actions for the mode, the image folder lock
// and the person's rights then switch some off, and UpdateGraveActions runs after them because it
// returns early when either lock holds. In edit mode it gets null instead of a row, so it would
// take the code from the bound grave.
void TQVMGWForm::SetEditMode(bool edit_mode) {
  TCEMBusinessRollupForm::SetEditMode(edit_mode);
  pages_->EnableControls(edit_mode);
  FUi->btnPrint->setEnabled(!edit_mode);
  map_->ModeChanged(edit_mode);
  if (FDisableAddEdit) {
    findChild<QAction*>("actNew")->setEnabled(false);
    findChild<QAction*>("actEdit")->setEnabled(false);
  }
  if (!zin::CanEdit()) {
    for (const char* name : {"actNew", "actEdit", "actDelete"}) {
      findChild<QAction*>(name)->setEnabled(false);
    }
  }
  UpdateGraveActions(edit_mode ? nullptr : FocusedRow());
  map_->UpdateLocateButton();
}

// Pages.

QWidget* TQVMGWForm::GetCurrentViewUI() { return FUi->pgcMain->currentWidget(); }

QWidget* TQVMGWForm::GetViewUI(int page_index) {
  if (page_index < 0 || page_index > kPageCount) {
    throw rtl::EAssertionFailed("Page out of range (QVMGWFrm)");
  }
  // The map has no tab, so its index answers with the page showing at the moment.
  if (page_index == kMap) return FUi->pgcMain->currentWidget();
  return FUi->pgcMain->widget(page_index);
}

void TQVMGWForm::AfterViewClick(int page_index) {
  if (page_index < 0 || page_index > kPageCount) {
    throw rtl::EAssertionFailed("Page out of range (QVMGWFrm)");
  }
  // The tab is not changed for the map, so the page that was open is there again when the map
  // closes.
  if (page_index != kMap) FUi->pgcMain->setCurrentIndex(page_index);
  FUi->btnPrint->setVisible(page_index == kGeneral || page_index == kDeed);
  // A grave being added gets its cemetery on the general page.
  if (page_index == kImages && GraveRules() != nullptr) {
    frameImages->SetCemCode(GraveRules()->CEMGrave()->GetCode());
  }
}

void TQVMGWForm::ViewClick(QObject* sender, int page_index) {
  if (page_index >= 0 && page_index < kMap) {
    // If the base step collapses the list, AfterRolloutCollapse would open the General page over
    // the page just asked for. Clearing this flag and raising FInViewClick prevents that, and both
    // are put back even when the base step throws.
    const bool switch_to_general = FSwitchtoGeneral;
    FSwitchtoGeneral = false;
    FInViewClick = true;
    try {
      TCEMBusinessRollupForm::ViewClick(sender, page_index);
    } catch (...) {
      FSwitchtoGeneral = switch_to_general;
      FInViewClick = false;
      throw;
    }
    FSwitchtoGeneral = switch_to_general;
    FInViewClick = false;
  }
  {
    zin::ScreenLock lock;
    // The map page opens the scanned map at the grave; every other page
    // closes it.
    const auto* host = dynamic_cast<ICEMTaskFormHost*>(MainForm());
    // Without a host form to ask, the map step counts as enabled. If it is disabled, or there is
    // no map view, ShowMapPage gets null just as it does for an ordinary page.
    const bool step_enabled = host == nullptr || host->GetViewStepEnabled("View Map");
    map_->ShowMapPage(page_index == kMap && map_->View() != nullptr && step_enabled
                          ? GetCurrentLocation()
                          : nullptr);
  }
  FUi->btnPrint->setVisible(page_index == kGeneral || page_index == kDeed);
  UpdateRecordButtons();
  frameGraves->RefreshTraversal();
  FUi->btnEdit->setText(page_index == kDeed ? "E&dit Deed" : "E&dit Grave");
}

// Collapsing the list over a selected row opens the General page. ViewClick holds FSwitchtoGeneral
// down and FInViewClick up during its base step, so a collapse started from there does not come
// back in here.
void TQVMGWForm::AfterRolloutCollapse() {
  TCEMBusinessRollupForm::AfterRolloutCollapse();
  if (FSwitchtoGeneral && ZINListView().SelectedItemIndex() >= 0 && !FInViewClick) {
    ViewClick(nullptr, kGeneral);
  }
  UpdateRecordButtons();
}

void TQVMGWForm::AfterRolloutExpand() {
  TCEMBusinessRollupForm::AfterRolloutExpand();
  UpdateRecordButtons();
  // Runs the view mode set-up again to work out the action states. It is limited to view mode
  // because during an edit it would disable the pages being edited.
  if (Mode() == zin::TMode::mViewMode) SetEditMode(false);
}

// With the list open only New shows. With it collapsed, New and Delete both show on the General
// page and neither shows on the others.
void TQVMGWForm::UpdateRecordButtons() {
  FUi->btnNew->setVisible(true);
  FUi->btnDelete->setVisible(false);
  if (Rollout()->Collapsed()) {
    const bool general = FUi->pgcMain->currentIndex() == kGeneral;
    FUi->btnDelete->setVisible(general);
    FUi->btnNew->setVisible(general);
  }
}

// Editing.

void TQVMGWForm::actNewExecute() {
  // A grave needs a cemetery, so with no rows in CEMCF the command ends before the base step
  // starts a record.
  if (CountOn(*CemStorage(), "select count(*) from CEMCF") == 0) {
    zin::ShowMessageDialog("You must enter a cemetery before you may continue.",
                           zin::TMsgDlgType::mtInformation, {zin::TMsgDlgBtn::mbOK});
    return;
  }
  TCEMBusinessRollupForm::actNewExecute();
  // Asked for after the base step, so that these are the new record's rules and not those of the
  // grave shown before.
  if (TCEMGraveBusinessRules* rules = GraveRules()) {
    AnswerGraveQuestionsWithDialogs(*rules);
    rules->SetMode(TMode::mAddMode);
  }
  map_->StartAdding();
  ViewClick(nullptr, kGeneral);
  FUi->pgcMain->setCurrentIndex(kGeneral);
  FUi->btnPrint->setVisible(true);
  frameGraves->NewRecord();
  frameGraves->DisplayData(GraveRules(), true, true, true);
  frameImages->SetCemGrave(GraveRules() != nullptr ? GraveRules()->CEMGrave() : nullptr);
  frameImages->New();
  frameGraves->FocusFirstControl();
  frameHeader->DisplayData(nullptr);
}

void TQVMGWForm::actEditExecute() {
  CollapseList();
  // Set ahead of the base step, so that a frame reading the rules' mode while the controls are
  // being enabled finds edit mode.
  if (TCEMGraveBusinessRules* rules = GraveRules()) rules->SetMode(TMode::mEditMode);
  TCEMBusinessRollupForm::actEditExecute();
  ViewClick(nullptr, FUi->pgcMain->currentIndex());
  // Comes last because it passes over controls that are disabled or hidden, and those of the page
  // are settled only by the steps above.
  FocusFirstControl(FUi->pgcMain->currentWidget());
}

void TQVMGWForm::actSaveExecute() {
  // A refusal by the general page ends the save before the base class starts it, so the form stays
  // in its present mode.
  if (frameGraves->CanSave(GraveRules())) TCEMBusinessRollupForm::actSaveExecute();
}

void TQVMGWForm::actCancelExecute() {
  TCEMBusinessRollupForm::actCancelExecute();
  map_->CancelPick();
  FUi->btnNew->setFocus();
}

// Marks the grave as being saved for the length of the save. Only a failure clears the mark here;
// after a successful save AfterSave does it. A declined warning throws and so takes the same way
// out as an error.
void TQVMGWForm::BeforeSave() {
  TCEMGraveBusinessRules* rules = GraveRules();
  TCEMGrave* grave = rules != nullptr ? rules->CEMGrave() : nullptr;
  if (grave != nullptr) grave->SetUiIsSaving(true);
  try {
    if (rules != nullptr) {
      // Copy what the person typed before the warnings look at it.
      Binder().UpdateBR();
      if (!rules->ValidateWarnings(0)) throw rtl::EAbort("the save was declined");
    }
    TCEMBusinessRollupForm::BeforeSave();
  } catch (...) {
    if (grave != nullptr) grave->SetUiIsSaving(false);
    throw;
  }
}

void TQVMGWForm::PrepareSave() {
  TCEMBusinessRollupForm::PrepareSave();
  TCEMGraveBusinessRules* rules = GraveRules();
  pages_->PrepareSave(rules);
  // The location held by the map side is for a new grave only; an existing grave keeps its own. It
  // is applied after the pages have done their part.
  if (rules != nullptr && Mode() == zin::TMode::mAddMode) {
    map_->ApplyAddingLocation(*rules->CEMGrave());
  }
}

void TQVMGWForm::ValidateBusinessRules() {
  // The validation may ask: its dialogs need the screen.
  zin::ZinLockWindow().UnlockForDialog();
  // The relock sits in a destructor because the steps below can throw, and the window lock has to
  // be back in place then too.
  struct Relock {
    ~Relock() { zin::ZinLockWindow().RelockAfterDialog(); }
  } relock;
  CheckGraveInGis();
  TCEMBusinessRollupForm::ValidateBusinessRules();
}

// The levels are read from the general page's controls. The question comes up only if the grave is
// not in the mapping and its location is new, either changed or being added, so correcting a
// comment on an unmapped grave does not ask. Any answer but Yes throws and stops the save.
void TQVMGWForm::CheckGraveInGis() {
  if (GraveRules() == nullptr) return;
  const bool in_gis = TCEMGraveBusinessRules::ValidateForGis(
      frameGraves->CemeteryText(), frameGraves->LevelText(2), frameGraves->LevelText(3),
      frameGraves->LevelText(4), frameGraves->LevelText(5));
  if (in_gis || (!frameGraves->LevelChanged() && Mode() != zin::TMode::mAddMode)) return;
  const int answer = zin::ShowMessageDialog(
      "The grave entered does not exist in the GIS mapping and will not show up in the GIS "
      "Map.Do you wish to continue?",
      zin::TMsgDlgType::mtConfirmation, {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo});
  if (answer != zin::mrYes) throw rtl::EAbort("the grave is not in the GIS mapping");
}

void TQVMGWForm::BeforeApplyUpdates() {
  // Read before the base step: adding the grave to the search may reload it.
  std::string code, orphaned_deed;
  bool check_orphaned = false;
  // Without rules the strings stay empty and check_orphaned stays false, so the deed page then
  // removes and writes nothing.
  if (TCEMGraveBusinessRules* rules = GraveRules()) {
    const TCEMGrave& grave = *rules->CEMGrave();
    code = grave.GetCode();
    orphaned_deed = grave.PossibleOrphanedDeedNbr();
    check_orphaned = grave.CheckForOrhanedDeed();
  }
  TCEMBusinessRollupForm::BeforeApplyUpdates();
  // The deed page checks the certificate number (a proposal another deed
  // took meanwhile is drawn again) before anything is written.
  frameDeeds->InternalApplyUpdates(code, orphaned_deed, check_orphaned);
}

// The pages come first because they only borrow the rules; the deed page, for example, keeps a raw
// pointer. Clearing the services first could leave them pointing at rules that are already gone.
void TQVMGWForm::ReleaseGraveRules() {
  pages_->Release();
  ClearViewServices();
}

void TQVMGWForm::InternalApplyUpdates() {
  // The store frees the rows it wrote, the grave among them: the rules over
  // it (and the frames that borrow them) let go first.
  ReleaseGraveRules();
  try {
    TCEMBusinessRollupForm::InternalApplyUpdates();
  } catch (...) {
    // The person's changes are still pending in the store: show them again.
    RebindCurrentPage();
    // GraveRules() is asked again here, since the rules from before the write were released and
    // the rebind supplies new ones. The exception is then passed on, so callers still see the save
    // as failed.
    pages_->RestoreAfterFailedSave(GraveRules());
    throw;
  }
}

void TQVMGWForm::InternalCancelUpdates() {
  // The image page cancels while it still has its grave; the release that follows takes it away.
  frameImages->Cancel();
  ReleaseGraveRules();
  TCEMBusinessRollupForm::InternalCancelUpdates();
}

// The grave is added both to the live search and to the criteria. The first keeps it in the list
// when the present search is reloaded, the second when SearchFromCriteria builds the condition
// again, even if the grave does not meet what was asked for.
void TQVMGWForm::AddNewRecordToSearch() {
  TCEMGraveBusinessRules* rules = GraveRules();
  if (rules == nullptr || list_search_ == nullptr) return;
  const TCEMGrave& grave = *rules->CEMGrave();
  list_search_->AddGraveToWhereClause(grave.GetLevel1(), grave.GetLevel2(), grave.GetLevel3(),
                                      grave.GetLevel4(), grave.GetLevel5());
  FSearchCriteria->AddGraveToWhereClause(grave.GetLevel1(), grave.GetLevel2(), grave.GetLevel3(),
                                         grave.GetLevel4(), grave.GetLevel5());
}

void TQVMGWForm::AfterSave() {
  TCEMGrave* grave = GraveRules() != nullptr ? GraveRules()->CEMGrave() : nullptr;
  // Turns off the mark that BeforeSave set, once the steps below have finished or one of them has
  // thrown.
  struct SavingOff {
    TCEMGrave* grave;
    ~SavingOff() {
      if (grave != nullptr) grave->SetUiIsSaving(false);
    }
  } saving_off{grave};
  // While the mode still says editing or adding: a proposal saved unchanged
  // uses up its number.
  pages_->AfterSave();
  TCEMBusinessRollupForm::AfterSave();
  SetEditMode(false);
}

// Finding the record again.

void TQVMGWForm::SaveListPosition() {
  TCEMBusinessRollupForm::SaveListPosition();
  // The bound grave is preferred to the list row because an edit may have changed its location,
  // which the row would not show yet. If neither exists, the position remembered earlier stays.
  if (TCEMGraveBusinessRules* rules = GraveRules()) {
    position_->Remember(*rules->CEMGrave());
  } else if (const TQVListQvPlot* row = FocusedRow()) {
    position_->Remember(*row);
  }
}

// There are three outcomes: no remembered grave leaves the work to the base class, a grave found
// in the list is selected, and a grave outside the present filter has the filter adjusted until it
// shows.
void TQVMGWForm::RestoreListPosition() {
  if (!position_->Known()) {
    TCEMBusinessRollupForm::RestoreListPosition();
    return;
  }
  if (const int i = position_->FindIn(ZINListView()); i >= 0) {
    ZINListView().SetSelectedItemIndex(i);
    // The view service is moved to the same row as the grid, so that the two agree on the current
    // record.
    ViewService()->Find(*ZINListView().SelectedData(i));
    return;
  }
  AdjustFilterToSavedGrave();
}

void TQVMGWForm::AdjustFilterToSavedGrave() {
  // Taken before the filter is adjusted, because the reload this sets off can forget or replace
  // the remembered position.
  const TCemPlotPKInfo pk_info = position_->PKInfo();
  TQVGravesAdjustFilter().Execute(this, pk_info);
  ViewClick(nullptr, kGeneral);
  FUi->pgcMain->setCurrentIndex(kGeneral);
  FUi->btnPrint->setVisible(true);
}

// Blanks the saved keys and then, for an ordinary save, stores the first row of the present page
// as the new start. After an insert, or with no rows on the page, the keys stay blank.
void TQVMGWForm::ClearSavedPage() {
  TCEMBusinessRollupForm::ClearSavedPage();
  FKeyForSavePage = FKeyForSavePage1 = FKeyForSavePage2 = FKeyForSavePage3 = FKeyForSavePage4 =
      FKeyForSavePage5 = FKeyForSortVal = rtl::Variant();
  zin::TCustomModels* page = ViewService() != nullptr ? ViewService()->Page() : nullptr;
  if (page == nullptr || page->Count() == 0 || InsertedRecord()) return;
  // Back to the same page after a save: the page restarts at its first row.
  position_->SavePageStart(*page->Items(0), FPager);
}

// Tool windows and stacked forms.

void TQVMGWForm::SaveBeforeToolWindowOpen() {
  // The column layout is stored before a tool window opens and put back by
  // ReloadAfterToolWindowUpdate, so a change made there does not cost the person their columns.
  TCEMBusinessRollupForm::SaveBeforeToolWindowOpen();
  if (TQVMGWListViewForm* list = ListViewForm()) list->SaveListViewColumnHeadings();
}

void TQVMGWForm::ReloadAfterToolWindowUpdate() {
  TCEMBusinessRollupForm::ReloadAfterToolWindowUpdate();
  pages_->ReloadAfterToolWindowUpdate(Mode() != zin::TMode::mViewMode);
  map_->AfterToolWindowUpdate();
  // Refreshes the action states, as the tool window may have changed the cemetery's settings. An
  // edit in progress is left running.
  if (Mode() == zin::TMode::mViewMode) SetEditMode(false);
  if (TQVMGWListViewForm* list = ListViewForm()) list->SetListViewColumnHeadings();
  if (auto* quick = dynamic_cast<TQVMGWQuickSearchForm*>(QuickSearchForm())) quick->RefreshForm();
}

void TQVMGWForm::BeforeClose() {
  TCEMBusinessRollupForm::BeforeClose();
  frameNotes->BeforeClose();
}

void TQVMGWForm::AfterDisplayAsSecondary() {
  TCEMBusinessRollupForm::AfterDisplayAsSecondary();
  frameGraves->DisableTraversal();
}

void TQVMGWForm::ClearSecondaryFormCache() { TCEMBusinessRollupForm::ClearSecondaryFormCache(); }

// The map side.

void TQVMGWForm::SetMapViewFactory(TMapViewFactory factory) {
  GraveMapSide::SetMapViewFactory(std::move(factory));
}

// Hands the map side what it needs from the form as closures. They look up the mode, the rules and
// the host anew at each call, so they stay right across a save or a rebind. Each works on this
// form, so map_ must not outlive it.
GraveMapSide::Workspace TQVMGWForm::MapWorkspace() {
  GraveMapSide::Workspace workspace;
  workspace.mode = [this] { return Mode(); };
  workspace.grave_rules = [this] { return GraveRules(); };
  workspace.store = [this]() -> TStorage& { return Store(); };
  workspace.task_host = [this] { return dynamic_cast<ICEMTaskFormHost*>(MainForm()); };
  workspace.in_traversal = [this] { return InTraversal(); };
  workspace.collapse_list = [this] {
    // Cleared around the collapse so that AfterRolloutCollapse does not jump to the General page
    // while the map is being opened, then set back to what it was.
    const bool switch_to_general = FSwitchtoGeneral;
    FSwitchtoGeneral = false;
    CollapseList();
    FSwitchtoGeneral = switch_to_general;
  };
  workspace.map_shown = [this] {
    // Only view mode is touched, so the action states of a running edit survive the map. When it
    // closes, map_closed brings the actions back through SetEditMode(false).
    if (Mode() == zin::TMode::mViewMode) {
      for (const char* name : {"actNew", "actEdit", "actDelete"}) {
        findChild<QAction*>(name)->setEnabled(false);
      }
    }
    FUi->btnPrint->hide();
  };
  workspace.map_closed = [this] {
    if (Mode() == zin::TMode::mViewMode) SetEditMode(false);
  };
  workspace.pages_covered = [this](bool covered) {
    if (covered) {
      FUi->pgcMain->hide();
      return;
    }
    FUi->pgcMain->show();
    // The print button is worked out again for the page coming back, because map_shown hid it. It
    // belongs to the General and Deed pages.
    const int page = FUi->pgcMain->currentIndex();
    FUi->btnPrint->setVisible(page == kGeneral || page == kDeed);
  };
  workspace.list_empty = [this] { return ViewService()->Eof(); };
  workspace.show_list = [this] { ExpandList(); };
  workspace.set_filter = [this](const std::string& filter) { SetFilter(filter); };
  workspace.select_grave = [this](const std::string& cem_code, const std::string& l1,
                                  const std::string& l2, const std::string& l3,
                                  const std::string& l4, const std::string& l5) {
    SelectGraveByLevels(cem_code, l1, l2, l3, l4, l5);
  };
  workspace.picked_graves = [this](const std::string& cem_code, const std::string& geo_ids) {
    ShowPickedGraves(cem_code, geo_ids);
  };
  return workspace;
}

void TQVMGWForm::ShowPickedGraves(const std::string& cem_code, const std::string& geo_ids) {
  // Unsaved edits keep their filter.
  if (Mode() != zin::TMode::mViewMode) return;
  TQVMGWSearchCriteria criteria;
  criteria.Clear();
  criteria.PlotGeoIds = geo_ids;
  criteria.CemeteryCode = cem_code;
  // Read before the search, because SearchFromCriteria collapses the map rollout and the answer
  // would be lost.
  const bool map_shown = map_->Shown();
  AssignSearchCriteria(criteria);
  // The picked graves become the list at once.
  SearchFromCriteria();
  // One grave picked is opened on its General page; the map stays where the
  // user picked, unless it was docked and the grave's page took its place.
  const bool one_grave = !geo_ids.empty() && geo_ids.find(',') == std::string::npos;
  if (one_grave && HasListRows()) {
    ViewClick(nullptr, kGeneral);
    return;
  }
  if (map_shown) map_->ShowMapView();
}

// New and Edit are locked for good when a cemetery's image folder is missing.

void TQVMGWForm::showEvent(QShowEvent* event) {
  // The flag is read and set before the base step, so a show event raised during it cannot start
  // the image folder check a second time.
  const bool first = !FImageDirectoriesChecked;
  FImageDirectoriesChecked = true;
  TCEMBusinessRollupForm::showEvent(event);
  if (first) CheckImageDirectories();
}

void TQVMGWForm::CheckImageDirectories() {
  const TCEMOption* options = TCEMOption::find();
  // With the copy mode set to leave images where they are, no image folder is needed, so nothing
  // is checked or locked.
  if (options == nullptr || options->GetCopyModeForImages() == TZINCopyMode::cmLeave) return;
  const std::string missing = MissingImageFolderLines(*CemStorage());
  if (missing.empty()) return;
  // Disabling the two actions here would not last by itself; SetEditMode and UpdateGraveActions
  // read this flag on each later change and keep them off.
  FDisableAddEdit = true;
  findChild<QAction*>("actNew")->setEnabled(false);
  findChild<QAction*>("actEdit")->setEnabled(false);
  FPendingErrMsg = kImageFoldersMsg + missing;
  // Shown once the window is on screen, as a posted message would be.
  QTimer::singleShot(0, this, zin::GuardedSlot([this] { ShowPendingErrMsg(); }));
}

void TQVMGWForm::ShowPendingErrMsg() {
  if (FPendingErrMsg.empty()) return;
  // The text is taken out of the member before the dialogue opens, so a second call made while it
  // is open finds nothing to show. The clear() is needed because a moved-from string has no
  // guaranteed content.
  const std::string message = std::move(FPendingErrMsg);
  FPendingErrMsg.clear();
  zin::ZinLockWindow().UnlockForDialog();
  // The lock is restored on both ways out, by hand in the handler and again after the block for
  // the normal case.
  try {
    zin::ShowMessageDialog(message, zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  } catch (...) {
    zin::ZinLockWindow().RelockAfterDialog();
    throw;
  }
  zin::ZinLockWindow().RelockAfterDialog();
}

void TQVMGWForm::SortNotesByAlert() {
  if (Mode() != zin::TMode::mViewMode) return;
  if (TCEMGraveBusinessRules* rules = GraveRules())
    rules->CEMGrave()->SetNoteOrderBy(kNotesByAlert);
}

TCEMGrave* TQVMGWForm::GetCurrentLocation() const {
  // The selected row wins, and the bound grave answers only when no row is selected. With neither
  // the result is null, which ShowMapPage also receives for a page without the map.
  if (const TQVListQvPlot* row = FocusedRow()) return row->GetCurrentCemGrave();
  if (TCEMGraveBusinessRules* rules = GraveRules()) return rules->CEMGrave();
  return nullptr;
}

// Must run before a workspace is opened: FormCreate refers to the quick search form by class name
// alone and registers only the list form itself. The last call installs the function that opens a
// new occupant form for an assignment.
void RegisterGravesWorkspaceForms() {
  RegisterGravesListViewForm();
  zin::RegisterFormClass<TQVMGWQuickSearchForm>(TQVMGWQuickSearchForm::kClassName);
  RegisterTaskFormClass<TQVMGWForm>(TQVMGWForm::kClassName);
  InstallAssignOccupantForm(&ShowNewOccupantFormForAssign);
}

}  // namespace cem
