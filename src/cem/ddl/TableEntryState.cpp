/*
 * Holds one row's values, starting from each column kind's zero, and counts writes to key columns
 * of all rows in one process-wide counter, by which TableEnumerator notices a stale key index.
 */
#include "cem/ddl/TableEntryState.h"

#include <atomic>
#include <cmath>

namespace cem {

namespace {

std::atomic<std::uint64_t> key_edits{0};

}  // namespace

std::uint64_t TableEntryState::KeyEdits() { return key_edits.load(std::memory_order_relaxed); }

void TableEntryState::NoteKeyEdit() { key_edits.fetch_add(1, std::memory_order_relaxed); }

TableEntryState::TableEntryState(const TableDescriptor& table) : table_(&table) {
  values_.reserve(table.columns.size());
  for (const TableColumn& column : table.columns) values_.push_back(ZeroValue(column.kind));
}

void TableEntryState::SetValue(int index, ColumnValue value) {
  const TableColumn& column = table_->columns[static_cast<size_t>(index)];
  ZIN_ASSERT(HoldsKind(value, column.kind), "A column value of the wrong kind");
  if (column.whole_day) {
    double& days = std::get<double>(value);
    // Cuts the time of day: 45000.75 is stored as 45000.0.
    days = std::trunc(days);
  }
  values_[static_cast<size_t>(index)] = std::move(value);
  // Counted even when the key value stays the same.
  if (column.key_order > 0) NoteKeyEdit();
}

}  // namespace cem
