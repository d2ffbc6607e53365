// The contact business object: one QV_CONTACTS row (a grave owner, an
// informant, a next of kin or anyone else the cemetery deals with).
//
// `TCEMContact` is the desktop's entry class of QV_CONTACTS. Over the columns
// it offers the name and address forms that forms, lists and reports show,
// Booleans over the 'Y'/'N' flags, the contact's related rows (deed links,
// informant links, caretaker sites, service items, reserved graves, roles and
// notes), role assignment, and three finders that look for an existing
// contact before a new one is made.
//
// The related lists are result lists owned by the store, read on first use;
// the contact only remembers them and asks the store to release one it drops.
// A contact must not outlive the store's cached rows it is bound to. The
// publisher, when attached, is borrowed. One thread, the store's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cem/ddl/QvContactsModels.h"
#include "cem/rules/CEMContactColumns.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/ddl/ZinExposePK.h"
#include "rtl/ClassInfo.h"

namespace zin {
class TCustomModel;
class TZINUIPublisher;
}  // namespace zin

namespace cem {

class TCEMGrave;
class TCustomQvPlotReservedContact;
class TQvContactCaretakers;
class TQvContactRoles;
class TQvContactServiceItems;
class TQvContactsContacts;
class TQvContactsDeeds;
class TQvNotes;
class TQvPlotReservedContacts;
class TQvRoles;
class TStorage;

class TCEMContact : public CEMContactColumns, public zin::IZinExposePK {
  RTL_DECLARE_CLASS(TCEMContact)

  TCEMContact() = default;

  // The contact id: a browse form finds the contact's list row by it again
  // after a save.
  int ExposedPK() const override { return GetContactId(); }

  // Finders: working cache first, then the database; nullptr when none.
  static TCEMContact* FindByPK(TStorage& store, std::int32_t contact_id);
  // The contact whose sort name is `sort_name` (trimmed, any case); the
  // database is searched by the name's parts. nullptr for a blank name.
  static TCEMContact* FindBySortName(TStorage& store, const std::string& sort_name);
  // The contact with exactly these name and address parts (trimmed, any
  // case). nullptr when first and last name are both blank.
  static TCEMContact* FindByNameAndAddress(TStorage& store, const std::string& first_name,
                                           const std::string& last_name, const std::string& suffix,
                                           const std::string& addr1, const std::string& addr2,
                                           const std::string& city, const std::string& state,
                                           const std::string& zip);

  bool Validate(rtl::TStringList* results) override;

  zin::TZINUIPublisher* Publisher() const { return FPublisher; }
  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }
  TMode Mode() const { return FMode; }
  void SetMode(TMode mode) { FMode = mode; }

  // True when the contact is linked to an occupant (never for an unsaved id).
  bool IsAlreadyAnOccupant() const;
  // Gives the contact the role (nothing for a negative id). RolesAssigned
  // and RolesNotAssigned must have been read.
  void AddRole(std::int32_t role_id);
  // Takes the role away (deleted by the next save); nothing for a negative id.
  void RemoveRole(std::int32_t role_id, const std::string& role_name);
  // Drops the roles the contact may still be given, to be read again.
  void RefreshRoles();
  // Reads the service items again at once and drops the reserved graves.
  void ResetTraversalCache();
  // Level 1 to 5 of the first reserved grave, unpacked; empty otherwise.
  std::string ReservedGraveLevels(int level) const;

  const std::string& NoteOrderBy() const {
    return FNoteOrderBy ? *FNoteOrderBy : DefaultNoteOrderBy();
  }
  // Stores the order and reads the notes again at once.
  void SetNoteOrderBy(const std::string& order);

  // Texts.
  std::string GetPhoneWithExt() const;
  std::string GetMailingName() const;
  std::string GetSortName() const;
  std::string GetFirstMiddle() const;
  std::string GetCitySTZip() const;
  std::string GetCityST() const;
  std::string GetInformantDescr() const;
  std::string GetInformantForDescr() const;
  std::string GetCityStZipUpper() const;
  std::string GetCertificateNbrsUpper() const;
  std::string GetMailingLine2() const { return GetAddress1(); }
  std::string GetMailingLine3() const;
  std::string GetMailingLine4() const;
  // The certificate numbers of the contact's deeds, each once (any case),
  // joined by ",".
  std::string GetDeedNbrs() const;

  bool GetIsAnInformant() const;

  // The first reserved grave.
  std::string GetReservedGrave() const;
  std::string GetReservedGraveUnP() const;
  // Found once and kept until the contact is freed.
  TCEMGrave* GetReservedGraveObj() const;

  // Related lists. ContactDeeds is read anew on every call; the others once.
  TQvContactsDeeds* GetContactDeeds() const;
  TQvContactsContacts* GetInformants() const;
  void SetInformants(TQvContactsContacts* links) { FInformants = links; }
  TQvContactsContacts* GetInformantsFor() const;
  TQvContactCaretakers* GetCareTakerSites() const;
  TQvRoles* GetRolesNotAssigned() const;
  void SetRolesNotAssigned(TQvRoles* roles) { FRolesNotAssigned = roles; }
  TQvContactRoles* GetRolesAssigned() const;
  void SetRolesAssigned(TQvContactRoles* roles) { FRolesAssigned = roles; }
  TQvContactServiceItems* GetQvContactServiceItem() const;
  void SetQvContactServiceItem(TQvContactServiceItems* items) { FContactServiceItems = items; }
  TQvNotes* GetContactNotes() const;
  void SetContactNotes(TQvNotes* notes) { FContactNotes = notes; }
  TQvPlotReservedContacts* GetPlotReservedContacts() const;

  // Fills a row added to one of the lists that take defaults.
  void DoNewChildItem(zin::TCustomModel* item) const;

 private:
  std::string IdText() const;
  TQvContactServiceItems* ReadServiceItems() const;
  TQvNotes* ReadNotes() const;
  // Asks the store to release `list` and forgets it.
  template <class List>
  static void Drop(List*& list);
  const TCustomQvPlotReservedContact* FirstReserved() const;

  mutable TQvContactsContacts* FInformants = nullptr;
  mutable TQvContactsContacts* FInformantsFor = nullptr;
  mutable TQvContactCaretakers* FCareTakerSites = nullptr;
  mutable TQvContactServiceItems* FContactServiceItems = nullptr;
  mutable TQvPlotReservedContacts* FPlotReservedContacts = nullptr;
  mutable TQvRoles* FRolesNotAssigned = nullptr;
  mutable TQvContactRoles* FRolesAssigned = nullptr;
  TMode FMode = TMode::mViewMode;
  zin::TZINUIPublisher* FPublisher = nullptr;
  mutable TCEMGrave* FReservedGraveObj = nullptr;
  mutable TQvNotes* FContactNotes = nullptr;
  std::optional<std::string> FNoteOrderBy;  // none: DefaultNoteOrderBy()
};

// A text of the contact with that id in `store` (working cache first); empty
// when there is no such contact.
std::string ContactTextOf(TStorage& store, std::int32_t contact_id,
                          std::string (TCEMContact::*text)() const);

}  // namespace cem
