/*
 * Ties each column kind to the variant alternative that stores it: one function makes the kind's
 * zero, one tests a value against the kind, and a lookup finds a column by name. Both switches
 * must agree, so that a zero value passes the kind test.
 */
#include "commons/ddl/TableDescriptor.h"

namespace zin {

ColumnValue ZeroValue(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kText:
      return ColumnValue(std::in_place_type<std::string>);
    case ColumnKind::kInt16:
      return ColumnValue(std::in_place_type<std::int16_t>, std::int16_t{0});
    case ColumnKind::kInt32:
      // Naming the alternative fixes the integer width; HoldsKind would refuse a 0 of another
      // width.
      return ColumnValue(std::in_place_type<std::int32_t>, 0);
    case ColumnKind::kInt64:
      return ColumnValue(std::in_place_type<std::int64_t>, 0);
    case ColumnKind::kCurrency:
      return ColumnValue(std::in_place_type<rtl::Currency>);
    case ColumnKind::kDouble:
    case ColumnKind::kDate:
    case ColumnKind::kTimestamp:
      break;
  }
  // Doubles, dates and timestamps share this alternative.
  return ColumnValue(std::in_place_type<double>, 0.0);
}

bool HoldsKind(const ColumnValue& value, ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kText:
      return std::holds_alternative<std::string>(value);
    case ColumnKind::kInt16:
      return std::holds_alternative<std::int16_t>(value);
    case ColumnKind::kInt32:
      return std::holds_alternative<std::int32_t>(value);
    case ColumnKind::kInt64:
      return std::holds_alternative<std::int64_t>(value);
    case ColumnKind::kCurrency:
      return std::holds_alternative<rtl::Currency>(value);
    case ColumnKind::kDouble:
    case ColumnKind::kDate:
    case ColumnKind::kTimestamp:
      return std::holds_alternative<double>(value);
  }
  return false;
}

// Scans in column order, so the first match on either name wins.
int TableDescriptor::IndexOf(std::string_view name_or_property) const {
  for (int i = 0; i < ColumnCount(); ++i) {
    if (columns[i].name == name_or_property || columns[i].property == name_or_property) return i;
  }
  return -1;
}

}  // namespace zin
