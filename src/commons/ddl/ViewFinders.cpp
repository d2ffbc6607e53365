/*
 * Runs a view's statements and returns their rows as lists or a single item. The finders get their
 * lines from `ViewSql` and pass them to `Load`, which makes the list, runs the query and copies
 * the rows.
 */
#include "commons/ddl/ViewFinders.h"

#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/ZinIbxModels.h"

namespace zin {

ViewFinders::ViewFinders(zin::TZinIbxModelsStorage& storage, const TableDescriptor& view,
                         const rtl::ClassInfo& item_class)
    : ResultFinders(storage, view, item_class) {}

TableModels* ViewFinders::Load(const std::vector<std::string>& lines, bool reverse_rows,
                               bool page) const {
  // The list is made before the query runs, so it already belongs to the result scope if the
  // enumerator raises.
  TableModels* list = NewResult();
  ViewEnumerator enumerator(Storage(), View(), lines, page);
  enumerator.LoadInto(list, reverse_rows);
  return list;
}

TableModels* ViewFinders::All() const { return Load(ViewSql::All(View()), false); }

TableModels* ViewFinders::SQL(std::string_view sql_text) const {
  return Load(ViewSql::Sql(View(), sql_text), false);
}

TableModels* ViewFinders::Page(const PageRequest& request) const {
  // Build the statement first: a template that does not fit raises before
  // any list is made or statement runs.
  const std::vector<std::string> lines = ViewSql::Page(View(), request);
  // Pages read backwards are inserted at the front, which restores the caller's order: rows
  // fetched as 7, 6, 5 end up as 5, 6, 7.
  return Load(lines, ReadsBackwards(request), true);
}

TableModel* ViewFinders::PK(std::span<const ColumnValue> key) const {
  TableModels* list = Load(ViewSql::PK(View(), key), false);
  // The item belongs to the list, so it must not be used after the result scope frees that list.
  return list->Count() > 0 ? list->GetItem(0) : nullptr;
}

PageRequest ViewPageRequest(PageKind kind, bool sql_form, int page_size,
                            std::string_view where_or_sql, std::string_view order_clause,
                            std::span<const ColumnValue> edge_key) {
  // The request holds views of the texts and key values, which must outlive it.
  return PageRequest{kind, sql_form, page_size, where_or_sql, order_clause, edge_key};
}

}  // namespace zin
