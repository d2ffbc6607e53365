/*
 * Adapts the string_view arguments of the searches to the std::string parameters of the business
 * rules and checks the domain widths before handing them out. Nothing is cached here: each call
 * asks the rules, the options or the domain catalogue again. The two width functions share
 * DomainWidth and so need the catalogue loaded first.
 */
#include "cem/search/SearchRules.h"

#include "cem/ddl/CEMDomains.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/QVUtils.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "rtl/Exceptions.h"

namespace cem::search_rules {

namespace {

// A width of 0 (the catalogue not loaded) would make every range bound
// unpadded: stop with a clear error instead.
int DomainWidth(const std::string& domain_name) {
  const int width = zin::GlobalZinDaoDomains().GetDomainSize(domain_name);
  if (width <= 0) {
    throw rtl::EAssertionFailed("The width of " + domain_name +
                                " is unknown: the domain catalogue is not loaded");
  }
  return width;
}

}  // namespace

std::string BlankCemLevel() { return TCEMGraveUtils::BlankCemLevel(); }

std::string PackCemLevel(std::string_view value) {
  return TCEMGraveUtils::PackCemLevel(std::string(value));
}

std::string GetPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                              std::string_view l4, std::string_view l5) {
  return TCEMGraveUtils::GetPackedLocation(std::string(l1), std::string(l2), std::string(l3),
                                           std::string(l4), std::string(l5));
}

// Index 0 holds Level1 and index 4 holds Level5, so an index is one less than the level number.
std::array<std::string, 5> GetPackedCemLevels(std::string_view location) {
  const TCemLevels levels = TCEMGraveUtils::GetPackedCemLevels(std::string(location));
  return {levels.Level1, levels.Level2, levels.Level3, levels.Level4, levels.Level5};
}

std::string GetUnPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                                std::string_view l4, std::string_view l5) {
  return GetUnPackedLocationFromLevels(std::string(l1), std::string(l2), std::string(l3),
                                       std::string(l4), std::string(l5));
}

std::string PackCertificateNbr(std::string_view nbr) {
  // The cem:: prefix is needed: without it the name would find this function, which also accepts a
  // std::string, and the call would recurse without end.
  return cem::PackCertificateNbr(std::string(nbr));
}

std::string PackIntermentNumber(std::string_view nbr) {
  // Qualified for the same reason as in PackCertificateNbr.
  return cem::PackIntermentNumber(std::string(nbr));
}

int AllNamesWidth() { return DomainWidth(QvAllNamesDomainName()); }

int IntermentNumberWidth() { return DomainWidth(QvIntermentNumberDomainName()); }

std::string PrimaryCemCode() { return TCEMSetup::PrimaryCemCode(); }

bool DefaultToPrimary() {
  const TCEMOption* options = TCEMOption::find();
  // Without an options object the answer is false, so filters then do not start with the primary
  // cemetery.
  return options != nullptr && options->GetDefaultToPrimaryBool();
}

}  // namespace cem::search_rules
