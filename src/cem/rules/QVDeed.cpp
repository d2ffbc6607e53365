/*
 * Copies deed fields between a flat view and deed rows, and reports deed data entered without a
 * certificate number. A load clears the view, takes the identifying numbers and lets ReadFields
 * copy the rest; UpdateDeedFromGrave later writes the view back. OrigDeedNbr, set while loading,
 * decides whether saving updates a deed or adds one, unless a split or rename is pending, which
 * takes precedence. A new deed field has to be added to Clear, ReadFields, WriteFields and
 * DeedHasValues alike.
 */
#include "cem/rules/QVDeed.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVPlotContacts.h"
#include "cem/rules/QVSplitRenameDeed.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

void TQVDeed::Clear() {
  const rtl::TDateTime blank = BlankDate();
  Deedcemcode.clear();
  DeedNbr.clear();
  CertificateNbrStr.clear();
  DateofDeed = PaymentDate = Originalpurchasedate = Transferdate = blank;
  DeedDateEstBool = PaymentDateEstBool = OriginalpurchasedateestBool = TransfrDateEstBool = false;
  SalesAgentCode = 0;
  OriginalOwnerStr.clear();
  CheckNbrStr.clear();
  DeedNotesStr.clear();
  for (int i = 0; i < 4; ++i) {
    DeedUda[i].clear();
    DeedUdn[i].clear();
    DeedUdd[i] = blank;
    DeedUddEstBool[i] = false;
  }
}

// Leaves Deedcemcode, DeedNbr and OrigDeedNbr to the callers. The numbered accessors count from 1
// and the arrays from 0, so Uda1 lands in DeedUda[0] and Uda4 in DeedUda[3].
void TQVDeed::ReadFields(const TCEMded& deed) {
  CertificateNbrStr = deed.GetCertificateNbrStr();
  DateofDeed = deed.GetDateofdeed();
  DeedDateEstBool = deed.GetDeedDateEst();
  SalesAgentCode = deed.GetSalesagentcode();
  OriginalOwnerStr = deed.GetOriginalOwnerStr();
  CheckNbrStr = deed.GetCheckNbrStr();
  PaymentDate = deed.GetPaymentDate();
  PaymentDateEstBool = deed.GetPaymentDateEstBool();
  Originalpurchasedate = deed.GetOriginalpurchasedate();
  OriginalpurchasedateestBool = deed.GetOriginalpurchasedateestBool();
  Transferdate = deed.GetTransferdate();
  TransfrDateEstBool = deed.GetTransfrDateEst();
  DeedNotesStr = deed.GetNotesStr();
  DeedUda[0] = deed.GetUda1();
  DeedUda[1] = deed.GetUda2();
  DeedUda[2] = deed.GetUda3();
  DeedUda[3] = deed.GetUda4();
  DeedUdn[0] = deed.GetUdn1();
  DeedUdn[1] = deed.GetUdn2();
  DeedUdn[2] = deed.GetUdn3();
  DeedUdn[3] = deed.GetUdn4();
  DeedUdd[0] = deed.GetUdd1();
  DeedUdd[1] = deed.GetUdd2();
  DeedUdd[2] = deed.GetUdd3();
  DeedUdd[3] = deed.GetUdd4();
  DeedUddEstBool[0] = deed.GetUdd1EstBool();
  DeedUddEstBool[1] = deed.GetUdd2EstBool();
  DeedUddEstBool[2] = deed.GetUdd3EstBool();
  DeedUddEstBool[3] = deed.GetUdd4EstBool();
}

// Because the certificate number is left out, this call does not change the target's own one on
// the split or rename path; the ordinary path in UpdateDeedFromGrave sets it separately.
void TQVDeed::WriteFields(TCEMded& deed) const {
  deed.SetDateofdeed(DateofDeed);
  deed.SetDeedDateEst(DeedDateEstBool);
  deed.SetSalesagentcode(SalesAgentCode);
  deed.SetOriginalOwnerStr(OriginalOwnerStr);
  deed.SetCheckNbrStr(CheckNbrStr);
  deed.SetPaymentDate(PaymentDate);
  deed.SetPaymentDateEstBool(PaymentDateEstBool);
  deed.SetOriginalpurchasedate(Originalpurchasedate);
  deed.SetOriginalpurchasedateestBool(OriginalpurchasedateestBool);
  deed.SetTransferdate(Transferdate);
  deed.SetTransfrDateEst(TransfrDateEstBool);
  deed.SetNotesStr(DeedNotesStr);
  deed.SetUda1(DeedUda[0]);
  deed.SetUda2(DeedUda[1]);
  deed.SetUda3(DeedUda[2]);
  deed.SetUda4(DeedUda[3]);
  deed.SetUdn1(DeedUdn[0]);
  deed.SetUdn2(DeedUdn[1]);
  deed.SetUdn3(DeedUdn[2]);
  deed.SetUdn4(DeedUdn[3]);
  deed.SetUdd1(DeedUdd[0]);
  deed.SetUdd2(DeedUdd[1]);
  deed.SetUdd3(DeedUdd[2]);
  deed.SetUdd4(DeedUdd[3]);
  deed.SetUdd1EstBool(DeedUddEstBool[0]);
  deed.SetUdd2EstBool(DeedUddEstBool[1]);
  deed.SetUdd3EstBool(DeedUddEstBool[2]);
  deed.SetUdd4EstBool(DeedUddEstBool[3]);
}

void TQVDeed::LoadDataFromGrave(const TCEMGrave& grave) {
  Clear();
  TCustomCemdeed* row = TCustomCemdeed_ByPK(StoreOf(grave), grave.GetCode(), grave.GetDeednbr());
  if (row == nullptr) return;
  OrigDeedNbr = grave.GetDeednbr();
  DeedNbr = grave.GetDeednbr();
  Deedcemcode = grave.GetCode();
  ReadFields(*RuleRow<TCEMded>(row));
}

void TQVDeed::LoadDataFromDeed(const TCEMded& deed) {
  Clear();
  OrigDeedNbr = deed.GetDeednbr();
  DeedNbr = deed.GetDeednbr();
  Deedcemcode = deed.GetDeedcemcode();
  ReadFields(deed);
}

// A date counts once it differs from BlankDate(), and a ticked estimate flag counts on its own.
// Text counts only if trimming leaves something: notes of two spaces do not count, but "0" in
// DeedUdn does, because it is text.
bool TQVDeed::DeedHasValues() const {
  const rtl::TDateTime blank = BlankDate();
  bool any = DateofDeed != blank || PaymentDate != blank || Originalpurchasedate != blank ||
             Transferdate != blank || DeedDateEstBool || PaymentDateEstBool ||
             OriginalpurchasedateestBool || TransfrDateEstBool || SalesAgentCode != 0 ||
             !rtl::Trim(OriginalOwnerStr).empty() || !rtl::Trim(CheckNbrStr).empty() ||
             !rtl::Trim(DeedNotesStr).empty();
  for (int i = 0; i < 4 && !any; ++i) {
    any = DeedUdd[i] != blank || DeedUddEstBool[i] || !rtl::Trim(DeedUda[i]).empty() ||
          !rtl::Trim(DeedUdn[i]).empty();
  }
  return any;
}

// Shares its condition with CheckForWarnings except for the option, which is negated there, so
// deed data without a number yields either this error or that warning, not both. The error is
// appended; messages already in results stay.
void TQVDeed::Validate(rtl::TStringList& results) const {
  if (CertificateNbrStr.empty() && DeedHasValues() && RulesOption().GetRequiredeednbrBool()) {
    results.Add(kNoDeedNbrError);
  }
}

void TQVDeed::CheckForWarnings(std::string& msg) const {
  msg.clear();
  if (CertificateNbrStr.empty() && DeedHasValues() && !RulesOption().GetRequiredeednbrBool()) {
    msg = kNoDeedNbrWarning;
  }
}

void TQVDeed::UpdateDeedFromGrave(TCEMGrave& grave, TPlotContacts& plot_contacts) {
  TQVSplitRenameDeed& split = grave.SplitRenameDeed();
  if (split.Option() != TSplitRenameOption::cdNotSet) {
    // The store is handed over before Execute, and the deed is read only afterwards, because the
    // code and number used below must be those of the resulting deed.
    split.SetStore(&StoreOf(grave));
    split.Execute();
    // Only a split gives this grave another deed number here, so only then are the grave and its
    // plot contacts updated.
    if (split.Option() == TSplitRenameOption::cdSplit) {
      grave.SetDeednbr(split.Deed()->GetDeednbr());
      plot_contacts.SetNewDeedNbr(grave.GetDeednbr());
    }
    Deedcemcode = split.Deed()->GetDeedcemcode();
    DeedNbr = split.Deed()->GetDeednbr();
    if (TCEMded* target = TCEMded::FindByCodeDeedNbr(StoreOf(grave), Deedcemcode, DeedNbr))
      WriteFields(*target);
    return;
  }

  TStorage& store = StoreOf(grave);
  TCEMded* target = nullptr;
  // OrigDeedNbr only picks the branch; the lookup uses the grave's current number. Blank or "n/a"
  // after trimming means the grave was loaded without a deed, so " n/a " leads to a new one, while
  // "D12" leads to a lookup.
  const std::string orig = rtl::Trim(OrigDeedNbr);
  if (!orig.empty() && orig != "n/a") {
    target = RuleRow<TCEMded>(TCustomCemdeed_ByPK(store, grave.GetCode(), grave.GetDeednbr()));
    if (target == nullptr) {
      // The grave's deed number changed outside the certificate dialogue and
      // names no deed: writing the view nowhere would lose it silently.
      throw rtl::Exception("TQVDeed: the grave " + grave.GetLocation() + " refers to the deed " +
                           grave.GetDeednbr() + " of cemetery " + grave.GetCode() +
                           ", which does not exist");
    }
  } else {
    // This branch does not ask DeedHasValues, so a deed is added even for an empty view. The row
    // gets its cemetery code, a temporary number and a generated id before the shared field copy
    // below.
    target = RuleRow<TCEMded>(NeedCache(CemdeedCache(store)).Add());
    target->SetDeedcemcode(grave.GetCode());
    target->SetDeedNbrStr(NextTemporaryDeedNbr());
    target->SetCemdeedId(static_cast<std::int32_t>(store.GenID("CEMDEED_CEMDEED_IDS", 1)));
  }
  target->SetCertificateNbrStr(CertificateNbrStr);
  WriteFields(*target);
  // This ties the grave to a newly added deed; for an existing deed it sets that deed's own
  // number.
  grave.SetDeednbr(target->GetDeednbr());
}

}  // namespace cem
