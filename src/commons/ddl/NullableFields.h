// The NULL sentinels of nullable columns and their null-aware readers.
//
// A nullable column holds a database NULL as a sentinel value of its plain
// type: `NullString`, `NullInteger` or `NullDateTime`. Models compare against
// these values; there is no separate null flag.
//
// The constants are safe to read from any thread; a reader uses its query on
// the query's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace ibx {
class TIBField;
class TIBQuery;
class TIBSQL;
}  // namespace ibx

namespace zin {

// NULL of a nullable text column: one character of code 0.
inline const std::string NullString(1, '\0');
// NULL of a nullable integer column (0x80000001; not the lowest 32-bit value).
inline constexpr std::int32_t NullInteger = -2147483647;
// NULL of a nullable date column: 01/01/0100, the same value as the blank date.
inline constexpr rtl::TDateTime NullDateTime = -657434.0;

// Null-aware readers of the current row's column field_name: the sentinel
// when the column is NULL, else its value (so a stored -2147483647 and a NULL
// read alike). An unknown field name raises the access layer's EIBClientError.
std::string NullableFieldAsString(ibx::TIBQuery& query, std::string_view field_name);
std::string NullableFieldAsString(ibx::TIBSQL& query, std::string_view field_name);
std::int32_t NullableFieldAsInteger(ibx::TIBQuery& query, std::string_view field_name);
std::int32_t NullableFieldAsInteger(ibx::TIBSQL& query, std::string_view field_name);
rtl::TDateTime NullableFieldAsDateTime(ibx::TIBQuery& data_set, std::string_view field_name);
rtl::TDateTime NullableFieldAsDateTime(ibx::TIBSQL& data_set, std::string_view field_name);
// The same for a field already looked up.
std::string NullableFieldAsString(ibx::TIBField& field);
std::int32_t NullableFieldAsInteger(ibx::TIBField& field);
rtl::TDateTime NullableFieldAsDateTime(ibx::TIBField& field);

}  // namespace zin
