// Listings of users and rights for the administration dialogs: the users of
// a server's security database, the operator account kept there, and the
// right codes and application users of a connected database.
//
// The functions are stateless; the server calls are synchronous and each
// database read runs on a transaction of its own that it rolls back (they
// only read). They borrow the connection module and use it on the calling
// thread.
#pragma once

#include <string>
#include <vector>

#include "commons/ibx/IBServices.h"

namespace zin {

class TZinIbxDataModule;

// One user of a server's security database.
using TServerUserInfo = ibx::TUserInfo;

// The users of the server's security database, asked as `user` (with the
// password when not empty): this machine's server when `local`, else the
// server of that name over TCP. Raises the access layer's error when the
// server refuses.
std::vector<TServerUserInfo> ListServerUsers(bool local, const std::string& server,
                                             const std::string& user, const std::string& password);

// Creates the server user with that name (first and last name the same) and
// password, or sets the password of the one that exists, on the server of
// the connection's database, as the connection's user with its password.
// Raises the access layer's error when the server refuses.
void SaveServerUser(TZinIbxDataModule& connection, const std::string& user_name,
                    const std::string& password);

// The right codes of sy_ath_rights in code order, trailing blanks trimmed.
std::vector<std::string> ListRightCodes(TZinIbxDataModule& connection);

// The user codes of sy_ath_users, the system's reserved users left out, in
// code order, trailing blanks trimmed.
std::vector<std::string> ListApplicationUsers(TZinIbxDataModule& connection);

}  // namespace zin
