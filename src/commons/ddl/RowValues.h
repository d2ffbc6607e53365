// The packed column values of one row, shared between copies until written.
//
// A row's values live in one block: the numbers and dates of the row at
// fixed places, each in its own width (2, 4 or 8 bytes), then one bit per
// text column telling whether it holds any text, then one end offset per
// text that is not empty (16-bit while the row's texts are shorter than
// 64 KiB, 32-bit beyond), then those texts' bytes one after the other in
// column order. Empty texts, most of a typical row, cost one bit. A small
// header in front of the block counts its holders and keeps its sizes, so a
// holder is two pointers. A row so costs about its values' own size rather
// than a variant per column. Blocks are immutable while shared: `Share` lets a copy
// hold the same block, and the first write to either copies it first, so the
// pristine and the working twin of a row read from the database hold one
// block until one of them is changed. New rows share their table's empty
// block until written.
//
// `RowLayout` is the per-table map from columns to places, made once per
// table and kept for the process. A RowValues belongs to one thread at a
// time; layouts may be read from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "commons/ddl/TableDescriptor.h"

namespace zin {

class RowLayout {
 public:
  // The layout of `table`, made at the first call for it.
  static const RowLayout& Of(const TableDescriptor& table);

  struct Slot {
    ColumnKind kind;
    std::uint32_t place;  // byte offset of a number; index among the texts
  };
  const std::vector<Slot>& Slots() const { return slots_; }
  std::uint32_t FixedSize() const { return fixed_size_; }
  std::uint32_t TextCount() const { return text_count_; }
  // Bytes of the bit per text column, in whole 64-bit words.
  std::uint32_t BitmapSize() const { return (text_count_ + 63) / 64 * 8; }

  explicit RowLayout(const TableDescriptor& table);

 private:
  std::vector<Slot> slots_;
  std::uint32_t fixed_size_ = 0;
  std::uint32_t text_count_ = 0;
};

// Room for the blocks of many rows made one after the other, as a read of a
// whole table makes them: blocks are cut from large chunks instead of being
// allocated one by one, so that a row costs no allocation of its own and no
// allocator's header. A chunk is freed with the last of its blocks (or with
// the arena, when no block came from it), so rows outlive their arena; a
// chunk stays whole while any of its rows lives. One thread at a time; the
// blocks may be released on any.
class RowArena {
 public:
  RowArena() = default;
  RowArena(const RowArena&) = delete;
  RowArena& operator=(const RowArena&) = delete;
  ~RowArena();

  // Room for `bytes` bytes at a 4-byte boundary in a chunk, counted as one
  // block of it; nullptr for a size too large to be cut from a chunk.
  void* Take(std::size_t bytes);

 private:
  std::byte* chunk_ = nullptr;  // held: one count of its blocks
  std::size_t used_ = 0;
};

class RowValues {
 public:
  // The zero values of every column (empty texts, 0, 0.0).
  explicit RowValues(const RowLayout& layout);
  RowValues(const RowValues&) = delete;
  RowValues& operator=(const RowValues&) = delete;
  ~RowValues();

  // The block of a row's values: a header (holders, bytes in use and
  // allocated, texts present, end width) with the bytes behind it. Public
  // only so that the source's helpers can name it.
  struct Block;

  // Asks the processor to fetch the values' block ahead of a read.
  void Prefetch() const { __builtin_prefetch(block_); }

  ColumnValue Get(int index) const;
  // Column `index`, a text column, as a view valid until the next write.
  std::string_view Text(int index) const;
  // True when column `index` holds exactly `value` (of the column's kind).
  bool Holds(int index, const ColumnValue& value) const;
  // Stores `value`, which must be of the column's kind.
  void Set(int index, const ColumnValue& value);
  // Replaces every value at once with `values` (one per column, in column
  // order, each of its column's kind): one exact block, written once.
  void AssignAll(std::span<const ColumnValue> values);
  // The same with the texts given apart, by view, one entry per column: a
  // text column takes `texts[i]` (its entry of `values` is not looked at),
  // any other column `values[i]`. The texts are copied once, into the block.
  // With `arena`, the block is cut from it.
  void AssignAll(std::span<const ColumnValue> values, std::span<const std::string_view> texts,
                 RowArena* arena = nullptr);

  // Holds the same block as `other` (of the same layout), giving up its own.
  void Share(const RowValues& other);
  // True when every value is bit for bit the same as in `other`.
  bool SameBits(const RowValues& other) const;
  // Drops spare capacity left by writes.
  void Compact();

 private:
  std::uint32_t Width() const;
  std::byte* Bitmap() const;
  std::byte* Ends() const;
  std::byte* Texts() const;
  std::uint32_t TextsSize() const;
  bool Present(std::uint32_t text) const;
  // The number of non-empty texts before `text`.
  std::uint32_t Rank(std::uint32_t text) const;
  std::uint32_t EndAt(std::uint32_t entry) const;
  void SetEndAt(std::uint32_t entry, std::uint32_t end);
  // Makes the block this row's own, with room for `size` bytes.
  void Own(std::uint32_t size);
  void Widen();
  void SetText(std::uint32_t text, std::string_view value);
  // AssignAll with the text of column i given by text_of(i).
  template <class TextOf>
  void AssignWith(std::span<const ColumnValue> values, TextOf text_of, RowArena* arena);

  const RowLayout* layout_;
  Block* block_;  // held: one count of its holders
};

}  // namespace zin
