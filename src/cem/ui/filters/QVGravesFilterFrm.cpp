/*
 * Lets a person describe a set of graves and turns the entries into search criteria and into
 * name=value lines for a saved filter. ShowGravesFilter gives the order of calls: construct, apply
 * the input options, show, and collect the output after OK. Writing and restoring both go through
 * shScreenContents, so the line names on the two sides must agree. The map controls depend on the
 * chosen cemetery: a change there reloads the map names, which is why the restoring methods note
 * the map title first and select it again at the end.
 */
#include "cem/ui/filters/QVGravesFilterFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <array>
#include <cstdio>
#include <tuple>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemmapStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/search/FilterSqlText.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/filters/QVFilterFormParts.h"
#include "cem/ui/filters/QVFilterUDFFrame.h"
#include "cem/ui/filters/QVOccFilterUDFFrame.h"
#include "cem/ui/filters/QVReportNotesFrame.h"
#include "cem/ui/lookup/QVComboCEMBrltp.h"
#include "cem/ui/lookup/QVComboCemMType.h"
#include "cem/ui/lookup/QVComboCemMemCo.h"
#include "cem/ui/lookup/QVComboCemPCare.h"
#include "cem/ui/lookup/QVComboCemPPlan.h"
#include "cem/ui/lookup/QVComboCemSBrch.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboCemcvtp.h"
#include "cem/ui/lookup/QVComboQvCauseofDeath.h"
#include "cem/ui/lookup/QVComboQvServiceEras.h"
#include "cem/ui/lookup/QVComboQvServiceItems.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/SysUtils.h"
#include "ui_QVGravesFilterFrm.h"

namespace cem {

namespace {

using zin::TMsgDlgBtn;
using zin::TMsgDlgType;

// One sort choice that stands for five columns, from level 1 down. The usual sort lists and the
// DEED order share it, so both give the same location order.
constexpr const char* kLocationKey = "Level1UnP, Level2UnP, Level3UnP, Level4UnP, Level5UnP";

// The named colours of the colour box, with the names saved filters use.
struct NamedColor {
  const char* name;
  const char* caption;
  // Red, green, blue without an alpha byte. QColor makes an opaque colour from it, which is what
  // lets the comparisons with other opaque colours succeed.
  QRgb rgb;
};
constexpr NamedColor kColors[] = {{"clBlack", "Black", 0x000000},
                                  {"clMaroon", "Maroon", 0x800000},
                                  {"clGreen", "Green", 0x008000},
                                  {"clOlive", "Olive", 0x808000},
                                  {"clNavy", "Navy", 0x000080},
                                  {"clPurple", "Purple", 0x800080},
                                  {"clTeal", "Teal", 0x008080},
                                  {"clGray", "Gray", 0x808080},
                                  {"clSilver", "Silver", 0xC0C0C0},
                                  {"clRed", "Red", 0xFF0000},
                                  {"clLime", "Lime", 0x00FF00},
                                  {"clYellow", "Yellow", 0xFFFF00},
                                  {"clBlue", "Blue", 0x0000FF},
                                  {"clFuchsia", "Fuchsia", 0xFF00FF},
                                  {"clAqua", "Aqua", 0x00FFFF},
                                  {"clWhite", "White", 0xFFFFFF},
                                  {"clMoneyGreen", "Money Green", 0xC0DCC0},
                                  {"clSkyBlue", "Sky Blue", 0xA6CAF0},
                                  {"clCream", "Cream", 0xFFFBF0},
                                  {"clMedGray", "Medium Gray", 0xA0A0A4}};

}  // namespace

// Prefers a name from the table and falls back to hexadecimal text. Pure red gives "clRed"; red
// 0x12, green 0x34, blue 0x56 gives "$00563412".
std::string ColorToFilterText(const QColor& color) {
  for (const NamedColor& named : kColors)
    if (QColor(named.rgb) == color) return named.name;
  // The stored form is blue, green, red from the high byte down.
  char text[16];
  std::snprintf(text, sizeof text, "$00%02X%02X%02X", color.blue(), color.green(), color.red());
  return text;
}

// Reverses ColorToFilterText, taking names in either case. Text of another shape gives an invalid
// colour, which callers can tell from black by isValid().
QColor FilterTextToColor(const std::string& text) {
  for (const NamedColor& named : kColors)
    if (rtl::SameText(named.name, text)) return QColor(named.rgb);
  if (text.size() == 9 && text[0] == '$') {
    try {
      const unsigned long bgr = std::stoul(text.substr(1), nullptr, 16);
      // The low byte is red: "$00563412" gives red 0x12, green 0x34 and blue 0x56. The high byte
      // is ignored.
      return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                    static_cast<int>((bgr >> 16) & 0xFF));
    } catch (const std::exception&) {
      return {};  // not a colour text: no colour
    }
  }
  return {};
}

// The order of the steps matters: the pages are adopted first, the frames get their store before
// anything is read through them, and the lists are filled before SetDefaults chooses from them.
TQVGravesFilterForm::TQVGravesFilterForm(QWidget* parent, TStorage* store)
    : TQVTabbedFilterForm(parent, store), FUi(std::make_unique<Ui::QVGravesFilterPages>()) {
  SetClassNameofForm("TQVGravesFilterForm");
  {
    // The pages move into the dialog's own tab widget, before Order.
    QWidget holder;
    // The holder dies at the end of this block together with any widget it still owns, so the
    // pages have to be moved out before that.
    FUi->setupUi(&holder);
    AdoptFilterPages(FUi->pgcGraves);
  }
  FUi->frameUDFGeneral->SetStore(Store());
  FUi->frameUDFDeed->SetStore(Store());
  FUi->frameUDFOcc->SetStore(Store());

  CopyBeginIntoEmptyEnd(this, {{FUi->edtBegLastName, FUi->edtEndLastName},
                               {FUi->edtBegFirstName, FUi->edtEndFirstName},
                               {FUi->edtBegDeedNbr, FUi->edtEndDeedNbr},
                               {FUi->edtOccBegLastName, FUi->edtOccEndLastName},
                               {FUi->edtOccBegFirstName, FUi->edtOccEndFirstName},
                               {FUi->edtBeginRsvdLastName, FUi->edtEndRsvdLastName},
                               {FUi->edtBeginRsvdFirstName, FUi->edtEndRsvdFirstName},
                               {FUi->edtBeginStatusDate, FUi->edtEndStatusDate},
                               {FUi->edtBeginDatePlaced, FUi->edtEndDatePlaced},
                               {FUi->edtBeginPurchDate, FUi->edtEndPurchDate},
                               {FUi->edtBeginPayDate, FUi->edtEndPayDate}});
  for (zin::TZINCalendarEdit* date :
       {FUi->edtBeginStatusDate, FUi->edtEndStatusDate, FUi->edtBeginDatePlaced,
        FUi->edtEndDatePlaced, FUi->edtBeginPurchDate, FUi->edtEndPurchDate, FUi->edtBeginPayDate,
        FUi->edtEndPayDate})
    date->SetForce4CharacterYear(true);

  // The clicked signal comes from the person's clicks and not from setChecked(), so code that
  // changes the tick has to call chkShowInMapClick() itself, as LoadMapNames does.
  connect(FUi->chkShowInMap, &QCheckBox::clicked, this, [this] { chkShowInMapClick(); });
  FLastLoadedBegCemName.clear();
  chkShowInMapClick();

  LimitToDomain({FUi->edtOccBegLastName, FUi->edtOccEndLastName, FUi->edtOccBegFirstName,
                 FUi->edtOccEndFirstName, FUi->edtBegLastName, FUi->edtEndLastName,
                 FUi->edtBegFirstName, FUi->edtEndFirstName, FUi->edtBeginRsvdLastName,
                 FUi->edtEndRsvdLastName, FUi->edtBeginRsvdFirstName, FUi->edtEndRsvdFirstName},
                "TQvAllNamesDomain");
  LimitToDomain({FUi->edtBegDeedNbr, FUi->edtEndDeedNbr}, "TVx4Alpha16Domain");
  LimitToDomain({FUi->edtManufacturer, FUi->edtMaterial}, "TVx4Alpha20Domain");

  // The colour travels as item data. Selecting and saving go by that data, so a caption can change
  // without affecting saved filters.
  for (const NamedColor& named : kColors) FUi->cmbColor->addItem(named.caption, QColor(named.rgb));
  // Offers the even sizes 4, 6, 8 up to 32, fifteen in all. The box also takes typed text, which
  // FillMappingInfo has to parse.
  for (int size = 4; size <= 32; size += 2) FUi->cmbMarkerSize->addItem(QString::number(size));
  FUi->cmbMarkerSize->setEditText("8");
  SetUpActiveAndPaid(FUi->rgActive, FUi->rgPaid);

  CaptionListFrames({{FUi->frameStatus, "Status"},
                     {FUi->frameSiteTypes, "Grave Types"},
                     {FUi->frameBranches, "Branches"},
                     {FUi->frameEras, "Eras"},
                     {FUi->frameBurialTypes, "Burial Types"},
                     {FUi->frameCasketVaults, "Casket/Vaults"},
                     {FUi->frameServiceItems, "Service Items"},
                     {FUi->framePurchasePlans, "Purchase Plans"},
                     {FUi->frameMemComp, "Memorial Co"},
                     {FUi->framePerpCare, "Perp Care Plans"},
                     {FUi->frameMemTypes, "Memorial Types"}});
  // Replaces the shorter "All Memorial Co" that the shared call has just set.
  FUi->frameMemComp->SetAllCaption("All Memorial Companies");

  FUi->frameCem->SetStore(&Store());
  FUi->frameCem->SetActiveOnly(false);
  FUi->frameCem->SetCemCodeFieldName("Code");
  // Set before LoadCems, so that a cemetery change is handled from the first load on.
  // CemeteryChanged compares with FLastLoadedBegCemName, which was cleared above for that reason.
  FUi->frameCem->SetOnCemeteryChanged([this](QObject*) { CemeteryChanged(); });
  FUi->frameCem->LoadCems();
  ComboCemStat().Configure(FUi->frameStatus);
  ComboCemSType().Configure(FUi->frameSiteTypes);
  ComboCemSBrch().Configure(FUi->frameBranches);
  ComboQvServiceEra().Configure(FUi->frameEras);
  ComboCemBrltp().Configure(FUi->frameBurialTypes);
  ComboCemCvtp().Configure(FUi->frameCasketVaults);
  ComboCemPPlan().Configure(FUi->framePurchasePlans);
  ComboCemMemCo().Configure(FUi->frameMemComp);
  ComboCemPCare().Configure(FUi->framePerpCare);
  ComboCemMType().Configure(FUi->frameMemTypes);
  ComboServiceItems().Configure(FUi->frameServiceItems);
  ComboCauseofDeath().Configure(FUi->edtCauseofDeath);

  LoadFilterList();
  FUi->frameUDFGeneral->SetTableName(table_names::kCemplot);
  // The grave fields name the list view by default; ApplyInputOptions switches them to the table
  // for a report.
  FUi->frameUDFGeneral->SetTableNameForSQL("qv_list_cemplot");
  FUi->frameUDFDeed->SetTableName(table_names::kCemdeed);
  FUi->frameUDFDeed->SetTableNameForSQL(table_names::kCemdeed);
  if (auto* title = FUi->frameUDFDeed->findChild<QLabel*>("lblUDFTable")) title->setText("Deed");
  // Virtual calls in a constructor don't reach a derived class; the qualified name makes plain
  // that this class's version runs.
  TQVGravesFilterForm::LoadSortByFields();
  LoadMapNames();
  HasMapsCheck();
  TQVGravesFilterForm::SetDefaults();
  FitPages();
}

TQVGravesFilterForm::~TQVGravesFilterForm() = default;

void TQVGravesFilterForm::chkShowInMapClick() {
  const bool on = FUi->chkShowInMap->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{
           FUi->cmbColor, FUi->cmbMarkerSize, FUi->edtMarkerCaption, FUi->chkAddToCurrentMap})
    control->setEnabled(on);
  // Disabled whether or not the map is wanted: the box shows the map that code has chosen and
  // isn't for picking by hand.
  FUi->cmbMapName->setEnabled(false);
}

void TQVGravesFilterForm::SelectMapName(const std::string& name) {
  // A name that isn't in the list gives index -1, so no map is chosen rather than the previous one
  // staying.
  FUi->cmbMapName->setCurrentIndex(FUi->cmbMapName->findText(QString::fromStdString(name)));
}

// Map names make sense for a single cemetery, so the list is filled when exactly one is chosen,
// its code is known and the store is active. In every other case the list is emptied and the map
// option unticked and disabled.
void TQVGravesFilterForm::LoadMapNames() {
  TQVCemeteryRangeFilterFrame* cem = FUi->frameCem;
  const std::string code = cem->CemCode();
  if (cem->NbrofCems() == 1 && !code.empty() && Store().GetActive()) {
    FUi->cmbMapName->clear();
    FUi->chkShowInMap->setEnabled(true);
    chkShowInMapClick();
    TCemmap* rows = TCemmap_ByCreateFirstPage(Store(), kAllRows,
                                              "MapCemCode = " + zin::SqlQuote(code), "MapTitle");
    // The result may be null, which counts as no maps. Rows with map code 0 are left out.
    for (int i = 0; rows != nullptr && i < rows->Count(); ++i)
      if (rows->GetItem(i)->GetMapcode() != 0)
        FUi->cmbMapName->addItem(QString::fromStdString(rows->GetItem(i)->GetMaptitle()));
    // A sole map is chosen whatever the cemetery's setup says. With none or several, the title
    // from the setup decides, and a missing setup record leaves no map chosen.
    if (FUi->cmbMapName->count() == 1) {
      FUi->cmbMapName->setCurrentIndex(0);
    } else {
      const TCustomCemcf* setup = TCustomCemcf_ByPK(Store(), code);
      SelectMapName(setup != nullptr ? setup->GetMaptitle() : std::string());
    }
    return;
  }
  FUi->cmbMapName->clear();
  // Unticking by code sends no clicked signal, hence the direct call below that disables the
  // marker controls.
  FUi->chkShowInMap->setChecked(false);
  FUi->chkShowInMap->setEnabled(false);
  chkShowInMapClick();
}

// Has the last word on whether the map option is enabled, so it must run after LoadMapNames, which
// sets the same check box. Without a callback the decision of LoadMapNames stands. An empty level
// 1 name disables the option without asking the callback.
void TQVGravesFilterForm::HasMapsCheck() {
  if (!FGisCemHasMaps) return;
  const std::string level1 = FUi->frameCem->Level1Name();
  FUi->chkShowInMap->setEnabled(!level1.empty() && FGisCemHasMaps(level1));
}

// Reloads the maps only when the cemetery really differs. Going from "A" to "B" reloads, a second
// notice for "B" keeps the map already selected, and an empty code lets LoadMapNames clear the
// list and disable the option.
void TQVGravesFilterForm::CemeteryChanged() {
  const std::string code = FUi->frameCem->CemCode();
  if (code.empty()) {
    FLastLoadedBegCemName.clear();
    LoadMapNames();
  } else if (code != FLastLoadedBegCemName) {
    FUi->cmbMapName->clear();
    LoadMapNames();
  }
  FLastLoadedBegCemName = code;
  HasMapsCheck();
}

void TQVGravesFilterForm::FillMappingInfo(GraveFilterMapInfo& info) const {
  info.ShowOnMap = FUi->chkShowInMap->isChecked();
  info.Caption = FilterEditText(FUi->edtMarkerCaption);
  bool number = false;
  const int size = FUi->cmbMarkerSize->currentText().trimmed().toInt(&number);
  // The size can be typed: " 12 " gives 12, while "big" or an empty text falls back to 8.
  info.MarkerSize = number ? size : 8;
  // With no colour chosen the item data is empty and this becomes an invalid colour.
  info.MarkerColor = FUi->cmbColor->currentData().value<QColor>();
  info.AddResultToCurrentMap = FUi->chkAddToCurrentMap->isChecked();
  info.MapTitle = FUi->cmbMapName->currentText().toStdString();
  info.CemeteryCode = FUi->frameCem->CemCode();
}

std::string TQVGravesFilterForm::SelectedColorText() const {
  const QColor color = FUi->cmbColor->currentData().value<QColor>();
  return color.isValid() ? ColorToFilterText(color) : std::string();
}

void TQVGravesFilterForm::SelectColor(const QColor& color) {
  // A colour without an item of its own gives index -1, which leaves nothing chosen;
  // SelectedColorText then returns an empty text.
  FUi->cmbColor->setCurrentIndex(FUi->cmbColor->findData(color));
}

// Runs once between construction and showing. Three options are kept in FInput because
// FillOutputOptions needs them later; the others act on the controls here.
void TQVGravesFilterForm::ApplyInputOptions(const TGraveInputOptions& options) {
  FInput.IsReport = options.IsReport;
  FInput.ShowImageCheckbox = options.ShowImageCheckbox;
  // A borrowed pointer: FillMappingInfo writes through it after OK, so the caller's object has to
  // outlive the form.
  FInput.MappingInfo = options.MappingInfo;
  FGisCemHasMaps = options.GisCemHasMaps;
  FDefaultToPrimaryCem = options.DefaultToPrimaryCem;
  if (FDefaultToPrimaryCem) {
    FUi->frameCem->SetDefaultToPrimary(true);
    FUi->frameCem->SetInitialStates();
  }
  FilterPages()->setTabVisible(FilterPages()->indexOf(OrderPage()), options.ShowOrderByTab);
  if (!options.ShowMapInfo) FUi->pnlMapControls->setVisible(false);
  const std::string order = rtl::Trim(options.DefaultOrderBy);
  // These two orders replace the usual sort list with a pair of choices. OWNER starts on the
  // first, Owner Name; DEED starts on the second, Deed Number. The match is exact after trimming,
  // so "owner" in small letters keeps the usual list.
  if (order == "OWNER" || order == "DEED") {
    zin::TIncCombo* first = SortCombo(1);
    first->Clear();
    if (order == "OWNER") {
      first->AddItemValuePair("Owner Name", "LAST_NAME, FIRST_NAME,");
      first->AddItemValuePair("Deed Number", "CERTIFICATENBRPACKED,");
      FDefaultSortBy1Index = 0;
    } else {
      first->AddItemValuePair("Location", kLocationKey);
      first->AddItemValuePair("Deed Number", "CERTIFICATENBRPACKED");
      FDefaultSortBy1Index = 1;
    }
    first->SetItemIndex(FDefaultSortBy1Index);
    first->setText(QString::fromStdString(first->ItemName(FDefaultSortBy1Index)));
    zin::TIncCombo* second = SortCombo(2);
    second->Clear();
    // With this sole entry in a disabled box, FillOutputOptions finds kSortNone and adds no second
    // sort key.
    second->AddItemValuePair(kSortNone, kSortNone);
    second->SetItemIndex(0);
    second->setText(kSortNone);
    second->setEnabled(false);
  }
  if (!options.IsReport) {
    SetSectionTitle("Graves Filter");
    SetShowToPrinter(false);
  }
  if (options.MappingInfo != nullptr && !options.MappingInfo->MapTitle.empty()) {
    FUi->cmbMapName->setCurrentText(QString::fromStdString(options.MappingInfo->MapTitle));
    SelectMapName(options.MappingInfo->MapTitle);
  }
  // A report reads the table instead of the list view. The SQL of the user-defined fields must
  // name the same source as the cemetery range in FillOutputOptions, or the two conditions would
  // not fit one query.
  if (options.IsReport) FUi->frameUDFGeneral->SetTableNameForSQL("cemplot");
  SetShowToPrinter(options.ShowToPrinter);
  FUi->ckbPrintImages->setVisible(options.ShowImageCheckbox);
  FUi->frameNotes->SetShowPrintNoteOptions(options.ShowPrintNoteOptions);
}

// Collects everything the caller gets back, reading the controls afresh. GraveCountOfNotes calls
// it too, with altered input options, so it must not depend on the dialog having been closed.
void TQVGravesFilterForm::FillOutputOptions(TGraveOutputOptions& output) {
  std::string text;
  GetScreenContentsText(text);
  // The screen text comes encoded as one string; decoding gives the caller plain name=value lines.
  zin::UrlDecodeList(text, output.FilterList);
  output.FilterName = AppliedFilterName();
  output.PrintReportTo = PrintTo();
  // When the check box wasn't offered, the caller's own value stays.
  if (FInput.ShowImageCheckbox) output.PrintImages = FUi->ckbPrintImages->isChecked();
  TQVMGWSearchCriteria& c = output.SearchCriteria;
  // The caller may pass criteria that were used before; clearing keeps old conditions out of the
  // new search.
  c.Clear();

  // The descending switch belongs to the first key. The second key follows after a comma, unless
  // its box says kSortNone.
  output.OrderFields = SortKeyText(zin::GetComboKeyValue(SortCombo(1)), Descending(1));
  if (SortCombo(2)->text() != kSortNone)
    output.OrderFields += " , " + zin::GetComboKeyValue(SortCombo(2));

  bool do_join = false;
  // The prefix must name the source the query reads: the table for a report, otherwise the list
  // view.
  FUi->frameCem->GetSQL(FInput.IsReport ? "cemplot." : "qv_list_cemplot.", c.CemRangeSQL, do_join);
  c.StatusList = FUi->frameStatus->SelectedKeyValues();
  c.SiteTypeList = FUi->frameSiteTypes->SelectedKeyValues();
  c.BeginStatusDate = FUi->edtBeginStatusDate->Date();
  c.EndStatusDate = FUi->edtEndStatusDate->Date();
  c.BeginOccLastName = FilterEditText(FUi->edtOccBegLastName);
  c.EndOccLastName = FilterEditText(FUi->edtOccEndLastName);
  c.BeginOccFirstName = FilterEditText(FUi->edtOccBegFirstName);
  c.EndOccFirstName = FilterEditText(FUi->edtOccEndFirstName);
  c.BeginRsvdLastName = FilterEditText(FUi->edtBeginRsvdLastName);
  c.EndRsvdLastName = FilterEditText(FUi->edtEndRsvdLastName);
  c.BeginRsvdFirstName = FilterEditText(FUi->edtBeginRsvdFirstName);
  c.EndRsvdFirstName = FilterEditText(FUi->edtEndRsvdFirstName);
  // The name fields without a prefix are the contact's; those of the occupant and of the
  // reservation have their own fields above.
  c.BeginContactLastname = FilterEditText(FUi->edtBegLastName);
  c.EndContactLastname = FilterEditText(FUi->edtEndLastName);
  c.BeginContactFirstname = FilterEditText(FUi->edtBegFirstName);
  c.EndContactFirstname = FilterEditText(FUi->edtEndFirstName);
  c.BeginDeedNbr = FilterEditText(FUi->edtBegDeedNbr);
  c.EndDeedNbr = FilterEditText(FUi->edtEndDeedNbr);
  c.Veteran = FUi->cbVeteran->isChecked();
  c.OccResident = FUi->ckbOccResident->isChecked();
  c.Resident = FUi->cbResident->isChecked();
  c.CasketVaultList = FUi->frameCasketVaults->SelectedKeyValues();
  c.BranchesList = FUi->frameBranches->SelectedKeyValues();
  c.ErasList = FUi->frameEras->SelectedKeyValues();
  c.BurialTypesList = FUi->frameBurialTypes->SelectedKeyValues();
  c.OccCauseofDeath = FUi->edtCauseofDeath->currentText().toStdString();
  c.ServiceItemsList = FUi->frameServiceItems->SelectedKeyValues();
  c.Paid = YesNoAllOf(FUi->rgPaid);
  c.Active = YesNoAllOf(FUi->rgActive);
  c.PurchasePlanList = FUi->framePurchasePlans->SelectedKeyValues();
  c.MemorialCompanyList = FUi->frameMemComp->SelectedKeyValues();
  c.PerpCarePlanList = FUi->framePerpCare->SelectedKeyValues();
  c.MemorialTypesList = FUi->frameMemTypes->SelectedKeyValues();
  c.Manufacturer = FilterEditText(FUi->edtManufacturer);
  c.Material = FilterEditText(FUi->edtMaterial);
  c.BeginDatePlaced = FUi->edtBeginDatePlaced->Date();
  c.EndDatePlaced = FUi->edtEndDatePlaced->Date();
  c.BeginPurchaseDate = FUi->edtBeginPurchDate->Date();
  c.EndPurchaseDate = FUi->edtEndPurchDate->Date();
  c.BeginPaymentDate = FUi->edtBeginPayDate->Date();
  c.EndPaymentDate = FUi->edtEndPayDate->Date();
  c.GraveUDFSQL = FUi->frameUDFGeneral->GetSQL();
  c.DeedUDFSQL = FUi->frameUDFDeed->GetSQL();
  c.OccUDFSQL = FUi->frameUDFOcc->GetSQL();
  // A reference into the criteria, so the notes frame fills the caller's object directly. The join
  // flag is set after Clear(), which could otherwise undo it.
  TQVNoteSearchCriteria& notes = *c.NoteSearchCriteria();
  notes.Clear();
  notes.DoGraveJoin = true;
  FUi->frameNotes->SaveFilterInformation(notes);
  output.QVPrintNoteOptions = notes.QVPrintNoteOptions;
  // GraveCountOfNotes sets this pointer to null, so counting never writes to the caller's map
  // information.
  if (FInput.MappingInfo != nullptr) FillMappingInfo(*FInput.MappingInfo);
}

void TQVGravesFilterForm::LoadSortByFields() {
  TQVTabbedFilterForm::LoadSortByFields();
  static constexpr std::pair<const char*, const char*> kSorts[] = {
      {"Location", kLocationKey},
      {"Date of Status", "DateofStatus"},
      {"Status", "statusname"},
      {"Deed Number", "CERTIFICATENBRPACKED"}};
  zin::TIncCombo* first = SortCombo(1);
  first->Clear();
  for (const auto& [item, key] : kSorts) first->AddItemValuePair(item, key);
  // Not cleared, unlike the first box: entries the base class put there stay, ahead of these.
  zin::TIncCombo* second = SortCombo(2);
  for (const auto& [item, key] : kSorts) second->AddItemValuePair(item, key);
}

// Lists are written twice, as names for people to read and as ids. RestoreExtraValues takes the
// ids, so a renamed status or type is still found again.
void TQVGravesFilterForm::AddDescriptionLines() {
  rtl::TStringList& lines = shScreenContents;
  TQVCemeteryRangeFilterFrame* cem = FUi->frameCem;
  lines.Add("LEVEL1NAME=" + cem->Level1Name());
  lines.Add("CEMNAME=" + cem->CemName());
  lines.Add("BEGINLOCATION=" + cem->BeginLocation());
  lines.Add("ENDLOCATION=" + cem->EndLocation());
  lines.Add("GRAVESTATUSNAMES=" + FUi->frameStatus->SelectedItemsNoQuote());
  lines.Add("GRAVETYPES=" + FUi->frameSiteTypes->SelectedItemsNoQuote());
  lines.Add("STATUSIDS=" + FUi->frameStatus->SelectedKeyValues());
  lines.Add("SITETYPEIDS=" + FUi->frameSiteTypes->SelectedKeyValues());
  lines.Add("CMBCOLOR=" + SelectedColorText());
  const std::pair<const char*, std::string> optional_lines[] = {
      {"CMBMARKERSIZE=", FUi->cmbMarkerSize->currentText().toStdString()},
      {"EDTMARKERCAPTION=", FilterEditText(FUi->edtMarkerCaption)},
      {"CMBMAPNAME=", FUi->cmbMapName->currentText().toStdString()}};
  // A blank entry gets no line, and on restoring a missing line leaves the control as it is.
  for (const auto& [name, value] : optional_lines)
    if (!rtl::Trim(value).empty()) lines.Add(name + value);
  const std::tuple<const char*, const char*, zin::TZinListBoxFilterFrame*> lists[] = {
      {"CASKETVAULTNAMES=", "CASKETVAULTIDS=", FUi->frameCasketVaults},
      {"BRANCHNAMES=", "BRANCHESIDS=", FUi->frameBranches},
      {"ERAS=", "ERAIDS=", FUi->frameEras},
      {"BURIALTYPENAMES=", "BURIALTYPEIDS=", FUi->frameBurialTypes}};
  for (const auto& [names, ids, frame] : lists) {
    lines.Add(names + frame->SelectedItemsNoQuote());
    lines.Add(ids + frame->SelectedKeyValues());
  }
  // Set by name rather than added, so that a line already present under that name is replaced and
  // not doubled.
  lines.SetValues("LBSPLANS", FUi->frameServiceItems->SelectedKeyValues());
  lines.SetValues("SPLANNAMES", FUi->frameServiceItems->SelectedItemsNoQuote());
  const std::tuple<const char*, const char*, zin::TZinListBoxFilterFrame*> care[] = {
      {"PURCHPLANNAMES=", "PURCHASEPLANIDS=", FUi->framePurchasePlans},
      {"MEMORIALCMPY=", "MEMCOMPIDS=", FUi->frameMemComp},
      {"PERPCAREPLANS=", "PERPCAREIDS=", FUi->framePerpCare},
      {"MEMORIALTYPES=", "MEMTYPEIDS=", FUi->frameMemTypes}};
  for (const auto& [names, ids, frame] : care) {
    lines.Add(names + frame->SelectedItemsNoQuote());
    lines.Add(ids + frame->SelectedKeyValues());
  }
  FUi->frameNotes->GetSpecificControlsValues(lines);
}

void TQVGravesFilterForm::GetScreenContentsText(std::string& text) {
  TQVTabbedFilterForm::GetScreenContentsText(text);
  // The frames add their lines after the base class has built its own, so the text from the base
  // is incomplete and gets encoded anew at the end.
  FUi->frameCem->SaveUIToStringHolder(shScreenContents);
  FUi->frameUDFGeneral->SaveUIToStringHolder(shScreenContents);
  FUi->frameUDFDeed->SaveUIToStringHolder(shScreenContents);
  FUi->frameUDFOcc->SaveUIToStringHolder(shScreenContents);
  text = zin::UrlEncodeList(shScreenContents);
}

void TQVGravesFilterForm::ApplyScreenContents() {
  TQVTabbedFilterForm::ApplyScreenContents();
  // Read before the cemetery frame is filled, since a change of cemetery reloads the map names and
  // would lose the restored choice.
  const std::string map_name = FUi->cmbMapName->currentText().toStdString();
  FUi->frameCem->SaveStringHoldertoUI(shScreenContents);
  FUi->frameUDFGeneral->SaveStringHoldertoUI(shScreenContents);
  FUi->frameUDFDeed->SaveStringHoldertoUI(shScreenContents);
  FUi->frameUDFOcc->SaveStringHoldertoUI(shScreenContents);
  SelectMapName(map_name);
}

void TQVGravesFilterForm::RestoreExtraValues() {
  TQVTabbedFilterForm::RestoreExtraValues();
  const rtl::TStringList& lines = shScreenContents;
  FUi->frameStatus->SetSelectedKeyValues(lines.Values("STATUSIDS"));
  FUi->frameSiteTypes->SetSelectedKeyValues(lines.Values("SITETYPEIDS"));
  if (const std::string color = lines.Values("CMBCOLOR"); !color.empty())
    SelectColor(FilterTextToColor(color));
  if (const std::string size = lines.Values("CMBMARKERSIZE"); !rtl::Trim(size).empty())
    FUi->cmbMarkerSize->setEditText(QString::fromStdString(size));
  if (const std::string caption = lines.Values("EDTMARKERCAPTION"); !rtl::Trim(caption).empty())
    FUi->edtMarkerCaption->setText(QString::fromStdString(caption));
  if (const std::string map = lines.Values("CMBMAPNAME"); !rtl::Trim(map).empty()) {
    // The list must hold the maps of the restored cemetery before a title can be found in it.
    LoadMapNames();
    SelectMapName(map);
  }
  if (const std::string plans = lines.Values("LBSPLANS"); !plans.empty()) {
    FUi->frameServiceItems->SetInitialStates();
    FUi->frameServiceItems->SetSelectedKeyValues(plans);
  }
  // Repeated here because LoadMapNames may just have enabled the map option again.
  HasMapsCheck();
  const std::pair<const char*, zin::TZinListBoxFilterFrame*> lists[] = {
      {"CASKETVAULTIDS", FUi->frameCasketVaults},
      {"BRANCHESIDS", FUi->frameBranches},
      {"ERAIDS", FUi->frameEras},
      {"BURIALTYPEIDS", FUi->frameBurialTypes},
      {"LBSPLANS", FUi->frameServiceItems},
      {"PURCHASEPLANIDS", FUi->framePurchasePlans},
      {"MEMCOMPIDS", FUi->frameMemComp},
      {"PERPCAREIDS", FUi->framePerpCare},
      {"MEMTYPEIDS", FUi->frameMemTypes}};
  // A filter without one of these lines passes an empty text, so the frame doesn't keep the ids of
  // an earlier filter unnoticed.
  for (const auto& [name, frame] : lists) frame->SetSelectedKeyValues(lines.Values(name));
  FUi->frameNotes->SetSpecificControlsValues(lines);
}

void TQVGravesFilterForm::RestoreFilter(const std::string& name) {
  // Without the guard the frame could put the primary cemetery in place of the one the filter
  // names. If restoring throws, the destructor switches the behaviour back on.
  PrimaryCemeteryOffGuard primary_off({FUi->frameCem});
  TQVTabbedFilterForm::RestoreFilter(name);
  const std::string map_name = FUi->cmbMapName->currentText().toStdString();
  FUi->frameCem->Refresh();
  LoadMapNames();
  HasMapsCheck();
  primary_off.Restore();
  // Comes last, after the refresh and the reload, because either can change which map is selected.
  SelectMapName(map_name);
}

bool TQVGravesFilterForm::DeleteFilter(const std::string& name) {
  const bool deleted = TQVTabbedFilterForm::DeleteFilter(name);
  // A filter that wasn't deleted leaves the entries on screen untouched.
  if (deleted) {
    SetDefaults();
    FUi->frameCem->Refresh();
  }
  return deleted;
}

void TQVGravesFilterForm::SetDefaults() {
  TQVTabbedFilterForm::SetDefaults();
  SelectColor(QColor(Qt::red));
  FUi->cmbMarkerSize->setEditText("8");
  // Has to come before SetInitialStates, which puts the frame into its starting state with this
  // setting.
  FUi->frameCem->SetDefaultToPrimary(FDefaultToPrimaryCem);
  FUi->frameCem->SetInitialStates();
  for (zin::TZinListBoxFilterFrame* frame :
       {FUi->frameStatus, FUi->frameSiteTypes, FUi->frameBranches, FUi->frameEras,
        FUi->frameBurialTypes, FUi->frameCasketVaults, FUi->frameServiceItems,
        FUi->framePurchasePlans, FUi->frameMemComp, FUi->framePerpCare, FUi->frameMemTypes})
    frame->SetInitialStates();
  // Index 2 is All in both groups, so neither narrows the search.
  FUi->rgActive->SetItemIndex(2);
  FUi->rgPaid->SetItemIndex(2);
  FUi->frameNotes->SetInitialStates();
}

// Counts the graves the present entries would find, by building full criteria into a local output.
// FInput and the table name are changed for that time and put back on success and on failure
// alike; a report form goes from "cemplot" to "qv_list_cemplot" and back.
int TQVGravesFilterForm::GraveCountOfNotes() {
  TGraveOutputOptions output;
  const TGraveInputOptions saved = FInput;
  const std::string udf_table = FUi->frameUDFGeneral->TableNameForSQL();
  // The count reads the list view, so the grave fields must name it, also
  // when the dialog was opened for a report.
  FInput.IsReport = false;
  FInput.MappingInfo = nullptr;
  FUi->frameUDFGeneral->SetTableNameForSQL("qv_list_cemplot");
  try {
    FillOutputOptions(output);
  } catch (...) {
    // Without this, a failed count would leave a report dialog building its later criteria for the
    // list view.
    FInput = saved;
    FUi->frameUDFGeneral->SetTableNameForSQL(udf_table);
    throw;
  }
  FInput = saved;
  FUi->frameUDFGeneral->SetTableNameForSQL(udf_table);
  // The criteria already hold their finished SQL parts, so the settings can be put back before the
  // count runs.
  return output.SearchCriteria.RecordCountIs(&Store());
}

// Returning false keeps the dialog open with its entries. The cheap check of the names comes
// first, the count in the database second.
bool TQVGravesFilterForm::CanCloseWithOk() {
  for (const QLineEdit* edit : {FUi->edtOccBegLastName, FUi->edtOccEndLastName,
                                FUi->edtOccBegFirstName, FUi->edtOccEndFirstName}) {
    const std::string name = rtl::Trim(FilterEditText(edit));
    // Characters, not bytes: "Öz" is a short name too.
    if (name.empty() || zin::CharCount(name) >= 3) continue;
    if (zin::ShowOptionalMessageDialog(
            "Filtering for an occupant name fewer than 3 characters could result in a long wait "
            "for the results to be found.  Do you want to continue with this filter?",
            TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0, zin::mrYes,
            "NAME_LENGTH_WARNING") != zin::mrYes)
      return false;
    // One yes covers all four name fields, so the person isn't asked again for the next short
    // name.
    break;
  }
  // Without a note filter the count is skipped, which spares the query.
  if (!FUi->frameNotes->AnyNoteFilterEntered()) return true;
  return NoteSearchMayGoOn(GraveCountOfNotes());
}

// Anything but OK returns false and leaves the output and the caller's map information as they
// were, even if an earlier OK was turned down by CanCloseWithOk.
bool ShowGravesFilter(const TGraveInputOptions& input, TGraveOutputOptions& output,
                      TStorage* store) {
  TQVGravesFilterForm form(nullptr, store);
  form.ApplyInputOptions(input);
  if (form.ShowModal() != zin::mrOk) return false;
  form.FillOutputOptions(output);
  return true;
}

}  // namespace cem
