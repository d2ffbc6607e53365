/*
 * Keeps the occupants grid, the two remembered lists and the store's working cache in step for one
 * grave. The grave's rules and the grid view have to be set first; loading then shows the database
 * rows, followed by the occupants still pending in the cache. A name typed into a row goes through
 * the form callback, and the confirmed answer becomes a cache row, a grid row and an entry in
 * FOccNames and FOccIDs, where the focused row's index later finds it again. FOccIDNbr carries the
 * occupancy number from a load or from the first new occupant to later ones, and SaveData hands it
 * to the grave.
 */
#include "cem/ui/graves/QVMGWLoadSaveOccupantsUnit.h"

#include <QTableView>
#include <array>
#include <climits>
#include <functional>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemoccWithAlertsModels.h"
#include "cem/ddl/CemoccWithAlertsStore.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMGraveGridsData.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/QVNewOccupantRows.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/graves/QVMGWGeneralGrids.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinStringsUrl.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

std::string DateText(rtl::TDateTime value) {
  // Both the zero date and the blank date mean "no date" in these columns.
  if (value == 0 || value == zin::kBlankDate) return {};
  return rtl::DateToStr(value);
}

// Case and surrounding blanks do not matter: " true " and "t" are true. Everything else is false,
// including "Y", "1" and empty text.
bool BoolValue(const std::string& text) {
  const std::string upper = rtl::UpperCase(rtl::Trim(text));
  return upper == "T" || upper == "TRUE";
}

// Text that is no whole number, blank text included, becomes 0 instead of raising, so a code box
// left empty stores 0.
std::int32_t KeyValue(const std::string& text) { return rtl::StrToIntDef(rtl::Trim(text), 0); }

rtl::TDateTime DateValue(const std::string& text) { return zin::StrToDateBlank(rtl::Trim(text)); }

// How one line of the form's values reaches the new occupant.
struct OccValue {
  // The control's name, looked up among the form's NAME=value lines.
  std::string name;
  // Gets the value as raw text; each entry does its own conversion before it calls the occupant's
  // setter.
  std::function<void(TCEMoc&, const std::string&)> set;
};

// T is deduced from the setter, so any setter whose parameter can be made from a std::string fits
// without a cast. The setter is a base class member, which can be called on a TCEMoc because that
// class derives from TCustomCemocc.
template <class T>
OccValue Text(std::string name, void (TCustomCemocc::*setter)(const T&)) {
  return {std::move(name),
          [setter](TCEMoc& occ, const std::string& value) { (occ.*setter)(value); }};
}

OccValue Key(std::string name, void (TCustomCemocc::*setter)(std::int32_t)) {
  return {std::move(name),
          [setter](TCEMoc& occ, const std::string& value) { (occ.*setter)(KeyValue(value)); }};
}

OccValue Date(std::string name, void (TCustomCemocc::*setter)(rtl::TDateTime)) {
  return {std::move(name),
          [setter](TCEMoc& occ, const std::string& value) { (occ.*setter)(DateValue(value)); }};
}

// The class is a template parameter because the yes/no setters come from more than one class: most
// belong to CEMocColumns, the veteran one to TCEMoc.
template <class Class>
OccValue Flag(std::string name, void (Class::*setter)(bool)) {
  return {std::move(name),
          [setter](TCEMoc& occ, const std::string& value) { (occ.*setter)(BoolValue(value)); }};
}

OccValue Money(std::string name, void (TCustomCemocc::*setter)(rtl::Currency)) {
  return {std::move(name), [setter](TCEMoc& occ, const std::string& value) {
            (occ.*setter)(zin::CurrencyTextToCurr(value));
          }};
}

// The table is built once, on the first call, and later calls return the same vector.
// AddOccupantThroughForm walks it from front to back, so the order of the entries is the order in
// which the setters run.
const std::vector<OccValue>& OccValues() {
  static const std::vector<OccValue> values = [] {
    using C = TCustomCemocc;
    // Entries written as lambdas call a setter that takes the text as it is, or one that needs its
    // own conversion. The burial date, for example, is handed over unparsed, unlike the dates made
    // with Date.
    std::vector<OccValue> v = {
        Text("edtOcclname", &C::SetOcclname),
        Text("edtOccfname", &C::SetOccfname),
        Text("edtOccTitle", &C::SetOcctitle),
        Text("edtSuffix", &C::SetSuffix),
        {"edtIntermentNumberStr",
         [](TCEMoc& o, const std::string& s) { o.SetIntermentNumberStr(s); }},
        {"edtAge", [](TCEMoc& o, const std::string& s) { o.SetAgeStr(s); }},
        {"cbSex", [](TCEMoc& o, const std::string& s) { o.SetSexStr(s); }},
        Date("edtOccDodStr", &C::SetOccdod),
        Flag("ckbDateofDeathEst", &CEMocColumns::SetDateofDeathEst),
        Flag("CKBVETERAN", &TCEMoc::SetIsVeteran),
        Flag("CKBRESIDENT", &CEMocColumns::SetIsResident),
        Flag("CKBINDIGENT", &CEMocColumns::SetIsIndegent),
        Key("cbServicebranchcode", &C::SetServicebranchcode),
        Text("cbOccera", &C::SetOccera),
        Text("edtOccdeathcertnbr", &C::SetOccdeathcertnbr),
        Text("edtOccburialpermitnbr", &C::SetOccburialpermitnbr),
        Text("edtOcctranspermitnbr", &C::SetOcctranspermitnbr),
        {"edtOccdateofburialStr", [](TCEMoc& o, const std::string& s) { o.SetDateofBurial(s); }},
        Flag("ckbDateofBurialEst", &CEMocColumns::SetDateofBurialEst),
        Key("cbBurialtypecode", &C::SetBurialtypecode),
        Key("cbCvtypecode", &C::SetCvtypecode),
        Text("cbOccsexton", &C::SetOccsexton),
        Text("cbOcccauseofdeath", &C::SetOcccauseofdeath),
        Text("edtOccplaceofdeath", &C::SetOccplaceofdeath),
        Text("cbOccrelationtoowner", &C::SetOccrelationtoowner),
        Key("cbEthnicbgcode", &C::SetEthnicbgcode),
        Key("cbFaithestcode", &C::SetFaithestcode),
        Key("cbFuneralhomecode", &C::SetFuneralhomecode),
        Money("edtOpeningCost", &C::SetOpeningCost),
        Money("edtClosingCost", &C::SetClosingCost),
        Date("edtCremationDateStr", &C::SetCremationDate),
        {"ckbCreationDateIsEst",
         [](TCEMoc& o, const std::string& s) { o.SetCremationDateEst(BoolValue(s) ? "Y" : "N"); }},
        {"edtOnlineMemorialPage",
         [](TCEMoc& o, const std::string& s) { o.SetOnlineMemorialPage(s); }},
        Text("EDTOCCFORMERNAME", &C::SetOccformername),
        Text("EDTOCCFORMERNAMESUFFIX", &C::SetOccformernamesuffix),
        Text("EDTOCCPLACEOFBIRTH", &C::SetOccplaceofbirth),
        Text("EDTOCCBIRTHSTATE", &C::SetOccbirthstate),
        Date("EDTOCCDOBSTR", &C::SetOccdob),
        Flag("CKBDATEOFBIRTHEST", &CEMocColumns::SetDateofBirthEst),
        Text("EDTOCCFORMERADDR1", &C::SetOccformeraddr1),
        Text("EDTOCCFORMERADDR2", &C::SetOccformeraddr2),
        Text("EDTOCCFORMERCITY", &C::SetOccformercity),
        Text("EDTOCCFORMERSTATE", &C::SetOccformerstate),
        Text("EDTOCCFORMERZIPCODE", &C::SetOccformerzipcode),
        Text("EDTOCCMOTHERSMAIDENNAME", &C::SetOccmothersmaidenname),
        Text("EDTOCCMOTHERSMOTHER", &C::SetOccmothersmother),
        Text("EDTOCCMOTHERSFATHER", &C::SetOccmothersfather),
        Text("EDTOCCFATHERSNAME", &C::SetOccfathersname),
        Text("EDTOCCFATHERSMOTHER", &C::SetOccfathersmother),
        Text("EDTOCCFATHERSFATHER", &C::SetOccfathersfather),
        Text("EDTOCCSPOUSE", &C::SetOccspouse),
        Text("MEMOCCCHILDREN", &C::SetOccchildren),
        Text("MEMOCCSIBLINGS", &C::SetOccsiblings),
        Text("MEMRELATIVES", &C::SetRelatives),
        Text("MEMGENEALOGYNOTES", &C::SetGenealogyNotes),
    };
    // The element type of each array is deduced, which works only while its eight setters have the
    // same signature. A setter with another parameter type would stop the array from compiling.
    const std::array uda = {&C::SetUda1, &C::SetUda2, &C::SetUda3, &C::SetUda4,
                            &C::SetUda5, &C::SetUda6, &C::SetUda7, &C::SetUda8};
    const std::array udn = {&C::SetUdn1, &C::SetUdn2, &C::SetUdn3, &C::SetUdn4,
                            &C::SetUdn5, &C::SetUdn6, &C::SetUdn7, &C::SetUdn8};
    const std::array udd_est = {&CEMocColumns::SetUdd1EstBool, &CEMocColumns::SetUdd2EstBool,
                                &CEMocColumns::SetUdd3EstBool, &CEMocColumns::SetUdd4EstBool,
                                &CEMocColumns::SetUdd5EstBool, &CEMocColumns::SetUdd6EstBool,
                                &CEMocColumns::SetUdd7EstBool, &CEMocColumns::SetUdd8EstBool};
    // Field numbers run from 1 and array places from 0, so n = 3 uses place 2 and adds CBUDA3,
    // CBUDN3, EDTUDD3 and CKBUDD3ESTBOOL.
    for (int n = 1; n <= 8; ++n) {
      const std::string digit = std::to_string(n);
      const auto at = static_cast<std::size_t>(n - 1);
      v.push_back(Text("CBUDA" + digit, uda[at]));
      v.push_back(Text("CBUDN" + digit, udn[at]));
      // This setter takes the field number as an argument. It is captured by value because the
      // lambda runs long after the loop variable is gone.
      v.push_back({"EDTUDD" + digit,
                   [n](TCEMoc& o, const std::string& s) { o.SetUddStr(n, DateValue(s)); }});
      v.push_back(Flag("CKBUDD" + digit + "ESTBOOL", udd_est[at]));
    }
    return v;
  }();
  return values;
}

}  // namespace

// Used for occupants in the working cache, just added or still pending; both callers fill in the
// alert cell themselves. The code, id and level cells hold the same three parts that OccupantKey
// joins.
TQVMGWLoadSaveOccupantsExec::NewRow TQVMGWLoadSaveOccupantsExec::RowOf(const TCEMoc& occupant) {
  NewRow values;
  values.cells[kOccName] = occupant.GetOccSortName();
  values.cells[1] = occupant.GetDateofBurial();
  values.cells[kOccLevelCaption] = occupant.GetOccLevelDescr();
  values.cells[3] = occupant.GetBurialTypeName();
  values.cells[4] = occupant.GetOccrelationtoowner();
  values.cells[5] = DateText(occupant.GetOccdob());
  values.cells[6] = DateText(occupant.GetOccdod());
  values.cells[kOccCemCode] = occupant.GetOcccemcode();
  values.cells[kOccIdNbr] = rtl::IntToStr(occupant.GetOccidnbr());
  values.cells[kOccLevel] = rtl::IntToStr(occupant.GetOcclevel());
  return values;
}

// Constructor and destructor are defined here because the header only forward-declares
// TCemPlotPKInfo, and the unique_ptr member needs the complete type to destroy it.
TQVNewOccupantEntry::TQVNewOccupantEntry() = default;
TQVNewOccupantEntry::~TQVNewOccupantEntry() = default;

// SplitOccupantKey reads the parts by position, so their order here must not change without
// changing it there too.
std::string OccupantKey(const std::string& cem_code, std::int32_t occ_id_nbr,
                        std::int32_t occ_level) {
  rtl::TStringList parts;
  parts.Add(cem_code);
  parts.Add(rtl::IntToStr(occ_id_nbr));
  parts.Add(rtl::IntToStr(occ_level));
  return zin::UrlEncodeList(parts);
}

void SplitOccupantKey(const std::string& key, std::string& cem_code, std::int32_t& occ_id_nbr,
                      std::int32_t& occ_level) {
  rtl::TStringList parts;
  zin::UrlDecodeList(key, parts);
  // A short key is accepted: a missing code becomes empty and a missing or non-numeric number
  // becomes 0. A key holding only "A" gives "A", 0 and 0.
  cem_code = parts.Count() > 0 ? parts[0] : std::string();
  occ_id_nbr = parts.Count() > 1 ? rtl::StrToIntDef(parts[1], 0) : 0;
  occ_level = parts.Count() > 2 ? rtl::StrToIntDef(parts[2], 0) : 0;
}

TQVMGWLoadSaveOccupantsExec::TQVMGWLoadSaveOccupantsExec() {
  try {
    FAutoAssignOccupantLevel = RulesOption().GetAutoAssignOccupantLevel();
  } catch (const rtl::Exception&) {
    // No options row to read (the store is not open yet): the frame sets the
    // option again once the options are known.
    FAutoAssignOccupantLevel = false;
  }
}

TQVMGWLoadSaveOccupantsExec::~TQVMGWLoadSaveOccupantsExec() = default;

// Database rows come first and pending ones after them, so one index, FLastOccLoaded, is enough to
// divide the fixed rows from the editable ones.
void TQVMGWLoadSaveOccupantsExec::LoadData() {
  if (FBo == nullptr || FBo->CEMGrave() == nullptr || FOccGridView == nullptr) return;
  QTableView& view = *FOccGridView;
  const TCEMGrave& grave = *FBo->CEMGrave();
  // Only a grave that is already shown with at least one row is skipped. An empty grid is read
  // again on each call, even for the same grave.
  if (grave.GetPlotId() == FOldPlotId && GridRecordCount(view) > 0) return;
  SetGridRecordCount(view, 0);
  FLastOccLoaded = 0;
  // These must not survive from the grave shown before: AddOccupantThroughForm uses a positive
  // FOccIDNbr for a grave without a number of its own, and would put the new occupant into the
  // other grave's occupancy.
  FCemCode.clear();
  FOccIDNbr = 0;
  // The page size of INT_MAX makes the first page hold all matching rows, so no further page has
  // to be fetched.
  TCemoccWithAlerts* rows =
      TCemoccWithAlerts_ByCreateFirstPage(StoreOf(grave), INT_MAX,
                                          "OccCemCode = " + zin::SqlQuote(grave.GetCode()) +
                                              " and OccIDNbr = " + zin::SqlInt(grave.GetOccidnbr()),
                                          "occcemcode, occidnbr, occLevelDescription");
  FOccNames.Clear();
  FOccIDs.Clear();
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    const TCustomCemoccWithAlert& row = *rows->GetItem(i);
    // Number 0 means that there is no occupancy. For a grave without a number the query asks for
    // 0, and this check keeps any rows stored under 0 from being shown as its occupants.
    if (row.GetOccidnbr() == 0) continue;
    // The grave counts as loaded only once a row has passed the check above.
    FOldPlotId = grave.GetPlotId();
    // An occupant stored without an occupant id (older data) still shows
    // its name; only a row without any name part shows none.
    const bool nameless =
        rtl::Trim(row.GetOcclname() + row.GetOccfname() + row.GetOcctitle() + row.GetSuffix())
            .empty();
    // The sort name is built only when at least one of the four name parts has text, so a nameless
    // row gets an empty cell.
    const std::string sort_name =
        nameless ? std::string()
                 : TQVNameAddrParserExec::SortNameIs(row.GetOccfname(), row.GetSuffix(),
                                                     row.GetOcclname(), row.GetOcctitle());
    NewRow values;
    values.cells[kOccName] = sort_name;
    values.cells[1] = DateText(row.GetOccdateofburial());
    values.cells[kOccLevelCaption] = zin::StripLeadingZerosNA(row.GetOccleveldescription());
    values.cells[3] = row.GetBurialtypename();
    values.cells[4] = row.GetOccrelationtoowner();
    values.cells[5] = DateText(row.GetOccdob());
    values.cells[6] = DateText(row.GetOccdod());
    // The cell holds "1" for an occupant with at least one alert and "2" for one without.
    values.cells[kOccAlert] = row.GetAlertCount() > 0 ? "1" : "2";
    values.cells[kOccCemCode] = row.GetOcccemcode();
    values.cells[kOccIdNbr] = rtl::IntToStr(row.GetOccidnbr());
    values.cells[kOccLevel] = rtl::IntToStr(row.GetOcclevel());
    WriteRow(AppendGridRecord(view), values);
    FCemCode = row.GetOcccemcode();
    FOccIDNbr = row.GetOccidnbr();
    // Only database rows are counted. After three of them, rows 0 to 2 are fixed and
    // FLastOccLoaded is 3, the index of the first editable row.
    ++FLastOccLoaded;
    FOccNames.Add(sort_name);
    // Name and key are added together with the grid row, so that the same index finds all three in
    // AddNewOccupant.
    FOccIDs.Add(OccupantKey(row.GetOcccemcode(), row.GetOccidnbr(), row.GetOcclevel()));
  }
  // Occupants added since the last save are not in the database yet; after
  // a save the database refused they are still pending, and the grid shows
  // them again, editable, so that the person can correct them.
  for (TCustomCemocc* pending :
       NewOccupantsOf(StoreOf(grave), grave.GetCode(), grave.GetOccidnbr())) {
    const auto* occupant = dynamic_cast<const TCEMoc*>(pending);
    if (occupant == nullptr) continue;
    NewRow values = RowOf(*occupant);
    values.cells[kOccAlert] = "2";
    WriteRow(AppendGridRecord(view), values);
    // FLastOccLoaded is left alone here, which is what keeps the pending rows editable. The
    // occupancy number is taken over, so a further new occupant joins the same occupancy when the
    // grave has no number yet.
    FCemCode = occupant->GetOcccemcode();
    FOccIDNbr = occupant->GetOccidnbr();
    FOccNames.Add(values.cells[kOccName]);
    FOccIDs.Add(
        OccupantKey(occupant->GetOcccemcode(), occupant->GetOccidnbr(), occupant->GetOcclevel()));
  }
}

// The value -1 stands for no grave loaded and gets past the check for an unchanged plot. The grid
// is filled again at once, not at some later load.
void TQVMGWLoadSaveOccupantsExec::Reload() {
  FOldPlotId = -1;
  LoadData();
}

// Only the occupancy number is passed on here. The new occupants have been in the working cache
// since AddOccupantThroughForm put them there.
void TQVMGWLoadSaveOccupantsExec::SaveData() {
  ZIN_ASSERT(FBo != nullptr && FBo->CEMGrave() != nullptr,
             "The occupants need the grave (QVMGWLoadSaveOccupantsUnit)");
  FBo->CEMGrave()->SetOccidnbr(FOccIDNbr);
}

// With the rules gone, LoadData returns without touching the grid until SetBO supplies new ones.
void TQVMGWLoadSaveOccupantsExec::ClearOldBO() {
  FOldPlotId = -1;
  FBo = nullptr;
}

void TQVMGWLoadSaveOccupantsExec::DeleteBlankRows() {
  if (FOccGridView == nullptr) return;
  QTableView& view = *FOccGridView;
  // Runs from the last row to the first, because deleting a row shifts only the rows after it, and
  // those have been looked at already.
  for (int i = GridRecordCount(view) - 1; i >= 0; --i) {
    if (rtl::Trim(GridCellText(view, i, kOccName)).empty()) DeleteGridRecord(view, i);
  }
}

void TQVMGWLoadSaveOccupantsExec::WriteRow(int row, const NewRow& values) {
  if (FOccGridView == nullptr) return;
  // The bound is the size of NewRow::cells, so both have to change together.
  for (int column = 0; column < 11; ++column) {
    SetGridCell(*FOccGridView, row, column, values.cells[column]);
  }
}

// A blank name restores the old one, a name already known changes nothing, and any other name
// opens the form. A cancelled form raises EAbort out of this method, so the lines after the call
// do not run.
void TQVMGWLoadSaveOccupantsExec::AddNewOccupant(std::string& display_value) {
  ZIN_ASSERT(FOccGridView != nullptr, "The occupants need their grid (QVMGWLoadSaveOccupantsUnit)");
  const int focused = GridFocusedRecord(*FOccGridView);
  if (rtl::Trim(display_value).empty()) {
    // A row's name cannot be blanked: the name it had comes back.
    if (focused >= 0 && focused < FOccNames.Count()) display_value = FOccNames[focused];
    return;
  }
  // A name already remembered for some row counts as no change, so leaving a cell as it was does
  // not open the form.
  if (FOccNames.IndexOf(display_value) >= 0) return;
  const int r = focused;
  // An index inside the list means that the row already stands for an occupant. With three
  // remembered names, row 1 is a replacement, while row 3, the one just after them, is an
  // addition.
  if (r >= 0 && r < FOccNames.Count()) {
    // A new name in a row added since the load replaces the occupant added there.
    std::string code;
    std::int32_t id_nbr = 0;
    std::int32_t level = 0;
    SplitOccupantKey(FOccIDs[r], code, id_nbr, level);
    bool replace = true;
    // The question is asked only when a named occupant would be lost; a remembered row with an
    // empty name is replaced without it.
    if (!rtl::Trim(FOccNames[r]).empty()) {
      replace =
          zin::ShowMessageDialog(kReplaceOccupantMsg, zin::TMsgDlgType::mtConfirmation,
                                 {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) == zin::mrYes;
    }
    if (!replace) {
      // The old name goes back into both the grid cell and the caller's text, so that the two
      // agree after a "No".
      SetGridCell(*FOccGridView, r, kOccName, FOccNames[r]);
      display_value = FOccNames[r];
      return;
    }
    ZIN_ASSERT(FBo != nullptr, "The occupants need the grave (QVMGWLoadSaveOccupantsUnit)");
    // The old occupant leaves the cache before the new level is worked out. If it held the highest
    // level, say 3, its replacement gets 3 again instead of 4.
    DropNewOccupant(StoreOf(*FBo->CEMGrave()), code, id_nbr, level);
    WriteRow(r, AddOccupantThroughForm(display_value, r));
  } else {
    WriteRow(r, AddOccupantThroughForm(display_value, r));
  }
  // The row just written stays editable, as do the rows after it, while those before it count as
  // fixed. Without a focused row the limit stays where it was.
  if (r >= 0) FLastOccLoaded = r;
}

// Nothing is added to the cache until the form has been confirmed. After that the order matters:
// the key comes first, then the form's values, and last the notes and the grid row, which read
// what was set before.
TQVMGWLoadSaveOccupantsExec::NewRow TQVMGWLoadSaveOccupantsExec::AddOccupantThroughForm(
    std::string& display_value, int focused_row) {
  ZIN_ASSERT(FBo != nullptr && FBo->CEMGrave() != nullptr,
             "A new occupant needs the grave (QVMGWLoadSaveOccupantsUnit)");
  TCEMGrave& grave = *FBo->CEMGrave();
  TStorage& store = StoreOf(grave);

  TQVNewOccupantEntry entry;
  entry.NameToAdd = display_value;
  if (FOccGridView != nullptr) {
    // The captions are taken from the grid, not from the database, so the form also learns the
    // levels of occupants that are not saved yet.
    for (int i = 0; i < GridRecordCount(*FOccGridView); ++i) {
      entry.ExistingOccLevels.Add(GridCellText(*FOccGridView, i, kOccLevelCaption));
    }
  }
  entry.ShowOtherPanels_In = true;
  entry.ShowDeedNbr_In = false;
  // The form's status is the status the grave is to have: a grave that has
  // one keeps it unless the person chooses another; only a grave without a
  // status is offered the options' default.
  const std::int32_t grave_status = grave.GetStatuscode();
  entry.GraveStatus = grave_status != 0 ? grave_status : RulesOption().GetDefaultGraveStatus();
  entry.CemPlotPkInfo =
      std::make_unique<TCemPlotPKInfo>(grave.GetCode(), grave.GetLevel1(), grave.GetLevel2(),
                                       grave.GetLevel3(), grave.GetLevel4(), grave.GetLevel5());
  // A missing form callback is treated like a cancelled form. The text is emptied before the
  // exception because the caller gets no return value to tell it what to show.
  if (!FShowForm || !FShowForm(entry)) {
    display_value.clear();
    throw rtl::EAbort("The new occupant has not been added.");
  }

  auto* occupant = dynamic_cast<TCEMoc*>(NeedCache(CemoccCache(store)).Add());
  ZIN_ASSERT(occupant != nullptr,
             "The occupant rules are not installed (QVMGWLoadSaveOccupantsUnit)");
  occupant->SetOcccemcode(grave.GetCode());
  FCemCode = grave.GetCode();
  occupant->SetCemocclevel1Dn(grave.GetLevel1());
  occupant->SetCemocclevel2Dn(grave.GetLevel2());
  occupant->SetCemocclevel3Dn(grave.GetLevel3());
  occupant->SetCemocclevel4Dn(grave.GetLevel4());
  occupant->SetCemocclevel5Dn(grave.GetLevel5());
  // The grave's own number wins, then one already held from an earlier occupant, and only then is
  // a new one drawn. If a grave without a number draws 51 for its first occupant, the second finds
  // 51 in FOccIDNbr and shares it.
  if (grave.GetOccidnbr() > 0) FOccIDNbr = grave.GetOccidnbr();
  if (FOccIDNbr == 0) FOccIDNbr = -1;
  if (FOccIDNbr < 0) FOccIDNbr = store.CemoccNewId(occupant->GetOcccemcode(), 1);
  occupant->SetOccidnbr(FOccIDNbr);
  // Drawn now and not at save, because the notes added below are attached to this id.
  occupant->SetOccupantId(store.GenID("cemocc_OCCUPANTIDS", 1));
  TCEMDataModule* module = CEMDataModule();
  ZIN_ASSERT(module != nullptr, "There is no cemetery data module (QVMGWLoadSaveOccupantsUnit)");
  // Needs the cemetery code and the occupancy number settled above. When the highest level in the
  // occupancy is 2, the new occupant gets 3.
  const std::int32_t level = module->MaxLevel(FCemCode, FOccIDNbr) + 1;
  occupant->SetOcclevel(level);

  // A control that has no line in the answer is skipped, so its field keeps the value it had. A
  // line with an empty value still reaches its setter.
  for (const OccValue& value : OccValues()) {
    const int index = entry.NewOccData.IndexOfName(value.name);
    if (index >= 0) value.set(*occupant, entry.NewOccData.ValueFromIndex(index));
  }
  // An occupant left without an interment number takes the next free one
  // of the cemetery (none when the options number no interments).
  if (rtl::Trim(occupant->GetIntermentNumberStr()).empty()) {
    occupant->SetIntermentNumberStr(NextIntermentNumber(store, FCemCode));
  }
  // With the option on, the description comes from the occupant itself and the one entered in the
  // form is not used.
  if (FAutoAssignOccupantLevel) {
    occupant->SetOccLevelDescr(occupant->GetOccLevelStr());
  } else {
    occupant->SetOccLevelDescr(entry.NewOccData.Values("edtOccLevelDescr"));
  }

  AddNewPersonNotes(store, entry.Notes, occupant->GetOccupantId(), 0);

  // The caller gets the sort name made from the form's values in place of the typed text, so the
  // cell and FOccNames hold the same name.
  display_value = occupant->GetOccSortName();
  NewRow values = RowOf(*occupant);
  values.cells[kOccAlert] = "2";

  const std::string key = OccupantKey(occupant->GetOcccemcode(), occupant->GetOccidnbr(), level);
  // A replaced occupant keeps its place in both lists; a new one goes to the end. Either way name
  // and key stay at the same index.
  if (focused_row < 0 || focused_row >= FOccNames.Count()) {
    FOccNames.Add(display_value);
    FOccIDs.Add(key);
  } else {
    FOccNames.SetStrings(focused_row, display_value);
    FOccIDs.SetStrings(focused_row, key);
  }
  // The grave is changed only for a real difference: status 4 returned as 4 is left alone, 0
  // returned as 2 is stored, and a returned 0 never clears an existing status.
  if (entry.GraveStatus != 0 && entry.GraveStatus != grave_status) {
    grave.SetStatuscode(entry.GraveStatus);
  }
  return values;
}

// Blank rows go first, so that the new row follows the named ones directly. The occupant's number
// is taken over, which makes SaveData pass it to the grave.
void TQVMGWLoadSaveOccupantsExec::UpdateGrid(const TCustomCemocc& occupant) {
  if (FOccGridView == nullptr) return;
  DeleteBlankRows();
  FOccIDNbr = occupant.GetOccidnbr();
  // The occupant may be a plain row without the rules class. Its sort name is then built from the
  // name parts, and its burial type name stays empty.
  const auto* rules = dynamic_cast<const TCEMoc*>(&occupant);
  const std::string sort_name =
      rules != nullptr
          ? rules->GetOccSortName()
          : TQVNameAddrParserExec::SortNameIs(occupant.GetOccfname(), occupant.GetSuffix(),
                                              occupant.GetOcclname(), occupant.GetOcctitle());
  FOccNames.Add(sort_name);
  FOccIDs.Add(
      OccupantKey(occupant.GetOcccemcode(), occupant.GetOccidnbr(), occupant.GetOcclevel()));
  NewRow values;
  values.cells[kOccName] = sort_name;
  values.cells[1] = DateText(occupant.GetOccdateofburial());
  values.cells[kOccLevelCaption] = zin::StripLeadingZerosNA(occupant.GetOccleveldescription());
  values.cells[3] = rules != nullptr ? rules->GetBurialTypeName() : std::string();
  values.cells[4] = occupant.GetOccrelationtoowner();
  values.cells[5] = DateText(occupant.GetOccdob());
  values.cells[6] = DateText(occupant.GetOccdod());
  values.cells[kOccAlert] = OccupantHasAlert(occupant) ? "1" : "2";
  values.cells[kOccCemCode] = occupant.GetOcccemcode();
  values.cells[kOccIdNbr] = rtl::IntToStr(occupant.GetOccidnbr());
  values.cells[kOccLevel] = rtl::IntToStr(occupant.GetOcclevel());
  WriteRow(AppendGridRecord(*FOccGridView), values);
}

bool TQVMGWLoadSaveOccupantsExec::OccupantHasAlert(const TCustomCemocc& occupant) {
  // The qualified name is needed: inside the class the plain name finds this method, which takes
  // one argument, and hides the function of the namespace.
  return cem::OccupantHasAlert(FBo != nullptr ? StoreOf(*FBo->CEMGrave()) : StoreOf(occupant),
                               occupant.GetOccupantId());
}

}  // namespace cem
