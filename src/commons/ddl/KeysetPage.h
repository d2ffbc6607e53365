// The SQL pieces of the generated finders that depend on a table's key.
//
// A table's key order (ascending or descending, each column qualified with
// the table name), the key-set predicate that selects the rows after or
// before an edge row in key order, the SQL literal of a column value, and the
// one substitution the finders use for caller templates: `FormatPercentS`,
// which understands "%s" and "%%" and nothing else, so that caller text is
// never read as a format string. Stateless; safe from any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commons/ddl/ColumnLiteral.h"
#include "commons/ddl/TableDescriptor.h"

namespace zin {

class KeysetPage {
 public:
  KeysetPage() = delete;

  // The key columns in key order, each as TABLE.COLUMN (with " desc" after
  // each when descending), joined by " , ", with two blanks after the last:
  // "CEMOCC.OCCCEMCODE , CEMOCC.OCCIDNBR , CEMOCC.OCCLEVEL  ". Empty for a
  // table without key.
  static std::string KeyOrder(const TableDescriptor& table, bool descending);

  // The predicate that selects the rows after (`after`) or before the edge
  // row in key order: for each key column i, the earlier columns equal to the
  // edge row's values and column i greater (or less) than its value, the
  // parts or-ed, filled with the literals of `edge_key` (one value per key
  // column, in key order). `qualified` writes TABLE.COLUMN, else COLUMN.
  // Empty for a table without key (every row is the edge row's equal).
  // Raises EAssertionFailed when edge_key does not match the key.
  static std::string Predicate(const TableDescriptor& table, std::span<const ColumnValue> edge_key,
                               bool after, bool qualified);
};

// The number of "%s" placeholders in a template ("%%" is no placeholder).
// Raises EConvertError when the template holds a "%" that begins neither.
int CountPercentS(std::string_view sql_template);

// The template with "%%" written as "%" and its one "%s" replaced by
// argument. Raises EConvertError ("Format '<template>' invalid or
// incompatible with argument") unless the template has exactly one "%s" and
// no other "%" sequence; the argument is inserted as it is.
std::string FormatPercentS(std::string_view sql_template, std::string_view argument);

// As FormatPercentS, but a template without "%s" is allowed too and gives
// its own text (with "%%" written as "%"); more than one "%s" still raises.
std::string FormatOptionalPercentS(std::string_view sql_template, std::string_view argument);

}  // namespace zin
