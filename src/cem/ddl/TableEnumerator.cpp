#include "cem/ddl/TableEnumerator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/ColumnReader.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/TableEntryState.h"
#include "cem/ddl/TableModel.h"
#include "cem/ddl/TableModels.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace cem {

namespace {

constexpr int kEnumeratorTraceCategory = 7;

void AppendBytes(std::string& text, const void* bytes, size_t size) {
  text.append(static_cast<const char*>(bytes), size);
}

// The key values as one text that is equal for two keys exactly when the
// values compare equal (the same alternatives and values); nullopt for a key
// that equals nothing (a NaN).
std::optional<std::string> KeyText(std::span<const ColumnValue> key) {
  std::string text;
  for (const ColumnValue& value : key) {
    text.push_back(static_cast<char>(value.index()));
    if (const auto* chars = std::get_if<std::string>(&value)) {
      const std::uint64_t size = chars->size();
      AppendBytes(text, &size, sizeof size);
      text += *chars;
    } else if (const auto* number = std::get_if<double>(&value)) {
      if (std::isnan(*number)) return std::nullopt;
      const double normal = *number == 0.0 ? 0.0 : *number;  // -0.0 equals 0.0
      AppendBytes(text, &normal, sizeof normal);
    } else if (const auto* money = std::get_if<rtl::Currency>(&value)) {
      const std::int64_t raw = money->Raw();
      AppendBytes(text, &raw, sizeof raw);
    } else {
      const std::int64_t whole = std::visit(
          [](const auto& v) -> std::int64_t {
            if constexpr (std::is_integral_v<std::decay_t<decltype(v)>>) return v;
            return 0;
          },
          value);
      AppendBytes(text, &whole, sizeof whole);
    }
  }
  return text;
}

std::optional<std::string> KeyTextOf(const TableModel& model) {
  const TableDescriptor& table = model.Table();
  std::vector<ColumnValue> key;
  key.reserve(table.key.size());
  for (const int column : table.key) key.push_back(model.GetColumn(column));
  return KeyText(key);
}

}  // namespace

// The first item of each key in the working and the pristine cache, with the
// stamps of the caches and of the key writes it was last exact for. Keys are
// held by their hash only (a large cache would otherwise hold every key's
// text twice more); a hit is confirmed against the model's own key.
struct TableEnumerator::CacheIndex {
  using Map = std::unordered_multimap<std::uint64_t, TableModel*>;

  static std::uint64_t Hash(const std::string& key_text) {
    return std::hash<std::string>{}(key_text);
  }
  bool Holds(const TableModels& working, const TableModels& pristine) const {
    return working.Changes() == working_changes && pristine.Changes() == pristine_changes &&
           TableEntryState::KeyEdits() == key_edits;
  }
  void Stamp(const TableModels& working, const TableModels& pristine) {
    working_changes = working.Changes();
    pristine_changes = pristine.Changes();
    key_edits = TableEntryState::KeyEdits();
  }
  static void Fill(const TableModels& list, Map& map) {
    map.clear();
    map.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) Note(map, list.GetItem(i));
  }
  // The first item noted with that key, or nullptr.
  static TableModel* Find(const Map& map, const std::string& key_text) {
    const auto [first, last] = map.equal_range(Hash(key_text));
    for (auto it = first; it != last; ++it) {
      if (KeyTextOf(*it->second) == key_text) return it->second;
    }
    return nullptr;
  }
  // Adds the model's key unless an earlier item has it.
  static void Note(Map& map, TableModel* model) {
    const std::optional<std::string> text = KeyTextOf(*model);
    if (text && Find(map, *text) == nullptr) map.emplace(Hash(*text), model);
  }
  void Build(const TableModels& working, const TableModels& pristine) {
    Fill(working, working_keys);
    Fill(pristine, pristine_keys);
    Stamp(working, pristine);
  }

  Map working_keys;
  Map pristine_keys;
  std::uint64_t working_changes = 0;
  std::uint64_t pristine_changes = 0;
  std::uint64_t key_edits = 0;
};

TableEnumerator::TableEnumerator(zin::TZinIbxModelsStorage& storage, ICemStoreHooks& caches,
                                 const TableDescriptor& table,
                                 const std::vector<std::string>& sql_lines)
    : storage_(&storage),
      caches_(&caches),
      table_(&table),
      query_(storage.GetNewQuery()),
      index_(std::make_unique<CacheIndex>()) {
  query_->SetParamCheck(false);
  query_->SetUnidirectional(true);
  for (const std::string& line : sql_lines) query_->SQL().Add(line);
  Reset();
}

TableEnumerator::~TableEnumerator() {
  try {
    query_->Close();
  } catch (const std::exception&) {
    // A failed close leaves nothing to undo; the query is freed below anyway.
  }
}

const rtl::TStringList& TableEnumerator::SQL() const { return query_->SQL(); }

TableModel* TableEnumerator::GetCurrent() const { return current_; }

void TableEnumerator::Reset() {
  zin::DebugTrace(query_->SQL().Text(), kEnumeratorTraceCategory);
  query_->Close();
  query_->SetDatabase(&storage_->Database());
  query_->SetUnidirectional(true);
  query_->Open();
  fields_ = ColumnFields(*query_, *table_);
}

bool TableEnumerator::MoveNext() {
  TableModels* working = caches_->WorkingCache(*table_);
  TableModels* pristine = caches_->PristineCache(*table_);
  if (working == nullptr || pristine == nullptr)
    throw rtl::EInvalidOperation("The data store has no caches of table " +
                                 std::string(table_->name));
  while (query_->Active() && !query_->Eof()) {
    TableModel* row = TakeRow(*working, *pristine);
    query_->Next();
    if (row != nullptr) {
      current_ = row;
      return true;
    }
  }
  return false;
}

TableModel* TableEnumerator::TakeRow(TableModels& working, TableModels& pristine) {
  std::vector<ColumnValue> key;
  key.reserve(table_->key.size());
  for (const int index : table_->key)
    key.push_back(ReadColumn(*fields_[static_cast<size_t>(index)],
                             table_->columns[static_cast<size_t>(index)], NullReading::kSentinels));
  // Stamps start at 1, so a new index never holds.
  if (!index_->Holds(working, pristine)) index_->Build(working, pristine);
  const std::optional<std::string> key_text = KeyText(key);
  if (key_text) {
    if (TableModel* found = CacheIndex::Find(index_->working_keys, *key_text)) return found;
    // The first read is kept in the pristine cache; when the working cache no
    // longer has the key, the caller deleted the row or changed its key.
    if (CacheIndex::Find(index_->pristine_keys, *key_text) != nullptr) return nullptr;
  }

  // Add, as for any new row: a table with a generated key draws a temporary
  // key here, which the key read from the database then overwrites.
  TableModel* row = working.Add();
  for (int i = 0; i < table_->ColumnCount(); ++i)
    row->SetColumn(i, ReadColumn(*fields_[static_cast<size_t>(i)],
                                 table_->columns[static_cast<size_t>(i)], NullReading::kSentinels));
  row->DataInitialized();

  TableModel* twin = pristine.Add();
  row->SetDoppelGangerID(twin->ID());
  twin->SetDoppelGangerID(row->ID());
  twin->SetSyncKeyId(row->SyncKeyId());
  twin->Clone(row);
  // The untouched twin holds the same values as the row: held once until
  // either is written.
  twin->EntryState()->ShareValuesIfSame(*row->EntryState());
  // Only the two new rows changed since the index last held (nothing else
  // runs in between), so noting them keeps it exact. Their stored keys are
  // noted, which a whole-day key column may have truncated.
  CacheIndex::Note(index_->working_keys, row);
  CacheIndex::Note(index_->pristine_keys, twin);
  index_->Stamp(working, pristine);
  return row;
}

}  // namespace cem
