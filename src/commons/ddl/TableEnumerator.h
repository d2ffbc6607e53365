// The enumerator of a table: one SELECT read into the data store's caches.
//
// A TableEnumerator runs its SQL lines on the store's connection and default
// transaction (a forward-only query without parameter parsing that it owns)
// and steps through the rows. Each row is looked up by key in the store's
// working cache of the table:
// - a row that is there is used as it is (pending changes kept; nothing else
//   of the query row is read);
// - a row whose key is in the pristine cache but not in the working cache is
//   skipped: the caller deleted it (or gave it another key), and a later
//   save must not undo that;
// - any other row is read, column by column in column order (nullable columns
//   through the null-aware readers), into a new working row, and an untouched
//   pristine twin is made by Clone; the two carry each other's collection ID
//   and one sync key. When both caches' item classes are the table's own
//   (plain accessors: TableDescriptor::HasPlainAccessors), the row's values
//   go straight into one packed block, without the defaults of Create or a
//   setter per column, and the twin reads the row's state until either is
//   written (TableModel); the outcome is the same rows.
// `Current` is always a row of the working cache, never owned here.
//
// The lookups go through a key index of the two caches that the enumerator
// builds at its first row and extends with the rows it adds, so that reading
// a table costs one pass and not one cache scan per row. The index is built
// again whenever either cache changed (TableModels::Changes) or any key was
// written (TableEntryState::KeyEdits) other than by the enumerator's own
// additions and the caller's writes outside the caches (WriteOutsideCaches),
// so that it always finds what a scan from the first item finds.
//
// The connection comes from the store given; the caches come from the
// IStoreHooks given (the global store's, whatever store made the
// enumerator). Both are borrowed and must outlive the enumerator. One thread.
//
// The query side, which the read-only views' enumerator (ViewEnumerator.h)
// shares, is `SelectEnumerator`: the query, its SQL lines and Reset, and the
// reading of one row's columns by name in column order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/ColumnReader.h"
#include "commons/ddl/RowValues.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/ZinCustomModelStorage.h"

namespace ibx {
class TIBField;
class TIBQuery;
}  // namespace ibx

namespace rtl {
class TStringList;
}  // namespace rtl

namespace zin {
class TZinIbxModelsStorage;
}  // namespace zin

namespace zin {

class IStoreHooks;
class TableModels;

// One SELECT over a described table or view: a forward-only query without
// parameter parsing on the store's connection and default transaction, owned
// here, and the query's field of each described column.
class SelectEnumerator : public zin::TCustomModelEnumerator {
 public:
  // Closes and frees the query.
  ~SelectEnumerator() override;

  // Traces the SQL text (category 7; not for a table of the plain statement
  // style), then closes the query, binds it to the
  // store's database again and opens it, so that reading starts at the first
  // row of a fresh result.
  void Reset() override;
  // The SQL lines of the query.
  const rtl::TStringList& SQL() const;

 protected:
  // Makes the query with sql_lines (one list entry per line) and runs it
  // (Reset). A database error raises out of the constructor. A `page` reads
  // with what a keyset search lent the store (PageReadTransaction and its
  // kept page statement, given back when the enumerator goes); any other
  // query is new, on the store's default transaction.
  SelectEnumerator(zin::TZinIbxModelsStorage& storage, const TableDescriptor& descriptor,
                   const std::vector<std::string>& sql_lines, bool page = false);

  const TableDescriptor& Descriptor() const { return *descriptor_; }
  // Whether the query stands on a row; Next steps to the following one.
  bool OnRow() const;
  void Next();
  // The current row's value of column `index` of the descriptor.
  ColumnValue ReadField(size_t index, NullReading reading) const;
  // The same for a text column, by view (ReadTextColumn): valid until Next.
  std::string_view ReadText(size_t index, NullReading reading, std::string& scratch) const;
  // Sets every column of `model` from the current row, in column order.
  void ReadColumns(TableModel& model, NullReading reading) const;

 private:
  void Open();

  zin::TZinIbxModelsStorage* storage_;
  const TableDescriptor* descriptor_;
  std::unique_ptr<ibx::TIBQuery> query_;
  bool page_;
  std::vector<ibx::TIBField*> fields_;  // the described columns in the open query
};

class TableEnumerator : public SelectEnumerator {
 public:
  // Makes the query with sql_lines (one list entry per line) and runs it
  // (Reset); a `page` reads as SelectEnumerator says. A database error
  // raises out of the constructor; rows read before stay cached.
  TableEnumerator(zin::TZinIbxModelsStorage& storage, IStoreHooks& caches,
                  const TableDescriptor& table, const std::vector<std::string>& sql_lines,
                  bool page = false);
  // Closes and frees the query; the current row and the caches stay.
  ~TableEnumerator() override;

  // Steps to the next row the caches take (see the header comment); false at
  // the end of the result. Raises EInvalidOperation when the store has no
  // caches of the table (it is closed).
  bool MoveNext() override;
  // The current working row; nullptr before the first MoveNext.
  TableModel* GetCurrent() const override;

  const TableDescriptor& Table() const { return Descriptor(); }

  // Runs `write`, which writes models outside both caches only (a result
  // list's new item drawing its defaults and taking the current row's
  // state), and keeps the key index for the next row when the key writes it
  // noted (TableEntryState::KeyEdits) are its only changes: neither cache
  // changed and the current row kept its key. Otherwise the next row builds
  // the index again, as after any key write.
  void WriteOutsideCaches(const std::function<void()>& write);

 private:
  // The working row for the query's current row, or nullptr when it is skipped.
  TableModel* TakeRow(TableModels& working, TableModels& pristine);
  // The new working row and its twin for the query's current row: through
  // the setters, or straight into one shared state when both caches' item
  // classes have the table's plain accessors.
  TableModel* AddThroughSetters(TableModels& working, TableModels& pristine);
  TableModel* AddLoaded(TableModels& working, TableModels& pristine);

  struct CacheIndex;
  // The index of the two caches, kept with the working cache (see
  // TableModels::EnumeratorState), made or brought up to date first.
  static CacheIndex& IndexOf(TableModels& working, TableModels& pristine);

  IStoreHooks* caches_;
  // One row's values, reused from row to row: the texts by view (valid until
  // the query moves on, or in their scratch), the other columns in values_.
  std::vector<ColumnValue> values_;
  std::vector<std::string_view> texts_;
  std::vector<std::string> scratch_;
  // The loaded rows' blocks; the rows keep its chunks as long as they live.
  RowArena arena_;
  std::vector<ColumnValue> key_;  // one row's key, reused from row to row
  std::string key_scratch_;       // a text key that is not text in the fetched row
  TableModel* current_ = nullptr;
};

}  // namespace zin
