/*
 * Gives a CEMPLOT row its behaviour in the grave workspace: published properties, lookups, display
 * texts, and setters that carry a change on to dependent fields. Deed properties go through a deed
 * view that is loaded on first use and replaced when the user adopts another deed. Typing a
 * certificate number may only change that view, or may also record a split or rename in the split
 * object for the later save. Setters compare old and new values before storing, then tell the
 * publisher which properties to show again. Lists and lookups are remembered in mutable fields
 * until `ResetOwned` or, for the map layer, a change of cemetery code.
 */
#include "cem/rules/CEMGraveBusinessObject.h"

#include <array>
#include <span>
#include <string_view>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemmapModels.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvGisGeoIdsModels.h"
#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/ddl/QvMapCemeteryLayersStore.h"
#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/ddl/QvMapPlotGeoidsStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/CEMstatBusinessRules.h"
#include "cem/rules/QVDeed.h"
#include "cem/rules/QVSplitRenameDeed.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/qvComboOstrelStatusCodes.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Grave = TCEMGrave;
using Row = TCustomCemplot;

// EnumProp gets these names as a plain list, so they stand in the declaration order of
// `TQVAddnlNotesKind`; a kind added to the enum needs its name at the same position here.
constexpr std::array<std::string_view, 4> kAddnlNotesKindNames = {"ankOwners", "ankOccupants",
                                                                  "ankReservedContacts", "ankNone"};

constexpr const char* kUddFlagProp[4] = {"Udd1estBool", "Udd2estBool", "Udd3estBool",
                                         "Udd4estBool"};

// The deed view's dates and their flags, by the index of GetDeedDate.
rtl::TDateTime& DeedDateField(TQVDeed& deed, int index) {
  // There is no range check here: `GetDeedDate` and `SetDeedDate` assert 0 to 7 first. Indexes
  // from 4 on fall into the user date array, so index 6 is DeedUdd[2], published as DeedUdd3.
  switch (index) {
    case 0:
      return deed.DateofDeed;
    case 1:
      return deed.PaymentDate;
    case 2:
      return deed.Originalpurchasedate;
    case 3:
      return deed.Transferdate;
    default:
      return deed.DeedUdd[index - 4];
  }
}
bool& DeedDateFlag(TQVDeed& deed, int index) {
  // Must keep the same numbering as `DeedDateField`, or blanking one date would clear the flag of
  // another.
  switch (index) {
    case 0:
      return deed.DeedDateEstBool;
    case 1:
      return deed.PaymentDateEstBool;
    case 2:
      return deed.OriginalpurchasedateestBool;
    case 3:
      return deed.TransfrDateEstBool;
    default:
      return deed.DeedUddEstBool[index - 4];
  }
}
constexpr const char* kDeedDateFlagProp[8] = {
    "DeedDateEstBool",    "PaymentDateEstBool", "OriginalpurchasedateestBool",
    "TransfrDateEstBool", "DeedUdd1EstBool",    "DeedUdd2EstBool",
    "DeedUdd3EstBool",    "DeedUdd4EstBool"};

// Builds the property for one level text. The level is a template argument, so the accessors need
// no captured state; N = 3 yields "Level3Str", read and written through `GetLevelStr(3)` and
// `SetLevelStr(3)`.
template <int N>
rtl::PropInfo LevelStrProp() {
  static const std::string name = "Level" + std::to_string(N) + "Str";
  return rtl::PropInfo(
      name, rtl::prop_detail::DefaultType<std::string>({}),
      [](const rtl::TObject& o) {
        return rtl::PropValue(static_cast<const Grave&>(o).GetLevelStr(N));
      },
      [](rtl::TObject& o, const rtl::PropValue& v) {
        static_cast<Grave&>(o).SetLevelStr(N,
                                           rtl::prop_detail::ValueTraits<std::string>::Unwrap(v));
      });
}
// Passes an empty setter, because the name of a level comes from the cemetery's setup row and is
// not a value of the grave.
template <int N>
rtl::PropInfo CemLevelNameProp() {
  static const std::string name = "CemLevel" + std::to_string(N) + "Name";
  return rtl::PropInfo(
      name, rtl::prop_detail::DefaultType<std::string>({}),
      [](const rtl::TObject& o) {
        return rtl::PropValue(static_cast<const Grave&>(o).GetCemLevelName(N));
      },
      rtl::PropInfo::Setter());
}
// Goes through `GetDeedDate` and `SetDeedDate` rather than straight to the field, so that blanking
// a date in the user interface also clears its estimate flag.
template <int I>
rtl::PropInfo DeedDateProp(const char* name) {
  return rtl::PropInfo(
      name, rtl::PropType{rtl::PropKind::kFloat, "TDate"},
      [](const rtl::TObject& o) {
        return rtl::PropValue(static_cast<const Grave&>(o).GetDeedDate(I));
      },
      [](rtl::TObject& o, const rtl::PropValue& v) {
        static_cast<Grave&>(o).SetDeedDate(I, rtl::prop_detail::ValueTraits<double>::Unwrap(v));
      });
}
// A field of the deed view, read and written as is.
template <class T>
rtl::PropInfo DeedField(const char* name, T TQVDeed::*field) {
  return rtl::PropInfo(
      name, rtl::prop_detail::DefaultType<T>({}),
      [field](const rtl::TObject& o) {
        // Reading through `QvDeed()` loads the deed view if it is not there yet, so even a plain
        // read of one of these properties can cause the load.
        return rtl::PropValue(static_cast<const Grave&>(o).QvDeed().*field);
      },
      [field](rtl::TObject& o, const rtl::PropValue& v) {
        static_cast<Grave&>(o).QvDeed().*field = rtl::prop_detail::ValueTraits<T>::Unwrap(v);
      });
}
template <class T, int I>
rtl::PropInfo DeedArrayField(const char* name, T (TQVDeed::*field)[4]) {
  return rtl::PropInfo(
      name, rtl::prop_detail::DefaultType<T>({}),
      [field](const rtl::TObject& o) {
        return rtl::PropValue((static_cast<const Grave&>(o).QvDeed().*field)[I]);
      },
      [field](rtl::TObject& o, const rtl::PropValue& v) {
        (static_cast<Grave&>(o).QvDeed().*field)[I] = rtl::prop_detail::ValueTraits<T>::Unwrap(v);
      });
}

// Lists the properties the grave adds for the user interface. Deed dates use `DeedDateProp`, whose
// index must match `DeedDateField`: DeedUdd1 is 4 and DeedUdd4 is 7. The deed's texts and flags
// have no side effects and use the plain field helpers.
std::vector<rtl::PropInfo> GraveProps() {
  return Grave::RuleProps(
      {LevelStrProp<2>(),
       LevelStrProp<3>(),
       LevelStrProp<4>(),
       LevelStrProp<5>(),
       rtl::Prop("DateofstatusStr", &Grave::GetDateofstatusStr, &Grave::SetDateofstatusStr,
                 "TDate"),
       rtl::ReadOnlyProp("MapTitle", &Grave::GetMapTitle),
       rtl::Prop("MemdateplacedStr", &Grave::GetMemdateplacedStr, &Grave::SetMemdateplacedStr,
                 "TDate"),
       rtl::ObjectProp("CemImage", &Grave::GetCemImage),
       rtl::ObjectProp("CemOcc", &Grave::GetCemOcc),
       rtl::ObjectProp("GraveNotes", &Grave::GetGraveNotes),
       rtl::ObjectProp("PlotGeoIDs", &Grave::GetPlotGeoIDs),
       rtl::ObjectProp("AddnlNotes", &Grave::GetAddnlNotes),
       rtl::EnumProp("AddnlNoteKind", "TQVAddnlNotesKind",
                     std::span<const std::string_view>(kAddnlNotesKindNames), &Grave::AddnlNoteKind,
                     &Grave::SetAddnlNoteKind),
       rtl::ReadOnlyProp("StatusNameUpper", &Grave::GetStatusNameUpper),
       rtl::ReadOnlyProp("SiteTypeNameUpper", &Grave::GetSiteTypeNameUpper),
       rtl::ReadOnlyProp("Location", &Grave::GetLocation),
       rtl::ReadOnlyProp("StatusDesc", &Grave::GetStatusDesc),
       rtl::Prop("CertificateNbrStr", &Grave::GetCertificateNbrStr, &Grave::SetCertificateNbrStr),
       DeedDateProp<0>("DateofDeed"),
       DeedField("DeedDateEstBool", &TQVDeed::DeedDateEstBool),
       DeedField("SalesAgentCode", &TQVDeed::SalesAgentCode),
       DeedField("OriginalOwnerStr", &TQVDeed::OriginalOwnerStr),
       DeedField("CheckNbrStr", &TQVDeed::CheckNbrStr),
       DeedDateProp<1>("PaymentDate"),
       DeedField("PaymentDateEstBool", &TQVDeed::PaymentDateEstBool),
       DeedDateProp<2>("Originalpurchasedate"),
       DeedField("OriginalpurchasedateestBool", &TQVDeed::OriginalpurchasedateestBool),
       DeedDateProp<3>("Transferdate"),
       DeedField("TransfrDateEstBool", &TQVDeed::TransfrDateEstBool),
       DeedField("DeedNotesStr", &TQVDeed::DeedNotesStr),
       DeedArrayField<std::string, 0>("DeedUda1", &TQVDeed::DeedUda),
       DeedArrayField<std::string, 1>("DeedUda2", &TQVDeed::DeedUda),
       DeedArrayField<std::string, 2>("DeedUda3", &TQVDeed::DeedUda),
       DeedArrayField<std::string, 3>("DeedUda4", &TQVDeed::DeedUda),
       DeedArrayField<std::string, 0>("DeedUdn1", &TQVDeed::DeedUdn),
       DeedArrayField<std::string, 1>("DeedUdn2", &TQVDeed::DeedUdn),
       DeedArrayField<std::string, 2>("DeedUdn3", &TQVDeed::DeedUdn),
       DeedArrayField<std::string, 3>("DeedUdn4", &TQVDeed::DeedUdn),
       DeedDateProp<4>("DeedUdd1"),
       DeedDateProp<5>("DeedUdd2"),
       DeedDateProp<6>("DeedUdd3"),
       DeedDateProp<7>("DeedUdd4"),
       DeedArrayField<bool, 0>("DeedUdd1estBool", &TQVDeed::DeedUddEstBool),
       DeedArrayField<bool, 1>("DeedUdd2estBool", &TQVDeed::DeedUddEstBool),
       DeedArrayField<bool, 2>("DeedUdd3estBool", &TQVDeed::DeedUddEstBool),
       DeedArrayField<bool, 3>("DeedUdd4estBool", &TQVDeed::DeedUddEstBool),
       CemLevelNameProp<2>(),
       CemLevelNameProp<3>(),
       CemLevelNameProp<4>(),
       CemLevelNameProp<5>()});
}

// Turns a result list into a single grave; a null list and an empty one both give nullptr.
TCEMGrave* FirstGrave(TCemplot* rows) {
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMGrave>(rows->GetItem(0)) : nullptr;
}

// Scans the store's working cache in order and returns the first row that `match` accepts. A store
// without this cache counts as no match, which sends the finders on to their query.
template <class Match>
TCEMGrave* FirstCachedGrave(TStorage& store, Match match) {
  TCemplot* cache = CemplotCache(store);
  if (cache == nullptr) return nullptr;
  for (int i = 0; i < cache->Count(); ++i) {
    if (match(*cache->GetItem(i))) return RuleRow<TCEMGrave>(cache->GetItem(i));
  }
  return nullptr;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMGrave, TCustomCemplot, GraveProps())

TCEMGrave::TCEMGrave() : FSplitRenameDeed(std::make_unique<TQVSplitRenameDeed>()) {}

TCEMGrave::~TCEMGrave() {
  // The handler runs in the destructor body, before the members are destroyed, so it can still
  // reach the deed view and the split object while letting go of the row.
  if (FOnDestroyed) FOnDestroyed();
}

void TCEMGrave::ResetOwned() {
  // -1 means not counted yet, so the next question about alerts counts again. The lists belong to
  // the store and are only forgotten, but the deed view is owned and destroyed here: unsaved edits
  // in it are lost and references obtained from `QvDeed()` become invalid. The chosen geo id and
  // the map layer are kept.
  FAnyOwnerAlerts = -1;
  FAnyOccAlerts = -1;
  FAnyRsvdAlerts = -1;
  FAddnlNoteKind = TQVAddnlNotesKind::ankOwners;
  FAddnlNotes = nullptr;
  FGraveNotes = nullptr;
  FCemOcc = nullptr;
  FQvDeed.reset();
  FCemImage = nullptr;
  FPlotGeoIDs = nullptr;
}

// Takes the snapshot that `OldLevel` and `OldCertNbr` return later. Level 2 goes to FOldL[0] and
// level 5 to FOldL[3], in the form `PlotLevel` gives rather than as display text. Asking for the
// certificate number loads the deed view, so an initialised grave already has one.
void TCEMGrave::DataInitialized() {
  TCustomCemplot::DataInitialized();
  FNewPlotGeoID = -1;
  for (int n = 2; n <= 5; ++n) FOldL[n - 2] = PlotLevel(*this, n);
  FOldCertNbr = GetCertificateNbrStr();
}

const std::string& TCEMGrave::OldLevel(int n) const {
  ZIN_ASSERT(n >= 2 && n <= 5, "A grave level with a display text is numbered 2 to 5");
  return FOldL[n - 2];
}

// --- Finders -------------------------------------------------------------

TCEMGrave* TCEMGrave::FindById(TStorage& store, std::int32_t plot_id) {
  if (TCEMGrave* grave =
          FirstCachedGrave(store, [&](const Row& row) { return row.GetPlotId() == plot_id; })) {
    return grave;
  }
  return FirstGrave(TCemplot_ByCreateFirstPage(store, 1, "Plot_Id = " + zin::SqlInt(plot_id), ""));
}

TCEMGrave* TCEMGrave::FindByOccupant(TStorage& store, const std::string& occ_cem_code,
                                     std::int32_t occ_id_nbr) {
  if (TCEMGrave* grave = FirstCachedGrave(store, [&](const Row& row) {
        // The occupant is identified by cemetery code and number together; the code is compared
        // exactly as given, unlike the levels in `FindByPK`.
        return row.GetCode() == occ_cem_code && row.GetOccidnbr() == occ_id_nbr;
      })) {
    return grave;
  }
  return FirstGrave(TCemplot_ByCreateFilter(
      store,
      "code = " + zin::SqlQuote(occ_cem_code) + " and OccIdNbr = " + zin::SqlInt(occ_id_nbr)));
}

TCEMGrave* TCEMGrave::FindByPK(TStorage& store, const std::string& l1, const std::string& l2,
                               const std::string& l3, const std::string& l4,
                               const std::string& l5) {
  // The wanted levels are lower-cased once, before the scan, so each cached row only has its own
  // levels converted.
  const std::string want[5] = {rtl::LowerCase(l1), rtl::LowerCase(l2), rtl::LowerCase(l3),
                               rtl::LowerCase(l4), rtl::LowerCase(l5)};
  if (TCEMGrave* grave = FirstCachedGrave(store, [&](const Row& row) {
        return rtl::LowerCase(row.GetLevel1()) == want[0] &&
               rtl::LowerCase(row.GetLevel2()) == want[1] &&
               rtl::LowerCase(row.GetLevel3()) == want[2] &&
               rtl::LowerCase(row.GetLevel4()) == want[3] &&
               rtl::LowerCase(row.GetLevel5()) == want[4];
      })) {
    return grave;
  }
  return FirstGrave(
      TCemplot_ByCreateFirstPage(store, kAllRows, PlotLevelsWhere(l1, l2, l3, l4, l5), ""));
}

// --- Texts -------------------------------------------------------------------

std::string TCEMGrave::GetLevelStr(int n) const { return PlotLevelStr(*this, n); }

void TCEMGrave::SetLevelStr(int n, const std::string& value) { SetPlotLevelStr(*this, n, value); }

std::string TCEMGrave::GetLevel1Str() const { return PlotLevel1Str(*this); }

std::string TCEMGrave::GetLocation() const {
  // Levels 1 to 3 are always part of the text, even when blank; 4 and 5 appear only when filled.
  // Levels OAK, A, 12, blank and 3 give "OAK-A-12-3", so the text alone does not tell whether its
  // last part is level 4 or 5.
  std::string location = GetLevel1() + "-" + GetLevelStr(2) + "-" + GetLevelStr(3);
  if (!GetLevelStr(4).empty()) location += "-" + GetLevelStr(4);
  if (!GetLevelStr(5).empty()) location += "-" + GetLevelStr(5);
  return location;
}

std::string TCEMGrave::GetLocationWithSpaces() const { return PlotLocationWithSpaces(*this); }

std::string TCEMGrave::GetCemLevelName(int n) const {
  // The names are looked up by the grave's current cemetery code on each call, so they follow
  // `SetCode` without being stored. Without a setup row the name is empty; any n other than 2, 3
  // or 4 gives the name of level 5.
  const TCEMSetup* setup = TCEMSetup::FindByPK(StoreOf(*this), GetCode());
  if (setup == nullptr) return "";
  switch (n) {
    case 2:
      return setup->GetLevel2name();
    case 3:
      return setup->GetLevel3name();
    case 4:
      return setup->GetLevel4name();
    default:
      return setup->GetLevel5name();
  }
}

std::string TCEMGrave::GetMapTitle() const { return PlotMapTitle(*this); }

std::string TCEMGrave::GetStatusDesc() const {
  const TCEMStt* status = TCEMStt::FindByPK(StoreOf(*this), GetStatuscode());
  return status == nullptr ? std::string() : status->GetStatusname();
}
std::string TCEMGrave::GetStatusNameUpper() const { return rtl::UpperCase(GetStatusDesc()); }

std::int32_t TCEMGrave::GetOstrelStatusCode() const {
  // Two lookups: the grave's status code leads to its status row, and that row's own code leads to
  // the id. An unknown status and a null id both come out as 0, so callers need not test for
  // `NullInteger`.
  const TCEMStt* status = TCEMStt::FindByPK(StoreOf(*this), GetStatuscode());
  if (status == nullptr) return 0;
  const std::int32_t id = TQvComboOstrelStatusCodes::FindOstrelIdByStatusCode(
      StoreOf(*this), status->GetOstrelStatusCode());
  return id == NullInteger ? 0 : id;
}

// --- Setters with side effects ------------------------------------------------

void TCEMGrave::DateCleared(rtl::TDateTime value,
                            void (TCustomCemplot::*set_flag)(const TVx4LogicalDomain&),
                            const char* prop) {
  // Only a blank date has an effect: a date that is gone cannot be an estimate, so its flag goes
  // to "N" and the flag's property is shown again. Any other date leaves the flag as the user set
  // it.
  if (value != BlankDate()) return;
  (this->*set_flag)("N");
  PublishChanges(FPublisher, {prop});
}

void TCEMGrave::SetCode(const TVx4Alpha10Domain& value) {
  // Must come before the inherited setter, after which old and new code can no longer be told
  // apart. The remembered map layer belongs to the old cemetery; 0 makes `GetMapCemeteryLayerID`
  // look it up again.
  if (value != GetCode()) FMapCemeteryLayerID = 0;
  TCustomCemplot::SetCode(value);
  if (const TCEMSetup* setup = TCEMSetup::FindByPK(StoreOf(*this), value)) {
    // Level 1 follows the cemetery, and the names of levels 2 to 5 are read from the same setup
    // row, so the screen has to refresh them together. A code without a setup row leaves level 1
    // as it was.
    SetLevel1(setup->GetLevel1name());
    PublishChanges(FPublisher,
                   {"Level1", "CemLevel2Name", "CemLevel3Name", "CemLevel4Name", "CemLevel5Name"});
  }
}

void TCEMGrave::SetStatuscode(std::int32_t value) {
  // Decided before the value is stored, since afterwards the comparison would always find them
  // equal. A read-only row counts as unchanged, so it gets no new status date.
  const bool changed = value != GetStatuscode() && !ModelReadonly();
  TCustomCemplot::SetStatuscode(value);
  if (!changed || !RulesOption(StoreOf(*this)).GetAssignDateOnStatchangeBool()) return;
  SetDateofstatus(StoreOf(*this).CurrentDate());
  PublishChanges(FPublisher, {"Dateofstatus", "DateofstatusStr"});
}

// Generates the setters of the four user dates, which differ only in their number. For N = 2 a
// blanked date calls `SetUdd2est` with "N" and publishes kUddFlagProp[1], "Udd2estBool".
#define CEM_GRAVE_UDD_SETTER(N)                                                            \
  void TCEMGrave::SetUdd##N(rtl::TDateTime value) {                                        \
    const bool changed = value != GetUdd##N() && !ModelReadonly();                         \
    TCustomCemplot::SetUdd##N(value);                                                      \
    if (changed) DateCleared(value, &TCustomCemplot::SetUdd##N##est, kUddFlagProp[N - 1]); \
  }
CEM_GRAVE_UDD_SETTER(1)
CEM_GRAVE_UDD_SETTER(2)
CEM_GRAVE_UDD_SETTER(3)
CEM_GRAVE_UDD_SETTER(4)
#undef CEM_GRAVE_UDD_SETTER

void TCEMGrave::SetDateofstatusStr(rtl::TDateTime value) {
  // Compared before `SetDateofstatus` stores the value, so the flag is cleared only when an
  // existing date is really blanked, not when a blank date is set to blank again.
  const bool changed = value != GetDateofstatus() && !ModelReadonly();
  SetDateofstatus(value);
  if (changed) DateCleared(value, &TCustomCemplot::SetDateofstatusest, "DateofstatusestBool");
}

void TCEMGrave::SetMemdateplacedStr(rtl::TDateTime value) {
  const bool changed = value != GetMemdateplaced() && !ModelReadonly();
  SetMemdateplaced(value);
  if (changed) DateCleared(value, &TCustomCemplot::SetMemdateplacedest, "MemDatePlacedEstBool");
}

void TCEMGrave::SetPerpetualcarecode(std::int32_t value) {
  const bool changed = value != GetPerpetualcarecode() && !ModelReadonly();
  TCustomCemplot::SetPerpetualcarecode(value);
  if (!changed) return;
  const TCEMcare* plan = TCEMcare::FindByPK(StoreOf(*this), value);
  // The plan's fee is only a default: it fills a fee of zero and leaves an amount already entered
  // alone. Without a publisher the code is stored and nothing else happens, so code that sets the
  // plan outside a screen does not alter the fee.
  if (plan == nullptr || GetAnnualmaintfee() != rtl::Currency() || FPublisher == nullptr) return;
  SetAnnualmaintfee(plan->GetPerpetualcareafee());
  PublishChanges(FPublisher, {"AnnualMaintFee"});
}

void TCEMGrave::SetPurchaseplancode(std::int32_t value) {
  const bool changed = value != GetPurchaseplancode() && !ModelReadonly();
  TCustomCemplot::SetPurchaseplancode(value);
  if (!changed) return;
  const TCEMPlan* plan = TCEMPlan::FindByPK(StoreOf(*this), value);
  if (plan == nullptr || FPublisher == nullptr) return;
  // A price of zero is filled without asking. A different plan on a grave priced at 500 replaces
  // the 500 only on the answer 6; every other answer, including the 0 given without a handler,
  // keeps the price while the new plan code stays set.
  if (GetPurchaseprice() != rtl::Currency() && DoAskQuestion(kOverwritePriceMsg) != 6) return;
  SetPurchaseprice(plan->GetPurchaseplanprice());
  PublishChanges(FPublisher, {"PurchasePrice"});
}

// --- The deed ----------------------------------------------------------------

TQVDeed& TCEMGrave::QvDeed() const {
  // The view is mutable so that const getters can load it on demand. The returned reference holds
  // until `ResetOwned` or until the certificate dialogue puts another view in its place; do not
  // keep it across either.
  if (!FQvDeed) {
    FQvDeed = std::make_unique<TQVDeed>();
    FQvDeed->LoadDataFromGrave(*this);
  }
  return *FQvDeed;
}

std::string TCEMGrave::GetCertificateNbrStr() const { return QvDeed().CertificateNbrStr; }

rtl::TDateTime TCEMGrave::GetDeedDate(int index) const {
  ZIN_ASSERT(index >= 0 && index < 8, "A deed date is numbered 0 to 7");
  return DeedDateField(QvDeed(), index);
}

void TCEMGrave::SetDeedDate(int index, rtl::TDateTime value) {
  ZIN_ASSERT(index >= 0 && index < 8, "A deed date is numbered 0 to 7");
  TQVDeed& deed = QvDeed();
  // A reference into the view, so the old date is still there for the comparison and is
  // overwritten only by the last line. Blanking index 1, for example, clears PaymentDateEstBool in
  // the view and publishes that name.
  rtl::TDateTime& field = DeedDateField(deed, index);
  if (field != value && !ModelReadonly() && value == BlankDate()) {
    DeedDateFlag(deed, index) = false;
    PublishChanges(FPublisher, {kDeedDateFlagProp[index]});
  }
  field = value;
}

void TCEMGrave::RefocusCertificate() {
  // Publishing makes the edit control read the property again and so drop the rejected text; the
  // focus then returns to it for another try.
  PublishChanges(FPublisher, {"CertificateNbrStr"});
  if (FPublisher != nullptr) FPublisher->RequestFocus(std::string("CertificateNbrStr"));
}

void TCEMGrave::PublishDeedProps() {
  // Needed when the whole view is exchanged, since the new view's fields were not set through the
  // properties. A deed field added to `GraveProps` needs its name here too, or the screen would
  // keep showing the previous deed's value.
  PublishChanges(FPublisher, {"DateofDeed",
                              "DeedDateEstBool",
                              "SalesAgentCode",
                              "OriginalOwnerStr",
                              "CheckNbrStr",
                              "PaymentDate",
                              "PaymentDateEstBool",
                              "Originalpurchasedate",
                              "OriginalpurchasedateestBool",
                              "Transferdate",
                              "TransfrDateEstBool",
                              "DeedNotesStr",
                              "DeedUda1",
                              "DeedUda2",
                              "DeedUda3",
                              "DeedUda4",
                              "DeedUdn1",
                              "DeedUdn2",
                              "DeedUdn3",
                              "DeedUdn4",
                              "DeedUdd1",
                              "DeedUdd2",
                              "DeedUdd3",
                              "DeedUdd4",
                              "DeedUdd1estBool",
                              "DeedUdd2estBool",
                              "DeedUdd3estBool",
                              "DeedUdd4estBool",
                              "OwnerGrid"});
}

void TCEMGrave::SetCertificateNbrStr(const std::string& value) {
  // While the screen is being saved the dialogue must not start, so a value arriving then is
  // dropped.
  if (FUiIsSaving) return;
  TQVDeed& view = QvDeed();
  // Both texts are copies on purpose: `view` refers to the object that is destroyed when another
  // deed is adopted below, and the old deed number is still needed for a split or rename.
  std::string current = view.CertificateNbrStr;
  const std::string old_deed_nbr = view.DeedNbr;
  // A blank number in the view may only mean that it was not filled there, so the stored deed is
  // asked before the grave is treated as having no certificate.
  if (current.empty()) {
    TCemdeed* rows = TCemdeed_ByPK(StoreOf(*this), view.Deedcemcode, view.DeedNbr);
    if (rows != nullptr && rows->Count() > 0) {
      current = RuleRow<TCEMded>(rows->GetItem(0))->GetCertificateNbrStr();
    }
  }
  if (value == current) return;
  TQVSplitRenameDeed& split = *FSplitRenameDeed;
  split.SetStore(&StoreOf(*this));

  if (!value.empty()) {
    // First case: the typed number already belongs to a deed of this cemetery. The user either
    // takes over that deed or gets the old number back; no split or rename is set up on this path.
    if (TCEMded* other = TCEMded::FindByCodeCertificateNbr(StoreOf(*this), GetCode(), value)) {
      if (DoAskQuestion(kDeedChangeMsg) == 6) {
        if (FMode != TMode::mAddMode) {
          // The grave is about to leave its old deed, which may then have no graves left. Its
          // number is noted so that it can be checked through `CheckForOrhanedDeed` and
          // `PossibleOrphanedDeedNbr`.
          FPossibleOrphanedDeedNbr = old_deed_nbr;
          FCheckForOrhanedDeed = true;
          FDeedWarningDisplayed = true;
          // The new view is loaded completely before it replaces the old one, so an exception
          // during loading leaves the old view in place. From the move on, `view` no longer refers
          // to a living object.
          auto loaded = std::make_unique<TQVDeed>();
          loaded->LoadDataFromDeed(*other);
          FQvDeed = std::move(loaded);
          SetDeednbr(other->GetDeednbr());
        }
        PublishDeedProps();
      } else {
        view.CertificateNbrStr = current;
        RefocusCertificate();
      }
      return;
    }
    // Second case: the grave had no certificate, so there is no old deed to split or rename and
    // the number is simply taken into the view.
    if (current.empty()) {
      view.CertificateNbrStr = value;
      return;
    }
    TCEMded* deed = TCEMded::FindByCodeCertificateNbr(StoreOf(*this), GetCode(), current);
    // Resets what an earlier edit may have left pending, so that leaving early below does not
    // carry out an outdated split or rename at the save.
    split.SetOption(TSplitRenameOption::cdNotSet);
    split.SetAllowBlankCertNbr(false);
    // When the deed cannot be split there is nothing to ask: the new number goes into the view and
    // the option stays `cdNotSet`.
    if (!TQVSplitRenameDeed::CanSplit(StoreOf(*this), GetCode(), PackCertificateNbr(current))) {
      view.CertificateNbrStr = value;
      return;
    }
    // 6 renames the deed for all its graves, 7 splits this grave off, and 2 cancels and restores
    // the old number. Any other answer, such as 0 without a handler, leaves both the view and the
    // reset option as they are.
    const int answer = DoAskQuestion(kMoreThanOneDeedMsg);
    if (answer == 2) {
      view.CertificateNbrStr = current;
      split.SetCemPlotCode("");
      split.SetNewCertNbr("");
      split.SetOldDeedNbr("");
      if (FPublisher != nullptr) FPublisher->RequestFocus(std::string("CertificateNbrStr"));
    } else if (answer == 6 || answer == 7) {
      // Only records the decision; no deed is changed here. With 1001 changed to 1002, the split
      // object holds the deed found under 1001, the packed form of 1002 and the old deed number,
      // while the view already shows 1002.
      split.SetOption(answer == 6 ? TSplitRenameOption::cdRename : TSplitRenameOption::cdSplit);
      split.SetDeed(deed);
      split.SetCemPlotCode(GetCode());
      split.SetNewCertNbr(PackCertificateNbr(value));
      split.SetOldDeedNbr(old_deed_nbr);
      view.CertificateNbrStr = value;
    }
    return;
  }

  // The number is being cleared.
  TCEMded* deed = TCEMded::FindByCodeCertificateNbr(StoreOf(*this), GetCode(), current);
  split.SetOption(TSplitRenameOption::cdNotSet);
  split.SetAllowBlankCertNbr(false);
  // `current` is not empty here, as clearing an empty number returned early as unchanged. If no
  // other grave shares the deed, the number is cleared without a question.
  if (!TQVSplitRenameDeed::HasMoreThanOneGrave(StoreOf(*this), GetCode(), current)) {
    view.CertificateNbrStr.clear();
    return;
  }
  if (DoAskQuestion(kBlankSharedDeedMsg) == 6) {
    // Blanking a shared deed is a split with an empty new number: this grave leaves and the others
    // keep the deed. `SetAllowBlankCertNbr(true)` marks the empty number as intended; the other
    // paths set it to false.
    split.SetOption(TSplitRenameOption::cdSplit);
    split.SetDeed(deed);
    split.SetCemPlotCode(GetCode());
    split.SetNewCertNbr("");
    split.SetAllowBlankCertNbr(true);
    split.SetOldDeedNbr(old_deed_nbr);
    view.CertificateNbrStr.clear();
  } else {
    view.CertificateNbrStr = current;
    RefocusCertificate();
  }
}

// --- Lists and map links -----------------------------------------------------------

TCemocc* TCEMGrave::GetCemOcc() const {
  // Unlike the map links, the occupants are asked for anew on each call, so the field only
  // remembers the latest list and does not save a lookup.
  FCemOcc = PlotOccupants(*this);
  return FCemOcc;
}

TQvMapPlotGeoids* TCEMGrave::GetPlotGeoIDs() const {
  if (FPlotGeoIDs == nullptr) {
    // Mirrored, so that a link added to or dropped from this list is saved.
    FPlotGeoIDs =
        BindChildList(TQvMapPlotGeoids_ByCemplotPlotidFK(StoreOf(*this), GetPlotId()), *this, true);
  }
  return FPlotGeoIDs;
}

std::string TCEMGrave::GetGeoIDs() const { return PlotGeoIDs(*this); }

std::int32_t TCEMGrave::GetPlotGeoID() const {
  // A choice not saved yet wins over the stored link. 0 is a choice too, namely no link, while -1
  // means nothing was chosen; that is why the test is >= 0. Without a choice the first link
  // counts, and -1 is returned if there is none.
  if (FNewPlotGeoID >= 0) return FNewPlotGeoID;
  TQvMapPlotGeoids* links = GetPlotGeoIDs();
  if (links == nullptr || links->Count() == 0) return -1;
  return links->GetItem(0)->GetGeoid();
}

std::int32_t TCEMGrave::GetMapCemeteryLayerID() const {
  // Only a layer that was found is remembered. 0 stands for unknown as well as for none, so a
  // cemetery without a grave-level layer is searched again on each call. Of several such layers
  // the first in the list is used.
  if (FMapCemeteryLayerID > 0) return FMapCemeteryLayerID;
  FMapCemeteryLayerID = 0;
  TQvMapCemeteryLayers* layers = TQvMapCemeteryLayers_ByCemcfCodeFK(StoreOf(*this), GetCode());
  for (int i = 0; layers != nullptr && i < layers->Count(); ++i) {
    if (zin::YesNoToBool(layers->GetItem(i)->GetGraveLevelYn())) {
      FMapCemeteryLayerID = layers->GetItem(i)->GetQvMapCemeteryLayerId();
      break;
    }
  }
  return FMapCemeteryLayerID;
}

void TCEMGrave::SavePlotGeoID() {
  // -1 means the map link was not touched, so the stored one stays. A choice of 0 removes the
  // link, and a positive one needs a layer, because a link is identified by layer and geo id
  // together.
  if (FNewPlotGeoID == -1) return;
  const std::int32_t layer = GetMapCemeteryLayerID();
  if (layer <= 0 && FNewPlotGeoID <= 0) return;
  if (FNewPlotGeoID > 0 && layer <= 0) throw rtl::Exception("No map layer associated with cem");
  TQvMapPlotGeoids* links = GetPlotGeoIDs();
  TCustomQvMapPlotGeoid* first =
      links != nullptr && links->Count() > 0 ? links->GetItem(0) : nullptr;
  if (first != nullptr && first->GetGeoid() == FNewPlotGeoID) return;
  // The old link row is kept and only loses its grave. For a grave moving from geo id 40 to 57,
  // row 40 gets a null plot id here, and 57 is then looked up or added below.
  if (first != nullptr) first->SetCemplotPlotid(NullInteger);
  if (FNewPlotGeoID <= 0) return;
  TStorage& store = StoreOf(*this);
  TQvMapPlotGeoids* found =
      TQvMapPlotGeoids_ByCreateFilter(store, "qv_map_cemetery_layer_id = " + zin::SqlInt(layer) +
                                                 " and geoid=" + zin::SqlInt(FNewPlotGeoID));
  const int count = found == nullptr ? 0 : found->Count();
  if (count > 1) {
    throw rtl::Exception("TCEMGrave: the geo id " + std::to_string(FNewPlotGeoID) +
                         " is linked more than once on map layer " + std::to_string(layer));
  }
  if (count == 1) {
    // An existing row for this layer and geo id is reused, which also takes it away from a grave
    // it was linked to before. Adding another row instead would create the duplicate that the
    // check above refuses.
    found->GetItem(0)->SetCemplotPlotid(GetPlotId());
    return;
  }
  // No row exists for this shape yet, so one is added to the store's cache with its three values:
  // layer, geo id and grave.
  TCustomQvMapPlotGeoid* added = NeedCache(QvMapPlotGeoidsCache(store)).Add();
  added->SetQvMapCemeteryLayerId(layer);
  added->SetGeoid(FNewPlotGeoID);
  added->SetCemplotPlotid(GetPlotId());
}

}  // namespace cem
