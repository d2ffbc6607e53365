// The users and groups of a database the new database wizard makes.
//
// Before the database exists the module holds, in memory, the application
// users of the chosen server (read from its security database), the groups
// each is to belong to and the passwords typed for them. Once the database is
// open as the administrator, `SaveUsers` writes them through the rights
// module: users, the wizard's groups with their rights, memberships, server
// accounts and grants. The groups are the program's three ("<PROGRAM>_ADMINS",
// "<PROGRAM>_STAFF", "<PROGRAM>_PUBLIC") and the suite's administrators
// ("VKR_ADMINS"); the database's schema ships none of them, so they are
// created here, each with its rights: the two administrators' groups every
// right, staff every right but administering users, public the view rights.
//
// No password is built in: a server user is created only with a password
// typed in this session, the default administrator KESTAL included, and the
// operator account only when its password was given. Server users are deleted
// only when the person removed them from the list in this session.
// UI thread only; the server calls are synchronous.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "commons/admin/ZinIbxUserFrme.h"
#include "commons/ibexpress/ZinAuthListings.h"

namespace zin {

class TZinIbxDataModule;

class TZinNewDatabaseDataModule {
 public:
  static constexpr const char* kDefaultUser = "KESTAL";
  static constexpr const char* kSuiteAdminsGroup = "VKR_ADMINS";
  // The operator account (a reserved user: never listed with the others).
  static constexpr const char* kOperatorUser = "kestal_operator";

  // `program_name`: the base name the groups are named after (upper-cased).
  explicit TZinNewDatabaseDataModule(std::string program_name);

  UserTables& Tables() { return FTables; }
  // GROUP=N lines the users may be assigned to.
  rtl::TStringList AllGroups() const;
  const std::string& ProgramName() const { return FProgramName; }

  // Lists the application users of the server into the tables (rows of users
  // no longer on it go); when none remains, the default user KESTAL is added
  // in the administrators' groups. "<local>" is this machine. Errors propagate
  // (the caller logs them and keeps the list).
  void GetUsersFromIBSecurity(const std::string& server_name);
  // Whether the server listed the user at the last reading (any case).
  bool OnServer(const std::string& user_code) const;
  bool OperatorOnServer() const { return FOperatorOnServer; }
  // Users that must get a password before the wizard may finish: in the
  // list, but not (yet) on the server.
  bool NeedsPassword(const std::string& user_code) const { return !OnServer(user_code); }

  // Empty: the operator keeps the server's password (or is not created).
  std::string OperatorPassword;

  // Writes everything into the open database (connected as the
  // administrator) and the server. Per-user and per-grant failures go to
  // `on_error` and the rest goes on.
  void SaveUsers(TZinIbxDataModule& connection,
                 const std::function<void(const std::exception&)>& on_error);

 private:
  void SaveOperator(TZinIbxDataModule& connection);

  std::string FProgramName;
  UserTables FTables;
  // Upper-case names of the application users the server listed.
  std::set<std::string> FServerUsers;
  bool FOperatorOnServer = false;
};

// Lists a server's users (stored server name: "localhost" is this machine);
// the default asks the server's security database as its administrator.
using ServerUserLister =
    std::function<std::vector<TServerUserInfo>(const std::string& stored_server)>;
// Replaces the lister of every module made afterwards (tests); returns the old one.
// Installed by tests and by the screens program before they make a module.
ServerUserLister SetServerUserLister(ServerUserLister lister);

// The reason a database name is refused; empty when it passes (a blank name
// passes here: Next stays disabled for it).
std::string CheckDatabaseName(const std::string& name);

}  // namespace zin
