/*
 * Holds table rows as shared value states and keeps lists of them in step with the store's working
 * cache. A row makes its state on first use; Assign lets two rows share one state, while Clone
 * copies the values, so a cloned twin stays apart from later edits. Lists find rows by a linear
 * scan over the key values. A list with SyncCache set passes additions, changes and deletions on
 * through Notify and Update, pairing its rows with the cached ones by sync key.
 */
#include "commons/metadata/KMDModels.h"

#include <algorithm>

#include "commons/metadata/KMDDao.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace meta {

namespace {

MetaValue ZeroOf(const MetaColumn& column) {
  if (column.kind == MetaKind::kTimestamp) return MetaValue(0.0);
  return MetaValue(std::string());
}

// Tables are compared by address, so both rows must refer to the same MetaTable object. Null or
// another kind of object gives nullptr.
const MetaModel* AsRowOf(const MetaTable& table, const rtl::TObject* object) {
  const auto* row = dynamic_cast<const MetaModel*>(object);
  return row != nullptr && &row->Table() == &table ? row : nullptr;
}

// The check of one column: at most one message.
void CheckColumn(const MetaColumn& column, const MetaValue& value, rtl::TStringList& results,
                 MetaModel* model) {
  const std::string prop(column.property);
  switch (column.check) {
    case MetaCheck::kNone:
      return;
    case MetaCheck::kNotBlank:
      // Only the test trims: three spaces count as blank, but the stored text is not altered. This
      // check and the list check suit text columns only, as std::get throws on a stamp.
      if (rtl::Trim(std::get<std::string>(value)).empty())
        results.AddObject(prop + " may not be blank. Please enter a " + prop + ".", model);
      return;
    case MetaCheck::kList: {
      const std::string& text = std::get<std::string>(value);
      if (std::find(column.allowed.begin(), column.allowed.end(), text) == column.allowed.end())
        results.AddObject("'" + text + "' is not in the list of allowed " + prop + " values.", model);
      return;
    }
  }
}

}  // namespace

bool SameValue(const MetaValue& a, const MetaValue& b) { return a == b; }

// Each slot gets its column's kind here, which the std::get calls in Text and Stamp rely on.
MetaState::MetaState(const MetaTable& table) : table_(&table) {
  values.reserve(table.columns.size());
  for (const MetaColumn& column : table.columns) values.push_back(ZeroOf(column));
}

MetaModel::MetaModel(const MetaTable& table) : table_(&table) {}

std::shared_ptr<MetaState> MetaModel::GetObjectState() const {
  if (!FObjectState) FObjectState = std::make_shared<MetaState>(*table_);
  return FObjectState;
}

void MetaModel::SetObjectState(std::shared_ptr<MetaState> state) {
  // The check comes before the move, so a refused state leaves the row as it was. Null is
  // accepted, and a later read then makes an empty state.
  if (state && &state->Table() != table_)
    throw rtl::Exception("MetaModel: a state of " + std::string(state->Table().name) +
                         " cannot serve a row of " + std::string(table_->name));
  FObjectState = std::move(state);
  DataInitialized();
}

const MetaValue& MetaModel::Value(int index) const { return GetObjectState()->values.at(index); }

void MetaModel::SetValue(int index, MetaValue value) {
  MetaValue& stored = GetObjectState()->values.at(index);
  if (SameValue(stored, value)) return;
  // The state may be shared: other rows holding it see the new value at once, but only this row
  // signals the change.
  stored = std::move(value);
  NotifyChanged();
}

std::string MetaModel::Text(int index) const { return std::get<std::string>(Value(index)); }

rtl::TDateTime MetaModel::Stamp(int index) const { return std::get<double>(Value(index)); }

std::vector<MetaValue> MetaModel::KeyValues() const {
  std::vector<MetaValue> key;
  for (const int index : table_->key) key.push_back(Value(index));
  return key;
}

void MetaModel::Created() {
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    const MetaColumn& column = table_->columns[i];
    if (column.default_now)
      SetValue(i, MetaValue(rtl::Now()));
    else if (!column.default_text.empty())
      SetValue(i, MetaValue(std::string(column.default_text)));
  }
}

void MetaModel::Assign(const rtl::TPersistent* source) {
  if (const MetaModel* row = AsRowOf(*table_, source)) {
    SetObjectState(row->GetObjectState());
    SetSyncKeyId(row->SyncKeyId());
    return;
  }
  zin::TCustomModel::Assign(source);
}

// Unlike Assign, this leaves the sync key alone, so the enumerator sets it separately on a new
// twin. A null source or a row of another table changes nothing.
void MetaModel::Clone(const zin::TCustomModel* source) {
  const MetaModel* row = AsRowOf(*table_, source);
  if (row == nullptr) return;
  for (int i = 0; i < table_->ColumnCount(); ++i) SetValue(i, row->Value(i));
}

bool MetaModel::Equals(const zin::TCustomModel* source) const {
  // The class test must come first, since it makes the static_cast below valid.
  if (source == nullptr || &source->ClassType() != &ClassType()) return false;
  const auto* row = static_cast<const MetaModel*>(source);
  for (int i = 0; i < table_->ColumnCount(); ++i)
    if (!SameValue(Value(i), row->Value(i))) return false;
  return true;
}

bool MetaModel::Validate(rtl::TStringList* results) {
  if (results == nullptr) throw rtl::Exception("MetaModel: Validate needs a results list");
  results->Clear();
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    rtl::TStringList scratch;
    CheckColumn(table_->columns[i], Value(i), scratch, this);
    for (int j = 0; j < scratch.Count(); ++j) results->AddObject(scratch[j], scratch.Objects(j));
  }
  return results->Count() == 0;
}

MetaModels::MetaModels(const MetaTable& table, rtl::TPersistent* owner,
                       const rtl::ClassInfo& item_class)
    : zin::TCustomModels(owner, item_class), table_(&table) {}

MetaModel* MetaModels::FindKey(std::initializer_list<MetaValue> key) const {
  return FindKey(std::span<const MetaValue>(key.begin(), key.size()));
}

// The span must hold a value for each key column, in key order, because key[k] is not
// range-checked.
MetaModel* MetaModels::FindKey(std::span<const MetaValue> key) const {
  if (table_->key.empty()) return Count() > 0 ? GetItem(0) : nullptr;
  for (int i = 0; i < Count(); ++i) {
    MetaModel* row = GetItem(i);
    bool same = true;
    for (size_t k = 0; k < table_->key.size() && same; ++k)
      same = SameValue(row->Value(table_->key[k]), key[k]);
    if (same) return row;
  }
  return nullptr;
}

MetaModel* MetaModels::FindKeyOf(const MetaModel* row) const {
  // The keyless case is decided before the null test, so there even a null row finds the first
  // row.
  if (table_->key.empty()) return Count() > 0 ? GetItem(0) : nullptr;
  if (row == nullptr) return nullptr;
  const std::vector<MetaValue> key = row->KeyValues();
  return FindKey(std::span<const MetaValue>(key));
}

void MetaModels::DeleteKey(std::initializer_list<MetaValue> key) {
  if (MetaModel* row = FindKey(key)) Delete(IndexOf(row));
}

void MetaModels::DeleteKeyOf(const MetaModel* row) {
  if (MetaModel* found = FindKeyOf(row)) Delete(IndexOf(found));
}

MetaModels* MetaModels::MirrorTarget() const {
  if (!SyncCache()) return nullptr;
  TStorage* store = KmdStorageIfAny();
  if (store == nullptr) return nullptr;
  MetaModels* working = store->WorkingCache(*table_);
  // The store's own caches are never mirrored; otherwise an addition to the working cache with
  // SyncCache set would be mirrored into that same cache.
  if (working == nullptr || working == this || store->PristineCache(*table_) == this) return nullptr;
  return working;
}

void MetaModels::Notify(rtl::TCollectionItem* item, rtl::TCollectionNotification action) {
  zin::TCustomModels::Notify(item, action);
  MetaModels* working = MirrorTarget();
  auto* row = dynamic_cast<MetaModel*>(item);
  if (working == nullptr || row == nullptr) return;
  if (action == rtl::TCollectionNotification::cnAdded) {
    if (working->FindSyncKeyId(row->SyncKeyId()) != nullptr) return;
    MetaModel* cached = working->Add();
    // The list row takes the new key first, because Assign copies the key back to the cached row;
    // in the other order the cached row would lose its own.
    row->SetSyncKeyId(cached->SyncKeyId());
    cached->Assign(row);
  } else if (action == rtl::TCollectionNotification::cnDeleting) {
    working->DeleteWithSyncKeyId(row->SyncKeyId());
  }
}

void MetaModels::Update(rtl::TCollectionItem* item) {
  zin::TCustomModels::Update(item);
  MetaModels* working = MirrorTarget();
  auto* row = dynamic_cast<MetaModel*>(item);
  if (working == nullptr || row == nullptr) return;
  // Assigning again hands over the state object, which may have been replaced since the row was
  // added. A row without a cached partner is skipped.
  if (auto* cached = working->FindSyncKeyId(row->SyncKeyId())) cached->Assign(row);
}

RTL_IMPLEMENT_CLASS(MetaModel, zin::TCustomModel)
RTL_IMPLEMENT_CLASS(MetaModels, zin::TCustomModels)

}  // namespace meta
