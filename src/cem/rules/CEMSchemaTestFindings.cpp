/*
 * Scans the event log entries of one process id, on a short transaction of its own, until one
 * carries both expected texts.
 */
#include "cem/rules/CEMSchemaTestFindings.h"

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

bool SchemaTestFoundDuplicateOccupants(TStorage& store) {
  if (!store.GetActive()) return false;
  const auto transaction = store.GetNewTransaction();
  ibx::TransactionGuard guard(*transaction);
  const auto query = store.GetNewQuery(transaction.get());
  query->SetSQLText("select * from SY_EVT_ENTRIES where Entry_Process = " +
                    zin::SqlQuote(kSchemaTestProcess));
  query->Open();
  bool found = false;
  // A match still runs one more Next before the condition sees found and ends the loop, so later
  // entries are not compared.
  for (; !found && !query->Eof(); query->Next()) {
    // Both columns must match in the same entry.
    found = query->FieldByName("ENTRY_SUBCATEGORY").AsString() == kDuplicateTestSubCategory &&
            query->FieldByName("ENTRY_DESCRIPTION").AsString() == kDuplicatesFoundDescription;
  }
  query->Close();
  // Only read: the commit ends the transaction as the check always has.
  guard.Commit();
  return found;
}

}  // namespace cem
