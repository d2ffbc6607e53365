// The SELECT texts of the read-only views' enumerators, line by line.
//
// A read-only view is described by a TableDescriptor like a cached table
// (`cached` false); its finders send statements of their own forms, built
// here from the descriptor: all rows, one key, a caller's SQL text, and the
// key-set pages in their plain and SQL-text forms. All but the pages' order
// lines are the cached tables' (TableSql.h, KeysetPage.h). The page forms
// differ from the cached tables' in two ways that the view family keeps apart
// from them:
// - the caller's order clause gets the view's key order of the same direction
//   appended as tie-break, and the whole order text is then normalised
//   (`NormalizeOrderClause`: lower case, no blanks after the commas, no
//   " asc"); the order is always written on its own line;
// - the prior and next pages choose their key-set chain by the direction of
//   the order clause (less-than for a descending clause, else greater-than),
//   not by the page's direction: the prior-page caller passes its order
//   reversed.
// Values become SQL literals (ColumnLiteral.h); caller texts are inserted as
// given, and the where templates are filled by `FormatPercentS` only.
// Stateless; safe from any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableSql.h"

namespace zin {

class ViewSql {
 public:
  ViewSql() = delete;

  // "select *", "  from <VIEW>".
  static std::vector<std::string> All(const TableDescriptor& view);
  // "select *", "  from <VIEW>", " where K1 = v1", "   and K2 = v2" ...
  // (values in key order). Raises EAssertionFailed when `key` does not match
  // the view's key.
  static std::vector<std::string> PK(const TableDescriptor& view, std::span<const ColumnValue> key);
  // "       select <VIEW>.* " and the caller's text unchanged.
  static std::vector<std::string> Sql(const TableDescriptor& view, std::string_view sql_text);
  // A page: "       select first <n> *" (plain) or "... <n> <VIEW>.*" (SQL
  // text), the from and where lines or the caller's (formatted) SQL text,
  // "        order by " and the order text. Raises EConvertError for a where
  // template or SQL text that does not fit (see TableSql::Page).
  static std::vector<std::string> Page(const TableDescriptor& view, const PageRequest& request);

  // True when the lower-cased order clause contains " desc " (blank, desc,
  // blank); "name desc" without a blank after it is ascending.
  static bool IsDescending(std::string_view order_clause);
  // The normalised order text of a page: the ascending key order for an
  // empty clause; otherwise the clause, with "," and the key order of its
  // direction appended unless it already sorts by the key
  // (KeysetPage::KeyOrder).
  static std::string OrderText(const TableDescriptor& view, std::string_view order_clause);
};

}  // namespace zin
