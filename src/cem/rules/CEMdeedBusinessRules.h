// The deed and contact-deed business objects.
//
// `TCEMded` is one CEMDEED row (the ownership record of one or more graves,
// key Deedcemcode and DeedNbr, with a certificate number); `TCEMContactDeed`
// one QV_CONTACTS_DEEDS row (a contact related to a deed, usually as an
// owner). Both are the store's entry classes of their tables in the desktop.
// Deed and certificate numbers are stored zero-filled; the Str properties
// show and take them without the padding. Rows belong to the store. One
// thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCemplot;
class TStorage;

class TCEMded : public TCustomCemdeed {
  RTL_DECLARE_CLASS(TCEMded)

  TCEMded() = default;

  // The working deed with exactly that code and stored (padded) number,
  // else the database row of that key; nullptr when none.
  static TCEMded* FindByCodeDeedNbr(const std::string& cem_code, const std::string& deed_nbr);
  static TCEMded* FindByCodeDeedNbr(TStorage& store, const std::string& cem_code,
                                    const std::string& deed_nbr);
  // The first deed of the cemetery whose certificate number is the packed
  // `certificate_nbr` (compared upper-case); nullptr when none.
  static TCEMded* FindByCodeCertificateNbr(const std::string& cem_code,
                                           const std::string& certificate_nbr);
  static TCEMded* FindByCodeCertificateNbr(TStorage& store, const std::string& cem_code,
                                           const std::string& certificate_nbr);

  std::string GetSalesAgentName() const;
  std::string GetSalesAgentNotes() const;
  bool GetUddEstBool(int n) const;
  void SetUddEstBool(int n, bool value);
  bool GetDeedDateEst() const { return GetDateofdeedest() == "Y"; }
  void SetDeedDateEst(bool value) { SetDateofdeedest(value ? "Y" : "N"); }
  bool GetTransfrDateEst() const { return GetTransferdateest() == "Y"; }
  void SetTransfrDateEst(bool value) { SetTransferdateest(value ? "Y" : "N"); }
  bool GetOriginalpurchasedateestBool() const { return GetOriginalpurchasedateest() == "Y"; }
  void SetOriginalpurchasedateestBool(bool value) { SetOriginalpurchasedateest(value ? "Y" : "N"); }
  std::string GetZeroPaddedDeedNbr() const { return GetDeednbr(); }
  std::string GetDeedNbrStr() const;
  void SetDeedNbrStr(const std::string& value);
  std::string GetNotesStr() const { return GetNotes(); }
  void SetNotesStr(const std::string& value) { SetNotes(value); }
  // Checknbr as decimal text, empty for 0; a text that is no integer stores 0.
  std::string GetCheckNbrStr() const;
  void SetCheckNbrStr(const std::string& value);
  std::string GetPaymentDateStr() const;
  void SetPaymentDateStr(const std::string& value);
  bool GetPaymentDateEstBool() const { return GetPaymentDateEst() == "Y"; }
  void SetPaymentDateEstBool(bool value) { SetPaymentDateEst(value ? "Y" : "N"); }
  std::string GetOriginalOwnerStr() const { return GetOriginalOwner(); }
  void SetOriginalOwnerStr(const std::string& value) { SetOriginalOwner(value); }
  std::string GetNotesStrNOCR() const;
  std::string GetCertificateNbrStr() const;
  void SetCertificateNbrStr(const std::string& value);
};

class TCEMContactDeed : public TCustomQvContactsDeed {
  RTL_DECLARE_CLASS(TCEMContactDeed)

  TCEMContactDeed() = default;

  // The deed of Deedcemcode and Deednbr, read into the cache; nullptr when none.
  TCEMded* GetCemDeed() const;
  std::string GetOrigOwner() const { return GetOriginalOwner(); }
  void SetOrigOwner(const std::string& value) { SetOriginalOwner(value); }
  std::string GetCheckNumber() const;
  void SetCheckNumber(const std::string& value);
  std::string GetDeedNbrStr() const;
  void SetDeedNbrStr(const std::string& value);
  std::string GetCertificateNbr() const;
  bool GetPaymentDateIsEst() const { return GetPaymentDateEst() == "Y"; }
  void SetPaymentDateIsEst(bool value) { SetPaymentDateEst(value ? "Y" : "N"); }
  bool GetIsAnOwner() const { return GetIsowner() == "Y"; }
  void SetIsAnOwner(bool value) { SetIsowner(value ? "Y" : "N"); }
  std::string GetPaymentDateStr() const;
  void SetPaymentDateStr(const std::string& value);
  // The graves of the deed, a new result list of the store on every read.
  TCemplot* GetCEMPlots() const;
};

// Decimal text of a check number, empty for 0; and its reverse (0 for a text
// that is no integer).
std::string CheckNbrText(std::int32_t value);
std::int32_t CheckNbrValue(const std::string& text);

}  // namespace cem
