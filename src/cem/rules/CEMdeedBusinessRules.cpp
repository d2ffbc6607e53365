/*
 * Gives deeds and contact-deed links their lookups and the properties that come from other tables,
 * and tests whether a certificate number is already taken. A link finds its deed by cemetery code
 * and deed number and takes its certificate number from there, while a deed finds its sales agent
 * by code. These properties are worked out on each read, so they follow the current key columns of
 * the row. Except in the certificate holder check, which runs its own query, rows come through the
 * store passed in or the one the row belongs to.
 */
#include "cem/rules/CEMdeedBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/CemsalesModels.h"
#include "cem/ddl/CemsalesStore.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/rules/QVUtils.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Deed = TCEMded;
using Link = TCEMContactDeed;

// The user field labels of the deed table are appended to the two sales agent properties, and
// RuleProps receives the joined list.
std::vector<rtl::PropInfo> DeedProps() {
  std::vector<rtl::PropInfo> logic{rtl::ReadOnlyProp("SalesAgentName", &Deed::GetSalesAgentName),
                                   rtl::ReadOnlyProp("SalesAgentNotes", &Deed::GetSalesAgentNotes)};
  for (rtl::PropInfo& label : UserFieldLabelProps(table_names::kCemdeed))
    logic.push_back(std::move(label));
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

TCEMded* TCEMded::FindByCodeDeedNbr(TStorage& store, const std::string& cem_code,
                                    const std::string& deed_nbr) {
  if (TCemdeed* cache = CemdeedCache(store)) {
    // Rows in the working cache win over the database, so a deed found here is returned as it
    // stands in memory. The match is exact, so a number without its padding does not find a padded
    // one.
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

TCEMded* TCEMded::FindByCodeCertificateNbr(TStorage& store, const std::string& cem_code,
                                           const std::string& certificate_nbr) {
  // The typed number is packed first because the filter compares against the stored form. The
  // cached rows are not scanned here, unlike in FindByCodeDeedNbr.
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

// A code without an agent row gives an empty text, so callers need no test for deeds that have no
// agent.
std::string TCEMded::GetSalesAgentName() const {
  const TCustomCemsale* row = SalesAgent(StoreOf(*this), GetSalesagentcode());
  return row == nullptr ? std::string() : row->GetSalesagentname();
}

std::string TCEMded::GetSalesAgentNotes() const {
  const TCustomCemsale* row = SalesAgent(StoreOf(*this), GetSalesagentcode());
  return row == nullptr ? std::string() : row->GetSalesagentnotes();
}

TCEMded* TCEMContactDeed::GetCemDeed() const {
  return RuleRow<TCEMded>(TCustomCemdeed_ByPK(StoreOf(*this), GetDeedcemcode(), GetDeednbr()));
}
// Every read looks the deed up again through GetCemDeed, and a link whose deed is missing shows an
// empty number.
std::string TCEMContactDeed::GetCertificateNbr() const {
  const TCEMded* deed = GetCemDeed();
  return deed == nullptr ? std::string() : deed->GetCertificateNbrStr();
}
TCemplot* TCEMContactDeed::GetCEMPlots() const {
  return TCemplot_ByCodeDeednbrFK(StoreOf(*this), GetDeedcemcode(), GetDeednbr());
}

std::optional<TCertificateHolder> FindCertificateHolder(TStorage& store,
                                                        const std::string& cem_code,
                                                        const std::string& certificate_nbr,
                                                        const std::string& own_deed_nbr) {
  // The query is declared after the transaction it runs on, so it is destroyed first, also when an
  // exception leaves the function.
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  // The left join keeps a deed that has no grave, and coalesce then turns its missing plot id into
  // 0. The search stays within one cemetery, so the same number elsewhere is no clash. Without an
  // order clause, it is not fixed which deed is returned when several hold the number.
  query->SetSQLText(
      "select first 1 coalesce(p.PLOT_ID, 0), d.DEEDNBR from CEMDEED d left join CEMPLOT p "
      "on p.CODE = d.DEEDCEMCODE and p.DEEDNBR = d.DEEDNBR where d.DEEDCEMCODE = " +
      zin::SqlQuote(cem_code) + " and d.CERTIFICATENBR_UPPER = upper(" +
      zin::SqlQuote(PackCertificateNbr(certificate_nbr)) + ") and d.DEEDNBR <> " +
      zin::SqlQuote(own_deed_nbr));
  query->Open();
  std::optional<TCertificateHolder> found;
  if (!query->Eof())
    found = TCertificateHolder{query->Fields(0).AsInteger(), query->Fields(1).AsString()};
  query->Close();
  return found;
}

}  // namespace cem
