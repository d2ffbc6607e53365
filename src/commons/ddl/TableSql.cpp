/*
 * Builds each SELECT from a table descriptor and a finder's arguments, without keeping anything
 * between calls. The key, foreign-key and filter finders share the same select and from lines and
 * differ in the condition they add. Key-set pages are built in two steps: `PageSelection` writes
 * the select, from and where part, then `Page` adds the order lines. The direction of the key-set
 * predicate is a parameter of `PageSelection`, so another statement builder can reuse it with a
 * rule and order lines of its own. Tables without key leave this path at the start of `Page`.
 */
#include "commons/ddl/TableSql.h"

#include "commons/ddl/KeysetPage.h"
#include "commons/ddl/ZinDAOUtils.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"

namespace zin {

namespace {

constexpr std::string_view kSelectAll = "       select *";

std::string FromLine(const TableDescriptor& table) {
  return "         from " + std::string(table.name);
}

}  // namespace

void TableSql::AppendEqualities(const TableDescriptor& table, std::span<const int> columns,
                                std::span<const ColumnValue> values,
                                std::vector<std::string>& lines) {
  // Checked before the loop because `values` is read with the index of `columns`. An empty column
  // list is refused too: it would add no where line, and the statement would select the whole
  // table.
  ZIN_ASSERT(!columns.empty() && columns.size() == values.size(),
             "A finder needs one value per column");
  for (size_t i = 0; i < columns.size(); ++i) {
    // `columns` holds positions in `table.columns`, not in the key. The position is not checked
    // here, so callers must pass indexes of this descriptor.
    const TableColumn& column = table.columns[static_cast<size_t>(columns[i])];
    lines.push_back((i == 0 ? " where " : "   and ") + std::string(column.name) + " = " +
                    SqlLiteral(values[i], column.kind));
  }
}

std::vector<std::string> TableSql::All(const TableDescriptor& table) {
  return {"select *", "  from " + std::string(table.name)};
}

std::vector<std::string> TableSql::PK(const TableDescriptor& table,
                                      std::span<const ColumnValue> key) {
  std::vector<std::string> lines{std::string(kSelectAll), FromLine(table)};
  // A table without key selects every row; its readers take the first.
  if (table.key.empty()) {
    // Key values are refused rather than ignored, since the statement could not honour them. The
    // early return is needed because `AppendEqualities` raises for an empty column list.
    ZIN_ASSERT(key.empty(), "A table without key takes no key values");
    return lines;
  }
  AppendEqualities(table, table.key, key, lines);
  return lines;
}

std::vector<std::string> TableSql::ForeignKey(const TableDescriptor& table,
                                              std::span<const int> columns,
                                              std::span<const ColumnValue> values) {
  std::vector<std::string> lines{std::string(kSelectAll), FromLine(table)};
  AppendEqualities(table, columns, values, lines);
  return lines;
}

std::vector<std::string> TableSql::Filter(const TableDescriptor& table,
                                          std::string_view filter_text) {
  // The where is written whatever the filter holds, so the text must contain a condition. As the
  // last line and without parentheses, it can also carry an order by after that condition.
  return {std::string(kSelectAll), FromLine(table), "        where " + std::string(filter_text)};
}

std::vector<std::string> TableSql::Sql(const TableDescriptor& table, std::string_view sql_text) {
  // The star is qualified by the table name so that a caller's from clause can join other tables
  // without their columns entering the result.
  return {"       select " + std::string(table.name) + ".* ", std::string(sql_text)};
}

std::vector<std::string> TableSql::PageSelection(const TableDescriptor& table,
                                                 const PageRequest& request, bool after) {
  // Only these two kinds continue from an edge row; for a first or last page `edge_key` and
  // `after` are not looked at.
  const bool keyset = request.kind == PageKind::kPrior || request.kind == PageKind::kNext;
  std::vector<std::string> lines;
  // The server applies the row limit after sorting, so the order lines added later decide which
  // rows make up the page. A plain request with page size 20 starts "select first 20 *".
  lines.push_back("       select first " + std::to_string(request.page_size) +
                  (request.sql_form ? " " + std::string(table.name) + ".*" : std::string(" *")));

  if (request.sql_form) {
    if (keyset) {
      // The caller's from-and-where text names the columns qualified.
      const std::string predicate = KeysetPage::Predicate(table, request.edge_key, after, true);
      lines.push_back(FormatPercentS(request.where_or_sql, predicate));
    } else {
      // First and last pages take the text without formatting it, so a "%s" in it would reach the
      // server as written.
      lines.emplace_back(request.where_or_sql);
    }
  } else {
    lines.push_back(FromLine(table));
    std::string clause(request.where_or_sql);
    // The caller's condition is joined to the predicate in one of three ways. Without a clause the
    // predicate stands alone; a clause with "%s" gets it at that place; a clause such as "A = 1 or
    // B = 2" becomes "(A = 1 or B = 2) and" plus the predicate. The parentheses matter there,
    // because "and" binds tighter than "or" and rows with A = 1 would otherwise escape the
    // predicate.
    if (keyset) {
      const std::string predicate = KeysetPage::Predicate(table, request.edge_key, after, false);
      if (clause.empty()) {
        clause = predicate;
      } else if (CountPercentS(clause) == 0) {
        // A where clause without a place for the predicate still gets it:
        // without it the page would start at the first row again.
        clause = FormatPercentS("(" + clause + ") and %s", predicate);
      } else {
        clause = FormatPercentS(clause, predicate);
      }
    }
    // A first or last page's filter is used as it is, percent signs included.
    if (!clause.empty()) lines.push_back("      where (" + clause + ")");
  }
  return lines;
}

std::vector<std::string> TableSql::Page(const TableDescriptor& table, const PageRequest& request) {
  if (table.key.empty()) return KeylessPage(table, request);
  // Prior and last pages are read backwards, so that the row limit keeps the rows nearest the edge
  // or the end. With keys 1 to 10 and page size 3, the last page reads 10, 9, 8 and the page
  // before key 8 reads 7, 6, 5; whoever loads the rows has to turn them round.
  const bool descending = request.kind == PageKind::kPrior || request.kind == PageKind::kLast;
  std::vector<std::string> lines = PageSelection(table, request, request.kind == PageKind::kNext);
  const std::string key_order = KeysetPage::KeyOrder(table, descending);
  lines.emplace_back("        order by ");
  // Only the key order is turned here for a backward page. The caller's order clause is written as
  // given, so it must already be reversed for a prior or last page. The key follows it as
  // tie-break, because rows with equal order values would otherwise have no fixed sequence from
  // one page to the next.
  if (request.order_clause.empty()) {
    lines.push_back("        " + key_order);
  } else {
    lines.push_back("        " + std::string(request.order_clause));
    if (!TDAOUtils::SortingByPK(request.order_clause, key_order))
      lines.push_back("        , " + key_order);
  }
  return lines;
}

std::vector<std::string> TableSql::KeylessPage(const TableDescriptor& table,
                                               const PageRequest& request) {
  ZIN_ASSERT(request.edge_key.empty(), "A table without key takes no edge key");
  // No key: no key-set predicate (templates get an empty one) and no key
  // order, so the caller's order clause alone sorts the page, and an empty one
  // leaves an order line of blanks after no "order by".
  const bool keyset = request.kind == PageKind::kPrior || request.kind == PageKind::kNext;
  std::vector<std::string> lines;
  lines.push_back("       select first " + std::to_string(request.page_size) +
                  (request.sql_form ? " " + std::string(table.name) + ".*" : std::string(" *")));
  if (request.sql_form) {
    // The template has to read correctly with nothing in the predicate's place: "A = 1 %s" becomes
    // "A = 1 ".
    lines.push_back(keyset ? FormatOptionalPercentS(request.where_or_sql, "")
                           : std::string(request.where_or_sql));
  } else {
    lines.push_back(FromLine(table));
    if (!request.where_or_sql.empty()) {
      lines.push_back("      where (" +
                      (keyset ? FormatOptionalPercentS(request.where_or_sql, "")
                              : std::string(request.where_or_sql)) +
                      ")");
    }
  }
  if (!request.order_clause.empty()) lines.emplace_back("        order by ");
  lines.push_back("        " + std::string(request.order_clause));
  return lines;
}

std::vector<std::string> TableSql::NamedFilter(const zin::NamedFilter& filter,
                                               std::span<const ColumnValue> arguments) {
  // Must come before the loop, which takes each literal's kind from the filter argument at the
  // same index.
  ZIN_ASSERT(arguments.size() == filter.arguments.size(),
             "A named filter needs one value per argument");
  std::vector<std::string> literals;
  literals.reserve(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i)
    literals.push_back(SqlLiteral(arguments[i], filter.arguments[i].kind));
  return {zin::FormatMessageText(filter.sql_template, literals)};
}

}  // namespace zin
