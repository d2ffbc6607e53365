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

 private:
  // The store's working cache when this list mirrors into it, else nullptr.
  TableModels* MirrorTarget() const;

  // Takes a new stamp for Changes.
  void NoteChange();

  const TableDescriptor* table_;
  IStoreHooks* hooks_ = nullptr;
  std::uint64_t changes_ = 0;
  std::unique_ptr<EnumeratorState> enumerator_state_;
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
