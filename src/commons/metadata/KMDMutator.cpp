/*
 * Turns the differences between a table's pristine and working caches into SQL and runs it in the
 * storage's transaction. ApplyUpdates pairs rows by DoppelGangerID and picks a delete, update or
 * insert; the Build methods write the text, and ExecSQL runs one statement at a time. Nothing here
 * commits, rolls back or clears the caches, so the caller has to end the transaction and empty
 * them.
 */
#include "commons/metadata/KMDMutator.h"

#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBSQL.h"
#include "commons/metadata/KMDEnumerator.h"
#include "rtl/SysUtils.h"

namespace meta {

MetaMutator::MetaMutator(zin::TZinIbxModelsStorage& storage, const MetaTable& table,
                         MetaModels& pristine, MetaModels& working)
    : FStorage(&storage),
      table_(&table),
      FQuery(storage.GetNewIBSQL(&storage.Transaction())),
      FOld(&pristine),
      FNew(&working) {}

MetaMutator::~MetaMutator() = default;

void MetaMutator::ResolveKeys() {
  zin::TCustomModelMutator::ResolveKeys();
  // Looking each twin up keeps the pass in the shape of the tables that do
  // have generated keys; here there is nothing to replace.
  for (int i = 0; i < FNew->Count(); ++i) (void)FOld->FindItemID(FNew->GetItem(i)->DoppelGangerID());
}

bool MetaMutator::HasChanged(const MetaModel* new_item) const {
  // A null row or one outside the working list counts as changed, as does one without a twin.
  if (new_item == nullptr || FNew->IndexOf(new_item) < 0) return true;
  const MetaModel* twin = FOld->FindItemID(new_item->DoppelGangerID());
  return twin == nullptr || !new_item->Equals(twin);
}

void MetaMutator::ApplyUpdates() {
  // Deletes go first, so a row deleted and added again under the same key does not collide with
  // its old record.
  for (int i = 0; i < FOld->Count(); ++i) {
    const MetaModel* old_row = FOld->GetItem(i);
    if (FNew->FindItemID(old_row->DoppelGangerID()) == nullptr) ExecSQL(BuildDeleteSQL(old_row));
  }
  for (int i = 0; i < FNew->Count(); ++i) {
    const MetaModel* new_row = FNew->GetItem(i);
    const MetaModel* old_row = FOld->FindItemID(new_row->DoppelGangerID());
    // An unchanged pair gives an empty update text, which ExecSQL skips.
    ExecSQL(old_row != nullptr ? BuildUpdateSQL(old_row, new_row) : BuildInsertSQL(new_row));
  }
}

std::string MetaMutator::BuildInsertSQL(const MetaModel* row) const {
  if (row == nullptr) return {};
  std::string columns;
  std::string values;
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    columns += std::string(table_->columns[i].name) + ",";
    values += MetaLiteral(row->Value(i)) + ",";
  }
  // Removes the trailing comma; the table must have at least one column for this to be valid.
  columns.pop_back();
  values.pop_back();
  return "insert into " + std::string(table_->name) + " " + "    (" + columns + ")" + "values (" +
         values + ")";
}

// The old values locate the record, since the database still holds the former key after a key
// column is edited. Without key columns the text is empty and the callers leave out the where
// clause.
std::string MetaMutator::KeyCondition(const MetaModel* old_row) const {
  std::string condition;
  for (size_t k = 0; k < table_->key.size(); ++k) {
    const int index = table_->key[k];
    condition += (k == 0 ? " " : " and ") + std::string(table_->columns[index].name) + " = " +
                 MetaLiteral(old_row->Value(index));
  }
  return condition;
}

std::string MetaMutator::BuildUpdateSQL(const MetaModel* old_row, const MetaModel* new_row) const {
  if (old_row == nullptr || new_row == nullptr) return {};
  std::string assignments;
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    // With columns A and B, old ('a', '1') and new ('a', '2') give only "B = '2'".
    if (SameValue(old_row->Value(i), new_row->Value(i))) continue;
    assignments += std::string(table_->columns[i].name) + " = " + MetaLiteral(new_row->Value(i)) + ",";
  }
  if (assignments.empty()) return {};
  assignments.pop_back();
  const std::string condition = KeyCondition(old_row);
  std::string statement = "update " + std::string(table_->name) + " " + "   set " + assignments + " ";
  if (!condition.empty()) statement += " where " + condition;
  return statement;
}

std::string MetaMutator::BuildDeleteSQL(const MetaModel* old_row) const {
  if (old_row == nullptr) return {};
  std::string statement = "delete   from " + std::string(table_->name) + " ";
  const std::string condition = KeyCondition(old_row);
  if (!condition.empty()) statement += " where " + condition;
  return statement;
}

void MetaMutator::ExecSQL(const std::string& statement) {
  if (rtl::Trim(statement).empty()) return;
  FQuery->Close();
  FQuery->SQL().Clear();
  FQuery->SQL().Add(statement);
  try {
    FQuery->ExecQuery();
  } catch (...) {
    // The query object is reused, so it is closed and emptied before the error goes on to the
    // caller.
    FQuery->Close();
    FQuery->SQL().Clear();
    throw;
  }
  FQuery->Close();
  FQuery->SQL().Clear();
}

}  // namespace meta
