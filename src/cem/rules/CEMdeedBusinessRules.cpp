#include "cem/rules/CEMdeedBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/CemsalesModels.h"
#include "cem/ddl/CemsalesStore.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/rules/QVUtils.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Deed = TCEMded;
using Link = TCEMContactDeed;

using FlagGetter = TVx4LogicalDomain (TCustomCemdeed::*)() const;
using FlagSetter = void (TCustomCemdeed::*)(const TVx4LogicalDomain&);
constexpr FlagGetter kUddFlagGet[4] = {&TCustomCemdeed::GetUdd1est, &TCustomCemdeed::GetUdd2est,
                                       &TCustomCemdeed::GetUdd3est, &TCustomCemdeed::GetUdd4est};
constexpr FlagSetter kUddFlagSet[4] = {&TCustomCemdeed::SetUdd1est, &TCustomCemdeed::SetUdd2est,
                                       &TCustomCemdeed::SetUdd3est, &TCustomCemdeed::SetUdd4est};

std::vector<rtl::PropInfo> DeedProps() {
  const rtl::ClassInfo& columns = TDefaultCemdeed::StaticClassInfo();
  RulePropTable t;
  t.Columns(columns, {"Deedcemcode",
                      "DeedNbr",
                      "Dateofdeed",
                      "Dateofdeedest",
                      "Transferdate",
                      "Transferdateest",
                      "Originalpurchasedate",
                      "Originalpurchasedateest",
                      "Salesagentcode",
                      "Uda1",
                      "Uda2",
                      "Uda3",
                      "Uda4",
                      "Udn1",
                      "Udn2",
                      "Udn3",
                      "Udn4",
                      "Udd1",
                      "Udd2",
                      "Udd3",
                      "Udd4",
                      "Udd1Est",
                      "Udd2Est",
                      "Udd3Est",
                      "Udd4Est",
                      "PaymentDate",
                      "PaymentDateEst",
                      "CertificateNbr",
                      "CemDeedID"})
      .Add(rtl::ReadOnlyProp("SalesAgentName", &Deed::GetSalesAgentName))
      .Add(rtl::ReadOnlyProp("SalesAgentNotes", &Deed::GetSalesAgentNotes))
      .Add(NumberedProp("Udd1EstBool", 1, &Deed::GetUddEstBool, &Deed::SetUddEstBool))
      .Add(NumberedProp("Udd2EstBool", 2, &Deed::GetUddEstBool, &Deed::SetUddEstBool))
      .Add(NumberedProp("Udd3EstBool", 3, &Deed::GetUddEstBool, &Deed::SetUddEstBool))
      .Add(NumberedProp("Udd4EstBool", 4, &Deed::GetUddEstBool, &Deed::SetUddEstBool))
      .Add(rtl::Prop("DeedDateEst", &Deed::GetDeedDateEst, &Deed::SetDeedDateEst))
      .Add(rtl::Prop("TransfrDateEst", &Deed::GetTransfrDateEst, &Deed::SetTransfrDateEst));
  for (rtl::PropInfo& label : UserFieldLabelProps("CEMDEED")) t.Add(std::move(label));
  t.Add(rtl::Prop("OriginalpurchasedateestBool", &Deed::GetOriginalpurchasedateestBool,
                  &Deed::SetOriginalpurchasedateestBool))
      .Add(rtl::ReadOnlyProp("ZeroPaddedDeedNbr", &Deed::GetZeroPaddedDeedNbr))
      .Add(rtl::Prop("DeedNbrStr", &Deed::GetDeedNbrStr, &Deed::SetDeedNbrStr))
      .Add(rtl::Prop("NotesStr", &Deed::GetNotesStr, &Deed::SetNotesStr))
      .Add(rtl::Prop("CheckNbrStr", &Deed::GetCheckNbrStr, &Deed::SetCheckNbrStr))
      .Add(rtl::Prop("PaymentDateStr", &Deed::GetPaymentDateStr, &Deed::SetPaymentDateStr))
      .Add(rtl::Prop("PaymentDateEstBool", &Deed::GetPaymentDateEstBool,
                     &Deed::SetPaymentDateEstBool))
      .Add(rtl::Prop("OriginalOwnerStr", &Deed::GetOriginalOwnerStr, &Deed::SetOriginalOwnerStr))
      .Add(rtl::ReadOnlyProp("NotesStrNOCR", &Deed::GetNotesStrNOCR))
      .Add(
          rtl::Prop("CertificateNbrStr", &Deed::GetCertificateNbrStr, &Deed::SetCertificateNbrStr));
  return t.Take();
}

std::vector<rtl::PropInfo> LinkProps() {
  const rtl::ClassInfo& columns = TDefaultQvContactsDeed::StaticClassInfo();
  RulePropTable t;
  t.Columns(columns, {"ContactId", "Deedcemcode", "Deednbr", "OriginalOwner", "IsOwner", "CheckNbr",
                      "PaymentDate", "PaymentDateEst"})
      .Add(rtl::ObjectProp("CemDeed", &Link::GetCemDeed))
      .Add(rtl::Prop("OrigOwner", &Link::GetOrigOwner, &Link::SetOrigOwner))
      .Add(rtl::Prop("CheckNumber", &Link::GetCheckNumber, &Link::SetCheckNumber))
      .Add(rtl::Prop("DeedNbrStr", &Link::GetDeedNbrStr, &Link::SetDeedNbrStr))
      .Add(rtl::ReadOnlyProp("CertificateNbr", &Link::GetCertificateNbr))
      .Add(rtl::Prop("PaymentDateIsEst", &Link::GetPaymentDateIsEst, &Link::SetPaymentDateIsEst))
      .Add(rtl::Prop("IsAnOwner", &Link::GetIsAnOwner, &Link::SetIsAnOwner))
      .Add(rtl::Prop("PaymentDateStr", &Link::GetPaymentDateStr, &Link::SetPaymentDateStr))
      .Add(rtl::ObjectProp("CEMPlots", &Link::GetCEMPlots))
      .Columns(columns, {"RelationToOwner"});
  return t.Take();
}

int CheckUdd(int n) {
  ZIN_ASSERT(n >= 1 && n <= 4, "A deed's user-defined date is numbered 1 to 4");
  return n - 1;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMded, TCustomCemdeed, DeedProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMContactDeed, TCustomQvContactsDeed, LinkProps())

std::string CheckNbrText(std::int32_t value) { return value == 0 ? "" : std::to_string(value); }

std::int32_t CheckNbrValue(const std::string& text) {
  int value = 0;
  return rtl::TryStrToInt(rtl::Trim(text), value) ? value : 0;
}

TCEMded* TCEMded::FindByCodeDeedNbr(const std::string& cem_code, const std::string& deed_nbr) {
  return FindByCodeDeedNbr(DefaultStore(), cem_code, deed_nbr);
}

TCEMded* TCEMded::FindByCodeDeedNbr(TStorage& store, const std::string& cem_code,
                                    const std::string& deed_nbr) {
  if (TCemdeed* cache = CemdeedCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      TCustomCemdeed* row = cache->GetItem(i);
      if (row->GetDeedcemcode() == cem_code && row->GetDeednbr() == deed_nbr) {
        return RuleRow<TCEMded>(row);
      }
    }
  }
  TCemdeed* rows = TCemdeed_ByPK(store, cem_code, deed_nbr);
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMded>(rows->GetItem(0)) : nullptr;
}

TCEMded* TCEMded::FindByCodeCertificateNbr(const std::string& cem_code,
                                           const std::string& certificate_nbr) {
  return FindByCodeCertificateNbr(DefaultStore(), cem_code, certificate_nbr);
}

TCEMded* TCEMded::FindByCodeCertificateNbr(TStorage& store, const std::string& cem_code,
                                           const std::string& certificate_nbr) {
  TCemdeed* rows =
      TCemdeed_FilterByCodeCertificateNbr(store, cem_code, PackCertificateNbr(certificate_nbr));
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMded>(rows->GetItem(0)) : nullptr;
}

namespace {
// The sales agent of a deed: working list first, then the cached row.
const TCustomCemsale* SalesAgent(TStorage& store, std::int32_t code) {
  TCustomCemsale* row = nullptr;
  if (TCemsales* cache = CemsalesCache(store)) row = cache->FindItemPK(code);
  return row != nullptr ? row : TCustomCemsale_ByPK(store, code);
}
}  // namespace

std::string TCEMded::GetSalesAgentName() const {
  const TCustomCemsale* row = SalesAgent(StoreOf(*this), GetSalesagentcode());
  return row == nullptr ? std::string() : row->GetSalesagentname();
}

std::string TCEMded::GetSalesAgentNotes() const {
  const TCustomCemsale* row = SalesAgent(StoreOf(*this), GetSalesagentcode());
  return row == nullptr ? std::string() : row->GetSalesagentnotes();
}

bool TCEMded::GetUddEstBool(int n) const { return (this->*kUddFlagGet[CheckUdd(n)])() == "Y"; }

void TCEMded::SetUddEstBool(int n, bool value) {
  (this->*kUddFlagSet[CheckUdd(n)])(value ? "Y" : "N");
}

std::string TCEMded::GetDeedNbrStr() const { return UnpackDeedNbr(GetDeednbr()); }
void TCEMded::SetDeedNbrStr(const std::string& value) { SetDeednbr(PackDeedNbr(value)); }
std::string TCEMded::GetCheckNbrStr() const { return CheckNbrText(GetChecknbr()); }
void TCEMded::SetCheckNbrStr(const std::string& value) { SetChecknbr(CheckNbrValue(value)); }
std::string TCEMded::GetPaymentDateStr() const { return zin::DateToTextBlank(GetPaymentDate()); }
void TCEMded::SetPaymentDateStr(const std::string& value) {
  SetPaymentDate(zin::StrToDateBlank(value));
}
std::string TCEMded::GetNotesStrNOCR() const { return zin::StrNoCR(GetNotes(), false); }
std::string TCEMded::GetCertificateNbrStr() const {
  return UnpackCertificateNbr(GetCertificatenbr());
}
void TCEMded::SetCertificateNbrStr(const std::string& value) {
  SetCertificatenbr(PackCertificateNbr(value));
}

TCEMded* TCEMContactDeed::GetCemDeed() const {
  return RuleRow<TCEMded>(TCustomCemdeed_ByPK(StoreOf(*this), GetDeedcemcode(), GetDeednbr()));
}
std::string TCEMContactDeed::GetCheckNumber() const { return CheckNbrText(GetChecknbr()); }
void TCEMContactDeed::SetCheckNumber(const std::string& value) {
  SetChecknbr(CheckNbrValue(value));
}
std::string TCEMContactDeed::GetDeedNbrStr() const { return UnpackDeedNbr(GetDeednbr()); }
void TCEMContactDeed::SetDeedNbrStr(const std::string& value) { SetDeednbr(PackDeedNbr(value)); }
std::string TCEMContactDeed::GetCertificateNbr() const {
  const TCEMded* deed = GetCemDeed();
  return deed == nullptr ? std::string() : deed->GetCertificateNbrStr();
}
std::string TCEMContactDeed::GetPaymentDateStr() const {
  return zin::DateToTextBlank(GetPaymentDate());
}
void TCEMContactDeed::SetPaymentDateStr(const std::string& value) {
  SetPaymentDate(zin::StrToDateBlank(value));
}
TCemplot* TCEMContactDeed::GetCEMPlots() const {
  return TCemplot_ByCodeDeednbrFK(StoreOf(*this), GetDeedcemcode(), GetDeednbr());
}

}  // namespace cem
