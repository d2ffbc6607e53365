#include "cem/rules/CEMContactBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactCaretakersModels.h"
#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMQvPlotReservedContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/ZINNameAddressParser.h"
#include "cem/rules/ZINNameAddressWrapper.h"
#include "commons/ddl/NullableFields.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/utils/ZinClasses.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Contact = TCEMContact;
using Row = TCustomQvContact;

using FlagGetter = TVx4LogicalDomain (Row::*)() const;
using FlagSetter = void (Row::*)(const TVx4LogicalDomain&);
struct UddFlag {
  FlagGetter get;
  FlagSetter set;
};
constexpr UddFlag kUddFlags[4] = {{&Row::GetUdd1est, &Row::SetUdd1est},
                                  {&Row::GetUdd2est, &Row::SetUdd2est},
                                  {&Row::GetUdd3est, &Row::SetUdd3est},
                                  {&Row::GetUdd4est, &Row::SetUdd4est}};

const UddFlag& UddFlagOf(int n) {
  ZIN_ASSERT(n >= 1 && n <= 4, "A contact's user-defined date is numbered 1 to 4");
  return kUddFlags[n - 1];
}

// A text property that reads and writes its column unchanged.
rtl::PropInfo StrProp(std::string_view name, std::string (Row::*getter)() const,
                      void (Row::*setter)(const std::string&)) {
  return rtl::Prop(name, getter, setter);
}

std::vector<rtl::PropInfo> ContactProps() {
  const rtl::ClassInfo& columns = TDefaultQvContact::StaticClassInfo();
  RulePropTable t;
  // clang-format off
  t.Columns(columns,
            {"ContactId",      "LastName",          "FirstName",     "IsResident",
             "Deceased",       "BirthDate",         "BirthDateEst",  "Uda1",
             "Uda2",           "Uda3",              "Uda4",          "Udn1",
             "Udn2",           "Udn3",              "Udn4",          "Udd1",
             "Udd2",           "Udd3",              "Udd4",          "Udd1Est",
             "Udd2Est",        "Udd3Est",           "Udd4Est",       "Address1",
             "Suffix",         "Address2",          "City",          "State",
             "Zipcode",        "Phone",             "Extension",     "Fax",
             "MobilePhone",    "Email",             "Ssn",           "FormerName",
             "FormerNameUpper", "Title",            "TitleUpper",    "RolesDescr",
             "MothersMaidenName", "Mothersmother",  "MothersFather", "FathersName",
             "FathersMother",  "FathersFather",     "Spouse",        "Children",
             "Siblings",       "Relatives",         "GenealogyNotes"})
      .Add(rtl::ReadOnlyProp("PhoneWithExt", &Contact::GetPhoneWithExt))
      .Add(rtl::ReadOnlyProp("MailingName", &Contact::GetMailingName))
      .Add(rtl::ReadOnlyProp("SortName", &Contact::GetSortName))
      .Add(rtl::Prop("IsAResident", &Contact::GetIsAResident, &Contact::SetIsAResident))
      .Add(rtl::Prop("IsDeceased", &Contact::GetIsDeceased, &Contact::SetIsDeceased))
      .Add(rtl::Prop("IsBirthDateEst", &Contact::GetIsBirthDateEst, &Contact::SetIsBirthDateEst))
      .Add(rtl::ObjectProp("ContactDeeds", &Contact::GetContactDeeds))
      .Add(rtl::ReadOnlyProp("DeedNbrs", &Contact::GetDeedNbrs))
      .Add(rtl::ReadOnlyProp("IsAnInformant", &Contact::GetIsAnInformant))
      .Add(rtl::ReadOnlyProp("FirstMiddle", &Contact::GetFirstMiddle))
      .Add(rtl::ReadOnlyProp("CitySTZip", &Contact::GetCitySTZip))
      .Add(rtl::ReadOnlyProp("CityST", &Contact::GetCityST))
      .Add(rtl::ReadOnlyProp("InformantDescr", &Contact::GetInformantDescr))
      .Add(rtl::ReadOnlyProp("InformantForDescr", &Contact::GetInformantForDescr))
      .Add(rtl::ReadOnlyProp("ReservedGrave", &Contact::GetReservedGrave))
      .Add(rtl::ReadOnlyProp("ReservedGraveUnP", &Contact::GetReservedGraveUnP))
      .Add(rtl::ObjectProp("ReservedGraveObj", &Contact::GetReservedGraveObj))
      .Add(StrProp("Address1Str", &Row::GetAddress1, &Row::SetAddress1))
      .Add(StrProp("Address2Str", &Row::GetAddress2, &Row::SetAddress2))
      .Add(StrProp("CityStr", &Row::GetCity, &Row::SetCity))
      .Add(StrProp("StateStr", &Row::GetState, &Row::SetState))
      .Add(rtl::Prop("ZipCodeStr", &Contact::GetZipCodeStr, &Contact::SetZipCodeStr))
      .Add(StrProp("PhoneStr", &Row::GetPhone, &Row::SetPhone))
      .Add(StrProp("ExtensionStr", &Row::GetExtension, &Row::SetExtension))
      .Add(StrProp("FaxStr", &Row::GetFax, &Row::SetFax))
      .Add(StrProp("EmailStr", &Row::GetEmail, &Row::SetEmail))
      .Add(StrProp("SsnStr", &Row::GetSsn, &Row::SetSsn))
      .Add(StrProp("MobilePhoneStr", &Row::GetMobilePhone, &Row::SetMobilePhone))
      .Add(StrProp("SuffixStr", &Row::GetSuffix, &Row::SetSuffix))
      .Add(NumberedProp("Udd1EstBool", 1, &Contact::GetUddEstBool, &Contact::SetUddEstBool))
      .Add(NumberedProp("Udd2EstBool", 2, &Contact::GetUddEstBool, &Contact::SetUddEstBool))
      .Add(NumberedProp("Udd3EstBool", 3, &Contact::GetUddEstBool, &Contact::SetUddEstBool))
      .Add(NumberedProp("Udd4EstBool", 4, &Contact::GetUddEstBool, &Contact::SetUddEstBool))
      .Add(StrProp("FirstNameStr", &Row::GetFirstName, &Row::SetFirstName))
      .Add(rtl::ObjectProp("Informants", &Contact::GetInformants))
      .Add(rtl::ObjectProp("InformantsFor", &Contact::GetInformantsFor))
      .Add(rtl::ObjectProp("CareTakerSites", &Contact::GetCareTakerSites))
      .Add(rtl::ObjectProp("RolesNotAssigned", &Contact::GetRolesNotAssigned))
      .Add(rtl::ObjectProp("RolesAssigned", &Contact::GetRolesAssigned))
      .Add(rtl::ObjectProp("QvContactServiceItem", &Contact::GetQvContactServiceItem))
      .Add(rtl::ObjectProp("ContactNotes", &Contact::GetContactNotes))
      .Columns(columns, {"Address1Upper", "Address2Upper"})
      .Add(rtl::ReadOnlyProp("CityStZipUpper", &Contact::GetCityStZipUpper))
      .Add(rtl::ReadOnlyProp("CertificateNbrsUpper", &Contact::GetCertificateNbrsUpper))
      .Columns(columns, {"EmailUpper"})
      .Add(rtl::ReadOnlyProp("MailingLine2", &Contact::GetMailingLine2))
      .Add(rtl::ReadOnlyProp("MailingLine3", &Contact::GetMailingLine3))
      .Add(rtl::ReadOnlyProp("MailingLine4", &Contact::GetMailingLine4));
  // clang-format on
  return t.Take();
}

std::string UpperTrim(const std::string& text) { return rtl::UpperCase(rtl::Trim(text)); }

TCEMContact* FirstOf(TQvContacts* rows) {
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMContact>(rows->GetItem(0)) : nullptr;
}

template <class Match>
TCEMContact* FirstCached(Match match) {
  TQvContacts* cache = RulesStore().QvContactsCache();
  if (cache == nullptr) return nullptr;
  for (int i = 0; i < cache->Count(); ++i) {
    if (match(*RuleRow<TCEMContact>(cache->GetItem(i)))) {
      return RuleRow<TCEMContact>(cache->GetItem(i));
    }
  }
  return nullptr;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMContact, TCustomQvContact, ContactProps())

// --- Finders -------------------------------------------------------------------

TCEMContact* TCEMContact::FindByPK(std::int32_t contact_id) {
  TStorage& store = RulesStore();
  if (TQvContacts* cache = store.QvContactsCache()) {
    if (TCustomQvContact* row = cache->FindItemPK(contact_id)) return RuleRow<TCEMContact>(row);
  }
  return RuleRow<TCEMContact>(store.TCustomQvContact_ByPK(contact_id));
}

TCEMContact* TCEMContact::FindBySortName(const std::string& sort_name) {
  const std::string wanted = UpperTrim(sort_name);
  if (wanted.empty()) return nullptr;
  if (TCEMContact* contact = FirstCached(
          [&](const TCEMContact& row) { return UpperTrim(row.GetSortName()) == wanted; })) {
    return contact;
  }
  rtl::TStringList names;
  NameAdrsParsers().FullNameParser().SplitFullName(sort_name, names);
  const std::string first =
      rtl::TrimRight(names.Values("FIRSTNAME") + " " + names.Values("MIDDLENAME"));
  return FirstOf(RulesStore().TQvContacts_ByCreateFirstPage(
      kAllRows,
      "LAST_NAME_UPPER = " + zin::SqlQuote(rtl::UpperCase(names.Values("LASTNAME"))) +
          " and FIRST_NAME_UPPER = " + zin::SqlQuote(rtl::UpperCase(first)) +
          " and SUFFIX_UPPER = " + zin::SqlQuote(rtl::UpperCase(names.Values("SUFFIX"))),
      ""));
}

TCEMContact* TCEMContact::FindByNameAndAddress(const std::string& first_name,
                                               const std::string& last_name,
                                               const std::string& suffix, const std::string& addr1,
                                               const std::string& addr2, const std::string& city,
                                               const std::string& state, const std::string& zip) {
  if (rtl::Trim(first_name + last_name).empty()) return nullptr;
  if (TCEMContact* contact = FirstCached([&](const TCEMContact& row) {
        return UpperTrim(row.GetFirstName()) == UpperTrim(first_name) &&
               UpperTrim(row.GetLastName()) == UpperTrim(last_name) &&
               UpperTrim(row.GetSuffix()) == UpperTrim(suffix) &&
               UpperTrim(row.GetAddress1()) == UpperTrim(addr1) &&
               UpperTrim(row.GetAddress2()) == UpperTrim(addr2) &&
               UpperTrim(row.GetCity()) == UpperTrim(city) &&
               UpperTrim(row.GetState()) == UpperTrim(state) &&
               UpperTrim(row.GetZipcode()) == UpperTrim(zip);
      })) {
    return contact;
  }
  auto upper = [](const std::string& text) { return zin::SqlQuote(rtl::UpperCase(text)); };
  return FirstOf(RulesStore().TQvContacts_ByCreateFirstPage(
      kAllRows,
      "LAST_NAME_UPPER = " + upper(last_name) + " and FIRST_NAME_UPPER = " + upper(first_name) +
          " and SUFFIX_UPPER = " + upper(suffix) + " and ADDRESS1_UPPER = " + upper(addr1) +
          " and ADDRESS2_UPPER = " + upper(addr2) + " and CITY_UPPER = " + upper(city) +
          " and STATE_UPPER = " + upper(state) + " and ZIPCODE_UPPER = " + upper(zip),
      ""));
}

std::string ContactTextOf(std::int32_t contact_id, std::string (TCEMContact::*text)() const) {
  const TCEMContact* contact = TCEMContact::FindByPK(contact_id);
  return contact == nullptr ? std::string() : (contact->*text)();
}

bool TCEMContact::Validate(rtl::TStringList* /*results*/) { return true; }

// --- Texts and flags -----------------------------------------------------------

std::string TCEMContact::GetPhoneWithExt() const {
  if (rtl::Trim(GetExtension()).empty()) return GetPhone();
  return GetPhone() + " x " + GetExtension();
}

std::string TCEMContact::GetMailingName() const {
  if (GetContactId() == 0) return {};
  return TQVNameAddrParserExec::MailingNameIs(GetFirstName(), GetSuffix(), GetLastName(),
                                              GetTitle());
}

std::string TCEMContact::GetSortName() const {
  if (GetContactId() == 0) return {};
  return TQVNameAddrParserExec::SortNameIs(GetFirstName(), GetSuffix(), GetLastName(), GetTitle());
}

std::string TCEMContact::GetFirstMiddle() const {
  if (GetContactId() == 0) return {};
  return TQVNameAddrParserExec::FirstMiddleIs(GetFirstName(), GetSuffix());
}

std::string TCEMContact::GetCitySTZip() const {
  return TQVNameAddrParserExec::CitySTZipIs(GetCity(), GetState(), GetZipCodeStr());
}

std::string TCEMContact::GetCityST() const {
  return TQVNameAddrParserExec::CitySTIs(GetCity(), GetState());
}

std::string TCEMContact::GetInformantDescr() const {
  return "The following contacts are informants for " + GetMailingName() + ":";
}

std::string TCEMContact::GetInformantForDescr() const {
  return GetMailingName() + " is an informant for the following contacts:";
}

std::string TCEMContact::GetZipCodeStr() const { return ZipCodeText(GetZipcode()); }

std::string TCEMContact::GetCityStZipUpper() const { return rtl::UpperCase(GetCitySTZip()); }
std::string TCEMContact::GetCertificateNbrsUpper() const { return rtl::UpperCase(GetDeedNbrs()); }

std::string TCEMContact::GetMailingLine3() const {
  return rtl::Trim(GetAddress2()).empty() ? GetCitySTZip() : GetAddress2();
}

std::string TCEMContact::GetMailingLine4() const {
  return rtl::Trim(GetAddress2()).empty() ? std::string() : GetCitySTZip();
}

std::string TCEMContact::GetDeedNbrs() const {
  std::string numbers;
  TQvContactsDeeds* links = GetContactDeeds();
  if (links == nullptr) return numbers;
  zin::TCodeMapper taken;
  for (int i = 0; i < links->Count(); ++i) {
    const std::string number = RuleRow<TCEMContactDeed>(links->GetItem(i))->GetCertificateNbr();
    if (taken.CheckForDuplicate(number)) continue;
    if (!numbers.empty() && numbers.back() != ',') numbers += ",";
    numbers += number;
  }
  return numbers;
}

void TCEMContact::SetIsAResident(bool value) { SetIsResident(zin::BoolToYN(value)); }
void TCEMContact::SetIsDeceased(bool value) { SetDeceased(zin::BoolToYN(value)); }
void TCEMContact::SetIsBirthDateEst(bool value) { SetBirthDateEst(zin::BoolToYN(value)); }

bool TCEMContact::GetUddEstBool(int n) const { return (this->*UddFlagOf(n).get)() == "Y"; }
void TCEMContact::SetUddEstBool(int n, bool value) {
  (this->*UddFlagOf(n).set)(zin::BoolToYN(value));
}

bool TCEMContact::GetIsAnInformant() const {
  const TQvContactsContacts* informants = GetInformants();
  return informants != nullptr && informants->Count() > 0;
}

bool TCEMContact::IsAlreadyAnOccupant() const {
  if (GetContactId() < 1) return false;
  const TQvContactsOccupants* links =
      RulesStore().TQvContactsOccupants_ByContactIdFK(GetContactId());
  return links != nullptr && links->Count() > 0;
}

// --- Reserved graves -------------------------------------------------------------

const TCustomQvPlotReservedContact* TCEMContact::FirstReserved() const {
  const TQvPlotReservedContacts* rows = GetPlotReservedContacts();
  return rows != nullptr && rows->Count() > 0 ? rows->GetItem(0) : nullptr;
}

std::string TCEMContact::GetReservedGrave() const {
  const TCustomQvPlotReservedContact* row = FirstReserved();
  return row == nullptr ? std::string() : ReservedGraveLocation(*row);
}

std::string TCEMContact::GetReservedGraveUnP() const {
  const TCustomQvPlotReservedContact* row = FirstReserved();
  return row == nullptr ? std::string() : ReservedGraveLocationUnP(*row);
}

TCEMGrave* TCEMContact::GetReservedGraveObj() const {
  if (FReservedGraveObj == nullptr) {
    if (const TCustomQvPlotReservedContact* row = FirstReserved()) {
      FReservedGraveObj = TCEMGrave::FindByPK(row->GetLevel1(), row->GetLevel2(), row->GetLevel3(),
                                              row->GetLevel4(), row->GetLevel5());
    }
  }
  return FReservedGraveObj;
}

std::string TCEMContact::ReservedGraveLevels(int level) const {
  const TCustomQvPlotReservedContact* row = FirstReserved();
  if (row == nullptr) return {};
  switch (level) {
    case 1:
      return TCEMGraveUtils::UnPackCemLevel(row->GetLevel1());
    case 2:
      return TCEMGraveUtils::UnPackCemLevel(row->GetLevel2());
    case 3:
      return TCEMGraveUtils::UnPackCemLevel(row->GetLevel3());
    case 4:
      return TCEMGraveUtils::UnPackCemLevel(row->GetLevel4());
    case 5:
      return TCEMGraveUtils::UnPackCemLevel(row->GetLevel5());
    default:
      return {};
  }
}

// --- Related lists ---------------------------------------------------------------

std::string TCEMContact::IdText() const { return zin::SqlInt(GetContactId()); }

template <class List>
void TCEMContact::Drop(List*& list) {
  if (list != nullptr) RulesStore().ClearSpecificModel(list);
  list = nullptr;
}

TQvContactsDeeds* TCEMContact::GetContactDeeds() const {
  return RulesStore().TQvContactsDeeds_ByContactIdFK(GetContactId());
}

TQvContactsContacts* TCEMContact::GetInformants() const {
  if (FInformants == nullptr) {
    FInformants = RulesStore().TQvContactsContacts_ByParentContactIdFK(GetContactId());
    BindChildList(FInformants, *this, false);
  }
  return FInformants;
}

TQvContactsContacts* TCEMContact::GetInformantsFor() const {
  if (FInformantsFor == nullptr) {
    FInformantsFor = RulesStore().TQvContactsContacts_ByChildContactIdFK(GetContactId());
    if (FInformantsFor != nullptr) FInformantsFor->SetSyncCache(true);
  }
  return FInformantsFor;
}

TQvContactCaretakers* TCEMContact::GetCareTakerSites() const {
  if (FCareTakerSites == nullptr) {
    FCareTakerSites = RulesStore().TQvContactCaretakers_ByCreateFirstPage(
        kAllRows, "contact_id = " + IdText(), "Level1, Level2, Level3, Level4, Level5");
  }
  return FCareTakerSites;
}

TQvContactServiceItems* TCEMContact::ReadServiceItems() const {
  TQvContactServiceItems* items = RulesStore().TQvContactServiceItems_ByCreateFirstPage(
      kAllRows, "contact_id = " + IdText(), "Level1, Level2, Level3, Level4, Level5");
  return BindChildList(items, *this, true);
}

TQvContactServiceItems* TCEMContact::GetQvContactServiceItem() const {
  if (FContactServiceItems == nullptr) FContactServiceItems = ReadServiceItems();
  return FContactServiceItems;
}

TQvNotes* TCEMContact::ReadNotes() const {
  std::string where = "Contact_ID = " + IdText();
  if (!zin::CanViewSecuredNotes()) where += " and Secure_Yn = " + zin::SqlQuote("n");
  return BindChildList(RulesStore().TQvNotes_ByCreateFirstPage(kAllRows, where, FNoteOrderBy),
                       *this, true);
}

TQvNotes* TCEMContact::GetContactNotes() const {
  if (FContactNotes == nullptr) FContactNotes = ReadNotes();
  return FContactNotes;
}

TQvPlotReservedContacts* TCEMContact::GetPlotReservedContacts() const {
  if (FPlotReservedContacts == nullptr) {
    FPlotReservedContacts = RulesStore().TQvPlotReservedContacts_ByCreateFirstPage(
        kAllRows, " contact_id = " + IdText(), "Level1, Level2, Level3, Level4, Level5");
  }
  return FPlotReservedContacts;
}

TQvContactRoles* TCEMContact::GetRolesAssigned() const {
  if (FRolesAssigned == nullptr) {
    FRolesAssigned = RulesStore().TQvContactRoles_ByCreateFirstPage(
        kAllRows, " contact_id = " + IdText(), "role_id");
    if (FRolesAssigned != nullptr) FRolesAssigned->SetSyncCache(true);
  }
  return FRolesAssigned;
}

TQvRoles* TCEMContact::GetRolesNotAssigned() const {
  if (FRolesNotAssigned == nullptr) {
    FRolesNotAssigned = RulesStore().TQvRoles_ByCreateFirstPage(
        kAllRows,
        "role_id not in (select role_id from qv_contact_roles where contact_id = " + IdText() +
            ") and System_Yn = " + zin::SqlQuote("n") + " and Active_Yn = " + zin::SqlQuote("y") +
            " and Workspace_Type = " + zin::SqlQuote("a"),
        "role_name_upper");
  }
  return FRolesNotAssigned;
}

void TCEMContact::SetNoteOrderBy(const std::string& order) {
  FNoteOrderBy = order;
  Drop(FContactNotes);
  FContactNotes = ReadNotes();
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("ContactNotes");
    FPublisher->UpdateUI();
  }
}

void TCEMContact::ResetTraversalCache() {
  Drop(FContactServiceItems);
  FContactServiceItems = ReadServiceItems();
  Drop(FPlotReservedContacts);
}

void TCEMContact::DoNewChildItem(zin::TCustomModel* item) const {
  if (item == nullptr) return;
  auto id = [&] { return rtl::PropValue(std::int64_t{GetContactId()}); };
  // A new service item keeps the temporary key its list gives every new row
  // (after this hook runs); the save replaces it with the generator's next
  // value, so drawing one here would only waste it.
  SetIfPublished(*item, "ContactId", id);
  for (const char* udd : {"Udd1", "Udd2", "Udd3", "Udd4"}) {
    SetIfPublished(*item, udd, [] { return rtl::PropValue(BlankDate()); });
  }
  SetIfPublished(*item, "ParentContactId", id);
  SetNewNoteDefaults(*item);
}

// --- Roles -------------------------------------------------------------------------

void TCEMContact::AddRole(std::int32_t role_id) {
  if (role_id < 0) return;
  TStorage& store = RulesStore();
  TCustomQvContactRole* role = GetRolesAssigned()->Add();
  role->SetContactRoleId(store.Gen_QvContactRoles_ID());
  role->SetContactId(GetContactId());
  role->SetRoleId(role_id);
  GetRolesNotAssigned()->DeletePK(role_id);
  PublishChanges(FPublisher, {"RolesNotAssigned", "RolesAssigned"});
}

void TCEMContact::RemoveRole(std::int32_t role_id, const std::string& role_name) {
  if (role_id < 0) return;
  TCustomQvRole* role = GetRolesNotAssigned()->Add();
  role->SetRoleId(role_id);
  role->SetRoleName(role_name);
  TQvContactRoles* assigned = GetRolesAssigned();
  for (int i = 0; i < assigned->Count(); ++i) {
    if (assigned->GetItem(i)->GetRoleId() != role_id) continue;
    const std::int32_t contact_role_id = assigned->GetItem(i)->GetContactRoleId();
    NeedCache(RulesStore().QvContactRolesCache()).DeletePK(contact_role_id);
    assigned->DeletePK(contact_role_id);
    break;
  }
  PublishChanges(FPublisher, {"RolesNotAssigned", "RolesAssigned"});
}

void TCEMContact::RefreshRoles() {
  Drop(FRolesNotAssigned);
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("RolesNotAssigned");
    FPublisher->NotifyPubProp("RolesAssigned");
    FPublisher->UpdateUI();
  }
}

}  // namespace cem
