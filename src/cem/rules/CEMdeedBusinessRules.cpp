#include "cem/rules/CEMdeedBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemsalesModels.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/rules/QVUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/PropDeclarations.h"

namespace cem {

namespace {

using Deed = TCEMded;
using Link = TCEMContactDeed;

std::vector<rtl::PropInfo> DeedProps() {
  std::vector<rtl::PropInfo> logic{rtl::ReadOnlyProp("SalesAgentName", &Deed::GetSalesAgentName),
                                   rtl::ReadOnlyProp("SalesAgentNotes", &Deed::GetSalesAgentNotes)};
  for (rtl::PropInfo& label : UserFieldLabelProps("CEMDEED")) logic.push_back(std::move(label));
  return Deed::RuleProps(std::move(logic));
}

std::vector<rtl::PropInfo> LinkProps() {
  return Link::RuleProps({rtl::ObjectProp("CemDeed", &Link::GetCemDeed),
                          rtl::ReadOnlyProp("CertificateNbr", &Link::GetCertificateNbr),
                          rtl::ObjectProp("CEMPlots", &Link::GetCEMPlots)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMded, TCustomCemdeed, DeedProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMContactDeed, TCustomQvContactsDeed, LinkProps())

TCEMded* TCEMded::FindByCodeDeedNbr(const std::string& cem_code, const std::string& deed_nbr) {
  TStorage& store = RulesStore();
  if (TCemdeed* cache = store.CemdeedCache()) {
    for (int i = 0; i < cache->Count(); ++i) {
      TCustomCemdeed* row = cache->GetItem(i);
      if (row->GetDeedcemcode() == cem_code && row->GetDeednbr() == deed_nbr) {
        return RuleRow<TCEMded>(row);
      }
    }
  }
  TCemdeed* rows = store.TCemdeed_ByPK(cem_code, deed_nbr);
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMded>(rows->GetItem(0)) : nullptr;
}

TCEMded* TCEMded::FindByCodeCertificateNbr(const std::string& cem_code,
                                           const std::string& certificate_nbr) {
  TCemdeed* rows = RulesStore().TCemdeed_FilterByCodeCertificateNbr(
      cem_code, PackCertificateNbr(certificate_nbr));
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMded>(rows->GetItem(0)) : nullptr;
}

namespace {
// The sales agent of a deed: working list first, then the cached row.
const TCustomCemsale* SalesAgent(std::int32_t code) {
  TStorage& store = RulesStore();
  TCustomCemsale* row = nullptr;
  if (TCemsales* cache = store.CemsalesCache()) row = cache->FindItemPK(code);
  return row != nullptr ? row : store.TCustomCemsale_ByPK(code);
}
}  // namespace

std::string TCEMded::GetSalesAgentName() const {
  const TCustomCemsale* row = SalesAgent(GetSalesagentcode());
  return row == nullptr ? std::string() : row->GetSalesagentname();
}

std::string TCEMded::GetSalesAgentNotes() const {
  const TCustomCemsale* row = SalesAgent(GetSalesagentcode());
  return row == nullptr ? std::string() : row->GetSalesagentnotes();
}

TCEMded* TCEMContactDeed::GetCemDeed() const {
  return RuleRow<TCEMded>(RulesStore().TCustomCemdeed_ByPK(GetDeedcemcode(), GetDeednbr()));
}
std::string TCEMContactDeed::GetCertificateNbr() const {
  const TCEMded* deed = GetCemDeed();
  return deed == nullptr ? std::string() : deed->GetCertificateNbrStr();
}
TCemplot* TCEMContactDeed::GetCEMPlots() const {
  return RulesStore().TCemplot_ByCodeDeednbrFK(GetDeedcemcode(), GetDeednbr());
}

}  // namespace cem
