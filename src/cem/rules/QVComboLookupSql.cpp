#include "cem/rules/QVComboLookupSql.h"

#include "cem/ddl/CEMDao.h"
#include "cem/rules/DatabaseUpperCase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

std::string PrefixPattern(const std::string& text, int length) {
  // Upper-cased as the triggers fill the *_UPPER columns the patterns are
  // compared with (ÿ stays ÿ there, and a Ÿ is a character the connection's
  // character set cannot even carry).
  const std::string upper = DatabaseUpperCase(text);
  // Cut by characters: a cut inside a character would send the server a text
  // that is no valid UTF-8.
  const std::string cut =
      length > 0 ? zin::StrLeftChars(upper, static_cast<std::size_t>(length)) : upper;
  return zin::SqlLikePattern({}, cut, "%");
}

int CountRows(TStorage& store, const std::string& sql) {
  int count = 0;
  ForEachRow(store, sql, [&count](ibx::TIBQuery& row) {
    if (count == 0) count = row.Fields(0).AsInteger();
  });
  return count;
}

void ForEachRow(TStorage& store, const std::string& sql,
                const std::function<void(ibx::TIBQuery& row)>& row) {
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
