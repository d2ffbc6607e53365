/*
 * Builds the contact entries of a deed, or the informant entries of several contacts, and writes
 * entries back as deed links. Both DisplayData forms empty the list and refill it from the store,
 * AddContact appends to it, and UpdateData turns each entry with a deed number into a row of the
 * working link cache. Each entry carries an old contact id, which finds its existing link, and a
 * new one, which is written into it. Deed numbers are unpacked in the entries and packed in the
 * rows, so they are converted whenever they cross over.
 */
#include "cem/rules/QVPlotContacts.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMListQvContactBusinessRules.h"
#include "cem/rules/CEMQvContactsContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUtils.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace cem {

// The link stores the number packed, so it is unpacked before delegating; the certificate lookup
// packs it again for the deed key.
TPlotContact::TPlotContact(const TCEMContact& contact, const TCustomQvContactsDeed& contact_deed,
                           bool is_owner, bool is_informant)
    : TPlotContact(contact, contact_deed.GetDeedcemcode(), UnpackDeedNbr(contact_deed.GetDeednbr()),
                   is_owner, is_informant) {}

TPlotContact::TPlotContact(const TCEMContact& contact, const std::string& deed_cem_code,
                           const std::string& deed_nbr, bool is_owner, bool is_informant)
    : FIsOwner(is_owner),
      FIsInformant(is_informant),
      FDeedNbr(deed_nbr),
      FDeedCemCode(deed_cem_code) {
  SetContactTexts(contact);
  SetDeedCertificate(StoreOf(contact));
}

// Used when no contact row is found: the id is still kept, so the entry can be matched and written
// back like the others.
TPlotContact::TPlotContact(TStorage& store, std::int32_t contact_id,
                           const std::string& deed_cem_code, const std::string& deed_nbr,
                           bool is_owner, bool is_informant)
    : FIsOwner(is_owner),
      FIsInformant(is_informant),
      FDeedNbr(deed_nbr),
      FNewContactID(contact_id),
      FOldContactID(contact_id),
      FDeedCemCode(deed_cem_code),
      FAlert(ContactHasAlerts(store, contact_id)) {
  SetDeedCertificate(store);
}

TPlotContact::TPlotContact(const std::string& /*name*/, const TQVContactContact& inf, bool inf_for)
    : FIsInformant(true),
      FRelationship(inf.GetRelationshipCodeStr()),
      FPrimaryContact(inf.GetIsPrimaryInformantStr()) {
  // For a link with parent 7 and child 9, `inf_for` true shows contact 7 and false shows contact
  // 9.
  const std::int32_t id = inf_for ? inf.GetParentContactId() : inf.GetChildContactId();
  FNewContactID = id;
  FOldContactID = id;
  // The ids are already set, so an entry whose contact is not found keeps its id and has empty
  // texts.
  if (const TCEMContact* contact = TCEMContact::FindByPK(StoreOf(inf), id)) {
    SetContactTexts(*contact);
  }
  // An informant entry carries no alert mark.
  FAlert = false;
}

// Old and new id start out equal; they differ only after SetNewContactID re-points the entry.
void TPlotContact::SetContactTexts(const TCEMContact& contact) {
  FNewContactID = contact.GetContactId();
  FOldContactID = contact.GetContactId();
  FPhoneNbr = contact.GetPhone();
  FExtension = contact.GetExtension();
  FSortName = contact.GetSortName();
  FAddress = contact.GetAddress1();
  FZipCode = contact.GetZipCodeStr();
  FCityState = contact.GetCityST();
  FAlert = ContactHasAlerts(StoreOf(contact), contact.GetContactId());
  FPhoneNbrWithExt = contact.GetPhoneWithExt();
  FMobileNbr = contact.GetMobilePhone();
  FFaxNbr = contact.GetFax();
}

// Relies on the deed code and number being set already, which the constructors do in their
// initialiser lists. Without a matching deed the certificate number stays empty.
void TPlotContact::SetDeedCertificate(TStorage& store) {
  if (const TCustomCemdeed* deed =
          TCustomCemdeed_ByPK(store, FDeedCemCode, PackDeedNbr(FDeedNbr))) {
    FCertificateNbr = zin::NAToEmpty(UnpackCertificateNbr(deed->GetCertificatenbr()));
  }
}

namespace {

// A link of the working cache with that key, also one added and not yet
// written (which the key finder does not see): writing the list twice
// before an apply must not add the link twice.
TCustomQvContactsDeed* WorkingContactDeed(TStorage& store, std::int32_t contact_id,
                                          const std::string& deed_cem_code,
                                          const std::string& deed_nbr) {
  TQvContactsDeeds* links = QvContactsDeedsCache(store);
  // The null test is part of the loop condition, so a missing cache simply yields no match.
  for (int i = 0; links != nullptr && i < links->Count(); ++i) {
    TCustomQvContactsDeed* link = links->GetItem(i);
    if (link->GetContactId() == contact_id && link->GetDeedcemcode() == deed_cem_code &&
        link->GetDeednbr() == deed_nbr) {
      return link;
    }
  }
  return nullptr;
}

}  // namespace

int TPlotContacts::RecordExists(std::int32_t contact_id, const std::string& deed_cem_code,
                                const std::string& deed_nbr) const {
  for (int i = 0; i < Count(); ++i) {
    const TPlotContact& item = Items(i);
    // Compares the old id, so an entry that was re-pointed is still found under the contact it was
    // created with. The deed number must be given unpacked, as the entries hold it.
    if (item.DeedCemCode() == deed_cem_code && item.DeedNbr() == deed_nbr &&
        item.OldContactID() == contact_id) {
      return i;
    }
  }
  return -1;
}

TPlotContact& TPlotContacts::AddContact(std::int32_t contact_id, const std::string& deed_cem_code,
                                        const std::string& deed_nbr, bool is_owner,
                                        bool is_informant) {
  const int index = RecordExists(contact_id, deed_cem_code, deed_nbr);
  // The flags passed in are ignored here; an existing entry keeps its own.
  if (index >= 0) return Items(index);
  if (const TCEMContact* contact = TCEMContact::FindByPK(Store(), contact_id)) {
    FItems.push_back(
        std::make_unique<TPlotContact>(*contact, deed_cem_code, deed_nbr, is_owner, is_informant));
  } else {
    FItems.push_back(std::make_unique<TPlotContact>(Store(), contact_id, deed_cem_code, deed_nbr,
                                                    is_owner, is_informant));
  }
  // Entries are held by pointer, so this reference survives later additions, but not a refill by
  // DisplayData.
  return *FItems.back();
}

void TPlotContacts::DisplayData(const std::string& deed_cem_code, const std::string& deed_nbr,
                                bool is_owner, bool is_informant) {
  // Cleared before any check, so every early return below leaves an empty list and not the
  // previous deed's contacts.
  FItems.clear();
  if (deed_nbr.empty()) return;
  TStorage& store = Store();
  TQvContactsDeeds* links = TQvContactsDeeds_ByDeedcemcodeDeednbrFK(store, deed_cem_code, deed_nbr);
  if (links == nullptr || !is_owner || is_informant) return;
  for (int i = 0; i < links->Count(); ++i) {
    const TCustomQvContactsDeed* link = links->GetItem(i);
    if (link->GetIsowner() != "Y") continue;
    if (const TCEMContact* contact =
            RuleRow<TCEMContact>(TCustomQvContact_ByPK(store, link->GetContactId()))) {
      FItems.push_back(std::make_unique<TPlotContact>(*contact, *link, true, false));
    } else {
      // The link points to a contact that is gone; the entry keeps its id.
      FItems.push_back(
          std::make_unique<TPlotContact>(store, link->GetContactId(), link->GetDeedcemcode(),
                                         UnpackDeedNbr(link->GetDeednbr()), true, false));
    }
  }
}

void TPlotContacts::DisplayData(const std::string& contact_id_list, bool infs_for) {
  FItems.clear();
  rtl::TStringList ids;
  zin::UrlDecodeList(contact_id_list, ids);
  for (int i = 0; i < ids.Count(); ++i) {
    std::int32_t id = 0;
    if (!rtl::TryStrToInt(ids[i], id)) id = 0;
    TCEMContact* contact = RuleRow<TCEMContact>(TCustomQvContact_ByPK(Store(), id));
    if (contact == nullptr) continue;
    // Picks the direction of the links; the same flag goes to the entry below so that it shows the
    // contact at the other end and not the one being listed.
    TQvContactsContacts* links = infs_for ? contact->GetInformantsFor() : contact->GetInformants();
    for (int j = 0; links != nullptr && j < links->Count(); ++j) {
      const TQVContactContact* link = RuleRow<TQVContactContact>(links->GetItem(j));
      auto entry = std::make_unique<TPlotContact>(contact->GetSortName(), *link, infs_for);
      bool shown = false;
      // The check covers the whole list, so an informant shared by two of the given contacts
      // appears only once, with the relationship of the first link found.
      for (const auto& item : FItems) shown = shown || item->SortName() == entry->SortName();
      if (!shown) FItems.push_back(std::move(entry));
    }
  }
}

void TPlotContacts::SetNewDeedNbr(const std::string& deed_nbr) {
  for (auto& item : FItems) item->SetDeedNbr(deed_nbr);
}

void TPlotContacts::UpdateData(const std::string& deed_nbr) {
  TStorage& store = Store();
  for (auto& item : FItems) {
    // The entry's own number wins; the argument only fills in for entries that have none.
    const std::string number = item->DeedNbr().empty() ? deed_nbr : item->DeedNbr();
    if (rtl::Trim(number).empty()) continue;
    const std::string packed = PackDeedNbr(number);
    // Searched by the old id: an entry re-pointed from contact 12 to 15 finds the link of 12, and
    // the setters below turn it into a link of 15.
    TCustomQvContactsDeed* row =
        WorkingContactDeed(store, item->OldContactID(), item->DeedCemCode(), packed);
    if (row == nullptr) {
      // The key finder is asked only when the working cache has no match, and a row is added only
      // when both fail.
      row = TCustomQvContactsDeed_ByPK(store, item->OldContactID(), item->DeedCemCode(), packed);
    }
    if (row == nullptr) {
      row = NeedCache(QvContactsDeedsCache(store)).Add();
      // A new link starts as a non-owner, so the flag has a value even when the entry is not an
      // owner.
      row->SetIsowner("N");
    }
    row->SetContactId(item->NewContactID());
    row->SetDeedcemcode(item->DeedCemCode());
    row->SetDeednbr(packed);
    // The flag is only ever raised here: saving a non-owner entry leaves an existing owner link
    // marked "Y".
    if (item->IsOwner()) row->SetIsowner("Y");
  }
}

}  // namespace cem
