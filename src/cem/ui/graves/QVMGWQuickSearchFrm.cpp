/*
 * Collects a cemetery, a status and one last name, turns them into graves criteria and has the
 * related workspace copy the criteria and search with them. The typed search, the filter dialog, a
 * refresh after options changed and the reset to one grave each refill the same criteria object
 * and end in ApplyToWorkspace. The kind of name searched for lives only in the name button's
 * caption. A change of the status table merely sets a flag, which the next RefreshForm acts on and
 * clears.
 */
#include "cem/ui/graves/QVMGWQuickSearchFrm.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "ui_QVMGWQuickSearchFrm.h"

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/search/QVMGWSearchCriteria.h"
#include "cem/search/SearchRules.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"
#include "cem/ui/graves/QVMGWSearchHandler.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/ZinBusinessRollupFrm.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Tells the form of a change of the status table; the status list keeps
// its subscribers alive, the form outlives none of them.
class StatusReloadSubscriber : public zin::IZinReload {
 public:
  explicit StatusReloadSubscriber(TQVMGWQuickSearchForm* form) : form_(form) {}
  void ReloadCombos(rtl::TObject* sender) override {
    if (form_ != nullptr) form_->ReloadCombos(sender);
  }
  // Cuts the way back to the form, so a reload delivered to a subscriber that is still held
  // elsewhere does nothing.
  void Detach() { form_ = nullptr; }

 private:
  TQVMGWQuickSearchForm* form_;
};

std::string KindWords(TQVMGWQuickSearchForm::TNameKind kind) {
  switch (kind) {
    case TQVMGWQuickSearchForm::TNameKind::nkOcc:
      return "an occupant name";
    case TQVMGWQuickSearchForm::TNameKind::nkRsvd:
      return "a reserved name";
    default:
      return "a owner name";
  }
}

bool OptionOn(bool (TCEMOption::*getter)() const) {
  // Without an option record every option counts as off.
  const TCEMOption* options = TCEMOption::find();
  return options != nullptr && (options->*getter)();
}

}  // namespace

TQVMGWQuickSearchForm::TQVMGWQuickSearchForm(QWidget* parent)
    : TQVQuickSearchForm(parent), FUi(std::make_unique<Ui::QVMGWQuickSearchForm>()) {
  setObjectName(kClassName);
  setWindowTitle("Quick Search");
  FUi->setupUi(SearchPanel());
  // The button offers two ways to choose the kind: the menu picks one directly, a click on the
  // button itself moves on to the next.
  auto* menu = new QMenu(FUi->btnName);
  menu->setObjectName("popName");
  menu->addAction(FUi->miOwnerLName);
  menu->addAction(FUi->miOccLName);
  menu->addAction(FUi->miRsvdLName);
  FUi->btnName->setMenu(menu);
  connect(FUi->btnName, &QToolButton::clicked, this, zin::GuardedSlot([this] { btnNameClick(); }));
  connect(FUi->miOwnerLName, &QAction::triggered, this,
          [this] { SetNameKind(TNameKind::nkOwner); });
  connect(FUi->miOccLName, &QAction::triggered, this, [this] { SetNameKind(TNameKind::nkOcc); });
  connect(FUi->miRsvdLName, &QAction::triggered, this, [this] { SetNameKind(TNameKind::nkRsvd); });
  connect(FUi->edtContactName, &QLineEdit::returnPressed, this,
          zin::GuardedSlot([this] { ExecuteSearch(); }));
  connect(AdvancedButton(), &QPushButton::clicked, this,
          zin::GuardedSlot([this] { btnAdvancedClick(); }));
  FormCreate();
}

TQVMGWQuickSearchForm::~TQVMGWQuickSearchForm() { FormDestroy(); }

void TQVMGWQuickSearchForm::FormCreate() {
  FNeedtoReloadStatus = false;
  FSearchCriteria = std::make_unique<TQVMGWSearchCriteria>();
  FillCemeteryAndStatus();
  // The form keeps its own shared reference, since FormDestroy needs the same object again to
  // detach and unsubscribe it.
  auto subscriber = std::make_shared<StatusReloadSubscriber>(this);
  reload_subscriber_ = subscriber;
  ComboCemStat().SubscribeToReload(reload_subscriber_);
  // 0 (a domain the catalogue does not know) leaves the length free.
  const int size = zin::GlobalZinDaoDomains().GetDomainSize("TQvAllNamesDomain");
  if (size > 0) FUi->edtContactName->setMaxLength(size);
  // The caption set here decides what NameKind answers from now on.
  SetNameKindFromOptions();
}

void TQVMGWQuickSearchForm::FormDestroy() {
  FSearchCriteria.reset();
  // Detaching comes before unsubscribing, so from this point on no reload can reach a form that is
  // being destroyed.
  if (reload_subscriber_ != nullptr) {
    static_cast<StatusReloadSubscriber*>(reload_subscriber_.get())->Detach();
    ComboCemStat().UnSubscribeToReload(reload_subscriber_);
    reload_subscriber_.reset();
  }
}

void TQVMGWQuickSearchForm::FillCemeteryAndStatus() {
  TQVComboConfigureCemCf& cemeteries =
      search_rules::DefaultToPrimary() ? ComboCemCfPrimary() : ComboCemCf();
  cemeteries.Configure(FUi->cbCemeteryName, false);
  ComboCemStat().Configure(FUi->cbStatus);
}

void TQVMGWQuickSearchForm::ReloadCombos(rtl::TObject* sender) {
  // Reloading waits for RefreshForm, because the person may be using the list at this moment;
  // events of other tables are ignored.
  if (LookupComboConfigure::EventNameOf(sender) == table_events::kCemstat)
    FNeedtoReloadStatus = true;
}

TQVMGWQuickSearchForm::TNameKind TQVMGWQuickSearchForm::NameKind() const {
  // The caption is the only record of the kind, so a text other than the three constants reads as
  // nkNone.
  const QString caption = FUi->btnName->text();
  if (caption == kOwnerCaption) return TNameKind::nkOwner;
  if (caption == kOccCaption) return TNameKind::nkOcc;
  if (caption == kRsvdCaption) return TNameKind::nkRsvd;
  return TNameKind::nkNone;
}

void TQVMGWQuickSearchForm::SetNameKind(TNameKind kind) {
  // Choosing the kind already shown keeps the typed name; a real change clears it below, as the
  // name was meant for another kind. nkNone falls to the default and shows the owner caption.
  if (kind == NameKind()) return;
  switch (kind) {
    case TNameKind::nkOcc:
      FUi->btnName->setText(kOccCaption);
      break;
    case TNameKind::nkRsvd:
      FUi->btnName->setText(kRsvdCaption);
      break;
    default:
      FUi->btnName->setText(kOwnerCaption);
      break;
  }
  FUi->edtContactName->clear();
}

void TQVMGWQuickSearchForm::btnNameClick() {
  // The clicks go round in a ring: owner, occupant, reserved and back to owner. An unknown caption
  // starts at owner.
  switch (NameKind()) {
    case TNameKind::nkOwner:
      SetNameKind(TNameKind::nkOcc);
      break;
    case TNameKind::nkOcc:
      SetNameKind(TNameKind::nkRsvd);
      break;
    default:
      SetNameKind(TNameKind::nkOwner);
      break;
  }
  FUi->edtContactName->clear();
}

void TQVMGWQuickSearchForm::SetNameKindFromOptions() {
  // Owner is the fallback: it is chosen whenever the occupant option is off, whether or not the
  // owner option is on.
  SetNameKind(OptionOn(&TCEMOption::GetGraveSearchByOccBool) ? TNameKind::nkOcc
                                                             : TNameKind::nkOwner);
}

void TQVMGWQuickSearchForm::ExecuteSearch() {
  TQVQuickSearchForm::ExecuteSearch();
  const std::string name = FUi->edtContactName->text().toStdString();
  // Characters, not bytes: "Öz" is a short name too.
  if (!name.empty() && zin::CharCount(name) < 3) {
    const std::string question = "Searching for " + KindWords(NameKind()) +
                                 " with fewer than 3 characters could result in a long wait for "
                                 "the results to be found.  Do you want to continue with this "
                                 "search?";
    const int answer = zin::ShowOptionalMessageDialog(
        question, zin::TMsgDlgType::mtWarning, {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0,
        zin::mrYes, "NAME_LENGTH_WARNING");
    // Leaving here keeps the former criteria and the workspace's list as they were, because
    // nothing has been cleared yet.
    if (answer != zin::mrYes) return;
  }
  // Criteria left by the filter dialog or a grave reset would narrow this search too, so they all
  // go before the new ones are set.
  FSearchCriteria->Clear();
  // A cemetery text that matches no cemetery leaves the code cleared, and the search then does not
  // name one.
  if (const TCEMSetup* cemetery =
          TCEMSetup::FindByName(Store(), FUi->cbCemeteryName->currentText().toStdString())) {
    FSearchCriteria->CemeteryCode = cemetery->GetCode();
  }
  FSearchCriteria->Status = zin::GetComboKeyValue(FUi->cbStatus);
  // One name fills both ends of its range: "Smith" as an occupant sets BeginOccLastName and
  // EndOccLastName to "Smith", while the owner and reserved ranges stay cleared.
  switch (NameKind()) {
    case TNameKind::nkOcc:
      FSearchCriteria->BeginOccLastName = FSearchCriteria->EndOccLastName = name;
      break;
    case TNameKind::nkRsvd:
      FSearchCriteria->BeginRsvdLastName = FSearchCriteria->EndRsvdLastName = name;
      break;
    default:
      FSearchCriteria->BeginContactLastname = FSearchCriteria->EndContactLastname = name;
      break;
  }
  ApplyToWorkspace();
}

TStorage& TQVMGWQuickSearchForm::Store() const {
  // The related form must be a rollup form to have a store; a missing link and a form of another
  // type both end in the assertion.
  const auto* workspace = dynamic_cast<const TCEMBusinessRollupForm*>(RelatedForm());
  ZIN_ASSERT(workspace != nullptr,
             "The quick search is linked to no workspace to search the store of");
  return workspace->Store();
}

void TQVMGWQuickSearchForm::ApplyToWorkspace() {
  // New criteria replace a saved filter's: its mark goes with them.
  MarkActiveFilter("");
  auto* handler = dynamic_cast<IQVMGWSearchHandler*>(RelatedForm());
  // A related form that cannot search by criteria is passed over silently; the filter mark is
  // already cleared by then.
  if (handler == nullptr) return;
  // The handler searches from its own copy, so the criteria must be assigned before the search is
  // started.
  handler->AssignSearchCriteria(*FSearchCriteria);
  handler->SearchFromCriteria();
}

void TQVMGWQuickSearchForm::btnAdvancedClick() {
  // The map page shows while the maps are to come; what it asks for is
  // handed to the workspace once a map view exists.
  TGraveInputOptions input;
  input.ShowToPrinter = false;
  input.IsReport = false;
  input.ShowOrderByTab = false;
  input.ShowMapInfo = true;
  input.DefaultToPrimaryCem = search_rules::DefaultToPrimary();
  TGraveOutputOptions output;
  // Cancelling leaves the current criteria, the list and the filter mark alone.
  if (!ShowGravesFilter(input, output, &Store())) return;
  FSearchCriteria->Clear();
  FSearchCriteria->Assign(&output.SearchCriteria);
  ApplyToWorkspace();
  // The mark has to come last, because ApplyToWorkspace clears it for every new set of criteria.
  MarkActiveFilter(output.FilterName);
}

void TQVMGWQuickSearchForm::RefreshForm() {
  // The kind is read before the options set it again, as the comparison needs what the person had
  // until now. With the occupant option on and the owner caption showing, differs becomes true and
  // the caption then changes to occupant.
  const TNameKind kind = NameKind();
  bool differs = (OptionOn(&TCEMOption::GetGraveSearchByOccBool) && kind != TNameKind::nkOcc) ||
                 (OptionOn(&TCEMOption::GetGraveSearchByOwnerBool) && kind != TNameKind::nkOwner);
  SetNameKindFromOptions();
  if (FNeedtoReloadStatus) {
    // Reloading replaces the list, so the chosen status is found again by its text. If that text
    // is gone, findText gives -1 and only an editable box can go on showing it.
    const QString text = FUi->cbStatus->currentText();
    ComboCemStat().Reload(FUi->cbStatus);
    FUi->cbStatus->setCurrentIndex(FUi->cbStatus->findText(text));
    FUi->cbStatus->setCurrentText(text);
    // An empty text or "0" does not call for a new search by itself.
    if (!text.isEmpty() && text != "0") differs = true;
  }
  // The new search keeps cemetery and status but drops the typed name, which may belong to the
  // former kind.
  if (differs) {
    FUi->edtContactName->clear();
    FSearchCriteria->Clear();
    if (const TCEMSetup* cemetery =
            TCEMSetup::FindByName(Store(), FUi->cbCemeteryName->currentText().toStdString())) {
      FSearchCriteria->CemeteryCode = cemetery->GetCode();
    }
    FSearchCriteria->Status = zin::GetComboKeyValue(FUi->cbStatus);
    ApplyToWorkspace();
  }
  FNeedtoReloadStatus = false;
}

void TQVMGWQuickSearchForm::ResetFilter(const std::string& code, const std::string& /*l1*/,
                                        const std::string& l2, const std::string& l3,
                                        const std::string& l4, const std::string& l5) {
  // An empty code is not looked up; it empties the cemetery box just as an unknown code does.
  const TCEMSetup* cemetery = code.empty() ? nullptr : TCEMSetup::FindByPK(code);
  FUi->cbCemeteryName->setCurrentIndex(
      cemetery != nullptr
          ? FUi->cbCemeteryName->findText(QString::fromStdString(cemetery->GetName()))
          : -1);
  FUi->cbCemeteryName->setCurrentText(
      cemetery != nullptr ? QString::fromStdString(cemetery->GetName()) : QString());
  FSearchCriteria->Clear();
  // The code is used even if no cemetery was found for it, so the box can be empty while the
  // criteria still carry a code.
  FSearchCriteria->CemeteryCode = code;
  const std::string range = TQVMGWSearchCriteria::GetBeginningLocationSQL(code, l2, l3, l4, l5);
  // A blank range is not stored, which leaves CemRangeSQL in its cleared state.
  if (!rtl::Trim(range).empty()) FSearchCriteria->CemRangeSQL = range;
  ApplyToWorkspace();
}

}  // namespace cem
