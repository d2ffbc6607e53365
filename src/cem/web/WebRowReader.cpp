#include "cem/web/WebRowReader.h"

#include <cstdint>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/TableEntryState.h"
#include "cem/ddl/TableModel.h"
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
                           std::vector<bool> read_columns, bool latin1_texts)
    : query_(&query), table_(&table), latin1_texts_(latin1_texts) {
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
    ColumnValue value = ReadField(*column.field, *column.column);
    if (latin1_texts_) {
      if (auto* text = std::get_if<std::string>(&value)) *text = Latin1ToUtf8(std::move(*text));
    }
    state->SetValue(column.index, std::move(value));
  }
  return true;
}

std::string Latin1ToUtf8(std::string text) {
  std::size_t high = 0;
  for (const char c : text) high += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
  if (high == 0) return text;
  std::string utf8;
  utf8.reserve(text.size() + high);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

}  // namespace cem
