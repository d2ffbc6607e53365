/*
 * Builds a contact's display texts from its columns and reads its related rows on demand. The
 * finders scan the working cache and turn to a database query only when no cached row fits. Most
 * related lists are kept in a member after the first read, where a null pointer means not read
 * yet; Drop returns a member to that state. Role and note changes alter these kept lists first and
 * then tell the publisher, when one is attached, so that the screen reads the new state.
 */
#include "cem/rules/CEMContactBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactCaretakersModels.h"
#include "cem/ddl/QvContactCaretakersStore.h"
#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactRolesStore.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactServiceItemsStore.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsContactsStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvRolesStore.h"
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

// The properties that can be reached by name. "ContactNotes", "RolesAssigned" and
// "RolesNotAssigned" are also spelled out in the notifications further down, so a rename has to be
// made in both places.
std::vector<rtl::PropInfo> ContactProps() {
  return Contact::RuleProps({
      rtl::ReadOnlyProp("PhoneWithExt", &Contact::GetPhoneWithExt),
      rtl::ReadOnlyProp("MailingName", &Contact::GetMailingName),
      rtl::ReadOnlyProp("SortName", &Contact::GetSortName),
      rtl::ObjectProp("ContactDeeds", &Contact::GetContactDeeds),
      rtl::ReadOnlyProp("DeedNbrs", &Contact::GetDeedNbrs),
      rtl::ReadOnlyProp("IsAnInformant", &Contact::GetIsAnInformant),
      rtl::ReadOnlyProp("FirstMiddle", &Contact::GetFirstMiddle),
      rtl::ReadOnlyProp("CitySTZip", &Contact::GetCitySTZip),
      rtl::ReadOnlyProp("CityST", &Contact::GetCityST),
      rtl::ReadOnlyProp("InformantDescr", &Contact::GetInformantDescr),
      rtl::ReadOnlyProp("InformantForDescr", &Contact::GetInformantForDescr),
      rtl::ReadOnlyProp("ReservedGrave", &Contact::GetReservedGrave),
      rtl::ReadOnlyProp("ReservedGraveUnP", &Contact::GetReservedGraveUnP),
      rtl::ObjectProp("ReservedGraveObj", &Contact::GetReservedGraveObj),
      rtl::ObjectProp("Informants", &Contact::GetInformants),
      rtl::ObjectProp("InformantsFor", &Contact::GetInformantsFor),
      rtl::ObjectProp("CareTakerSites", &Contact::GetCareTakerSites),
      rtl::ObjectProp("RolesNotAssigned", &Contact::GetRolesNotAssigned),
      rtl::ObjectProp("RolesAssigned", &Contact::GetRolesAssigned),
      rtl::ObjectProp("QvContactServiceItem", &Contact::GetQvContactServiceItem),
      rtl::ObjectProp("ContactNotes", &Contact::GetContactNotes),
      rtl::ReadOnlyProp("CityStZipUpper", &Contact::GetCityStZipUpper),
      rtl::ReadOnlyProp("CertificateNbrsUpper", &Contact::GetCertificateNbrsUpper),
      rtl::ReadOnlyProp("MailingLine2", &Contact::GetMailingLine2),
      rtl::ReadOnlyProp("MailingLine3", &Contact::GetMailingLine3),
      rtl::ReadOnlyProp("MailingLine4", &Contact::GetMailingLine4),
  });
}

// Both sides of a comparison with a cached row go through this, so " Jones " and "JONES" count as
// equal.
std::string UpperTrim(const std::string& text) { return rtl::UpperCase(rtl::Trim(text)); }

// A null list and an empty one both give nullptr, so a finder can return the result of its query
// directly.
TCEMContact* FirstOf(TQvContacts* rows) {
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMContact>(rows->GetItem(0)) : nullptr;
}

// The first cached row, in cache order, that `match` accepts. A store without a contact cache
// gives nullptr, the same as no match, and the caller then goes on to the database.
template <class Match>
TCEMContact* FirstCached(TStorage& store, Match match) {
  TQvContacts* cache = QvContactsCache(store);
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

TCEMContact* TCEMContact::FindByPK(TStorage& store, std::int32_t contact_id) {
  // A cached row wins over the stored one, so the caller gets the object others are working on,
  // with its values as they are in memory.
  if (TQvContacts* cache = QvContactsCache(store)) {
    if (TCustomQvContact* row = cache->FindItemPK(contact_id)) return RuleRow<TCEMContact>(row);
  }
  return RuleRow<TCEMContact>(TCustomQvContact_ByPK(store, contact_id));
}

TCEMContact* TCEMContact::FindBySortName(TStorage& store, const std::string& sort_name) {
  const std::string wanted = UpperTrim(sort_name);
  // A blank name has to stop here: a contact with id 0 has an empty sort name, and the cache scan
  // below would take it for a match.
  if (wanted.empty()) return nullptr;
  if (TCEMContact* contact = FirstCached(
          store, [&](const TCEMContact& row) { return UpperTrim(row.GetSortName()) == wanted; })) {
    return contact;
  }
  // The query compares the single name columns, so the sort name is first split into its parts.
  rtl::TStringList names;
  NameAdrsParsers().FullNameParser().SplitFullName(sort_name, names);
  // The first-name column is compared with first and middle name together: "Ann" and "May" give
  // "Ann May". Without a middle name the join leaves "Ann ", and TrimRight takes off the space
  // that would spoil the comparison.
  const std::string first =
      rtl::TrimRight(names.Values("FIRSTNAME") + " " + names.Values("MIDDLENAME"));
  return FirstOf(TQvContacts_ByCreateFirstPage(
      store, kAllRows,
      "LAST_NAME_UPPER = " + zin::SqlQuote(rtl::UpperCase(names.Values("LASTNAME"))) +
          " and FIRST_NAME_UPPER = " + zin::SqlQuote(rtl::UpperCase(first)) +
          " and SUFFIX_UPPER = " + zin::SqlQuote(rtl::UpperCase(names.Values("SUFFIX"))),
      ""));
}

TCEMContact* TCEMContact::FindByNameAndAddress(TStorage& store, const std::string& first_name,
                                               const std::string& last_name,
                                               const std::string& suffix, const std::string& addr1,
                                               const std::string& addr2, const std::string& city,
                                               const std::string& state, const std::string& zip) {
  // One of the two names is enough to go on. With neither, the address alone would decide, and
  // another person at the same address could be returned.
  if (rtl::Trim(first_name + last_name).empty()) return nullptr;
  if (TCEMContact* contact = FirstCached(store, [&](const TCEMContact& row) {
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
  // The values are upper-cased to suit the _UPPER columns. A blank argument does not drop its
  // condition: without a suffix, only a contact whose suffix is blank too is wanted.
  auto upper = [](const std::string& text) { return zin::SqlQuote(rtl::UpperCase(text)); };
  return FirstOf(TQvContacts_ByCreateFirstPage(
      store, kAllRows,
      "LAST_NAME_UPPER = " + upper(last_name) + " and FIRST_NAME_UPPER = " + upper(first_name) +
          " and SUFFIX_UPPER = " + upper(suffix) + " and ADDRESS1_UPPER = " + upper(addr1) +
          " and ADDRESS2_UPPER = " + upper(addr2) + " and CITY_UPPER = " + upper(city) +
          " and STATE_UPPER = " + upper(state) + " and ZIPCODE_UPPER = " + upper(zip),
      ""));
}

std::string ContactTextOf(TStorage& store, std::int32_t contact_id,
                          std::string (TCEMContact::*text)() const) {
  // The text is chosen by a member pointer, such as &TCEMContact::GetMailingName, so one lookup
  // with one null check serves all the texts of this signature.
  const TCEMContact* contact = TCEMContact::FindByPK(store, contact_id);
  return contact == nullptr ? std::string() : (contact->*text)();
}

bool TCEMContact::Validate(rtl::TStringList* /*results*/) { return true; }

// --- Texts and flags -----------------------------------------------------------

std::string TCEMContact::GetPhoneWithExt() const {
  // An extension of spaces counts as none. Phone "555-0100" with extension "12" gives "555-0100 x
  // 12".
  if (rtl::Trim(GetExtension()).empty()) return GetPhone();
  return GetPhone() + " x " + GetExtension();
}

std::string TCEMContact::GetMailingName() const {
  // Id 0 means no contact here, as in the sort name and the first and middle name: the text is
  // empty whatever the name columns hold.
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
  // There is no id check here, so the address line of a contact with id 0 is still formed from its
  // columns.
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

std::string TCEMContact::GetCityStZipUpper() const { return rtl::UpperCase(GetCitySTZip()); }
// This goes through GetDeedNbrs and so reads the deed links again on each call.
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
  // Remembers the numbers already taken, because several links may carry the same certificate
  // number.
  zin::TCodeMapper taken;
  for (int i = 0; i < links->Count(); ++i) {
    const std::string number = RuleRow<TCEMContactDeed>(links->GetItem(i))->GetCertificateNbr();
    if (taken.CheckForDuplicate(number)) continue;
    // The comma goes in front of a number, and only after text that does not already end in one.
    // "A1", "a1" and "B2" give "A1,B2"; if an empty number came after "A1", the text would be
    // "A1," and "B2" would follow without a second comma.
    if (!numbers.empty() && numbers.back() != ',') numbers += ",";
    numbers += number;
  }
  return numbers;
}

bool TCEMContact::GetIsAnInformant() const {
  // This asks the kept list, so the answer follows links added to or removed from that list in
  // memory.
  const TQvContactsContacts* informants = GetInformants();
  return informants != nullptr && informants->Count() > 0;
}

bool TCEMContact::IsAlreadyAnOccupant() const {
  // Ids below 1 are not those of a saved contact, so the read is spared. For others the links are
  // asked for on each call and not remembered here.
  if (GetContactId() < 1) return false;
  const TQvContactsOccupants* links =
      TQvContactsOccupants_ByContactIdFK(StoreOf(*this), GetContactId());
  return links != nullptr && links->Count() > 0;
}

// --- Reserved graves -------------------------------------------------------------

const TCustomQvPlotReservedContact* TCEMContact::FirstReserved() const {
  // The list is read in the order of levels 1 to 5, so the first row is the reserved grave that
  // sorts lowest. The texts, the levels and the grave object all take this same row.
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
  // Only a grave that was found is remembered; after a failed search the next call looks again.
  // ResetTraversalCache leaves this pointer as it is.
  if (FReservedGraveObj == nullptr) {
    if (const TCustomQvPlotReservedContact* row = FirstReserved()) {
      FReservedGraveObj = TCEMGrave::FindByPK(StoreOf(*this), row->GetLevel1(), row->GetLevel2(),
                                              row->GetLevel3(), row->GetLevel4(), row->GetLevel5());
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

// The pointer is taken by reference, so the member itself becomes null and the next getter reads
// the list again. The release must come first, since the list is needed to reach its store. A null
// list is allowed.
template <class List>
void TCEMContact::Drop(List*& list) {
  if (list != nullptr) StoreOf(*list).ClearSpecificModel(list);
  list = nullptr;
}

TQvContactsDeeds* TCEMContact::GetContactDeeds() const {
  return TQvContactsDeeds_ByContactIdFK(StoreOf(*this), GetContactId());
}

TQvContactsContacts* TCEMContact::GetInformants() const {
  if (FInformants == nullptr) {
    // The link table is read from its parent end here: this contact is the parent and its
    // informants are the children. GetInformantsFor reads the same table from the child end.
    FInformants = TQvContactsContacts_ByParentContactIdFK(StoreOf(*this), GetContactId());
    BindChildList(FInformants, *this, false);
  }
  return FInformants;
}

TQvContactsContacts* TCEMContact::GetInformantsFor() const {
  if (FInformantsFor == nullptr) {
    FInformantsFor = TQvContactsContacts_ByChildContactIdFK(StoreOf(*this), GetContactId());
    if (FInformantsFor != nullptr) FInformantsFor->SetSyncCache(true);
  }
  return FInformantsFor;
}

TQvContactCaretakers* TCEMContact::GetCareTakerSites() const {
  if (FCareTakerSites == nullptr) {
    FCareTakerSites =
        TQvContactCaretakers_ByCreateFirstPage(StoreOf(*this), kAllRows, "contact_id = " + IdText(),
                                               "Level1, Level2, Level3, Level4, Level5");
  }
  return FCareTakerSites;
}

// Reads without looking at the kept member, so that both the getter and ResetTraversalCache can
// use it. The caller stores the result.
TQvContactServiceItems* TCEMContact::ReadServiceItems() const {
  TQvContactServiceItems* items =
      TQvContactServiceItems_ByCreateFirstPage(StoreOf(*this), kAllRows, "contact_id = " + IdText(),
                                               "Level1, Level2, Level3, Level4, Level5");
  return BindChildList(items, *this, true);
}

TQvContactServiceItems* TCEMContact::GetQvContactServiceItem() const {
  if (FContactServiceItems == nullptr) FContactServiceItems = ReadServiceItems();
  return FContactServiceItems;
}

TQvNotes* TCEMContact::ReadNotes() const {
  std::string where = "Contact_ID = " + IdText();
  // The restriction is part of the query, so without the right the secured notes are not loaded at
  // all. The right is asked at reading time; a list already kept does not change with it until it
  // is read again.
  if (!zin::CanViewSecuredNotes()) where += " and Secure_Yn = " + zin::SqlQuote("n");
  return BindChildList(TQvNotes_ByCreateFirstPage(StoreOf(*this), kAllRows, where, NoteOrderBy()),
                       *this, true);
}

TQvNotes* TCEMContact::GetContactNotes() const {
  if (FContactNotes == nullptr) FContactNotes = ReadNotes();
  return FContactNotes;
}

TQvPlotReservedContacts* TCEMContact::GetPlotReservedContacts() const {
  if (FPlotReservedContacts == nullptr) {
    FPlotReservedContacts = TQvPlotReservedContacts_ByCreateFirstPage(
        StoreOf(*this), kAllRows, " contact_id = " + IdText(),
        "Level1, Level2, Level3, Level4, Level5");
  }
  return FPlotReservedContacts;
}

TQvContactRoles* TCEMContact::GetRolesAssigned() const {
  if (FRolesAssigned == nullptr) {
    FRolesAssigned = TQvContactRoles_ByCreateFirstPage(StoreOf(*this), kAllRows,
                                                       " contact_id = " + IdText(), "role_id");
    if (FRolesAssigned != nullptr) FRolesAssigned->SetSyncCache(true);
  }
  return FRolesAssigned;
}

TQvRoles* TCEMContact::GetRolesNotAssigned() const {
  if (FRolesNotAssigned == nullptr) {
    // The subselect knows only the roles stored in the table. Roles given or taken since the last
    // save are therefore carried over by hand in AddRole and RemoveRole.
    FRolesNotAssigned = TQvRoles_ByCreateFirstPage(
        StoreOf(*this), kAllRows,
        "role_id not in (select role_id from qv_contact_roles where contact_id = " + IdText() +
            ") and System_Yn = " + zin::SqlQuote("n") + " and Active_Yn = " + zin::SqlQuote("y") +
            " and Workspace_Type = " + zin::SqlQuote("a"),
        "role_name_upper");
  }
  return FRolesNotAssigned;
}

void TCEMContact::SetNoteOrderBy(const std::string& order) {
  // The order must be stored before ReadNotes runs, as the query takes it from NoteOrderBy(). A
  // list obtained from GetContactNotes before this call must not be used after it.
  FNoteOrderBy = order;
  Drop(FContactNotes);
  FContactNotes = ReadNotes();
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("ContactNotes");
    FPublisher->UpdateUI();
  }
}

void TCEMContact::ResetTraversalCache() {
  // The service items are replaced at once, while the reserved graves stay null until their getter
  // is next called. Pointers to either old list are no longer good after this.
  Drop(FContactServiceItems);
  FContactServiceItems = ReadServiceItems();
  Drop(FPlotReservedContacts);
}

// One hook serves lists with different row classes. Each value is offered by property name and set
// only where the row publishes that property, so a row takes just what applies to it.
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
  // Makes this contact the parent end of a new informant link, the key by which GetInformants
  // reads the list.
  SetIfPublished(*item, "ParentContactId", id);
  SetNewNoteDefaults(*item);
}

// --- Roles -------------------------------------------------------------------------

void TCEMContact::AddRole(std::int32_t role_id) {
  if (role_id < 0) return;
  TStorage& store = StoreOf(*this);
  TCustomQvContactRole* role = GetRolesAssigned()->Add();
  // Unlike a service item, a role link draws its final key now. RemoveRole deletes by this key,
  // also when the link has not been saved yet.
  role->SetContactRoleId(Gen_QvContactRoles_ID(store));
  role->SetContactId(GetContactId());
  role->SetRoleId(role_id);
  // The role leaves the list of roles on offer as it enters the assigned one, so that it cannot be
  // chosen twice.
  GetRolesNotAssigned()->DeletePK(role_id);
  PublishChanges(FPublisher, {"RolesNotAssigned", "RolesAssigned"});
}

void TCEMContact::RemoveRole(std::int32_t role_id, const std::string& role_name) {
  if (role_id < 0) return;
  // The role goes back on offer with the id and name the caller passed; it is not read from the
  // roles table.
  TCustomQvRole* role = GetRolesNotAssigned()->Add();
  role->SetRoleId(role_id);
  role->SetRoleName(role_name);
  TQvContactRoles* assigned = GetRolesAssigned();
  for (int i = 0; i < assigned->Count(); ++i) {
    if (assigned->GetItem(i)->GetRoleId() != role_id) continue;
    // The key is copied first, because the row may be gone after the first of the two deletions.
    const std::int32_t contact_role_id = assigned->GetItem(i)->GetContactRoleId();
    NeedCache(QvContactRolesCache(StoreOf(*this))).DeletePK(contact_role_id);
    // The row leaves the contact's own list as well as the working cache. The loop must end after
    // this, since the deletion shifts the rows behind it.
    assigned->DeletePK(contact_role_id);
    break;
  }
  PublishChanges(FPublisher, {"RolesNotAssigned", "RolesAssigned"});
}

void TCEMContact::RefreshRoles() {
  // Only the roles on offer are dropped. The assigned list is kept because it may hold roles that
  // are not saved yet, but both are announced so that the screen shows them in step.
  Drop(FRolesNotAssigned);
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("RolesNotAssigned");
    FPublisher->NotifyPubProp("RolesAssigned");
    FPublisher->UpdateUI();
  }
}

}  // namespace cem
