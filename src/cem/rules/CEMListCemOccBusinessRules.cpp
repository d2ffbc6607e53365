/*
 * Computes the texts and linked objects that a row of the occupant list shows beyond its own
 * columns. RowProps publishes the getters under fixed names, through which they can be read as
 * properties. Names, locations and numbers are worked out from the row's columns on each read,
 * some with the help of the cemetery's setup. Graves and web links are queried once and the
 * pointer kept in the row.
 */
#include "cem/rules/CEMListCemOccBusinessRules.h"

#include <algorithm>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvListCemoccStore.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Row = TCEMListCemocc;

// A getter that is not listed here cannot be reached under its name, and a changed name breaks
// whoever reads the property by the old one.
std::vector<rtl::PropInfo> RowProps() {
  return Row::RuleProps(
      {rtl::ReadOnlyProp("SortName", &Row::GetSortName),
       rtl::ReadOnlyProp("SortNameUpper", &Row::GetSortNameUpper),
       rtl::ReadOnlyProp("MailName", &Row::GetMailName),
       rtl::ReadOnlyProp("OccLocation", &Row::GetOccLocation),
       rtl::ReadOnlyProp("OccLocationNoUnp", &Row::GetOccLocationNoUnp),
       rtl::ReadOnlyProp("LevelStr", &Row::GetLevelStr),
       rtl::ReadOnlyProp("OccLevelDescr", &Row::GetOccLevelDescr),
       rtl::ReadOnlyProp("OccCemCfName", &Row::GetOccCemCfName),
       rtl::ReadOnlyProp("VetYesNo", &Row::GetVetYesNo),
       rtl::ReadOnlyProp("IntermentNumberStr", &Row::GetIntermentNumberStr),
       rtl::ReadOnlyProp("Alert", &Row::GetAlert), rtl::ReadOnlyProp("AlertNbr", &Row::GetAlertNbr),
       rtl::ObjectProp("CemPlot", &Row::GetCemPlot), rtl::ObjectProp("CemOc", &Row::GetCemOc),
       rtl::ObjectProp("QvOccupantLinks", &Row::GetQvOccupantLinks)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMListCemocc, TCustomQvListCemocc, RowProps())

std::string StripLeadingZerosOfNumber(const std::string& text) {
  // Only plain ASCII digits count as a number; a blank, a sign or a letter leaves the text as it
  // is. "007" becomes "7", but "0A1" stays "0A1".
  if (text.empty() || !std::all_of(text.begin(), text.end(),
                                   [](unsigned char c) { return c >= '0' && c <= '9'; })) {
    return text;
  }
  const std::size_t first = text.find_first_not_of('0');
  // A text of zeros becomes empty, not "0", so "000" shows as nothing.
  return first == std::string::npos ? std::string() : text.substr(first);
}

TCEMListCemocc* TCEMListCemocc::FindByID(TStorage& store, std::int32_t occupant_id) {
  TQvListCemocc* rows = TQvListCemocc_ByCreateFirstPage(
      store, kAllRows, "Occupant_ID = " + std::to_string(occupant_id), "");
  // A null list and an empty one both mean that the id has no row.
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMListCemocc>(rows->Items(0)) : nullptr;
}

std::string TCEMListCemocc::GetSortName() const {
  return TQVNameAddrParserExec::SortNameIs(GetOccfname(), GetSuffix(), GetOcclname(),
                                           GetOcctitle());
}

// Builds the name anew and upper-cases it, so that sorting on it ignores case.
std::string TCEMListCemocc::GetSortNameUpper() const { return rtl::UpperCase(GetSortName()); }

std::string TCEMListCemocc::GetMailName() const {
  return TQVNameAddrParserExec::MailingNameIs(GetOccfname(), GetSuffix(), GetOcclname(),
                                              GetOcctitle());
}

std::string TCEMListCemocc::GetOccLocation() const {
  // Depends on a setup whose level 1 name equals the row's level 1; without one the text is empty.
  // GetOccLocationNoUnp needs no setup and still gives a text then.
  return TCEMGraveUtils::GetUnPackedLocation(StoreOf(*this), GetCemocclevel1Dn(),
                                             GetCemocclevel2Dn(), GetCemocclevel3Dn(),
                                             GetCemocclevel4Dn(), GetCemocclevel5Dn());
}

std::string TCEMListCemocc::GetOccLocationNoUnp() const {
  return TCEMGraveUtils::GetPackedLocation(GetCemocclevel1Dn(), GetCemocclevel2Dn(),
                                           GetCemocclevel3Dn(), GetCemocclevel4Dn(),
                                           GetCemocclevel5Dn());
}

std::string TCEMListCemocc::GetOccLevelDescr() const {
  // Zeros are stripped first, then "n/a" is blanked: "003" shows as "3", while "000" and "n/a"
  // both show as nothing.
  return zin::NAToEmpty(StripLeadingZerosOfNumber(GetOccleveldescription()));
}

std::string TCEMListCemocc::GetOccCemCfName() const {
  // The lookup goes by cemetery code, not by level 1 name as for the location, so one can succeed
  // where the other finds nothing.
  const TCEMSetup* setup = TCEMSetup::FindByPK(StoreOf(*this), GetOcccemcode());
  return setup != nullptr ? setup->GetName() : std::string();
}

std::string TCEMListCemocc::GetVetYesNo() const {
  // Either case of "y" means yes; an empty or other value reads "No".
  return rtl::UpperCase(GetOccveteran()) == "Y" ? "Yes" : "No";
}

std::string TCEMListCemocc::GetIntermentNumberStr() const {
  return StripLeadingZerosOfNumber(GetInterment());
}

TCemplot* TCEMListCemocc::GetCemPlot() const {
  // The graves are found by cemetery code and occupant number. A null result is not remembered, so
  // the next read queries again.
  if (FCemPlot == nullptr) {
    FCemPlot = TCemplot_FilterByCodeOccIDNbr(StoreOf(*this), GetOcccemcode(), GetOccidnbr());
  }
  return FCemPlot;
}

TCEMoc* TCEMListCemocc::GetCemOc() const {
  // The full key has three parts; the level tells apart occupants who share a cemetery code and
  // number.
  return TCEMoc::FindByPK(StoreOf(*this), GetOcccemcode(), GetOccidnbr(), GetOcclevel());
}

TQvOccupantLinks* TCEMListCemocc::GetQvOccupantLinks() const {
  // Uses the same three-part key as GetCemOc, so the links belong to this occupant and not to
  // others under the number. Ordering by Link_ID keeps their sequence stable.
  if (FQvOccupantLinks == nullptr) {
    FQvOccupantLinks =
        TQvOccupantLinks_ByCreateFirstPage(StoreOf(*this), kAllRows,
                                           "OccCemCode = " + zin::SqlQuote(GetOcccemcode()) +
                                               " and OccIDNbr = " + std::to_string(GetOccidnbr()) +
                                               " and OccLevel = " + std::to_string(GetOcclevel()),
                                           "Link_ID");
  }
  return FQvOccupantLinks;
}

}  // namespace cem
