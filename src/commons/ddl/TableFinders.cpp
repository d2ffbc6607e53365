/*
 * Turns finder calls on one table into SQL lines from TableSql and reads the rows through a
 * TableEnumerator, which fills the store's caches as it steps. The Enumerate methods hand the
 * running enumerator to the caller, while the list finders give RunList a lambda that makes it,
 * and RunList steps through it and adds the items. Those items are the list's own but share their
 * state with the cached rows, whereas All and CachedPK make no list and return the working cache
 * or a row of it. CacheReset and HasChanged work on the two caches directly, without an
 * enumerator.
 */
#include "commons/ddl/TableFinders.h"

#include <string>

#include "commons/ddl/IStoreHooks.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinIbxModels.h"
#include "rtl/Exceptions.h"

namespace zin {

TableModels* ResultFinders::NewResult() const {
  // A descriptor with a new_list factory supplies its own list class; without one a plain
  // TableModels serves. Both get the same store and item class, so callers need not know which was
  // made.
  std::unique_ptr<TableModels> made =
      descriptor_->new_list != nullptr
          ? descriptor_->new_list(storage_, *item_class_)
          : std::make_unique<TableModels>(*descriptor_, storage_, *item_class_);
  return storage_->AddResult(std::move(made));
}

TableModels* ResultFinders::PageOf(PageKind kind, bool sql_form, int page_size,
                                   std::string_view where_or_sql, std::string_view order_clause,
                                   std::span<const ColumnValue> edge_key) const {
  // The braces fill PageRequest by position, so the arguments must stay in the order of its
  // fields. Page is virtual: the derived finders decide how the request is read.
  return Page(PageRequest{kind, sql_form, page_size, where_or_sql, order_clause, edge_key});
}

TableFinders::TableFinders(zin::TZinIbxModelsStorage& storage, IStoreHooks& caches,
                           const TableDescriptor& table, const rtl::ClassInfo& item_class)
    : ResultFinders(storage, table, item_class), caches_(&caches) {}

std::unique_ptr<TableEnumerator> TableFinders::Enumerate(const std::vector<std::string>& lines,
                                                         bool page) const {
  // The enumerator's constructor already opens the query, so a database error raises here, before
  // the caller holds anything.
  return std::make_unique<TableEnumerator>(Storage(), *caches_, Table(), lines, page);
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateAll() const {
  return Enumerate(TableSql::All(Table()));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumeratePK(std::span<const ColumnValue> key) const {
  return Enumerate(TableSql::PK(Table(), key));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateFK(
    std::string_view name, std::span<const ColumnValue> values) const {
  // The name must match exactly, including case: "CodeMapcode" does not find "codeMapcode". An
  // unknown name raises before any SQL is built or run.
  for (const ForeignKeyFinder& fk : Table().foreign_keys) {
    if (fk.name == name) return Enumerate(TableSql::ForeignKey(Table(), fk.columns, values));
  }
  throw rtl::EArgumentException("Table " + std::string(Table().name) +
                                " has no foreign-key finder " + std::string(name));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateFilter(std::string_view filter_text) const {
  return Enumerate(TableSql::Filter(Table(), filter_text));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateSQL(std::string_view sql_text) const {
  return Enumerate(TableSql::Sql(Table(), sql_text));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumeratePage(const PageRequest& request) const {
  // Leaves `page` false, unlike Page: the caller may hold this enumerator for any length of time,
  // so it reads on the store's default transaction and not with what a search lent. Rows come in
  // reading order; nothing here turns a prior or last page round.
  return Enumerate(TableSql::Page(Table(), request));
}

std::unique_ptr<TableEnumerator> TableFinders::EnumerateNamedFilter(
    std::string_view name, std::span<const ColumnValue> arguments) const {
  for (const zin::NamedFilter& filter : Table().filters) {
    if (filter.name == name) return Enumerate(TableSql::NamedFilter(filter, arguments));
  }
  throw rtl::EArgumentException("Table " + std::string(Table().name) + " has no filter " +
                                std::string(name));
}

TableModels* TableFinders::All() const {
  std::unique_ptr<TableEnumerator> enumerator = EnumerateAll();
  // The body is empty because MoveNext itself puts each row into the working cache. The cache
  // returned also holds what was there before, such as rows not yet saved.
  while (enumerator->MoveNext()) {
  }
  return caches_->WorkingCache(Table());
}

TableModel* TableFinders::CachedPK(std::span<const ColumnValue> key) const {
  std::unique_ptr<TableEnumerator> enumerator = EnumeratePK(key);
  // The row belongs to the working cache, so the pointer stays good after the enumerator is freed
  // on return.
  return enumerator->MoveNext() ? enumerator->GetCurrent() : nullptr;
}

template <class MakeEnumerator>
TableModels* TableFinders::RunList(Fill fill, bool paired, MakeEnumerator make) const {
  TableModels* list = NewResult();
  list->SetHooks(caches_);
  std::unique_ptr<TableEnumerator> enumerator = make();
  // Asked once before the loop, since the answer depends on the list's item class and not on the
  // row.
  const bool plain = Table().HasPlainAccessors(list->ItemClass());
  while (enumerator->MoveNext()) {
    TableModel* current = enumerator->GetCurrent();
    TableModel* item = nullptr;
    if (plain) {
      // The item holds the cached row's state from the start: the defaults
      // of Add would only be replaced (its temporary key is still drawn).
      // No cached row's key moves, so the enumerator's key index holds.
      item = list->InsertLoaded(current->EntryState(), fill == Fill::kFront ? 0 : -1);
      item->DataInitialized();
    } else {
      // A new item (Add, or Insert at the front for pages read backwards)
      // then takes the cached row's state, so a temporary key it drew is
      // replaced. The key writes this notes are the item's, outside the
      // caches: the enumerator's key index holds for the next row, which a
      // large cache would otherwise index again for every filter read.
      enumerator->WriteOutsideCaches([&] {
        item = fill == Fill::kFront ? list->Insert(0) : list->Add();
        item->SetEntryState(current->EntryState());
      });
    }
    // An item left unpaired still shares the cached row's state; only the sync key is not carried
    // over.
    if (paired) item->SetSyncKeyId(current->SyncKeyId());
    // Leaves after the first row that MoveNext yields, so later rows of the result never reach the
    // caches. Rows skipped as deleted do not count as the first.
    if (fill == Fill::kFirstOnly) break;
  }
  return list;
}

TableModels* TableFinders::PK(std::span<const ColumnValue> key) const {
  // A key without a row gives an empty list, not nullptr as CachedPK does.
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

// The SQL form of a page has a kind of its own, so a table can leave one form unpaired and pair
// the other: kPrior with sql_form gives kPriorPageSQL. kLast breaks out to the return below the
// switch, which so ends every path.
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
  // A page read backwards yields, say, keys 30, 20, 10; putting each at the front builds 30, then
  // 20 30, then 10 20 30.
  return RunList(ReadsBackwards(request) ? Fill::kFront : Fill::kAppend,
                 Paired(PageFinderKind(request)), [&] {
                   // Read at once into the list: what the search lent the store for
                   // its pages is taken back once the page is read.
                   return Enumerate(TableSql::Page(Table(), request), true);
                 });
}

std::unique_ptr<TableEnumerator> TableFinders::EnumeratePageOf(
    PageKind kind, bool sql_form, int page_size, std::string_view where_or_sql,
    std::string_view order_clause, std::span<const ColumnValue> edge_key) const {
  return EnumeratePage(
      PageRequest{kind, sql_form, page_size, where_or_sql, order_clause, edge_key});
}

TableModels* TableFinders::NamedFilter(std::string_view name,
                                       std::span<const ColumnValue> arguments) const {
  return RunList(Fill::kAppend, true, [&] { return EnumerateNamedFilter(name, arguments); });
}

void TableFinders::CacheReset(const zin::TCustomModelTestObj& test) const {
  // Both caches must be emptied together: with a key in neither, the next read builds the row and
  // its twin afresh. Were only the working cache emptied, the enumerator would take the rows for
  // deleted ones and skip them.
  for (TableModels* cache : {caches_->PristineCache(Table()), caches_->WorkingCache(Table())}) {
    if (cache == nullptr) continue;
    if (test) {
      // The test sees each cache's own rows, so one on an edited column can match the working row
      // and not its pristine twin.
      cache->Delete(test);
    } else {
      cache->Clear();
    }
  }
}

bool TableFinders::HasChanged(const TableModel* new_item) const {
  // The working cache goes first and the pristine one second; both have the same type, so the
  // compiler would not notice a swap.
  return TableMutator::RowHasChanged(caches_->WorkingCache(Table()),
                                     caches_->PristineCache(Table()), new_item);
}

}  // namespace zin
