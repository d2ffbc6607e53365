// The deed fields of one grave, apart from the deed row.
//
// The grave workspace shows a grave and its deed together. `TQVDeed` holds
// the deed's fields for the grave (`TCEMGrave`, which owns it): loaded from
// the grave's deed, edited through the grave's deed properties, validated
// with the grave, and written back into the store's working cache when the
// grave is saved — into the grave's deed, into the deed a rename or split
// produced, or into a new deed with a temporary number. One thread.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem {

class TCEMded;
class TCEMGrave;
class TPlotContacts;

class TQVDeed {
 public:
  // The texts of Validate and CheckForWarnings.
  static constexpr const char* kNoDeedNbrError =
      "You have entered deed information without a deed number.  The deed reports will not "
      "print without a deed number.  You must enter a deed number before you may continue.";
  static constexpr const char* kNoDeedNbrWarning =
      "You have entered deed information without a deed number.  The deed reports will not "
      "print without a deed number.  Do you wish to continue?";

  TQVDeed() = default;

  // Every field but OrigDeedNbr reset: texts empty, dates blank, flags false.
  void Clear();
  void LoadDataFromGrave(const TCEMGrave& grave);
  void LoadDataFromDeed(const TCEMded& deed);
  // Writes the view into the store at save time (see the source).
  void UpdateDeedFromGrave(TCEMGrave& grave, TPlotContacts& plot_contacts);
  // Any field besides the two numbers holds a value.
  bool DeedHasValues() const;
  void Validate(rtl::TStringList& results) const;
  void CheckForWarnings(std::string& msg) const;
  static bool IsNoDeedNbrWarning(const std::string& msg) { return msg == kNoDeedNbrWarning; }

  std::string OrigDeedNbr;
  std::string Deedcemcode;
  std::string DeedNbr;
  std::string CertificateNbrStr;
  rtl::TDateTime DateofDeed = 0;
  bool DeedDateEstBool = false;
  std::int32_t SalesAgentCode = 0;
  std::string OriginalOwnerStr;
  std::string CheckNbrStr;
  rtl::TDateTime PaymentDate = 0;
  bool PaymentDateEstBool = false;
  rtl::TDateTime Originalpurchasedate = 0;
  bool OriginalpurchasedateestBool = false;
  rtl::TDateTime Transferdate = 0;
  bool TransfrDateEstBool = false;
  std::string DeedNotesStr;
  std::string DeedUda[4];
  std::string DeedUdn[4];
  rtl::TDateTime DeedUdd[4] = {0, 0, 0, 0};
  bool DeedUddEstBool[4] = {false, false, false, false};

 private:
  // Every field but the certificate number into `deed`.
  void WriteFields(TCEMded& deed) const;
  void ReadFields(const TCEMded& deed);
};

}  // namespace cem
