#include "rtl/Collections.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

namespace rtl {

// ---- TCollectionItem ------------------------------------------------------

RTL_IMPLEMENT_CLASS(TCollectionItem, TPersistent)

TCollectionItem::~TCollectionItem() = default;

int TCollectionItem::Index() const {
  return collection_ != nullptr ? collection_->IndexOf(this) : -1;
}

void TCollectionItem::SetIndex(int index) {
  if (collection_ == nullptr) return;
  const int current = Index();
  if (index == current) return;
  collection_->CheckIndex(index);
  auto& items = collection_->items_;
  auto owned = std::move(items[current]);
  items.erase(items.begin() + current);
  items.insert(items.begin() + index, std::move(owned));
  collection_->Moved(this);
  Changed(true);
}

void TCollectionItem::SetCollection(TCollection* collection) {
  if (collection == collection_) return;
  if (collection == nullptr) {
    throw EInvalidOperation(
        fmt::format("A {} can only leave its collection through Extract", ClassName()));
  }
  if (collection_ == nullptr) {
    throw EInvalidOperation(
        fmt::format("A {} without a collection is owned by its creator; use AddItem", ClassName()));
  }
  // Check before extracting, so that a refused move leaves the item where it was.
  if (!InheritsFrom(collection->ItemClass())) throw EListError("Invalid property value");
  collection->AddItem(collection_->Extract(this));
}

std::string TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::Changed(bool all_items) {
  if (collection_ != nullptr && collection_->update_count_ == 0) {
    collection_->Update(all_items ? nullptr : this);
  }
}

// ---- ItemsById ------------------------------------------------------------

namespace detail {

std::size_t ItemsById::Home(int id) const {
  // IDs are handed out one after the other: eight consecutive IDs have
  // homes side by side, so that filling a large collection touches a new
  // cache line of the table once per eight items, while the groups of eight
  // are spread by Fibonacci hashing, so that a run of old IDs does not line
  // up with the new ones.
  const auto group = static_cast<std::uint32_t>(id) >> 3;
  const std::uint64_t hash = group * 0x9E3779B97F4A7C15ULL;
  return ((static_cast<std::size_t>(hash >> 32) << 3) | (static_cast<std::uint32_t>(id) & 7)) &
         (slots_.size() - 1);
}

TCollectionItem* ItemsById::Find(int id) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(id);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.item == nullptr || slot.id == id) return slot.item;
  }
}

void ItemsById::Add(TCollectionItem* item) {
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
  Place({item, item->ID()});
}

void ItemsById::Place(const Slot& slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(slot.id);
  while (slots_[i].item != nullptr) i = (i + 1) & mask;
  slots_[i] = slot;
  ++count_;
}

void ItemsById::Remove(int id) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(id);
  while (slots_[hole].item != nullptr && slots_[hole].id != id) hole = (hole + 1) & mask;
  if (slots_[hole].item == nullptr) return;
  // Backward shift: every later item of the run that may live in the hole
  // moves into it, so that no search stops early at an emptied slot.
  for (std::size_t next = (hole + 1) & mask; slots_[next].item != nullptr;
       next = (next + 1) & mask) {
    const std::size_t home = Home(slots_[next].id);
    const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
    if (stays) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = Slot{};
  if (--count_ == 0) std::vector<Slot>().swap(slots_);
}

void ItemsById::Grow() {
  std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
  old.swap(slots_);
  count_ = 0;
  for (const Slot& slot : old) {
    if (slot.item != nullptr) Place(slot);
  }
}

}  // namespace detail

// ---- TCollection ----------------------------------------------------------

RTL_IMPLEMENT_CLASS(TCollection, TPersistent)

TCollection::TCollection(const ClassInfo& item_class) : item_class_(&item_class) {
  ZIN_ASSERT(item_class.InheritsFrom(TCollectionItem::StaticClassInfo()),
             "The item class of a collection must be a collection item class");
}

TCollection::~TCollection() {
  // Release from the last so that items see a consistent collection.
  while (!items_.empty()) {
    items_.back()->collection_ = nullptr;
    items_.pop_back();
  }
}

void TCollection::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw EListError(fmt::format("List index out of bounds ({})", index));
  }
}

TCollectionItem* TCollection::Items(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].get();
}

TCollectionItem* TCollection::FindItemID(int id) const { return by_id_.Find(id); }

int TCollection::IndexOf(const TCollectionItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) {
    throw EListError(fmt::format("List index out of bounds ({})", index));
  }
  std::unique_ptr<TObject> object = item_class_->Create();
  std::unique_ptr<TCollectionItem> item(static_cast<TCollectionItem*>(object.release()));
  TCollectionItem* result = InsertItem(std::move(item), index);
  result->Created();
  return result;
}

TCollectionItem* TCollection::AddItem(std::unique_ptr<TCollectionItem> item, int index) {
  ZIN_ASSERT(item != nullptr, "AddItem needs an item");
  if (item->collection_ != nullptr) {
    throw EInvalidOperation(
        fmt::format("The {} already belongs to a collection", item->ClassName()));
  }
  if (!item->InheritsFrom(*item_class_)) throw EListError("Invalid property value");
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) {
    throw EListError(fmt::format("List index out of bounds ({})", index));
  }
  return InsertItem(std::move(item), index);
}

TCollectionItem* TCollection::InsertItem(std::unique_ptr<TCollectionItem> item, int index) {
  TCollectionItem* result = item.get();
  // Indexed first (under its new ID), so that a failed insert leaves both
  // lists and the item as they were.
  result->id_ = next_id_;
  try {
    by_id_.Add(result);
  } catch (...) {
    result->id_ = -1;
    throw;
  }
  try {
    items_.insert(items_.begin() + index, std::move(item));
  } catch (...) {
    by_id_.Remove(result->id_);
    result->id_ = -1;
    throw;
  }
  ++next_id_;
  result->collection_ = this;
  Notify(result, TCollectionNotification::cnAdded);
  Changed();
  return result;
}

void TCollection::Delete(int index) {
  CheckIndex(index);
  TCollectionItem* item = items_[static_cast<std::size_t>(index)].get();
  Notify(item, TCollectionNotification::cnDeleting);
  // A notification handler may have rearranged the collection; remove the
  // item wherever it now is, unless it is already gone.
  const int at = IndexOf(item);
  if (at < 0) return;
  std::unique_ptr<TCollectionItem> owned = std::move(items_[static_cast<std::size_t>(at)]);
  items_.erase(items_.begin() + at);
  by_id_.Remove(owned->id_);
  owned->collection_ = nullptr;
  owned.reset();
  Changed();
}

std::unique_ptr<TCollectionItem> TCollection::Extract(TCollectionItem* item) {
  const int index = IndexOf(item);
  if (index < 0) {
    throw EListError(
        fmt::format("The {} is not in this collection", item ? item->ClassName() : "nil"));
  }
  Notify(item, TCollectionNotification::cnExtracting);
  const int at = IndexOf(item);
  std::unique_ptr<TCollectionItem> owned = std::move(items_[static_cast<std::size_t>(at)]);
  items_.erase(items_.begin() + at);
  by_id_.Remove(owned->id_);
  owned->collection_ = nullptr;
  owned->id_ = -1;
  Changed();
  return owned;
}

void TCollection::Prefetch(int index, int direction) const {
  // Far enough ahead for a fetch to arrive before it is read, near enough
  // for what it fetched to still be cached then.
  constexpr int kDistance = 4;
  const auto item_at = [this](int at) -> const TCollectionItem* {
    return at >= 0 && at < Count() ? items_[static_cast<std::size_t>(at)].get() : nullptr;
  };
  if (const TCollectionItem* item = item_at(index + 3 * kDistance * direction)) {
    __builtin_prefetch(item);
  }
  if (const TCollectionItem* item = item_at(index + 2 * kDistance * direction)) {
    item->PrefetchParts(1);
  }
  if (const TCollectionItem* item = item_at(index + kDistance * direction)) {
    item->PrefetchParts(2);
  }
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  try {
    constexpr int kSlotDistance = 4;  // the item is cached by then (Prefetch)
    while (!items_.empty()) {
      Prefetch(Count() - 1, -1);
      if (Count() > kSlotDistance) {
        by_id_.Prefetch(items_[items_.size() - 1 - kSlotDistance]->id_);
      }
      TCollectionItem* item = items_.back().get();
      Notify(item, TCollectionNotification::cnExtracting);
      // Usually the item is still last; only a handler that rearranged the
      // collection makes a search necessary (keeps a clear linear).
      const int at = !items_.empty() && items_.back().get() == item
                         ? static_cast<int>(items_.size()) - 1
                         : IndexOf(item);
      if (at < 0) continue;
      std::unique_ptr<TCollectionItem> owned = std::move(items_[static_cast<std::size_t>(at)]);
      items_.erase(items_.begin() + at);
      by_id_.Remove(owned->id_);
      owned->collection_ = nullptr;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    for (const auto& source_item : other->items_) TCollection::Add()->Assign(source_item.get());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++update_count_; }

void TCollection::EndUpdate() {
  if (update_count_ == 0) return;
  if (--update_count_ == 0) Changed();
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Moved(TCollectionItem*) {}

void TCollection::Changed() {
  if (update_count_ == 0) Update(nullptr);
}

// ---- TOwnedCollection -------------------------------------------------------

const ClassInfo& TOwnedCollection::StaticClassInfo() {
  static const ClassInfo info("TOwnedCollection", &TCollection::StaticClassInfo(), nullptr);
  return info;
}

TOwnedCollection::TOwnedCollection(TPersistent* owner, const ClassInfo& item_class)
    : TCollection(item_class), owner_(owner) {}

}  // namespace rtl
