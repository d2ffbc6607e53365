#include "cem/ddl/TableEnumerator.h"

#include <vector>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/ICemStoreHooks.h"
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

// The value of column from the query's current row: nullable columns through
// the null-aware readers (a NULL gives the sentinel), the others through the
// plain readers (a NULL gives the zero value).
ColumnValue ReadColumn(ibx::TIBQuery& query, const TableColumn& column) {
  switch (column.kind) {
    case ColumnKind::kText:
      if (column.nullable) return NullableFieldAsString(query, column.name);
      return query.FieldByName(column.name).AsString();
    case ColumnKind::kInt16:
      return static_cast<std::int16_t>(query.FieldByName(column.name).AsInteger());
    case ColumnKind::kInt32:
      if (column.nullable) return NullableFieldAsInteger(query, column.name);
      return query.FieldByName(column.name).AsInteger();
    case ColumnKind::kInt64:
      return query.FieldByName(column.name).AsInt64();
    case ColumnKind::kCurrency:
      return query.FieldByName(column.name).AsCurrency();
    case ColumnKind::kDouble:
      return query.FieldByName(column.name).AsFloat();
    case ColumnKind::kDate:
    case ColumnKind::kTimestamp:
      break;
  }
  if (column.nullable) return NullableFieldAsDateTime(query, column.name);
  return query.FieldByName(column.name).AsDateTime();
}

}  // namespace

TableEnumerator::TableEnumerator(zin::TZinIbxModelsStorage& storage, ICemStoreHooks& caches,
                                 const TableDescriptor& table,
                                 const std::vector<std::string>& sql_lines)
    : storage_(&storage), caches_(&caches), table_(&table), query_(storage.GetNewQuery()) {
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
    key.push_back(ReadColumn(*query_, table_->columns[static_cast<size_t>(index)]));
  if (TableModel* cached = working.FindItemPK(key)) return cached;
  // The first read is kept in the pristine cache; when the working cache no
  // longer has the key, the caller deleted the row or changed its key.
  if (pristine.FindItemPK(key) != nullptr) return nullptr;

  // Add, as for any new row: a table with a generated key draws a temporary
  // key here, which the key read from the database then overwrites.
  TableModel* row = working.Add();
  for (int i = 0; i < table_->ColumnCount(); ++i)
    row->SetColumn(i, ReadColumn(*query_, table_->columns[static_cast<size_t>(i)]));
  row->DataInitialized();

  TableModel* twin = pristine.Add();
  row->SetDoppelGangerID(twin->ID());
  twin->SetDoppelGangerID(row->ID());
  twin->SetSyncKeyId(row->SyncKeyId());
  twin->Clone(row);
  return row;
}

}  // namespace cem
