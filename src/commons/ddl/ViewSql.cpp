#include "commons/ddl/ViewSql.h"

#include "commons/ddl/ColumnLiteral.h"
#include "commons/ddl/KeysetPage.h"
#include "commons/ddl/ZinDAOUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::string ColumnName(const TableDescriptor& view, int key_index, bool qualified) {
  const TableColumn& column = view.columns[static_cast<size_t>(view.key[key_index])];
  std::string name;
  if (qualified) {
    name.append(view.name);
    name.push_back('.');
  }
  name.append(column.name);
  return name;
}

// The where text of a plain prior or next page: the chain alone, or the
// caller's template with the chain in its one "%s".
std::string KeysetWhere(std::string_view where_template, const std::string& chain) {
  if (where_template.empty()) return chain;
  // A template without a place for the chain still gets it: without it the
  // next page would be the first page again.
  if (CountPercentS(where_template) == 0)
    return FormatPercentS("(" + std::string(where_template) + ") and %s", chain);
  return FormatPercentS(where_template, chain);
}

}  // namespace

std::vector<std::string> ViewSql::All(const TableDescriptor& view) {
  return {"select *", "  from " + std::string(view.name)};
}

std::vector<std::string> ViewSql::PK(const TableDescriptor& view,
                                     std::span<const ColumnValue> key) {
  ZIN_ASSERT(!view.key.empty() && key.size() == view.key.size(),
             "A key finder needs one value per key column");
  std::vector<std::string> lines = All(view);
  for (size_t i = 0; i < key.size(); ++i) {
    const TableColumn& column = view.columns[static_cast<size_t>(view.key[i])];
    lines.push_back((i == 0 ? " where " : "   and ") + std::string(column.name) + " = " +
                    SqlLiteral(key[i], column.kind));
  }
  return lines;
}

std::vector<std::string> ViewSql::Sql(const TableDescriptor& view, std::string_view sql_text) {
  return {"       select " + std::string(view.name) + ".* ", std::string(sql_text)};
}

std::string ViewSql::KeyOrder(const TableDescriptor& view, bool descending) {
  std::string order;
  for (int i = 0; i < static_cast<int>(view.key.size()); ++i) {
    if (i > 0) order.append(" , ");
    order.append(ColumnName(view, i, true));
    if (descending) order.append(" DESC");
  }
  order.append("  ");
  return order;
}

bool ViewSql::IsDescending(std::string_view order_clause) {
  return rtl::LowerCase(order_clause).find(" desc ") != std::string::npos;
}

std::string ViewSql::OrderText(const TableDescriptor& view, std::string_view order_clause) {
  if (order_clause.empty()) return NormalizeOrderClause(KeyOrder(view, false));
  const std::string tie_break = KeyOrder(view, IsDescending(order_clause));
  std::string text(order_clause);
  if (!TDAOUtils::SortingByPK(order_clause, tie_break)) text += "," + tie_break;
  return NormalizeOrderClause(text);
}

std::string ViewSql::Chain(const TableDescriptor& view, std::span<const ColumnValue> edge_key,
                           bool greater_than, bool qualified) {
  ZIN_ASSERT(!view.key.empty() && edge_key.size() == view.key.size(),
             "A key-set chain needs one edge value per key column");
  const int count = static_cast<int>(view.key.size());
  std::string chain;
  for (int i = 0; i < count; ++i) {
    chain.append(i == 0 ? "((" : " or (");
    for (int j = 0; j < i; ++j) {
      const TableColumn& column = view.columns[static_cast<size_t>(view.key[j])];
      chain.append(ColumnName(view, j, qualified) + " = " + SqlLiteral(edge_key[j], column.kind) +
                   " and ");
    }
    const TableColumn& column = view.columns[static_cast<size_t>(view.key[i])];
    chain.append(ColumnName(view, i, qualified) + (greater_than ? " > " : " < ") +
                 SqlLiteral(edge_key[i], column.kind) + ")");
  }
  chain.append(")");
  return chain;
}

std::vector<std::string> ViewSql::Page(const TableDescriptor& view, const PageRequest& request) {
  const bool keyset = request.kind == PageKind::kPrior || request.kind == PageKind::kNext;
  // The chain follows the order clause's direction, whatever page is read.
  const bool greater_than = !IsDescending(request.order_clause);
  std::vector<std::string> lines;
  lines.push_back("       select first " + std::to_string(request.page_size) +
                  (request.sql_form ? " " + std::string(view.name) + ".*" : std::string(" *")));
  if (request.sql_form) {
    if (keyset) {
      // The caller's from-and-where text names the view's columns qualified.
      lines.push_back(
          FormatPercentS(request.where_or_sql, Chain(view, request.edge_key, greater_than, true)));
    } else {
      lines.emplace_back(request.where_or_sql);
    }
  } else {
    lines.push_back("         from " + std::string(view.name));
    if (keyset) {
      lines.push_back(
          "      where (" +
          KeysetWhere(request.where_or_sql, Chain(view, request.edge_key, greater_than, false)) +
          ")");
    } else if (!request.where_or_sql.empty()) {
      // A first or last page's filter is used as it is, percent signs included.
      lines.push_back("      where (" + std::string(request.where_or_sql) + ")");
    }
  }
  lines.emplace_back("        order by ");
  lines.push_back("        " + OrderText(view, request.order_clause));
  return lines;
}

}  // namespace zin
