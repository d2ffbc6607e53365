// The SELECT texts of a table's enumerators, line by line.
//
// Each function gives the lines one enumerator constructor sends (the server
// receives them joined by line breaks), built from the table's descriptor:
// all rows, one key, one foreign key, a filter text, a caller's from clause,
// the eight key-set pages and the named filters. Values become SQL literals
// (KeysetPage.h); caller texts (filter, SQL, where and order clauses) are
// inserted as given, and the page templates are filled by `FormatPercentS`
// only. Stateless; safe from any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/TableDescriptor.h"

namespace zin {

// Which page a key-set finder reads.
enum class PageKind { kFirst, kPrior, kNext, kLast };

// The arguments of a key-set page finder. `where_or_sql` is the WhereClause
// of the plain forms or the SQLText of the SQL forms; `edge_key` holds the
// edge row's key values (in key order) for the prior and next pages.
struct PageRequest {
  PageKind kind = PageKind::kFirst;
  bool sql_form = false;
  int page_size = 0;
  std::string_view where_or_sql;
  std::string_view order_clause;
  std::span<const ColumnValue> edge_key;
};

class TableSql {
 public:
  TableSql() = delete;

  // "select *", "  from <TABLE>".
  static std::vector<std::string> All(const TableDescriptor& table);
  // The key finder: one where or and line per key column (values in key
  // order); no where line for a table without key.
  static std::vector<std::string> PK(const TableDescriptor& table,
                                     std::span<const ColumnValue> key);
  // The foreign-key finder over `columns` (column indexes) with their values.
  static std::vector<std::string> ForeignKey(const TableDescriptor& table,
                                             std::span<const int> columns,
                                             std::span<const ColumnValue> values);
  // "        where " followed directly by the filter text (no parentheses).
  static std::vector<std::string> Filter(const TableDescriptor& table,
                                         std::string_view filter_text);
  // "       select <TABLE>.* " and the caller's text, which begins with its from clause.
  static std::vector<std::string> Sql(const TableDescriptor& table, std::string_view sql_text);
  // A key-set page. The plain prior and next pages fill a where clause that
  // holds "%s" with the key-set predicate; one without "%s" is joined with
  // the predicate by "and", so that the page still starts after (before) the
  // edge row. The SQL prior and next pages need exactly one "%s" in their
  // text. Raises EConvertError for a template that does not fit.
  // A table without key has no key-set predicate and no key order: see
  // KeylessPage.
  static std::vector<std::string> Page(const TableDescriptor& table, const PageRequest& request);
  // The lines of a key-set page before its order lines: the select line, then
  // the from line and the where line, or the caller's SQL text. The prior
  // and next pages select the rows after the edge key when `after`, else
  // those before it; who calls chooses the direction, and writes the order.
  // Raises EConvertError for a template that does not fit (see Page).
  static std::vector<std::string> PageSelection(const TableDescriptor& table,
                                                const PageRequest& request, bool after);
  // A named filter: its template with %1, %2 ... filled with the literals of
  // `arguments` (one per filter argument, of its kind), as one line. Raises
  // EAssertionFailed when the arguments do not match the filter.
  static std::vector<std::string> NamedFilter(const zin::NamedFilter& filter,
                                              std::span<const ColumnValue> arguments);
  // " where C1 = v1", "   and C2 = v2" ... for the columns (indexes) and
  // their values, appended to `lines`. Raises EAssertionFailed unless there
  // is one value per column, and at least one column.
  static void AppendEqualities(const TableDescriptor& table, std::span<const int> columns,
                               std::span<const ColumnValue> values,
                               std::vector<std::string>& lines);

 private:
  // The page of a table without key: the where clause (and the SQL text) of a
  // prior or next page is filled with an empty predicate, or taken as it is
  // when it has no "%s"; "        order by " only before a given order clause,
  // then "        " and the order clause; no key tie-break.
  static std::vector<std::string> KeylessPage(const TableDescriptor& table,
                                              const PageRequest& request);
};

}  // namespace zin
