#include "cem/ddl/RowValues.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "rtl/Exceptions.h"

namespace cem {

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

std::shared_ptr<std::byte[]> NewBlock(std::uint32_t size) {
  return std::make_shared_for_overwrite<std::byte[]>(std::max<std::uint32_t>(size, 1));
}

// The empty block every new row of a table shares until written.
struct ZeroBlock {
  std::shared_ptr<std::byte[]> block;
  std::uint32_t size;
};

}  // namespace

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
  static std::mutex mutex;
  static std::map<const TableDescriptor*, std::unique_ptr<RowLayout>> layouts;
  const std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<RowLayout>& layout = layouts[&table];
  if (!layout) layout = std::make_unique<RowLayout>(table);
  return *layout;
}

RowValues::RowValues(const RowLayout& layout) : layout_(&layout) {
  static std::mutex mutex;
  static std::map<const RowLayout*, ZeroBlock> zero_blocks;
  const std::lock_guard<std::mutex> lock(mutex);
  ZeroBlock& zero = zero_blocks[&layout];
  if (!zero.block) {
    // Zero bytes are 0, 0.0 and a zero currency; every text ends at 0.
    zero.size = layout.FixedSize() + layout.TextCount() * 2;
    zero.block = NewBlock(zero.size);
    std::memset(zero.block.get(), 0, std::max<std::uint32_t>(zero.size, 1));
  }
  block_ = zero.block;
  size_ = zero.size;
  capacity_ = zero.size;
}

std::uint32_t RowValues::TextEnd(std::uint32_t text) const {
  const std::byte* ends = block_.get() + layout_->FixedSize();
  return wide_ ? Load<std::uint32_t>(ends + 4 * text) : Load<std::uint16_t>(ends + 2 * text);
}

std::uint32_t RowValues::TextStart(std::uint32_t text) const {
  return text == 0 ? 0 : TextEnd(text - 1);
}

void RowValues::SetTextEnd(std::uint32_t text, std::uint32_t end) {
  std::byte* ends = block_.get() + layout_->FixedSize();
  if (wide_) {
    Store<std::uint32_t>(ends + 4 * text, end);
  } else {
    Store<std::uint16_t>(ends + 2 * text, static_cast<std::uint16_t>(end));
  }
}

std::string_view RowValues::Text(int index) const {
  const std::uint32_t text = layout_->Slots()[static_cast<std::size_t>(index)].place;
  const std::uint32_t start = TextStart(text);
  return {reinterpret_cast<const char*>(TextBase() + start), TextEnd(text) - start};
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

void RowValues::Widen() {
  const std::uint32_t count = layout_->TextCount();
  const std::uint32_t fixed = layout_->FixedSize();
  const std::uint32_t texts = size_ - fixed - EndsSize();
  const std::uint32_t size = fixed + 4 * count + texts;
  std::shared_ptr<std::byte[]> block = NewBlock(size);
  std::memcpy(block.get(), block_.get(), fixed);
  for (std::uint32_t i = 0; i < count; ++i) Store<std::uint32_t>(block.get() + fixed + 4 * i, TextEnd(i));
  std::memcpy(block.get() + fixed + 4 * count, TextBase(), texts);
  block_ = std::move(block);
  size_ = size;
  capacity_ = size;
  wide_ = true;
}

void RowValues::SetText(std::uint32_t text, std::string_view value) {
  const std::uint32_t start = TextStart(text);
  const std::uint32_t old_length = TextEnd(text) - start;
  if (old_length == value.size() &&
      std::memcmp(TextBase() + start, value.data(), value.size()) == 0) {
    return;  // unchanged: a shared block stays shared
  }
  if (value.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw rtl::EInvalidOperation("A text too long for one row");
  }
  const std::uint32_t length = static_cast<std::uint32_t>(value.size());
  const std::uint32_t texts = size_ - layout_->FixedSize() - EndsSize();
  if (!wide_ && texts - old_length + length > std::numeric_limits<std::uint16_t>::max()) {
    Widen();
  }
  const std::uint32_t new_size = size_ - old_length + length;
  Own(new_size);
  std::byte* base = block_.get() + layout_->FixedSize() + EndsSize();
  const std::uint32_t tail = texts - start - old_length;
  std::memmove(base + start + length, base + start + old_length, tail);
  std::memcpy(base + start, value.data(), length);
  const std::uint32_t count = layout_->TextCount();
  for (std::uint32_t i = text; i < count; ++i) SetTextEnd(i, TextEnd(i) - old_length + length);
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

void RowValues::Share(const RowValues& other) {
  ZIN_ASSERT(layout_ == other.layout_, "Row values of another table shared");
  block_ = other.block_;
  size_ = other.size_;
  capacity_ = other.capacity_;
  wide_ = other.wide_;
}

bool RowValues::SameBits(const RowValues& other) const {
  if (layout_ != other.layout_ || size_ != other.size_ || wide_ != other.wide_) return false;
  return block_ == other.block_ || std::memcmp(block_.get(), other.block_.get(), size_) == 0;
}

void RowValues::Compact() {
  if (capacity_ == size_ || block_.use_count() > 1) return;
  std::shared_ptr<std::byte[]> block = NewBlock(size_);
  std::memcpy(block.get(), block_.get(), size_);
  block_ = std::move(block);
  capacity_ = size_;
}

}  // namespace cem
