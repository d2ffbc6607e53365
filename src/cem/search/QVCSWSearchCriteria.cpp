/*
 * Builds the where text of the cemetery list from the criteria that are set and ORs in the
 * cemeteries named explicitly. AddCemToWhereClause collects those codes; GetWhere reads them with
 * the published fields and changes nothing, so it can be called again. OrExplicitKeys is shared
 * with the contacts criteria.
 */
#include "cem/search/QVCSWSearchCriteria.h"

#include "cem/rules/DatabaseUpperCase.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {
// Same order as the enumerators of TStatusType; keep the two in step.
const std::string_view kStatusTypeNames[3] = {"stActive", "stInactive", "stAll"};
}  // namespace

using CSW = TQVCSWSearchCriteria;
RTL_IMPLEMENT_CLASS(TQVCSWSearchCriteria, TCEMSearchCriteria,
                    FieldProp("CemeteryCode", &CSW::CemeteryCode),
                    EnumFieldProp("Status", "TStatusType", kStatusTypeNames, &CSW::Status),
                    FieldProp("CemeteryList", &CSW::CemeteryList))

std::string OrExplicitKeys(const std::string& where, const std::string& column,
                           const rtl::TStringList& keys) {
  // An empty list would give "in ()", so both callers check Count() first. The result has a bare
  // "or" at its top level: anything appended later with " and " would bind to the key alternative
  // alone.
  std::string literals;
  for (int i = 0; i < keys.Count(); ++i) zin::AppendWithComma(literals, zin::SqlQuote(keys[i]));
  return " ( " + where + " ) or " + " (" + column + " in (" + literals + ")) ";
}

void TQVCSWSearchCriteria::Clear() {
  CemeteryCode.clear();
  CemeteryList.clear();
  Status = TStatusType::stAll;
  FCemCodeList.Clear();
}

void TQVCSWSearchCriteria::Assign(const rtl::TPersistent* source) {
  // A null source or one of another class fails the cast and is left to the base class.
  const auto* other = dynamic_cast<const TQVCSWSearchCriteria*>(source);
  if (other == nullptr) {
    TCEMSearchCriteria::Assign(source);
    return;
  }
  AssignPublished(*other);
  FCemCodeList.Assign(other->FCemCodeList);
}

void TQVCSWSearchCriteria::AddCemToWhereClause(std::string_view code) {
  // Kept unquoted; OrExplicitKeys quotes each code when the text is built.
  FCemCodeList.Add(std::string(code));
}

std::string TQVCSWSearchCriteria::GetWhere(std::string_view table_alias) const {
  std::string where = "Code is not null";
  if (Given(CemeteryCode)) {
    zin::AppendDelimited(where,
                         QualifiedFieldName("Name_Upper", table_alias) + " CONTAINING " +
                             zin::SqlQuote(DatabaseUpperCase(CemeteryCode)),
                         " and ");
  }
  if (Status == TStatusType::stActive) {
    zin::AppendDelimited(where, QualifiedFieldName("IsActive", table_alias) + " = 'Y'", " and ");
  } else if (Status == TStatusType::stInactive) {
    zin::AppendDelimited(where, QualifiedFieldName("IsActive", table_alias) + " = 'N'", " and ");
  }
  // Inserted as it stands, so it must already be a comma-separated list of SQL literals.
  if (Given(CemeteryList)) {
    zin::AppendDelimited(
        where, QualifiedFieldName("Code", table_alias) + " in (" + CemeteryList + ")", " and ");
  }
  // The explicit cemeteries go last, so that every criterion above filters the
  // others while the explicit ones are shown whatever it says.
  if (FCemCodeList.Count() > 0) {
    where = OrExplicitKeys(where, QualifiedFieldName("Code", table_alias), FCemCodeList);
  }
  zin::DebugTrace(where, 0);
  return where;
}

}  // namespace cem
