/*
 * Looks up a table's fields in a query and reads them as typed column values. ColumnFields keeps
 * column order, so index i in its result matches table.columns[i].
 */
#include "commons/ddl/ColumnReader.h"

#include <cstdint>

#include "commons/ddl/NullableFields.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"

namespace zin {

std::vector<ibx::TIBField*> ColumnFields(ibx::TIBQuery& query, const TableDescriptor& table) {
  std::vector<ibx::TIBField*> fields;
  fields.reserve(table.columns.size());
  for (const TableColumn& column : table.columns) fields.push_back(&query.FieldByName(column.name));
  return fields;
}

ColumnValue ReadColumn(ibx::TIBField& field, const TableColumn& column, NullReading reading) {
  // Affects just the text and kInt32 cases below; dates decide for themselves after the switch.
  const bool sentinels = column.nullable && reading == NullReading::kSentinels;
  switch (column.kind) {
    case ColumnKind::kText:
      if (sentinels) return NullableFieldAsString(field);
      return field.AsString();
    case ColumnKind::kInt16:
      return static_cast<std::int16_t>(field.AsInteger());
    case ColumnKind::kInt32:
      if (sentinels) return NullableFieldAsInteger(field);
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
  // Nullable dates take the null-aware reader under either NullReading, so `reading` is not
  // consulted.
  if (column.nullable) return NullableFieldAsDateTime(field);
  return field.AsDateTime();
}

std::string_view ReadTextColumn(ibx::TIBField& field, const TableColumn& column,
                                NullReading reading, std::string& scratch) {
  // Tested before the value is looked at, otherwise a NULL would come back as the empty text
  // below.
  if (column.nullable && reading == NullReading::kSentinels && field.IsNull()) return NullString;
  const ibx::SqlValue& value = field.Value();
  if (value.kind() == ibx::SqlValue::Kind::kText) return value.TextView();
  // Most of a wide table's texts are NULL: empty, with nothing copied.
  if (value.IsNull()) return std::string_view("", 0);
  // Converted text needs storage to view; reusing the same scratch for another call invalidates
  // the earlier view.
  scratch = value.AsString();
  return scratch;
}

}  // namespace zin
