/*
 * Writes to a row's packed values follow one order here: check the kinds and truncate whole-day
 * dates, detach a pristine twin still reading this state, store, then advance the key stamp if a
 * key column was stored and tell the watching row. A value refused by the checks thus leaves state
 * and twin as they were. Sharing a block skips the steps it does not need.
 */
#include "commons/ddl/TableEntryState.h"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include "commons/ddl/TableModel.h"

namespace zin {

namespace {

// Relaxed order is enough for a bare counter: it publishes no other data between threads.
std::atomic<std::uint64_t> key_edits{0};

}  // namespace

std::uint64_t TableEntryState::KeyEdits() { return key_edits.load(std::memory_order_relaxed); }

void TableEntryState::NoteKeyEdit() { key_edits.fetch_add(1, std::memory_order_relaxed); }

TableEntryState::TableEntryState(const TableDescriptor& table)
    : table_(&table), values_(RowLayout::Of(table)) {}

void TableEntryState::ThrowBadIndex(int index) {
  throw std::out_of_range("column index " + std::to_string(index) + " out of range");
}

// Null when no twin borrows this state.
std::shared_ptr<TableEntryState> TableEntryState::SeparateTwin() {
  if (lazy_twin_ == nullptr) return nullptr;
  return lazy_twin_->TakeOwnState();
}

void TableEntryState::SetValue(int index, ColumnValue value) {
  const TableColumn& column = table_->columns[static_cast<size_t>(CheckedIndex(index))];
  ZIN_ASSERT(HoldsKind(value, column.kind), "A column value of the wrong kind");
  if (column.whole_day) {
    double& days = std::get<double>(value);
    days = std::trunc(days);
  }
  // Held to the end of the function: the twin's hold may be the last one, and dropping it earlier
  // would destroy this state during its own write.
  const std::shared_ptr<TableEntryState> kept = SeparateTwin();
  values_.Set(index, value);
  if (column.key_order > 0) NoteKeyEdit();
  NoteWritten();
}

void TableEntryState::NoteWritten() {
  if (watcher_ != nullptr) watcher_->NoteWritten();
}

void TableEntryState::ShareValuesIfSame(TableEntryState& other) {
  if (other.table_ != table_) return;
  // The spare room of a freshly filled row is given back before it is shared.
  other.values_.Compact();
  // No value changes, so neither the watcher nor the key stamp is touched.
  if (values_.SameBits(other.values_)) values_.Share(other.values_);
}

void TableEntryState::ShareValues(const TableEntryState& other) {
  ZIN_ASSERT(other.table_ == table_, "An entry state of another table shared");
  const std::shared_ptr<TableEntryState> kept = SeparateTwin();
  values_.Share(other.values_);
  NoteWritten();
}

bool TableEntryState::PrepareValues(std::span<ColumnValue> values, bool texts_apart) const {
  ZIN_ASSERT(values.size() == table_->columns.size(), "Row values of the wrong number of columns");
  bool key = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TableColumn& column = table_->columns[i];
    // With texts apart, a text column's entry may hold any alternative, as it is never read.
    ZIN_ASSERT(
        (texts_apart && column.kind == ColumnKind::kText) || HoldsKind(values[i], column.kind),
        "A column value of the wrong kind");
    if (column.whole_day) {
      double& days = std::get<double>(values[i]);
      days = std::trunc(days);
    }
    // Depends on the columns alone, so rewriting an equal key also counts as an edit.
    key = key || column.key_order > 0;
  }
  return key;
}

void TableEntryState::AssignValues(std::span<ColumnValue> values) {
  const bool key = PrepareValues(values, false);
  const std::shared_ptr<TableEntryState> kept = SeparateTwin();
  values_.AssignAll(values);
  if (key) NoteKeyEdit();
  NoteWritten();
}

void TableEntryState::AssignValues(std::span<ColumnValue> values,
                                   std::span<const std::string_view> texts, RowArena* arena) {
  // Runs before the twin is separated, since it may raise.
  const bool key = PrepareValues(values, true);
  const std::shared_ptr<TableEntryState> kept = SeparateTwin();
  values_.AssignAll(values, texts, arena);
  if (key) NoteKeyEdit();
  NoteWritten();
}

}  // namespace zin
