// The contacts shown for a grave's deed: its owners.
//
// `TPlotContacts` is the working list the grave rules fill from the deed's
// contact links (QV_CONTACTS_DEEDS) when a grave is shown; the owners frame
// adds and re-points entries; the deed logic renumbers them when the deed
// number changes; on save the list writes itself back into the deed links
// of the store's working cache. A `TPlotContact` is a snapshot of one link:
// the contact it pointed to and is to point to, the deed and the flags.
// One thread, the store's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cem {

class TPlotContact {
 public:
  TPlotContact() = default;
  // An entry for a contact id and a deed (unpadded number); the certificate
  // number is read from the deed row (empty without one).
  TPlotContact(std::int32_t contact_id, const std::string& deed_cem_code,
               const std::string& deed_nbr, bool is_owner, bool is_informant);

  bool IsOwner() const { return FIsOwner; }
  bool IsInformant() const { return FIsInformant; }
  const std::string& DeedNbr() const { return FDeedNbr; }
  void SetDeedNbr(std::string value) { FDeedNbr = std::move(value); }
  const std::string& DeedCemCode() const { return FDeedCemCode; }
  std::int32_t NewContactID() const { return FNewContactID; }
  void SetNewContactID(std::int32_t value) { FNewContactID = value; }
  std::int32_t OldContactID() const { return FOldContactID; }
  const std::string& CertificateNbr() const { return FCertificateNbr; }

 private:
  bool FIsOwner = false;
  bool FIsInformant = false;
  std::string FDeedNbr;
  std::int32_t FNewContactID = 0;
  std::int32_t FOldContactID = 0;
  std::string FDeedCemCode;
  std::string FCertificateNbr;
};

class TPlotContacts {
 public:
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
  void SetNewDeedNbr(const std::string& deed_nbr);
  // Writes every entry into the working deed links: the entry's deed number,
  // or `deed_nbr` when it has none; entries with neither are skipped.
  void UpdateData(const std::string& deed_nbr);

 private:
  std::vector<std::unique_ptr<TPlotContact>> FItems;
};

}  // namespace cem
