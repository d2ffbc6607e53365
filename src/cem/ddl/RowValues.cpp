/*
 * Packs the column values of one table row into a single byte block that rows share until one of
 * them writes. The block holds the fixed-size columns, a bitmap of the non-empty texts, one end
 * offset per non-empty text, then the texts' bytes back to back. RowLayout gives each column its
 * place there and is made once per table. Reading a text goes through the bitmap and the end
 * offsets; setting a single column compares first, then calls Own for a private block that is
 * large enough.
 */
#include "cem/ddl/RowValues.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Bytes taken in the fixed part; 0 marks a text. The default covers 64-bit integers, raw currency
// and the kinds kept as double, so a kind of another size needs its own case.
std::uint32_t Width(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kText:
      return 0;
    case ColumnKind::kInt16:
      return 2;
    case ColumnKind::kInt32:
      return 4;
    default:
      return 8;
  }
}

// Goes through memcpy because fixed columns are packed without padding: an int32 after an int16
// starts at byte 2, where a direct typed read would be misaligned.
template <class T>
T Load(const std::byte* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

template <class T>
void Store(std::byte* data, T value) {
  std::memcpy(data, &value, sizeof value);
}

// The bytes are left uninitialised, so the caller must fill them before they are read or compared.
// A size of 0 still gets one byte.
std::shared_ptr<std::byte[]> NewBlock(std::uint32_t size) {
  return std::make_shared_for_overwrite<std::byte[]>(std::max<std::uint32_t>(size, 1));
}

// The empty block every new row of a table shares until written.
struct ZeroBlock {
  std::shared_ptr<std::byte[]> block;
  std::uint32_t size;
};

}  // namespace

// A slot's place is a byte offset for a fixed column but a running number for a text. Columns
// int16, text, int32 get places 0, 0 and 2, and the fixed size ends at 6.
RowLayout::RowLayout(const TableDescriptor& table) {
  slots_.reserve(table.columns.size());
  for (const TableColumn& column : table.columns) {
    const std::uint32_t width = Width(column.kind);
    if (width == 0) {
      slots_.push_back({column.kind, text_count_++});
    } else {
      slots_.push_back({column.kind, fixed_size_});
      fixed_size_ += width;
    }
  }
}

// Keyed by the descriptor's address, which must therefore stay the same and alive. Entries are
// never removed and sit behind unique_ptr, so the returned reference stays valid while the map
// grows.
const RowLayout& RowLayout::Of(const TableDescriptor& table) {
  static std::mutex mutex;
  static std::map<const TableDescriptor*, std::unique_ptr<RowLayout>> layouts;
  const std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<RowLayout>& layout = layouts[&table];
  if (!layout) layout = std::make_unique<RowLayout>(table);
  return *layout;
}

// The map keeps its own reference to the zero block, so use_count is at least 2 here and the first
// changing write copies the block instead of altering the zeros other rows see.
RowValues::RowValues(const RowLayout& layout) : layout_(&layout) {
  static std::mutex mutex;
  static std::map<const RowLayout*, ZeroBlock> zero_blocks;
  const std::lock_guard<std::mutex> lock(mutex);
  ZeroBlock& zero = zero_blocks[&layout];
  if (!zero.block) {
    // Zero bytes are 0, 0.0 and a zero currency; no text is present.
    zero.size = layout.FixedSize() + layout.BitmapSize();
    zero.block = NewBlock(zero.size);
    std::memset(zero.block.get(), 0, std::max<std::uint32_t>(zero.size, 1));
  }
  block_ = zero.block;
  size_ = zero.size;
  capacity_ = zero.size;
}

// Text 70 is bit 6 of the second word: 70 / 64 = 1 and 70 % 64 = 6.
bool RowValues::Present(std::uint32_t text) const {
  return (Load<std::uint64_t>(Bitmap() + 8 * (text / 64)) >> (text % 64) & 1) != 0;
}

// Counts the present texts before this one, which is its index among the end entries. With texts 0
// and 2 present the word is binary 101; for text 2 the mask is 011, so the rank is 1. For an
// absent text it is the index where SetText inserts the entry.
std::uint32_t RowValues::Rank(std::uint32_t text) const {
  std::uint32_t rank = 0;
  for (std::uint32_t word = 0; word < text / 64; ++word) {
    rank += static_cast<std::uint32_t>(std::popcount(Load<std::uint64_t>(Bitmap() + 8 * word)));
  }
  const std::uint64_t below = (std::uint64_t{1} << (text % 64)) - 1;
  return rank + static_cast<std::uint32_t>(
                    std::popcount(Load<std::uint64_t>(Bitmap() + 8 * (text / 64)) & below));
}

std::uint32_t RowValues::EndAt(std::uint32_t entry) const {
  return wide_ ? Load<std::uint32_t>(Ends() + 4 * entry) : Load<std::uint16_t>(Ends() + 2 * entry);
}

void RowValues::SetEndAt(std::uint32_t entry, std::uint32_t end) {
  if (wide_) {
    Store<std::uint32_t>(Ends() + 4 * entry, end);
  } else {
    Store<std::uint16_t>(Ends() + 2 * entry, static_cast<std::uint16_t>(end));
  }
}

// Each entry holds where a text ends, so a text starts where the one before ends: ends 3 and 8
// give the second text start 3 and length 5. The view points into the block and must not be kept
// across a write.
std::string_view RowValues::Text(int index) const {
  const std::uint32_t text = layout_->Slots()[static_cast<std::size_t>(index)].place;
  if (!Present(text)) return {};
  const std::uint32_t entry = Rank(text);
  const std::uint32_t start = entry == 0 ? 0 : EndAt(entry - 1);
  return {reinterpret_cast<const char*>(Texts() + start), EndAt(entry) - start};
}

ColumnValue RowValues::Get(int index) const {
  const RowLayout::Slot& slot = layout_->Slots()[static_cast<std::size_t>(index)];
  const std::byte* data = block_.get() + slot.place;
  switch (slot.kind) {
    case ColumnKind::kText:
      return ColumnValue(std::in_place_type<std::string>, Text(index));
    case ColumnKind::kInt16:
      return Load<std::int16_t>(data);
    case ColumnKind::kInt32:
      return Load<std::int32_t>(data);
    case ColumnKind::kInt64:
      return Load<std::int64_t>(data);
    case ColumnKind::kCurrency:
      return rtl::Currency::FromRaw(Load<std::int64_t>(data));
    default:
      return Load<double>(data);
  }
}

bool RowValues::Holds(int index, const ColumnValue& value) const {
  const RowLayout::Slot& slot = layout_->Slots()[static_cast<std::size_t>(index)];
  const std::byte* data = block_.get() + slot.place;
  switch (slot.kind) {
    case ColumnKind::kText: {
      const auto* text = std::get_if<std::string>(&value);
      return text != nullptr && Text(index) == *text;
    }
    case ColumnKind::kInt16: {
      const auto* number = std::get_if<std::int16_t>(&value);
      return number != nullptr && Load<std::int16_t>(data) == *number;
    }
    case ColumnKind::kInt32: {
      const auto* number = std::get_if<std::int32_t>(&value);
      return number != nullptr && Load<std::int32_t>(data) == *number;
    }
    case ColumnKind::kInt64: {
      const auto* number = std::get_if<std::int64_t>(&value);
      return number != nullptr && Load<std::int64_t>(data) == *number;
    }
    case ColumnKind::kCurrency: {
      const auto* money = std::get_if<rtl::Currency>(&value);
      return money != nullptr && Load<std::int64_t>(data) == money->Raw();
    }
    default: {
      const auto* number = std::get_if<double>(&value);
      return number != nullptr && Load<double>(data) == *number;
    }
  }
}

// Makes the block private and at least `size` bytes large, keeping the first size_ bytes; the
// caller updates size_. Asking for 60 bytes with a capacity of 40 allocates 90.
void RowValues::Own(std::uint32_t size) {
  size = std::max(size, size_);
  const bool shared = block_.use_count() > 1;
  if (!shared && size <= capacity_) return;
  // Growing leaves spare room for the next writes (rows are filled column by
  // column); a copy made only to stop sharing is exact.
  const std::uint32_t capacity = size <= capacity_ ? size : size + size / 2;
  std::shared_ptr<std::byte[]> block = NewBlock(capacity);
  std::memcpy(block.get(), block_.get(), size_);
  block_ = std::move(block);
  capacity_ = capacity;
}

// Rewrites the end entries from two to four bytes each. EndAt must still read the old entries
// during the loop, so wide_ changes last.
void RowValues::Widen() {
  const std::uint32_t head = layout_->FixedSize() + layout_->BitmapSize();
  const std::uint32_t texts = TextsSize();
  const std::uint32_t size = head + 4 * present_ + texts;
  std::shared_ptr<std::byte[]> block = NewBlock(size);
  std::memcpy(block.get(), block_.get(), head);
  for (std::uint32_t i = 0; i < present_; ++i) Store<std::uint32_t>(block.get() + head + 4 * i, EndAt(i));
  std::memcpy(block.get() + head + 4 * present_, Texts(), texts);
  block_ = std::move(block);
  size_ = size;
  capacity_ = size;
  wide_ = true;
}

// Opens an entry if the text was absent, shifts the bytes behind it, corrects the later ends, and
// drops the entry if the new text is empty. Setting the first of "ab", "cde" to "wxyz" turns the
// ends 2, 5 into 4, 7.
void RowValues::SetText(std::uint32_t text, std::string_view value) {
  const bool was_present = Present(text);
  const std::uint32_t entry = Rank(text);
  const std::uint32_t start = entry == 0 ? 0 : EndAt(entry - 1);
  const std::uint32_t old_length = was_present ? EndAt(entry) - start : 0;
  if (old_length == value.size() &&
      std::memcmp(Texts() + start, value.data(), value.size()) == 0) {
    return;  // unchanged: a shared block stays shared
  }
  if (value.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw rtl::EInvalidOperation("A text too long for one row");
  }
  const std::uint32_t length = static_cast<std::uint32_t>(value.size());
  const bool present = length > 0;
  // Two-byte ends reach 65535; replacing 10 bytes by 20 in a total of 65530 would give 65540.
  // Widening changes the entry width and size_, so it must come before both are read below.
  if (!wide_ && TextsSize() - old_length + length > std::numeric_limits<std::uint16_t>::max()) {
    Widen();
  }
  const std::uint32_t width = Width();
  const std::uint32_t texts = TextsSize();
  const std::uint32_t new_size = size_ - old_length + length +
                                 (present ? width : 0) - (was_present ? width : 0);
  // Own may replace the block, so pointers into it are taken only afterwards. When the row shrinks
  // it still keeps all old bytes, which the moves below read.
  Own(new_size);
  std::byte* const ends = Ends();
  std::byte* const bits = Bitmap() + 8 * (text / 64);
  const std::uint64_t bit = std::uint64_t{1} << (text % 64);
  if (!was_present) {
    // A new end entry: everything behind it moves up by one entry.
    std::memmove(ends + (entry + 1) * width, ends + entry * width,
                 (present_ - entry) * width + texts);
    ++present_;
    Store(bits, Load<std::uint64_t>(bits) | bit);
    // The new entry starts as a zero-length text, so the replacement below treats it like a
    // present one with old_length 0.
    SetEndAt(entry, start);
  }
  // The text's bytes, then the ends of this text and every later one.
  std::byte* const base = Texts();
  std::memmove(base + start + length, base + start + old_length, texts - start - old_length);
  std::memcpy(base + start, value.data(), length);
  for (std::uint32_t i = entry; i < present_; ++i) SetEndAt(i, EndAt(i) - old_length + length);
  if (!present) {
    // The empty text gives its end entry up.
    std::memmove(ends + entry * width, ends + (entry + 1) * width,
                 (present_ - entry - 1) * width + texts - old_length);
    --present_;
    Store(bits, Load<std::uint64_t>(bits) & ~bit);
  }
  size_ = new_size;
}

void RowValues::Set(int index, const ColumnValue& value) {
  const RowLayout::Slot& slot = layout_->Slots()[static_cast<std::size_t>(index)];
  if (slot.kind == ColumnKind::kText) {
    SetText(slot.place, std::get<std::string>(value));
    return;
  }
  if (Holds(index, value)) return;  // unchanged: a shared block stays shared
  Own(size_);
  std::byte* data = block_.get() + slot.place;
  switch (slot.kind) {
    case ColumnKind::kInt16:
      Store(data, std::get<std::int16_t>(value));
      break;
    case ColumnKind::kInt32:
      Store(data, std::get<std::int32_t>(value));
      break;
    case ColumnKind::kInt64:
      Store(data, std::get<std::int64_t>(value));
      break;
    case ColumnKind::kCurrency:
      Store(data, std::get<rtl::Currency>(value).Raw());
      break;
    default:
      Store(data, std::get<double>(value));
      break;
  }
}

// Measures the texts first, then fills a fresh block of the exact size. Members change only at the
// end, so a value of the wrong kind, on which std::get throws, leaves the row as it was.
void RowValues::AssignAll(std::span<const ColumnValue> values) {
  const std::vector<RowLayout::Slot>& slots = layout_->Slots();
  ZIN_ASSERT(values.size() == slots.size(), "Row values of the wrong number of columns");
  std::uint64_t texts = 0;
  std::uint32_t present = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].kind != ColumnKind::kText) continue;
    const std::size_t length = std::get<std::string>(values[i]).size();
    texts += length;
    present += length > 0 ? 1 : 0;
  }
  if (texts > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw rtl::EInvalidOperation("A text too long for one row");
  }
  const bool wide = texts > std::numeric_limits<std::uint16_t>::max();
  const std::uint32_t width = wide ? 4 : 2;
  const std::uint32_t head = layout_->FixedSize() + layout_->BitmapSize();
  const std::uint32_t size = head + present * width + static_cast<std::uint32_t>(texts);
  std::shared_ptr<std::byte[]> block = NewBlock(size);
  std::byte* const bitmap = block.get() + layout_->FixedSize();
  // Only the bitmap needs clearing: the loop fills the fixed columns, which lie without gaps, and
  // the ends and text bytes.
  std::memset(bitmap, 0, layout_->BitmapSize());
  std::byte* const ends = bitmap + layout_->BitmapSize();
  std::byte* const bytes = ends + present * width;
  std::uint32_t entry = 0;
  std::uint32_t end = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const RowLayout::Slot& slot = slots[i];
    std::byte* const data = block.get() + slot.place;
    switch (slot.kind) {
      case ColumnKind::kText: {
        const std::string& text = std::get<std::string>(values[i]);
        if (text.empty()) break;
        std::byte* const bits = bitmap + 8 * (slot.place / 64);
        Store(bits, Load<std::uint64_t>(bits) | std::uint64_t{1} << (slot.place % 64));
        std::memcpy(bytes + end, text.data(), text.size());
        end += static_cast<std::uint32_t>(text.size());
        if (wide) {
          Store<std::uint32_t>(ends + 4 * entry, end);
        } else {
          Store<std::uint16_t>(ends + 2 * entry, static_cast<std::uint16_t>(end));
        }
        ++entry;
        break;
      }
      case ColumnKind::kInt16:
        Store(data, std::get<std::int16_t>(values[i]));
        break;
      case ColumnKind::kInt32:
        Store(data, std::get<std::int32_t>(values[i]));
        break;
      case ColumnKind::kInt64:
        Store(data, std::get<std::int64_t>(values[i]));
        break;
      case ColumnKind::kCurrency:
        Store(data, std::get<rtl::Currency>(values[i]).Raw());
        break;
      default:
        Store(data, std::get<double>(values[i]));
        break;
    }
  }
  block_ = std::move(block);
  size_ = size;
  capacity_ = size;
  present_ = present;
  wide_ = wide;
}

void RowValues::Share(const RowValues& other) {
  ZIN_ASSERT(layout_ == other.layout_, "Row values of another table shared");
  block_ = other.block_;
  size_ = other.size_;
  capacity_ = other.capacity_;
  present_ = other.present_;
  wide_ = other.wide_;
}

// False does not prove different values: a row widened by SetText keeps four-byte ends after its
// texts shrink, while AssignAll would choose two-byte ones.
bool RowValues::SameBits(const RowValues& other) const {
  if (layout_ != other.layout_ || size_ != other.size_ || wide_ != other.wide_ ||
      present_ != other.present_) {
    return false;
  }
  return block_ == other.block_ || std::memcmp(block_.get(), other.block_.get(), size_) == 0;
}

// Drops the spare room left by Own. A shared block is left alone, since a private copy would add
// memory instead of freeing it.
void RowValues::Compact() {
  if (capacity_ == size_ || block_.use_count() > 1) return;
  std::shared_ptr<std::byte[]> block = NewBlock(size_);
  std::memcpy(block.get(), block_.get(), size_);
  block_ = std::move(block);
  capacity_ = size_;
}

}  // namespace cem
