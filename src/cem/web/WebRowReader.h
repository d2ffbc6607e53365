// A forward-only reader of one table's or view's rows for the web export.
//
// `WebRowReader` runs one SELECT (lines built by TableSql) on a query of the
// export's own transaction and loads each result row into one row object of
// the class given (the table's installed entry class), which it owns and
// reuses for every row: no cache, no twin, no allocation per row beyond the
// values themselves. Only the columns asked for are read (a memo column that
// the web copy does not carry costs no blob read); the others keep their zero
// values. A column is read as the store's enumerators read it (ReadColumn
// with NULL sentinels): a nullable column gives its NULL sentinel for NULL,
// any other column its zero value.
//
// Texts arrive as UTF-8 whatever the connection's character set (the access
// layer converts them).
//
// The query is borrowed and must outlive the reader. One thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CemTableEngine.h"
#include "commons/ddl/TableDescriptor.h"

namespace ibx {
class TIBField;
class TIBQuery;
}  // namespace ibx

namespace rtl {
class ClassInfo;
}  // namespace rtl

namespace cem {

class WebRowReader {
 public:
  // Opens `sql_lines` on `query`. `row_class` must be a row model class of
  // `table`; `read_columns` holds one flag per column of `table` (an empty
  // vector reads every column). Raises the access layer's error when the
  // statement fails.
  WebRowReader(ibx::TIBQuery& query, const TableDescriptor& table, const rtl::ClassInfo& row_class,
               const std::vector<std::string>& sql_lines, std::vector<bool> read_columns = {});
  // Whether Next loads the row object (on by default). A caller that takes
  // every value from the query's fields turns it off: the row object then
  // keeps its zero values.
  void SetLoadsRows(bool loads) { loads_ = loads; }
  // Closes the query.
  ~WebRowReader();
  WebRowReader(const WebRowReader&) = delete;
  WebRowReader& operator=(const WebRowReader&) = delete;

  // Loads the next result row into the row object; false after the last.
  bool Next();
  // The row object holding the row last loaded.
  TableModel& Current() const { return *row_; }

 private:
  struct Column {
    int index;
    const TableColumn* column;
    ibx::TIBField* field;
  };

  ibx::TIBQuery* query_;
  const TableDescriptor* table_;
  std::unique_ptr<TableModel> row_;
  std::vector<Column> columns_;
  bool first_ = true;
  bool loads_ = true;
};

}  // namespace cem
