/*
 * Reads and changes server accounts through the security service, and reads right codes and user
 * codes with SQL. The service functions set the login parameters first, attach, do their work and
 * detach on both the normal and the error path. The SQL functions build a transaction and a query
 * as locals, copy the rows into a vector and close the query before the transaction ends.
 */
#include "commons/ibexpress/ZinAuthListings.h"

#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "rtl/SysUtils.h"

namespace zin {

std::vector<TServerUserInfo> ListServerUsers(bool local, const std::string& server,
                                             const std::string& user, const std::string& password) {
  ibx::TIBSecurityService security;
  security.SetProtocol(local ? ibx::TProtocol::Local : ibx::TProtocol::TCP);
  security.SetServerName(local ? std::string() : server);
  security.SetLoginPrompt(false);
  security.Params().Clear();
  security.Params().Add("user_name=" + user);
  if (!password.empty()) security.Params().Add("password=" + password);
  security.Attach();
  // The catch block detaches before passing the error on, so a refused request does not leave the
  // service attached.
  try {
    security.DisplayUsers();
  } catch (...) {
    security.Detach();
    throw;
  }
  security.Detach();
  std::vector<TServerUserInfo> users;
  // The entries are read after Detach, so this relies on the service object keeping the list it
  // gathered.
  for (int i = 0; i < security.UserInfoCount(); ++i) users.push_back(security.UserInfo(i));
  return users;
}

void SaveServerUser(TZinIbxDataModule& connection, const std::string& user_name,
                    const std::string& password) {
  ibx::TIBSecurityService security;
  security.Params().Add("user_name=" + rtl::LowerCase(connection.CurrentUser()));
  const std::string own_password = connection.IBDatabase().Params().Values("password");
  if (!own_password.empty()) security.Params().Add("password=" + own_password);
  AssignServiceConnection(connection.IBDatabase().DatabaseName(), security);
  security.Attach();
  try {
    security.DisplayUser(user_name);
    // Taken right after the lookup, because the answer picks between modifying and adding below.
    // The fields are set before that choice, so both paths carry the same names and password.
    const bool exists = security.UserInfoCount() > 0;
    security.SetUserName(user_name);
    security.SetFirstName(user_name);
    security.SetLastName(user_name);
    security.SetPassword(password);
    if (exists)
      security.ModifyUser();
    else
      security.AddUser();
  } catch (...) {
    security.Detach();
    throw;
  }
  security.Detach();
}

std::vector<std::string> ListRightCodes(TZinIbxDataModule& connection) {
  std::vector<std::string> rights;
  // Locals are destroyed in reverse order, so the guard goes first, then the query, and the
  // transaction they both use goes last.
  ibx::TIBTransaction transaction(&connection.IBDatabase());
  ibx::TIBQuery query(&connection.IBDatabase());
  query.SetTransaction(&transaction);
  ibx::TransactionGuard guard(transaction);  // only reads: rolled back when it goes
  query.SQL().Add("select right_code from sy_ath_rights order by right_code");
  for (query.Open(); !query.Eof(); query.Next())
    rights.push_back(rtl::TrimRight(query.Fields(0).AsString()));
  query.Close();
  return rights;
}

std::vector<std::string> ListApplicationUsers(TZinIbxDataModule& connection) {
  std::vector<std::string> users;
  ibx::TIBTransaction transaction(&connection.IBDatabase());
  transaction.SetDefaultAction(ibx::TTransactionAction::TARollback);
  transaction.SetIdleTimer(300000);
  ibx::TIBQuery query(&connection.IBDatabase());
  query.SetTransaction(&transaction);
  // User codes are lowered before the comparison, so SystemUsersSqlList must supply lower-case,
  // already quoted names separated by commas. An empty list would make the SQL invalid.
  query.SQL().Add("Select * from sy_ath_users where Lower(User_Code) not in (" +
                  SystemUsersSqlList() + ") order by User_Code");
  transaction.StartTransaction();
  for (query.Open(); !query.Eof(); query.Next())
    users.push_back(rtl::TrimRight(query.FieldByName("USER_CODE").AsString()));
  query.Close();
  transaction.Rollback();
  return users;
}

}  // namespace zin
