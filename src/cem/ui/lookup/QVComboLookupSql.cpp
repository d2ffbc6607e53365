/*
 * Builds upper-cased LIKE patterns from typed text and runs SQL on a store, handing each row to a
 * callback inside a transaction of its own.
 */
#include "cem/ui/lookup/QVComboLookupSql.h"

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/ui/ZinComboList.h"
#include "rtl/SysUtils.h"

namespace cem {

std::string PrefixPattern(const std::string& text, int length) {
  return zin::TZinComboList::QuoteLikePattern(rtl::AnsiUpperCase(text), length);
}

int CountRows(TStorage& store, const std::string& sql) {
  int count = 0;
  ForEachRow(store, sql, [&count](ibx::TIBQuery& row) {
    // The first non-zero value of the first field wins; a result with no rows leaves 0.
    if (count == 0) count = row.Fields(0).AsInteger();
  });
  return count;
}

void ForEachRow(TStorage& store, const std::string& sql,
                const std::function<void(ibx::TIBQuery& row)>& row) {
  // The callback gets the live query, so it must copy what it wants to keep. If it throws, Close
  // and Commit are not reached.
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  ibx::TransactionGuard guard(*transaction);
  query->SetSQLText(sql);
  query->Open();
  for (; !query->Eof(); query->Next()) row(*query);
  query->Close();
  guard.Commit();
}

}  // namespace cem
