// The column values of one row of a table.
//
// An entry state holds one value per column of its table, in column order,
// each of the column's kind; a new state has every text empty and every
// number and date 0. The values are packed (RowValues): each costs about its
// own size, and two states whose values are the same may hold them once
// (`ShareValuesIfSame`) until either is written. Setting a value stores it unchanged, except that a
// whole-day date column keeps only the whole-day part (truncated toward zero:
// 45000.75 becomes 45000.0, -1.5 becomes -1.0). The state checks, compares
// and validates nothing else: the table's models do that column by column.
//
// States are shared through std::shared_ptr: every model that took another's
// row holds the same state, and a change through one is seen through all. Each
// table's generated state class (T<X>EntryState or the table's own name)
// derives from this one and adds typed accessors; only those classes make
// states. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "commons/ddl/RowValues.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/ZinCustomModels.h"

namespace zin {

class TableModel;

class TableEntryState : public zin::TCustomModelState {
 public:
  TableEntryState(const TableEntryState&) = delete;
  TableEntryState& operator=(const TableEntryState&) = delete;

  const TableDescriptor& Table() const { return *table_; }

  // A process-wide stamp that grows whenever a key may have moved: a key
  // column stored here, or a model given another entry state (NoteKeyEdit).
  // Key indexes over lists (TableEnumerator) compare it to know that they are
  // still exact. Any thread may read it.
  static std::uint64_t KeyEdits();
  static void NoteKeyEdit();

  // Asks the processor to fetch the values ahead of a read.
  void PrefetchValues() const { values_.Prefetch(); }

  // The value of column `index` (0-based, column order).
  ColumnValue Value(int index) const { return values_.Get(CheckedIndex(index)); }
  // True when column `index` holds exactly `value` (texts by their bytes,
  // numbers and dates by value); false for a value of another kind.
  bool HoldsValue(int index, const ColumnValue& value) const {
    return values_.Holds(CheckedIndex(index), value);
  }
  // Stores `value` in column `index`, truncating a whole-day date. Raises
  // EAssertionFailed when the value is not of the column's kind.
  void SetValue(int index, ColumnValue value);

  // When `other` (a state of the same table) holds bit for bit the same
  // values, both hold them once from now on; a later write to either
  // copies them first. Nothing changes otherwise.
  void ShareValuesIfSame(TableEntryState& other);
  // True when `other` is this state, or a state of the same table holding
  // bit for bit the same values (cheap when the two share their values, as
  // an unwritten row and its pristine twin do). False says nothing more.
  bool HoldsSameValues(const TableEntryState& other) const {
    return &other == this || (other.table_ == table_ && values_.SameBits(other.values_));
  }
  // Holds the same values as `other` (a state of the same table) from now on;
  // a later write to either copies them first.
  void ShareValues(const TableEntryState& other);
  // Replaces every value with `values` (one per column, in column order,
  // each of its column's kind), truncating whole-day dates as SetValue does.
  // The span's dates may be truncated in place.
  void AssignValues(std::span<ColumnValue> values);
  // The same with the texts given apart, by view (RowValues::AssignAll): a
  // text column takes `texts[i]`, any other column `values[i]`.
  // With `arena`, the values' block is cut from it.
  void AssignValues(std::span<ColumnValue> values, std::span<const std::string_view> texts,
                    RowArena* arena = nullptr);

  // Typed access; T must be the alternative of the column's kind.
  template <class T>
  T Get(int index) const {
    if constexpr (std::is_same_v<T, std::string>) {
      // A text is copied once, straight from the packed values: the getters
      // of text columns run for every row a rule or a save looks at.
      const int checked = CheckedIndex(index);
      if (table_->columns[static_cast<std::size_t>(checked)].kind == ColumnKind::kText) {
        return std::string(values_.Text(checked));
      }
    }
    return std::get<T>(Value(index));
  }
  template <class T>
  void Set(int index, T value) {
    SetValue(index, ColumnValue(std::in_place_type<T>, std::move(value)));
  }

 protected:
  explicit TableEntryState(const TableDescriptor& table);

 private:
  // Raises std::out_of_range for an index that is no column.
  int CheckedIndex(int index) const {
    if (index < 0 || index >= table_->ColumnCount()) ThrowBadIndex(index);
    return index;
  }
  [[noreturn]] static void ThrowBadIndex(int index);
  // Before a write: a pristine twin still reading this state (see TableModel)
  // is given a state of its own holding the values as they are. The twin's
  // hold on this state comes back, so that the caller keeps it alive until
  // the write is done.
  std::shared_ptr<TableEntryState> SeparateTwin();
  // Checks the kinds of `values` (but for the text columns when `texts_apart`)
  // and truncates their whole-day dates; true when the table has a key.
  bool PrepareValues(std::span<ColumnValue> values, bool texts_apart) const;

  const TableDescriptor* table_;
  RowValues values_;
  // Tells the watching row, if any, that its values were written.
  void NoteWritten();

  // The pristine twin that reads this state's values instead of a state of
  // its own until either is written; set and cleared by TableModel only.
  friend class TableModel;
  TableModel* lazy_twin_ = nullptr;
  // The row of a store's cache that holds this state as it was read, and so
  // must be told when the state is written through any model that shares it
  // (TableModels' change tracking); set and cleared by the lists and models only.
  friend class TableModels;
  const TableModel* watcher_ = nullptr;
};

}  // namespace zin
