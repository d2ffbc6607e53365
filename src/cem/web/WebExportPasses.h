// The passes of the web export, as data: where each insert section's rows
// come from and which web class gives its columns, which `_Del` table each
// deletion pass reads and how its lines are written, and the truncate lines.
// The tables are generated from the table files' webinsert, webdelete and
// webtruncate lines (tools/webgen.py). Constant; any thread may read them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rtl {
class ClassInfo;
}  // namespace rtl

namespace cem {

// Where the rows of one insert pass come from.
struct RowSource {
  enum Kind { kAll, kNamedFilter, kFilter, kSql, kMapPage };
  Kind kind;
  // The named filter, the filter text, the from-and-where text ('%s' stands
  // for the since date) or, for the map page, the where text before the date.
  std::string_view text;
};

struct InsertPass {
  std::string_view table;       // the store's table
  std::string_view table_text;  // the table as the insert line names it
  const rtl::ClassInfo& (*web_class)();
  RowSource full;
  RowSource incremental;
};

// One key column of a `_Del` table: its field, and its name in the web
// delete line and in the local deletion.
struct DeleteKey {
  std::string_view field;
  std::string_view web_name;
  std::string_view local_name;
};

struct DeletePass {
  std::string_view shadow;       // the `_Del` table as the select names it
  std::string_view table;        // the table whose row must be gone
  std::string_view web_delete;   // "delete from <web table> where "
  std::string_view local_table;  // the `_Del` table as the local deletion names it
  std::vector<DeleteKey> keys;   // in the lines' order
  // "delete from <web table> where " of the web rows the export derives from
  // a gone row (written with the same keys after its own line), or empty.
  std::string_view also_delete = {};
};

// The insert passes in script order, without the grave pass, which reads a
// view and comes at kPlotPassPosition.
const std::vector<InsertPass>& InsertPasses();
inline constexpr std::size_t kPlotPassPosition = 12;
// The deletion passes in script order.
const std::vector<DeletePass>& DeletePasses();
// The truncate lines of a full export, in order.
const std::vector<std::string_view>& TruncateLines();

}  // namespace cem
