/*
 * Picks the field accessor for one column by its kind, and by null handling where the kind has two
 * readings. Text and 32-bit integers choose between a null-aware and a plain read; dates and
 * timestamps leave the switch and share the tail.
 */
#include "cem/ddl/ColumnReader.h"

#include <cstdint>

#include "cem/ddl/CEMDomains.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"

namespace cem {

ColumnValue ReadColumn(ibx::TIBQuery& query, const TableColumn& column, NullReading reading) {
  // False for a column not marked nullable, even under kSentinels.
  const bool sentinels = column.nullable && reading == NullReading::kSentinels;
  switch (column.kind) {
    case ColumnKind::kText:
      if (sentinels) return NullableFieldAsString(query, column.name);
      return query.FieldByName(column.name).AsString();
    case ColumnKind::kInt16:
      return static_cast<std::int16_t>(query.FieldByName(column.name).AsInteger());
    case ColumnKind::kInt32:
      if (sentinels) return NullableFieldAsInteger(query, column.name);
      return query.FieldByName(column.name).AsInteger();
    case ColumnKind::kInt64:
      return query.FieldByName(column.name).AsInt64();
    case ColumnKind::kCurrency:
      return query.FieldByName(column.name).AsCurrency();
    case ColumnKind::kDouble:
      return query.FieldByName(column.name).AsFloat();
    case ColumnKind::kDate:
    case ColumnKind::kTimestamp:
      break;
  }
  // `reading` plays no part here: under either mode a nullable date goes through the null-aware
  // reader.
  if (column.nullable) return NullableFieldAsDateTime(query, column.name);
  return query.FieldByName(column.name).AsDateTime();
}

}  // namespace cem
