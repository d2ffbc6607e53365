// A SELECT of every column of a table, narrowed to the columns a reader uses.
//
// The web export's readers take the rows of "select * from <table> ..." or
// "select <table>.* <from text>" and use some of the columns; the server
// still decodes and sends all of them (a table's memos included). Narrowing
// the select list gives the same rows in the same order when nothing else in
// the statement depends on it: the list is the bare "*" of the one table
// named in the FROM line, or the table's own "<table>.*" whatever the from
// text joins, with no DISTINCT or FIRST; no UNION adds rows of another
// select and no ORDER BY may name a column by its place in the list.
// Anything else is left as it is. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cem/ddl/CemTableEngine.h"
#include "commons/ddl/TableDescriptor.h"

namespace cem {

// `lines` as TableSql writes a select of `table` (the select list on the
// first line, the from text after it); `read` holds one flag per column of
// `table`. Returns the lines with the first one selecting only the flagged
// columns, in the table's column order (qualified by the table's name when
// the list was), or nothing when the result could differ or no column is
// flagged.
std::optional<std::vector<std::string>> NarrowedSelect(const std::vector<std::string>& lines,
                                                       const TableDescriptor& table,
                                                       const std::vector<bool>& read);

}  // namespace cem
