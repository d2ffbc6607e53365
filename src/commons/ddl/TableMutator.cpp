#include "commons/ddl/TableMutator.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "commons/ddl/ColumnLiteral.h"
#include "commons/ddl/NullableFields.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/UpdateConflict.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBCharset.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBParams.h"
#include "commons/ibx/IBSQL.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

// Status codes of a row that another transaction holds or changed after this
// one began ("deadlock", "update conflicts with concurrent update", "lock
// conflict on no wait transaction").
constexpr std::int64_t kIscDeadlock = 335544336;
constexpr std::int64_t kIscLockConflict = 335544345;
constexpr std::int64_t kIscUpdateConflict = 335544451;

bool IsRowConflict(const ibx::EIBInterBaseError& error) {
  return error.HasGDSCode(kIscUpdateConflict) || error.HasGDSCode(kIscDeadlock) ||
         error.HasGDSCode(kIscLockConflict);
}

}  // namespace

namespace {

constexpr int kMutatorTraceCategory = 8;

// Firebird 3 refuses a statement longer than 64 KB and string literals past
// about 32 KB. A statement beyond these (long memo texts) binds its longest
// text values as parameters; the limits keep a margin below the server's.
constexpr std::size_t kMaxStatementBytes = 60000;
constexpr std::size_t kMaxLiteralBytes = 32000;

// Whether a nullable column holds its type's NULL sentinel.
bool IsNullSentinel(const TableColumn& column, const ColumnValue& value) {
  if (!column.nullable) return false;
  if (const auto* text = std::get_if<std::string>(&value)) return *text == NullString;
  if (const auto* integer = std::get_if<std::int32_t>(&value)) return *integer == NullInteger;
  if (column.kind == ColumnKind::kDate || column.kind == ColumnKind::kTimestamp) {
    return std::get<double>(value) == NullDateTime;
  }
  return false;
}

// Binds `value` of a column of that kind as the database would hold it.
void BindValue(ibx::TIBParam& param, ColumnKind kind, const ColumnValue& value) {
  switch (kind) {
    case ColumnKind::kText:
      param.SetAsString(std::get<std::string>(value));
      return;
    case ColumnKind::kInt16:
      param.SetAsInteger(std::get<std::int16_t>(value));
      return;
    case ColumnKind::kInt32:
      param.SetAsInteger(std::get<std::int32_t>(value));
      return;
    case ColumnKind::kInt64:
      param.SetAsInt64(std::get<std::int64_t>(value));
      return;
    case ColumnKind::kCurrency:
      param.SetAsCurrency(std::get<rtl::Currency>(value));
      return;
    case ColumnKind::kDouble:
      param.SetAsFloat(std::get<double>(value));
      return;
    case ColumnKind::kDate:
      param.SetAsDate(std::get<double>(value));
      return;
    case ColumnKind::kTimestamp:
      param.SetAsDateTime(std::get<double>(value));
      return;
  }
}

// A key value as a number, for the test "negative is temporary".
std::int64_t KeyNumber(const ColumnValue& value) {
  if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::int64_t>(&value)) return *v;
  throw rtl::EAssertionFailed("A generated key column must hold an integer");
}

ColumnValue KeyValue(ColumnKind kind, std::int64_t number) {
  switch (kind) {
    case ColumnKind::kInt16:
      return ColumnValue(std::in_place_type<std::int16_t>, static_cast<std::int16_t>(number));
    case ColumnKind::kInt64:
      return ColumnValue(std::in_place_type<std::int64_t>, number);
    default:
      return ColumnValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(number));
  }
}

}  // namespace

namespace {

// Runs `visit` on each row of `list` that a pass must look at, in list order:
// the rows the list noted (TableModels::NotedRows), with those of the
// collection IDs `more`, when `noted` and the list can tell; otherwise every
// row, as many as the list holds when the pass starts.
template <class Visit>
void ForRows(TableModels& list, bool noted, std::span<const int> more, Visit visit) {
  std::vector<TableModel*> rows;
  if (noted && list.NotedRows(more, rows)) {
    for (TableModel* row : rows) visit(row);
    return;
  }
  const int count = list.Count();
  for (int i = 0; i < count; ++i) visit(list.GetItem(i));
}

}  // namespace

TableMutator::TableMutator(zin::TZinIbxModelsStorage* storage, const TableDescriptor& table,
                           TableModels* old_models, TableModels* new_models, IKeyCascade* cascade)
    : FStorage(storage),
      FQuery(storage->GetNewIBSQL(&storage->Transaction())),
      FOldModels(old_models),
      FNewModels(new_models),
      table_(&table),
      cascade_(cascade != nullptr ? cascade : dynamic_cast<IKeyCascade*>(storage)) {}

TableMutator::~TableMutator() = default;

void TableMutator::ResolveKeys() {
  zin::TCustomModelMutator::ResolveKeys();
  if (table_->key_pass == KeyPass::kNone) return;
  if (table_->key_pass == KeyPass::kCascade) {
    if (cascade_ == nullptr) {
      throw rtl::EAssertionFailed("No key cascade for table " + std::string(table_->name));
    }
  } else {
    if (table_->generated_key < 0 || table_->generator.empty()) {
      throw rtl::EAssertionFailed("No generated key column for table " + std::string(table_->name));
    }
  }
  // A row whose key is temporary joined the cache or had its key written,
  // and so is noted: the rows read as they are need no look.
  ForRows(*FNewModels, Tracked(), {}, [this](TableModel* new_item) {
    if (table_->key_pass == KeyPass::kCascade) {
      cascade_->CascadeKey(*table_, FOldModels->FindItemID(new_item->DoppelGangerID()), new_item);
      return;
    }
    const int key = table_->generated_key;
    if (KeyNumber(new_item->GetColumn(key)) >= 0) return;
    // Only a row whose key is still temporary needs its twin.
    TableModel* old_item = FOldModels->FindItemID(new_item->DoppelGangerID());
    const ColumnValue final_key =
        KeyValue(table_->columns[key].kind, FStorage->GenID(table_->generator, 1));
    new_item->SetColumn(key, final_key);
    if (old_item != nullptr) old_item->SetColumn(key, final_key);
  });
}

bool TableMutator::Tracked() const {
  return FNewModels->TrackedTwins() == FOldModels && FOldModels->TrackedTwins() == FNewModels;
}

void TableMutator::ApplyDeletes() {
  // A pristine row whose twin left the working cache is noted.
  ForRows(*FOldModels, Tracked(), {}, [this](const TableModel* old_item) {
    if (FNewModels->FindItemID(old_item->DoppelGangerID()) == nullptr) {
      // A row someone else deleted already is no error: it is gone, as the
      // user asked, and refusing would leave a delete pending that no save
      // could ever write.
      ExecChange(DeleteStatement(*old_item), *old_item);
    }
  });
}

void TableMutator::ApplyUpdates() {
  // A row that differs from its twin, or has none, is noted, or its twin is.
  std::vector<TableModel*> old_rows;
  std::vector<int> twins;
  const bool noted = Tracked() && FOldModels->NotedRows({}, old_rows);
  for (const TableModel* old_item : old_rows) twins.push_back(old_item->DoppelGangerID());
  ForRows(*FNewModels, noted, twins, [this](const TableModel* new_item) {
    const TableModel* old_item = FOldModels->FindItemID(new_item->DoppelGangerID());
    if (old_item == nullptr) {
      ExecSQL(InsertStatement(*new_item));
      return;
    }
    const Statement update = UpdateStatement(*old_item, *new_item);
    if (update.text.empty()) return;
    // Without a key the update is meant for every row, however many there
    // are; the plain style keys on the key alone and so has no conflict.
    if (ExecChange(update, *old_item) == 0 && !table_->key.empty() && Checked())
      RaiseUpdateConflict(*old_item);
  });
}

bool TableMutator::HasChanged(const TableModel* new_item) const {
  return RowHasChanged(FNewModels, FOldModels, new_item);
}

bool TableMutator::RowHasChanged(const TableModels* working, const TableModels* pristine,
                                 const TableModel* new_item) {
  if (new_item == nullptr || working == nullptr || new_item->Collection() != working) return true;
  const TableModel* old_item =
      pristine != nullptr ? pristine->FindItemID(new_item->DoppelGangerID()) : nullptr;
  // A new row has no twin to compare with; it is a change a save will insert.
  if (old_item == nullptr) return true;
  return !new_item->Equals(old_item);
}

std::string TableMutator::BuildInsertSQL(const TableModel& new_item) const {
  return InsertStatement(new_item).text;
}

std::string TableMutator::BuildUpdateSQL(const TableModel& old_item,
                                         const TableModel& new_item) const {
  return UpdateStatement(old_item, new_item).text;
}

std::string TableMutator::BuildDeleteSQL(const TableModel& old_item) const {
  return DeleteStatement(old_item).text;
}

void TableMutator::AppendLiteral(Statement& statement, int index, const ColumnValue& value) const {
  const TableColumn& column = table_->columns[index];
  if (IsNullSentinel(column, value)) {
    statement.text += "null";
    return;
  }
  const std::string literal = SqlLiteral(value, column.kind);
  if (column.kind == ColumnKind::kText) {
    statement.values.push_back({statement.text.size(), literal.size(), value, index, false});
  }
  statement.text += literal;
}

void TableMutator::AppendWhere(Statement& statement, const TableModel& old_item) const {
  if (table_->key.empty()) return;
  statement.text += " where ";
  bool first = true;
  for (const int index : table_->key) {
    statement.text += first ? " " : " and ";
    first = false;
    statement.text += table_->columns[index].name;
    statement.text += " = ";
    AppendLiteral(statement, index, old_item.GetColumn(index));
  }
}

std::string TableMutator::KeyCondition(const TableModel& old_item) const {
  Statement statement;
  AppendWhere(statement, old_item);
  constexpr std::string_view kWhere = " where  ";
  return statement.text.size() > kWhere.size() ? statement.text.substr(kWhere.size())
                                               : std::string();
}

TableMutator::Statement TableMutator::InsertStatement(const TableModel& new_item) const {
  if (table_->columns.empty()) return {};
  // The value list is built apart and its text offsets moved behind the
  // column list afterwards.
  std::string column_list;
  Statement values;
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    column_list += table_->columns[i].name;
    column_list += ',';
    AppendLiteral(values, i, new_item.GetColumn(i));
    values.text += ',';
  }
  column_list.pop_back();
  values.text.pop_back();

  Statement statement;
  statement.text =
      "insert into " + std::string(table_->name) + " " + "    (" + column_list + ")" + "values (";
  const std::size_t shift = statement.text.size();
  for (auto& value : values.values) value.offset += shift;
  statement.values = std::move(values.values);
  statement.text += values.text + ")";
  return statement;
}

TableMutator::Statement TableMutator::UpdateStatement(const TableModel& old_item,
                                                      const TableModel& new_item) const {
  // An unwritten row still shares its values with its twin: nothing to
  // update, and a save of a large cache need not read every column of
  // every row to find that out.
  if (new_item.SameValuesAs(old_item)) return {};
  Statement statement;
  statement.text = "update " + std::string(table_->name) + " " + "   set ";
  bool changed = false;
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    const ColumnValue new_value = new_item.GetColumn(i);
    if (old_item.GetColumn(i) == new_value) continue;
    changed = true;
    statement.text += table_->columns[i].name;
    statement.text += " = ";
    AppendLiteral(statement, i, new_value);
    statement.text += ',';
  }
  if (!changed) return {};
  statement.text.pop_back();
  statement.text += " ";
  AppendWhere(statement, old_item);
  if (table_->key.empty() || !Checked()) return statement;
  // The row must still hold what the user saw in every column this update
  // assigns; the key columns are pinned by the key condition already.
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    const TableColumn& column = table_->columns[i];
    const ColumnValue old_value = old_item.GetColumn(i);
    if (column.key_order > 0 || old_value == new_item.GetColumn(i)) continue;
    // A model that keeps whole days of a timestamp never saw its time of day.
    const std::string name = column.whole_day ? "cast(" + std::string(column.name) + " as date)"
                                              : std::string(column.name);
    if (IsNullSentinel(column, old_value)) {
      statement.text += " and " + name + " is null";
      continue;
    }
    // A column read without NULL sentinels reads a NULL as its zero value.
    const bool null_read_as_zero = !column.nullable && old_value == ZeroValue(column.kind);
    statement.text += null_read_as_zero ? " and (" + name + " is null or " + name + " = "
                                        : " and " + name + " = ";
    const std::string literal = SqlLiteral(old_value, column.kind);
    statement.values.push_back({statement.text.size(), literal.size(), old_value, i, true});
    statement.text += literal;
    if (null_read_as_zero) statement.text += ")";
  }
  return statement;
}

TableMutator::Statement TableMutator::DeleteStatement(const TableModel& old_item) const {
  Statement statement;
  statement.text = "delete " + std::string("  from ") + std::string(table_->name) + " ";
  AppendWhere(statement, old_item);
  return statement;
}

void TableMutator::CheckTexts(const Statement& statement) const {
  const ibx::TIBDatabase& database = FStorage->Database();
  for (const Statement::Value& value : statement.values) {
    // The twin's values were read from the database, so it holds them.
    if (value.always_bound) continue;
    const std::optional<std::size_t> at =
        ibx::FirstUnheldCharacter(std::get<std::string>(value.value), database.ClientCharset());
    if (!at) continue;
    throw rtl::EDatabaseError(fmt::format(
        "{}.{}: character {} of the text cannot be held in the database's character set {}",
        table_->name, table_->columns[static_cast<std::size_t>(value.column)].name, *at + 1,
        database.CharacterSet()));
  }
}

std::int64_t TableMutator::ExecSQL(const Statement& statement) {
  if (rtl::Trim(statement.text).empty()) return 0;
  if (Checked()) zin::DebugTrace(statement.text, kMutatorTraceCategory);
  CheckTexts(statement);

  // The twin's values always run as parameters. Bind text values too,
  // longest first, until no literal and not the statement exceeds what the
  // server takes. The traced text stays the literal one.
  std::vector<const Statement::Value*> bound;
  std::size_t length = statement.text.size();
  std::vector<const Statement::Value*> by_length;
  for (const auto& value : statement.values) {
    if (value.always_bound) {
      bound.push_back(&value);
      length -= value.length - 1;
    } else {
      by_length.push_back(&value);
    }
  }
  std::stable_sort(by_length.begin(), by_length.end(),
                   [](const auto* a, const auto* b) { return a->length > b->length; });
  for (const auto* text : by_length) {
    if (length <= kMaxStatementBytes && text->length <= kMaxLiteralBytes) break;
    bound.push_back(text);
    length -= text->length - 1;
  }
  std::string sql;
  if (bound.empty()) {
    sql = statement.text;
  } else {
    std::sort(bound.begin(), bound.end(),
              [](const auto* a, const auto* b) { return a->offset < b->offset; });
    std::size_t at = 0;
    for (const auto* text : bound) {
      sql.append(statement.text, at, text->offset - at);
      sql += '?';
      at = text->offset + text->length;
    }
    sql.append(statement.text, at, std::string::npos);
  }

  FQuery->Close();
  FQuery->SQL().Clear();
  FQuery->SetSQLText(sql);
  // Closed and cleared afterwards, also when the statement raised.
  struct CloseAfter {
    ibx::TIBSQL& query;
    ~CloseAfter() {
      query.Close();
      query.SQL().Clear();
    }
  } close_after{*FQuery};
  if (!bound.empty()) {
    FQuery->Prepare();
    for (std::size_t i = 0; i < bound.size(); ++i) {
      const TableColumn& column = table_->columns[static_cast<std::size_t>(bound[i]->column)];
      BindValue(FQuery->Params().AtPlaceholder(static_cast<int>(i)),
                column.whole_day ? ColumnKind::kDate : column.kind, bound[i]->value);
    }
  }
  FQuery->ExecQuery();
  return FQuery->RowsAffected();
}

std::int64_t TableMutator::ExecChange(const Statement& statement, const TableModel& old_item) {
  try {
    return ExecSQL(statement);
  } catch (const ibx::EIBInterBaseError& error) {
    // Another desk changed or deleted the row after this save's transaction
    // began, or holds such a change uncommitted: the same stale edit as a
    // row that no longer matches, told the same way. The row as this
    // transaction sees it does not show who made the change, so none is named.
    if (table_->key.empty() || !IsRowConflict(error)) throw;
    FQuery->Close();
    EUpdateConflict conflict =
        EUpdateConflict::Changed(std::string(table_->name), KeyCondition(old_item), std::nullopt);
    conflict.SetContext(error.Message());
    throw conflict;
  }
}

void TableMutator::RaiseUpdateConflict(const TableModel& old_item) {
  const std::string key = KeyCondition(old_item);
  const bool records_edits =
      table_->IndexOf("LASTEDITUSER") >= 0 && table_->IndexOf("LASTEDITDATE") >= 0;
  // Read on the save's own transaction, which sees what made the update miss.
  FQuery->Close();
  FQuery->SQL().Clear();
  FQuery->SetSQLText(fmt::format("select {} from {} where {}",
                                 records_edits ? "LASTEDITUSER, LASTEDITDATE" : "1", table_->name,
                                 key));
  struct CloseAfter {
    ibx::TIBSQL& query;
    ~CloseAfter() {
      query.Close();
      query.SQL().Clear();
    }
  } close_after{*FQuery};
  FQuery->ExecQuery();
  if (FQuery->Eof()) throw EUpdateConflict::Deleted(std::string(table_->name), key);
  std::optional<EUpdateConflict::LastEdit> last_edit;
  if (records_edits && !FQuery->Fields(0).IsNull() && !FQuery->Fields(1).IsNull()) {
    last_edit =
        EUpdateConflict::LastEdit{FQuery->Fields(0).AsString(), FQuery->Fields(1).AsDateTime()};
  }
  throw EUpdateConflict::Changed(std::string(table_->name), key, std::move(last_edit));
}

}  // namespace zin
