/*
 * Builds the statements of read-only views, leaving the shared parts to `TableSql`. Pages differ:
 * the order clause alone sets the direction of both the key-set predicate and the key tie-break.
 */
#include "commons/ddl/ViewSql.h"

#include "commons/ddl/KeysetPage.h"
#include "commons/ddl/ZinDAOUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {

std::vector<std::string> ViewSql::All(const TableDescriptor& view) { return TableSql::All(view); }

std::vector<std::string> ViewSql::PK(const TableDescriptor& view,
                                     std::span<const ColumnValue> key) {
  std::vector<std::string> lines = All(view);
  // Unlike `TableSql::PK`, this raises for a view without key instead of selecting all its rows.
  TableSql::AppendEqualities(view, view.key, key, lines);
  return lines;
}

std::vector<std::string> ViewSql::Sql(const TableDescriptor& view, std::string_view sql_text) {
  return TableSql::Sql(view, sql_text);
}

// One match decides for the whole clause: "a desc , b" counts as descending.
bool ViewSql::IsDescending(std::string_view order_clause) {
  return rtl::LowerCase(order_clause).find(" desc ") != std::string::npos;
}

std::string ViewSql::OrderText(const TableDescriptor& view, std::string_view order_clause) {
  // An empty clause gives ascending key order for every page kind, last pages included.
  if (order_clause.empty()) return NormalizeOrderClause(KeysetPage::KeyOrder(view, false));
  const std::string tie_break = KeysetPage::KeyOrder(view, IsDescending(order_clause));
  std::string text(order_clause);
  if (!TDAOUtils::SortingByPK(order_clause, tie_break)) text += "," + tie_break;
  return NormalizeOrderClause(text);
}

// A caller wanting the page before key 8 passes a descending clause such as "id desc ". That makes
// `after` false, so the predicate selects the rows before the edge, and the descending sort puts
// the nearest first.
std::vector<std::string> ViewSql::Page(const TableDescriptor& view, const PageRequest& request) {
  const bool keyset = request.kind == PageKind::kPrior || request.kind == PageKind::kNext;
  ZIN_ASSERT(!keyset || !view.key.empty(), "A key-set chain needs one edge value per key column");
  // The chain follows the order clause's direction, whatever page is read.
  std::vector<std::string> lines =
      TableSql::PageSelection(view, request, !IsDescending(request.order_clause));
  lines.emplace_back("        order by ");
  lines.push_back("        " + OrderText(view, request.order_clause));
  return lines;
}

}  // namespace zin
