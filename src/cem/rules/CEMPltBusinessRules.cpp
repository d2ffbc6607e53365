/*
 * Turns a CEMPLOT row into display texts, SQL condition texts and related rows. The free Plot
 * functions work on the base row class, so a row of another class can use them too, and many
 * TCEMPlt methods only forward to them with themselves as the row. Related rows are looked up
 * through the store the row came from; deed, memorial company, purchase plan and care plan try a
 * cache of that store before they ask the database. TCEMPlt has no fields of its own, so a getter
 * works its answer out again at each call, and a loop over many plots may repeat the same lookups.
 * PltProps binds the getters and setters to property names.
 */
#include "cem/rules/CEMPltBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemimageStore.h"
#include "cem/ddl/CemmapModels.h"
#include "cem/ddl/CemmapStore.h"
#include "cem/ddl/CemmemcoModels.h"
#include "cem/ddl/CemmemcoStore.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CempcareModels.h"
#include "cem/ddl/CempcareStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/CempplanModels.h"
#include "cem/ddl/CempplanStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/ddl/QvGisGeoIdsModels.h"
#include "cem/ddl/QvGisGeoIdsStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/rules/QVUtils.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Plt = TCEMPlt;
using Row = TCustomCemplot;

using LevelGetter = TQvPlotLevelDomain (Row::*)() const;
using LevelSetter = void (Row::*)(const TQvPlotLevelDomain&);
// Slot 0 is level 2 and slot 3 is level 5. The getter and setter tables must keep the same order,
// or a level would be read from one column and written to another. Level 1 has no slot because its
// text comes from the cemetery setup.
constexpr LevelGetter kLevelGet[4] = {&Row::GetLevel2, &Row::GetLevel3, &Row::GetLevel4,
                                      &Row::GetLevel5};
constexpr LevelSetter kLevelSet[4] = {&Row::SetLevel2, &Row::SetLevel3, &Row::SetLevel4,
                                      &Row::SetLevel5};
using FlagGetter = TVx4LogicalDomain (Row::*)() const;
using FlagSetter = void (Row::*)(const TVx4LogicalDomain&);
// Slot 0 is date 1, so these tables are shifted by one where the level tables are shifted by two.
// Index them through UddIndex, not LevelIndex.
constexpr FlagGetter kUddFlagGet[4] = {&Row::GetUdd1est, &Row::GetUdd2est, &Row::GetUdd3est,
                                       &Row::GetUdd4est};
constexpr FlagSetter kUddFlagSet[4] = {&Row::SetUdd1est, &Row::SetUdd2est, &Row::SetUdd3est,
                                       &Row::SetUdd4est};

// Maps a level number to its table slot, for example 2 to 0 and 5 to 3. The check must come before
// the subtraction is used, since level 1 would otherwise give slot -1.
int LevelIndex(int n) {
  ZIN_ASSERT(n >= 2 && n <= 5, "A grave level with a display text is numbered 2 to 5");
  return n - 2;
}
int UddIndex(int n) {
  ZIN_ASSERT(n >= 1 && n <= 4, "A grave's user-defined date is numbered 1 to 4");
  return n - 1;
}

// Builds one property for level n, for example "Level3Str" for 3. The lambdas capture n by value
// because they live on in the returned property after this call has ended. Their casts are
// unchecked, so the property may be used on TCEMPlt objects only.
rtl::PropInfo LevelStrProp(int n) {
  return rtl::PropInfo(
      "Level" + std::to_string(n) + "Str", rtl::prop_detail::DefaultType<std::string>({}),
      [n](const rtl::TObject& o) {
        return rtl::PropValue(static_cast<const Plt&>(o).GetLevelStr(n));
      },
      [n](rtl::TObject& o, const rtl::PropValue& v) {
        static_cast<Plt&>(o).SetLevelStr(n, rtl::prop_detail::ValueTraits<std::string>::Unwrap(v));
      });
}
// The empty setter leaves this property without a way to write it. It gives the level as stored,
// while the "Str" property of the same level gives the unpacked text.
rtl::PropInfo LevelZPProp(int n) {
  return rtl::PropInfo(
      "Level" + std::to_string(n) + "StrZP", rtl::prop_detail::DefaultType<std::string>({}),
      [n](const rtl::TObject& o) {
        return rtl::PropValue(static_cast<const Plt&>(o).GetLevelStrZP(n));
      },
      rtl::PropInfo::Setter());
}
// Collects the properties in a fixed sequence: level 1, the display and then the stored texts of
// levels 2 to 5, the single properties, the user field labels, and last the inscription and
// certificate number. A new getter that should be reachable by name needs an entry here as well as
// its declaration.
std::vector<rtl::PropInfo> PltProps() {
  std::vector<rtl::PropInfo> logic{rtl::ReadOnlyProp("Level1Str", &Plt::GetLevel1Str)};
  for (int n = 2; n <= 5; ++n) logic.push_back(LevelStrProp(n));
  for (int n = 2; n <= 5; ++n) logic.push_back(LevelZPProp(n));
  for (const rtl::PropInfo& prop : std::initializer_list<rtl::PropInfo>{
           rtl::Prop("PurchasePriceStr", &Plt::GetPurchasePriceStr, &Plt::SetPurchasePriceStr),
           rtl::Prop("AnnualMaintFeeStr", &Plt::GetAnnualMaintFeeStr, &Plt::SetAnnualMaintFeeStr),
           rtl::Prop("MemorialPriceStr", &Plt::GetMemorialPriceStr, &Plt::SetMemorialPriceStr),
           rtl::ObjectProp("CemContact", &Plt::GetCemContact),
           rtl::ObjectProp("ContactDeeds", &Plt::GetContactDeeds),
           rtl::ObjectProp("CemOcc", &Plt::GetCemOcc),
           rtl::ObjectProp("CemCf", &Plt::GetCemCf),
           rtl::ObjectProp("CemDeed", &Plt::GetCemDeed),
           rtl::ObjectProp("CemImage", &Plt::GetCemImage),
           rtl::ObjectProp("CemMemCo", &Plt::GetCemMemCo),
           rtl::ReadOnlyProp("SiteTypeName", &Plt::GetSiteTypeName),
           rtl::ReadOnlyProp("SiteTypeDesc", &Plt::GetSiteTypeDesc),
           rtl::ReadOnlyProp("StatusName", &Plt::GetStatusName),
           rtl::ReadOnlyProp("StatusDesc", &Plt::GetStatusDesc),
           rtl::ReadOnlyProp("MemTypeName", &Plt::GetMemTypeName),
           rtl::ReadOnlyProp("MemTypeDesc", &Plt::GetMemTypeDesc),
           rtl::ReadOnlyProp("PurchasePlanName", &Plt::GetPurchasePlanName),
           rtl::ReadOnlyProp("PurchasePlanPrice", &Plt::GetPurchasePlanPrice),
           rtl::ReadOnlyProp("PurchasePlanDesc", &Plt::GetPurchasePlanDesc),
           rtl::ReadOnlyProp("PerpetualCareName", &Plt::GetPerpetualCareName),
           rtl::ReadOnlyProp("PerpetualCareFee", &Plt::GetPerpetualCareFee),
           rtl::ReadOnlyProp("PerpetualCareDesc", &Plt::GetPerpetualCareDesc),
           rtl::ReadOnlyProp("MapTitle", &Plt::GetMapTitle),
           rtl::ReadOnlyProp("GeoIDs", &Plt::GetGeoIDs),
           rtl::ReadOnlyProp("Location", &Plt::GetLocation),
           rtl::ReadOnlyProp("LocationWithSpaces", &Plt::GetLocationWithSpaces),
           rtl::ReadOnlyProp("LocationNoLevel1", &Plt::GetLocationNoLevel1)}) {
    logic.push_back(prop);
  }
  // The labels are those of the CEMPLOT table, so their number and names are decided by
  // UserFieldLabelProps and not by this list.
  for (rtl::PropInfo& label : UserFieldLabelProps(table_names::kCemplot))
    logic.push_back(std::move(label));
  logic.push_back(
      rtl::Prop("MemInscriptionStr", &Plt::GetMemInscriptionStr, &Plt::SetMemInscriptionStr));
  logic.push_back(rtl::ReadOnlyProp("CertificateNbrStr", &Plt::GetCertificateNbrStr));
  return Plt::RuleProps(std::move(logic));
}

// A zero amount becomes an empty text, so a reader of the text cannot tell a price of zero from a
// price that was not entered.
std::string MoneyText(rtl::Currency value) {
  return value == rtl::Currency() ? std::string() : zin::CurrToText(value);
}

// Takes the plan from the cache when the store has one and it holds the code; a missing cache and
// a missing row both lead to the database. The result is nullptr when neither has the plan, so
// callers must test it.
TCustomCempplan* PurchasePlan(TStorage& store, std::int32_t code) {
  TCustomCempplan* row = nullptr;
  if (TCempplan* cache = CempplanCache(store)) row = cache->FindItemPK(code);
  return row != nullptr ? row : TCustomCempplan_ByPK(store, code);
}

// Same lookup order as PurchasePlan, for the care plans; callers must expect nullptr here too.
TCustomCempcare* CarePlan(TStorage& store, std::int32_t code) {
  TCustomCempcare* row = nullptr;
  if (TCempcare* cache = CempcareCache(store)) row = cache->FindItemPK(code);
  return row != nullptr ? row : TCustomCempcare_ByPK(store, code);
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMPlt, TCustomCemplot, PltProps())

// --- Texts shared with the grave -------------------------------------------------

std::string PlotLevel(const TCustomCemplot& row, int n) {
  return (row.*kLevelGet[LevelIndex(n)])();
}

// Unpacks the stored text for display. SetPlotLevelStr packs on the way in, so display code should
// use this pair and not mix it with PlotLevel.
std::string PlotLevelStr(const TCustomCemplot& row, int n) {
  return TCEMGraveUtils::UnPackCemLevelUpper(PlotLevel(row, n));
}

// Takes the display form and packs it before it reaches the column. Passing an already stored text
// would pack it a second time.
void SetPlotLevelStr(TCustomCemplot& row, int n, const std::string& value) {
  (row.*kLevelSet[LevelIndex(n)])(TCEMGraveUtils::PackCemLevel(value));
}

// These flags use upper-case letters. Reading and writing must name the same letter set, so change
// it here and in SetPlotUddEst together.
bool PlotUddEst(const TCustomCemplot& row, int n) {
  return YNFlag((row.*kUddFlagGet[UddIndex(n)])(), YNLetters::kUpper);
}

void SetPlotUddEst(TCustomCemplot& row, int n, bool value) {
  (row.*kUddFlagSet[UddIndex(n)])(YNText(value, YNLetters::kUpper));
}

// A blank code is returned as it is, without a lookup. A code that has no setup row also falls
// back to the code itself, so the caller still gets something to show; otherwise the text is the
// setup's name for level 1.
std::string PlotLevel1Str(const TCustomCemplot& row) {
  if (rtl::Trim(row.GetCode()).empty()) return row.GetCode();
  const TCEMSetup* setup = TCEMSetup::FindByPK(StoreOf(row), row.GetCode());
  return setup == nullptr ? row.GetCode() : setup->GetLevel1name();
}

// Levels 2 and 3 appear even when empty, levels 4 and 5 only when filled. With level 1 "Oak",
// level 2 "A", level 3 "12", level 4 empty and level 5 "3" the result is "Oak-A-12--3"; with level
// 4 "B" it is "Oak-A-12-B-3", and with both empty "Oak-A-12".
std::string PlotLocation(const TCustomCemplot& row) {
  const std::string l4 = PlotLevelStr(row, 4);
  const std::string l5 = PlotLevelStr(row, 5);
  std::string location =
      PlotLevel1Str(row) + "-" + PlotLevelStr(row, 2) + "-" + PlotLevelStr(row, 3);
  if (!l4.empty()) location += "-" + l4;
  // An empty fourth level keeps its place before a fifth.
  if (!l5.empty()) location += (l4.empty() ? "--" : "-") + l5;
  return location;
}

// Here an empty fourth level leaves no gap, unlike in PlotLocation: "A", "12", empty and "3" give
// "A-12-3".
std::string PlotLocationNoLevel1(const TCustomCemplot& row) {
  std::string location = PlotLevelStr(row, 2) + "-" + PlotLevelStr(row, 3);
  for (int n = 4; n <= 5; ++n) {
    const std::string level = PlotLevelStr(row, n);
    if (!level.empty()) location += "-" + level;
  }
  return location;
}

// The setup's level names decide which levels appear. A level without a name is skipped even if
// the row has a text for it, and a named level without a text adds a dash and a space. With "Oak",
// names for levels 2 to 4 and the texts "A", empty and "7" the result is "Oak-A- -7". Without a
// setup row only the level 1 text is returned.
std::string PlotLocationWithSpaces(const TCustomCemplot& row) {
  std::string location = PlotLevel1Str(row);
  if (rtl::Trim(row.GetCode()).empty()) return location;
  const TCEMSetup* setup = TCEMSetup::FindByPK(StoreOf(row), row.GetCode());
  if (setup == nullptr) return location;
  const std::string names[4] = {setup->GetLevel2name(), setup->GetLevel3name(),
                                setup->GetLevel4name(), setup->GetLevel5name()};
  for (int n = 2; n <= 5; ++n) {
    // The names array starts at level 2, hence the shift by two.
    if (names[n - 2].empty()) continue;
    const std::string text = PlotLevelStr(row, n);
    location += text.empty() ? "- " : "-" + text;
  }
  return location;
}

// A map is keyed by cemetery code and map code together, so the same map code may stand for
// another map in another cemetery. No such map gives an empty title.
std::string PlotMapTitle(const TCustomCemplot& row) {
  const TCustomCemmap* map = TCustomCemmap_ByPK(StoreOf(row), row.GetCode(), row.GetMapcode());
  return map == nullptr ? std::string() : map->GetMaptitle();
}

// Compares the stored levels exactly, without the lower-casing that PlotLevelsWhere does. Two rows
// with the ids 7 and 9 give "7,9"; no result list and an empty one both give an empty text.
std::string PlotGeoIDs(const TCustomCemplot& row) {
  TQvGisGeoIds* rows = TQvGisGeoIds_ByCreateSQL(
      StoreOf(row), " from qv_gis_geo_ids where Level1 = " + zin::SqlQuote(row.GetLevel1()) +
                        " and Level2 = " + zin::SqlQuote(row.GetLevel2()) +
                        " and Level3 = " + zin::SqlQuote(row.GetLevel3()) +
                        " and Level4 = " + zin::SqlQuote(row.GetLevel4()) +
                        " and Level5 = " + zin::SqlQuote(row.GetLevel5()));
  std::string ids;
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    if (!ids.empty()) ids += ",";
    ids += std::to_string(rows->GetItem(i)->GetGisGeoId());
  }
  return rtl::Trim(ids);
}

// Occupants are tied to the grave by cemetery code and occupant number, not by the five levels.
// Code and number are the same for the whole result, so in effect the list is sorted by occupant
// level.
TCemocc* PlotOccupants(const TCustomCemplot& row) {
  return TCemocc_ByCreateSQL(StoreOf(row),
                             "from CemOcc WHERE OccCemCode = " + zin::SqlQuote(row.GetCode()) +
                                 " and OccIDNbr = " + zin::SqlInt(row.GetOccidnbr()) +
                                 " order by occcemcode, occidnbr, occlevel");
}

// --- TCEMPlt -----------------------------------------------------------------------

TCEMPlt* TCEMPlt::FindByPK(TStorage& store, const std::string& l1, const std::string& l2,
                           const std::string& l3, const std::string& l4, const std::string& l5) {
  // The condition lower-cases both sides, so more than one row could match; the first one returned
  // is taken, and no sort order is given. The row is then handed out as a TCEMPlt, or nullptr when
  // nothing matched.
  TCemplot* rows =
      TCemplot_ByCreateFirstPage(store, kAllRows, PlotLevelsWhere(l1, l2, l3, l4, l5), "");
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMPlt>(rows->GetItem(0)) : nullptr;
}

// The values are lower-cased before they are quoted, to match the Lower() around each column. Pass
// levels in stored form, because nothing is packed here; display texts belong in TCemPlotPKInfo,
// which packs them.
std::string PlotLevelsWhere(const std::string& l1, const std::string& l2, const std::string& l3,
                            const std::string& l4, const std::string& l5) {
  return "Lower(Level1) = " + zin::SqlQuote(rtl::LowerCase(l1)) +
         " and Lower(Level2) = " + zin::SqlQuote(rtl::LowerCase(l2)) +
         " and Lower(Level3) = " + zin::SqlQuote(rtl::LowerCase(l3)) +
         " and Lower(Level4) = " + zin::SqlQuote(rtl::LowerCase(l4)) +
         " and Lower(Level5) = " + zin::SqlQuote(rtl::LowerCase(l5));
}

std::string TCEMPlt::GetLevel1Str() const { return PlotLevel1Str(*this); }
std::string TCEMPlt::GetLevelStr(int n) const { return PlotLevelStr(*this, n); }
void TCEMPlt::SetLevelStr(int n, const std::string& value) { SetPlotLevelStr(*this, n, value); }
std::string TCEMPlt::GetLevelStrZP(int n) const { return PlotLevel(*this, n); }

// The price texts go through MoneyText on reading and CurrencyTextToCurr on writing; the column
// itself keeps a currency value, not the text.
std::string TCEMPlt::GetPurchasePriceStr() const { return MoneyText(GetPurchaseprice()); }
void TCEMPlt::SetPurchasePriceStr(const std::string& value) {
  SetPurchaseprice(zin::CurrencyTextToCurr(value));
}
std::string TCEMPlt::GetAnnualMaintFeeStr() const { return MoneyText(GetAnnualmaintfee()); }
void TCEMPlt::SetAnnualMaintFeeStr(const std::string& value) {
  SetAnnualmaintfee(zin::CurrencyTextToCurr(value));
}
std::string TCEMPlt::GetMemorialPriceStr() const { return MoneyText(GetMemprice()); }
void TCEMPlt::SetMemorialPriceStr(const std::string& value) {
  SetMemprice(zin::CurrencyTextToCurr(value));
}

// Only the test for a blank code trims; the lookup gets the code as stored.
TCEMSetup* TCEMPlt::GetCemCf() const {
  return rtl::Trim(GetCode()).empty() ? nullptr : TCEMSetup::FindByPK(StoreOf(*this), GetCode());
}

// The deed key is the pair of cemetery code and deed number. A row in the cache wins over the
// database, so a deed changed but not yet saved is seen here if the cache holds it.
TCustomCemdeed* TCEMPlt::GetCemDeed() const {
  TStorage& store = StoreOf(*this);
  if (TCemdeed* cache = CemdeedCache(store)) {
    if (TCustomCemdeed* row = cache->FindItemPK(GetCode(), GetDeednbr())) return row;
  }
  return TCustomCemdeed_ByPK(store, GetCode(), GetDeednbr());
}

// Goes through the deed row rather than straight from the plot's own columns, so a deed number
// without a deed row gives nullptr instead of an empty list.
TQvContactsDeeds* TCEMPlt::GetContactDeeds() const {
  const TCustomCemdeed* deed = GetCemDeed();
  if (deed == nullptr) return nullptr;
  return TQvContactsDeeds_ByDeedcemcodeDeednbrFK(StoreOf(*this), deed->GetDeedcemcode(),
                                                 deed->GetDeednbr());
}

// Follows plot to deed to contact links to contact and takes the first link only; further contacts
// on the deed are not looked at. A break anywhere in this chain gives nullptr.
TCustomQvContact* TCEMPlt::GetCemContact() const {
  TQvContactsDeeds* links = GetContactDeeds();
  if (links == nullptr || links->Count() == 0) return nullptr;
  return TCustomQvContact_ByPK(StoreOf(*this), links->GetItem(0)->GetContactId());
}

TCemocc* TCEMPlt::GetCemOcc() const { return PlotOccupants(*this); }

// Images with a negative sequence number are left out of the list.
TCemimage* TCEMPlt::GetCemImage() const {
  return TCemimage_ByCreateFilter(
      StoreOf(*this), "IMGCEMCODE = " + zin::SqlQuote(GetCode()) +
                          " and IMGCODE = " + zin::SqlInt(GetImgcode()) + " and IMGSEQ > -1");
}

TCustomCemmemco* TCEMPlt::GetCemMemCo() const {
  TStorage& store = StoreOf(*this);
  if (TCemmemco* cache = CemmemcoCache(store)) {
    if (TCustomCemmemco* row = cache->FindItemPK(GetMemcompanycode())) return row;
  }
  return TCustomCemmemco_ByPK(store, GetMemcompanycode());
}

// A missing type row and a stored "n/a" both end as an empty text, so callers need only one test.
std::string TCEMPlt::GetSiteTypeName() const {
  const TCEMstyp* type = TCEMstyp::FindByPK(StoreOf(*this), GetSitetypecode());
  return type == nullptr ? std::string() : zin::NAToEmpty(type->GetSitetypename());
}
std::string TCEMPlt::GetSiteTypeDesc() const {
  const TCEMstyp* type = TCEMstyp::FindByPK(StoreOf(*this), GetSitetypecode());
  return type == nullptr ? std::string() : zin::NAToEmpty(type->GetSitetypedesc());
}
std::string TCEMPlt::GetStatusName() const {
  return zin::NAToEmpty(GetStatusText(GetStatuscode(), "NAME"));
}
std::string TCEMPlt::GetStatusDesc() const {
  return zin::NAToEmpty(GetStatusText(GetStatuscode(), "DESC"));
}
std::string TCEMPlt::GetMemTypeName() const {
  const TCEMmtyp* type = TCEMmtyp::FindByPK(StoreOf(*this), GetMemtypecode());
  return type == nullptr ? std::string() : zin::NAToEmpty(type->GetMemtypename());
}
std::string TCEMPlt::GetMemTypeDesc() const {
  const TCEMmtyp* type = TCEMmtyp::FindByPK(StoreOf(*this), GetMemtypecode());
  return type == nullptr ? std::string() : zin::NAToEmpty(type->GetMemtypedesc());
}
std::string TCEMPlt::GetPurchasePlanName() const {
  const TCustomCempplan* plan = PurchasePlan(StoreOf(*this), GetPurchaseplancode());
  return plan == nullptr ? std::string() : plan->GetPurchaseplanname();
}
// A missing plan gives 0.0, which looks the same as a plan that costs nothing; use the plan name
// to tell them apart. The amount leaves the currency type here, so keep exact sums on the currency
// value.
double TCEMPlt::GetPurchasePlanPrice() const {
  const TCustomCempplan* plan = PurchasePlan(StoreOf(*this), GetPurchaseplancode());
  return plan == nullptr ? 0.0 : plan->GetPurchaseplanprice().ToDouble();
}
std::string TCEMPlt::GetPurchasePlanDesc() const {
  const TCustomCempplan* plan = PurchasePlan(StoreOf(*this), GetPurchaseplancode());
  return plan == nullptr ? std::string() : plan->GetPurchaseplandescription();
}
std::string TCEMPlt::GetPerpetualCareName() const {
  const TCustomCempcare* plan = CarePlan(StoreOf(*this), GetPerpetualcarecode());
  return plan == nullptr ? std::string() : plan->GetPerpetualcarename();
}
// Unlike the purchase plan price, the fee stays a currency value; a missing plan gives zero.
rtl::Currency TCEMPlt::GetPerpetualCareFee() const {
  const TCustomCempcare* plan = CarePlan(StoreOf(*this), GetPerpetualcarecode());
  return plan == nullptr ? rtl::Currency() : plan->GetPerpetualcareafee();
}
std::string TCEMPlt::GetPerpetualCareDesc() const {
  const TCustomCempcare* plan = CarePlan(StoreOf(*this), GetPerpetualcarecode());
  return plan == nullptr ? std::string() : plan->GetPerpetualcaredescription();
}
std::string TCEMPlt::GetMapTitle() const { return PlotMapTitle(*this); }
std::string TCEMPlt::GetGeoIDs() const { return PlotGeoIDs(*this); }
std::string TCEMPlt::GetLocation() const { return PlotLocation(*this); }
std::string TCEMPlt::GetLocationWithSpaces() const { return PlotLocationWithSpaces(*this); }
std::string TCEMPlt::GetLocationNoLevel1() const { return PlotLocationNoLevel1(*this); }

// An empty inscription is stored as the "n/a" marker, so code that reads the column directly must
// expect it.
void TCEMPlt::SetMemInscriptionStr(const std::string& value) {
  SetMeminscription(zin::EmptyToNA(value));
}
// The number is unpacked first and only then tested for "n/a", so the test sees the display form.
std::string TCEMPlt::GetCertificateNbrStr() const {
  return zin::NAToEmpty(UnpackDeedNbr(GetCertificatenbrDn()));
}

// Each level is lower-cased, then packed, then quoted; quoting comes last so that it covers the
// final text. The cemetery code goes in unchanged, and level 1 is not part of the condition
// although the object carries it.
std::string TCemPlotPKInfo::ToString() const {
  auto packed = [](const std::string& level) {
    return zin::SqlQuote(TCEMGraveUtils::PackCemLevel(rtl::LowerCase(level)));
  };
  return "code = " + zin::SqlQuote(FCemetryCode) + " and level2 = " + packed(FLevel2) +
         " and level3 = " + packed(FLevel3) + " and level4 = " + packed(FLevel4) +
         " and level5 = " + packed(FLevel5);
}

}  // namespace cem
