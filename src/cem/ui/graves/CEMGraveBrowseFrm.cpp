#include "cem/ui/graves/CEMGraveBrowseFrm.h"

#include <QLayout>
#include <QLineEdit>
#include <memory>
#include <string>

#include "ui_CEMGraveBrowseFrm.h"
#include "ui_CEMGraveListViewFrm.h"
#include "ui_CEMGraveQuickSearchFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/DatabaseUpperCase.h"
#include "cem/search/CEMListCemPlotViewService.h"
#include "cem/search/CEMListSearch.h"
#include "cem/ui/base/CEMBrowseServices.h"
#include "cem/ui/base/CEMRequiredAlertRules.h"
#include "commons/ui/ZinSetControlEditMode.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr const char* kListFormClass = "TCEMGraveListViewForm";
// The kind of record of the required-field rules for graves.
constexpr int kGraveObjectId = 1;

const TCustomQvListCemplot& GraveRow(const zin::TCustomModel& row) {
  return dynamic_cast<const TCustomQvListCemplot&>(row);
}

// The list form: one list of graves, from CEMGraveListViewFrm.ui. The
// browse form makes it by its registered class name.
class GraveListViewForm : public QWidget {
 public:
  explicit GraveListViewForm(QWidget* owner)
      : QWidget(owner), FUi(std::make_unique<Ui::CEMGraveListViewForm>()) {
    FUi->setupUi(this);
  }

 private:
  std::unique_ptr<Ui::CEMGraveListViewForm> FUi;
};

QWidget* MakeListForm(QWidget* owner) { return new GraveListViewForm(owner); }

// The rules of the grave opened for the detail: the model checks each value
// as it is set, so the record as a whole has nothing more to validate.
class GraveDetailRules : public zin::TZINBusinessRules {
 public:
  using TZINBusinessRules::TZINBusinessRules;
  void Validate() override { ValidateErrors().Clear(); }
};

// Rules over a new row that they own (the record being added).
class OwnedRowRules : public zin::TZINBusinessRules {
 public:
  explicit OwnedRowRules(std::unique_ptr<zin::TCustomModels> holder)
      : TZINBusinessRules(holder->Add()), holder_(std::move(holder)) {}
  void Validate() override { ValidateErrors().Clear(); }

 private:
  std::unique_ptr<zin::TCustomModels> holder_;
};

// The list's rules: the store here keeps its default row class, so a shown
// row gets plain rules; a new row gets the list rules' own.
class GraveRowService : public TCEMListCemPlotViewService {
 public:
  using TCEMListCemPlotViewService::TCEMListCemPlotViewService;
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override {
    if (row != nullptr) return std::make_unique<zin::TZINBusinessRules>(row);
    return TCEMListCemPlotViewService::CreateBusinessRules(nullptr);
  }
};

// The bound service of the detail: the store keeps its default grave class,
// so the grave gets the detail's own rules.
class GraveBoundService : public CEMBoundServiceOf<TCEMListCemPlotFromListViewService> {
 public:
  using CEMBoundServiceOf::CEMBoundServiceOf;
  std::unique_ptr<zin::TZINBusinessRules> GraveRules(zin::TCustomModel* grave) override {
    if (grave != nullptr) return std::make_unique<GraveDetailRules>(grave);
    return std::make_unique<OwnedRowRules>(
        std::make_unique<TCemplot>(nullptr, TDefaultCemplot::StaticClassInfo()));
  }
};

// The quick search by memorial maker; its field comes from
// CEMGraveQuickSearchFrm.ui.
class GraveQuickSearch : public zin::TQVQuickSearchForm {
 public:
  explicit GraveQuickSearch(QWidget* parent)
      : TQVQuickSearchForm(parent), FUi(std::make_unique<Ui::CEMGraveQuickSearchForm>()) {
    FUi->setupUi(SearchPanel());
    connect(FUi->edtQuickMaker, &QLineEdit::returnPressed, this, [this] { ExecuteSearch(); });
  }
  void GetFilterCondition(std::string& filter) override {
    const std::string text = rtl::Trim(FUi->edtQuickMaker->text().toStdString());
    // "Starts with" the typed text, every character of it taken literally.
    filter = text.empty() ? "1=1"
                          : "qv_list_cemplot.memmanufacturer_upper like " +
                                zin::SqlLikePattern({}, DatabaseUpperCase(text), "%");
  }
  void ExecuteSearch() override {
    TQVQuickSearchForm::ExecuteSearch();
    std::string filter;
    GetFilterCondition(filter);
    static_cast<zin::TZINBusinessRollupForm*>(RelatedForm())->SetFilterAndFocusList(filter);
  }

 private:
  std::unique_ptr<Ui::CEMGraveQuickSearchForm> FUi;
};

}  // namespace

TCEMGraveBrowseForm::TCEMGraveBrowseForm(QWidget* parent, TStorage* store)
    : TZinViewBusinessRollupForm(parent),
      store_(store),
      FUi(std::make_unique<Ui::CEMGraveBrowseForm>()),
      required_colors_(RequiredAlertRules()) {
  required_colors_.SetViewIndexOverride(kGraveObjectId);
  setObjectName("GraveBrowseForm");
  setWindowTitle("Graves");
  quick_search_ = new GraveQuickSearch(HeaderArea());
  quick_search_->setObjectName("QuickSearch");
  quick_search_->SetRelatedForm(this);
  HeaderArea()->layout()->addWidget(quick_search_);
  FUi->setupUi(Workspace());
  // A caption is coloured by the rule of the property its name carries.
  detail_ = FUi->GraveDetailFrame;
  ZINListView().Model().SetColumns({
      {"Location", 220, Qt::AlignLeft | Qt::AlignVCenter, 3,
       [this](const zin::TCustomModel& row) {
         return TQVListQvPlot::QvLocationOf(GraveRow(row), cemeteries_);
       },
       "qv_list_cemplot.level1, qv_list_cemplot.level2, qv_list_cemplot.level3, "
       "qv_list_cemplot.level4, qv_list_cemplot.level5",
       "Level1, Level2, Level3, Level4, Level5"},
      {"Memorial maker", 200, Qt::AlignLeft | Qt::AlignVCenter, 2,
       [](const zin::TCustomModel& row) { return GraveRow(row).GetMemmanufacturerUpper(); },
       "qv_list_cemplot.memmanufacturer_upper", "MemmanufacturerUpper"},
      {"Status", 80, Qt::AlignRight | Qt::AlignVCenter, 1,
       [](const zin::TCustomModel& row) { return std::to_string(GraveRow(row).GetStatuscode()); },
       "qv_list_cemplot.statuscode", "Statuscode"},
  });
  SetRolloutExpandCaption("Graves &List (Double-Click the grave you wish to view/edit)");
  FormCreate();
  zin::RegisterListFormClass(kListFormClass, MakeListForm);
  DoFreeBusinessObjects();
  SetListFormClassName(kListFormClass);
}

TCEMGraveBrowseForm::~TCEMGraveBrowseForm() {
  ZINListView().Clear();
  FreeBusinessObjects();
}

TStorage& TCEMGraveBrowseForm::Store() const { return store_ != nullptr ? *store_ : *CemStorage(); }

CEMBrowseViewService& TCEMGraveBrowseForm::Services() const {
  return *static_cast<CEMBrowseViewService*>(ViewService());
}

void TCEMGraveBrowseForm::DoFreeBusinessObjects() {
  TZinViewBusinessRollupForm::DoFreeBusinessObjects();
  MakeServices();
}

void TCEMGraveBrowseForm::MakeServices() {
  auto search = std::make_unique<TCEMListCemPlotSearch>(store_);
  TCEMListCemPlotSearch* list_search = search.get();
  auto list_service = std::make_unique<GraveRowService>(list_search);
  SetViewService(
      std::make_unique<CEMBrowseViewService>(std::move(search), std::move(list_service)));
  auto bound = std::make_unique<GraveBoundService>(list_search, store_);
  GraveBoundService* raw = bound.get();
  SetBindToViewService(std::make_unique<CEMBoundViewService>(
      std::move(bound), [raw](bool value) { raw->SetInsertingFlag(value); }, Binder()));
}

void TCEMGraveBrowseForm::FillList() {
  cemeteries_ = CemeteryLevelNames::Read(Store());
  TZinViewBusinessRollupForm::FillList();
}

void TCEMGraveBrowseForm::ReloadFromFilter() { LoadFirstPage(); }

void TCEMGraveBrowseForm::SaveListPosition() {
  TZinViewBusinessRollupForm::SaveListPosition();
  // Back to the same page after a save: the page restarts at its first row.
  zin::TCustomModels* page = ViewService()->Page();
  if (page == nullptr || page->Count() == 0 || InsertedRecord()) return;
  saved_page_start_ = std::make_unique<zin::TCustomModels>(nullptr, page->Items(0)->ClassType());
  saved_page_start_->Add()->Assign(page->Items(0));
  FPager.SavePageStart(saved_page_start_->Items(0));
}

void TCEMGraveBrowseForm::ClearSavedPage() {
  TZinViewBusinessRollupForm::ClearSavedPage();
  saved_page_start_.reset();
}

void TCEMGraveBrowseForm::MakeGraveWritable() {
  if (zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules()) {
    rules->Data()->SetModelReadonly(false);
    if (detail_->HasBinder()) detail_->UpdateControlMetadata();
  }
}

void TCEMGraveBrowseForm::InternalBeginUpdates() { MakeGraveWritable(); }

void TCEMGraveBrowseForm::SetControlsEditMode(bool edit_mode) {
  TZinViewBusinessRollupForm::SetControlsEditMode(edit_mode);
  zin::TZinSetControlEditMode().SetControls(FUi->edt_Location, false, false);
  // No new search while a record is open.
  quick_search_->SetDisableButtons(edit_mode);
  required_colors_.SetTheColors(detail_, edit_mode);
}

void TCEMGraveBrowseForm::DoPrepareSave() { Binder().UpdateBR(); }

void TCEMGraveBrowseForm::InternalApplyUpdates() { Store().ApplyUpdates(); }

void TCEMGraveBrowseForm::InternalCancelUpdates() { Store().CancelUpdates(); }

QWidget* TCEMGraveBrowseForm::GetCurrentViewUI() { return detail_; }

QWidget* TCEMGraveBrowseForm::GetViewUI(int page_index) {
  return page_index == 0 ? detail_ : nullptr;
}

void TCEMGraveBrowseForm::DisplayDetail() {
  TZinViewBusinessRollupForm::DisplayDetail();
  const zin::TZINBusinessRules* rules = BindToViewService()->BusinessRules();
  if (rules == nullptr) return;
  // Editing began before the grave was opened (Edit from the list).
  if (CanSave()) MakeGraveWritable();
  // The binder set up the controls afresh: the form's mode decides again.
  SetControlsEditMode(CanSave());
  const auto* grave = static_cast<const TCustomCemplot*>(rules->Data());
  FUi->edt_Location->setText(QString::fromStdString(
      cemeteries_.UnPackedLocation(grave->GetLevel1(), grave->GetLevel2(), grave->GetLevel3(),
                                   grave->GetLevel4(), grave->GetLevel5())));
}

void TCEMGraveBrowseForm::ClearDetail() {
  for (QLineEdit* edit : detail_->findChildren<QLineEdit*>()) edit->clear();
}

}  // namespace cem
