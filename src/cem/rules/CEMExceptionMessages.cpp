/*
 * Looks up the friendly text for a violated constraint with one parameterised query, built up
 * according to whether an action code was given. The query runs on a local transaction, which is
 * committed once the text has been copied out.
 */
#include "cem/rules/CEMExceptionMessages.h"

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"

namespace cem {

std::optional<std::string> ReadExceptionUserMessage(zin::TZinIbxDataModule& connection,
                                                    const std::string& constraint,
                                                    const std::string& action) {
  if (!connection.IBDatabase().Connected()) return std::nullopt;
  ibx::TIBTransaction transaction(&connection.IBDatabase());
  ibx::TIBQuery query;
  query.SetDatabase(&connection.IBDatabase());
  query.SetTransaction(&transaction);
  query.SQL().Add("select USER_MESSAGE from SY_EXC_MESSAGES where EXCEPTION_MESSAGE = :Name");
  if (!action.empty()) query.SQL().Add(" and ACTION_CODE = :Action");
  query.SQL().Add(" order by SY_EXC_MESSAGE_ID");
  query.ParamByName("Name").SetAsString(constraint);
  // The parameter exists only if the matching clause was added above, so both tests on `action`
  // must stay the same.
  if (!action.empty()) query.ParamByName("Action").SetAsString(action);
  transaction.StartTransaction();
  query.Open();
  std::optional<std::string> message;
  // Only the first row is read; the order by makes that the lowest row id. No row leaves nullopt.
  if (!query.Eof()) message = query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return message;
}

}  // namespace cem
