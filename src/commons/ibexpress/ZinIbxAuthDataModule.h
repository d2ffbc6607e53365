// Users, groups and rights of the applications that share one database.
//
// A user belongs to groups, a group holds rights, and the database computes
// which rights a user holds (the sy_ath_* tables, views and procedures of the
// schema). `TZinIbxAuthDataModule` answers whether the connected user may do
// something (`Permits`), is in a group or may use an application, each answer
// cached until the connection closes (`FlushCaches`). For the administration
// forms it loads the definitions (users, groups, memberships, group rights)
// into memory, lets them be edited there, saves them together, runs the
// grants they call for, and keeps the users of the server's security database
// in step. Every group and right code begins with the two-letter base name of
// its application; the module works only on the codes of its own
// application (`AppBaseName`, the program's base name in lower case).
//
// Keeping server users in step deletes only the users an operator removed
// here, and stops without deleting anyone when the server's users cannot be
// listed. Passwords entered for new users are held only until the next load;
// they go to the server's security service and nowhere else.
//
// The module borrows the connection module, which must outlive it, and runs
// on its database. One thread (the desktop's main thread).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBServices.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "rtl/StringList.h"

namespace zin {

class TZinIbxDataModule;

struct TAuthUser {
  std::string UserCode;
  std::string FirstName;
  std::string LastName;
  bool IsChanged = false;
  bool IsNew = false;
};

struct TAuthGroup {
  std::string GroupCode;
  std::string GroupName;
  bool IsChanged = false;
  bool IsNew = false;
};

// Shows an error to the user; the default writes it to the log file.
using TAuthErrorHandler = std::function<void(const std::exception& error)>;

class TZinIbxAuthDataModule {
 public:
  // `app_base_name` empty: the program's file name without folder and
  // extension, lower case. Loads the definitions when the connection is open
  // and the user may administer rights.
  explicit TZinIbxAuthDataModule(TZinIbxDataModule& connection, std::string app_base_name = {});
  ~TZinIbxAuthDataModule();
  TZinIbxAuthDataModule(const TZinIbxAuthDataModule&) = delete;
  TZinIbxAuthDataModule& operator=(const TZinIbxAuthDataModule&) = delete;

  // Rights checks, cached until FlushCaches.
  bool Permits(const std::string& action);
  bool IsGroupMember(const std::string& group_code);
  bool IsAppMember(const std::string& app_code);
  void FlushCaches();
  // Runs every grant line; a failing line is shown and logged, the next follows.
  void GrantDbRights();

  void Release();

  // Administration.
  void OpenData();
  void SaveAuthDefs();
  void LoadUsers();
  void LoadGroups();
  void LoadRights();
  void LoadGroupRights();
  void LoadUserGroups();
  void LoadServerUsers();
  void SaveUsers();
  void SaveGroups();
  void SaveUserGroups();
  void SaveGroupRights();
  void SyncServerUsers();
  void DeleteUser(const std::string& user_code);
  void DeleteGroup(const std::string& group_code);
  void SetUsertoChanged(const std::string& user_code);
  void SetGroupToChanged(const std::string& group_code);
  void SetUserGroupsByUser(const std::string& user_code, const rtl::TStringList& user_group_list);
  void SetUserGroupsByGroup(const std::string& group_code, const rtl::TStringList& user_group_list);
  void SetGroupRightsByGroup(const std::string& group_code,
                             const rtl::TStringList& right_groups_list);
  void SetGroupRightsByRight(const std::string& right_code,
                             const rtl::TStringList& right_groups_list);
  void SetUsersByGroup(const std::string& group_code);
  void SetUsersByRight(const std::string& right_code);
  std::string GetGroupsforUser(const std::string& user_code, rtl::TStringList& user_group_list);
  std::string GetUsersforGroup(const std::string& group_code, rtl::TStringList& users_for_group);
  std::string GetRightsforGroup(const std::string& group_code, rtl::TStringList& rights_for_group);
  std::string GetGroupsforRight(const std::string& right_code, rtl::TStringList& groups_for_right);
  void GetSpecificUserGroups(const std::string& user_code);
  void GetSpecificGroupRights(const std::string& group_code);
  void GetUsersByRights(rtl::TStringList& user_list, const rtl::TStringList& rights_list);
  std::string GetRightsForUser(const std::string& user_code);

  // The in-memory definitions, kept in code order.
  std::vector<TAuthUser>& Users() { return FUsers; }
  std::vector<TAuthGroup>& Groups() { return FGroups; }
  TAuthUser& AppendUser(const std::string& user_code);
  TAuthGroup& AppendGroup(const std::string& group_code);
  rtl::TStringList& UserGroups() { return FUserGroups; }    // user=GROUP
  rtl::TStringList& GroupRights() { return FGroupRights; }  // GROUP=right
  rtl::TStringList& Rights() { return FRights; }            // code=name
  // New passwords, USERCODE=password, entered by the user forms.
  rtl::TStringList& Passwords() { return FPasswords; }

  const std::string& AppBaseName() const { return FAppBaseName; }
  const std::string& ViewReportRightName() const { return FViewReportRightName; }
  void SetViewReportRightName(std::string name) { FViewReportRightName = std::move(name); }
  const rtl::TStringList& OtherRights() const { return FOtherRights; }
  void SetOtherRights(const rtl::TStringList& rights) { FOtherRights.Assign(rights); }
  void SetErrorHandler(TAuthErrorHandler handler) { FErrorHandler = std::move(handler); }
  // Replaces the server's security service connection (tests).
  ibx::TIBSecurityService& SecurityService() { return FSecurity; }

 private:
  bool OwnCode(const std::string& code) const;
  bool CachedAnswer(rtl::TStringList& cache, const std::string& key, bool& answer) const;
  bool AskProcedure(rtl::TStringList& cache, const std::string& key, const char* procedure,
                    const char* column);
  void ConfigureSecurityService();
  void ShowError(const std::exception& error);
  TAuthUser* FindUser(const std::string& user_code);
  TAuthGroup* FindGroup(const std::string& group_code);
  ibx::TIBQuery& LoadQuery(std::initializer_list<std::string_view> lines);
  ibx::TransactionGuard RestartLoadTransaction();

  TZinIbxDataModule& FConnection;
  std::string FAppBaseName;
  std::string FViewReportRightName;
  rtl::TStringList FCachedRightsList;
  bool FCachedRightsLoaded = false;
  bool FReleased = false;

  ibx::TIBSecurityService FSecurity;
  ibx::TIBTransaction FLoadDataTransaction;
  ibx::TIBQuery FLoadDataQuery;
  ibx::TIBTransaction FUserRightsTransaction;
  ibx::TIBTransaction FAppsTransaction;

  std::vector<TAuthUser> FUsers;
  std::vector<TAuthGroup> FGroups;
  // Users loaded from the definitions and then removed by an operator: the
  // only users that keeping the server in step may delete there.
  std::set<std::string> FRemovedUsers;
  rtl::TStringList FPasswords;
  rtl::TStringList FUserGroups;
  rtl::TStringList FGroupRights;
  rtl::TStringList FRights;
  rtl::TStringList FOtherRights;
  rtl::TStringList FPermissionsCache;
  rtl::TStringList FGroupsCache;
  rtl::TStringList FAppsCache;
  TAuthErrorHandler FErrorHandler;
};

// The module in use; null when rights are not checked (every predicate is then false).
TZinIbxAuthDataModule* ZinIbxAuthDataModule();
// Installed by the main window (TZINMainForm) at each log-in and removed at
// the log-out; tests install one with testsupport::RightsLogin.
void SetZinIbxAuthDataModule(TZinIbxAuthDataModule* module);

}  // namespace zin
