// The deed and contact-deed business objects.
//
// `TCEMded` is one CEMDEED row (the ownership record of one or more graves,
// key Deedcemcode and DeedNbr, with a certificate number); `TCEMContactDeed`
// one QV_CONTACTS_DEEDS row (a contact related to a deed, usually as an
// owner). Both are the store's entry classes of their tables in the desktop.
// Their column properties (deed and certificate numbers shown without the
// zero padding they are stored with, Y/N flags as Booleans) come from the
// table files' rules sections. Rows belong to the store. One thread, the
// store's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cem/rules/CEMContactDeedColumns.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMdedColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCemplot;
class TStorage;

class TCEMded : public CEMdedColumns {
  RTL_DECLARE_CLASS(TCEMded)

  TCEMded() = default;

  // The working deed with exactly that code and stored (padded) number,
  // else the database row of that key; nullptr when none.
  static TCEMded* FindByCodeDeedNbr(TStorage& store, const std::string& cem_code,
                                    const std::string& deed_nbr);
  // The first deed of the cemetery whose certificate number is the packed
  // `certificate_nbr` (compared upper-case); nullptr when none.
  static TCEMded* FindByCodeCertificateNbr(TStorage& store, const std::string& cem_code,
                                           const std::string& certificate_nbr);

  std::string GetSalesAgentName() const;
  std::string GetSalesAgentNotes() const;
};

// Another deed of the cemetery that holds the certificate number, as
// committed: its grave's plot id (0 when no grave has the deed) and its deed
// number. `certificate_nbr` is the number as typed (it is packed here); the
// deed `own_deed_nbr` is left out. Nothing when no other deed holds it. Reads
// on a short transaction of its own; raises the access layer's error.
struct TCertificateHolder {
  std::int32_t PlotId = 0;
  std::string DeedNbr;
};
std::optional<TCertificateHolder> FindCertificateHolder(TStorage& store,
                                                        const std::string& cem_code,
                                                        const std::string& certificate_nbr,
                                                        const std::string& own_deed_nbr);

class TCEMContactDeed : public CEMContactDeedColumns {
  RTL_DECLARE_CLASS(TCEMContactDeed)

  TCEMContactDeed() = default;

  // The deed of Deedcemcode and Deednbr, read into the cache; nullptr when none.
  TCEMded* GetCemDeed() const;
  std::string GetCertificateNbr() const;
  // The graves of the deed, a new result list of the store on every read.
  TCemplot* GetCEMPlots() const;
};

}  // namespace cem
