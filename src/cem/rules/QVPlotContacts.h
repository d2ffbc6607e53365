// The contacts shown for a grave's deed: its owners, or in the other mode the
// informant links of a set of contacts.
//
// `TPlotContacts` is the working list the grave rules fill from the deed's
// contact links (QV_CONTACTS_DEEDS) when a grave is shown; the owners frame
// adds and re-points entries; the deed logic renumbers them when the deed
// number changes; on save the list writes itself back into the deed links
// of the store's working cache. A `TPlotContact` is a snapshot of one link:
// the contact it pointed to and is to point to, the contact's display texts,
// the deed and the flags.
// One thread, the store's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cem {

class TCEMContact;
class TStorage;
class TCustomQvContactsDeed;
class TQVContactContact;

class TPlotContact {
 public:
  TPlotContact() = default;
  // An entry for a contact and its deed link: the link's deed (number
  // unpadded) and the certificate number of that deed.
  TPlotContact(const TCEMContact& contact, const TCustomQvContactsDeed& contact_deed, bool is_owner,
               bool is_informant);
  // An entry for a contact and a deed (unpadded number); the certificate
  // number is read from the deed row (empty without one).
  TPlotContact(const TCEMContact& contact, const std::string& deed_cem_code,
               const std::string& deed_nbr, bool is_owner, bool is_informant);
  // The same for a contact the store cannot find: texts empty, the alert
  // mark from the contact list.
  // A contact that is gone, looked up by id in `store`.
  TPlotContact(TStorage& store, std::int32_t contact_id, const std::string& deed_cem_code,
               const std::string& deed_nbr, bool is_owner, bool is_informant);
  // An informant entry of a contact link: the texts and ids of the link's
  // parent contact when `inf_for`, else of its child; no deed. `name` is
  // not used.
  TPlotContact(const std::string& name, const TQVContactContact& inf, bool inf_for);

  bool IsOwner() const { return FIsOwner; }
  bool IsInformant() const { return FIsInformant; }
  const std::string& DeedNbr() const { return FDeedNbr; }
  void SetDeedNbr(std::string value) { FDeedNbr = std::move(value); }
  const std::string& DeedCemCode() const { return FDeedCemCode; }
  std::int32_t NewContactID() const { return FNewContactID; }
  void SetNewContactID(std::int32_t value) { FNewContactID = value; }
  std::int32_t OldContactID() const { return FOldContactID; }
  const std::string& CertificateNbr() const { return FCertificateNbr; }
  const std::string& PhoneNbr() const { return FPhoneNbr; }
  const std::string& Extension() const { return FExtension; }
  const std::string& Relationship() const { return FRelationship; }
  const std::string& PrimaryContact() const { return FPrimaryContact; }
  const std::string& SortName() const { return FSortName; }
  const std::string& Address() const { return FAddress; }
  const std::string& ZipCode() const { return FZipCode; }
  const std::string& CityState() const { return FCityState; }
  bool Alert() const { return FAlert; }
  const std::string& PhoneNbrWithExt() const { return FPhoneNbrWithExt; }
  const std::string& MobileNbr() const { return FMobileNbr; }
  const std::string& FaxNbr() const { return FFaxNbr; }

 private:
  void SetContactTexts(const TCEMContact& contact);
  void SetDeedCertificate(TStorage& store);

  bool FIsOwner = false;
  bool FIsInformant = false;
  std::string FDeedNbr;
  std::string FPhoneNbr;
  std::string FExtension;
  std::string FRelationship;
  std::string FPrimaryContact;
  std::string FSortName;
  std::int32_t FNewContactID = 0;
  std::int32_t FOldContactID = 0;
  std::string FDeedCemCode;
  std::string FAddress;
  std::string FZipCode;
  std::string FCityState;
  std::string FCertificateNbr;
  bool FAlert = false;
  std::string FPhoneNbrWithExt;
  std::string FMobileNbr;
  std::string FFaxNbr;
};

class TPlotContacts {
 public:
  // Reads and writes `store` (borrowed; it must outlive this list).
  explicit TPlotContacts(TStorage& store) : FStore(store) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  TPlotContact& Items(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }

  // Index of the entry of that old contact id and deed (exact); -1 when none.
  int RecordExists(std::int32_t contact_id, const std::string& deed_cem_code,
                   const std::string& deed_nbr) const;
  // The existing entry (unchanged), else a new one appended.
  TPlotContact& AddContact(std::int32_t contact_id, const std::string& deed_cem_code,
                           const std::string& deed_nbr, bool is_owner, bool is_informant);
  // Refills the list with the owners of the deed (IsOwner and not
  // IsInformant); any other combination lists nothing. Nothing is read for
  // an empty deed number.
  void DisplayData(const std::string& deed_cem_code, const std::string& deed_nbr, bool is_owner,
                   bool is_informant);
  // Refills the list with the informant links of the contacts whose ids
  // `contact_id_list` joins by "&" (each URL-encoded): the contacts they
  // inform for when `infs_for`, else their informants; each shown contact
  // (by sort name) once. An id that is no number counts as 0.
  void DisplayData(const std::string& contact_id_list, bool infs_for);
  void SetNewDeedNbr(const std::string& deed_nbr);
  // Writes every entry into the working deed links: the entry's deed number,
  // or `deed_nbr` when it has none; entries with neither are skipped.
  void UpdateData(const std::string& deed_nbr);

 private:
  TStorage& Store() const { return FStore; }

  TStorage& FStore;
  std::vector<std::unique_ptr<TPlotContact>> FItems;
};

}  // namespace cem
