// The new occupant form's results: the occupant row its entries describe
// (for the required-field check) and the values it hands back to the caller.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <utility>

#include "cem/ui/people/QVNewOccupantRecordFrm.h"
#include "ui_QVNewOccupantRecordFrm.h"

#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/ui/filters/ZinScreenControls.h"
#include "cem/ui/people/QVNewOccupantRecordFrmParts.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace new_occupant_form {

// The combo keeps its keys in a list beside its items, so the selected index is also the index of
// the key. A negative index, or one past the end of the key list, gives an empty string. The
// const_cast is only there to reach KeyValues(); nothing is changed through it.
std::string SelectedKey(const zin::TIncCombo* combo) {
  auto* list = const_cast<zin::TIncCombo*>(combo);
  const int index = combo->ItemIndex();
  return index >= 0 && index < list->KeyValues().Count() ? list->KeyValues()[index] : std::string();
}

int KeyOf(const zin::TIncCombo* combo) {
  try {
    // An empty key makes stoi throw invalid_argument and a number too large for int makes it throw
    // out_of_range; both derive from std::exception and end as 0. A key of " 17 " is trimmed and
    // gives 17.
    return std::stoi(rtl::Trim(SelectedKey(combo)));
  } catch (const std::exception&) {
    return 0;  // no item chosen, or a text that is no key
  }
}

}  // namespace new_occupant_form

using namespace new_occupant_form;

// Copies the entries into the caller's row so the required-field check can run on an occupant
// instead of on controls. Plain texts go over as typed, dates pass through StrToDateBlank, and
// coded lookups are reduced to their integer key, 0 standing for no selection.
void TQVNewOccupantRecordForm::FillOccupant(TCEMoc& occupant) const {
  // These helpers take a QLineEdit, and the TIncCombo lookups convert to one, so they can be
  // passed as well. cbSex and cbOcccauseofdeath are read through currentText() instead.
  auto text = [](const QLineEdit* edit) { return S(edit->text()); };
  auto date = [](const QLineEdit* edit) { return zin::StrToDateBlank(S(edit->text())); };
  const std::string code = CemeteryCode();
  occupant.SetOcccemcode(code);
  // The form has no entry for the number or the numeric level, so both are set to -1; only the
  // level's description comes from a control.
  occupant.SetOccidnbr(-1);
  occupant.SetOcclevel(-1);
  occupant.SetOccLevelDescr(text(FUi->edtOccLevelDescr));
  // With no cemetery chosen the setup is not looked up at all, and with no setup found the first
  // level is left as the row had it. Level 1 is the name in the setup, not something typed.
  if (const TCEMSetup* setup = code.empty() ? nullptr : TCEMSetup::FindByPK(Store(), code)) {
    occupant.SetCemocclevel1Dn(setup->GetLevel1name());
  }
  // Levels are packed for the row being checked, whereas StoreNewOccOptions hands the same edits
  // back as typed. Levels 4 and 5 are set only when the cemetery shows them, so text in a hidden
  // edit cannot reach the row.
  occupant.SetCemocclevel2Dn(TCEMGraveUtils::PackCemLevel(text(FUi->cbLevel2)));
  occupant.SetCemocclevel3Dn(TCEMGraveUtils::PackCemLevel(text(FUi->edtLevel3)));
  if (LevelShown(4)) occupant.SetCemocclevel4Dn(TCEMGraveUtils::PackCemLevel(text(FUi->edtLevel4)));
  if (LevelShown(5)) occupant.SetCemocclevel5Dn(TCEMGraveUtils::PackCemLevel(text(FUi->edtLevel5)));
  occupant.SetOcclname(text(FUi->edtOcclname));
  occupant.SetOccfname(text(FUi->edtOccfname));
  occupant.SetOcctitle(text(FUi->edtOccTitle));
  occupant.SetSuffix(text(FUi->edtSuffix));
  occupant.SetAgeStr(text(FUi->edtAge));
  occupant.SetSexStr(S(FUi->cbSex->currentText()));
  occupant.SetIsVeteran(FUi->ckbVeteran->isChecked());
  occupant.SetServicebranchcode(KeyOf(FUi->cbServicebranchcode));
  occupant.SetOccera(text(FUi->cbOccera));
  occupant.SetIsResident(FUi->ckbResident->isChecked());
  occupant.SetIsIndegent(FUi->ckbIndigent->isChecked());
  occupant.SetOccrelationtoowner(text(FUi->cbOccrelationtoowner));
  occupant.SetEthnicbgcode(KeyOf(FUi->cbEthnicbgcode));
  occupant.SetIntermentNumberStr(text(FUi->edtIntermentNumberStr));
  occupant.SetOccdateofburialStr(date(FUi->edtOccdateofburialStr));
  occupant.SetDateofBurialEst(FUi->ckbDateofBurialEst->isChecked());
  occupant.SetOccsexton(text(FUi->cbOccsexton));
  occupant.SetOcccauseofdeath(S(FUi->cbOcccauseofdeath->currentText()));
  occupant.SetBurialtypecode(KeyOf(FUi->cbBurialtypecode));
  occupant.SetCvtypecode(KeyOf(FUi->cbCvtypecode));
  occupant.SetOccplaceofdeath(text(FUi->edtOccplaceofdeath));
  occupant.SetFaithestcode(KeyOf(FUi->cbFaithestcode));
  occupant.SetOccburialpermitnbr(text(FUi->edtOccburialpermitnbr));
  occupant.SetOcctranspermitnbr(text(FUi->edtOcctranspermitnbr));
  occupant.SetOccdeathcertnbr(text(FUi->edtOccdeathcertnbr));
  occupant.SetOccdodStr(date(FUi->edtOccDodStr));
  occupant.SetDateofDeathEst(FUi->ckbDateofDeathEst->isChecked());
  occupant.SetOpeningCost(zin::CurrencyTextToCurr(text(FUi->edtOpeningCost)));
  occupant.SetClosingCost(zin::CurrencyTextToCurr(text(FUi->edtClosingCost)));
  occupant.SetCremationDateStr(date(FUi->edtCremationDateStr));
  occupant.SetCreationDateIsEst(FUi->ckbCreationDateIsEst->isChecked());
  occupant.SetFuneralhomecode(KeyOf(FUi->cbFuneralhomecode));
  occupant.SetOccformername(text(FUi->edtOccformername));
  occupant.SetOccformernamesuffix(text(FUi->edtOccformernamesuffix));
  occupant.SetOccplaceofbirth(text(FUi->edtOccplaceofbirth));
  occupant.SetOccbirthstate(text(FUi->edtOccbirthstate));
  occupant.SetOccdobStr(date(FUi->edtOccdobStr));
  occupant.SetDateofBirthEst(FUi->ckbDateofBirthEst->isChecked());
  occupant.SetOccformeraddr1(text(FUi->edtOccformeraddr1));
  occupant.SetOccformeraddr2(text(FUi->edtOccformeraddr2));
  occupant.SetOccformercity(text(FUi->edtOccformercity));
  occupant.SetOccformerstate(text(FUi->edtOccformerstate));
  occupant.SetOccformerzipcode(text(FUi->edtOccformerzipcode));
  occupant.SetOccmothersmaidenname(text(FUi->edtOccmothersmaidenname));
  occupant.SetOccmothersmother(text(FUi->edtOccmothersmother));
  occupant.SetOccmothersfather(text(FUi->edtOccmothersfather));
  occupant.SetOccfathersname(text(FUi->edtOccfathersname));
  occupant.SetOccfathersmother(text(FUi->edtOccfathersmother));
  occupant.SetOccfathersfather(text(FUi->edtOccfathersfather));
  occupant.SetOccspouse(text(FUi->edtOccspouse));
  occupant.SetOccchildren(S(FUi->memOccchildren->toPlainText()));
  occupant.SetOccsiblings(S(FUi->memOccsiblings->toPlainText()));
  occupant.SetRelatives(S(FUi->memRelatives->toPlainText()));
  occupant.SetGenealogyNotes(S(FUi->memGenealogyNotes->toPlainText()));
  // Each entry ties a column's setter to its combo, so the pairing inside the braces decides which
  // column receives the text. A new field needs one more entry and no change to the loop.
  const std::pair<void (TCustomCemocc::*)(const TQvAlphaUdfsDomain&), const zin::TIncCombo*>
      alphas[] = {{&TCustomCemocc::SetUda1, FUi->cbUda1}, {&TCustomCemocc::SetUda2, FUi->cbUda2},
                  {&TCustomCemocc::SetUda3, FUi->cbUda3}, {&TCustomCemocc::SetUda4, FUi->cbUda4},
                  {&TCustomCemocc::SetUda5, FUi->cbUda5}, {&TCustomCemocc::SetUda6, FUi->cbUda6},
                  {&TCustomCemocc::SetUda7, FUi->cbUda7}, {&TCustomCemocc::SetUda8, FUi->cbUda8}};
  for (const auto& [set, combo] : alphas) (occupant.*set)(text(combo));
  // The numeric fields are also handed over as text and converted by the domain type. They need a
  // table of their own because their setters take a different parameter type from the alpha ones.
  const std::pair<void (TCustomCemocc::*)(const TQvNumericUdfsDomain&), const zin::TIncCombo*>
      numbers[] = {{&TCustomCemocc::SetUdn1, FUi->cbUdn1}, {&TCustomCemocc::SetUdn2, FUi->cbUdn2},
                   {&TCustomCemocc::SetUdn3, FUi->cbUdn3}, {&TCustomCemocc::SetUdn4, FUi->cbUdn4},
                   {&TCustomCemocc::SetUdn5, FUi->cbUdn5}, {&TCustomCemocc::SetUdn6, FUi->cbUdn6},
                   {&TCustomCemocc::SetUdn7, FUi->cbUdn7}, {&TCustomCemocc::SetUdn8, FUi->cbUdn8}};
  for (const auto& [set, combo] : numbers) (occupant.*set)(text(combo));
  const zin::TZINCalendarEdit* dates[] = {FUi->edtUdd1, FUi->edtUdd2, FUi->edtUdd3, FUi->edtUdd4,
                                          FUi->edtUdd5, FUi->edtUdd6, FUi->edtUdd7, FUi->edtUdd8};
  // The setter counts the dates from 1 while the array counts from 0, so n = 1 reads edtUdd1 at
  // index 0 and n = 8 reads edtUdd8 at index 7.
  for (int n = 1; n <= 8; ++n) occupant.SetUddStr(n, date(dates[n - 1]));
  const std::pair<void (CEMocColumns::*)(bool), const QCheckBox*> estimates[] = {
      {&CEMocColumns::SetUdd1EstBool, FUi->ckbUdd1estBool},
      {&CEMocColumns::SetUdd2EstBool, FUi->ckbUdd2estBool},
      {&CEMocColumns::SetUdd3EstBool, FUi->ckbUdd3estBool},
      {&CEMocColumns::SetUdd4EstBool, FUi->ckbUdd4estBool},
      {&CEMocColumns::SetUdd5EstBool, FUi->ckbUdd5estBool},
      {&CEMocColumns::SetUdd6EstBool, FUi->ckbUdd6estBool},
      {&CEMocColumns::SetUdd7EstBool, FUi->ckbUdd7estBool},
      {&CEMocColumns::SetUdd8EstBool, FUi->ckbUdd8estBool}};
  for (const auto& [set, box] : estimates) (occupant.*set)(box->isChecked());
}

// Runs after the person has confirmed, while the form object and its grid models still exist. The
// lists are emptied first so that options used before carry nothing over, and the blank grid rows
// are dropped before the notes and links are read.
void TQVNewOccupantRecordForm::StoreNewOccOptions(TNewOccOptions& options) {
  options.NewOccData.Clear();
  options.URLs.Clear();
  options.Links.clear();
  // The general scan has to come before the SetValues calls below, which put in the values this
  // form wants to give for particular names; in the other order the scan would come on top of
  // them.
  zin::TZinGetScreenContents().GetScreenContents(options.NewOccData, this);
  rtl::TStringList& data = options.NewOccData;
  data.SetValues("RelationToOwner", S(FUi->cbOccrelationtoowner->text()));
  // For these combos the caller receives the selected key as text, not the caption on screen. With
  // nothing selected the value is empty, where FillOccupant's KeyOf would give 0.
  const std::pair<const char*, const zin::TIncCombo*> keyed[] = {
      {"cbServicebranchcode", FUi->cbServicebranchcode}, {"cbOccera", FUi->cbOccera},
      {"cbBurialtypecode", FUi->cbBurialtypecode},       {"cbCvtypecode", FUi->cbCvtypecode},
      {"cbEthnicbgcode", FUi->cbEthnicbgcode},           {"cbFaithestcode", FUi->cbFaithestcode},
      {"cbFuneralhomecode", FUi->cbFuneralhomecode}};
  for (const auto& [name, combo] : keyed) data.SetValues(name, SelectedKey(combo));
  // toPlainText separates paragraphs with newlines, so the values of these four memos may hold
  // line breaks.
  data.SetValues("MEMOCCCHILDREN", S(FUi->memOccchildren->toPlainText()));
  data.SetValues("MEMOCCSIBLINGS", S(FUi->memOccsiblings->toPlainText()));
  data.SetValues("MEMRELATIVES", S(FUi->memRelatives->toPlainText()));
  data.SetValues("MEMGENEALOGYNOTES", S(FUi->memGenealogyNotes->toPlainText()));
  data.SetValues("EDTINTERMENTNUMBERSTR", S(FUi->edtIntermentNumberStr->text()));

  // isHidden is asked rather than isVisible because the dialog has already closed: its children
  // are then no longer visible, but only a panel that was hidden on purpose reports isHidden. When
  // this panel is hidden, the status the caller passed in stays as it was; when it shows with
  // nothing selected, the status becomes 0.
  if (!FUi->pnlOther->isHidden()) {
    options.GraveStatus = KeyOf(FUi->cbGraveStatus);
    options.DeedNbr_Out = S(FUi->edtDeedNbr->text());
  }
  if (!FUi->pnlCemetery->isHidden()) {
    options.CemCode_Out = CemeteryCode();
    // Level 1 is taken from the cemetery's setup, and is emptied when there is no code or no setup
    // for it.
    const TCEMSetup* setup =
        options.CemCode_Out.empty() ? nullptr : TCEMSetup::FindByPK(Store(), options.CemCode_Out);
    options.Level1_Out = setup != nullptr ? setup->GetLevel1name() : std::string();
    options.Level2_Out = S(FUi->cbLevel2->text());
    options.Level3_Out = S(FUi->edtLevel3->text());
    // A level the cemetery does not use leaves its output field untouched.
    if (LevelShown(4)) options.Level4_Out = S(FUi->edtLevel4->text());
    if (LevelShown(5)) options.Level5_Out = S(FUi->edtLevel5->text());
  }

  RemoveBlankNoteRows();
  options.memNotes.clear();
  // A limit of 0 or less means no cutting. Otherwise the text is cut at the end: with a limit of
  // 5, "abcdefg" is kept as "abcde". Sizes count the bytes of the UTF-8 text.
  const int note_limit = TNewOccOptions::NoteTextLimit();
  const int category_limit = TNewOccOptions::CategoryTextLimit();
  auto cell = [this](int row, int column) {
    return S(FNotesModel->index(row, column).data(Qt::EditRole).toString());
  };
  // Reads a flag from the cell's text, ignoring case and outer blanks. A stored bool turns into
  // "true" and so counts as set, as does "t"; an empty cell or "1" does not.
  auto truthy = [&](int row, int column) {
    const std::string value = rtl::UpperCase(rtl::Trim(cell(row, column)));
    return value == "T" || value == "TRUE";
  };
  for (int row = 0; row < FNotesModel->rowCount(); ++row) {
    TNewPersonNote note;
    note.Notes = cell(row, kNoteCol);
    if (note_limit > 0 && static_cast<int>(note.Notes.size()) > note_limit)
      note.Notes.resize(note_limit);
    note.Date = zin::StrToDateBlank(cell(row, kDateCol));
    note.CategoryCode = cell(row, kCategoryCol);
    if (category_limit > 0 && static_cast<int>(note.CategoryCode.size()) > category_limit) {
      note.CategoryCode.resize(category_limit);
    }
    note.Alert = truthy(row, kAlertCol);
    note.Secure = truthy(row, kSecureCol);
    options.memNotes.push_back(std::move(note));
  }

  RemoveBlankLinkRows();
  for (int row = 0; row < FLinksModel->rowCount(); ++row) {
    // Both texts are trimmed, and the rows keep the order of the grid.
    options.Links.push_back({rtl::Trim(S(FLinksModel->index(row, kUrlCol).data().toString())),
                             rtl::Trim(S(FLinksModel->index(row, kCaptionCol).data().toString()))});
  }
}

// The options are loaded before the panels are set up, and both happen before the modal loop
// starts. The form lives on the stack, so it is destroyed on either return, and its results must
// be copied out before then. Any modal result other than mrOk counts as a cancel.
bool ShowNewOccupantForm(TNewOccOptions& Options) {
  TQVNewOccupantRecordForm form;
  form.LoadNewOccOptions(Options);
  form.SetupPanels(Options);
  if (form.ShowModal() != zin::mrOk) return false;
  form.StoreNewOccOptions(Options);
  return true;
}

}  // namespace cem
