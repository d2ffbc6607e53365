/*
 * Puts typed, display-ready properties over the raw columns of the options row: letters become
 * booleans and enums, blanks become defaults, and address parts become mailing lines. Loading a
 * row runs DataInitialized, which takes the certificate number and deed format that the deed
 * setters later fall back on. Setters write the column first, then switch the dependent properties
 * on or off and tell the publisher, if there is one. The duplicate-contact settings are no columns
 * but stored procedures, each run in its own committed bracket. The registration at the end makes
 * the properties reachable by name.
 */
#include "cem/rules/CEMOptionBusinessRules.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr std::string_view kCertificateGenerator = "qv_certificate_ids";
constexpr const char* kDefaultBubbleInfo = "1,2,8";

bool IsBlank(std::string_view text) { return rtl::Trim(text).empty(); }

// One check shared by all options rows. Until SetAuthAdminCheck installs another, it answers
// false, so protected settings are refused by default.
std::function<bool()>& AuthAdminCheck() {
  static std::function<bool()> check = [] { return false; };
  return check;
}

// Runs `call` inside the store's procedure bracket: committed (without
// clearing the models) when the call succeeds. A failed call is rolled back,
// never committed, and its error propagates; the group then ends as a
// cancelled one.
template <class Call>
auto InProcedureBracket(TStorage& store, Call call) {
  store.StartProcedures();
  // Ends the group on the error path: when the call throws, the destructor cancels what
  // StartProcedures began.
  struct GroupEnd {
    TStorage& store;
    bool applied = false;
    ~GroupEnd() {
      if (!applied) store.CancelProcedures(false);
    }
  } group_end{store};
  // Declared after the group end, so that the rollback comes first.
  ibx::TransactionGuard guard(store.Transaction(), ibx::TransactionStart::kAdopt);
  // A void call has no result to hold, so the two cases need separate branches.
  if constexpr (std::is_void_v<decltype(call(store))>) {
    call(store);
    // Set before ApplyProcedures, so that an error raised there does not also lead to
    // CancelProcedures.
    group_end.applied = true;
    store.ApplyProcedures(false);
  } else {
    // The result is taken while the procedures are still open and handed back only after they were
    // applied; if applying throws, the caller gets no value.
    auto result = call(store);
    group_end.applied = true;
    store.ApplyProcedures(false);
    return result;
  }
}

// A null row fails the assertion too, because dynamic_cast of a null pointer gives null.
TCEMOption* AsOption(TableModel* row) {
  auto* option = dynamic_cast<TCEMOption*>(row);
  ZIN_ASSERT(option != nullptr, "The options entry class is not TCEMOption");
  return option;
}

}  // namespace

// --- Access ---------------------------------------------------------------

TCustomQvOption* CurrentOption() { return CurrentOption(DefaultStore()); }

// Takes the first cached row, else reads the row from the database. Unlike TCEMOption::find it
// never adds a row: an empty options table raises.
TCustomQvOption* CurrentOption(TStorage& store) {
  TQvOptions* cache = QvOptionsCache(store);
  if (cache != nullptr && cache->Count() > 0) return cache->GetItem(0);
  TCustomQvOption* row = TCustomQvOption_ByPK(store);
  ZIN_ASSERT(row != nullptr, "The database holds no options row");
  return row;
}

TCEMOption* TCEMOption::find() { return find(DefaultStore()); }

// Ends with a row in each case or raises: the single cached row, else the one found by key, else a
// new row added to the cache. The cache must exist, since a new row needs it as its owner.
TCEMOption* TCEMOption::find(TStorage& store) {
  TQvOptions* cache = QvOptionsCache(store);
  ZIN_ASSERT(cache != nullptr, "The cemetery data store is not open");
  if (cache->Count() == 1) return AsOption(cache->GetItem(0));
  if (TCustomQvOption* row = TCustomQvOption_ByPK(store)) return AsOption(row);
  return AsOption(cache->Add());
}

void TCEMOption::DataInitialized() {
  TCustomQvOption::DataInitialized();
  // A row that takes a state without a connected store (no database yet)
  // keeps the numbers it has.
  TStorage* store = Hooks().Storage();
  if (store != nullptr && store->GetActive()) {
    // A step of 0 reads the generator without advancing it, so loading the options uses up no
    // certificate number.
    FOldNextCertNumber = store->GenID(kCertificateGenerator, 0);
  }
  // Read through the getter, so it is empty when automatic numbering was off at load, and "#" when
  // it was on with a blank format.
  FOldDeedNumberFormatstr = GetDeedNumberFormatStr();
  FCurrentCertNumber = FOldNextCertNumber;
  // Format and next number can be edited only while automatic numbering is on;
  // SetAutoIncrementDeedBool keeps the same rule on later changes.
  SetPropState("DeedNumberFormatStr", GetAutoIncrementDeedBool());
  SetPropState("NextCertNumber", GetAutoIncrementDeedBool());
}

// Moves the generator in the database and keeps the value it returns. From 120, a step of 1 makes
// the current number 121.
void TCEMOption::IncrementNextCertNbr(int nbr_to_increment) {
  FCurrentCertNumber = StoreOf(*this).GenID(kCertificateGenerator, nbr_to_increment);
}

std::function<bool()> TCEMOption::SetAuthAdminCheck(std::function<bool()> check) {
  // Returns the check that was installed before, so that a caller can put it back afterwards.
  return std::exchange(AuthAdminCheck(), std::move(check));
}

// Asks the database through a stored procedure on each read, so the call opens and commits a
// bracket although it looks like a plain getter. It needs a store.
bool TCEMOption::GetAllowDuplicateContacts() const {
  return YNFlag(
      InProcedureBracket(StoreOf(*this),
                         [](TStorage& store) { return store.QvContactsGetallowduplicates(); }),
      YNLetters::kEither);
}

void TCEMOption::SetAllowDuplicateContacts(bool value) {
  // Without administrator rights the new value is dropped silently, with no error and before a
  // bracket is opened. An empty function counts as a refusal, since calling one would throw.
  const std::function<bool()>& is_admin = AuthAdminCheck();
  if (!is_admin || !is_admin()) return;
  InProcedureBracket(StoreOf(*this), [value](TStorage& store) {
    store.QvContactsSetallowduplicates(value ? "Y" : "N");
  });
}

void TCEMOption::RemoveDuplicateContacts() {
  InProcedureBracket(StoreOf(*this), [](TStorage& store) { store.QvRemoveDuplicateContacts(); });
}

void TCEMOption::UpdateDuplicateContacts() {
  InProcedureBracket(StoreOf(*this), [](TStorage& store) { store.QvUpdateDuplicateContacts("N"); });
}

// Reports each named property first and refreshes the metadata and the screen once at the end.
// Without a publisher it does nothing, so setters may call it freely.
void TCEMOption::Publish(std::initializer_list<const char*> props) {
  if (FPublisher == nullptr) return;
  for (const char* prop : props) FPublisher->NotifyPubProp(prop);
  FPublisher->NotifyMetadata();
  FPublisher->UpdateUI();
}

// --- Mailing address ------------------------------------------------------

std::string TCEMOption::GetCitySTZip() const {
  const std::string zip = ZipCodeText(GetZipcodeStr());
  // The state brings its own trailing space, and TrimLeft removes that space when the state is
  // empty. "Salem", "OR" and "97301" give "Salem, OR 97301"; without the state the result is
  // "Salem, 97301" with a single space.
  std::string result =
      rtl::Trim(GetCityStr() + ", " + rtl::TrimLeft(GetStateprovStr() + " ") + zip);
  // With all three parts empty only the comma is left after trimming, and that must not show up as
  // an address line.
  return result == "," ? std::string() : result;
}

namespace {

// The six mailing lines of an options row.
std::array<std::string, 6> MailingLines(const TCEMOption& option) {
  std::array<std::string, 6> lines;
  std::size_t next = 0;
  lines[next++] = option.GetOrganizationNameStr();
  if (!IsBlank(option.GetTitleStr())) lines[next++] = option.GetTitleStr();
  if (!IsBlank(option.GetPrimaryContactStr())) lines[next++] = option.GetPrimaryContactStr();
  lines[next++] = option.GetAddress1Str();
  lines[next++] = option.GetAddress2Str();
  lines[next++] = option.GetCitySTZip();
  return lines;
}

}  // namespace

// Each getter builds all six lines anew, so a changed address or title shows at the next read and
// nothing has to be invalidated.
std::string TCEMOption::GetMailingLine1() const { return MailingLines(*this)[0]; }
std::string TCEMOption::GetMailingLine2() const { return MailingLines(*this)[1]; }
std::string TCEMOption::GetMailingLine3() const { return MailingLines(*this)[2]; }
std::string TCEMOption::GetMailingLine4() const { return MailingLines(*this)[3]; }
std::string TCEMOption::GetMailingLine5() const { return MailingLines(*this)[4]; }
std::string TCEMOption::GetMailingLine6() const { return MailingLines(*this)[5]; }

// --- Deed numbering -------------------------------------------------------

bool TCEMOption::GetAutoIncrementDeedBool() const {
  return YNFlag(GetAutoincrementdeed(), YNLetters::kLower);
}

void TCEMOption::SetAutoIncrementDeedBool(bool enabled) {
  // Kept to tell a real change from setting the same value again, which must not overwrite the
  // number and format entered since.
  const std::string before = GetAutoincrementdeed();
  SetAutoincrementdeed("n");
  if (enabled) SetAutoincrementdeed("y");
  if (GetAutoincrementdeed() != before) {
    if (enabled) {
      // Switching on brings back the number and format held from loading. Going from "n" to "y"
      // counts as a change and restores them; "y" to "y" leaves both alone.
      SetNextCertNumber(FOldNextCertNumber);
      SetDeedNumberFormatStr(FOldDeedNumberFormatstr);
    } else {
      SetDeedNumberFormatStr("");
    }
  }
  if (FPublisher != nullptr) {
    // The states are set before Publish, so that the refresh already finds the new ones.
    SetPropState("DeedNumberFormatStr", enabled);
    SetPropState("NextCertNumber", enabled);
    Publish({"DeedNumberFormatStr", "NextCertNumber"});
  }
}

std::string TCEMOption::GetDeedNumberFormatStr() const {
  // With numbering off the format reads as empty, whatever the column holds; with numbering on, a
  // blank one reads as "#", the bare number.
  if (!GetAutoIncrementDeedBool()) return {};
  std::string format = zin::NAToEmpty(GetDeednumberformat());
  return IsBlank(format) ? std::string("#") : format;
}
void TCEMOption::SetDeedNumberFormatStr(const std::string& value) {
  SetDeednumberformat(zin::EmptyToNA(value));
}

int TCEMOption::GetNextCertNumber() const {
  // 0 stands for no automatic number.
  return GetAutoIncrementDeedBool() ? FCurrentCertNumber : 0;
}
void TCEMOption::SetNextCertNumber(int value) {
  // Zero and negative values are ignored, so the 0 that the getter shows while numbering is off
  // cannot replace the real number. Only the value held here changes; the generator stays where it
  // is.
  if (value > 0 && value != FCurrentCertNumber) FCurrentCertNumber = value;
}

std::string TCEMOption::GetDefaultCertificateNbr() const {
  if (!GetAutoIncrementDeedBool()) return {};
  // The "#" marks the place of the number: format "D-#" and next number 125 give "D-125". A format
  // without "#" comes back unchanged.
  return zin::StrReplaceAll(GetDeedNumberFormatStr(), "#", std::to_string(GetNextCertNumber()));
}

// --- Occupant level -------------------------------------------------------

std::string TCEMOption::GetOccLevelCaption() const {
  // Only an empty caption is replaced; one made of spaces is returned as it is.
  const std::string caption = GetOccupantlevelcaption();
  return caption.empty() ? std::string("Level") : caption;
}
void TCEMOption::SetOccLevelCaption(const std::string& value) { SetOccupantlevelcaption(value); }
bool TCEMOption::GetManualAssignOccupantLevel() const { return !GetAutoAssignOccupantLevel(); }
// The column holds the automatic setting, so the manual one is its opposite in both directions.
void TCEMOption::SetManualAssignOccupantLevel(bool value) { SetAutoAssignOccupantLevel(!value); }

// --- Copy modes -----------------------------------------------------------

TZINCopyMode TCEMOption::GetCopyModeForImages() const {
  // An empty or unknown letter means copy for images; for documents the same case means leave. The
  // two fallbacks differ, so the getters cannot be merged without a parameter.
  const std::string mode = GetImagecopymode();
  if (mode == "M") return TZINCopyMode::cmMove;
  if (mode == "L") return TZINCopyMode::cmLeave;
  return TZINCopyMode::cmCopy;
}
void TCEMOption::SetCopyModeForImages(TZINCopyMode value) {
  switch (value) {
    case TZINCopyMode::cmLeave:
      SetImagecopymode("L");
      break;
    case TZINCopyMode::cmMove:
      SetImagecopymode("M");
      break;
    // A mode other than leave and move is stored as copy, in line with the getter's fallback.
    default:
      SetImagecopymode("C");
      break;
  }
}
TZINCopyMode TCEMOption::GetCopyModeForDocuments() const {
  const std::string mode = GetDoccopymode();
  if (mode == "M") return TZINCopyMode::cmMove;
  if (mode == "C") return TZINCopyMode::cmCopy;
  // Documents that have no known mode stay where they are.
  return TZINCopyMode::cmLeave;
}
void TCEMOption::SetCopyModeForDocuments(TZINCopyMode value) {
  switch (value) {
    case TZINCopyMode::cmCopy:
      SetDoccopymode("C");
      break;
    case TZINCopyMode::cmMove:
      SetDoccopymode("M");
      break;
    // A mode other than copy and move is stored as leave, again matching the getter.
    default:
      SetDoccopymode("L");
      break;
  }
}

// --- GIS ------------------------------------------------------------------

zin::TColor TCEMOption::GetGIS_DefaultHighlight_Color() const {
  // The column keeps the colour as hex text, unlike the required and alert colours further down,
  // which are kept as integers.
  return zin::HexToColor(GetGisDefaultHighlightColor());
}
void TCEMOption::SetGIS_DefaultHighlight_Color(zin::TColor value) {
  SetGisDefaultHighlightColor(zin::ColorToHex(value));
}
std::string TCEMOption::GetGisBubbleInfoStr() const {
  const std::string info = GetGisBubbleInfo();
  return IsBlank(info) ? std::string(kDefaultBubbleInfo) : info;
}
void TCEMOption::SetGisBubbleInfoStr(const std::string& value) {
  SetGisBubbleInfo(value);
  // A blank list is replaced in the column itself, so code that reads the raw column finds the
  // default too.
  if (IsBlank(value)) SetGisBubbleInfo(kDefaultBubbleInfo);
}
std::string TCEMOption::GetGisDefaultLabelStr() const {
  return std::to_string(GetGisDefaultLabel());
}
void TCEMOption::SetGisDefaultLabelStr(const std::string& value) {
  // Text that is not a number becomes 1 instead of raising an error.
  SetGisDefaultLabel(rtl::StrToIntDef(value, 1));
}

// --- Searches and defaults --------------------------------------------------

bool TCEMOption::GetGraveSearchByOwnerBool() const { return GetGraveSearchBy() == "O"; }
// This setter and SetGraveSearchByOccBool work as a pair of radio buttons on one column. False is
// ignored, because the choice changes when the other one is set to true; clearing here could wipe
// out the letter just written.
void TCEMOption::SetGraveSearchByOwnerBool(bool value) {
  if (value) SetGraveSearchBy("O");
}
bool TCEMOption::GetGraveSearchByOccBool() const { return GetGraveSearchBy() == "C"; }
void TCEMOption::SetGraveSearchByOccBool(bool value) {
  if (value) SetGraveSearchBy("C");
}

bool TCEMOption::GetDefaultAddressBool() const {
  return YNFlag(GetDefaultAddressyn(), YNLetters::kLower);
}
void TCEMOption::SetDefaultAddressBool(bool value) {
  SetDefaultAddressyn(YNText(value, YNLetters::kLower));
  if (ModelReadonly()) return;
  // Read back from the column, so the states follow what was really stored.
  const bool enabled = GetDefaultAddressBool();
  SetPropState("DefaultCity", enabled);
  SetPropState("DefaultState", enabled);
  SetPropState("DefaultZipCode", enabled);
  // Switching the default address off also empties its parts; switching it on again does not bring
  // them back.
  if (!enabled) {
    SetDefaultCity("");
    SetDefaultState("");
    SetDefaultZipcode("");
  }
  // Comes last, so that the screen shows the cleared texts and the new states together.
  Publish({"DefaultCity", "DefaultState", "DefaultZipCode"});
}

// --- Letter case of names and addresses --------------------------------------

zin::TCleanupCharCaseType TCEMOption::GetAutoCorrectCaseEnum() const {
  // The three switches below all compare this one decoded value, so at most one of them is true at
  // a time.
  return zin::TCrConvertEnum::QVCharCaseStrtoEnum(GetAutoCorrectCase());
}
bool TCEMOption::GetNoAutoCorrectBool() const {
  return GetAutoCorrectCaseEnum() == zin::TCleanupCharCaseType::ccNone;
}
void TCEMOption::SetNoAutoCorrectBool(bool value) {
  // As with the search choice, false leaves the column alone: "n", "u" and "p" replace each other
  // only when a switch is set to true.
  if (value) SetAutoCorrectCase("n");
}
bool TCEMOption::GetUpperCaseBool() const {
  return GetAutoCorrectCaseEnum() == zin::TCleanupCharCaseType::ccUpper;
}
void TCEMOption::SetUpperCaseBool(bool value) {
  if (value) SetAutoCorrectCase("u");
}
bool TCEMOption::GetProperCaseBool() const {
  return GetAutoCorrectCaseEnum() == zin::TCleanupCharCaseType::ccProper;
}
void TCEMOption::SetProperCaseBool(bool value) {
  if (value) SetAutoCorrectCase("p");
}

// --- Interment numbers ----------------------------------------------------

std::string TCEMOption::GetIntermentFormatStr() const {
  const std::string format = GetIntermentFormat();
  // A blank format would leave no place for the number, so it reads as the bare number.
  return IsBlank(format) ? std::string("#") : format;
}
void TCEMOption::SetIntermentFormatStr(const std::string& value) {
  SetIntermentFormat(value);
  // The blank is replaced at once and published, so that the field shows the "#" instead of
  // staying empty. A format that is not blank is not published here.
  if (IsBlank(GetIntermentFormat())) {
    SetIntermentFormat("#");
    Publish({"IntermentFormatStr"});
  }
}
bool TCEMOption::GetUniqueGlobally() const { return GetIntermentUse() == "g"; }
void TCEMOption::SetUniqueGlobally(bool value) {
  // False does nothing; the scope changes only by choosing the other switch, since "g" and "c"
  // share the column.
  if (!value) return;
  SetIntermentUse("g");
  if (!ModelReadonly() && FPublisher != nullptr) {
    // The next interment number can be edited only with the database-wide scope;
    // SetUniqueToCemetery disables it.
    SetPropState("NextIntermentNumber", true);
    Publish({"NextIntermentNumber"});
  }
}
bool TCEMOption::GetUniqueToCemetery() const { return GetIntermentUse() == "c"; }
void TCEMOption::SetUniqueToCemetery(bool value) {
  if (!value) return;
  SetIntermentUse("c");
  // The letter is already stored at this point; a read-only model or a missing publisher only
  // skips the screen part.
  if (!ModelReadonly() && FPublisher != nullptr) {
    SetPropState("NextIntermentNumber", false);
    Publish({"NextIntermentNumber"});
  }
}

// --- Hosted service, colours and display switches ---------------------------

zin::TColor TCEMOption::GetRequiredBgColorVal() const {
  return static_cast<zin::TColor>(GetRequiredBgColor());
}
void TCEMOption::SetRequiredBgColorVal(zin::TColor value) {
  // The column is a signed 32-bit integer, so the colour is cast on the way in and cast back by
  // the getter.
  SetRequiredBgColor(static_cast<std::int32_t>(value));
}
zin::TColor TCEMOption::GetAlertBgColorVal() const {
  return static_cast<zin::TColor>(GetAlertBgColor());
}
void TCEMOption::SetAlertBgColorVal(zin::TColor value) {
  SetAlertBgColor(static_cast<std::int32_t>(value));
}

// --- Published properties ---------------------------------------------------

namespace {

// cmLeaveButUseRelativePath has a name but no letter in the two setters, which send it to their
// default branch: copy for images, leave for documents.
constexpr std::string_view kCopyModeNames[] = {"cmCopy", "cmMove", "cmLeave",
                                               "cmLeaveButUseRelativePath"};
constexpr std::string_view kCharCaseNames[] = {"ccUpper", "ccProper", "ccNone"};

// A colour property: published as an integer of type TColor.
rtl::PropInfo ColorProp(std::string_view name, zin::TColor (TCEMOption::*getter)() const,
                        void (TCEMOption::*setter)(zin::TColor)) {
  // The member pointers are captured by value, so the property may outlive this call. The
  // static_casts do not check the object, so such a property may be registered for TCEMOption and
  // classes derived from it only.
  return rtl::PropInfo(
      name, rtl::PropType{rtl::PropKind::kInteger, "TColor"},
      [getter](const rtl::TObject& object) {
        return rtl::PropValue(
            static_cast<std::int64_t>((static_cast<const TCEMOption&>(object).*getter)()));
      },
      [setter](rtl::TObject& object, const rtl::PropValue& value) {
        (static_cast<TCEMOption&>(object).*setter)(
            static_cast<zin::TColor>(rtl::prop_detail::ValueTraits<std::int64_t>::Unwrap(value)));
      });
}

using Option = TCEMOption;

}  // namespace

// Publishes the properties by name. Names used in SetPropState and Publish above, such as
// "NextCertNumber", must stay equal to the ones here, so rename both together. AutoCorrectCaseEnum
// gets a null setter, which has to be cast because a bare nullptr carries no member function type;
// its value is changed through the three letter case switches.
CEM_IMPLEMENT_RULE_CLASS(
    TCEMOption, TCustomQvOption,
    TCEMOption::RuleProps(
        {rtl::ReadOnlyProp("CitySTZip", &Option::GetCitySTZip),
         rtl::ReadOnlyProp("MailingLine1", &Option::GetMailingLine1),
         rtl::ReadOnlyProp("MailingLine2", &Option::GetMailingLine2),
         rtl::ReadOnlyProp("MailingLine3", &Option::GetMailingLine3),
         rtl::ReadOnlyProp("MailingLine4", &Option::GetMailingLine4),
         rtl::ReadOnlyProp("MailingLine5", &Option::GetMailingLine5),
         rtl::ReadOnlyProp("MailingLine6", &Option::GetMailingLine6),
         rtl::Prop("AutoIncrementDeedBool", &Option::GetAutoIncrementDeedBool,
                   &Option::SetAutoIncrementDeedBool),
         rtl::Prop("DeedNumberFormatStr", &Option::GetDeedNumberFormatStr,
                   &Option::SetDeedNumberFormatStr, "TQvDeednumberformatDomain"),
         rtl::Prop("NextCertNumber", &Option::GetNextCertNumber, &Option::SetNextCertNumber),
         rtl::ReadOnlyProp("DefaultCertificateNbr", &Option::GetDefaultCertificateNbr),
         rtl::Prop("OccLevelCaption", &Option::GetOccLevelCaption, &Option::SetOccLevelCaption,
                   "TVx4Alpha20Domain"),
         rtl::Prop("ManualAssignOccupantLevel", &Option::GetManualAssignOccupantLevel,
                   &Option::SetManualAssignOccupantLevel),
         rtl::Prop("AllowDuplicateContacts", &Option::GetAllowDuplicateContacts,
                   &Option::SetAllowDuplicateContacts),
         rtl::EnumProp("CopyModeForImages", "TZINCopyMode", kCopyModeNames,
                       &Option::GetCopyModeForImages, &Option::SetCopyModeForImages),
         rtl::EnumProp("CopyModeForDocuments", "TZINCopyMode", kCopyModeNames,
                       &Option::GetCopyModeForDocuments, &Option::SetCopyModeForDocuments),
         ColorProp("GIS_DefaultHighlight_Color", &Option::GetGIS_DefaultHighlight_Color,
                   &Option::SetGIS_DefaultHighlight_Color),
         rtl::Prop("GisBubbleInfoStr", &Option::GetGisBubbleInfoStr, &Option::SetGisBubbleInfoStr,
                   "TVx4Alpha96Domain"),
         rtl::Prop("GisDefaultLabelStr", &Option::GetGisDefaultLabelStr,
                   &Option::SetGisDefaultLabelStr),
         rtl::Prop("GraveSearchByOwnerBool", &Option::GetGraveSearchByOwnerBool,
                   &Option::SetGraveSearchByOwnerBool),
         rtl::Prop("GraveSearchByOccBool", &Option::GetGraveSearchByOccBool,
                   &Option::SetGraveSearchByOccBool),
         rtl::Prop("DefaultAddressBool", &Option::GetDefaultAddressBool,
                   &Option::SetDefaultAddressBool),
         rtl::EnumProp("AutoCorrectCaseEnum", "TCleanupCharCaseType", kCharCaseNames,
                       &Option::GetAutoCorrectCaseEnum,
                       static_cast<void (Option::*)(zin::TCleanupCharCaseType)>(nullptr)),
         rtl::Prop("NoAutoCorrectBool", &Option::GetNoAutoCorrectBool,
                   &Option::SetNoAutoCorrectBool),
         rtl::Prop("UpperCaseBool", &Option::GetUpperCaseBool, &Option::SetUpperCaseBool),
         rtl::Prop("ProperCaseBool", &Option::GetProperCaseBool, &Option::SetProperCaseBool),
         rtl::Prop("IntermentFormatStr", &Option::GetIntermentFormatStr,
                   &Option::SetIntermentFormatStr),
         rtl::Prop("UniqueGlobally", &Option::GetUniqueGlobally, &Option::SetUniqueGlobally),
         rtl::Prop("UniqueToCemetery", &Option::GetUniqueToCemetery, &Option::SetUniqueToCemetery),
         ColorProp("RequiredBgColorVal", &Option::GetRequiredBgColorVal,
                   &Option::SetRequiredBgColorVal),
         ColorProp("AlertBgColorVal", &Option::GetAlertBgColorVal, &Option::SetAlertBgColorVal)}))

}  // namespace cem
