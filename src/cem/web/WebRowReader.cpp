#include "cem/web/WebRowReader.h"

#include <cstdint>

#include "cem/ddl/CEMDomains.h"
#include "commons/ddl/TableEntryState.h"
#include "commons/ddl/TableModel.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// The value of `field` for `column`, as the store's enumerators read it.
ColumnValue ReadField(ibx::TIBField& field, const TableColumn& column) {
  if (column.nullable && field.IsNull()) {
    switch (column.kind) {
      case ColumnKind::kText:
        return NullString;
      case ColumnKind::kInt32:
        return NullInteger;
      case ColumnKind::kDate:
      case ColumnKind::kTimestamp:
        return NullDateTime;
      default:
        break;
    }
  }
  switch (column.kind) {
    case ColumnKind::kText:
      return field.AsString();
    case ColumnKind::kInt16:
      return static_cast<std::int16_t>(field.AsInteger());
    case ColumnKind::kInt32:
      return field.AsInteger();
    case ColumnKind::kInt64:
      return field.AsInt64();
    case ColumnKind::kCurrency:
      return field.AsCurrency();
    case ColumnKind::kDouble:
      return field.AsFloat();
    case ColumnKind::kDate:
    case ColumnKind::kTimestamp:
      break;
  }
  return ColumnValue(std::in_place_type<double>, field.AsDateTime());
}

}  // namespace

WebRowReader::WebRowReader(ibx::TIBQuery& query, const TableDescriptor& table,
                           const rtl::ClassInfo& row_class,
                           const std::vector<std::string>& sql_lines,
                           std::vector<bool> read_columns)
    : query_(&query), table_(&table) {
  std::unique_ptr<rtl::TObject> object = row_class.Create();
  auto* row = dynamic_cast<TableModel*>(object.get());
  ZIN_ASSERT(row != nullptr && &row->Table() == &table, "the row class is no model of the table");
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
  if (!first_) query_->Next();
  first_ = false;
  if (query_->Eof()) return false;
  const std::shared_ptr<TableEntryState> state = row_->EntryState();
  for (const Column& column : columns_) {
    state->SetValue(column.index, ReadField(*column.field, *column.column));
  }
  return true;
}

}  // namespace cem
