/*
 * Keeps the wizard's users, memberships and passwords in memory and later copies them into a newly
 * opened database. Reading a server merges its accounts into the tables and remembers their
 * upper-case names. That remembered set decides who still needs a password and, on saving, which
 * accounts are deleted because their row is gone. A new reading therefore has to finish before the
 * user edits the list, and saving needs an open connection.
 */
#include "commons/admin/ZinNewDatabaseDM.h"

#include <algorithm>
#include <utility>

#include "commons/ibexpress/ZinAuthListings.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

enum class Rights { kAll, kAllButAdministration, kView };

std::string StoredServer(const std::string& server_name) {
  return server_name == meta::kLocalServerDisplay ? meta::kLocalServer : server_name;
}

// Compares in lower case. "sy_admin_auth" passes only for kAll, while a code such as
// "xx_orders_view" passes for all three kinds, since "_view" may stand anywhere in it.
bool Matches(const std::string& right, Rights rights) {
  const std::string code = rtl::LowerCase(right);
  switch (rights) {
    case Rights::kAll:
      return true;
    case Rights::kAllButAdministration:
      return code != "sy_admin_auth";
    case Rights::kView:
      return code.find("_view") != std::string::npos;
  }
  return false;
}

// One lister is shared by the whole process and looked up at each reading. While it is empty, the
// server itself is asked.
ServerUserLister& Lister() {
  static ServerUserLister lister;
  return lister;
}

std::vector<TServerUserInfo> ListStoredServerUsers(const std::string& stored) {
  meta::TZinOsOptionsService& os = meta::OsOptionsService();
  os.SetServerName(stored);
  return ListServerUsers(meta::IsLocalServer(stored), stored,
                         meta::TZinOsOptionsService::FirebirdSysdba, os.FirebirdSysdbaPassword);
}

}  // namespace

ServerUserLister SetServerUserLister(ServerUserLister lister) {
  return std::exchange(Lister(), std::move(lister));
}

// Upper-casing first lets lower-case letters pass the A to Z test. "my db_2" is accepted and
// "my-db" is refused for its hyphen; spaces at the ends are ignored.
std::string CheckDatabaseName(const std::string& name) {
  const std::string trimmed = rtl::UpperCase(rtl::Trim(name));
  const bool valid = std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
  });
  return valid ? std::string()
               : "You may only use letters, numbers, spaces or underscores in your database name.";
}

TZinNewDatabaseDataModule::TZinNewDatabaseDataModule(std::string program_name)
    : FProgramName(rtl::UpperCase(rtl::Trim(program_name))) {}

// The suite's group is not among these lines; the form adds it to its own copy.
rtl::TStringList TZinNewDatabaseDataModule::AllGroups() const {
  rtl::TStringList groups;
  for (const char* suffix : {"_ADMINS", "_PUBLIC", "_STAFF"})
    groups.Add(FProgramName + suffix + "=N");
  return groups;
}

bool TZinNewDatabaseDataModule::OnServer(const std::string& user_code) const {
  return FServerUsers.count(rtl::UpperCase(user_code)) > 0;
}

void TZinNewDatabaseDataModule::GetUsersFromIBSecurity(const std::string& server_name) {
  const std::string stored = StoredServer(server_name);
  // The listing comes before anything is cleared, so an error here leaves the tables and the
  // remembered names of the previous reading intact.
  const std::vector<TServerUserInfo> listed =
      Lister() ? Lister()(stored) : ListStoredServerUsers(stored);
  FServerUsers.clear();
  FOperatorOnServer = false;
  for (const TServerUserInfo& info : listed) {
    // Must come before the system user test, which would otherwise skip a reserved account before
    // it is noticed.
    if (rtl::LowerCase(info.UserName) == kOperatorUser) FOperatorOnServer = true;
    if (IsSystemUser(info.UserName)) continue;
    FServerUsers.insert(rtl::UpperCase(info.UserName));
    TAuthUser* row = FTables.Find(info.UserName);
    if (row == nullptr) {
      TAuthUser user;
      user.UserCode = info.UserName;
      // Inserts at the sorted position, so the list stays ordered by user code and the next search
      // can rely on that order.
      auto at = std::lower_bound(
          FTables.users.begin(), FTables.users.end(), user.UserCode,
          [](const TAuthUser& u, const std::string& code) { return u.UserCode < code; });
      row = &*FTables.users.insert(at, user);
    }
    // An account without a first or last name shows its login name there: JSMITH with neither
    // becomes JSMITH JSMITH. Rows that already exist are overwritten too.
    row->FirstName = info.FirstName.empty() ? info.UserName : info.FirstName;
    row->LastName = info.LastName.empty() ? info.UserName : info.LastName;
    // The database is new: every user is written into it.
    row->IsChanged = true;
    row->IsNew = true;
  }
  // Rows that were added by hand but are not on this server go as well. Users are removed before
  // memberships, because a membership is dropped when its user can no longer be found.
  std::erase_if(FTables.users, [this](const TAuthUser& u) { return !OnServer(u.UserCode); });
  std::erase_if(FTables.memberships,
                [this](const auto& m) { return FTables.Find(m.first) == nullptr; });
  // Reached only when the server listed nothing but system users. KESTAL is then not on the server
  // either, so it needs a password before the wizard can finish.
  if (FTables.users.empty()) {
    TAuthUser user{kDefaultUser, kDefaultUser, kDefaultUser, true, true};
    FTables.users.push_back(user);
    FTables.memberships.emplace_back(kDefaultUser, kSuiteAdminsGroup);
    // The suite's group alone would not let the default user into this program.
    FTables.memberships.emplace_back(kDefaultUser, FProgramName + "_ADMINS");
  }
}

void TZinNewDatabaseDataModule::SaveUsers(
    TZinIbxDataModule& connection, const std::function<void(const std::exception&)>& on_error) {
  // The rights module keeps to the codes of its application: those that begin
  // with the program's two-letter base name, as the program's groups do.
  TZinIbxAuthDataModule rights(connection, rtl::LowerCase(FProgramName.substr(0, 2)));
  rights.SetErrorHandler(on_error);
  // Server users the person took off the list are the only ones deleted there.
  for (const std::string& listed : FServerUsers) {
    const bool kept =
        std::any_of(FTables.users.begin(), FTables.users.end(),
                    [&](const TAuthUser& u) { return rtl::UpperCase(u.UserCode) == listed; });
    // Only names from the last reading are considered, so a user added and removed within the
    // wizard causes no deletion.
    if (!kept) rights.DeleteUser(listed);
  }

  rights.Users().clear();
  // Works on copies: the flags are forced on for the rights module, and the wizard's own rows keep
  // theirs.
  for (TAuthUser user : FTables.users) {
    user.IsChanged = true;
    user.IsNew = true;
    rights.Users().push_back(user);
  }
  rights.UserGroups().Clear();
  for (const auto& [user, group] : FTables.memberships)
    rights.UserGroups().Add(user + "=" + rtl::UpperCase(group));
  // Empty entries are left out, so a blank password is never handed on. Names are upper-cased as
  // the groups are.
  rights.Passwords().Clear();
  for (int i = 0; i < FTables.passwords.Count(); ++i)
    if (!FTables.passwords.ValueFromIndex(i).empty())
      rights.Passwords().Add(rtl::UpperCase(FTables.passwords.Names(i)) + "=" +
                             FTables.passwords.ValueFromIndex(i));

  const std::vector<std::string> stored_rights = ListRightCodes(connection);
  const struct {
    std::string code;
    const char* name;
    Rights rights;
  } groups[] = {{FProgramName + "_ADMINS", "Administrators", Rights::kAll},
                {FProgramName + "_STAFF", "Staff", Rights::kAllButAdministration},
                {FProgramName + "_PUBLIC", "Public", Rights::kView},
                {kSuiteAdminsGroup, "Suite administrators", Rights::kAll}};
  // A missing group is appended first, then each group gets its lines. With the program name ABC
  // and a stored right xx_orders_view, the staff group receives "ABC_STAFF=xx_orders_view".
  for (const auto& group : groups) {
    const bool exists =
        std::any_of(rights.Groups().begin(), rights.Groups().end(),
                    [&](const TAuthGroup& g) { return rtl::UpperCase(g.GroupCode) == group.code; });
    if (!exists) {
      TAuthGroup& added = rights.AppendGroup(group.code);
      added.GroupName = group.name;
      added.IsNew = true;
      added.IsChanged = true;
    }
    rtl::TStringList lines;
    for (const std::string& right : stored_rights)
      if (Matches(right, group.rights)) lines.Add(group.code + "=" + right);
    rights.SetGroupRightsByGroup(group.code, lines);
  }
  // Runs after users, memberships, passwords and groups are all filled in, as it saves what the
  // module holds at this point.
  rights.SaveAuthDefs();
  SaveOperator(connection);
}

void TZinNewDatabaseDataModule::SaveOperator(TZinIbxDataModule& connection) {
  if (OperatorPassword.empty()) return;
  SaveServerUser(connection, kOperatorUser, OperatorPassword);
}

}  // namespace zin
