/*
 * Implements the rules of an occupant row: finders, texts converted between stored and shown form,
 * and child lists of links and notes. Finders try the working cache before the database. Setters
 * turn what a form supplies into the stored form, with zero padding and placeholders such as
 * "n/a", and the matching getters undo that. Date setters pass through DateSet, which clears the
 * estimated flag of a blanked date. Child lists are read on first use and kept in the row, and
 * DoNewChildItem gives new child rows their keys and the occupant's identity.
 */
#include "cem/rules/CEMoccBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CembrltpModels.h"
#include "cem/ddl/CembrltpStore.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Occ = TCEMoc;
using Row = TCustomCemocc;

// The estimated-date flag setters of Udd1est .. Udd8est, and their property names.
using FlagSetter = void (Row::*)(const TVx4LogicalDomain&);
using FlagGetter = TVx4LogicalDomain (Row::*)() const;
using DateSetter = void (Row::*)(rtl::TDateTime);
using DateGetter = rtl::TDateTime (Row::*)() const;
// One entry ties a user-defined date to its estimated flag, so that a single numbered getter and
// setter can serve all eight dates through member pointers.
struct UddColumns {
  DateGetter get_date;
  DateSetter set_date;
  FlagGetter get_flag;
  FlagSetter set_flag;
  const char* flag_prop;
};
// The position in the table is the date number less one, so the order of the entries must not
// change.
constexpr UddColumns kUdd[8] = {
    {&Row::GetUdd1, &Row::SetUdd1, &Row::GetUdd1est, &Row::SetUdd1est, "Udd1EstBool"},
    {&Row::GetUdd2, &Row::SetUdd2, &Row::GetUdd2est, &Row::SetUdd2est, "Udd2EstBool"},
    {&Row::GetUdd3, &Row::SetUdd3, &Row::GetUdd3est, &Row::SetUdd3est, "Udd3EstBool"},
    {&Row::GetUdd4, &Row::SetUdd4, &Row::GetUdd4est, &Row::SetUdd4est, "Udd4EstBool"},
    {&Row::GetUdd5, &Row::SetUdd5, &Row::GetUdd5est, &Row::SetUdd5est, "Udd5EstBool"},
    {&Row::GetUdd6, &Row::SetUdd6, &Row::GetUdd6est, &Row::SetUdd6est, "Udd6EstBool"},
    {&Row::GetUdd7, &Row::SetUdd7, &Row::GetUdd7est, &Row::SetUdd7est, "Udd7EstBool"},
    {&Row::GetUdd8, &Row::SetUdd8, &Row::GetUdd8est, &Row::SetUdd8est, "Udd8EstBool"},
};

const UddColumns& Udd(int n) {
  // Numbers start at 1, so date 3 is entry 2. The check comes before the table access, which would
  // otherwise run outside the array for 0 or 9.
  ZIN_ASSERT(n >= 1 && n <= 8, "A user-defined date is numbered 1 to 8");
  return kUdd[n - 1];
}

// A date property (a TDate) read and written through member functions.
rtl::PropInfo DateProp(std::string_view name, rtl::TDateTime (Occ::*getter)() const,
                       void (Occ::*setter)(rtl::TDateTime)) {
  return rtl::Prop(name, getter, setter, "TDate");
}

// The numbered properties share GetUddStr and SetUddStr and differ only in the number passed to
// them. The cast at OstrelURLStr picks the getter without arguments, because a static overload of
// the same name takes a row.
std::vector<rtl::PropInfo> OccProps() {
  return Occ::RuleProps({
      DateProp("OccdobStr", &Occ::GetOccdobStr, &Occ::SetOccdobStr),
      DateProp("OccdodStr", &Occ::GetOccdodStr, &Occ::SetOccdodStr),
      DateProp("OccdateofburialStr", &Occ::GetOccdateofburialStr, &Occ::SetOccdateofburialStr),
      NumberedProp("Udd1Str", 1, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      NumberedProp("Udd2Str", 2, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      NumberedProp("Udd3Str", 3, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      NumberedProp("Udd4Str", 4, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      DateProp("CremationDateStr", &Occ::GetCremationDateStr, &Occ::SetCremationDateStr),
      NumberedProp("Udd5Str", 5, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      NumberedProp("Udd6Str", 6, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      NumberedProp("Udd7Str", 7, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      NumberedProp("Udd8Str", 8, &Occ::GetUddStr, &Occ::SetUddStr, "TDate"),
      rtl::Prop("IntermentNumberStr", &Occ::GetIntermentNumberStr, &Occ::SetIntermentNumberStr),
      rtl::Prop("OstrelURLStr", static_cast<std::string (Occ::*)() const>(&Occ::GetOstrelURLStr),
                &Occ::SetOstrelURLStr),
      rtl::Prop("OccLevelDescr", &Occ::GetOccLevelDescr, &Occ::SetOccLevelDescr,
                "TQvOccLevelDescriptionDomain"),
      rtl::Prop("IsVeteran", &Occ::GetIsVeteran, &Occ::SetIsVeteran),
      rtl::Prop("AgeStr", &Occ::GetAgeStr, &Occ::SetAgeStr),
      rtl::Prop("SexStr", &Occ::GetSexStr, &Occ::SetSexStr),
      rtl::ObjectProp("CemCf", &Occ::GetCemCf),
      rtl::ReadOnlyProp("BurialTypeName", &Occ::GetBurialTypeName),
      rtl::ReadOnlyProp("Location", &Occ::GetLocation),
      rtl::Prop("OccLevelStr", &Occ::GetOccLevelStr, &Occ::SetOccLevelStr),
      rtl::ReadOnlyProp("OccMailingName", &Occ::GetOccMailingName),
      rtl::ReadOnlyProp("OccSortName", &Occ::GetOccSortName),
      rtl::ReadOnlyProp("ServiceBranchName", &Occ::GetServiceBranchName),
      rtl::ReadOnlyProp("Owners", &Occ::GetOwners),
      rtl::ObjectProp("QVOccupantLinks", &Occ::GetQVOccupantLinks),
      rtl::ReadOnlyProp("SortNameUpper", &Occ::GetSortNameUpper),
      rtl::ReadOnlyProp("OccLocationNoUnp", &Occ::GetOccLocationNoUnp),
      rtl::Prop("OnlineMemorialPage", &Occ::GetOnlineMemorialPage, &Occ::SetOnlineMemorialPage),
      rtl::ObjectProp("OccNotes", &Occ::GetOccNotes),
  });
}

// Walks the working cache in list order and returns the first row the condition accepts. It gives
// nullptr both when there is no cache and when nothing matches, so the finders go on to the
// database in either case.
template <class Match>
TCEMoc* FirstCached(TStorage& store, Match match) {
  TCemocc* cache = CemoccCache(store);
  if (cache == nullptr) return nullptr;
  for (int i = 0; i < cache->Count(); ++i) {
    if (match(*cache->GetItem(i))) return RuleRow<TCEMoc>(cache->GetItem(i));
  }
  return nullptr;
}

// Treats a missing list and an empty one alike, as no occupant.
TCEMoc* FirstOf(TCemocc* rows) {
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMoc>(rows->GetItem(0)) : nullptr;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMoc, TCustomCemocc, OccProps())

std::string TCEMOccPKInfo::ToString() const {
  // The result is an SQL condition on the three key columns, with the code quoted, rather than a
  // text for display.
  return "OccCemCode = " + zin::SqlQuote(FCemetryCode) +
         " and OccIDNbr = " + zin::SqlInt(FIdNumber) + " and OccLevel = " + zin::SqlInt(FLevel);
}

// --- Finders ---------------------------------------------------------------

TCEMoc* TCEMoc::FindByPK(const std::string& occ_cem_code, std::int32_t occ_id_nbr,
                         std::int32_t occ_level) {
  // The overload without a store works on the default store.
  return FindByPK(DefaultStore(), occ_cem_code, occ_id_nbr, occ_level);
}

TCEMoc* TCEMoc::FindByPK(TStorage& store, const std::string& occ_cem_code, std::int32_t occ_id_nbr,
                         std::int32_t occ_level) {
  if (TCemocc* cache = CemoccCache(store)) {
    if (TCustomCemocc* row = cache->FindItemPK(occ_cem_code, occ_id_nbr, occ_level)) {
      return RuleRow<TCEMoc>(row);
    }
  }
  return RuleRow<TCEMoc>(TCustomCemocc_ByPK(store, occ_cem_code, occ_id_nbr, occ_level));
}

TCEMoc* TCEMoc::FindByCodeandID(TStorage& store, const std::string& occ_cem_code,
                                std::int32_t occ_id_nbr) {
  // The level is not compared, so when several rows share the code and number, the first one in
  // the cache is returned.
  if (TCEMoc* occupant = FirstCached(store, [&](const TCustomCemocc& row) {
        return row.GetOcccemcode() == occ_cem_code && row.GetOccidnbr() == occ_id_nbr;
      })) {
    return occupant;
  }
  return FirstOf(TCemocc_FilterBy_CodeOccIDNbr(store, occ_cem_code, occ_id_nbr));
}

TCEMoc* TCEMoc::FindByOccID(TStorage& store, std::int32_t occupant_id) {
  if (TCEMoc* occupant = FirstCached(
          store, [&](const TCustomCemocc& row) { return row.GetOccupantId() == occupant_id; })) {
    return occupant;
  }
  // The column is OCCUPANT_ID (a condition on "OccupantID" fails in the database).
  return FirstOf(TCemocc_ByCreateFirstPage(store, kAllRows,
                                           "Occupant_ID = " + rtl::IntToStr(occupant_id), ""));
}

// --- New occupants and field values -----------------------------------------

void TCEMoc::SetNewRecordData(const std::string& code, const std::string& l1, const std::string& l2,
                              const std::string& l3, const std::string& l4, const std::string& l5,
                              const std::string& occ_lvl_desc, std::int32_t occ_id,
                              std::int32_t occ_lvl) {
  SetOcccemcode(code);
  SetCemocclevel1Dn(l1);
  // Levels 2 to 5 are stored packed, while level 1 is stored as given. GetLocation relies on the
  // same split when it unpacks them.
  SetCemocclevel2Dn(TCEMGraveUtils::PackCemLevel(l2));
  SetCemocclevel3Dn(TCEMGraveUtils::PackCemLevel(l3));
  SetCemocclevel4Dn(TCEMGraveUtils::PackCemLevel(l4));
  SetCemocclevel5Dn(TCEMGraveUtils::PackCemLevel(l5));
  SetOccidnbr(occ_id);
  SetOcclevel(occ_lvl);
  SetOccLevelDescr(occ_lvl_desc);
  // With automatic levels the description just set is replaced by the level number, so level 3 is
  // described by "3" in its padded form. This must follow SetOcclevel, whose value it reads.
  if (RulesOption(StoreOf(*this)).GetAutoAssignOccupantLevel())
    SetOccLevelDescr(rtl::IntToStr(GetOcclevel()));
  PublishChanges(FPublisher,
                 {"OccCemCode", "CemOccLevel1Dn", "CemOccLevel2Dn", "CemOccLevel3Dn",
                  "CemOccLevel4Dn", "CemOccLevel5Dn", "OccIDNbr", "OccLevel", "OccLevelDescr"});
}

// Only these three computed texts can be asked for by name, in any letter case. Any other name
// gives an empty text.
std::string TCEMoc::GetFldValue(const std::string& fld_name) const {
  const std::string name = rtl::UpperCase(fld_name);
  if (name == "OCCSORTNAME") return GetOccSortName();
  if (name == "OCCMAILINGNAME") return GetOccMailingName();
  if (name == "INTERMENTNUMBERSTR") return GetIntermentNumberStr();
  return {};
}

// --- Dates and flags ---------------------------------------------------------

void TCEMoc::DateSet(rtl::TDateTime old_date, rtl::TDateTime new_date, FlagSetter set_flag,
                     const char* flag) {
  // Only a real change to the blank date on an editable row goes further. Filling or altering a
  // date leaves its estimated flag as it was.
  if (new_date == old_date || ModelReadonly() || new_date != BlankDate()) return;
  // A blanked date never stays marked as estimated.
  (this->*set_flag)("N");
  PublishChanges(FPublisher, {flag});
}

void TCEMoc::SetOccdobStr(rtl::TDateTime value) {
  // The old date has to be read before the row changes, as DateSet would otherwise compare the new
  // value with itself and never clear the flag. The other date setters keep the same order.
  const rtl::TDateTime old_date = GetOccdob();
  SetOccdob(value);
  DateSet(old_date, value, &Row::SetOccdobest, "DateofBirthEst");
}

void TCEMoc::SetOccdodStr(rtl::TDateTime value) {
  const rtl::TDateTime old_date = GetOccdod();
  SetOccdod(value);
  DateSet(old_date, value, &Row::SetOccdodest, "DateofDeathEst");
}

void TCEMoc::SetOccdateofburialStr(rtl::TDateTime value) {
  const rtl::TDateTime old_date = GetOccdateofburial();
  SetOccdateofburial(value);
  DateSet(old_date, value, &Row::SetOccdateofburialest, "DateofBurialEst");
}

void TCEMoc::SetCremationDateStr(rtl::TDateTime value) {
  const rtl::TDateTime old_date = GetCremationDate();
  SetCremationDate(value);
  DateSet(old_date, value, &Row::SetCremationDateEst, "CreationDateIsEst");
}

rtl::TDateTime TCEMoc::GetUddStr(int n) const { return (this->*Udd(n).get_date)(); }

void TCEMoc::SetUddStr(int n, rtl::TDateTime value) {
  // The table entry supplies both the date and its flag, so SetUddStr(5, blank) stores the blank
  // Udd5 and sets Udd5est to "N".
  const UddColumns& udd = Udd(n);
  const rtl::TDateTime old_date = (this->*udd.get_date)();
  (this->*udd.set_date)(value);
  DateSet(old_date, value, udd.set_flag, udd.flag_prop);
}

void TCEMoc::SetIsVeteran(bool value) {
  SetOccveteran(YNText(value, YNLetters::kUpper));
  if (!value) {
    if (FPublisher != nullptr) {
      // Branch and era are open for editing only while the person is a veteran. The states matter
      // only to an attached publisher, so they are skipped without one.
      SetPropState("ServiceBranchCode", false);
      SetPropState("OccEra", false);
    }
    // The values are cleared with or without a publisher, so someone who is not a veteran keeps no
    // branch or era. Setting the flag back to true does not bring them back.
    SetServicebranchcode(0);
    SetOccera("");
    PublishChanges(FPublisher, {"ServiceBranchCode", "OccEra"});
  } else if (FPublisher != nullptr) {
    SetPropState("ServiceBranchCode", true);
    SetPropState("OccEra", true);
    PublishChanges(FPublisher, {});
  }
}

// --- Converted texts ---------------------------------------------------------

std::string TCEMoc::GetAgeStr() const {
  // "0" and "n/a" are stored when no age is known, and both are shown as empty.
  const std::string age = GetAge();
  return age == "0" || age == "n/a" ? std::string() : age;
}

std::string TCEMoc::GetSexStr() const { return GetSex() == "N" ? std::string() : GetSex(); }
void TCEMoc::SetSexStr(const std::string& value) {
  SetSex(value);
  // The value is judged by what the getter returns after the store, so an empty text is saved as
  // "N". The getter shows "N" as empty again.
  if (GetSexStr().empty()) SetSex("N");
}

std::string TCEMoc::GetOccLevelStr() const {
  // Level 0 stands for no level and is shown as empty. The setter matches this by storing 0 for an
  // empty text or one that is not a number, such as "abc".
  return GetOcclevel() == 0 ? std::string() : rtl::IntToStr(GetOcclevel());
}
void TCEMoc::SetOccLevelStr(const std::string& value) {
  std::int32_t level = 0;
  if (!rtl::TryStrToInt(value, level)) level = 0;
  SetOcclevel(level);
}

std::string TCEMoc::GetOccLevelDescr() const {
  return zin::StripLeadingZerosNA(GetOccleveldescription());
}

void TCEMoc::SetOccLevelDescr(const std::string& value) {
  // The width comes from the column's domain. Text is trimmed and cut to it before the digit test,
  // so padding never has to deal with a number that is too long.
  const int size = RequiredDomainSize("TQvOccLevelDescriptionDomain");
  std::string text = zin::StrLeft(rtl::Trim(value), size);
  // Numbers get leading zeros so that they sort by value as text: if the width were 4, "12" would
  // be stored as "0012", ahead of "0100". GetOccLevelDescr strips the zeros again.
  if (zin::IsAllDigits(text)) text = zin::ZeroPad(text, size);
  if (text.empty()) text = "n/a";
  SetOccleveldescription(text);
}

std::string TCEMoc::GetIntermentNumberStr() const {
  const std::string interment = GetInterment();
  if (interment == NullString || interment.empty()) return {};
  return zin::StripLeadingZeros(interment);
}

void TCEMoc::SetIntermentNumberStr(const std::string& value) {
  // A blank text is stored as NullString, which the getter turns back into an empty text. Trimming
  // serves this test only, so other text is stored with its spaces.
  if (rtl::Trim(value).empty()) {
    SetInterment(NullString);
  } else if (zin::IsAllDigits(value)) {
    // Only pure numbers are padded to the domain's width. A text such as "12A" is stored
    // unchanged.
    SetInterment(zin::ZeroPad(value, RequiredDomainSize("TQvIntermentNumberDomain")));
  } else {
    SetInterment(value);
  }
}

// This overload takes any occupant row, so the stored placeholder can be turned into an empty text
// without a rule object.
std::string TCEMoc::GetOstrelURLStr(const TCustomCemocc& occupant) {
  std::string url = occupant.GetOstrelurl();
  if (url == NullString) url.clear();
  return url;
}

std::string TCEMoc::GetOccMailingName() const {
  return TQVNameAddrParserExec::MailingNameIs(GetOccfname(), GetSuffix(), GetOcclname(),
                                              GetOcctitle());
}

std::string TCEMoc::GetOccSortName() const {
  return TQVNameAddrParserExec::SortNameIs(GetOccfname(), GetSuffix(), GetOcclname(),
                                           GetOcctitle());
}

std::string TCEMoc::GetSortNameUpper() const { return rtl::UpperCase(GetOccSortName()); }

std::string TCEMoc::GetLocation() const {
  // The first three levels are joined even when one is empty, so A, nothing and C give "A--C".
  // Levels 4 and 5 bring their dash only when filled: A, B, C and 5 at the fourth level give
  // "A-B-C-5".
  std::string location = GetCemocclevel1Dn() + "-" +
                         TCEMGraveUtils::UnPackCemLevelUpper(GetCemocclevel2Dn()) + "-" +
                         TCEMGraveUtils::UnPackCemLevelUpper(GetCemocclevel3Dn());
  const std::string l4 = TCEMGraveUtils::UnPackCemLevelUpper(GetCemocclevel4Dn());
  const std::string l5 = TCEMGraveUtils::UnPackCemLevelUpper(GetCemocclevel5Dn());
  if (!l4.empty()) location += "-" + l4;
  if (!l5.empty()) location += "-" + l5;
  return location;
}

std::string TCEMoc::GetOccLocationNoUnp() const {
  return TCEMGraveUtils::GetPackedLocation(GetCemocclevel1Dn(), GetCemocclevel2Dn(),
                                           GetCemocclevel3Dn(), GetCemocclevel4Dn(),
                                           GetCemocclevel5Dn());
}

TCEMSetup* TCEMoc::GetCemCf() const { return TCEMSetup::FindByPK(StoreOf(*this), GetOcccemcode()); }

std::string TCEMoc::GetBurialTypeName() const {
  TStorage& store = StoreOf(*this);
  TCustomCembrltp* row = nullptr;
  // The working cache is asked first, then the row is read by key. A code without a row and a name
  // that means "not available" both give an empty text.
  if (TCembrltp* cache = CembrltpCache(store)) row = cache->FindItemPK(GetBurialtypecode());
  if (row == nullptr) row = TCustomCembrltp_ByPK(store, GetBurialtypecode());
  return row == nullptr ? std::string() : zin::NAToEmpty(row->GetBurialtypename());
}

std::string TCEMoc::GetServiceBranchName() const {
  const TCEMSBrh* branch = TCEMSBrh::FindByCode(StoreOf(*this), GetServicebranchcode());
  return branch == nullptr ? std::string() : zin::NAToEmpty(branch->GetServicebranchname());
}

std::string TCEMoc::GetOwners() const {
  // The grave is found by the five location levels held in this row, passed in their stored,
  // packed form. Without such a grave there are no owners to show.
  const TCustomCemplot* grave =
      TCustomCemplot_ByPK(StoreOf(*this), GetCemocclevel1Dn(), GetCemocclevel2Dn(),
                          GetCemocclevel3Dn(), GetCemocclevel4Dn(), GetCemocclevel5Dn());
  if (grave == nullptr) return {};
  const std::string owners = grave->GetOwnernamesDn();
  return owners == NullString ? std::string() : owners;
}

// --- Child lists -------------------------------------------------------------

std::string TCEMoc::LinksWhere() const {
  // The links belong to one occupant at one level, so all three key columns are needed to keep out
  // those of other levels.
  return "OccCemCode = " + zin::SqlQuote(GetOcccemcode()) +
         " and OccIDNbr = " + zin::SqlInt(GetOccidnbr()) +
         " and OccLevel = " + zin::SqlInt(GetOcclevel());
}

TQvOccupantLinks* TCEMoc::GetQVOccupantLinks() const {
  // The list is read once and kept, so later calls return the same list. The sort by Link_ID makes
  // its first item the link with the lowest id, which GetOnlineMemorialPage shows.
  if (FQVOccupantLinks == nullptr) {
    FQVOccupantLinks =
        TQvOccupantLinks_ByCreateFirstPage(StoreOf(*this), kAllRows, LinksWhere(), "Link_ID");
    BindChildList(FQVOccupantLinks, *this, true);
  }
  return FQVOccupantLinks;
}

std::string TCEMoc::GetOnlineMemorialPage() const {
  TQvOccupantLinks* links = GetQVOccupantLinks();
  return links == nullptr || links->Count() == 0 ? std::string() : links->GetItem(0)->GetLinkUrl();
}

void TCEMoc::SetOnlineMemorialPage(const std::string& value) {
  TStorage& store = StoreOf(*this);
  // A fresh list is read here instead of the kept one, so the comparison works on the links the
  // store returns now.
  TQvOccupantLinks* links = TQvOccupantLinks_ByCreateFirstPage(store, kAllRows, LinksWhere(), "");
  if (links == nullptr) return;
  links->SetSyncCache(true);
  bool present = false;
  // Links with another address are deleted through the working cache, and one with exactly this
  // address is kept. Going from the end keeps the remaining positions valid should a deletion
  // shorten the list.
  for (int i = links->Count() - 1; i >= 0; --i) {
    const TCustomQvOccupantLink* link = links->GetItem(i);
    if (link->GetLinkUrl() == value) {
      present = true;
    } else {
      NeedCache(QvOccupantLinksCache(store)).DeletePK(link->GetLinkId());
    }
  }
  // A blank value only removes links. A new one is added when no existing link carries the
  // address, so setting the same page twice makes no duplicate.
  if (!rtl::Trim(value).empty() && !present) {
    TCustomQvOccupantLink* link = NeedCache(QvOccupantLinksCache(store)).Add();
    link->SetLinkId(NextValueFor_qv_occupant_link_ids(store));
    link->SetLinkCaption("");
    link->SetLinkUrl(value);
    link->SetOcccemcode(GetOcccemcode());
    link->SetOccidnbr(GetOccidnbr());
    link->SetOcclevel(GetOcclevel());
  }
}

TQvNotes* TCEMoc::ReadNotes() const {
  std::string where = "Occupant_ID = " + rtl::IntToStr(GetOccupantId());
  // Users without the right to secured notes get only rows marked "n". The condition is part of
  // the query, so the secured notes are not read for them at all.
  if (!zin::CanViewSecuredNotes()) where += " and Secure_Yn = " + zin::SqlQuote("n");
  return BindChildList(TQvNotes_ByCreateFirstPage(StoreOf(*this), kAllRows, where, NoteOrderBy()),
                       *this, true);
}

TQvNotes* TCEMoc::GetOccNotes() const {
  if (FOccNotes == nullptr) FOccNotes = ReadNotes();
  return FOccNotes;
}

void TCEMoc::SetNoteOrderBy(const std::string& order) {
  FNoteOrderBy = order;
  // The old list is handed back to the store before a new one is read. A pointer obtained earlier
  // from GetOccNotes must not be used after this call. The new order is stored first because
  // ReadNotes builds its query with NoteOrderBy.
  if (FOccNotes != nullptr) StoreOf(*this).ClearSpecificModel(FOccNotes);
  FOccNotes = ReadNotes();
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("OccNotes");
    FPublisher->UpdateUI();
  }
}

void TCEMoc::DoNewChildItem(zin::TCustomModel* item) const {
  if (item == nullptr) return;
  TStorage& store = StoreOf(*this);
  // Fills a key only when the row has a property of that name and its value is 0 or less, so an
  // item that already has key 57 keeps it. The generator is called only when a key is needed, so
  // no number is drawn for other items.
  auto temporary_key = [&](std::string_view name, auto next_key) {
    if (const rtl::PropInfo* prop = item->ClassType().FindProp(name)) {
      if (prop->Get(*item).AsInt64() <= 0)
        prop->Set(*item, rtl::PropValue(std::int64_t{next_key()}));
    }
  };
  temporary_key("CareTakerID", [&] { return Gen_QvCaretakers_ID(store); });
  temporary_key("LinkID", [&] { return Gen_QvOccupantLinks_ID(store); });
  // Caretakers, links and notes all pass through here, and each takes only the columns it
  // publishes. The values are copied from the row as it is now, so the occupant's own keys must be
  // set before children are added.
  SetIfPublished(*item, "OccCemCode", [&] { return rtl::PropValue(GetOcccemcode()); });
  SetIfPublished(*item, "OccIDNbr", [&] { return rtl::PropValue(std::int64_t{GetOccidnbr()}); });
  SetIfPublished(*item, "OccLevel", [&] { return rtl::PropValue(std::int64_t{GetOcclevel()}); });
  SetIfPublished(*item, "OccupantID",
                 [&] { return rtl::PropValue(std::int64_t{GetOccupantId()}); });
  SetNewNoteDefaults(*item);
}

}  // namespace cem
