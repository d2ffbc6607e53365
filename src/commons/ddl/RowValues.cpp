#include "commons/ddl/RowValues.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>

#include "rtl/Exceptions.h"

namespace zin {

namespace {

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

}  // namespace

struct RowValues::Block {
  std::atomic<std::uint32_t> refs{1};
  std::uint32_t size = 0;      // bytes in use
  std::uint32_t capacity = 0;  // bytes allocated behind the header
  std::uint32_t present = 0;   // texts that are not empty
  bool wide = false;           // 32-bit text ends
  bool pooled = false;         // cut from a RowArena's chunk

  std::byte* Data() { return reinterpret_cast<std::byte*>(this + 1); }
};

namespace {

using Block = RowValues::Block;

// A block with room for `capacity` bytes, held once; the bytes are not set.
// A block is raw storage with its header in front, so that a row's values
// are one allocation; Release frees it with its last holder.
Block* NewBlock(std::uint32_t capacity) {
  void* memory = std::malloc(sizeof(Block) + capacity);
  if (memory == nullptr) throw std::bad_alloc();
  Block* block = ::new (memory) Block;
  block->capacity = capacity;
  return block;
}

// A RowArena's chunk: this many bytes at a boundary of as many, mapped on
// its own, so that a block finds its chunk's count by its address and a
// freed chunk leaves no gap in the heap. The count of the blocks cut from it
// (and one more while its arena still cuts from it) is at its start.
constexpr std::size_t kChunkSize = std::size_t{1} << 18;
constexpr std::size_t kChunkHead = 8;
static_assert(sizeof(std::atomic<std::uint32_t>) <= kChunkHead);

std::atomic<std::uint32_t>& ChunkBlocks(void* inside) {
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(inside) & ~(kChunkSize - 1);
  return *reinterpret_cast<std::atomic<std::uint32_t>*>(base);
}

// A new chunk: twice its size mapped, then all but an aligned chunk given back.
void* MapChunk() {
  void* mapped =
      mmap(nullptr, 2 * kChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t chunk = (start + kChunkSize - 1) & ~(kChunkSize - 1);
  if (chunk > start) munmap(mapped, chunk - start);
  const std::uintptr_t end = start + 2 * kChunkSize;
  if (end > chunk + kChunkSize)
    munmap(reinterpret_cast<void*>(chunk + kChunkSize), end - chunk - kChunkSize);
  // The chunk is about to be filled from end to end: its pages are faulted
  // in by one call rather than one fault each (advice a kernel may ignore).
  madvise(reinterpret_cast<void*>(chunk), kChunkSize, MADV_POPULATE_WRITE);
  return reinterpret_cast<void*>(chunk);
}

// Gives up the count held for a block cut from the chunk around `inside` (or
// its arena's hold), freeing the chunk with the last.
void DropChunkBlock(void* inside) {
  std::atomic<std::uint32_t>& blocks = ChunkBlocks(inside);
  if (blocks.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  blocks.~atomic();
  munmap(&blocks, kChunkSize);
}

void Release(Block* block) {
  if (block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const bool pooled = block->pooled;
  block->~Block();
  if (pooled) {
    DropChunkBlock(block);
  } else {
    std::free(block);
  }
}

// A copy of the bytes in use of `from` (with its size, text count and width)
// in a new block with room for `capacity` bytes.
Block* CopyOf(Block& from, std::uint32_t capacity) {
  Block* block = NewBlock(capacity);
  block->size = from.size;
  block->present = from.present;
  block->wide = from.wide;
  std::memcpy(block->Data(), from.Data(), from.size);
  return block;
}

}  // namespace

RowArena::~RowArena() {
  if (chunk_ != nullptr) DropChunkBlock(chunk_);
}

void* RowArena::Take(std::size_t bytes) {
  bytes = (bytes + 3) / 4 * 4;
  if (bytes > (kChunkSize - kChunkHead) / 8) return nullptr;
  if (chunk_ == nullptr || used_ + bytes > kChunkSize) {
    void* memory = MapChunk();
    if (chunk_ != nullptr) DropChunkBlock(chunk_);
    chunk_ = static_cast<std::byte*>(memory);
    ::new (memory) std::atomic<std::uint32_t>(1);  // the arena's own hold
    used_ = kChunkHead;
  }
  ChunkBlocks(chunk_).fetch_add(1, std::memory_order_relaxed);
  void* room = chunk_ + used_;
  used_ += bytes;
  return room;
}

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

const RowLayout& RowLayout::Of(const TableDescriptor& table) {
  // Every new row asks for its table's layout: the last one this thread
  // found answers without the lock and the lookup (layouts live as long as
  // the process, so the remembered one stays valid).
  thread_local const TableDescriptor* last_table = nullptr;
  thread_local const RowLayout* last_layout = nullptr;
  if (&table == last_table) return *last_layout;
  static std::mutex mutex;
  static std::map<const TableDescriptor*, std::unique_ptr<RowLayout>> layouts;
  const std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<RowLayout>& layout = layouts[&table];
  if (!layout) layout = std::make_unique<RowLayout>(table);
  last_table = &table;
  last_layout = layout.get();
  return *layout;
}

RowValues::RowValues(const RowLayout& layout) : layout_(&layout) {
  // The zero block this thread took last, as for the layouts: zero blocks
  // are never freed, so the remembered one stays valid.
  thread_local const RowLayout* last_layout = nullptr;
  thread_local Block* last_zero = nullptr;
  if (&layout == last_layout) {
    last_zero->refs.fetch_add(1, std::memory_order_relaxed);
    block_ = last_zero;
    return;
  }
  static std::mutex mutex;
  // Kept for the process and never destroyed: rows held by other static
  // objects may still release their share of a zero block at exit, and the
  // blocks stay reachable for the leak check.
  static auto* const zero_blocks = new std::map<const RowLayout*, Block*>();
  const std::lock_guard<std::mutex> lock(mutex);
  Block*& zero = (*zero_blocks)[&layout];
  if (zero == nullptr) {
    // The empty block every new row of a table shares until written: zero
    // bytes are 0, 0.0 and a zero currency; no text is present.
    const std::uint32_t size = layout.FixedSize() + layout.BitmapSize();
    zero = NewBlock(size);
    zero->size = size;
    std::memset(zero->Data(), 0, size);
  }
  zero->refs.fetch_add(1, std::memory_order_relaxed);
  block_ = zero;
  last_layout = &layout;
  last_zero = zero;
}

RowValues::~RowValues() { Release(block_); }

std::uint32_t RowValues::Width() const { return block_->wide ? 4 : 2; }

std::byte* RowValues::Bitmap() const { return block_->Data() + layout_->FixedSize(); }

std::byte* RowValues::Ends() const { return Bitmap() + layout_->BitmapSize(); }

std::byte* RowValues::Texts() const { return Ends() + block_->present * Width(); }

std::uint32_t RowValues::TextsSize() const {
  return block_->size - layout_->FixedSize() - layout_->BitmapSize() - block_->present * Width();
}

bool RowValues::Present(std::uint32_t text) const {
  return (Load<std::uint64_t>(Bitmap() + 8 * (text / 64)) >> (text % 64) & 1) != 0;
}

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
  return block_->wide ? Load<std::uint32_t>(Ends() + 4 * entry)
                      : Load<std::uint16_t>(Ends() + 2 * entry);
}

void RowValues::SetEndAt(std::uint32_t entry, std::uint32_t end) {
  if (block_->wide) {
    Store<std::uint32_t>(Ends() + 4 * entry, end);
  } else {
    Store<std::uint16_t>(Ends() + 2 * entry, static_cast<std::uint16_t>(end));
  }
}

std::string_view RowValues::Text(int index) const {
  const std::uint32_t text = layout_->Slots()[static_cast<std::size_t>(index)].place;
  if (!Present(text)) return {};
  const std::uint32_t entry = Rank(text);
  const std::uint32_t start = entry == 0 ? 0 : EndAt(entry - 1);
  return {reinterpret_cast<const char*>(Texts() + start), EndAt(entry) - start};
}

ColumnValue RowValues::Get(int index) const {
  const RowLayout::Slot& slot = layout_->Slots()[static_cast<std::size_t>(index)];
  const std::byte* data = block_->Data() + slot.place;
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
  const std::byte* data = block_->Data() + slot.place;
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

void RowValues::Own(std::uint32_t size) {
  size = std::max(size, block_->size);
  const bool shared = block_->refs.load(std::memory_order_acquire) > 1;
  if (!shared && size <= block_->capacity) return;
  // Growing leaves spare room for the next writes (rows are filled column by
  // column); a copy made only to stop sharing is exact.
  const std::uint32_t capacity = size <= block_->capacity ? size : size + size / 2;
  Block* block = CopyOf(*block_, capacity);
  Release(block_);
  block_ = block;
}

void RowValues::Widen() {
  const std::uint32_t head = layout_->FixedSize() + layout_->BitmapSize();
  const std::uint32_t texts = TextsSize();
  const std::uint32_t present = block_->present;
  const std::uint32_t size = head + 4 * present + texts;
  Block* block = NewBlock(size);
  block->size = size;
  block->present = present;
  block->wide = true;
  std::memcpy(block->Data(), block_->Data(), head);
  for (std::uint32_t i = 0; i < present; ++i)
    Store<std::uint32_t>(block->Data() + head + 4 * i, EndAt(i));
  std::memcpy(block->Data() + head + 4 * present, Texts(), texts);
  Release(block_);
  block_ = block;
}

void RowValues::SetText(std::uint32_t text, std::string_view value) {
  const bool was_present = Present(text);
  const std::uint32_t entry = Rank(text);
  const std::uint32_t start = entry == 0 ? 0 : EndAt(entry - 1);
  const std::uint32_t old_length = was_present ? EndAt(entry) - start : 0;
  if (old_length == value.size() && std::memcmp(Texts() + start, value.data(), value.size()) == 0) {
    return;  // unchanged: a shared block stays shared
  }
  if (value.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw rtl::EInvalidOperation("A text too long for one row");
  }
  const std::uint32_t length = static_cast<std::uint32_t>(value.size());
  const bool present = length > 0;
  if (!block_->wide &&
      TextsSize() - old_length + length > std::numeric_limits<std::uint16_t>::max()) {
    Widen();
  }
  const std::uint32_t width = Width();
  const std::uint32_t texts = TextsSize();
  const std::uint32_t new_size =
      block_->size - old_length + length + (present ? width : 0) - (was_present ? width : 0);
  Own(new_size);
  std::byte* const ends = Ends();
  std::byte* const bits = Bitmap() + 8 * (text / 64);
  const std::uint64_t bit = std::uint64_t{1} << (text % 64);
  if (!was_present) {
    // A new end entry: everything behind it moves up by one entry.
    std::memmove(ends + (entry + 1) * width, ends + entry * width,
                 (block_->present - entry) * width + texts);
    ++block_->present;
    Store(bits, Load<std::uint64_t>(bits) | bit);
    SetEndAt(entry, start);
  }
  // The text's bytes, then the ends of this text and every later one.
  std::byte* const base = Texts();
  std::memmove(base + start + length, base + start + old_length, texts - start - old_length);
  std::memcpy(base + start, value.data(), length);
  for (std::uint32_t i = entry; i < block_->present; ++i)
    SetEndAt(i, EndAt(i) - old_length + length);
  if (!present) {
    // The empty text gives its end entry up.
    std::memmove(ends + entry * width, ends + (entry + 1) * width,
                 (block_->present - entry - 1) * width + texts - old_length);
    --block_->present;
    Store(bits, Load<std::uint64_t>(bits) & ~bit);
  }
  block_->size = new_size;
}

void RowValues::Set(int index, const ColumnValue& value) {
  const RowLayout::Slot& slot = layout_->Slots()[static_cast<std::size_t>(index)];
  if (slot.kind == ColumnKind::kText) {
    SetText(slot.place, std::get<std::string>(value));
    return;
  }
  if (Holds(index, value)) return;  // unchanged: a shared block stays shared
  Own(block_->size);
  std::byte* data = block_->Data() + slot.place;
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

template <class TextOf>
void RowValues::AssignWith(std::span<const ColumnValue> values, TextOf text_of, RowArena* arena) {
  const std::vector<RowLayout::Slot>& slots = layout_->Slots();
  ZIN_ASSERT(values.size() == slots.size(), "Row values of the wrong number of columns");
  std::uint64_t texts = 0;
  std::uint32_t present = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].kind != ColumnKind::kText) continue;
    const std::size_t length = text_of(i).size();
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
  void* room = arena != nullptr ? arena->Take(sizeof(Block) + size) : nullptr;
  std::unique_ptr<Block, void (*)(Block*)> made(
      room != nullptr ? ::new (room) Block : NewBlock(size), &Release);
  if (room != nullptr) {
    made->capacity = size;
    made->pooled = true;
  }
  Block* const block = made.get();
  std::byte* const bitmap = block->Data() + layout_->FixedSize();
  std::memset(bitmap, 0, layout_->BitmapSize());
  std::byte* const ends = bitmap + layout_->BitmapSize();
  std::byte* const bytes = ends + present * width;
  std::uint32_t entry = 0;
  std::uint32_t end = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const RowLayout::Slot& slot = slots[i];
    std::byte* const data = block->Data() + slot.place;
    switch (slot.kind) {
      case ColumnKind::kText: {
        const std::string_view text = text_of(i);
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
  block->size = size;
  block->present = present;
  block->wide = wide;
  Release(block_);
  block_ = made.release();
}

void RowValues::AssignAll(std::span<const ColumnValue> values) {
  AssignWith(
      values,
      [values](std::size_t i) -> std::string_view { return std::get<std::string>(values[i]); },
      nullptr);
}

void RowValues::AssignAll(std::span<const ColumnValue> values,
                          std::span<const std::string_view> texts, RowArena* arena) {
  ZIN_ASSERT(texts.size() == values.size(), "Row texts of the wrong number of columns");
  AssignWith(
      values, [texts](std::size_t i) { return texts[i]; }, arena);
}

void RowValues::Share(const RowValues& other) {
  ZIN_ASSERT(layout_ == other.layout_, "Row values of another table shared");
  if (block_ == other.block_) return;
  other.block_->refs.fetch_add(1, std::memory_order_relaxed);
  Release(block_);
  block_ = other.block_;
}

bool RowValues::SameBits(const RowValues& other) const {
  const Block& mine = *block_;
  const Block& theirs = *other.block_;
  if (layout_ != other.layout_ || mine.size != theirs.size || mine.wide != theirs.wide ||
      mine.present != theirs.present) {
    return false;
  }
  return block_ == other.block_ ||
         std::memcmp(block_->Data(), other.block_->Data(), mine.size) == 0;
}

void RowValues::Compact() {
  if (block_->capacity == block_->size || block_->refs.load(std::memory_order_acquire) > 1) return;
  Block* block = CopyOf(*block_, block_->size);
  Release(block_);
  block_ = block;
}

}  // namespace zin
