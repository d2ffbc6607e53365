#include "commons/ddl/ViewFinders.h"

#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/ZinIbxModels.h"

namespace zin {

ViewFinders::ViewFinders(zin::TZinIbxModelsStorage& storage, const TableDescriptor& view,
                         const rtl::ClassInfo& item_class)
    : storage_(&storage), view_(&view), item_class_(&item_class) {}

TableModels* ViewFinders::Load(const std::vector<std::string>& lines, bool reverse_rows) const {
  std::unique_ptr<TableModels> made =
      view_->new_list != nullptr ? view_->new_list(storage_, *item_class_)
                                 : std::make_unique<TableModels>(*view_, storage_, *item_class_);
  // The scope owns the list before any row is read, so that a failed
  // statement leaves it there (empty) for the store to free.
  TableModels* list = storage_->AddResult(std::move(made));
  ViewEnumerator enumerator(*storage_, *view_, lines);
  enumerator.LoadInto(list, reverse_rows);
  return list;
}

TableModels* ViewFinders::All() const { return Load(ViewSql::All(*view_), false); }

TableModels* ViewFinders::SQL(std::string_view sql_text) const {
  return Load(ViewSql::Sql(*view_, sql_text), false);
}

TableModels* ViewFinders::Page(const PageRequest& request) const {
  // Build the statement first: a template that does not fit raises before
  // any list is made or statement runs.
  const std::vector<std::string> lines = ViewSql::Page(*view_, request);
  const bool reverse = request.kind == PageKind::kPrior || request.kind == PageKind::kLast;
  return Load(lines, reverse);
}

TableModel* ViewFinders::PK(std::span<const ColumnValue> key) const {
  TableModels* list = Load(ViewSql::PK(*view_, key), false);
  return list->Count() > 0 ? list->GetItem(0) : nullptr;
}

TableModels* ViewFinders::PageOf(PageKind kind, bool sql_form, int page_size,
                                 std::string_view where_or_sql, std::string_view order_clause,
                                 std::span<const ColumnValue> edge_key) const {
  return Page(ViewPageRequest(kind, sql_form, page_size, where_or_sql, order_clause, edge_key));
}

PageRequest ViewPageRequest(PageKind kind, bool sql_form, int page_size,
                            std::string_view where_or_sql, std::string_view order_clause,
                            std::span<const ColumnValue> edge_key) {
  PageRequest request;
  request.kind = kind;
  request.sql_form = sql_form;
  request.page_size = page_size;
  request.where_or_sql = where_or_sql;
  request.order_clause = order_clause;
  request.edge_key = edge_key;
  return request;
}

}  // namespace zin
