// Generated from schema/tables by tools/tablenamegen.py; do not edit.
//
// The database names of the cemetery schema's tables and views, one
// constant per table file, named after the table's stem, the same names
// in lower case, and the events of the cached tables. Constants; any thread.
#pragma once

namespace cem::table_names {

inline constexpr char kCemstat[] = "CEMSTAT";
inline constexpr char kCemtestPlots[] = "CEMTEST_PLOTS";
inline constexpr char kQvListTest[] = "QV_LIST_TEST";

}  // namespace cem::table_names

// The same names in lower case, for code that writes them so.
namespace cem::table_names::lower {

inline constexpr char kCemstat[] = "cemstat";
inline constexpr char kCemtestPlots[] = "cemtest_plots";
inline constexpr char kQvListTest[] = "qv_list_test";

}  // namespace cem::table_names::lower

// The database events the cached tables' triggers post after every insert,
// update and delete: the table name in lower case.
namespace cem::table_events {

inline constexpr char kCemstat[] = "cemstat";
inline constexpr char kCemtestPlots[] = "cemtest_plots";

}  // namespace cem::table_events
