#include "commons/ddl/TableFinders.h"

#include <string>

#include "commons/ddl/IStoreHooks.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinIbxModels.h"
#include "rtl/Exceptions.h"

namespace zin {

TableFinders::TableFinders(zin::TZinIbxModelsStorage& storage, IStoreHooks& caches,
                           const TableDescriptor& table, const rtl::ClassInfo& item_class)
    : storage_(&storage), caches_(&caches), table_(&table), item_class_(&item_class) {}

std::unique_ptr<TableEnumerator> TableFinders::Enumerate(
    const std::vector<std::string>& lines) const {
  return std::make_unique<TableEnumerator>(*storage_, *caches_, *table_, lines);
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateAll() const {
  return Enumerate(TableSql::All(*table_));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumeratePK(std::span<const ColumnValue> key) const {
  return Enumerate(TableSql::PK(*table_, key));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateFK(
    std::string_view name, std::span<const ColumnValue> values) const {
  for (const ForeignKeyFinder& fk : table_->foreign_keys) {
    if (fk.name == name) return Enumerate(TableSql::ForeignKey(*table_, fk.columns, values));
  }
  throw rtl::EArgumentException("Table " + std::string(table_->name) +
                                " has no foreign-key finder " + std::string(name));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateFilter(std::string_view filter_text) const {
  return Enumerate(TableSql::Filter(*table_, filter_text));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateSQL(std::string_view sql_text) const {
  return Enumerate(TableSql::Sql(*table_, sql_text));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumeratePage(const PageRequest& request) const {
  return Enumerate(TableSql::Page(*table_, request));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateNamedFilter(
    std::string_view name, std::span<const ColumnValue> arguments) const {
  for (const zin::NamedFilter& filter : table_->filters) {
    if (filter.name == name) return Enumerate(TableSql::NamedFilter(filter, arguments));
  }
  throw rtl::EArgumentException("Table " + std::string(table_->name) + " has no filter " +
                                std::string(name));
}

TableModels* TableFinders::All() const {
  std::unique_ptr<TableEnumerator> enumerator = EnumerateAll();
  while (enumerator->MoveNext()) {
  }
  return caches_->WorkingCache(*table_);
}

TableModel* TableFinders::CachedPK(std::span<const ColumnValue> key) const {
  std::unique_ptr<TableEnumerator> enumerator = EnumeratePK(key);
  return enumerator->MoveNext() ? enumerator->GetCurrent() : nullptr;
}

template <class MakeEnumerator>
TableModels* TableFinders::RunList(Fill fill, bool paired, MakeEnumerator make) const {
  std::unique_ptr<TableModels> made =
      table_->new_list != nullptr ? table_->new_list(storage_, *item_class_)
                                  : std::make_unique<TableModels>(*table_, storage_, *item_class_);
  made->SetHooks(caches_);
  TableModels* list = storage_->AddResult(std::move(made));
  std::unique_ptr<TableEnumerator> enumerator = make();
  const bool plain = table_->HasPlainAccessors(list->ItemClass());
  while (enumerator->MoveNext()) {
    TableModel* current = enumerator->GetCurrent();
    TableModel* item;
    if (plain) {
      // The item holds the cached row's state from the start: the defaults
      // of Add would only be replaced (its temporary key is still drawn).
      // No cached row's key moves, so the enumerator's key index holds.
      item = list->InsertLoaded(current->EntryState(), fill == Fill::kFront ? 0 : -1);
      item->DataInitialized();
    } else {
      // A new item (Add, or Insert at the front for pages read backwards)
      // then takes the cached row's state, so a temporary key it drew is
      // replaced.
      item = fill == Fill::kFront ? list->Insert(0) : list->Add();
      item->SetEntryState(current->EntryState());
    }
    if (paired) item->SetSyncKeyId(current->SyncKeyId());
    if (fill == Fill::kFirstOnly) break;
  }
  return list;
}

TableModels* TableFinders::PK(std::span<const ColumnValue> key) const {
  return RunList(Fill::kFirstOnly, Paired(FinderKind::kPK), [&] { return EnumeratePK(key); });
}

TableModels* TableFinders::FK(std::string_view name, std::span<const ColumnValue> values) const {
  return RunList(Fill::kAppend, true, [&] { return EnumerateFK(name, values); });
}

TableModels* TableFinders::Filter(std::string_view filter_text) const {
  return RunList(Fill::kAppend, Paired(FinderKind::kFilter),
                 [&] { return EnumerateFilter(filter_text); });
}

TableModels* TableFinders::SQL(std::string_view sql_text) const {
  return RunList(Fill::kAppend, Paired(FinderKind::kSQL), [&] { return EnumerateSQL(sql_text); });
}

namespace {

FinderKind PageFinderKind(const PageRequest& request) {
  switch (request.kind) {
    case PageKind::kFirst:
      return request.sql_form ? FinderKind::kFirstPageSQL : FinderKind::kFirstPage;
    case PageKind::kPrior:
      return request.sql_form ? FinderKind::kPriorPageSQL : FinderKind::kPriorPage;
    case PageKind::kNext:
      return request.sql_form ? FinderKind::kNextPageSQL : FinderKind::kNextPage;
    case PageKind::kLast:
      break;
  }
  return request.sql_form ? FinderKind::kLastPageSQL : FinderKind::kLastPage;
}

}  // namespace

TableModels* TableFinders::Page(const PageRequest& request) const {
  const bool backwards = request.kind == PageKind::kPrior || request.kind == PageKind::kLast;
  return RunList(backwards ? Fill::kFront : Fill::kAppend, Paired(PageFinderKind(request)),
                 [&] { return EnumeratePage(request); });
}

namespace {

PageRequest MakeRequest(PageKind kind, bool sql_form, int page_size, std::string_view where_or_sql,
                        std::string_view order_clause, std::span<const ColumnValue> edge_key) {
  PageRequest request;
  request.kind = kind;
  request.sql_form = sql_form;
  request.page_size = page_size;
  request.where_or_sql = where_or_sql;
  request.order_clause = order_clause;
  request.edge_key = edge_key;
  return request;
}

}  // namespace

std::unique_ptr<TableEnumerator> TableFinders::EnumeratePageOf(
    PageKind kind, bool sql_form, int page_size, std::string_view where_or_sql,
    std::string_view order_clause, std::span<const ColumnValue> edge_key) const {
  return EnumeratePage(
      MakeRequest(kind, sql_form, page_size, where_or_sql, order_clause, edge_key));
}

TableModels* TableFinders::PageOf(PageKind kind, bool sql_form, int page_size,
                                  std::string_view where_or_sql, std::string_view order_clause,
                                  std::span<const ColumnValue> edge_key) const {
  return Page(MakeRequest(kind, sql_form, page_size, where_or_sql, order_clause, edge_key));
}

TableModels* TableFinders::NamedFilter(std::string_view name,
                                       std::span<const ColumnValue> arguments) const {
  return RunList(Fill::kAppend, true, [&] { return EnumerateNamedFilter(name, arguments); });
}

void TableFinders::CacheReset(const zin::TCustomModelTestObj& test) const {
  for (TableModels* cache : {caches_->PristineCache(*table_), caches_->WorkingCache(*table_)}) {
    if (cache == nullptr) continue;
    if (test) {
      cache->Delete(test);
    } else {
      cache->Clear();
    }
  }
}

bool TableFinders::HasChanged(const TableModel* new_item) const {
  return TableMutator::RowHasChanged(caches_->WorkingCache(*table_),
                                     caches_->PristineCache(*table_), new_item);
}

}  // namespace zin
