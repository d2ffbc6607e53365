// Reads one column of a row model from the current row of a query.
//
// Cached tables read their nullable columns through the null-aware readers
// (a NULL becomes the NULL sentinel); read-only views read only their
// nullable dates that way (a NULL date becomes the blank date) and every
// other NULL as the zero value. The fields are looked up by name once per
// opened statement (`ColumnFields`), not once per row. Stateless; the query
// belongs to the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/TableDescriptor.h"

namespace ibx {
class TIBField;
class TIBQuery;
}  // namespace ibx

namespace zin {

enum class NullReading {
  kSentinels,  // cached tables: every nullable column null-aware
  kDatesOnly,  // read-only views: only nullable dates null-aware
};

// The open query's field of each column of `table`, in column order. They
// stay valid while the query keeps its statement prepared. Raises the access
// layer's EIBClientError for a column the query does not return.
std::vector<ibx::TIBField*> ColumnFields(ibx::TIBQuery& query, const TableDescriptor& table);

ColumnValue ReadColumn(ibx::TIBField& field, const TableColumn& column, NullReading reading);

// The text ReadColumn reads for `column`, a text column, without copying it:
// a view of the field's own buffer, valid until the query moves on, or of
// `scratch` when the field holds something else that converts to text.
std::string_view ReadTextColumn(ibx::TIBField& field, const TableColumn& column,
                                NullReading reading, std::string& scratch);

}  // namespace zin
