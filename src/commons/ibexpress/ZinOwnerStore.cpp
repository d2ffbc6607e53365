/*
 * Opens a models store under one fixed user name and reads single integer columns through it.
 */
#include "commons/ibexpress/ZinOwnerStore.h"

#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"

namespace zin {

void OpenStoreAsOwner(TZinIbxModelsStorage& store, const std::string& database) {
  // Name and user go in before Open, which connects with them; the catalogue is loaded from the
  // opened database.
  store.Database().SetDatabaseName(database);
  store.Database().Params().Add("user_name=SYSDBA");
  store.Open();
  LoadDomainCatalogue(store.Database());
}

std::string StoreDatabaseName(const TZinIbxModelsStorage& store) {
  return store.Database().DatabaseName();
}

std::vector<int> ReadIntegers(TZinIbxModelsStorage& store, const std::string& sql) {
  // Declared before the query that runs in it, so it is destroyed after it.
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  query->SetSQLText(sql);
  query->Open();
  std::vector<int> values;
  for (; !query->Eof(); query->Next()) values.push_back(query->Fields(0).AsInteger());
  query->Close();
  return values;
}

}  // namespace zin
