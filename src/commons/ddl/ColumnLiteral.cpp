/*
 * Turns a column value into SQL text by its column kind, after asserting that the variant holds
 * that kind.
 */
#include "commons/ddl/ColumnLiteral.h"

#include <cstdint>

#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"

namespace zin {

std::string SqlLiteral(const ColumnValue& value, ColumnKind kind) {
  ZIN_ASSERT(HoldsKind(value, kind), "A value of another kind than its column");
  switch (kind) {
    case ColumnKind::kText:
      return zin::SqlQuote(std::get<std::string>(value));
    case ColumnKind::kInt16:
      return zin::SqlInt(std::get<std::int16_t>(value));
    case ColumnKind::kInt32:
      return zin::SqlInt(std::get<std::int32_t>(value));
    case ColumnKind::kInt64:
      return zin::SqlInt64(std::get<std::int64_t>(value));
    case ColumnKind::kCurrency:
      return zin::SqlFloat(std::get<rtl::Currency>(value));
    case ColumnKind::kDouble:
      return zin::SqlFloat(std::get<double>(value));
    // Double, date and timestamp values are all held as a plain double, so the kind alone decides
    // the form.
    case ColumnKind::kDate:
      return zin::SqlDate(std::get<double>(value));
    case ColumnKind::kTimestamp:
      // Timestamps leave the switch for the final return, which gives the function a result on
      // every path.
      break;
  }
  return zin::SqlTimeStamp(std::get<double>(value));
}

}  // namespace zin
