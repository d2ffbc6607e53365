/*
 * Builds the occupants filter dialog, moves its contents to and from saved filters, and turns them
 * into search criteria. The screen state travels through the list shScreenContents:
 * GetScreenContentsText gathers the controls into it and encodes it, while ApplyScreenContents and
 * RestoreExtraValues put entries back. Birth dates appear on two pages and are copied across when
 * one of these is left, so FillOutputOptions makes that copy once more before it reads the dates.
 * ShowOccupantsFilter gives the order of calls: options first, then the modal dialog, then the
 * output on OK.
 */
#include "cem/ui/filters/QVOccupantsFilterFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <tuple>
#include <utility>

#include "cem/search/FilterSqlText.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/filters/QVFilterFormParts.h"
#include "cem/ui/filters/QVOccFilterUDFFrame.h"
#include "cem/ui/filters/QVReportNotesFrame.h"
#include "cem/ui/lookup/QVComboCEMBrltp.h"
#include "cem/ui/lookup/QVComboCEMEthBg.h"
#include "cem/ui/lookup/QVComboCEMFaith.h"
#include "cem/ui/lookup/QVComboCEMFnrl.h"
#include "cem/ui/lookup/QVComboCemSBrch.h"
#include "cem/ui/lookup/QVComboCemcvtp.h"
#include "cem/ui/lookup/QVComboQvCauseofDeath.h"
#include "cem/ui/lookup/QVComboQvServiceEras.h"
#include "cem/ui/lookup/QVComboQvSextons.h"
#include "cem/ui/lookup/QvComboQvRelationships.h"
#include "cem/ui/lookup/QvOwnersComboList.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/SysUtils.h"
#include "ui_QVOccupantsFilterFrm.h"

namespace cem {

namespace {

using zin::TMsgDlgBtn;
using zin::TMsgDlgType;

// Position of "Name" in the kSorts table of LoadSortByFields, counted from zero: Burial Date is 0,
// Location is 4 and Name is 5. Adding or moving an entry there means changing this number too.
constexpr int kNameSortIndex = 5;

// The contact key of the item the combo's text names; -1 when none does.
int ContactKeyOf(const zin::TIncCombo* combo) {
  const std::string text = combo->text().toStdString();
  if (rtl::Trim(text).empty()) return -1;
  const int index = combo->IndexOf(text);
  // Typed text that matches no item has no contact, and the upper bound keeps the key lookup below
  // inside the list.
  if (index < 0 || index >= combo->Items().Count()) return -1;
  try {
    // A key of "42" gives 42. For an empty or non-numeric key, or one too large for an int, stoi
    // throws, and the handler turns that into -1.
    return std::stoi(const_cast<zin::TIncCombo*>(combo)->KeyValues()[index]);
  } catch (const std::exception&) {
    return -1;  // an item without a contact key
  }
}

}  // namespace

TQVOccupantsFilterForm::TQVOccupantsFilterForm(QWidget* parent, TStorage* store)
    : TQVTabbedFilterForm(parent, store), FUi(std::make_unique<Ui::QVOccupantsFilterPages>()) {
  SetClassNameofForm("TQVOccupantsFilterForm");
  {
    // The generated setup code needs a widget to build on, so a temporary one serves. The pages
    // must be adopted before this block ends, because Qt deletes the children a widget still owns
    // together with it.
    QWidget holder;
    FUi->setupUi(&holder);
    AdoptFilterPages(FUi->pgcOccupants);
  }
  FUi->frameUDFOcc->SetStore(Store());
  // currentChanged is emitted after the switch and tells just the new page, so the page being left
  // has to be remembered here. The handler uses the old value first and then stores the new one.
  FCurrentPage = FilterPages()->currentWidget();
  connect(FilterPages(), &QTabWidget::currentChanged, this, [this] {
    pgcFilterChanging(FCurrentPage);
    FCurrentPage = FilterPages()->currentWidget();
  });
  // Five digits, a dash and four digits; the part after the semicolon makes a blank stand for each
  // position not filled in.
  FUi->edtFormerZipCode->setInputMask("99999-9999; ");

  // Birth dates are listed twice, because the ranges page and the personal history page each have
  // their own pair of boxes for them.
  CopyBeginIntoEmptyEnd(this, {{FUi->edtBeginLastName, FUi->edtEndLastName},
                               {FUi->edtBeginFirstName, FUi->edtEndFirstName},
                               {FUi->edtBeginIntNbr, FUi->edtEndIntNbr},
                               {FUi->edtBeginBirthDate, FUi->edtEndBirthDate},
                               {FUi->edtBeginBurialDate, FUi->edtEndBurialDate},
                               {FUi->edtBeginDeathDate, FUi->edtEndDeathDate},
                               {FUi->edtBeginDob, FUi->edtEndDob}});
  LimitToDomain(
      {FUi->edtBeginLastName, FUi->edtEndLastName, FUi->edtBirthPlace, FUi->edtFormerName},
      "TVx4Alpha20Domain");
  LimitToDomain({FUi->edtBeginFirstName, FUi->edtEndFirstName, FUi->edtDeathCertificateNumber,
                 FUi->edtBurialPermitNumber, FUi->edtTransferPermitNumber, FUi->edtOwnerDeedNumber},
                "TVx4Alpha16Domain");
  LimitToDomain({FUi->edtBeginIntNbr, FUi->edtEndIntNbr}, "TQvIntermentNumberDomain");

  CaptionListFrames({{FUi->frameGenders, "Genders"},
                     {FUi->frameEthnicBrds, "Ethnic Backgrds"},
                     {FUi->frameEras, "Eras"},
                     {FUi->frameRelationships, "Relationships"},
                     {FUi->frameBranches, "Branches"},
                     {FUi->frameFaith, "Faith/Estabs"},
                     {FUi->frameSextons, "Sextons"},
                     {FUi->frameCasketVaults, "Casket/Vaults"},
                     {FUi->frameFuneralHomes, "Funeral Homes"},
                     {FUi->frameBurialTypes, "Burial Types"}});
  // The genders are two fixed pairs of shown name and key; the other lists are configured by their
  // lookup objects below.
  FUi->frameGenders->AddItemValuePair("Male", "M");
  FUi->frameGenders->AddItemValuePair("Female", "F");
  ComboCemEthbg().Configure(FUi->frameEthnicBrds);
  ComboQvRelationship().Configure(FUi->frameRelationships);
  ComboCemSBrch().Configure(FUi->frameBranches);
  ComboQvServiceEra().Configure(FUi->frameEras);
  ComboCemFaith().Configure(FUi->frameFaith);
  ComboQvSexton().Configure(FUi->frameSextons);
  ComboCemFnrl().Configure(FUi->frameFuneralHomes);
  ComboCemBrltp().Configure(FUi->frameBurialTypes);
  ComboCemCvtp().Configure(FUi->frameCasketVaults);
  ComboCauseofDeath().Configure(FUi->edtCauseofDeath);
  LoadFilterList();
  // The store and the field names are set before LoadCems is called. Levels 2 to 5 follow one
  // pattern, level 2 being CemOccLevel2_Dn, while the cemetery itself is matched on OccCemCode.
  TQVCemeteryRangeFilterFrame* cem = FUi->frameCem;
  cem->SetStore(&Store());
  cem->SetDefaultToPrimary(false);
  cem->SetActiveOnly(false);
  cem->SetCemCodeFieldName("OccCemCode");
  for (int level = 2; level <= 5; ++level)
    cem->SetLevelFieldName(level, "CemOccLevel" + std::to_string(level) + "_Dn");
  cem->LoadCems();

  connect(FUi->rbOwnerName, &QRadioButton::clicked, this, [this] { UpdateOwnerSearchMode(); });
  connect(FUi->rbOwnerDeed, &QRadioButton::clicked, this, [this] { UpdateOwnerSearchMode(); });
  // The sort entries must be loaded before SetDefaults, which selects one of them by position. The
  // class name in front makes it plain that a constructor runs this class's versions, not those of
  // a derived class.
  TQVOccupantsFilterForm::LoadSortByFields();
  TQVOccupantsFilterForm::SetDefaults();
  ComboListQvOwners().SetStore(&Store());
  FUi->cmbOwnerName->SetZinComboList(&ComboListQvOwners());
  ComboListQvContacts().SetStore(&Store());
  FUi->cbCareTakers->SetZinComboList(&ComboListQvContacts());
  // The clicked signal comes from a person's press and not from setChecked, so the starting lock
  // state has to be set by hand.
  UpdateOwnerSearchMode();
  FitPages();
}

TQVOccupantsFilterForm::~TQVOccupantsFilterForm() = default;

// Carries the birth dates from the page being left to the other page that shows them, so the page
// left last wins. Leaving a page other than these two changes nothing.
void TQVOccupantsFilterForm::pgcFilterChanging(QWidget* leaving) {
  if (leaving == FUi->tbsRanges) {
    FUi->edtBeginBirthDate->setText(FUi->edtBeginDob->text());
    FUi->edtEndBirthDate->setText(FUi->edtEndDob->text());
  } else if (leaving == FUi->tbsPersHistory) {
    FUi->edtBeginDob->setText(FUi->edtBeginBirthDate->text());
    FUi->edtEndDob->setText(FUi->edtEndBirthDate->text());
  }
}

// Lets a person search by owner name or by deed number, but not by both. The box of the mode not
// chosen is emptied as well as locked, so what was typed there is lost on a switch and cannot slip
// into the criteria.
void TQVOccupantsFilterForm::UpdateOwnerSearchMode() {
  const bool by_deed = FUi->rbOwnerDeed->isChecked();
  // A locked box is emptied and shows the button face.
  const auto lock = [](QLineEdit* box, bool locked) {
    if (locked) box->clear();
    // QLineEdit::setReadOnly is not virtual, so a box of the TsdiCustomEdit family has to be
    // locked through its own SetReadOnly.
    if (auto* combo = qobject_cast<zin::TsdiCustomEdit*>(box)) {
      combo->SetReadOnly(locked);
    } else {
      box->setReadOnly(locked);
    }
    // Starting from a default palette each time means that unlocking drops the button face without
    // a saved colour to go back to.
    QPalette palette;
    if (locked) palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
  };
  lock(FUi->cmbOwnerName, by_deed);
  lock(FUi->edtOwnerDeedNumber, !by_deed);
}

// Must run before the dialog is shown. The options are also kept in FInput, because
// FillOutputOptions later needs the table alias and the address book choice.
void TQVOccupantsFilterForm::ApplyInputOptions(const TOccInputOptions& options) {
  FInput = options;
  FilterPages()->setTabVisible(FilterPages()->indexOf(OrderPage()), options.ShowOrderByTab);
  FilterPages()->setTabVisible(FilterPages()->indexOf(FUi->tsOwners), options.ShowAddressBookTab);
  // The constructor has already run SetDefaults without knowing these options, so the veteran box
  // is ticked here too. The stored flag makes later resets tick it again.
  FDefaultToVet = options.DefaultToVet;
  FUi->frameNotes->SetShowPrintNoteOptions(options.ShowPrintNoteOptions);
  if (options.DefaultToVet) FUi->ckbVeteran->setChecked(true);
  SetShowToPrinter(options.ShowToPrinter);
  // Comes after the ShowToPrinter option so that it overrides it: a filter that is not for a
  // report offers no printer choice.
  if (!options.IsReport) {
    SetSectionTitle("Occupants Filter");
    SetShowToPrinter(false);
  }
}

// Answers -1 unless the combo accepts its text as a valid selection and the matching item carries
// a numeric key.
int TQVOccupantsFilterForm::GetOwnerContactId() const {
  const zin::TIncCombo* owner = FUi->cmbOwnerName;
  if (!owner->IsValidSelection()) return -1;
  return ContactKeyOf(owner);
}

void TQVOccupantsFilterForm::FillOutputOptions(TOccOutputOptions& output) {
  output.FilterName = AppliedFilterName();
  // The page now showing has not been left yet, so its birth dates are copied across before the
  // screen text and the criteria are taken.
  pgcFilterChanging(FilterPages()->currentWidget());
  std::string text;
  GetScreenContentsText(text);
  // Decoding the encoded text gives the caller a list of its own, apart from the form's
  // shScreenContents.
  zin::UrlDecodeList(text, output.FilterList);
  output.PrintReportTo = PrintTo();
  TQVMOWSearchCriteria& c = output.SearchCriteria;
  c.Clear();
  // With Burial Date first and Date of Death second, the result is the first key as SortKeyText
  // writes it, followed by " , OccDod". The kSortNone entry in the second combo adds nothing.
  output.OrderFields = SortKeyText(zin::GetComboKeyValue(SortCombo(1)), Descending(1));
  if (SortCombo(2)->text() != kSortNone)
    output.OrderFields += " , " + zin::GetComboKeyValue(SortCombo(2));

  c.SearchType =
      FUi->rbContain->isChecked() ? TQVSearchType::stContains : TQVSearchType::stStartsWith;
  bool do_join = false;
  // An alias made of blanks counts as no alias.
  const std::string alias = rtl::Trim(FInput.TableAlias).empty() ? "" : FInput.TableAlias;
  FUi->frameCem->GetSQL(alias, c.CemRangeSQL, do_join);
  c.BeginOccLname = FilterEditText(FUi->edtBeginLastName);
  c.EndOccLname = FilterEditText(FUi->edtEndLastName);
  c.BeginOccFName = FilterEditText(FUi->edtBeginFirstName);
  c.EndOccFName = FilterEditText(FUi->edtEndFirstName);
  c.BeginOccDateofBurial = FUi->edtBeginBurialDate->Date();
  c.EndOccDateofBurial = FUi->edtEndBurialDate->Date();
  c.BeginOccDod = FUi->edtBeginDeathDate->Date();
  c.EndOccDod = FUi->edtEndDeathDate->Date();
  c.BeginIntNbr = FilterEditText(FUi->edtBeginIntNbr);
  c.EndIntNbr = FilterEditText(FUi->edtEndIntNbr);
  c.GenderList = FUi->frameGenders->SelectedKeyValues();
  c.RelationshipList = FUi->frameRelationships->SelectedKeyValues();
  c.BranchesList = FUi->frameBranches->SelectedKeyValues();
  c.EthnicList = FUi->frameEthnicBrds->SelectedKeyValues();
  c.ErasList = FUi->frameEras->SelectedKeyValues();
  c.Resident = FUi->ckbResident->isChecked();
  c.Veteran = FUi->ckbVeteran->isChecked();
  c.Indigent = FUi->ckbIndigent->isChecked();
  c.FormerName = FilterEditText(FUi->edtFormerName);
  c.FormerCity = FilterEditText(FUi->edtFormerCity);
  c.FormerState = FilterEditText(FUi->edtFormerState);
  // The displayed text keeps the blanks of the input mask, which text() would strip, so each digit
  // stays in its place: 12345 alone comes out as "12345-" and four blanks.
  c.FormerZipCode = FUi->edtFormerZipCode->displayText().toStdString();
  c.BeginOccDob = FUi->edtBeginBirthDate->Date();
  c.EndOccDob = FUi->edtEndBirthDate->Date();
  c.BirthPlace = FilterEditText(FUi->edtBirthPlace);
  c.BirthState = FilterEditText(FUi->edtBirthState);
  c.MothersMaidenName = FilterEditText(FUi->edtMothersMaidenName);
  c.MothersMother = FilterEditText(FUi->edtMothersMother);
  c.MothersFather = FilterEditText(FUi->edtMothersFather);
  c.FathersName = FilterEditText(FUi->edtFathersName);
  c.FathersMother = FilterEditText(FUi->edtFathersMother);
  c.FathersFather = FilterEditText(FUi->edtFathersFather);
  c.Spouse = FilterEditText(FUi->edtSpouse);
  c.Children = FilterEditText(FUi->edtChildren);
  c.Siblings = FilterEditText(FUi->edtSiblings);
  c.Relatives = FilterEditText(FUi->edtRelatives);
  c.GenealogyNotes = FilterEditText(FUi->edtGenealogyNotes);
  c.OccCauseofDeath = FUi->edtCauseofDeath->currentText().toStdString();
  c.FaithEstList = FUi->frameFaith->SelectedKeyValues();
  c.FuneralHomeList = FUi->frameFuneralHomes->SelectedKeyValues();
  c.BurialTypeList = FUi->frameBurialTypes->SelectedKeyValues();
  c.SextonsList = FUi->frameSextons->SelectedKeyValues();
  c.CasketVaultList = FUi->frameCasketVaults->SelectedKeyValues();
  c.DeathCertNbr = FilterEditText(FUi->edtDeathCertificateNumber);
  c.BurialPermitNbr = FilterEditText(FUi->edtBurialPermitNumber);
  c.TransPermitNbr = FilterEditText(FUi->edtTransferPermitNumber);
  // With the address book page hidden its boxes are not read, so these criteria stay as Clear left
  // them. A restored filter therefore cannot search by an owner the person does not see.
  if (FInput.ShowAddressBookTab) {
    c.OwnerName = FilterEditText(FUi->cmbOwnerName);
    c.OwnerContactID = GetOwnerContactId();
    c.DeedNbr = FilterEditText(FUi->edtOwnerDeedNumber);
    c.IntPartyID = ContactKeyOf(FUi->cbCareTakers);
  }
  // The note criteria belong to the search criteria and are filled in place. The join flag is set
  // after Clear so that clearing cannot undo it, and the print choice is copied to the output once
  // the notes frame has saved its state.
  TQVNoteSearchCriteria& notes = *c.NoteSearchCriteria();
  notes.Clear();
  notes.DoOccJoin = true;
  FUi->frameNotes->SaveFilterInformation(notes);
  c.UDFSQL = FUi->frameUDFOcc->GetSQL();
  output.QVPrintNoteOptions = notes.QVPrintNoteOptions;
  FUi->frameUDFOcc->SaveUDFLabels(output.UDFLabels);
  FUi->frameUDFOcc->SaveUDFValues(output.UDFValues);
}

// The first combo is emptied and holds just these entries. The second is not, so they follow
// whatever the base class loaded there, and a position in one combo need not mean the same entry
// in the other. One key may name several columns, as Location does for its five levels.
void TQVOccupantsFilterForm::LoadSortByFields() {
  TQVTabbedFilterForm::LoadSortByFields();
  static constexpr std::pair<const char*, const char*> kSorts[] = {
      {"Burial Date", "OccDateofBurial"},
      {"Burial Type", "BurialTypeName"},
      {"Date of Death", "OccDod"},
      {"Deed Number", "CEMOCCCERTIFICATENBR_DN"},
      {"Location",
       "OccLevel1Dn,OccLevel2DnPacked,OccLevel3DnPacked,OccLevel4DnPacked,OccLevel5DnPacked"},
      {"Name", "OccLName_Upper, OccFName_Upper"}};
  zin::TIncCombo* first = SortCombo(1);
  first->Clear();
  for (const auto& [item, key] : kSorts) first->AddItemValuePair(item, key);
  for (const auto& [item, key] : kSorts) SortCombo(2)->AddItemValuePair(item, key);
}

void TQVOccupantsFilterForm::SelectNameSort() {
  zin::TIncCombo* first = SortCombo(1);
  first->SetItemIndex(kNameSortIndex);
  // The item's name is looked up by position, so the text is set just when the list reaches that
  // far.
  if (kNameSortIndex < first->Items().Count())
    first->setText(QString::fromStdString(first->ItemName(kNameSortIndex)));
}

// The name sort is selected again after the base class's startup, so it wins over any order chosen
// there.
void TQVOccupantsFilterForm::FormStartupActionExecute() {
  TQVTabbedFilterForm::FormStartupActionExecute();
  SelectNameSort();
}

// Writes two entries for each list frame: the chosen names and the chosen keys. With Male chosen,
// GENDERNAMES gets the name and LBGENDER the key. RestoreExtraValues reads back just the LB
// entries, so both tables must use the same LB names.
void TQVOccupantsFilterForm::AddDescriptionLines() {
  rtl::TStringList& lines = shScreenContents;
  TQVCemeteryRangeFilterFrame* cem = FUi->frameCem;
  lines.Add("LEVEL1NAME=" + cem->Level1Name());
  lines.Add("CEMNAME=" + cem->CemName());
  lines.Add("BEGINLOCATION=" + cem->BeginLocation());
  lines.Add("ENDLOCATION=" + cem->EndLocation());
  const std::tuple<const char*, const char*, zin::TZinListBoxFilterFrame*> lists[] = {
      {"GENDERNAMES=", "LBGENDER=", FUi->frameGenders},
      {"RELATIONNAMES=", "LBRELATION=", FUi->frameRelationships},
      {"BRACHNAMES=", "LBBRANCHES=", FUi->frameBranches},
      {"ETHNICBGNAMES=", "LBETHNIC=", FUi->frameEthnicBrds},
      {"ERANAMES=", "LBERAS=", FUi->frameEras},
      {"FAITHESTNAMES=", "LBFAITH=", FUi->frameFaith},
      {"FUNERALHOMENAMES=", "LBFUNERAL=", FUi->frameFuneralHomes},
      {"BURIALTYPENAMES=", "LBBURIALTYPE=", FUi->frameBurialTypes},
      {"SEXTONNAMES=", "LBSEXTONS=", FUi->frameSextons},
      {"CASKETVAULTNAMES=", "LBCASKET=", FUi->frameCasketVaults}};
  for (const auto& [names, keys, frame] : lists) {
    lines.Add(names + frame->SelectedItemsNoQuote());
    lines.Add(keys + frame->SelectedKeyValues());
  }
  FUi->frameNotes->GetSpecificControlsValues(lines);
}

// The two frames add their entries after the base call, so the text it gave lacks them and is
// replaced by an encoding of the whole list.
void TQVOccupantsFilterForm::GetScreenContentsText(std::string& text) {
  TQVTabbedFilterForm::GetScreenContentsText(text);
  FUi->frameCem->SaveUIToStringHolder(shScreenContents);
  FUi->frameUDFOcc->SaveUIToStringHolder(shScreenContents);
  text = zin::UrlEncodeList(shScreenContents);
}

// The counterpart of GetScreenContentsText: a frame that saves its state there has to read it back
// here, from the same list.
void TQVOccupantsFilterForm::ApplyScreenContents() {
  TQVTabbedFilterForm::ApplyScreenContents();
  FUi->frameCem->SaveStringHoldertoUI(shScreenContents);
  FUi->frameUDFOcc->SaveStringHoldertoUI(shScreenContents);
}

void TQVOccupantsFilterForm::RestoreExtraValues() {
  TQVTabbedFilterForm::RestoreExtraValues();
  const std::pair<const char*, zin::TZinListBoxFilterFrame*> lists[] = {
      {"LBGENDER", FUi->frameGenders},
      {"LBRELATION", FUi->frameRelationships},
      {"LBBRANCHES", FUi->frameBranches},
      {"LBETHNIC", FUi->frameEthnicBrds},
      {"LBERAS", FUi->frameEras},
      {"LBFAITH", FUi->frameFaith},
      {"LBFUNERAL", FUi->frameFuneralHomes},
      {"LBBURIALTYPE", FUi->frameBurialTypes},
      {"LBSEXTONS", FUi->frameSextons},
      {"LBCASKET", FUi->frameCasketVaults}};
  // The selection is rebuilt from keys alone; the name entries saved beside them are not
  // consulted.
  for (const auto& [name, frame] : lists)
    frame->SetSelectedKeyValues(shScreenContents.Values(name));
  FUi->frameNotes->SetSpecificControlsValues(shScreenContents);
}

void TQVOccupantsFilterForm::RestoreFilter(const std::string& name) {
  // The guard lives to the end of the method, so it covers the refresh of the cemetery frame as
  // well as the restoring.
  PrimaryCemeteryOffGuard primary_off({FUi->frameCem});
  TQVTabbedFilterForm::RestoreFilter(name);
  FUi->frameCem->Refresh();
}

bool TQVOccupantsFilterForm::DeleteFilter(const std::string& name) {
  const bool deleted = TQVTabbedFilterForm::DeleteFilter(name);
  // The entries are reset just when the filter was really deleted; after a failed deletion this
  // method leaves the screen alone.
  if (deleted) {
    SetDefaults();
    FUi->frameCem->Refresh();
  }
  return deleted;
}

// Used by the constructor and again after a filter is deleted. The base class goes first, so that
// the choices made here replace its own.
void TQVOccupantsFilterForm::SetDefaults() {
  TQVTabbedFilterForm::SetDefaults();
  SelectNameSort();
  FUi->frameCem->SetInitialStates();
  for (zin::TZinListBoxFilterFrame* frame :
       {FUi->frameGenders, FUi->frameRelationships, FUi->frameBranches, FUi->frameEthnicBrds,
        FUi->frameEras, FUi->frameFaith, FUi->frameFuneralHomes, FUi->frameBurialTypes,
        FUi->frameSextons, FUi->frameCasketVaults})
    frame->SetInitialStates();
  FUi->rbStartsWith->setChecked(true);
  if (FDefaultToVet) FUi->ckbVeteran->setChecked(true);
  FUi->frameNotes->SetInitialStates();
}

// Runs two checks: a question when slow genealogy texts are entered, then a count of the matching
// records when a note filter is. A false answer refuses the OK.
bool TQVOccupantsFilterForm::CanCloseWithOk() {
  std::string words;
  const std::pair<QLineEdit*, const char*> genealogy[] = {
      {FUi->edtChildren, "children"},
      {FUi->edtSiblings, "siblings"},
      {FUi->edtRelatives, "relatives"},
      {FUi->edtGenealogyNotes, "genealogy notes"}};
  for (const auto& [edit, word] : genealogy) {
    // Boxes holding nothing but blanks do not count. With children and relatives filled in, the
    // question names "children,relatives".
    if (rtl::Trim(FilterEditText(edit)).empty()) continue;
    if (!words.empty()) words += ",";
    words += word;
  }
  // An answer other than Yes refuses the OK, and the notes are then not checked at all.
  if (!words.empty() &&
      zin::ShowMessageDialog(
          zin::FormatMessageText("Doing a search on the following: %1 \r\nmay be slow.  Do you "
                                 "wish to continue?",
                                 {words}),
          TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != zin::mrYes)
    return false;
  // Without a note filter the count is skipped, which spares a trip to the database.
  if (!FUi->frameNotes->AnyNoteFilterEntered()) return true;
  TOccOutputOptions output;
  // FillOutputOptions works from FInput, so the trial run puts default options in its place. The
  // caller's options must come back on both ways out, the exception included, or the real output
  // would be built with the wrong alias and page choice.
  const TOccInputOptions saved = FInput;
  FInput = TOccInputOptions();
  try {
    FillOutputOptions(output);
  } catch (...) {
    FInput = saved;
    throw;
  }
  FInput = saved;
  return NoteSearchMayGoOn(output.SearchCriteria.RecordCountIs(&Store()));
}

// The form must outlive the modal loop, because its controls are read after the dialog has closed.
// A cancel returns before `output` is touched.
bool ShowOccupantsFilter(const TOccInputOptions& input, TOccOutputOptions& output,
                         TStorage* store) {
  TQVOccupantsFilterForm form(nullptr, store);
  form.ApplyInputOptions(input);
  if (form.ShowModal() != zin::mrOk) return false;
  form.FillOutputOptions(output);
  return true;
}

}  // namespace cem
