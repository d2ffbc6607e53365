// The SQL literal of one column value, as every statement of the table engine
// writes it: the finders' key predicates and the mutators' statements alike.
// Stateless; the date form reads the process-wide format settings.
#pragma once

#include <string>

#include "commons/ddl/TableDescriptor.h"

namespace zin {

// The SQL literal of a value of that column kind: SqlQuote for text, SqlInt
// for the integers, SqlFloat for currency and double, SqlDate for a date and
// SqlTimeStamp for a timestamp. Raises EAssertionFailed when the value does
// not hold the kind.
std::string SqlLiteral(const ColumnValue& value, ColumnKind kind);

}  // namespace zin
