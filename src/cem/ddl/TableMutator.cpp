/*
 * Writes the changes of one table to the database by comparing its working rows with their
 * pristine twins, paired through DoppelGangerID. ResolveKeys replaces temporary keys and has to
 * run before ApplyUpdates, or inserts would carry the temporary ones. A pristine row without a
 * working twin becomes a delete, a working row without a pristine twin an insert, and a pair an
 * update of the columns that differ. The builders write values as literals and record where each
 * text lies, so that ExecSQL can swap long ones for parameters.
 */
#include "cem/ddl/TableMutator.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/ColumnLiteral.h"
#include "cem/ddl/TableModel.h"
#include "cem/ddl/TableModels.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBCharset.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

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
  // Int16, int64, currency and the remaining double kinds have no sentinel here, so their values
  // are written as they are.
  return false;
}

// A key value as a number, for the test "negative is temporary".
std::int64_t KeyNumber(const ColumnValue& value) {
  if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::int64_t>(&value)) return *v;
  throw rtl::EAssertionFailed("A generated key column must hold an integer");
}

// Puts the number into the variant alternative of the column's kind. Variants of different
// alternatives compare unequal even for the same number, so a plain int64 would make an int32 key
// look changed.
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

// Without an explicit cascade the storage itself is used if it implements ICemKeyCascade. The
// result may be null, which ResolveKeys rejects only for tables whose key pass is kCascade.
TableMutator::TableMutator(zin::TZinIbxModelsStorage* storage, const TableDescriptor& table,
                           TableModels* old_models, TableModels* new_models,
                           ICemKeyCascade* cascade)
    : FStorage(storage),
      FQuery(storage->GetNewIBSQL(&storage->Transaction())),
      FOldModels(old_models),
      FNewModels(new_models),
      table_(&table),
      cascade_(cascade != nullptr ? cascade : dynamic_cast<ICemKeyCascade*>(storage)) {}

TableMutator::~TableMutator() = default;

// Gives rows their final keys. Cascade tables hand every working row to the cascade; for the
// others only a negative key counts as temporary, so -5 is replaced by the next generator value
// while 0 and above stay.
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
  const int count = FNewModels->Count();
  for (int i = 0; i < count; ++i) {
    TableModel* new_item = FNewModels->GetItem(i);
    TableModel* old_item = FOldModels->FindItemID(new_item->DoppelGangerID());
    if (table_->key_pass == KeyPass::kCascade) {
      cascade_->CascadeKey(*table_, old_item, new_item);
      continue;
    }
    const int key = table_->generated_key;
    if (KeyNumber(new_item->GetColumn(key)) >= 0) continue;
    const ColumnValue final_key =
        KeyValue(table_->columns[key].kind, FStorage->GenID(table_->generator, 1));
    new_item->SetColumn(key, final_key);
    // The twin gets the same key, so that UpdateStatement neither sees the key as changed nor
    // looks for the row under its temporary key.
    if (old_item != nullptr) old_item->SetColumn(key, final_key);
  }
}

// A pristine row is deleted when no working row has the ID it is paired with.
void TableMutator::ApplyDeletes() {
  const int count = FOldModels->Count();
  for (int i = 0; i < count; ++i) {
    const TableModel* old_item = FOldModels->GetItem(i);
    if (FNewModels->FindItemID(old_item->DoppelGangerID()) == nullptr) {
      ExecSQL(DeleteStatement(*old_item));
    }
  }
}

// Visits unchanged rows too; their update statement is empty and ExecSQL skips it.
void TableMutator::ApplyUpdates() {
  const int count = FNewModels->Count();
  for (int i = 0; i < count; ++i) {
    const TableModel* new_item = FNewModels->GetItem(i);
    const TableModel* old_item = FOldModels->FindItemID(new_item->DoppelGangerID());
    ExecSQL(old_item != nullptr ? UpdateStatement(*old_item, *new_item)
                                : InsertStatement(*new_item));
  }
}

bool TableMutator::HasChanged(const TableModel* new_item) const {
  return RowHasChanged(FNewModels, FOldModels, new_item);
}

// Compares a row with its pristine twin. A null row, or one that does not belong to the working
// list, counts as changed because there is nothing valid to compare it with.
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

// Records a text's offset before its literal is appended, and the length of the literal rather
// than of the value, since ExecSQL later cuts exactly that range out. A null is not recorded and
// so is never bound.
void TableMutator::AppendLiteral(Statement& statement, int index, const ColumnValue& value) const {
  const TableColumn& column = table_->columns[index];
  if (IsNullSentinel(column, value)) {
    statement.text += "null";
    return;
  }
  const std::string literal = SqlLiteral(value, column.kind);
  if (column.kind == ColumnKind::kText) {
    statement.texts.push_back(
        {statement.text.size(), literal.size(), std::get<std::string>(value), index});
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
    // Uses the old key, because the database row still has it when the key itself is being
    // changed.
    AppendLiteral(statement, index, old_item.GetColumn(index));
  }
}

TableMutator::Statement TableMutator::InsertStatement(const TableModel& new_item) const {
  // Also guarantees that both lists end in a comma for the pop_back calls below.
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
  // For table T with columns ID and NAME the text before the values is 35 bytes long, so a text at
  // offset 2 of the value list, behind "5,", moves to 37.
  for (auto& text : values.texts) text.offset += shift;
  statement.texts = std::move(values.texts);
  statement.text += values.text + ")";
  return statement;
}

TableMutator::Statement TableMutator::UpdateStatement(const TableModel& old_item,
                                                      const TableModel& new_item) const {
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
  // An unchanged row gives an empty statement, and must return before pop_back, which would
  // otherwise cut the set keyword instead of a comma.
  if (!changed) return {};
  statement.text.pop_back();
  statement.text += " ";
  AppendWhere(statement, old_item);
  return statement;
}

TableMutator::Statement TableMutator::DeleteStatement(const TableModel& old_item) const {
  Statement statement;
  statement.text = "delete " + std::string("  from ") + std::string(table_->name) + " ";
  AppendWhere(statement, old_item);
  return statement;
}

// Checks the texts of the where clause as well as the written values, whether they will be bound
// or stay literals. The position found counts from 0, and the message gives it from 1.
void TableMutator::CheckTexts(const Statement& statement) const {
  const ibx::TIBDatabase& database = FStorage->Database();
  for (const Statement::TextValue& text : statement.texts) {
    const std::optional<std::size_t> at =
        ibx::FirstUnheldCharacter(text.value, database.ClientCharset());
    if (!at) continue;
    throw rtl::EDatabaseError(fmt::format(
        "{}.{}: character {} of the text cannot be held in the database's character set {}",
        table_->name, table_->columns[static_cast<std::size_t>(text.column)].name, *at + 1,
        database.CharacterSet()));
  }
}

void TableMutator::ExecSQL(const Statement& statement) {
  if (rtl::Trim(statement.text).empty()) return;
  zin::DebugTrace(statement.text, kMutatorTraceCategory);
  CheckTexts(statement);

  // Bind text values, longest first, until no literal and not the statement
  // exceeds what the server takes. The traced text stays the literal one.
  std::vector<const Statement::TextValue*> bound;
  std::size_t length = statement.text.size();
  std::vector<const Statement::TextValue*> by_length;
  for (const auto& text : statement.texts) by_length.push_back(&text);
  std::stable_sort(by_length.begin(), by_length.end(),
                   [](const auto* a, const auto* b) { return a->length > b->length; });
  for (const auto* text : by_length) {
    // Lengths only fall along the list, so once this text fits, the later ones do too. In a
    // statement of 70000 bytes with texts of 15000 and 9000, binding the first leaves 70000 -
    // 14999 = 55001, and the loop stops with one parameter.
    if (length <= kMaxStatementBytes && text->length <= kMaxLiteralBytes) break;
    bound.push_back(text);
    // The literal goes and one question mark takes its place.
    length -= text->length - 1;
  }
  std::string sql;
  if (bound.empty()) {
    sql = statement.text;
  } else {
    // Back to statement order: the copy below runs forward through the text, and the parameter
    // loop relies on bound[i] belonging to placeholder i.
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
    // The parameters are filled only after Prepare, with the raw values rather than the quoted
    // literals.
    FQuery->Prepare();
    for (std::size_t i = 0; i < bound.size(); ++i) {
      FQuery->Params().AtPlaceholder(static_cast<int>(i)).SetAsString(bound[i]->value);
    }
  }
  FQuery->ExecQuery();
}

}  // namespace cem
