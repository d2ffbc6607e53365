#include "commons/ddl/TableEnumerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commons/ddl/ColumnReader.h"
#include "commons/ddl/IStoreHooks.h"
#include "commons/ddl/NullableFields.h"
#include "commons/ddl/TableEntryState.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace zin {

namespace {

constexpr int kEnumeratorTraceCategory = 7;

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// A hash of key values that is equal for keys that compare equal (the same
// alternatives and values, -0.0 as 0.0); nullopt for a key that equals
// nothing (a NaN).
std::optional<std::uint64_t> KeyHash(std::span<const ColumnValue> key) {
  std::uint64_t hash = 0;
  for (const ColumnValue& value : key) {
    std::uint64_t part = 0;
    if (const auto* chars = std::get_if<std::string>(&value)) {
      part = std::hash<std::string_view>{}(*chars);
    } else if (const auto* number = std::get_if<double>(&value)) {
      if (std::isnan(*number)) return std::nullopt;
      part = std::bit_cast<std::uint64_t>(*number == 0.0 ? 0.0 : *number);
    } else if (const auto* money = std::get_if<rtl::Currency>(&value)) {
      part = static_cast<std::uint64_t>(money->Raw());
    } else {
      part = static_cast<std::uint64_t>(std::visit(
          [](const auto& v) -> std::int64_t {
            if constexpr (std::is_integral_v<std::decay_t<decltype(v)>>) return v;
            return 0;
          },
          value));
    }
    hash = Mix(hash ^ Mix(part + value.index()));
  }
  return hash;
}

// Whether a key column of `table` keeps whole days only, so that a key
// stored in a row may differ from the key it was read with.
bool HasWholeDayKey(const TableDescriptor& table) {
  return std::any_of(table.key.begin(), table.key.end(), [&table](int column) {
    return table.columns[static_cast<std::size_t>(column)].whole_day;
  });
}

// The item at `position` of a table list, whose items are all table models.
TableModel* ItemAt(const TableModels& list, int position) {
  return static_cast<TableModel*>(list.zin::TCustomModels::GetItem(position));
}

// An open-addressing table from key hashes to list positions: eight bytes a
// slot (the hash's high half, which also picks the first slot, and the
// position + 1; 0 marks a free slot), at most three quarters full, growing by
// half. Small, because a large cache is indexed twice while it is read.
class KeyTable {
 public:
  void Reset(std::size_t expected) {
    slots_.assign(CapacityFor(expected), Slot{});
    count_ = 0;
  }
  // The first position noted with `hash` for which `same(position)` holds, or -1.
  template <class Same>
  int Find(std::uint64_t hash, Same same) const {
    if (slots_.empty()) return -1;
    const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = Home(tag, slots_.size());; i = Next(i)) {
      const Slot& slot = slots_[i];
      if (slot.position_plus_one == 0) return -1;
      if (slot.tag == tag && same(static_cast<int>(slot.position_plus_one - 1)))
        return static_cast<int>(slot.position_plus_one - 1);
    }
  }
  void Add(std::uint64_t hash, int position) {
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    Place(slots_,
          {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(position) + 1});
    ++count_;
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t position_plus_one = 0;
  };
  static std::size_t CapacityFor(std::size_t count) {
    return std::max<std::size_t>(16, count + count / 3 + 1);
  }
  static std::size_t Home(std::uint32_t tag, std::size_t size) {
    return static_cast<std::size_t>((std::uint64_t{tag} * size) >> 32);
  }
  std::size_t Next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }
  static void Place(std::vector<Slot>& slots, Slot slot) {
    std::size_t i = Home(slot.tag, slots.size());
    while (slots[i].position_plus_one != 0) i = i + 1 == slots.size() ? 0 : i + 1;
    slots[i] = slot;
  }
  void Grow() {
    std::vector<Slot> grown(std::max(CapacityFor(count_ + 1), slots_.size() + slots_.size() / 2));
    for (const Slot& slot : slots_) {
      if (slot.position_plus_one != 0) Place(grown, slot);
    }
    slots_ = std::move(grown);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace

// The first item of each key in the working and the pristine cache, with the
// stamps of the caches and of the key writes it was last exact for. Keys are
// held by their hash and the item's position only (a large cache would
// otherwise hold every key twice more); a hit is confirmed against the
// model's own key. The working cache keeps it between reads.
struct TableEnumerator::CacheIndex : TableModels::EnumeratorState {
  struct Keys {
    const TableModels* list = nullptr;
    KeyTable table;

    // The first item noted with that key, or nullptr.
    TableModel* Find(std::uint64_t hash, std::span<const ColumnValue> key) const {
      const int position = table.Find(hash, [&](int candidate) {
        const TableModel& model = *ItemAt(*list, candidate);
        const TableDescriptor& descriptor = model.Table();
        for (std::size_t k = 0; k < key.size(); ++k) {
          if (model.GetColumn(descriptor.key[k]) != key[k]) return false;
        }
        return true;
      });
      return position < 0 ? nullptr : ItemAt(*list, position);
    }
    // Adds the item at `position`, whose key is `key`, unless an earlier item has it.
    void Note(int position, std::span<const ColumnValue> key) {
      const std::optional<std::uint64_t> hash = KeyHash(key);
      if (hash && Find(*hash, key) == nullptr) table.Add(*hash, position);
    }
    void Fill(const TableModels& from) {
      list = &from;
      table.Reset(static_cast<std::size_t>(from.Count()));
      std::vector<ColumnValue> key;
      for (int i = 0; i < from.Count(); ++i) {
        from.Prefetch(i, 1);
        KeyOf(*ItemAt(from, i), key);
        Note(i, key);
      }
    }
  };

  static void KeyOf(const TableModel& model, std::vector<ColumnValue>& key) {
    key.clear();
    for (const int column : model.Table().key) key.push_back(model.GetColumn(column));
  }
  bool Holds(const TableModels& working, const TableModels& pristine) const {
    return working_keys.list == &working && pristine_keys.list == &pristine &&
           working.Changes() == working_changes && pristine.Changes() == pristine_changes &&
           TableEntryState::KeyEdits() == key_edits;
  }
  void Stamp(const TableModels& working, const TableModels& pristine) {
    working_changes = working.Changes();
    pristine_changes = pristine.Changes();
    key_edits = TableEntryState::KeyEdits();
  }
  // The pristine keys are filled at their first lookup: a read whose rows
  // are all in the working cache already (a save's reads of the graves
  // given new occupants) never indexes the pristine cache. Filled later, from
  // the list as it then is, they hold what noting each row added since would
  // have given them.
  void Build(const TableModels& working, const TableModels& pristine) {
    working_keys.Fill(working);
    pristine_keys.list = &pristine;
    pristine_filled = false;
    Stamp(working, pristine);
  }
  Keys& PristineKeys() {
    if (!pristine_filled) {
      pristine_keys.Fill(*pristine_keys.list);
      pristine_filled = true;
    }
    return pristine_keys;
  }

  Keys working_keys;
  Keys pristine_keys;
  bool pristine_filled = false;
  std::uint64_t working_changes = 0;
  std::uint64_t pristine_changes = 0;
  std::uint64_t key_edits = 0;
};

SelectEnumerator::SelectEnumerator(zin::TZinIbxModelsStorage& storage,
                                   const TableDescriptor& descriptor,
                                   const std::vector<std::string>& sql_lines, bool page)
    : storage_(&storage),
      descriptor_(&descriptor),
      query_(page ? storage.TakePageQuery() : storage.GetNewQuery()),
      page_(page) {
  query_->SetParamCheck(false);
  query_->SetUnidirectional(true);
  // A kept page statement stays prepared when the lines come back the same.
  query_->SQL().Clear();
  for (const std::string& line : sql_lines) query_->SQL().Add(line);
  Open();
}

SelectEnumerator::~SelectEnumerator() {
  try {
    query_->Close();
  } catch (const std::exception&) {
    // A failed close leaves nothing to undo; the query is freed below anyway.
  }
  if (page_) storage_->ReturnPageQuery(std::move(query_));
}

const rtl::TStringList& SelectEnumerator::SQL() const { return query_->SQL(); }

void SelectEnumerator::Reset() { Open(); }

void SelectEnumerator::Open() {
  if (descriptor_->statement_style == StatementStyle::kChecked)
    zin::DebugTrace(query_->SQL().Text(), kEnumeratorTraceCategory);
  query_->Close();
  query_->SetDatabase(&storage_->Database());
  query_->SetUnidirectional(true);
  query_->Open();
  fields_ = ColumnFields(*query_, *descriptor_);
}

bool SelectEnumerator::OnRow() const { return query_->Active() && !query_->Eof(); }

void SelectEnumerator::Next() { query_->Next(); }

ColumnValue SelectEnumerator::ReadField(size_t index, NullReading reading) const {
  return ReadColumn(*fields_[index], descriptor_->columns[index], reading);
}

std::string_view SelectEnumerator::ReadText(size_t index, NullReading reading,
                                            std::string& scratch) const {
  return ReadTextColumn(*fields_[index], descriptor_->columns[index], reading, scratch);
}

void SelectEnumerator::ReadColumns(TableModel& model, NullReading reading) const {
  for (size_t i = 0; i < descriptor_->columns.size(); ++i)
    model.SetColumn(static_cast<int>(i), ReadField(i, reading));
}

TableEnumerator::TableEnumerator(zin::TZinIbxModelsStorage& storage, IStoreHooks& caches,
                                 const TableDescriptor& table,
                                 const std::vector<std::string>& sql_lines, bool page)
    : SelectEnumerator(storage, table, sql_lines, page), caches_(&caches) {}

TableEnumerator::~TableEnumerator() = default;

TableModel* TableEnumerator::GetCurrent() const { return current_; }

bool TableEnumerator::MoveNext() {
  TableModels* working = caches_->WorkingCache(Table());
  TableModels* pristine = caches_->PristineCache(Table());
  if (working == nullptr || pristine == nullptr)
    throw rtl::EInvalidOperation("The data store has no caches of table " +
                                 std::string(Table().name));
  while (OnRow()) {
    TableModel* row = TakeRow(*working, *pristine);
    Next();
    if (row != nullptr) {
      current_ = row;
      return true;
    }
  }
  return false;
}

TableEnumerator::CacheIndex& TableEnumerator::IndexOf(TableModels& working, TableModels& pristine) {
  auto* index = static_cast<CacheIndex*>(working.KeptEnumeratorState());
  if (index == nullptr) {
    auto made = std::make_unique<CacheIndex>();
    index = made.get();
    working.KeepEnumeratorState(std::move(made));
  }
  // Stamps start at 1, so a new index never holds.
  if (!index->Holds(working, pristine)) index->Build(working, pristine);
  return *index;
}

void TableEnumerator::WriteOutsideCaches(const std::function<void()>& write) {
  TableModels* working = caches_->WorkingCache(Table());
  TableModels* pristine = caches_->PristineCache(Table());
  auto* index =
      working == nullptr ? nullptr : static_cast<CacheIndex*>(working->KeptEnumeratorState());
  const bool held = index != nullptr && pristine != nullptr && current_ != nullptr &&
                    index->Holds(*working, *pristine);
  std::vector<ColumnValue> key;
  if (held) CacheIndex::KeyOf(*current_, key);
  write();
  if (!held || index->working_changes != working->Changes() ||
      index->pristine_changes != pristine->Changes()) {
    return;
  }
  // The current row shares its state with the item written: a key it now
  // stores otherwise would move it in the index.
  std::vector<ColumnValue> now;
  CacheIndex::KeyOf(*current_, now);
  if (now == key) index->key_edits = TableEntryState::KeyEdits();
}

TableModel* TableEnumerator::TakeRow(TableModels& working, TableModels& pristine) {
  std::vector<ColumnValue>& key = key_;
  const std::span<const int> key_columns = Table().key;
  key.resize(key_columns.size());
  for (size_t k = 0; k < key_columns.size(); ++k) {
    const auto index = static_cast<size_t>(key_columns[k]);
    if (Table().columns[index].kind != ColumnKind::kText) {
      key[k] = ReadField(index, NullReading::kSentinels);
      continue;
    }
    // A text key is copied from the fetched row into the text this slot held
    // for the row before: no allocation a row for a key that fits.
    const std::string_view text = ReadText(index, NullReading::kSentinels, key_scratch_);
    if (auto* held = std::get_if<std::string>(&key[k])) {
      held->assign(text);
    } else {
      key[k] = std::string(text);
    }
  }
  CacheIndex& index = IndexOf(working, pristine);
  const std::optional<std::uint64_t> hash = KeyHash(key);
  if (hash) {
    if (TableModel* found = index.working_keys.Find(*hash, key)) return found;
    // The first read is kept in the pristine cache; when the working cache no
    // longer has the key, the caller deleted the row or changed its key.
    if (index.PristineKeys().Find(*hash, key) != nullptr) return nullptr;
  }

  const bool plain = Table().HasPlainAccessors(working.ItemClass()) &&
                     Table().HasPlainAccessors(pristine.ItemClass());
  TableModel* row = plain ? AddLoaded(working, pristine) : AddThroughSetters(working, pristine);
  TableModel* twin = ItemAt(pristine, pristine.Count() - 1);
  row->SetDoppelGangerID(twin->ID());
  twin->SetDoppelGangerID(row->ID());
  twin->SetSyncKeyId(row->SyncKeyId());
  // A save need not look at the two until either is written.
  working.NoteLoaded(*row, *twin);
  // Only the two new rows changed since the index last held (nothing else
  // runs in between), so noting them keeps it exact. A row loaded straight
  // from the query stores the key it was looked up by, which neither cache
  // has (else it would have been taken or skipped above): its hash is noted
  // as it is. Otherwise the stored keys are noted, which a setter or a
  // whole-day key column may have changed; a twin that shares the row's
  // values has its key.
  if (plain && !HasWholeDayKey(Table())) {
    if (hash) {
      index.working_keys.table.Add(*hash, working.Count() - 1);
      if (index.pristine_filled) index.pristine_keys.table.Add(*hash, pristine.Count() - 1);
    }
  } else {
    CacheIndex::KeyOf(*row, key);
    index.working_keys.Note(working.Count() - 1, key);
    if (index.pristine_filled) {
      if (!plain) CacheIndex::KeyOf(*twin, key);
      index.pristine_keys.Note(pristine.Count() - 1, key);
    }
  }
  index.Stamp(working, pristine);
  return row;
}

TableModel* TableEnumerator::AddThroughSetters(TableModels& working, TableModels& pristine) {
  // Add, as for any new row: a table with a generated key draws a temporary
  // key here, which the key read from the database then overwrites.
  TableModel* row = working.Add();
  ReadColumns(*row, NullReading::kSentinels);
  row->DataInitialized();

  TableModel* twin = pristine.Add();
  twin->Clone(row);
  // The untouched twin holds the same values as the row: held once until
  // either is written.
  twin->EntryState()->ShareValuesIfSame(*row->EntryState());
  return row;
}

TableModel* TableEnumerator::AddLoaded(TableModels& working, TableModels& pristine) {
  const std::span<const TableColumn> columns = Table().columns;
  values_.resize(columns.size());
  texts_.resize(columns.size());
  scratch_.resize(columns.size());
  // Texts are viewed in the fetched row and copied once, into the row's block.
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].kind == ColumnKind::kText) {
      texts_[i] = ReadText(i, NullReading::kSentinels, scratch_[i]);
    } else {
      values_[i] = ReadField(i, NullReading::kSentinels);
    }
  }
  std::shared_ptr<TableEntryState> state = Table().new_state();
  state->AssignValues(values_, texts_, &arena_);
  // The twin reads the row's state until either is written (see
  // TableModel). A handler of either cache's new items runs before the twin
  // borrows and might write the row or the twin: the twin then has a state
  // of its own from the start.
  const bool lazy_twin = !working.OnNewItem() && !pristine.OnNewItem();
  std::shared_ptr<TableEntryState> pristine_state = state;
  if (!lazy_twin) {
    pristine_state = Table().new_state();
    pristine_state->ShareValues(*state);
  }
  TableModel* row = working.InsertLoaded(std::move(state));
  TableModel* twin = pristine.InsertLoaded(std::move(pristine_state));
  if (lazy_twin) twin->BorrowHeldState();
  // After the twin borrows, so that a row that writes itself here leaves its
  // twin as loaded.
  row->DataInitialized();
  return row;
}

}  // namespace zin
