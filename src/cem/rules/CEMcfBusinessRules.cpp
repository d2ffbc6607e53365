/*
 * Implements the cemetery setup row: its lookups, its text forms of dates and numbers, and its
 * links to contact, image, image-folder and map rows. Finders look in the store's working cache
 * first and turn to the database only when that gives no setup. Linked rows are reached through
 * the row's own store, by the numbers and code held in its columns. The map row and the map-layer
 * configuration are kept after first use, while contact, images and folders are looked up at each
 * call. Writing a folder, or merely reading the map row, can add a missing row to a cache.
 */
#include "cem/rules/CEMcfBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemimageStore.h"
#include "cem/ddl/CemimgspModels.h"
#include "cem/ddl/CemimgspStore.h"
#include "cem/ddl/QvMapCemeteryModels.h"
#include "cem/ddl/QvMapCemeteryStore.h"
#include "cem/rules/CEMQvMapLayerConfiguration.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMemplyBusinessRules.h"
#include "cem/rules/CEMimgspBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinStringsUrl.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Setup = TCEMSetup;

// Adds the converted accessors to the properties that RuleProps supplies, under the names used to
// reach them at run time. Entries with a getter alone, such as CitySTZip, are put together from
// other columns and cannot be assigned.
std::vector<rtl::PropInfo> SetupProps() {
  return Setup::RuleProps(
      {rtl::Prop("DateEstablishedString", &Setup::GetDateEstablishedString,
                 &Setup::SetDateEstablishedString),
       rtl::Prop("AcreageString", &Setup::GetAcreageString, &Setup::SetAcreageString),
       rtl::ObjectProp("CemImages", &Setup::GetCemImages),
       rtl::ObjectProp("CemContact", &Setup::GetCemContact),
       rtl::Prop("NbrplotsStr", &Setup::GetNbrplotsStr, &Setup::SetNbrplotsStr),
       rtl::Prop("ImagePath", &Setup::GetImagePath, &Setup::SetImagePath),
       rtl::Prop("SecuredImagePath", &Setup::GetSecuredImagePath, &Setup::SetSecuredImagePath),
       rtl::ReadOnlyProp("CitySTZip", &Setup::GetCitySTZip),
       rtl::ObjectProp("MapCemetery", &Setup::GetMapCemetery),
       rtl::Prop("AuxMapFile", &Setup::GetAuxMapFile, &Setup::SetAuxMapFile),
       rtl::ReadOnlyProp("AddressNumbering", &Setup::GetAddressNumbering),
       rtl::ReadOnlyProp("AddressNumberNoCode", &Setup::GetAddressNumberNoCode)});
}

TCEMSetup* AsSetup(TCustomCemcf* row) { return RuleRow<TCEMSetup>(row); }

// The condition goes into the query as it stands, so callers must quote their values first. When
// several rows match, only the first one returned is considered.
TCEMSetup* FirstWhere(TStorage& store, const std::string& where) {
  TCemcf* rows = TCemcf_ByCreateFirstPage(store, kAllRows, where, "");
  return rows != nullptr && rows->Count() > 0 ? AsSetup(rows->GetItem(0)) : nullptr;
}

// Walks the cache in its own order and skips rows that are not setups. A nullptr means either that
// there is no cache or that nothing matched; callers treat both as a reason to query.
template <class Match>
TCEMSetup* FirstCached(TStorage& store, Match match) {
  TCemcf* cache = CemcfCache(store);
  if (cache == nullptr) return nullptr;
  for (int i = 0; i < cache->Count(); ++i) {
    TCEMSetup* setup = AsSetup(cache->GetItem(i));
    if (setup != nullptr && match(*setup)) return setup;
  }
  return nullptr;
}

// The cached rows are tried first, so a primary flag found there decides before the full list is
// read. If more than one row is flagged, the first in list order wins.
TCEMSetup* PrimarySetup(TStorage& store) {
  auto is_primary = [](const TCEMSetup& setup) { return setup.GetIsAPrimaryCem(); };
  if (TCEMSetup* setup = FirstCached(store, is_primary)) return setup;
  if (TCemcf* all = TCemcf_All(store)) {
    for (int i = 0; i < all->Count(); ++i) {
      TCEMSetup* setup = AsSetup(all->GetItem(i));
      if (setup != nullptr && is_primary(*setup)) return setup;
    }
  }
  return nullptr;
}

// Level names, each followed by ", " when not empty (the first three always),
// trimmed, with one trailing comma dropped.
std::string JoinLevelNames(std::initializer_list<std::string> always,
                           std::initializer_list<std::string> optional) {
  // An empty name among the first group still leaves its separator: "Section", "" and "Grave" give
  // "Section, , Grave". An empty name in the second group leaves no trace.
  std::string text;
  for (const std::string& name : always) text += name + ", ";
  for (const std::string& name : optional) {
    if (!name.empty()) text += name + ", ";
  }
  // Trimming has to come before the comma test. "Section, Lot, Grave, " ends in a space, and only
  // once that is gone is the comma the last character, to be dropped for "Section, Lot, Grave".
  text = rtl::Trim(text);
  if (!text.empty() && text.back() == ',') text.pop_back();
  return text;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMSetup, TCustomCemcf, SetupProps())

// --- Finders ---------------------------------------------------------------

TCEMSetup* TCEMSetup::FindByPK(const std::string& code) { return FindByPK(DefaultStore(), code); }

TCEMSetup* TCEMSetup::FindByPK(TStorage& store, const std::string& code) {
  if (TCemcf* cache = CemcfCache(store)) {
    // A cached row that is not a setup does not end the search; the read by key below still runs.
    if (TCEMSetup* setup = AsSetup(cache->FindItemPK(code))) return setup;
  }
  return AsSetup(TCustomCemcf_ByPK(store, code));
}

// Returns the base row class and makes no class test, so it also serves rows that are not setups.
// The conversion is left to FindByLevel.
TCustomCemcf* TCEMSetup::FindRowByLevel(TStorage& store, const std::string& level) {
  if (TCemcf* cache = CemcfCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      if (cache->GetItem(i)->GetLevel1name() == level) return cache->GetItem(i);
    }
  }
  TCemcf* rows =
      TCemcf_ByCreateFirstPage(store, kAllRows, "Level1Name = " + zin::SqlQuote(level), "");
  return rows != nullptr && rows->Count() > 0 ? rows->GetItem(0) : nullptr;
}

TCEMSetup* TCEMSetup::FindByLevel(TStorage& store, const std::string& level) {
  // Only the first matching row is converted; if it is not a setup the result is nullptr and no
  // later row is tried.
  return AsSetup(FindRowByLevel(store, level));
}

TCEMSetup* TCEMSetup::FindByName(TStorage& store, const std::string& name) {
  // Trimmed for the cache comparison only: " Oak Hill " finds a cached "OAK HILL", while the query
  // below keeps the spaces of the given name.
  const std::string wanted = rtl::Trim(rtl::UpperCase(name));
  if (TCEMSetup* setup = FirstCached(
          store, [&](const TCEMSetup& s) { return rtl::Trim(s.GetNameUpper()) == wanted; })) {
    return setup;
  }
  return FirstWhere(store, "Name_Upper = " + zin::SqlQuote(rtl::UpperCase(name)));
}

std::string TCEMSetup::PrimaryCemCode() { return PrimaryCemCode(DefaultStore()); }

std::string TCEMSetup::PrimaryCemCode(TStorage& store) {
  const TCEMSetup* setup = PrimarySetup(store);
  return setup == nullptr ? std::string() : setup->GetCode();
}

std::string TCEMSetup::PrimaryCemName(TStorage& store) {
  const TCEMSetup* setup = PrimarySetup(store);
  return setup == nullptr ? std::string() : setup->GetName();
}

// --- Behaviour -------------------------------------------------------------

int TCEMSetup::UsedLevelCount() const {
  // The deepest named level decides and gaps are not examined: with level 4 named and level 3
  // empty the result is 4. A row with no level names at all still counts as 1.
  if (!GetLevel5name().empty()) return 5;
  if (!GetLevel4name().empty()) return 4;
  if (!GetLevel3name().empty()) return 3;
  if (!GetLevel2name().empty()) return 2;
  return 1;
}

void TCEMSetup::SetDateestablished(rtl::TDateTime value) {
  // Read before the base setter overwrites it. The comparison below then ignores a blank date
  // written over a blank one, so nothing is published twice.
  const rtl::TDateTime old_date = GetDateestablished();
  TCustomCemcf::SetDateestablished(value);
  if (value != old_date && !ModelReadonly() && value == BlankDate()) {
    // The flag is cleared before the change is published, so a listener that reads it back gets
    // "N".
    SetDateestablishedest("N");
    PublishChanges(FPublisher, {"DateEstabEst"});
  }
}

void TCEMSetup::SwapBlankWithNA() {
  if (GetShowssn().empty()) SetShowssn("N");
  if (GetPrimarycontact() < 0) SetPrimarycontact(0);
}

std::string TCEMSetup::GetDateEstablishedString() const {
  const rtl::TDateTime date = GetDateestablished();
  // Both 0 and the blank date mean that no date was entered.
  if (date == 0 || date == BlankDate()) return {};
  return rtl::DateToStr(date);
}

void TCEMSetup::SetDateEstablishedString(const std::string& value) {
  // An empty text stores the blank date, which every other reader of the
  // column takes for "no date" (0 would read as 12/30/1899).
  SetDateestablished(rtl::Trim(value).empty() ? BlankDate() : rtl::StrToDate(value));
}

std::string TCEMSetup::GetAcreageString() const {
  const rtl::Currency acreage = GetAcreage();
  // Zero is shown as no text, so an acreage of 0 and one never entered look alike. Other values
  // carry no padding: 2.50 reads as 2.5.
  return acreage == rtl::Currency() ? std::string() : rtl::FloatToStr(acreage.ToDouble());
}

void TCEMSetup::SetAcreageString(const std::string& value) {
  SetAcreage(rtl::Currency::FromDouble(rtl::StrToFloat(value)));
}

std::string TCEMSetup::GetNbrplotsStr() const {
  const rtl::Currency plots = GetNbrplots();
  return plots == rtl::Currency() ? std::string() : rtl::FloatToStr(plots.ToDouble());
}

void TCEMSetup::SetNbrplotsStr(const std::string& value) {
  SetNbrplots(zin::CurrencyTextToCurr(value));
}

std::string TCEMSetup::GetCitySTZip() const {
  return TQVNameAddrParserExec::CitySTZipIs(GetCityStr(), GetStateprovStr(), GetZipcodeStr());
}

// Takes plain texts, so it also works for level names that are not on a setup row. "Section",
// "Lot", "Grave", "" and "Tier" give "Section, Lot, Grave, Tier".
std::string AddressNumberingOf(const std::string& l1, const std::string& l2, const std::string& l3,
                               const std::string& l4, const std::string& l5) {
  return JoinLevelNames({l1, l2, l3}, {l4, l5});
}

std::string AddressNumberNoCodeOf(const std::string& l2, const std::string& l3,
                                  const std::string& l4, const std::string& l5) {
  return JoinLevelNames({l2, l3}, {l4, l5});
}

std::string TCEMSetup::GetAddressNumbering() const {
  return AddressNumberingOf(GetLevel1name(), GetLevel2name(), GetLevel3name(), GetLevel4name(),
                            GetLevel5name());
}

std::string TCEMSetup::GetAddressNumberNoCode() const {
  return AddressNumberNoCodeOf(GetLevel2name(), GetLevel3name(), GetLevel4name(), GetLevel5name());
}

TCEMempl* TCEMSetup::GetCemContact() const {
  // Looked up at each call, so a changed contact number takes effect at the next read.
  return TCEMempl::FindByPK(StoreOf(*this), GetPrimarycontact());
}

TCemimage* TCEMSetup::GetCemImages() const {
  return CemeteryImages(StoreOf(*this), GetCode(), GetImgcode());
}

TCemimage* CemeteryImages(TStorage& store, const std::string& code, std::int32_t img_code) {
  std::string where =
      "IMGCEMCODE = " + zin::SqlQuote(code) + " and ImgCode = " + zin::SqlInt(img_code);
  // Without the right, the list is narrowed to images whose secured path number is 0. The right is
  // tested when the list is made; a list already handed out does not change with it.
  if (!zin::CanViewSecuredImages()) where += " and SECUREDIMGSEARCHPATHNBR = 0";
  return TCemimage_ByCreateFirstPage(store, kAllRows, where, "");
}

std::string TCEMSetup::GetImagePath() const {
  const TCemImageSP* path = TCemImageSP::FindByPK(StoreOf(*this), GetDefaultimgsearchpathnbr());
  return path == nullptr ? std::string() : path->GetImgSearchPathStr();
}

void TCEMSetup::SetImagePath(const std::string& value) {
  // The setter is passed along so that the shared helper can store a newly drawn number in the
  // matching column, here the default path and in SetSecuredImagePath the secured one.
  SetSearchPath(GetDefaultimgsearchpathnbr(), &TCustomCemcf::SetDefaultimgsearchpathnbr, value);
}

std::string TCEMSetup::GetSecuredImagePath() const {
  const TCemImageSP* path = TCemImageSP::FindByPK(StoreOf(*this), GetSecuredimgsearchpathnbr());
  return path == nullptr ? std::string() : path->GetImgSearchPathStr();
}

void TCEMSetup::SetSecuredImagePath(const std::string& value) {
  SetSearchPath(GetSecuredimgsearchpathnbr(), &TCustomCemcf::SetSecuredimgsearchpathnbr, value);
}

void TCEMSetup::SetSearchPath(std::int32_t number, void (TCustomCemcf::*store_number)(std::int32_t),
                              const std::string& value) {
  TStorage& store = StoreOf(*this);
  // 0 means that the setup has no path yet. The new number is stored in the setup first, and the
  // path row made below gets the same number, which links the two. With an existing number the
  // path row itself is changed, so whatever else refers to that number gets the new folder too.
  if (number == 0) {
    number = NextValueFor_cemimgsp_ids(store);
    (this->*store_number)(number);
  }
  TCustomCemimgsp* path = TCemImageSP::FindByPK(StoreOf(*this), number);
  if (path == nullptr) path = NeedCache(CemimgspCache(store)).Add();
  // Needed for a row just added; a row that was found already has this number.
  path->SetImgsearchpathnbr(number);
  // Copied because the backslash is added in place and the parameter is const.
  std::string folder = value;
  zin::AddTrailingBackslash(folder);
  path->SetImgsearchpath(folder);
}

TQVMapCemeteryLayerConfiguration& TCEMSetup::MapLayers() {
  if (!FMapLayers) {
    FMapLayers =
        std::make_shared<TQVMapCemeteryLayerConfiguration>(StoreOf(*this), GetCode(), FPublisher);
  } else {
    // The publisher and the code can both change after the configuration was made, so they are
    // handed over again at each call. A reference kept by a caller learns of such a change only
    // when this method next runs, which is why the accessors below go through it.
    FMapLayers->SetPublisher(FPublisher);
    FMapLayers->SetCemcfCode(GetCode());
  }
  return *FMapLayers;
}

TQvMapCemeteryLayers& TCEMSetup::MapLayersLayers() { return MapLayers().Layers(); }

TQvMapLayers& TCEMSetup::MapLayersAvailableLayers() { return MapLayers().AvailableLayers(); }

std::int32_t TCEMSetup::GetMapLayersQVMapID() { return MapLayers().QvMapId(); }

void TCEMSetup::SetMapLayersQVMapID(std::int32_t value) { MapLayers().SetQvMapId(value); }

// Const, yet the first call may add a row to the cache; the mutable pointer then serves later
// calls without another lookup. It is borrowed, since the row belongs to its list or cache.
TCustomQvMapCemetery* TCEMSetup::GetMapCemetery() const {
  if (FMapCemetery == nullptr) {
    TStorage& store = StoreOf(*this);
    TQvMapCemetery* rows = TQvMapCemetery_ByCemcfCodeFK(store, GetCode());
    if (rows != nullptr && rows->Count() > 0) {
      FMapCemetery = rows->GetItem(0);
    } else {
      FMapCemetery = NeedCache(QvMapCemeteryCache(store)).Add();
      // The new row must carry the cemetery's code, the key by which the lookup above finds map
      // rows.
      FMapCemetery->SetCemcfCode(GetCode());
    }
  }
  return FMapCemetery;
}

// Even this read adds the map row when the cemetery has none.
std::string TCEMSetup::GetAuxMapFile() const { return GetMapCemetery()->GetAuxMapfile(); }
void TCEMSetup::SetAuxMapFile(const std::string& value) { GetMapCemetery()->SetAuxMapfile(value); }

}  // namespace cem
