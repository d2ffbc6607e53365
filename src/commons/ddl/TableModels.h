// The list of a table's models: the behaviour every generated T<X> list shares.
//
// A TableModels owns its models (items of its item class: the table's
// TCustom<X> or a descendant). Beyond the model framework's list it knows its
// table (a TableDescriptor) and so can:
// - give a new row made by `Add` the store's next temporary key when the table
//   has a generated key (`Insert` never sets a key);
// - find and delete rows by their key values (linear, from the first item;
//   texts compare exactly, letter case counts);
// - for a cached table, when SyncCache is set and the list is not one of the
//   store's own two caches, mirror itself into the store's working cache: an
//   added item gets a working twin that shares its state, sync key and first
//   key column; a deleted item's twin is deleted; an updated item is assigned
//   to its twin again. The caches are reached through the list's store hooks
//   (IStoreHooks): those of the store that made the list, else the
//   installed ones; without a store nothing is mirrored.
//
// The generated T<X> adds typed wrappers. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/ZinCustomModels.h"
#include "rtl/Exceptions.h"

namespace zin {

class IStoreHooks;

class TableModels : public zin::TCustomModels {
 public:
  // `item_class` must describe the table's TCustom<X> or a descendant
  // (EAssertionFailed otherwise). `owner` is borrowed and may be nullptr.
  TableModels(const TableDescriptor& table, rtl::TPersistent* owner,
              const rtl::ClassInfo& item_class);
  // A twin list that tracks changes forgets this one.
  ~TableModels() override;

  const TableDescriptor& Table() const { return *table_; }

  // The hooks of the store this list belongs to: those given to SetHooks (the
  // store that made the list, which outlives it), else the table's list hooks
  // (TableDescriptor::list_hooks), else the installed ones.
  IStoreHooks& Hooks() const;
  // `hooks` is borrowed and must outlive the list; nullptr goes back to the
  // installed hooks.
  void SetHooks(IStoreHooks* hooks) { hooks_ = hooks; }

  // A new item at the end; for a generated key, the key column is then set
  // to the store's next temporary key of the table.
  TableModel* Add();
  // The list's Clear; when it tracks changes, its twin list then looks at
  // every row (each lost its twin) until it is empty.
  void Clear();
  // A new item before `index`; no key is set.
  TableModel* Insert(int index);
  // A row read from the database, before `index` (-1: at the end), holding
  // `state`: a new item of the item class that joins and is announced as
  // Add's are, without Create's defaults or DataInitialized (the caller runs
  // it). Added at the end, as by Add, a row of a table with a generated key
  // still draws the temporary key Add would, so that the store's temporary
  // keys run on as they do for Add; the row's own key stays. Only for item classes with the table's
  // plain accessors (TableDescriptor::HasPlainAccessors), for which skipping the defaults that the
  // row's values replace changes nothing.
  TableModel* InsertLoaded(std::shared_ptr<TableEntryState> state, int index = -1);
  // The item at `index` (EListError when out of range).
  TableModel* GetItem(int index) const;
  // The item with that collection ID, or nullptr.
  TableModel* FindItemID(int id) const;

  // The first item whose key columns equal `key` (in key order, one value per
  // key column, each of its column's kind), or nullptr.
  TableModel* FindItemPK(std::span<const ColumnValue> key) const;
  // The same with the key values of `model` (nullptr finds nothing).
  TableModel* FindItemPK(const TableModel* model) const;
  // Deletes the item FindItemPK finds (OnDeleteItem fires first); nothing
  // when there is none.
  void DeletePK(std::span<const ColumnValue> key);
  void DeletePK(const TableModel* model);

  // A stamp of the list's last change (an item added, deleted, extracted,
  // moved or updated), unique across all lists of the process, so that a key
  // index built over the list can tell that it still holds.
  std::uint64_t Changes() const { return changes_; }

  // Change tracking, for a store's two caches of a table, so that a save
  // looks only at the rows that may need writing instead of every cached row.
  // `TrackChanges(twins)` starts it on this list, `twins` being the other
  // cache (borrowed; it must outlive this list or stop tracking first). From
  // then on the list notes every row that joins it, every row whose entry
  // state is replaced or written through any model sharing it (the row
  // watches its state), and, in the twin list, the twin of every row that
  // leaves it. A row read from the database stops being noted once it is
  // known to hold its twin's values (NoteLoaded). The notes go when the list
  // becomes empty, not when a save ends: a failed save keeps them, and a kept
  // cache, which a save leaves as it is, keeps them for the next save.
  void TrackChanges(TableModels* twins);
  // The twin list given to TrackChanges; nullptr while not tracking.
  const TableModels* TrackedTwins() const { return twins_; }
  // Notes `row`, a row of this list, as one a save must look at.
  void NoteTouched(const TableModel& row);
  // `row` of this list and `twin` of the twin list were just read from the
  // database and linked to each other: when they hold the same values (one
  // block, as an untouched read leaves them) and the row's generated key is
  // no temporary one, neither is noted any more until it is written.
  void NoteLoaded(const TableModel& row, const TableModel& twin);
  // The noted rows of this list and the rows with the collection IDs `more`,
  // each once, in list order; false (and `rows` untouched) when the list
  // cannot tell which rows changed (no tracking; a row joined before the end
  // or moved, so that ID order is not list order; or the twin list was
  // emptied), so that the caller looks at every row.
  bool NotedRows(std::span<const int> more, std::vector<TableModel*>& rows);

  // What the store's enumerators keep with a working cache from one read to
  // the next: the key index of the cache and of its pristine twin, which a
  // later read reuses while neither list has changed, so that a run of small
  // reads (one filter per grave) does not index the whole cache each time.
  // The list owns it; only TableEnumerator knows what it holds.
  class EnumeratorState {
   public:
    virtual ~EnumeratorState() = default;
  };
  EnumeratorState* KeptEnumeratorState() const { return enumerator_state_.get(); }
  void KeepEnumeratorState(std::unique_ptr<EnumeratorState> state) {
    enumerator_state_ = std::move(state);
  }

 protected:
  void Notify(rtl::TCollectionItem* item, rtl::TCollectionNotification action) override;
  void Update(rtl::TCollectionItem* item) override;
  void Moved(rtl::TCollectionItem* item) override;

 private:
  // The store's working cache when this list mirrors into it, else nullptr.
  TableModels* MirrorTarget() const;

  // Takes a new stamp for Changes.
  void NoteChange();

  const TableDescriptor* table_;
  IStoreHooks* hooks_ = nullptr;
  std::uint64_t changes_ = 0;
  std::unique_ptr<EnumeratorState> enumerator_state_;
  // Change tracking: the other cache, the noted collection IDs (in no order,
  // possibly twice) and whether they tell the rows to look at in list order
  // (false once a row joined before the end or moved, or the twin list was
  // emptied, until this list is empty).
  TableModels* twins_ = nullptr;
  std::vector<int> noted_;
  bool can_tell_ = true;
};

// `item` as the typed model T; nullptr stays nullptr. An item of another
// class raises EInvalidCast.
template <class T>
T* ItemAs(zin::TCustomModel* item) {
  if (item == nullptr) return nullptr;
  auto* typed = dynamic_cast<T*>(item);
  if (typed == nullptr) throw rtl::EInvalidCast("Invalid class typecast");
  return typed;
}

}  // namespace zin
