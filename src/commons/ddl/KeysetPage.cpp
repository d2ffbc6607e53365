/*
 * Builds SQL text around a table's key: an order list, a predicate for the rows beyond an edge
 * row, and the filling of a caller's template. KeyOrder and Predicate walk the key in the same
 * sequence, which keeps the predicate in step with the sort. The template functions share
 * ScanTemplate, so counting and substitution agree on what a placeholder is.
 */
#include "commons/ddl/KeysetPage.h"

#include <string>

#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"

namespace zin {

namespace {

// The key holds positions in table.columns: with key {2, 0}, key_index 0 names columns[2].
// key_index must lie within the key.
std::string ColumnName(const TableDescriptor& table, int key_index, bool qualified) {
  const TableColumn& column = table.columns[static_cast<size_t>(table.key[key_index])];
  std::string name;
  if (qualified) {
    name.append(table.name);
    name.push_back('.');
  }
  name.append(column.name);
  return name;
}

[[noreturn]] void RaiseFormatError(std::string_view sql_template) {
  throw rtl::EConvertError("Format '" + std::string(sql_template) +
                           "' invalid or incompatible with argument");
}

// Walks the template: calls on_text for literal text and on_placeholder for
// each "%s"; raises for any other "%" sequence.
template <class OnText, class OnPlaceholder>
void ScanTemplate(std::string_view sql_template, OnText on_text, OnPlaceholder on_placeholder) {
  size_t start = 0;
  for (size_t i = 0; i < sql_template.size(); ++i) {
    if (sql_template[i] != '%') continue;
    on_text(sql_template.substr(start, i - start));
    if (i + 1 >= sql_template.size()) RaiseFormatError(sql_template);
    const char next = sql_template[i + 1];
    if (next == '%') {
      on_text("%");
    } else if (next == 's') {
      on_placeholder();
    } else {
      RaiseFormatError(sql_template);
    }
    // Steps over the second character of the pair, so "%%s" gives a percent sign and a plain s,
    // not a placeholder.
    ++i;
    start = i + 1;
  }
  on_text(sql_template.substr(start));
}

}  // namespace

std::string KeysetPage::KeyOrder(const TableDescriptor& table, bool descending) {
  if (table.key.empty()) return {};
  std::string order;
  for (int i = 0; i < static_cast<int>(table.key.size()); ++i) {
    if (i > 0) order.append(" , ");
    order.append(ColumnName(table, i, true));
    // In SQL, desc applies to one column only, so each key column needs its own.
    if (descending) order.append(" desc");
  }
  order.append("  ");
  return order;
}

std::string KeysetPage::Predicate(const TableDescriptor& table,
                                  std::span<const ColumnValue> edge_key, bool after,
                                  bool qualified) {
  ZIN_ASSERT(edge_key.size() == table.key.size(),
             "A key-set predicate needs one edge value per key column");
  if (table.key.empty()) return {};
  const int count = static_cast<int>(table.key.size());
  std::string predicate;
  for (int i = 0; i < count; ++i) {
    // For a key A, B with literals 5 and 7 and `after` set, the unqualified result is ((A > 5) or
    // (A = 5 and B > 7)). The outer parentheses keep the or-ed parts together when a caller adds
    // further conditions with and.
    predicate.append(i == 0 ? "((" : " or (");
    for (int j = 0; j < i; ++j) {
      const TableColumn& column = table.columns[static_cast<size_t>(table.key[j])];
      predicate.append(ColumnName(table, j, qualified) + " = " +
                       SqlLiteral(edge_key[j], column.kind) + " and ");
    }
    const TableColumn& column = table.columns[static_cast<size_t>(table.key[i])];
    predicate.append(ColumnName(table, i, qualified) + (after ? " > " : " < ") +
                     SqlLiteral(edge_key[i], column.kind) + ")");
  }
  predicate.append(")");
  return predicate;
}

int CountPercentS(std::string_view sql_template) {
  int count = 0;
  ScanTemplate(
      sql_template, [](std::string_view) {}, [&count] { ++count; });
  return count;
}

std::string FormatPercentS(std::string_view sql_template, std::string_view argument) {
  if (CountPercentS(sql_template) != 1) RaiseFormatError(sql_template);
  return FormatOptionalPercentS(sql_template, argument);
}

std::string FormatOptionalPercentS(std::string_view sql_template, std::string_view argument) {
  // The count scans the whole template first, so a malformed one raises before any text is built.
  if (CountPercentS(sql_template) > 1) RaiseFormatError(sql_template);
  std::string text;
  ScanTemplate(
      sql_template, [&text](std::string_view part) { text.append(part); },
      [&text, argument] { text.append(argument); });
  return text;
}

}  // namespace zin
