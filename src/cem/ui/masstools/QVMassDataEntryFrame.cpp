/*
 * Turns one entry form into a run of cemetery graves whose addresses differ in a single numeric
 * level. The form's store must be set first; then CanContinue checks the fields, and AddGraves
 * reads them again and counts from the beginning number to the ending one. Graves, deeds and owner
 * links collect in the store's caches and are applied together at the end, while addresses already
 * in use go to a temporary exception file. The level captions also act as shared state: an empty
 * caption on level 4 or 5 means the chosen cemetery does not use that level.
 */
#include "cem/ui/masstools/QVMassDataEntryFrame.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "ui_QVMassDataEntryFrame.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "cem/ui/lookup/QVComboOwners.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr int kCemeteryDropDownWidth = 150;
// Bounds the search for a free deed number, so that a long run of used numbers cannot keep the
// button handler looping.
constexpr int kMaxTakenCandidates = 100;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
bool Blank(const std::string& text) { return rtl::Trim(text).empty(); }

// The focus moves only after the dialog call has returned, so the person lands on the field the
// message was about.
void Inform(const std::string& text, QWidget* focus = nullptr) {
  zin::ShowMessageDialog(text, zin::TMsgDlgType::mtInformation,
                         zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
  if (focus != nullptr) focus->setFocus();
}

// Callers treat a result of 0 or less as "no width known" and then set no limit.
int DomainWidth(const char* domain) { return zin::GlobalZinDaoDomains().GetDomainSize(domain); }

// Adds one to an all-digit text, keeping its width when it fits.
std::string Increment(const std::string& digits) {
  std::string result = digits;
  // Works from the last digit and carries leftwards: "0129" turns its 9 into 0, raises the 2 and
  // returns "0130". Working on text keeps the leading zeros that a conversion to a number would
  // lose.
  for (int i = static_cast<int>(result.size()) - 1; i >= 0; --i) {
    if (result[i] != '9') {
      ++result[i];
      return result;
    }
    result[i] = '0';
  }
  // Reached only when every digit was 9, so "999" becomes "1000". The extra digit is what
  // AddGraves looks for to end a run at the largest value.
  return "1" + result;
}

}  // namespace

TMassDataEntryFrame::TMassDataEntryFrame(QWidget* parent)
    : zin::TZINFrame(parent), FUi(std::make_unique<Ui::QVMassDataEntryFrame>()) {
  FUi->setupUi(this);
  ComboCemCf().Configure(FUi->cboBeginningCemeteryName, false, kCemeteryDropDownWidth);
  // No cemetery is known yet, so the level 2 list starts with an empty code;
  // cboBeginningCemeteryNameCloseUp configures it again with the chosen one.
  ComboGraveLevels().Configure(FUi->cbBegLvl2, std::string(), 2);
  ComboGraveLevels().ConfigureFrom(FUi->cbBegLvl2, FUi->cbEndingLevel2);
  ComboCemCf().Configure(FUi->cboEndingCemeteryName, true, kCemeteryDropDownWidth);
  ComboCemStat().Configure(FUi->cboStatus);
  ComboCemSType().Configure(FUi->cbGraveType);
  ComboOwnersNoValidate().Configure(FUi->cboOwnerName);
  FUi->cboOwnerName->SetDropDownColWidths("25;15;15;5");

  const int description = DomainWidth("TQvAllDescriptionDomain");
  const int level = LevelWidth();
  // The widths are applied only when positive, because a maximum length of 0 would stop a
  // QLineEdit from accepting any text.
  if (description > 0)
    for (QLineEdit* edit : {static_cast<QLineEdit*>(FUi->cboBeginningCemeteryName),
                            static_cast<QLineEdit*>(FUi->cboEndingCemeteryName),
                            static_cast<QLineEdit*>(FUi->cboStatus)})
      edit->setMaxLength(description);
  if (level > 0)
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(FUi->cbBegLvl2), static_cast<QLineEdit*>(FUi->cbEndingLevel2),
          FUi->edtBegLvl3, FUi->edtBeglvl4, FUi->edtBegLvl5, FUi->edtEndingLevel3,
          FUi->edtEndingLevel4, FUi->edtEndingLevel5})
      edit->setMaxLength(level);
  if (const int names = DomainWidth("TQvAllNamesDomain"); names > 0)
    FUi->cboOwnerName->setMaxLength(names);
  if (const int deed = DomainWidth("TVx4Alpha16Domain"); deed > 0)
    FUi->edtDeedNumber->setMaxLength(deed);

  QAction* deed_button = FUi->edtDeedNumber->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                                       QLineEdit::TrailingPosition);
  // SetStore finds the action by this name, so the two strings must stay equal.
  deed_button->setObjectName("actDeedNumber");
  deed_button->setToolTip("Propose the next deed number");
  // Enabled by the options once the store is given.
  deed_button->setEnabled(false);
  connect(deed_button, &QAction::triggered, this,
          zin::GuardedSlot([this] { edtDeedNumberPropertiesButtonClick(); }));

  // The designed captions have to be saved before the close-up handler runs below, since that
  // handler writes these saved texts back into the labels.
  FOrigLevel2name = S(FUi->lblLevel2->text());
  FOrigLevel3name = S(FUi->lblLevel3->text());
  FOrigLevel4name = S(FUi->lblLevel4->text());
  FOrigLevel5name = S(FUi->lblLevel5->text());
  // FStore is still null here. The handler reaches for the store only when a cemetery code is
  // present.
  cboBeginningCemeteryNameCloseUp();

  // The ending cemetery and level 2 mirror the beginning ones.
  for (zin::TIncCombo* mirror : {FUi->cboEndingCemeteryName, FUi->cbEndingLevel2}) {
    mirror->SetReadOnly(true);
    mirror->setFocusPolicy(Qt::NoFocus);
  }
  FExceptionFileName = zin::NewTempFileName();
  // The file is opened nowhere else, so once CloseExceptionFile has run no further lines can be
  // added to it.
  FExceptionFile.open(FExceptionFileName, std::ios::out | std::ios::trunc);

  // Closing the list resets the whole address for the chosen cemetery, while leaving the field
  // only copies its text to the ending cemetery.
  connect(FUi->cboBeginningCemeteryName, &zin::TsdiCustomEdit::ClosedUp, this,
          zin::GuardedSlot([this] { cboBeginningCemeteryNameCloseUp(); }));
  connect(FUi->cboBeginningCemeteryName, &QLineEdit::editingFinished, this,
          zin::GuardedSlot([this] { cboBeginningCemeteryNameExit(); }));
  connect(FUi->cbBegLvl2, &QLineEdit::editingFinished, this,
          zin::GuardedSlot([this] { cbBegLvl2Exit(); }));
  for (QLineEdit* edit : {FUi->edtBegLvl3, FUi->edtBeglvl4, FUi->edtBegLvl5, FUi->edtEndingLevel3,
                          FUi->edtEndingLevel4, FUi->edtEndingLevel5})
    connect(edit, &QLineEdit::editingFinished, this, [edit] { zin::ClearEditSelection(edit); });
  // QLineEdit has no signal for gaining focus, so the ending levels are watched through the event
  // filter instead.
  FUi->edtEndingLevel3->installEventFilter(this);
  FUi->edtEndingLevel4->installEventFilter(this);
  FUi->edtEndingLevel5->installEventFilter(this);
  for (zin::TZINCalendarEdit* date : {FUi->edtDateOfDeed, FUi->edtDateOfStatus})
    connect(date, &QLineEdit::textChanged, this, [this] { UpdateEstBoxes(); });
  UpdateEstBoxes();
}

TMassDataEntryFrame::~TMassDataEntryFrame() {
  // The stream is closed before the delete because some platforms, Windows among them, refuse to
  // remove a file that is still open.
  CloseExceptionFile();
  // A file already gone needs nothing more.
  zin::ForceDeleteFile(FExceptionFileName);
}

bool TMassDataEntryFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == FUi->edtEndingLevel3) edtEndingLevelEnter(3);
    if (watched == FUi->edtEndingLevel4) edtEndingLevelEnter(4);
    if (watched == FUi->edtEndingLevel5) edtEndingLevelEnter(5);
  }
  // The event is always passed on, so the field still takes the focus after its value has been
  // proposed.
  return zin::TZINFrame::eventFilter(watched, event);
}

// Keeps only a pointer, so the store must outlive its use by the frame. The deed button stays
// disabled when there is no options record of the expected type or when automatic numbering is
// off.
void TMassDataEntryFrame::SetStore(TStorage& store) {
  FStore = &store;
  TCEMOption* options = dynamic_cast<TCEMOption*>(TCustomQvOption_ByPK(store));
  findChild<QAction*>("actDeedNumber")
      ->setEnabled(options != nullptr && options->GetAutoIncrementDeedBool());
}

TStorage& TMassDataEntryFrame::Store() const {
  ZIN_ASSERT(FStore != nullptr, "The mass data entry frame was given no cemetery data store");
  return *FStore;
}

int TMassDataEntryFrame::LevelWidth() const { return DomainWidth("TQvPlotLevelDomain"); }

// Brings numbers to one common width, so that AddGraves can compare them as text. With a level
// width of 4, "7" becomes "0007"; with no known width the text is only trimmed.
std::string TMassDataEntryFrame::Padded(const std::string& text) const {
  const int width = LevelWidth();
  return width > 0 ? zin::ZeroPad(rtl::Trim(text), width) : rtl::Trim(text);
}

// Any level other than 3 or 4 yields the controls of level 5, so callers must stay within 3 to 5.
// Level 2 uses combo boxes and is handled separately in Caption.
TMassDataEntryFrame::Level TMassDataEntryFrame::LevelControls(int level) const {
  switch (level) {
    case 3:
      return {FUi->lblLevel3, FUi->edtBegLvl3, FUi->edtEndingLevel3};
    case 4:
      return {FUi->lblLevel4, FUi->edtBeglvl4, FUi->edtEndingLevel4};
    default:
      return {FUi->lblLevel5, FUi->edtBegLvl5, FUi->edtEndingLevel5};
  }
}

// Reads the label on screen rather than the cemetery setup, so the result follows the last
// close-up: "Lot:" gives "Lot". An empty result for level 4 or 5 is what hides the fields and
// makes the address use the blank level.
std::string TMassDataEntryFrame::Caption(int level) const {
  QLabel* label = level == 2 ? FUi->lblLevel2 : LevelControls(level).caption;
  std::string text = rtl::Trim(S(label->text()));
  if (!text.empty() && text.back() == ':') text.pop_back();
  return text;
}

void TMassDataEntryFrame::UpdateEstBoxes() {
  zin::UpdateDateEstCheckBox(FUi->edtDateOfDeed, FUi->ckbDateofDeedEst, true);
  zin::UpdateDateEstCheckBox(FUi->edtDateOfStatus, FUi->cbDateOfStatusEst, true);
}

// Rebuilds everything that depends on the cemetery, in order: the level 2 lists, the emptied
// address fields, the captions, and last the visibility, which is decided from the new captions.
void TMassDataEntryFrame::cboBeginningCemeteryNameCloseUp() {
  const std::string code = GetCemCode();
  ComboGraveLevels().Configure(FUi->cbBegLvl2, code, 2);
  ComboGraveLevels().ConfigureFrom(FUi->cbBegLvl2, FUi->cbEndingLevel2);
  for (QLineEdit* edit :
       {static_cast<QLineEdit*>(FUi->cbBegLvl2), static_cast<QLineEdit*>(FUi->cbEndingLevel2),
        FUi->edtBegLvl3, FUi->edtBeglvl4, FUi->edtBegLvl5, FUi->edtEndingLevel3,
        FUi->edtEndingLevel4, FUi->edtEndingLevel5})
    edit->clear();
  // The designed captions go back first, so a cemetery without a setup record does not keep the
  // captions of the one chosen before.
  FUi->lblLevel2->setText(Q(FOrigLevel2name));
  FUi->lblLevel3->setText(Q(FOrigLevel3name));
  FUi->lblLevel4->setText(Q(FOrigLevel4name));
  FUi->lblLevel5->setText(Q(FOrigLevel5name));
  if (!Blank(code)) {
    if (const TCustomCemcf* setup = TCEMSetup::FindByPK(Store(), code)) {
      // A blank name or exactly "n/a" gives an empty caption, which marks the level as unused;
      // "Lot" gives "Lot:". The comparison is case-sensitive.
      auto caption = [](const std::string& name) {
        return rtl::Trim(name).empty() || name == "n/a" ? std::string() : name + ":";
      };
      FUi->lblLevel2->setText(Q(caption(setup->GetLevel2name())));
      FUi->lblLevel3->setText(Q(caption(setup->GetLevel3name())));
      FUi->lblLevel4->setText(Q(caption(setup->GetLevel4name())));
      FUi->lblLevel5->setText(Q(caption(setup->GetLevel5name())));
    }
  }
  // Only levels 4 and 5 can be hidden; level 3 stays visible whatever its caption, and AddGraves
  // likewise exempts it from the caption test.
  for (int level = 4; level <= 5; ++level) {
    const Level controls = LevelControls(level);
    const bool shown = !Caption(level).empty();
    controls.beginning->setVisible(shown);
    controls.ending->setVisible(shown);
  }
  FUi->cboEndingCemeteryName->SetComboText(FUi->cboBeginningCemeteryName->text());
}

void TMassDataEntryFrame::cboBeginningCemeteryNameExit() {
  FUi->cboEndingCemeteryName->SetComboText(FUi->cboBeginningCemeteryName->text());
}

void TMassDataEntryFrame::cbBegLvl2Exit() {
  FUi->cbEndingLevel2->SetComboText(FUi->cbBegLvl2->text());
}

// Copies the beginning value into an empty ending field, except at the level being ranged over,
// where the person must type the end. With beginnings "12" at level 3, "1" at level 4 and nothing
// at level 5, entering ending level 3 fills in "12", while ending level 4 stays empty.
void TMassDataEntryFrame::edtEndingLevelEnter(int level) {
  const Level controls = LevelControls(level);
  if (!controls.ending->text().isEmpty()) return;
  // The deepest filled beginning level is the one the person ranges over.
  int deepest = 2;
  if (!FUi->edtBegLvl5->text().isEmpty())
    deepest = 5;
  else if (!FUi->edtBeglvl4->text().isEmpty())
    deepest = 4;
  else if (!FUi->edtBegLvl3->text().isEmpty())
    deepest = 3;
  if (level == deepest) return;
  controls.ending->setText(controls.beginning->text());
  // The proposed text is selected so that typing replaces it.
  controls.ending->selectAll();
}

// Proposes a number only when the deed field is blank and a cemetery is chosen, so a typed number
// is never overwritten. The option is tested again here as well as in SetStore, because the
// handler can also be called directly.
void TMassDataEntryFrame::edtDeedNumberPropertiesButtonClick() {
  const std::string code = GetCemCode();
  if (!Blank(S(FUi->edtDeedNumber->text())) || Blank(code)) return;
  TCEMOption* options = dynamic_cast<TCEMOption*>(TCustomQvOption_ByPK(Store()));
  if (options == nullptr || !options->GetAutoIncrementDeedBool()) return;
  std::string candidate = options->GetDefaultCertificateNbr();
  int taken = 0;
  // A candidate counts as taken when a deed number is found for it in this cemetery.
  while (!DeedNbrForCertificateNbr(Store(), code, candidate).empty()) {
    // At the hundredth taken candidate the search gives up and the field is left empty for the
    // person to fill in.
    if (++taken >= kMaxTakenCandidates) {
      candidate.clear();
      break;
    }
    // Each taken candidate advances the number in the options object itself, and the next
    // candidate is read back from there.
    options->IncrementNextCertNbr(1);
    candidate = options->GetDefaultCertificateNbr();
  }
  FUi->edtDeedNumber->setText(Q(candidate));
  FDefaultedDeedNbr = candidate;
}

std::string TMassDataEntryFrame::GetCemCode() const {
  return zin::GetComboKeyValue(FUi->cboBeginningCemeteryName);
}

// Tries three sources in turn: the value of the selected row, the value of the row whose key is
// the cemetery code, and finally the code itself. The second serves when no row index is set, and
// both indexes are checked against the value list before use.
std::string TMassDataEntryFrame::GetLevel1() const {
  const zin::TIncCombo* combo = FUi->cboBeginningCemeteryName;
  const int index = combo->ItemIndex();
  if (index >= 0 && index < combo->Values().Count()) return combo->Values()[index];
  const std::string code = GetCemCode();
  const int by_key = const_cast<zin::TIncCombo*>(combo)->KeyValues().IndexOf(code);
  if (by_key >= 0 && by_key < combo->Values().Count()) return combo->Values()[by_key];
  return code;
}

std::string TMassDataEntryFrame::GetLevel2() const { return Padded(S(FUi->cbBegLvl2->text())); }
std::string TMassDataEntryFrame::GetLevel3() const { return Padded(S(FUi->edtBegLvl3->text())); }

// An unused level gives the blank level, whatever its hidden field still holds.
std::string TMassDataEntryFrame::GetLevel4() const {
  return Caption(4).empty() ? TCEMGraveUtils::BlankCemLevel() : Padded(S(FUi->edtBeglvl4->text()));
}

std::string TMassDataEntryFrame::GetLevel5() const {
  return Caption(5).empty() ? TCEMGraveUtils::BlankCemLevel() : Padded(S(FUi->edtBegLvl5->text()));
}

void TMassDataEntryFrame::DisableControls() {
  FUi->grpAddress->setEnabled(false);
  FUi->grpDetails->setEnabled(false);
}

void TMassDataEntryFrame::SetFocustoFirstControl() {
  if (!Blank(GetCemCode()))
    FUi->cbBegLvl2->setFocus();
  else
    FUi->cboBeginningCemeteryName->setFocus();
}

// A positive key from the list wins; a name typed without choosing a row is looked up by its sort
// name. CanContinue refuses a result of 0, so PrepareDeed can rely on a real contact.
int TMassDataEntryFrame::OwnerContactId() const {
  const int key = zin::GetComboKeyInt(FUi->cboOwnerName);
  if (key > 0) return key;
  const TCEMContact* contact = TCEMContact::FindBySortName(Store(), S(FUi->cboOwnerName->text()));
  return contact != nullptr ? contact->GetContactId() : 0;
}

bool TMassDataEntryFrame::CanContinue() {
  bool valid = true;
  if (Blank(GetCemCode())) {
    Inform("You must enter a cemetery to process before you may continue.",
           FUi->cboBeginningCemeteryName);
    valid = false;
  }
  if (valid && Blank(S(FUi->cboStatus->text()))) {
    Inform("You must enter a status for the graves before you may continue.", FUi->cboStatus);
    valid = false;
  }
  const std::string level2 = S(FUi->cbBegLvl2->text());
  if (valid) {
    // At least one address field from level 2 down must hold text; the cemetery alone is not
    // enough.
    bool all_blank = Blank(level2) && Blank(S(FUi->cbEndingLevel2->text()));
    for (int level = 3; level <= 5; ++level) {
      const Level controls = LevelControls(level);
      all_blank =
          all_blank && Blank(S(controls.beginning->text())) && Blank(S(controls.ending->text()));
    }
    if (all_blank) {
      Inform("You must enter one non-blank range before you may continue.", FUi->cbBegLvl2);
      valid = false;
    }
  }
  std::string ranging_captions;
  QLineEdit* first_ranging = nullptr;
  int ranging_count = 0;
  // Looks for the levels whose beginning and ending differ. Unused levels and equal pairs are
  // passed over, so a single grave, with every pair equal, is allowed and need not be numeric by
  // this check.
  for (int level = 3; level <= 5 && valid; ++level) {
    const Level controls = LevelControls(level);
    const std::string beginning = rtl::Trim(S(controls.beginning->text()));
    const std::string ending = rtl::Trim(S(controls.ending->text()));
    if (Caption(level).empty() || beginning == ending) continue;
    zin::AppendDelimited(ranging_captions, Caption(level), " or ");
    if (first_ranging == nullptr) first_ranging = controls.beginning;
    ++ranging_count;
    if (!zin::IsAllDigits(beginning) || !zin::IsAllDigits(ending)) {
      // The focus goes to the beginning field if that is not a number, otherwise to the ending
      // one.
      Inform(zin::FormatMessageText("The beginning and ending %1 values must be numbers in order "
                                    "for the mass data entry to add records correctly.",
                                    {Caption(level)}),
             zin::IsAllDigits(beginning) ? controls.ending : controls.beginning);
      valid = false;
    }
  }
  // AddGraves counts along one level only, so 1 to 5 at level 3 together with 1 to 2 at level 4 is
  // refused instead of being taken as ten graves.
  if (valid && ranging_count > 1) {
    Inform(zin::FormatMessageText("You may only have one beginning and ending %1 different in "
                                  "order for the mass data entry to add records correctly.",
                                  {ranging_captions}),
           first_ranging);
    valid = false;
  }
  const std::string deed_nbr = rtl::Trim(S(FUi->edtDeedNumber->text()));
  if (!Blank(S(FUi->edtDateOfDeed->text())) && deed_nbr.empty()) {
    Inform(
        "When using the Mass Data Entry tool, you must enter a deed number if you are "
        "entering a date of deed.",
        FUi->edtDeedNumber);
    valid = false;
  }
  if (valid) {
    bool dash = level2.find('-') != std::string::npos ||
                S(FUi->cbEndingLevel2->text()).find('-') != std::string::npos;
    for (int level = 3; level <= 5; ++level) {
      const Level controls = LevelControls(level);
      // Joining both texts lets one search cover the pair.
      dash = dash || (S(controls.beginning->text()) + S(controls.ending->text())).find('-') !=
                         std::string::npos;
    }
    // The question is asked only when a dash was found, and any answer but Yes stops the run.
    if (dash &&
        zin::ShowOptionalMessageDialog(
            "One or more fields in the grave address include a dash. This is not recommended "
            "and will cause the service item feature to be unable to use this grave. It is "
            "recommended that dashes not be used as part of the grave address. Do you want to "
            "save the grave address with dashes?",
            zin::TMsgDlgType::mtConfirmation, {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0,
            zin::mrYes, "GRAVEDASH") != zin::mrYes)
      valid = false;
  }
  // An owner who is no contact would leave a deed link to nobody: refused
  // before anything is written.
  const std::string owner = rtl::Trim(S(FUi->cboOwnerName->text()));
  if (valid && !owner.empty() && OwnerContactId() <= 0) {
    Inform("The owner '" + owner +
               "' is not in the address book.  Choose the owner from the list, or add the "
               "person to the address book first.",
           FUi->cboOwnerName);
    valid = false;
  }
  const std::string code = GetCemCode();
  // The conditions are joined so that the question appears only if everything before it passed and
  // the number already exists in this cemetery. On Yes, PrepareDeed uses the existing deed again.
  if (valid && !code.empty() && !deed_nbr.empty() &&
      TCEMded::FindByCodeCertificateNbr(Store(), code, PackCertificateNbr(deed_nbr)) != nullptr &&
      zin::ShowMessageDialog("This deed number already exists.  Continuing will set the owners of "
                             "the deed to be the owners of these grave(s).\nDo you wish to "
                             "continue?",
                             zin::TMsgDlgType::mtConfirmation,
                             {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) != zin::mrYes)
    valid = false;
  return valid;
}

// Finds or creates the deed in the caches and links the owner to it. Each call without a deed
// number takes a new temporary one, so calling it once per grave gives every grave its own deed,
// while one call up front gives all of them the same.
std::string TMassDataEntryFrame::PrepareDeed(const std::string& code) {
  const std::string number_text = rtl::Trim(S(FUi->edtDeedNumber->text()));
  const std::string owner = rtl::Trim(S(FUi->cboOwnerName->text()));
  const std::string date_text = rtl::Trim(S(FUi->edtDateOfDeed->text()));
  const bool wanted = !number_text.empty() || !owner.empty() || !date_text.empty() ||
                      FUi->ckbDateofDeedEst->isChecked();
  if (!wanted) return {};
  std::string deed_nbr;
  // The typed number is a certificate number, which is not the key of the deed. An existing deed
  // is found through it; otherwise the new deed gets a temporary key and keeps the typed text as
  // its certificate number.
  if (!number_text.empty()) deed_nbr = DeedNbrForCertificateNbr(Store(), code, number_text);
  if (deed_nbr.empty()) deed_nbr = NextTemporaryDeedNbr();
  const std::string packed = PackDeedNbr(deed_nbr);
  // A deed that exists already is left as it is: the date and estimate entered here go only into a
  // new one.
  if (TCustomCemdeed_ByPK(Store(), code, packed) == nullptr) {
    TCustomCemdeed* deed = NeedCache(CemdeedCache(Store())).Add();
    deed->SetCemdeedId(Store().GenID("CEMDEED_CEMDEED_IDS", 1));
    deed->SetDeednbr(packed);
    deed->SetDeedcemcode(code);
    deed->SetDateofdeed(zin::StrToDateBlank(date_text));
    deed->SetDateofdeedest(FUi->ckbDateofDeedEst->isChecked() ? "Y" : "N");
    deed->SetCertificatenbr(PackCertificateNbr(number_text));
  }
  if (!owner.empty()) {
    const int contact_id = OwnerContactId();
    // The link is looked up first, so an owner already linked to this deed is not added a second
    // time.
    if (TCustomQvContactsDeed_ByPK(Store(), contact_id, code, packed) == nullptr) {
      TCustomQvContactsDeed* link = NeedCache(QvContactsDeedsCache(Store())).Add();
      link->SetDeedcemcode(code);
      link->SetDeednbr(packed);
      link->SetIsowner("Y");
      link->SetContactId(contact_id);
    }
  }
  // Returned unpacked; AddOneGrave packs it again before storing it on the grave.
  return deed_nbr;
}

void TMassDataEntryFrame::AddOneGrave(const std::string& code, const std::string& cemetery_name,
                                      int ranging_level,
                                      const std::function<std::string()>& deed_for_grave,
                                      const std::string& current, const std::string (&beginning)[3],
                                      const std::string& level2, const std::string& level1) {
  std::string levels[3] = {beginning[0], beginning[1], beginning[2]};
  // The array holds levels 3 to 5 at indexes 0 to 2. With ranging level 4, beginning values "0012"
  // and "0001" and current "0003", the address becomes "0012", "0003" and the unchanged level 5.
  levels[ranging_level - 3] = current;
  const std::string packed2 = TCEMGraveUtils::PackCemLevel(level2);
  const std::string packed[3] = {TCEMGraveUtils::PackCemLevel(levels[0]),
                                 TCEMGraveUtils::PackCemLevel(levels[1]),
                                 TCEMGraveUtils::PackCemLevel(levels[2])};
  // The lookup takes packed, lower-cased levels, whereas the new record further down is given the
  // levels as entered.
  if (const TCustomCemplot* existing =
          TCustomCemplot_ByPK(Store(), level1, rtl::LowerCase(packed2), rtl::LowerCase(packed[0]),
                              rtl::LowerCase(packed[1]), rtl::LowerCase(packed[2]))) {
    // One tab-separated line per address: location, cemetery, reason and an empty last column.
    FExceptionFile << PlotLocation(*existing) << '\t' << cemetery_name << '\t' << "Already Exists"
                   << '\t' << '\n';
    // Flushed line by line, so entries already written do not wait in the stream's buffer if the
    // run stops early.
    FExceptionFile.flush();
    ++FNbrofExceptions;
    return;
  }
  const std::string deed_nbr = deed_for_grave();
  TCustomCemplot* grave = NeedCache(CemplotCache(Store())).Add();
  grave->SetCode(code);
  grave->SetLevel1(level1);
  SetPlotLevelStr(*grave, 2, level2);
  SetPlotLevelStr(*grave, 3, levels[0]);
  SetPlotLevelStr(*grave, 4, levels[1]);
  SetPlotLevelStr(*grave, 5, levels[2]);
  grave->SetStatuscode(zin::GetComboKeyInt(FUi->cboStatus));
  grave->SetDateofstatus(zin::StrToDateBlank(rtl::Trim(S(FUi->edtDateOfStatus->text()))));
  grave->SetDateofstatusest(FUi->cbDateOfStatusEst->isChecked() ? "Y" : "N");
  grave->SetPurchaseprice(zin::CurrencyTextToCurr(S(FUi->edtPurchasePrice->text())));
  // Without a deed the field is left empty rather than holding a packed empty number.
  grave->SetDeednbr(deed_nbr.empty() ? std::string() : PackDeedNbr(deed_nbr));
  grave->SetSitetypecode(zin::GetComboKeyInt(FUi->cbGraveType));
}

// Expects CanContinue to have returned true for the same field contents, since at most one
// differing level is assumed here and not checked again.
void TMassDataEntryFrame::AddGraves() {
  const std::string code = GetCemCode();
  const std::string level1 = GetLevel1();
  const std::string level2 = GetLevel2();
  std::string beginning[3], ending[3];
  for (int level = 3; level <= 5; ++level) {
    const Level controls = LevelControls(level);
    std::string b = Padded(S(controls.beginning->text()));
    std::string e = Padded(S(controls.ending->text()));
    // Unused levels, and levels left blank at both ends, become the blank level. Both ends are set
    // alike, so such a level can never be taken for the ranging one.
    if ((level > 3 && Caption(level).empty()) || (Blank(b) && Blank(e))) {
      b = e = TCEMGraveUtils::BlankCemLevel();
    }
    beginning[level - 3] = b;
    ending[level - 3] = e;
  }
  // When no level differs, level 3 is used with equal ends, so "0012" to "0012" adds one grave.
  int ranging = 3;
  if (beginning[1] != ending[1]) ranging = 4;
  if (beginning[2] != ending[2]) ranging = 5;
  const std::string from = beginning[ranging - 3];
  const std::string to = ending[ranging - 3];
  try {
    // If either end is not all digits, no grave is added and the run goes straight on to applying
    // the store.
    if (zin::IsAllDigits(from) && zin::IsAllDigits(to)) {
      const std::string cemetery_name = S(FUi->cboBeginningCemeteryName->text());
      // Only an owner with neither a date nor a number leads to separate deeds; any other
      // combination shares the one prepared before the loop, or has none if no deed data was
      // entered.
      const bool per_grave = !Blank(S(FUi->cboOwnerName->text())) &&
                             Blank(S(FUi->edtDateOfDeed->text())) &&
                             Blank(S(FUi->edtDeedNumber->text()));
      const std::string shared_deed = per_grave ? std::string() : PrepareDeed(code);
      // An owner without deed number or date gets a deed of their own on
      // every grave added (none for an address that exists already).
      const std::function<std::string()> deed_for_grave = [&]() -> std::string {
        return per_grave ? PrepareDeed(code) : shared_deed;
      };
      // Both ends count, so "0005" to "0012" gives 8. A reversed range would give a negative span,
      // which is reported as 0 records, and the loop below then adds nothing.
      const long long span = std::stoll(to) - std::stoll(from) + 1;
      FNbrofRecords = static_cast<int>(std::clamp<long long>(span, 0, INT_MAX));
      std::string current = Padded(from);
      // This compares text, not numbers, and is right only because both sides are padded to one
      // width: "0009" sorts before "0012", but "9" would sort after "12".
      while (zin::IsAllDigits(current) && current <= to) {
        AddOneGrave(code, cemetery_name, ranging, deed_for_grave, current, beginning, level2,
                    level1);
        // Skipped addresses are counted too, so the progress can reach FNbrofRecords even when
        // some graves exist already.
        ++FRecordOn;
        // Tested after the current grave has been handled, so a cancelled run stops between
        // graves. It still reaches ApplyUpdates, and the graves added up to then are kept.
        if (FCancel) break;
        if (FOnRecordAdded) FOnRecordAdded();
        // With a width of 4, "9999" becomes "10000", whose five digits end the run below.
        const std::string next = Increment(current);
        // The level holds no wider number: past its largest value the run ends
        // (zero-padding would wrap it round to 0 and repeat the run forever).
        if (LevelWidth() > 0 && static_cast<int>(next.size()) > LevelWidth()) break;
        current = Padded(next);
      }
    }
    // A single apply covers graves, deeds and owner links, so none of them is written ahead of the
    // others.
    Store().ApplyUpdates();
  } catch (...) {
    // Any exception from the run ends here, including a number too large for std::stoll. Pending
    // changes are dropped and the file is closed before the same exception goes on to the caller.
    Store().CancelUpdates();
    CloseExceptionFile();
    throw;
  }
  CloseExceptionFile();
}

void TMassDataEntryFrame::CloseExceptionFile() {
  // May be called repeatedly, as AddGraves and the destructor both do; closing a stream that is
  // not open would set its fail bit.
  if (FExceptionFile.is_open()) FExceptionFile.close();
}

}  // namespace cem
