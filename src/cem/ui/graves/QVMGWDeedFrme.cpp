/*
 * Proposes certificate numbers from the options counter, checks the grave's number against the
 * committed deeds before a save, and keeps the user fields, estimate boxes and sales agent combo
 * of the deed page current. FDefaultedDeedNbr links the number steps: DefaultDeedNumber records
 * the proposal, CheckCertificateBeforeApply may replace it, and SaveDeedNumber moves the counter
 * on if the edit still shows it. The check belongs before the store is written and the counter
 * step after it. The frame holds rules in two ways, bound through SetBusinessRules and borrowed in
 * FBo through DisplayData; the number steps read the grave of FBo.
 */
#include "cem/ui/graves/QVMGWDeedFrme.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <optional>
#include <utility>

#include "ui_QVMGWDeedFrme.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/QvOptionsModels.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVDeed.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "cem/ui/base/CEMRequiredAlertRules.h"
#include "cem/ui/lookup/LookupComboConfigure.h"
#include "cem/ui/lookup/QVComboCEMSales.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr int kMaxTakenCandidates = 100;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Only the list entry is lower-cased, so `key` must be passed in lower case: an entry "OwnerGrid"
// matches the key "ownergrid".
bool Names(const rtl::TStringList& changes, const std::string& key) {
  for (int i = 0; i < changes.Count(); ++i) {
    if (rtl::LowerCase(changes[i]) == key) return true;
  }
  return false;
}

}  // namespace

// The sales agent list holds this listener by shared pointer, so it can outlive the frame. After
// Detach a late reload finds a null frame and does nothing.
class TQVMGWDeedFrme::ReloadListener : public zin::IZinReload {
 public:
  explicit ReloadListener(TQVMGWDeedFrme* frame) : frame_(frame) {}
  void ReloadCombos(rtl::TObject* sender) override {
    if (frame_ != nullptr) frame_->ReloadCombos(LookupComboConfigure::EventNameOf(sender));
  }
  void Detach() { frame_ = nullptr; }

 private:
  TQVMGWDeedFrme* frame_;
};

TQVMGWDeedFrme::TQVMGWDeedFrme(QWidget* parent, TStorage& store)
    : TCEMUIFrame(parent),
      FUi(std::make_unique<Ui::QVMGWDeedFrme>()),
      FStore(store),
      // Heard after the binder, so that the frame's own steps see the
      // controls already refreshed.
      FSubscription(
          [this](const rtl::TStringList* changes) {
            if (changes != nullptr) OwnersMayHaveChanged(*changes);
          },
          [this] { UpdateEstBoxes(); }) {
  FUi->setupUi(this);
  FCertificateButton = FUi->edtCertificateNbrStr->addAction(
      style()->standardIcon(QStyle::SP_ArrowRight), QLineEdit::TrailingPosition);
  FCertificateButton->setObjectName("actCertificateNbr");
  FCertificateButton->setToolTip("Propose the next deed number");
  connect(FCertificateButton, &QAction::triggered, this,
          zin::GuardedSlot([this] { CertificateButtonClick(); }));
  FUi->edtCheckNbrStr->installEventFilter(this);

  const std::pair<zin::TZINCalendarEdit*, zin::TTestZinCheckBoxv3*> est_pairs[] = {
      {FUi->edtDateOfDeed, FUi->ckbDeedDateEstBool},
      {FUi->edtPaymentDate, FUi->ckbPaymentDateEstBool},
      {FUi->edtOriginalpurchasedate, FUi->ckbOriginalpurchasedateestBool},
      {FUi->edtTransferDate, FUi->ckbTransfrDateEstBool},
      {FUi->edtDeedUdd1, FUi->ckbDeedUdd1estBool},
      {FUi->edtDeedUdd2, FUi->ckbDeedUdd2estBool},
      {FUi->edtDeedUdd3, FUi->ckbDeedUdd3estBool},
      {FUi->edtDeedUdd4, FUi->ckbDeedUdd4estBool},
  };
  for (const auto& [date_edit, est_box] : est_pairs) {
    // The pointers are copied into the closure because est_pairs ends with the constructor, and a
    // structured binding cannot be captured by name before C++20. These connections work in every
    // mode, unlike UpdateEstBoxes.
    connect(date_edit, &QLineEdit::textChanged, this,
            [date = date_edit, box = est_box] { zin::UpdateDateEstCheckBox(date, box, true); });
  }

  FUserFields = std::make_unique<TQVUserFields>(Store());
  FUserFields->SetExtraFldStr("Deed");
  // Installed before LoadUserDefinedFields runs Execute, so that no field event of the first load
  // is missed.
  FUserFields->SetOnUserFieldEventWithBtn(
      [this](TQVUserFields&, const TUserFieldBinding& field) { AssignUserFieldControls(field); });
  UIBinder();
  LoadUserDefinedFields();
  FControlPositions.Execute(this);
  ComboCemSales().Configure(FUi->cbSalesAgentCode);
  FReloadListener = std::make_shared<ReloadListener>(this);
  ComboCemSales().SubscribeToReload(FReloadListener);
  EnableCertificateButton();
  RequiredAlertColors().AddToIgnoreList(FUi->edtCertificateNbrStr);
}

// Everything that refers to the frame is undone while its controls still exist: the rules
// subscription, the sales list's listener and the entry of the certificate edit in the ignore
// list. The listener is detached first, so it is harmless even if a reference to it remains
// elsewhere.
TQVMGWDeedFrme::~TQVMGWDeedFrme() {
  SetBusinessRules(nullptr);
  FReloadListener->Detach();
  ComboCemSales().UnSubscribeToReload(FReloadListener);
  RequiredAlertColors().RemoveFromIgnoreList(FUi->edtCertificateNbrStr);
}

TStorage& TQVMGWDeedFrme::Store() const { return FStore; }

// Takes the first row of the options cache and looks the row up by key only when the cache is
// missing or empty. A row of another class also comes back as null.
TCEMOption* TQVMGWDeedFrme::Options() const {
  TQvOptions* cache = QvOptionsCache(Store());
  TCustomQvOption* row =
      cache != nullptr && cache->Count() > 0 ? cache->GetItem(0) : TCustomQvOption_ByPK(Store());
  return dynamic_cast<TCEMOption*>(row);
}

bool TQVMGWDeedFrme::SupportsBR(zin::TZINCustomBindableBusinessRules* br) {
  return dynamic_cast<TCEMGraveBusinessRules*>(br) != nullptr;
}

// Leave runs before anything else, so the frame is not joined to two sets of rules at once.
// Clearing a frame that has no binder stops there; with a binder the base step still unbinds the
// old rules. UpdateEstBoxes at the end reads FBo, not `value`, so it has no effect until
// DisplayData has supplied rules.
void TQVMGWDeedFrme::SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) {
  FSubscription.Leave();
  if (value == nullptr && !HasBinder()) return;
  TCEMUIFrame::SetBusinessRules(value);
  if (value == nullptr) return;
  FSubscription.Join(*value);
  UpdateEstBoxes();
}

void TQVMGWDeedFrme::DisplayData(TCEMGraveBusinessRules* rules) { FBo = rules; }

// Changes reach OwnersMayHaveChanged from here as well as from FSubscription. A null list names no
// property, so it does not reload the owners.
void TQVMGWDeedFrme::UpdateControls(const rtl::TStringList* changes) {
  TCEMUIFrame::UpdateControls(changes);
  if (changes != nullptr) OwnersMayHaveChanged(*changes);
}

void TQVMGWDeedFrme::OwnersMayHaveChanged(const rtl::TStringList& changes) {
  // The owners of a grave are the owners of its deed.
  if (Names(changes, "ownergrid") && FOnReloadOwners) FOnReloadOwners();
}

void TQVMGWDeedFrme::UpdateControlMetadata() {
  TCEMUIFrame::UpdateControlMetadata();
  UpdateEstBoxes();
}

// View mode is left out, so showing a grave does not alter its estimate boxes. The connections
// made in the constructor cover later typing; this pass covers the state after a refresh.
void TQVMGWDeedFrme::UpdateEstBoxes() {
  if (FBo == nullptr || FBo->Mode() == TMode::mViewMode) return;
  zin::UpdateDateEstCheckBox(FUi->edtDateOfDeed, FUi->ckbDeedDateEstBool, true);
  zin::UpdateDateEstCheckBox(FUi->edtPaymentDate, FUi->ckbPaymentDateEstBool, true);
  zin::UpdateDateEstCheckBox(FUi->edtOriginalpurchasedate, FUi->ckbOriginalpurchasedateestBool,
                             true);
  zin::UpdateDateEstCheckBox(FUi->edtTransferDate, FUi->ckbTransfrDateEstBool, true);
  zin::UpdateDateEstCheckBox(FUi->edtDeedUdd1, FUi->ckbDeedUdd1estBool, true);
  zin::UpdateDateEstCheckBox(FUi->edtDeedUdd2, FUi->ckbDeedUdd2estBool, true);
  zin::UpdateDateEstCheckBox(FUi->edtDeedUdd3, FUi->ckbDeedUdd3estBool, true);
  zin::UpdateDateEstCheckBox(FUi->edtDeedUdd4, FUi->ckbDeedUdd4estBool, true);
}

void TQVMGWDeedFrme::LoadUserDefinedFields() {
  FUserFields->Execute(table_names::kCemdeed);
  // The captions are buttons for the field dialog, never values of the deed.
  for (QLineEdit* caption :
       {FUi->cxEdtDeedUDA1Str, FUi->cxEdtDeedUDA2Str, FUi->cxEdtDeedUDA3Str, FUi->cxEdtDeedUDA4Str,
        FUi->cxEdtDeedUdn1Str, FUi->cxEdtDeedUdn2Str, FUi->cxEdtDeedUdn3Str, FUi->cxEdtDeedUdn4Str,
        FUi->cxedtDeedUDD1, FUi->cxedtDeedUDD2, FUi->cxedtDeedUDD3, FUi->cxedtDeedUDD4}) {
    UIBinder().RemoveFromControlMap(caption);
  }
  EnableCertificateButton();
}

// Finds the caption edit and the combo of one user field by object name, trying both candidate
// names in exact case before searching in any case. A control that is absent or of another widget
// class is skipped, so one missing half does not stop the other.
void TQVMGWDeedFrme::AssignUserFieldControls(const TUserFieldBinding& field) {
  const TUserFieldControlNames names = FUserFields->ControlNames(field.FldName);
  auto find = [this](const std::array<std::string, 2>& choices) -> QWidget* {
    for (const std::string& name : choices) {
      if (auto* found = findChild<QWidget*>(Q(name), Qt::FindChildrenRecursively)) return found;
    }
    return nullptr;
  };
  // The control names differ from the catalogue's only in letter case.
  auto find_any_case = [this](const std::array<std::string, 2>& choices) -> QWidget* {
    for (QWidget* child : findChildren<QWidget*>()) {
      for (const std::string& name : choices) {
        if (child->objectName().compare(Q(name), Qt::CaseInsensitive) == 0) return child;
      }
    }
    return nullptr;
  };
  QWidget* caption = find(names.CaptionEdit);
  if (caption == nullptr) caption = find_any_case(names.CaptionEdit);
  if (auto* edit = qobject_cast<QLineEdit*>(caption)) {
    edit->setText(
        Q(TQVUserFields::CaptionEditText(field.LabelCap, TQVUserFields::CanEditFields())));
    edit->setToolTip(Q(FUserFields->FieldHint(field.FldName)));
  }
  QWidget* combo_widget = find(names.Combo);
  if (combo_widget == nullptr) combo_widget = find_any_case(names.Combo);
  if (auto* combo = qobject_cast<QComboBox*>(combo_widget)) {
    // clear() drops the shown text along with the items, so it is kept here and put back last.
    // setEditable comes before setCurrentText because a combo that is not editable only accepts a
    // text found among its items.
    const QString text = combo->currentText();
    combo->clear();
    for (const std::string& value : field.FldValues) combo->addItem(Q(value));
    // A lookup-only field with no values stays editable, since otherwise nothing could be entered
    // in it.
    combo->setEditable(field.Kind != TUDFKind::ukLookupOnly || field.FldValues.empty());
    combo->setCurrentText(text);
  }
}

void TQVMGWDeedFrme::EnableCertificateButton() {
  TCEMOption* options = Options();
  FCertificateButton->setEnabled(options != nullptr && options->GetAutoIncrementDeedBool());
}

void TQVMGWDeedFrme::FocusFirstControl() { FUi->edtCertificateNbrStr->setFocus(); }

void TQVMGWDeedFrme::ResizeTheForm() {
  // The grid layouts place captions above their fields; nothing moves here
  // that could lose a read-only state.
}

void TQVMGWDeedFrme::ReloadCombos(const std::string& event_name) {
  if (event_name == ComboCemSales().EventName()) ComboCemSales().Reload(FUi->cbSalesAgentCode);
}

// Steps the counter only past numbers that are taken. If the first two candidates are held by
// deeds, the counter moves twice and the third candidate is returned; the step for that free
// number itself is left to SaveDeedNumber.
std::string TQVMGWDeedFrme::NextFreeCertificate(TCEMOption& options,
                                                const std::string& code) const {
  std::string candidate = options.GetDefaultCertificateNbr();
  int taken = 0;
  while (!DeedNbrForCertificateNbr(Store(), code, candidate).empty()) {
    // The test comes before the step, so giving up at the 100th taken number leaves the counter
    // moved 99 times.
    if (++taken >= kMaxTakenCandidates) return {};
    options.IncrementNextCertNbr(1);
    candidate = options.GetDefaultCertificateNbr();
  }
  return candidate;
}

// The old proposal is forgotten before the early return, so a number proposed for an earlier grave
// cannot match in SaveDeedNumber. When the draw gives up, the edit is blanked and an empty
// proposal recorded, which SaveDeedNumber ignores.
void TQVMGWDeedFrme::DefaultDeedNumber() {
  const std::string code =
      FBo != nullptr && FBo->CEMGrave() != nullptr ? FBo->CEMGrave()->GetCode() : std::string();
  FDefaultedDeedNbr.clear();
  TCEMOption* options = Options();
  if (options == nullptr || !options->GetAutoIncrementDeedBool()) return;
  const std::string candidate = NextFreeCertificate(*options, code);
  ShowCertificate(candidate);
  FDefaultedDeedNbr = candidate;
}

void TQVMGWDeedFrme::ShowCertificate(const std::string& value) {
  FUi->edtCertificateNbrStr->setText(Q(value));
  // The grave takes the number now: its certificate dialogue runs on a
  // changed number, and the save would not look at the edit again.
  if (HasBinder() && UIBinder().BusinessRules() != nullptr) {
    BindPropAndValidate(FUi->edtCertificateNbrStr);
  }
}

// Tests the action's state again because this method is public and can be called without the
// button. A blank edit is filled without a question.
void TQVMGWDeedFrme::CertificateButtonClick() {
  if (!FCertificateButton->isEnabled()) return;
  if (!rtl::Trim(FUi->edtCertificateNbrStr->text().toStdString()).empty() &&
      zin::ShowMessageDialog(kReplaceDeedQuestion, zin::TMsgDlgType::mtConfirmation,
                             {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) != zin::mrYes) {
    return;
  }
  DefaultDeedNumber();
}

// Compares the edit with the last proposal exactly: "A12" proposed and left alone moves the
// counter by one, while a typed "A13" or a blank does not. The mode must still be edit or add when
// this runs, so it has to be called before the workspace returns to view mode.
void TQVMGWDeedFrme::SaveDeedNumber() {
  const IQVWorkspaceViews* views = WorkspaceViews();
  if (views == nullptr || views->Mode() == TMode::mViewMode) return;
  const std::string text = FUi->edtCertificateNbrStr->text().toStdString();
  if (text != FDefaultedDeedNbr || rtl::Trim(text).empty()) return;
  if (TCEMOption* options = dynamic_cast<TCEMOption*>(CurrentOption())) {
    options->IncrementNextCertNbr(1);
  }
}

// Returns quietly when the number is blank or no committed deed holds it. A conflict on an
// unchanged proposal is settled by drawing again while automatic numbering is on; any other
// conflict ends in the exception, with the focus already on the edit to correct.
void TQVMGWDeedFrme::CheckCertificateBeforeApply(const std::string& code) {
  if (FBo == nullptr || FBo->CEMGrave() == nullptr) return;
  TCEMGrave& grave = *FBo->CEMGrave();
  const std::string certificate = grave.GetCertificateNbrStr();
  if (rtl::Trim(certificate).empty()) return;

  // Only what is committed counts: this save's own deed row is pending.
  auto holder_of = [&](const std::string& number) {
    return FindCertificateHolder(Store(), code, number, grave.GetDeednbr());
  };

  auto holder = holder_of(certificate);
  if (!holder) return;
  TCEMOption* options = Options();
  if (certificate == FDefaultedDeedNbr && options != nullptr &&
      options->GetAutoIncrementDeedBool()) {
    // The proposal was a preview; another workstation saved it first.
    const std::string drawn = NextFreeCertificate(*options, code);
    // The draw and holder_of use different lookups, so the new number has to pass both. An empty
    // draw falls through to the exception below.
    if (!drawn.empty() && !holder_of(drawn)) {
      // The drawn number goes to the pending deed row, the grave's deed data, the edit and
      // FDefaultedDeedNbr. All must agree: if the edit and the proposal differed, SaveDeedNumber
      // would not move the counter past the number just used.
      if (TCEMded* deed = TCEMded::FindByCodeDeedNbr(Store(), code, grave.GetDeednbr())) {
        deed->SetCertificateNbrStr(drawn);
      }
      grave.QvDeed().CertificateNbrStr = drawn;
      FUi->edtCertificateNbrStr->setText(Q(drawn));
      FDefaultedDeedNbr = drawn;
      return;
    }
  }
  // The deed number is the fallback name. The grave's location replaces it when the holder has a
  // nonzero plot id and that grave can be found.
  std::string holder_name = "deed " + UnpackDeedNbr(holder->DeedNbr);
  if (holder->PlotId != 0) {
    if (TCEMGrave* other = TCEMGrave::FindById(Store(), holder->PlotId)) {
      holder_name = "grave " + other->GetLocation();
    }
  }
  FUi->edtCertificateNbrStr->setFocus();
  throw zin::rules::EValidationException("The deed number " + rtl::Trim(certificate) +
                                         " is already used by " + holder_name +
                                         ". Please enter a different deed number.");
}

// The certificate check runs even when `check` is false, and its exception leaves before the
// deletion. With `check` false nothing is written here; the pending changes wait for the caller's
// own apply step.
void TQVMGWDeedFrme::InternalApplyUpdates(const std::string& code, const std::string& deed_nbr,
                                          bool check) {
  CheckCertificateBeforeApply(code);
  if (!check) return;
  Store().CemdeedDeleteOrphanDeeds(code, deed_nbr);
  Store().ApplyUpdates();
}

// Returning true swallows the key press. A "7" passes, a letter, a minus or a space does not;
// Backspace has character code 8 and arrow keys carry no text, so both reach the edit.
bool TQVMGWDeedFrme::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FUi->edtCheckNbrStr && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Control characters (backspace and the like) pass; only digits are typed.
    if (!text.isEmpty() && text.at(0).unicode() > 31 &&
        !(text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
      return true;
    }
  }
  return TCEMUIFrame::eventFilter(watched, event);
}

}  // namespace cem
