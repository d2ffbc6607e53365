#include "commons/ddl/TableModel.h"

#include <charconv>
#include <typeinfo>

#include <fmt/format.h>

#include "commons/ddl/IStoreHooks.h"
#include "commons/ddl/NullableFields.h"
#include "commons/ddl/TableModels.h"
#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace zin {

namespace {

// The number of a default, written in the table definition and checked by the
// generator; a malformed one is a fault of the generated data.
template <class T>
T ParseNumber(std::string_view text) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  ZIN_ASSERT(result.ec == std::errc() && result.ptr == text.data() + text.size(),
             "A malformed number default in a table descriptor");
  return value;
}

// A currency default read exactly, never through a double: "12.5" is 125000
// ten-thousandths.
rtl::Currency ParseCurrency(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string fraction(point == std::string_view::npos ? "" : text.substr(point + 1));
  ZIN_ASSERT(fraction.size() <= 4, "A currency default with more than four decimals");
  fraction.resize(4, '0');
  const std::int64_t raw =
      ParseNumber<std::int64_t>(whole.empty() ? "0" : whole) * rtl::Currency::kScale +
      ParseNumber<std::int64_t>(fraction);
  return rtl::Currency::FromRaw(negative ? -raw : raw);
}

ColumnValue NumberValue(ColumnKind kind, std::string_view text) {
  switch (kind) {
    case ColumnKind::kInt16:
      return ColumnValue(std::in_place_type<std::int16_t>, ParseNumber<std::int16_t>(text));
    case ColumnKind::kInt32:
      return ColumnValue(std::in_place_type<std::int32_t>, ParseNumber<std::int32_t>(text));
    case ColumnKind::kInt64:
      return ColumnValue(std::in_place_type<std::int64_t>, ParseNumber<std::int64_t>(text));
    case ColumnKind::kCurrency:
      return ColumnValue(std::in_place_type<rtl::Currency>, ParseCurrency(text));
    case ColumnKind::kDouble:
    case ColumnKind::kDate:
    case ColumnKind::kTimestamp:
      return ColumnValue(std::in_place_type<double>, ParseNumber<double>(text));
    case ColumnKind::kText:
      break;
  }
  return ColumnValue(std::in_place_type<std::string>, text);
}

}  // namespace

TableModel::~TableModel() {
  ForgetBorrowedState();
  ForgetWatch();
}

void TableModel::PrefetchParts(int step) const {
  if (step == 1) {
    __builtin_prefetch(FObjectState.get());
  } else if (FObjectState) {
    FObjectState->PrefetchValues();
  }
}

void TableModel::NoteWritten() const {
  if (auto* list = dynamic_cast<TableModels*>(Collection())) list->NoteTouched(*this);
}

void TableModel::BorrowHeldState() {
  ZIN_ASSERT(FObjectState != nullptr && FObjectState->lazy_twin_ == nullptr,
             "A twin borrowing a state that has no row or has a twin already");
  FObjectState->lazy_twin_ = this;
}

std::shared_ptr<TableEntryState> TableModel::TakeOwnState() const {
  std::shared_ptr<TableEntryState> own = Table().new_state();
  own->ShareValues(*FObjectState);
  FObjectState->lazy_twin_ = nullptr;
  std::swap(own, FObjectState);
  // The twin is about to be written, or handed its state to write through.
  NoteWritten();
  return own;
}

std::shared_ptr<TableEntryState> TableModel::EntryState() const {
  if (!FObjectState) FObjectState = Table().new_state();
  // The caller may write through the state it gets: a twin takes its own first.
  if (Borrowing()) TakeOwnState();
  return FObjectState;
}

void TableModel::SetEntryState(std::shared_ptr<TableEntryState> state) {
  ZIN_ASSERT(state == nullptr || &state->Table() == &Table(),
             "An entry state of another table given to a model");
  ForgetBorrowedState();
  ForgetWatch();
  FObjectState = std::move(state);
  // The model's key is now the new state's: key indexes must look again.
  TableEntryState::NoteKeyEdit();
  NoteWritten();
  DataInitialized();
}

ColumnValue TableModel::GetColumn(int index) const {
  return Table().columns[static_cast<size_t>(index)].get(*this);
}

void TableModel::SetColumn(int index, const ColumnValue& value) {
  Table().columns[static_cast<size_t>(index)].set(*this, value);
}

bool TableModel::IsModelOfTable(const rtl::TObject* model) const {
  return model != nullptr && model->InheritsFrom(Table().model_class());
}

void TableModel::StoreColumnValue(int index, ColumnValue value) {
  TableEntryState& state = State();
  // Exact comparison of the caller's value, before a whole-day date is
  // truncated: a time of day on the stored day is a change.
  if (state.HoldsValue(index, value)) return;
  // A twin still reading its row's state is written: it takes a state of its
  // own first, and the row's is left as it is.
  if (Borrowing()) TakeOwnState();
  State().SetValue(index, std::move(value));
  NotifyChanged();
}

IStoreHooks& TableModel::Hooks() const {
  const auto* list = dynamic_cast<const TableModels*>(Collection());
  if (list != nullptr) return list->Hooks();
  const TableDescriptor& table = Table();
  return table.list_hooks != nullptr ? table.list_hooks() : InstalledStoreHooks();
}

ColumnValue TableModel::DefaultValue(const TableColumn& column) const {
  switch (column.default_kind) {
    case ColumnDefault::kEmpty:
    case ColumnDefault::kUnset:
      return ZeroValue(column.kind);
    case ColumnDefault::kNumber:
      return NumberValue(column.kind, column.default_text);
    case ColumnDefault::kText:
      return ColumnValue(std::in_place_type<std::string>, column.default_text);
    case ColumnDefault::kBlank:
      return ColumnValue(std::in_place_type<double>, NullDateTime);
    case ColumnDefault::kNull:
      if (column.kind == ColumnKind::kText)
        return ColumnValue(std::in_place_type<std::string>, NullString);
      if (column.kind == ColumnKind::kInt32)
        return ColumnValue(std::in_place_type<std::int32_t>, NullInteger);
      return ColumnValue(std::in_place_type<double>, NullDateTime);
    case ColumnDefault::kUser:
      return ColumnValue(std::in_place_type<std::string>, Hooks().CurrentUser());
    case ColumnDefault::kNow:
      return ColumnValue(std::in_place_type<double>, rtl::Now());
  }
  return ZeroValue(column.kind);
}

void TableModel::Created() {
  zin::TCustomModel::Created();
  const TableDescriptor& table = Table();
  for (int i = 0; i < table.ColumnCount(); ++i) {
    const TableColumn& column = table.columns[static_cast<size_t>(i)];
    if (column.default_kind == ColumnDefault::kUnset) continue;
    SetColumn(i, DefaultValue(column));
  }
}

void TableModel::Assign(const rtl::TPersistent* source) {
  if (IsModelOfTable(source)) {
    const auto* model = static_cast<const TableModel*>(source);
    SetEntryState(model->EntryState());
    SetSyncKeyId(model->SyncKeyId());
    return;
  }
  zin::TCustomModel::Assign(source);
}

void TableModel::Clone(const zin::TCustomModel* source) {
  if (!IsModelOfTable(source)) return;
  const auto* model = static_cast<const TableModel*>(source);
  const int columns = Table().ColumnCount();
  for (int i = 0; i < columns; ++i) SetColumn(i, model->GetColumn(i));
}

bool TableModel::SameValuesAs(const TableModel& other) const {
  // The held states are looked at as they are: asking a borrowing twin for
  // its state would give it a copy of its own.
  return typeid(other) == typeid(*this) && FObjectState != nullptr &&
         other.FObjectState != nullptr && FObjectState->HoldsSameValues(*other.FObjectState);
}

bool TableModel::Equals(const zin::TCustomModel* source) const {
  if (source == nullptr || typeid(*source) != typeid(*this)) return false;
  const auto* model = static_cast<const TableModel*>(source);
  // An unwritten row and its twin hold one block of values: equal without a
  // column read.
  if (SameValuesAs(*model)) return true;
  const int columns = Table().ColumnCount();
  for (int i = 0; i < columns; ++i) {
    if (GetColumn(i) != model->GetColumn(i)) return false;
  }
  return true;
}

bool TableModel::Validate(rtl::TStringList* results) {
  if (results != nullptr) results->Clear();
  rtl::TStringList scratch;
  int messages = 0;
  const TableDescriptor& table = Table();
  for (int i = 0; i < table.ColumnCount(); ++i) {
    const TableColumn& column = table.columns[static_cast<size_t>(i)];
    // Each validator clears the scratch list itself; clearing here as well
    // keeps one column's lines from reaching the next if one does not.
    scratch.Clear();
    column.validator(GetColumn(i), column.property, &scratch, this);
    messages += scratch.Count();
    if (results != nullptr) {
      for (int j = 0; j < scratch.Count(); ++j) results->AddObject(scratch[j], scratch.Objects(j));
    }
  }
  return messages == 0;
}

}  // namespace zin
