// The finders of a table: enumerators run into new result lists.
//
// `TableFinders` serves one table of one store. Its enumerator operations
// (`Enumerate...`) only make and return the enumerator, which the caller
// steps and frees. Its list finders make a new list of the table's list class
// (owner the store, item class the one given: the store's current entry class
// of the table), put it into the store's current result scope at once (the
// store owns and frees it; callers never do), run the enumerator and add one
// item per row it yields: the item shares the working row's entry state and
// carries its sync key (unless the table's descriptor names the finder among
// those that leave their items unpaired). The prior and last pages insert each item at the
// front, so that their lists end in ascending key order. The enumerator is
// freed when the finder returns, also when it raises; a list already in the
// scope stays there, empty or partly filled.
//
// The store and the hooks are borrowed (see TableEnumerator); the object is
// cheap to make per call. One thread.
//
// `ResultFinders`, shared with the read-only views' finders (ViewFinders.h),
// holds the store, the described table or view and the item class, makes the
// result lists and spreads out the page finders' arguments.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableEnumerator.h"
#include "commons/ddl/TableSql.h"
#include "commons/ddl/ZinCustomModels.h"

namespace rtl {
class ClassInfo;
}  // namespace rtl

namespace zin {

class ResultFinders {
 public:
  virtual ~ResultFinders() = default;

  // A new result list of the page (owned by the store's current result scope).
  virtual TableModels* Page(const PageRequest& request) const = 0;

 protected:
  // `item_class` must be the described table's TCustom<M> or a descendant
  // (EAssertionFailed from the list otherwise).
  ResultFinders(zin::TZinIbxModelsStorage& storage, const TableDescriptor& descriptor,
                const rtl::ClassInfo& item_class)
      : storage_(&storage), descriptor_(&descriptor), item_class_(&item_class) {}
  ResultFinders(const ResultFinders&) = default;
  ResultFinders& operator=(const ResultFinders&) = default;

  zin::TZinIbxModelsStorage& Storage() const { return *storage_; }
  const TableDescriptor& Descriptor() const { return *descriptor_; }
  // A new, empty list of the described table's list class and the item
  // class, already in the store's current result scope: the scope owns it
  // before any row is read, so that a failed statement leaves it there for
  // the store to free.
  TableModels* NewResult() const;
  // Whether the page is read backwards from its end (the prior and last
  // pages), its rows to be put in front of each other.
  static bool ReadsBackwards(const PageRequest& request) {
    return request.kind == PageKind::kPrior || request.kind == PageKind::kLast;
  }

  // The page finders with their arguments spread out, for the typed wrappers.
  TableModels* PageOf(PageKind kind, bool sql_form, int page_size, std::string_view where_or_sql,
                      std::string_view order_clause,
                      std::span<const ColumnValue> edge_key = {}) const;

 private:
  zin::TZinIbxModelsStorage* storage_;
  const TableDescriptor* descriptor_;
  const rtl::ClassInfo* item_class_;
};

class TableFinders : public ResultFinders {
 public:
  TableFinders(zin::TZinIbxModelsStorage& storage, IStoreHooks& caches,
               const TableDescriptor& table, const rtl::ClassInfo& item_class);

  // Enumerator operations: a new enumerator, already run, owned by the caller.
  std::unique_ptr<TableEnumerator> EnumerateAll() const;
  std::unique_ptr<TableEnumerator> EnumeratePK(std::span<const ColumnValue> key) const;
  // The foreign-key finder named `name` (e.g. "CodeMapcode"); raises
  // EArgumentException when the table has none of that name.
  std::unique_ptr<TableEnumerator> EnumerateFK(std::string_view name,
                                               std::span<const ColumnValue> values) const;
  std::unique_ptr<TableEnumerator> EnumerateFilter(std::string_view filter_text) const;
  std::unique_ptr<TableEnumerator> EnumerateSQL(std::string_view sql_text) const;
  std::unique_ptr<TableEnumerator> EnumeratePage(const PageRequest& request) const;
  // The named filter `name`; raises EArgumentException when the table has none.
  std::unique_ptr<TableEnumerator> EnumerateNamedFilter(
      std::string_view name, std::span<const ColumnValue> arguments) const;

  // Reads every row and returns the working cache itself.
  TableModels* All() const;
  // The working row with that key after one step, or nullptr when the
  // database has no such row (or it is a pending delete). Always queries.
  TableModel* CachedPK(std::span<const ColumnValue> key) const;
  // New result lists (owned by the store's current result scope).
  TableModels* PK(std::span<const ColumnValue> key) const;
  TableModels* FK(std::string_view name, std::span<const ColumnValue> values) const;
  TableModels* Filter(std::string_view filter_text) const;
  TableModels* SQL(std::string_view sql_text) const;
  TableModels* Page(const PageRequest& request) const override;
  TableModels* NamedFilter(std::string_view name, std::span<const ColumnValue> arguments) const;

  // Deletes the rows that `test` matches, first from the pristine cache and
  // then from the working cache; an empty test empties both. Nothing when
  // the store has no caches of the table.
  void CacheReset(const zin::TCustomModelTestObj& test) const;
  // The store's HasChanged of the table: true when `new_item` is not a row of
  // the working cache or has no pristine twin (a save inserts it); otherwise
  // whether it differs from its twin. The answer of the table's mutator,
  // taken from the same two caches.
  bool HasChanged(const TableModel* new_item) const;

 protected:
  // The page finders with their arguments spread out, for the typed wrappers.
  std::unique_ptr<TableEnumerator> EnumeratePageOf(
      PageKind kind, bool sql_form, int page_size, std::string_view where_or_sql,
      std::string_view order_clause, std::span<const ColumnValue> edge_key = {}) const;

 private:
  enum class Fill { kAppend, kFront, kFirstOnly };

  std::unique_ptr<TableEnumerator> Enumerate(const std::vector<std::string>& lines,
                                             bool page = false) const;
  // Makes the result list, puts it into the result scope, then runs make()
  // and fills the list from the enumerator it returns; each item takes its
  // working row's sync key when `paired`.
  template <class MakeEnumerator>
  TableModels* RunList(Fill fill, bool paired, MakeEnumerator make) const;
  // Whether the list finder of that kind pairs its items (the table does not
  // leave it unpaired).
  bool Paired(FinderKind kind) const { return !Table().LeavesUnpaired(kind); }
  const TableDescriptor& Table() const { return Descriptor(); }

  IStoreHooks* caches_;
};

}  // namespace zin
