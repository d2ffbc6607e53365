/*
 * Computes what a row of the grave list shows beyond its columns, and holds the rules for saving
 * and deleting such a row. The row finds its grave, plot and occupant by key and keeps the
 * pointers; burial and deed texts are read through them. Location texts combine the unpacked
 * levels with the level names of the cemetery's setup. The rules object works on a row it is
 * given, or on a row in a list it owns when made by CreateEmpty. A deletion passes an occupant
 * check and a question before the caches are touched.
 */
#include "cem/rules/CEMListCemPlotBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvListCemplotStore.h"
#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/ddl/QvMapPlotGeoidsStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/CemeteryLevelNames.h"
#include "cem/rules/QVUtils.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Row = TQVListQvPlot;

// A published getter takes no argument, so each level has its own instance of the GetLevelStrUnPN
// template with the number fixed.
std::vector<rtl::PropInfo> RowProps() {
  return Row::RuleProps(
      {rtl::ReadOnlyProp("OwnerNamesUpper", &Row::GetOwnerNamesUpper),
       rtl::ReadOnlyProp("OccNamesUpper", &Row::GetOccNamesUpper),
       rtl::ObjectProp("CemGrave", &Row::GetCemGrave),
       rtl::ObjectProp("CurrentCemGrave", &Row::GetCurrentCemGrave),
       rtl::ObjectProp("CemPlt", &Row::GetCemPlt), rtl::ObjectProp("CEMoc", &Row::GetCEMoc),
       rtl::ReadOnlyProp("LocationWithSpaces", &Row::GetLocationWithSpaces),
       rtl::ReadOnlyProp("AnyImagesNbr", &Row::GetAnyImagesNbr),
       rtl::ReadOnlyProp("Alert", &Row::GetAlert), rtl::ReadOnlyProp("AlertNbr", &Row::GetAlertNbr),
       rtl::ReadOnlyProp("Level1StrUnP", &Row::GetLevelStrUnPN<1>),
       rtl::ReadOnlyProp("Level2StrUnP", &Row::GetLevelStrUnPN<2>),
       rtl::ReadOnlyProp("Level3StrUnP", &Row::GetLevelStrUnPN<3>),
       rtl::ReadOnlyProp("Level4StrUnP", &Row::GetLevelStrUnPN<4>),
       rtl::ReadOnlyProp("Level5StrUnP", &Row::GetLevelStrUnPN<5>),
       rtl::ReadOnlyProp("QvLocation", &Row::GetQvLocation),
       rtl::ReadOnlyProp("DateofBurial", &Row::GetDateofBurial),
       rtl::ReadOnlyProp("DateofDeed", &Row::GetDateofDeed),
       rtl::ReadOnlyProp("BurialType", &Row::GetBurialType)});
}

// Any n outside 1 to 4 gives level 5; callers keep n within 1 to 5.
std::string StoredLevel(const TCustomQvListCemplot& row, int n) {
  switch (n) {
    case 1:
      return row.GetLevel1();
    case 2:
      return row.GetLevel2();
    case 3:
      return row.GetLevel3();
    case 4:
      return row.GetLevel4();
    default:
      return row.GetLevel5();
  }
}

// There is no case for level 1: n = 1 would give the name of level 5, so callers must start at 2.
std::string LevelName(const TCEMSetup& setup, int n) {
  switch (n) {
    case 2:
      return setup.GetLevel2name();
    case 3:
      return setup.GetLevel3name();
    case 4:
      return setup.GetLevel4name();
    default:
      return setup.GetLevel5name();
  }
}

TCEMSetup* SetupOf(TStorage& store, const std::string& code) {
  // A blank code gives nullptr without a lookup, so callers must handle a missing setup.
  return rtl::Trim(code).empty() ? nullptr : TCEMSetup::FindByPK(store, code);
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQVListQvPlot, TCustomQvListCemplot, RowProps())

TQVListQvPlot* TQVListQvPlot::FindByPlotID(TStorage& store, std::int32_t id) {
  TQvListCemplot* rows =
      TQvListCemplot_ByCreateFirstPage(store, kAllRows, "Plot_ID = " + std::to_string(id), "");
  // Both a null list and an empty one give nullptr.
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TQVListQvPlot>(rows->Items(0)) : nullptr;
}

std::string TQVListQvPlot::GetOwnerNamesUpper() const { return rtl::UpperCase(GetOwnernames()); }
std::string TQVListQvPlot::GetOccNamesUpper() const { return rtl::UpperCase(GetOccnames()); }

TCEMGrave* TQVListQvPlot::GetCemGrave() const {
  // Returns the kept grave if there is one; use GetCurrentCemGrave where the answer must be looked
  // up again.
  if (FCemGrave == nullptr) FCemGrave = GetCurrentCemGrave();
  return FCemGrave;
}

TCEMGrave* TQVListQvPlot::GetCurrentCemGrave() const {
  // Looks the grave up on each call and replaces the kept pointer, so later calls of GetCemGrave
  // see this result too. The key is the levels as stored, not unpacked.
  FCemGrave = TCEMGrave::FindByPK(StoreOf(*this), GetLevel1(), GetLevel2(), GetLevel3(),
                                  GetLevel4(), GetLevel5());
  return FCemGrave;
}

TCEMPlt* TQVListQvPlot::GetCemPlt() const {
  // Found by the same five stored levels as the grave, but looked up again only while the pointer
  // is null.
  if (FCemPlt == nullptr) {
    FCemPlt = TCEMPlt::FindByPK(StoreOf(*this), GetLevel1(), GetLevel2(), GetLevel3(), GetLevel4(),
                                GetLevel5());
  }
  return FCemPlt;
}

TCEMoc* TQVListQvPlot::GetCEMoc() const {
  // The key has no occupant level, so one occupant stands for the number. The burial date and
  // burial type both come from this one.
  if (FCEMoc == nullptr) FCEMoc = TCEMoc::FindByCodeandID(StoreOf(*this), GetCode(), GetOccidnbr());
  return FCEMoc;
}

std::string TQVListQvPlot::GetLevelStrUnP(int n) const {
  // Level 1 is a cemetery name and keeps its case. For the others "00012" gives "12" and "b" gives
  // "B".
  if (n == 1) return TCEMGraveUtils::UnPackCemLevel(GetLevel1());
  return rtl::UpperCase(TCEMGraveUtils::UnPackCemLevel(StoredLevel(*this, n)));
}

std::string TQVListQvPlot::GetLevelStr(int n) const {
  // Level 1 is shown by the setup's name, or by the cemetery code when there is no setup.
  if (n > 1) return GetLevelStrUnP(n);
  const TCEMSetup* setup = SetupOf(StoreOf(*this), GetCode());
  return setup != nullptr ? setup->GetLevel1name() : GetCode();
}

std::string TQVListQvPlot::GetQvLocation() const {
  // The levels go in already unpacked and are unpacked once more inside, which changes nothing:
  // "00012" becomes "12" and stays "12".
  return TCEMGraveUtils::GetUnPackedLocation(StoreOf(*this), GetLevelStrUnP(1), GetLevelStrUnP(2),
                                             GetLevelStrUnP(3), GetLevelStrUnP(4),
                                             GetLevelStrUnP(5));
}

std::string TQVListQvPlot::QvLocationOf(const TCustomQvListCemplot& row,
                                        const CemeteryLevelNames& cemeteries) {
  // Must unpack in the same way as GetLevelStrUnP, or the two ways to a location would differ.
  // Taking the base row type and the names from `cemeteries` lets it serve rows that are not of
  // this class.
  auto unpacked = [&row](int n) {
    return n == 1 ? TCEMGraveUtils::UnPackCemLevel(row.GetLevel1())
                  : rtl::UpperCase(TCEMGraveUtils::UnPackCemLevel(StoredLevel(row, n)));
  };
  return cemeteries.UnPackedLocation(unpacked(1), unpacked(2), unpacked(3), unpacked(4),
                                     unpacked(5));
}

std::string TQVListQvPlot::GetLocationWithSpaces() const {
  std::string text = GetLevelStrUnP(1);
  const TCEMSetup* setup = SetupOf(StoreOf(*this), GetCode());
  // Without a setup the level names are unknown, so the text ends after level 1.
  if (setup == nullptr) return text;
  for (int n = 2; n <= 5; ++n) {
    if (LevelName(*setup, n).empty()) continue;
    const std::string level = GetLevelStrUnP(n);
    // A named level without a value shows as "- " so that its place stays visible. With levels 2
    // to 4 named and holding "12", nothing and "5", "Oak" becomes "Oak-12- -5".
    text += level.empty() ? std::string("- ") : "-" + level;
  }
  return text;
}

// The numbers serve sorting: in ascending order rows with attachments come first. Only a
// lower-case "y" counts.
std::int32_t TQVListQvPlot::GetAnyImagesNbr() const { return GetAttachmentsYn() == "y" ? 1 : 2; }

std::string TQVListQvPlot::GetDateofBurial() const {
  // The first read looks the occupant up; a grave without one gives an empty text.
  const TCEMoc* occupant = GetCEMoc();
  return occupant != nullptr ? occupant->GetDateofBurial() : std::string();
}

std::string TQVListQvPlot::GetBurialType() const {
  const TCEMoc* occupant = GetCEMoc();
  return occupant != nullptr ? occupant->GetBurialTypeName() : std::string();
}

std::string TQVListQvPlot::GetDateofDeed() const {
  // Goes through the kept grave, so reading the column again does not look the grave up again.
  const TCEMGrave* grave = GetCemGrave();
  if (grave == nullptr) return {};
  const rtl::TDateTime date = grave->GetDeedDate(0);
  // A grave without a deed has no date at all (0), one with a deed may hold the blank date.
  return date == 0 ? std::string() : zin::DateToTextBlank(date);
}

// --- Rules -----------------------------------------------------------------

RTL_IMPLEMENT_CLASS(TQVListQvPlotBusinessRules, zin::TCEMBusinessRules)

TQVListQvPlotBusinessRules::TQVListQvPlotBusinessRules(TQVListQvPlot* row)
    : zin::TCEMBusinessRules(row) {}

// Takes over the list that holds `row`, so the row lives as long as these rules.
TQVListQvPlotBusinessRules::TQVListQvPlotBusinessRules(TQVListQvPlot* row,
                                                       std::unique_ptr<TQvListCemplot> own)
    : zin::TCEMBusinessRules(row), FInsertList(std::move(own)) {}

// Defined here, where TQvListCemplot is a complete type, as destroying the unique_ptr to it
// requires.
TQVListQvPlotBusinessRules::~TQVListQvPlotBusinessRules() = default;

std::unique_ptr<TQVListQvPlotBusinessRules> TQVListQvPlotBusinessRules::CreateEmpty() {
  // The list is created without a store. The row pointer stays valid when the list is moved into
  // the rules, because only the unique_ptr moves and not the list.
  auto list = std::make_unique<TQvListCemplot>(nullptr, TQVListQvPlot::StaticClassInfo());
  TQVListQvPlot* row = RuleRow<TQVListQvPlot>(list->Add());
  row->DataInitialized();
  return std::unique_ptr<TQVListQvPlotBusinessRules>(
      new TQVListQvPlotBusinessRules(row, std::move(list)));
}

TQVListQvPlot* TQVListQvPlotBusinessRules::Row() const { return RuleRow<TQVListQvPlot>(Data()); }

// A list row cannot be cloned, so this always throws.
void TQVListQvPlotBusinessRules::Clone() const { throw rtl::Exception(kCannotCloneMsg); }

void TQVListQvPlotBusinessRules::Validate() {
  zin::TCEMBusinessRules::Validate();
  // Whatever the base check recorded is discarded, so those errors do not block a list row.
  GetValidateErrors().Clear();
}

void TQVListQvPlotBusinessRules::Save() {
  // The base saves first; only then are the store's pending updates applied. Without a row the
  // default store is used.
  zin::TCEMBusinessRules::Save();
  const TQVListQvPlot* row = Row();
  (row != nullptr ? StoreOf(*row) : DefaultStore()).ApplyUpdates();
}

void TQVListQvPlotBusinessRules::Delete() {
  const TQVListQvPlot& row = *Row();
  TStorage& store = StoreOf(row);
  // Number 0 means that no occupant is linked, and the query is skipped. Otherwise a single
  // occupant found under the code and number stops the deletion before the user is asked.
  if (row.GetOccidnbr() != 0) {
    TCemocc* occupants =
        TCemocc_ByCreateFirstPage(store, kAllRows,
                                  " occcemcode = " + zin::SqlQuote(row.GetCode()) +
                                      " and OccIDNbr = " + std::to_string(row.GetOccidnbr()),
                                  "");
    if (occupants != nullptr && occupants->Count() > 0) throw rtl::Exception(kReassignOccupantsMsg);
  }
  std::string question = kDeleteMsg;
  // Looked up afresh, since the plot id for the map link must come from the grave as the store
  // finds it now.
  TCEMGrave* grave = row.GetCurrentCemGrave();
  TCustomQvMapPlotGeoid* map_link = nullptr;
  if (grave != nullptr) {
    TQvMapPlotGeoids* links = TQvMapPlotGeoids_ByCemplotPlotidFK(store, grave->GetPlotId());
    if (links != nullptr && links->Count() > 0) {
      // The link is sought before the question because its presence decides the wording.
      question = kDeleteMappedMsg;
      map_link = links->Items(0);
    }
  }
  // The answer is stored, so a caller can tell through DeleteResult whether the deletion went
  // ahead.
  SetDeleteResult(DoAskQuestion(question, {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}));
  // Any answer but yes leaves the grave and its map link untouched.
  if (DeleteResult() != zin::mrYes) return;
  // The grave is addressed by its five stored levels; unpacked ones would not match its key.
  NeedCache(CemplotCache(store))
      .DeletePK(row.GetLevel1(), row.GetLevel2(), row.GetLevel3(), row.GetLevel4(),
                row.GetLevel5());
  // Stays null for a grave that was not found or is not on the map.
  if (map_link != nullptr) NeedCache(QvMapPlotGeoidsCache(store)).DeletePK(map_link);
}

}  // namespace cem
