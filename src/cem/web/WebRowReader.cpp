/*
 * Opens one statement and walks its result once, filling the same row object again on each step.
 * The constructor looks the wanted fields up by name a single time, so that Next only copies
 * values. A caller must use a row's values before it calls Next again, which overwrites them.
 */
#include "cem/web/WebRowReader.h"

#include "commons/ddl/ColumnReader.h"
#include "commons/ddl/TableEntryState.h"
#include "commons/ddl/TableModel.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"

namespace cem {

WebRowReader::WebRowReader(ibx::TIBQuery& query, const TableDescriptor& table,
                           const rtl::ClassInfo& row_class,
                           const std::vector<std::string>& sql_lines,
                           std::vector<bool> read_columns)
    : query_(&query), table_(&table) {
  std::unique_ptr<rtl::TObject> object = row_class.Create();
  auto* row = dynamic_cast<TableModel*>(object.get());
  ZIN_ASSERT(row != nullptr && &row->Table() == &table, "the row class is no model of the table");
  // Until this line `object` owns the instance, so an exception before it frees the row.
  object.release();
  row_.reset(row);

  query_->Close();
  query_->SQL().Clear();
  for (const std::string& line : sql_lines) query_->SQL().Add(line);
  query_->Open();
  for (int i = 0; i < table.ColumnCount(); ++i) {
    if (!read_columns.empty() && !read_columns[static_cast<std::size_t>(i)]) continue;
    const TableColumn& column = table.columns[static_cast<std::size_t>(i)];
    columns_.push_back({i, &column, &query_->FieldByName(column.name)});
  }
}

WebRowReader::~WebRowReader() { query_->Close(); }

bool WebRowReader::Next() {
  // Open already stands on the first row; advancing on the first call would lose it.
  if (!first_) query_->Next();
  first_ = false;
  if (query_->Eof()) return false;
  if (!loads_) return true;
  const std::shared_ptr<TableEntryState> state = row_->EntryState();
  for (const Column& column : columns_) {
    state->SetValue(column.index,
                    zin::ReadColumn(*column.field, *column.column, zin::NullReading::kSentinels));
  }
  return true;
}

}  // namespace cem
