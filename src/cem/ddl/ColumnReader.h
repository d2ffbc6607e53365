// Reads one column of a row model from the current row of a query.
//
// Cached tables read their nullable columns through the null-aware readers
// (a NULL becomes the NULL sentinel); read-only views read only their
// nullable dates that way (a NULL date becomes the blank date) and every
// other NULL as the zero value. Stateless; the query belongs to the caller.
#pragma once

#include "cem/ddl/TableDescriptor.h"

namespace ibx {
class TIBQuery;
}  // namespace ibx

namespace cem {

enum class NullReading {
  kSentinels,  // cached tables: every nullable column null-aware
  kDatesOnly,  // read-only views: only nullable dates null-aware
};

ColumnValue ReadColumn(ibx::TIBQuery& query, const TableColumn& column, NullReading reading);

}  // namespace cem
