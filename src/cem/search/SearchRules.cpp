#include "cem/search/SearchRules.h"

#include <memory>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem::search_rules {

namespace {

// A width of 0 (the catalogue not loaded) would pack every numeric value to
// an empty text: stop with a clear error instead.
int DomainWidth(const std::string& domain_name) {
  const int width = zin::GlobalZinDaoDomains().GetDomainSize(domain_name);
  if (width <= 0) {
    throw rtl::Exception("search_rules: the width of " + domain_name +
                         " is unknown (the domain catalogue is not loaded)");
  }
  return width;
}

// The first column of the first row of `sql` as text; empty without a row.
std::string TextOn(TStorage& store, const std::string& sql) {
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  transaction->StartTransaction();
  query->SetSQLText(sql);
  query->Open();
  std::string value = query->Eof() ? std::string() : query->Fields(0).AsString();
  query->Close();
  // Closing the last query may already have ended the transaction.
  if (transaction->Active()) transaction->Commit();
  return value;
}

}  // namespace

std::string BlankCemLevel() { return std::string(DomainWidth(QvPlotLevelDomainName()), '0'); }

std::string PackCemLevel(std::string_view value) {
  std::string level = rtl::Trim(value);
  if (level.empty()) return BlankCemLevel();
  if (zin::IsAllDigits(level)) level = zin::ZeroPad(level, DomainWidth(QvPlotLevelDomainName()));
  return rtl::AnsiLowerCase(level);
}

std::string GetPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                              std::string_view l4, std::string_view l5) {
  std::string location = std::string(l1) + "-" + std::string(l2) + "-" + std::string(l3);
  if (!l4.empty()) location += "-" + std::string(l4);
  if (!l5.empty()) location += "-" + std::string(l5);
  return location;
}

std::string GetUnPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                                std::string_view l4, std::string_view l5) {
  const std::string blank = BlankCemLevel();
  const auto unpack = [&blank](std::string_view level) {
    if (level == blank) return std::string();
    return zin::StripLeadingZeros(level);
  };
  return GetPackedLocation(l1, unpack(l2), unpack(l3), unpack(l4), unpack(l5));
}

std::string PackCertificateNbr(std::string_view nbr) {
  const std::string trimmed = rtl::Trim(nbr);
  if (!zin::IsAllDigits(trimmed)) return trimmed;
  return zin::ZeroPad(trimmed, DomainWidth(Vx4Alpha16DomainName()));
}

std::string PackIntermentNumber(std::string_view nbr) {
  if (!zin::IsAllDigits(nbr)) return std::string(nbr);
  return zin::ZeroPad(nbr, IntermentNumberWidth());
}

int AllNamesWidth() { return DomainWidth(QvAllNamesDomainName()); }

int IntermentNumberWidth() { return DomainWidth(QvIntermentNumberDomainName()); }

std::string PrimaryCemCode(TStorage& store) {
  return TextOn(store, "select first 1 CODE from CEMCF where ISPRIMARYCEMETERY = 'Y' order by CODE");
}

bool DefaultToPrimary(TStorage& store) {
  return zin::YesNoToBool(rtl::Trim(TextOn(store, "select first 1 DEFAULTTOPRIMARY from QV_OPTIONS")));
}

}  // namespace cem::search_rules
