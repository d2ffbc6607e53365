// Collections of owned items.
//
// A `TCollection` owns its `TCollectionItem`s. On joining, an item gets an ID
// that is unique within that collection for the collection's whole life
// (IDs are never reused, also not after deletions), and it knows its
// collection and its current index. A collection creates new items of its
// item class (a class descriptor) and tells its descendants through two
// virtual hooks: `Notify` when an item has been added or is about to be
// deleted or extracted, and `Update` when an item reports a change of itself
// (or, with no item, when the collection as a whole changed).
//
// New items: `Add`/`Insert` make one of the item class, let it join (so
// `Notify` sees it), and then call its `Created` hook, in which descendants set
// their defaults (and so are heard as changes by their collection). An item
// made without a collection gets `Created` from `NewItem`.
//
// Not thread-safe: a collection and its items are used from one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "rtl/ClassInfo.h"

namespace rtl {

class TCollection;

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  RTL_DECLARE_CLASS(TCollectionItem)

  TCollectionItem() = default;
  ~TCollectionItem() override;

  // The owning collection, or nullptr for an item that is not in one.
  TCollection* Collection() const { return collection_; }
  // The ID given by the current collection; -1 when the item is in none.
  int ID() const { return id_; }
  // The current position in the collection; -1 when the item is in none.
  int Index() const;
  // Moves the item within its collection; raises EListError for a bad index.
  void SetIndex(int index);
  // Moves the item into `collection` (taking a new ID there), or out of every
  // collection when `collection` is nullptr; in that case the caller must take
  // ownership with TCollection::Extract instead, so this raises
  // EInvalidOperation for nullptr.
  void SetCollection(TCollection* collection);

  // The name shown for the item; the class name by default.
  virtual std::string GetDisplayName() const;

  // Reports a change of this item to its collection (`Update(this)`, or
  // `Update(nullptr)` when `all_items`), unless the collection is inside
  // BeginUpdate/EndUpdate.
  void Changed(bool all_items = false);

  // Hook run once a new item has its place (see the header comment). Empty here.
  virtual void Created() {}

  // Asks the processor to fetch ahead what the item holds apart from itself
  // and a pass over a large collection reads or frees (see
  // TCollection::Prefetch): step 1 is asked some items before step 2, which
  // may read what step 1 fetched. Nothing here.
  virtual void PrefetchParts(int /*step*/) const {}

 private:
  friend class TCollection;

  TCollection* collection_ = nullptr;
  int id_ = -1;
};

namespace detail {

// The items of one collection by their IDs: linear probing over slots that
// hold an item and its ID, so an item costs one slot here and no allocation
// of its own (a collection may hold every row of a table), and a probe reads
// no item it passes over: a large collection's items are mostly far apart
// in memory.
class ItemsById {
 public:
  // The item with that ID, or nullptr.
  TCollectionItem* Find(int id) const;
  // Adds `item` under its current ID, which no item here has.
  void Add(TCollectionItem* item);
  // Removes the item with that ID, if any.
  void Remove(int id);
  // Asks the processor to fetch the slot where a search for `id` begins.
  void Prefetch(int id) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Home(id)]);
  }

 private:
  struct Slot {
    TCollectionItem* item = nullptr;  // nullptr in a free slot
    int id = 0;
  };

  std::size_t Home(int id) const;
  // Puts `slot` in the first free slot from its home; there is room.
  void Place(const Slot& slot);
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, or none
  std::size_t count_ = 0;
};

}  // namespace detail

class TCollection : public TPersistent {
  RTL_DECLARE_CLASS(TCollection)

  // `item_class` must describe TCollectionItem or a descendant.
  explicit TCollection(const ClassInfo& item_class);
  // Frees the items without notifications (descendants are already gone).
  ~TCollection() override;

  const ClassInfo& ItemClass() const { return *item_class_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // The item at `index`; raises EListError "List index out of bounds (i)".
  TCollectionItem* Items(int index) const;
  // The item with that ID, or nullptr. Constant time: a save looks up the
  // twin of every cached row by ID.
  TCollectionItem* FindItemID(int id) const;
  // The position of the item, or -1.
  int IndexOf(const TCollectionItem* item) const;
  // For a pass over the items in steps of `direction` (1 or -1) that is at
  // `index` now: fetches the items some steps further and, nearer, their
  // parts (PrefetchParts). A large collection's items and their parts lie
  // apart in memory, and a pass that waits on each in turn is bound by it.
  void Prefetch(int index, int direction) const;

  // A new item of the item class at the end / before `index` (0..Count).
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  // Takes over an item made elsewhere (it must not be in a collection and must
  // be of the item class, else EInvalidOperation / EListError). It joins at
  // `index` (-1: at the end) with a new ID and is announced as added; its
  // `Created` hook is not run again.
  TCollectionItem* AddItem(std::unique_ptr<TCollectionItem> item, int index = -1);
  // Announces the item as deleting, then frees it.
  void Delete(int index);
  // Announces the item as extracting, removes it and hands it to the caller.
  std::unique_ptr<TCollectionItem> Extract(TCollectionItem* item);
  // Frees every item from the last to the first, each announced as
  // extracting, then reports one change of the whole collection.
  void Clear();

  // Empties this collection and adds one item of the item class per source
  // item, assigning the source item to it. A source that is not a collection
  // goes to the inherited assignment (EConvertError).
  void Assign(const TPersistent* source) override;

  // Between BeginUpdate and the matching EndUpdate, changes are not reported
  // one by one; the last EndUpdate reports one change of the whole collection.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

  // The owner of the collection (nullptr for a plain collection).
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  // Called after an item joined (cnAdded) and before one leaves (cnExtracting,
  // cnDeleting). Empty here.
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);
  // Called when `item` changed, or the whole collection when it is nullptr.
  // Empty here.
  virtual void Update(TCollectionItem* item);
  // Called after `item` moved to another position (SetIndex). Empty here.
  virtual void Moved(TCollectionItem* item);
  // Reports a change of the whole collection unless inside BeginUpdate.
  void Changed();

 private:
  friend class TCollectionItem;

  TCollectionItem* InsertItem(std::unique_ptr<TCollectionItem> item, int index);
  void CheckIndex(int index) const;

  const ClassInfo* item_class_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
  // The items by ID, kept beside items_ by every join and leave.
  detail::ItemsById by_id_;
  int next_id_ = 0;
  int update_count_ = 0;
};

// A collection with an owner object.
class TOwnedCollection : public TCollection {
  RTL_DECLARE_CLASS(TOwnedCollection)

  // `owner` is borrowed and may be nullptr.
  TOwnedCollection(TPersistent* owner, const ClassInfo& item_class);

  TPersistent* GetOwner() const override { return owner_; }

 private:
  TPersistent* owner_;
};

// Makes an item of class T that belongs to no collection and runs its
// `Created` hook.
template <class T, class... Args>
std::unique_ptr<T> NewItem(Args&&... args) {
  static_assert(std::is_base_of_v<TCollectionItem, T>);
  auto item = std::make_unique<T>(std::forward<Args>(args)...);
  item->Created();
  return item;
}

// Makes an item of class T inside `collection` (at the end): it joins, is
// announced as added, then its `Created` hook runs. Returns it borrowed.
template <class T, class... Args>
T* NewItemIn(TCollection& collection, Args&&... args) {
  static_assert(std::is_base_of_v<TCollectionItem, T>);
  T* item = static_cast<T*>(collection.AddItem(std::make_unique<T>(std::forward<Args>(args)...)));
  item->Created();
  return item;
}

}  // namespace rtl
