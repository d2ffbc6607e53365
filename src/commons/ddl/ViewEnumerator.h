// The enumerator of a read-only view: one SELECT copied into a result list.
//
// A ViewEnumerator owns a forward-only query without parameter parsing on the
// store's connection and default transaction (SelectEnumerator, shared with
// the tables' enumerator). Its constructor adds the statement lines
// (ViewSql.h) and runs it (`Reset`); `LoadInto` then copies every remaining
// row into a list of the view, each into a new item (added at the end, or
// inserted at the front so that the list ends reversed). Views have no cache:
// rows are read only through LoadInto, and `MoveNext` reads nothing. A row is
// copied column by column in column order, each field by its SQL name through
// the plain readers (a NULL gives empty text, 0 or the date-time 0), except
// date columns marked nullable, which go through the null-aware reader (a
// NULL gives the blank date); then the item's DataInitialized runs. Further
// columns of the statement are ignored.
//
// The store is borrowed and must outlive the enumerator. One thread.
#pragma once

#include <string>
#include <vector>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableEnumerator.h"

namespace zin {

class ViewEnumerator : public SelectEnumerator {
 public:
  // Makes the query with sql_lines (one entry per line) and runs it; a
  // `page` reads as SelectEnumerator says. A database error raises out of
  // the constructor.
  ViewEnumerator(zin::TZinIbxModelsStorage& storage, const TableDescriptor& view,
                 const std::vector<std::string>& sql_lines, bool page = false);

  // Reads nothing: the rows of a view are read by LoadInto. Always false.
  bool MoveNext() override;

  // Copies every remaining row into `collection` (a list of this view): a new
  // item per row, inserted at index 0 when `reverse_rows`, else added at the
  // end. The query is not rewound. Raises EAssertionFailed ("Assertion
  // failure") when `collection` is nullptr, the access layer's errors for a
  // failed fetch or a column the statement does not deliver; rows copied
  // before stay in the collection.
  void LoadInto(TableModels* collection, bool reverse_rows);

  const TableDescriptor& View() const { return Descriptor(); }
};

}  // namespace zin
