#include "commons/ddl/TableModels.h"

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <variant>

#include "commons/ddl/IStoreHooks.h"
#include "commons/ddl/TableEntryState.h"

namespace zin {

namespace {

// The last stamp handed out; a new list takes one too, so that a list made
// where a freed one was never matches the freed list's stamps.
std::atomic<std::uint64_t> change_stamps{0};

}  // namespace

TableModels::TableModels(const TableDescriptor& table, rtl::TPersistent* owner,
                         const rtl::ClassInfo& item_class)
    : zin::TCustomModels(owner, item_class), table_(&table) {
  NoteChange();
  ZIN_ASSERT(item_class.InheritsFrom(table.model_class()),
             "The item class of a table list must be the table's model class");
}

TableModels::~TableModels() {
  if (twins_ != nullptr && twins_->twins_ == this) twins_->twins_ = nullptr;
}

IStoreHooks& TableModels::Hooks() const {
  if (hooks_ != nullptr) return *hooks_;
  return table_->list_hooks != nullptr ? table_->list_hooks() : InstalledStoreHooks();
}

TableModel* TableModels::Add() {
  TableModel* item = ItemAs<TableModel>(zin::TCustomModels::Add());
  if (table_->generated_key >= 0) {
    const std::int32_t key = Hooks().NextTemporaryKey(*table_);
    const ColumnKind kind = table_->columns[static_cast<size_t>(table_->generated_key)].kind;
    item->SetColumn(table_->generated_key,
                    kind == ColumnKind::kInt64
                        ? ColumnValue(std::in_place_type<std::int64_t>, key)
                        : ColumnValue(std::in_place_type<std::int32_t>, key));
  }
  return item;
}

TableModel* TableModels::Insert(int index) {
  return ItemAs<TableModel>(zin::TCustomModels::Insert(index));
}

TableModel* TableModels::InsertLoaded(std::shared_ptr<TableEntryState> state, int index) {
  ZIN_ASSERT(table_->HasPlainAccessors(ItemClass()),
             "Rows loaded straight into a list whose item class has its own accessors");
  ZIN_ASSERT(state != nullptr && &state->Table() == table_,
             "An entry state of another table given to a list");
  std::unique_ptr<rtl::TObject> object = ItemClass().Create();
  std::unique_ptr<rtl::TCollectionItem> made(static_cast<rtl::TCollectionItem*>(object.release()));
  auto* item = static_cast<TableModel*>(AddItem(std::move(made), index));
  if (index == -1 && table_->generated_key >= 0) Hooks().NextTemporaryKey(*table_);
  item->HoldState(std::move(state));
  DoNewItem(item);
  return item;
}

// Every item is of the item class (the collection makes its items of that
// class and refuses to take in any other), which the constructor checked to
// be the table's model class or a descendant, a TableModel: the items need no
// cast checked at run time. A save looks up every cached row this way, some
// of them more than once.
TableModel* TableModels::GetItem(int index) const {
  return static_cast<TableModel*>(zin::TCustomModels::GetItem(index));
}

TableModel* TableModels::FindItemID(int id) const {
  return static_cast<TableModel*>(zin::TCustomModels::FindItemID(id));
}

TableModel* TableModels::FindItemPK(std::span<const ColumnValue> key) const {
  ZIN_ASSERT(key.size() == table_->key.size(), "A key of the wrong number of values");
  for (int i = 0; i < Count(); ++i) {
    TableModel* item = GetItem(i);
    bool equal = true;
    for (size_t k = 0; k < key.size() && equal; ++k)
      equal = item->GetColumn(table_->key[k]) == key[k];
    if (equal) return item;
  }
  return nullptr;
}

TableModel* TableModels::FindItemPK(const TableModel* model) const {
  if (model == nullptr) return nullptr;
  std::vector<ColumnValue> key;
  key.reserve(table_->key.size());
  for (const int column : table_->key) key.push_back(model->GetColumn(column));
  return FindItemPK(key);
}

void TableModels::DeletePK(std::span<const ColumnValue> key) {
  if (TableModel* item = FindItemPK(key)) Delete(item->Index());
}

void TableModels::DeletePK(const TableModel* model) {
  if (TableModel* item = FindItemPK(model)) Delete(item->Index());
}

TableModels* TableModels::MirrorTarget() const {
  if (!table_->cached || !SyncCache()) return nullptr;
  IStoreHooks& hooks = Hooks();
  TableModels* working = hooks.WorkingCache(*table_);
  if (working == nullptr || working == this || hooks.PristineCache(*table_) == this) return nullptr;
  return working;
}

void TableModels::NoteChange() {
  changes_ = change_stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TableModels::TrackChanges(TableModels* twins) {
  twins_ = twins;
  noted_.clear();
  can_tell_ = Count() == 0;
}

void TableModels::NoteTouched(const TableModel& row) {
  if (twins_ != nullptr) noted_.push_back(row.ID());
}

void TableModels::NoteLoaded(const TableModel& row, const TableModel& twin) {
  if (twins_ == nullptr || twin.Collection() != twins_ || row.Collection() != this ||
      row.DoppelGangerID() != twin.ID() || twin.DoppelGangerID() != row.ID() ||
      !row.SameValuesAs(twin)) {
    return;
  }
  if (table_->generated_key >= 0) {
    const ColumnValue key = row.GetColumn(table_->generated_key);
    const bool temporary = std::visit(
        [](const auto& v) {
          if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) {
            return v < 0;
          } else {
            return false;
          }
        },
        key);
    if (temporary) return;
  }
  // Both were noted when they joined, last in their lists; anything noted
  // after them (a handler of new items) keeps them noted.
  if (noted_.empty() || noted_.back() != row.ID() || twins_->noted_.empty() ||
      twins_->noted_.back() != twin.ID()) {
    return;
  }
  noted_.pop_back();
  twins_->noted_.pop_back();
  row.WatchState();
  // A twin borrowing the row's state is told of writes by the row's state
  // (it takes a state of its own first); otherwise it watches its own.
  if (!twin.Borrowing()) twin.WatchState();
}

void TableModels::Clear() {
  // Every row of the twin list loses its twin: rather than noting each, the
  // twin list looks at every row until it is empty too.
  if (twins_ != nullptr && twins_->twins_ == this && Count() > 0 && twins_->Count() > 0) {
    twins_->noted_.clear();
    twins_->can_tell_ = false;
  }
  zin::TCustomModels::Clear();
}

bool TableModels::NotedRows(std::span<const int> more, std::vector<TableModel*>& rows) {
  if (twins_ == nullptr || !can_tell_) return false;
  noted_.insert(noted_.end(), more.begin(), more.end());
  std::sort(noted_.begin(), noted_.end());
  noted_.erase(std::unique(noted_.begin(), noted_.end()), noted_.end());
  // Rows gone since are dropped from the notes, so that they do not grow
  // with a kept cache's history.
  std::vector<int> kept;
  kept.reserve(noted_.size());
  rows.clear();
  for (const int id : noted_) {
    if (TableModel* row = FindItemID(id)) {
      rows.push_back(row);
      kept.push_back(id);
    }
  }
  noted_ = std::move(kept);
  return true;
}

void TableModels::Moved(rtl::TCollectionItem* item) {
  zin::TCustomModels::Moved(item);
  if (twins_ != nullptr) can_tell_ = false;
}

void TableModels::Notify(rtl::TCollectionItem* item, rtl::TCollectionNotification action) {
  NoteChange();
  if (twins_ != nullptr) {
    auto* row = static_cast<TableModel*>(item);
    if (action == rtl::TCollectionNotification::cnAdded) {
      noted_.push_back(row->ID());
      // IDs grow as rows join: a row that joins before the end puts them
      // out of list order.
      if (GetItem(Count() - 1) != row) can_tell_ = false;
    } else {
      row->ForgetWatch();
      // The twin of a row that leaves is written as a delete or an insert.
      if (twins_->twins_ == this && twins_->Count() > 0 && twins_->can_tell_) {
        twins_->noted_.push_back(row->DoppelGangerID());
      }
      if (Count() == 1) {
        // The list is about to be empty: nothing of it is pending any more.
        noted_.clear();
        can_tell_ = true;
      }
    }
  }
  zin::TCustomModels::Notify(item, action);
  // A row taken out mirrors nothing; a cleared cache takes out every row.
  if (action == rtl::TCollectionNotification::cnExtracting) return;
  TableModels* working = MirrorTarget();
  if (working == nullptr) return;
  auto* model = ItemAs<TableModel>(dynamic_cast<zin::TCustomModel*>(item));
  switch (action) {
    case rtl::TCollectionNotification::cnAdded:
      if (working->FindSyncKeyId(model) == nullptr) {
        // The twin is a full new row of the working cache (defaults, and its
        // own temporary key); the item takes its first key column and sync
        // key, and the twin then shares the item's state, so both are one row.
        TableModel* twin = working->Add();
        if (!table_->key.empty()) {
          const int first = table_->key.front();
          model->SetColumn(first, twin->GetColumn(first));
        }
        model->SetSyncKeyId(twin->SyncKeyId());
        twin->Assign(model);
      }
      break;
    case rtl::TCollectionNotification::cnDeleting:
      working->DeleteWithSyncKeyId(model);
      break;
    case rtl::TCollectionNotification::cnExtracting:
      break;
  }
}

void TableModels::Update(rtl::TCollectionItem* item) {
  NoteChange();
  zin::TCustomModels::Update(item);
  if (item == nullptr) return;
  TableModels* working = MirrorTarget();
  if (working == nullptr) return;
  auto* model = ItemAs<TableModel>(dynamic_cast<zin::TCustomModel*>(item));
  if (zin::TCustomModel* twin = working->FindSyncKeyId(model)) twin->Assign(model);
}

}  // namespace zin
