/*
 * Answers rights questions for the connected user and edits the user, group, membership and group
 * right definitions behind them. Permits and AskProcedure query the database and keep the answers
 * until FlushCaches. OpenData reads the tables into lists that are edited in memory, with
 * IsChanged marking what to write; SaveAuthDefs writes them, runs the grants, updates the server
 * accounts and loads again. The table loads and saves share one query and one transaction, so each
 * LoadQuery call replaces the statement before it. Saving deletes stored rows that the lists lack,
 * so the lists must be loaded first.
 */
#include "commons/ibexpress/ZinIbxAuthDataModule.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

// Borrowed pointer: installing a module here does not pass ownership, and the module's destructor
// clears the pointer if it still refers to that module.
TZinIbxAuthDataModule* g_auth_module = nullptr;

constexpr const char* kAdminGroup = "sy_admins";
constexpr const char* kAdminRight = "sy_admin_auth";

// Lets go of a transaction at release; what is still open is rolled back,
// never committed. A failure is dropped: the attachment is going too.
void RollbackQuietly(ibx::TIBTransaction& transaction) noexcept {
  try {
    if (transaction.InTransaction()) transaction.Rollback();
  } catch (const std::exception&) {
  }
}

// Call this once per transaction, because the options are appended to Params. With read_committed
// and rec_version a statement reads the latest committed row even while someone else has a newer
// uncommitted one; with nowait a lock conflict raises an error at once and does not block the
// caller.
void SetUpTransaction(ibx::TIBTransaction& transaction, ibx::TIBDatabase& database) {
  transaction.SetDefaultDatabase(&database);
  transaction.Params().Add("read_committed");
  transaction.Params().Add("rec_version");
  transaction.Params().Add("nowait");
}

// Parameters have to be set after this call, since it replaces the whole statement. Each line is
// copied into a std::string, so the views may point at temporaries that live only until the call
// returns.
void SetSql(ibx::TIBQuery& query, std::initializer_list<std::string_view> lines) {
  query.Close();
  query.SQL().Clear();
  for (const auto line : lines) query.SQL().Add(std::string(line));
}

// Removes every line whose name (or value, by_value) equals the key exactly.
void DeleteHolderEntries(rtl::TStringList& holder, const std::string& key, bool by_value) {
  for (int i = holder.Count() - 1; i >= 0; --i) {
    const std::string part = by_value ? holder.ValueFromIndex(i) : holder.Names(i);
    if (part == key) holder.Delete(i);
  }
}

bool SameText(const std::string& a, const std::string& b) {
  return rtl::UpperCase(a) == rtl::UpperCase(b);
}

}  // namespace

TZinIbxAuthDataModule* ZinIbxAuthDataModule() { return g_auth_module; }
void SetZinIbxAuthDataModule(TZinIbxAuthDataModule* module) { g_auth_module = module; }

TZinIbxAuthDataModule::TZinIbxAuthDataModule(TZinIbxDataModule& connection, std::string app_base_name)
    : FConnection(connection), FAppBaseName(std::move(app_base_name)) {
  if (FAppBaseName.empty()) {
    // The extension goes first, then the folder, then the case: a program path ending in
    // "bin/ZB.exe" becomes "bin/ZB", "ZB" and finally "zb". A name passed in by the caller is used
    // exactly as given.
    FAppBaseName = rtl::LowerCase(
        rtl::ExtractFileName(rtl::ChangeFileExt(PlatformEnvironment::ProgramPath(), "")));
  }
  ibx::TIBDatabase& database = FConnection.IBDatabase();
  for (ibx::TIBTransaction* transaction :
       {&FLoadDataTransaction, &FUserRightsTransaction, &FAppsTransaction})
    SetUpTransaction(*transaction, database);
  FLoadDataQuery.SetDatabase(&database);
  FLoadDataQuery.SetTransaction(&FLoadDataTransaction);
  // Permits stores its keys in upper case but looks them up as the caller wrote them, so the
  // lookup must ignore case for the cache to be hit.
  for (rtl::TStringList* cache : {&FPermissionsCache, &FGroupsCache, &FAppsCache})
    cache->SetCaseSensitive(false);
  // Has to come last: loading asks Permits and runs queries, which need the transactions, the load
  // query and the caches set up above.
  OpenData();
}

TZinIbxAuthDataModule::~TZinIbxAuthDataModule() {
  Release();
  // A module installed later stays in place when an older one is destroyed after it.
  if (g_auth_module == this) g_auth_module = nullptr;
}

// May be called early and again from the destructor; FReleased turns the second call into a no-op.
// The load query is closed before the transaction it runs in is rolled back.
void TZinIbxAuthDataModule::Release() {
  if (FReleased) return;
  FReleased = true;
  FUsers.clear();
  FGroups.clear();
  FCachedRightsList.Clear();
  FLoadDataQuery.Close();
  RollbackQuietly(FLoadDataTransaction);
  RollbackQuietly(FUserRightsTransaction);
  RollbackQuietly(FAppsTransaction);
}

// Compares the first two characters in lower case, so FAppBaseName must itself be two lower-case
// characters for a full code to match. With "zb", the code "ZB_SALES" gives "zb" and belongs to
// this application, while "SY_ADMINS" gives "sy" and does not. An empty code yields an empty
// prefix and does not throw.
bool TZinIbxAuthDataModule::OwnCode(const std::string& code) const {
  return rtl::LowerCase(code.substr(0, 2)) == FAppBaseName;
}

void TZinIbxAuthDataModule::ShowError(const std::exception& error) {
  if (FErrorHandler) {
    FErrorHandler(error);
  } else {
    LogException(error);
  }
}

// ---------------------------------------------------------------------------
// Rights checks

bool TZinIbxAuthDataModule::CachedAnswer(rtl::TStringList& cache, const std::string& key,
                                         bool& answer) const {
  // The return value says whether the key is cached and `answer` carries the cached result, so a
  // stored refusal can be told from a question not asked yet. On a miss `answer` is left
  // untouched.
  const int index = cache.IndexOfName(key);
  if (index < 0) return false;
  answer = TrueFalseToBool(cache.ValueFromIndex(index));
  return true;
}

// The user holds the right if the view returns at least one row for the pair. The user code is
// compared in lower case and the right code in upper case, on both sides, so the spelling of
// `action` does not matter. A database error propagates to the caller and is not turned into a
// refusal.
bool TZinIbxAuthDataModule::Permits(const std::string& action) {
  bool answer = false;
  if (CachedAnswer(FPermissionsCache, action, answer)) return answer;
  ibx::TIBQuery query(&FConnection.IBDatabase());
  query.SetTransaction(&FUserRightsTransaction);
  ibx::TransactionGuard guard(FUserRightsTransaction, ibx::TransactionStart::kRestart);
  SetSql(query, {"Select * from sy_ath_user_rights", " WHERE Lower(User_Code) = :UserCode",
                 "    and Upper(Right_Code) = :RightCode"});
  query.ParamByName("UserCode").SetAsString(rtl::LowerCase(FConnection.CurrentUser()));
  query.ParamByName("RightCode").SetAsString(rtl::UpperCase(action));
  query.Open();
  answer = !query.Eof();
  // Refusals are cached too, so a right granted while the program runs is not seen until
  // FlushCaches has been called.
  FPermissionsCache.SetValues(rtl::UpperCase(action), answer ? "TRUE" : "FALSE");
  query.Close();
  guard.Commit();
  return answer;
}

bool TZinIbxAuthDataModule::AskProcedure(rtl::TStringList& cache, const std::string& key,
                                         const char* procedure, const char* column) {
  bool answer = false;
  if (CachedAnswer(cache, key, answer)) return answer;
  ibx::TIBQuery query(&FConnection.IBDatabase());
  // The string_view makes this a comparison of characters; comparing the two pointers would depend
  // on how the literals are stored.
  const bool group_query = std::string_view(procedure) == "sy_ath_check_groupsyn";
  ibx::TIBTransaction& transaction = group_query ? FConnection.IBTransaction() : FAppsTransaction;
  query.SetTransaction(&transaction);
  // The group question runs on the connection's own transaction, which its
  // owner ends; the others on a short transaction of this module.
  std::optional<ibx::TransactionGuard> guard;
  // For the group question `guard` stays empty, so this method neither restarts nor commits the
  // connection's transaction, which may hold other work in progress.
  if (!group_query) guard.emplace(transaction, ibx::TransactionStart::kRestart);
  // Procedure and column names cannot be bound as parameters, so they are joined into the text;
  // they are literals from IsGroupMember and IsAppMember. The key, which comes from outside, is
  // bound.
  SetSql(query, {std::string("select ") + column, std::string("  from ") + procedure +
                                                      (group_query ? "(:group_code)" : "(:app_code)")});
  query.ParamByName(group_query ? "group_code" : "app_code").SetAsString(key);
  query.Open();
  // No row, or any value other than exactly "Y", counts as no.
  answer = !query.Eof() && query.Fields(0).AsString() == "Y";
  cache.SetValues(key, answer ? "TRUE" : "FALSE");
  query.Close();
  if (guard) guard->Commit();
  return answer;
}

bool TZinIbxAuthDataModule::IsGroupMember(const std::string& group_code) {
  return AskProcedure(FGroupsCache, group_code, "sy_ath_check_groupsyn", "in_group");
}

bool TZinIbxAuthDataModule::IsAppMember(const std::string& app_code) {
  return AskProcedure(FAppsCache, app_code, "sy_ath_check_app_groupsyn", "in_suite_group");
}

void TZinIbxAuthDataModule::FlushCaches() {
  FAppsCache.Clear();
  FGroupsCache.Clear();
  FPermissionsCache.Clear();
}

// Runs the stored lines in a transaction of its own. A line refused with EDatabaseError is
// reported and the loop goes on, so the commit at the end keeps the grants that did succeed. Any
// other exception leaves the method before the commit.
void TZinIbxAuthDataModule::GrantDbRights() {
  ibx::TIBTransaction transaction;
  SetUpTransaction(transaction, FConnection.IBDatabase());
  ibx::TIBQuery list(&FConnection.IBDatabase());
  list.SetTransaction(&transaction);
  ibx::TIBQuery creator(&FConnection.IBDatabase());
  creator.SetTransaction(&transaction);
  // The lines are complete SQL text, so a colon inside one must not be taken for the start of a
  // parameter.
  creator.SetParamCheck(false);
  // A failure other than a refused grant rolls everything back.
  ibx::TransactionGuard guard(transaction, ibx::TransactionStart::kRestart);
  std::vector<std::string> lines;
  SetSql(list, {"select sql_line", "  from sy_ath_privilege_grants"});
  list.Open();
  // All lines are read and the list is closed before the first grant runs, so no cursor is open on
  // the transaction while privileges change.
  for (; !list.Eof(); list.Next()) lines.push_back(list.Fields(0).AsString());
  list.Close();
  for (const std::string& line : lines) {
    try {
      SetSql(creator, {line});
      creator.ExecSQL();
    } catch (const rtl::EDatabaseError& error) {
      ShowError(error);
      LogMessage("Grant failed: " + line);
    }
  }
  creator.SQL().Clear();
  guard.Commit();
}

// ---------------------------------------------------------------------------
// Loading

ibx::TransactionGuard TZinIbxAuthDataModule::RestartLoadTransaction() {
  FLoadDataQuery.Close();
  return ibx::TransactionGuard(FLoadDataTransaction, ibx::TransactionStart::kRestart);
}

// Returns the same FLoadDataQuery each time. References from earlier calls therefore point at the
// new statement, and any result still needed must be read before the next call.
ibx::TIBQuery& TZinIbxAuthDataModule::LoadQuery(std::initializer_list<std::string_view> lines) {
  SetSql(FLoadDataQuery, lines);
  return FLoadDataQuery;
}

// Without an open connection or the admin right this returns silently and leaves the lists as they
// were. LoadServerUsers must follow LoadUsers, since it merges the server accounts into FUsers.
// Each load commits separately, so the lists are not one snapshot of the database.
void TZinIbxAuthDataModule::OpenData() {
  if (!FConnection.IBDatabase().Connected() || !Permits(kAdminRight)) return;
  // The removals belong to the edits being discarded; kept, they could lead a later
  // SyncServerUsers to delete an account that was not removed in the present session of edits.
  FRemovedUsers.clear();
  LoadUsers();
  LoadGroups();
  LoadRights();
  LoadGroupRights();
  LoadUserGroups();
  LoadServerUsers();
}

void TZinIbxAuthDataModule::LoadUsers() {
  FUsers.clear();
  ibx::TransactionGuard load = RestartLoadTransaction();
  auto& q = LoadQuery({"Select * from sy_ath_users where Lower(User_Code) not in (" +
                       SystemUsersSqlList() + ") order by User_Code"});
  for (q.Open(); !q.Eof(); q.Next()) {
    TAuthUser user;
    // Fixed-width columns come back padded with blanks; without the trim, comparisons with codes
    // from the server or the forms would fail.
    user.UserCode = rtl::TrimRight(q.FieldByName("USER_CODE").AsString());
    user.FirstName = q.FieldByName("FIRST_NAME").AsString();
    user.LastName = q.FieldByName("LAST_NAME").AsString();
    FUsers.push_back(std::move(user));
  }
  q.Close();
  load.Commit();
}

void TZinIbxAuthDataModule::LoadGroups() {
  FGroups.clear();
  ibx::TransactionGuard load = RestartLoadTransaction();
  auto& q = LoadQuery({"Select * from sy_ath_groups WHERE Group_Code <> 'sy_admins' order by Group_Code"});
  for (q.Open(); !q.Eof(); q.Next()) {
    const std::string stored = rtl::TrimRight(q.FieldByName("GROUP_CODE").AsString());
    if (!OwnCode(stored)) continue;
    TAuthGroup group;
    group.GroupCode = rtl::UpperCase(stored);
    group.GroupName = q.FieldByName("GROUP_NAME").AsString();
    // A code stored in another case is rewritten in upper case by the next save.
    group.IsChanged = group.GroupCode != stored;
    FGroups.push_back(std::move(group));
  }
  q.Close();
  load.Commit();
}

void TZinIbxAuthDataModule::LoadRights() {
  FRights.Clear();
  ibx::TransactionGuard load = RestartLoadTransaction();
  auto& q = LoadQuery({"Select * from sy_ath_rights WHERE right_code <> 'sy_admin_auth' order by Right_Code"});
  std::vector<std::pair<std::string, std::string>> rights;
  for (q.Open(); !q.Eof(); q.Next()) {
    const std::string code = rtl::TrimRight(q.FieldByName("RIGHT_CODE").AsString());
    if (OwnCode(code)) rights.emplace_back(code, q.FieldByName("RIGHT_NAME").AsString());
  }
  q.Close();
  load.Commit();
  // Sorts again by upper-case code, because the database orders by its own collation. Codes that
  // differ only in case keep the order in which they were read.
  std::stable_sort(rights.begin(), rights.end(), [](const auto& a, const auto& b) {
    return rtl::UpperCase(a.first) < rtl::UpperCase(b.first);
  });
  for (const auto& [code, name] : rights) FRights.Add(code + "=" + name);
  // The additional rights go in after the sort, so they stand at the end in their own order and
  // are not filtered by OwnCode.
  FRights.AddStrings(FOtherRights);
}

void TZinIbxAuthDataModule::LoadGroupRights() {
  FGroupRights.Clear();
  ibx::TransactionGuard load = RestartLoadTransaction();
  auto& q = LoadQuery({"Select * from SY_ATH_GROUPS_RIGHTS"});
  for (q.Open(); !q.Eof(); q.Next()) {
    const std::string group = rtl::TrimRight(q.FieldByName("GROUP_CODE").AsString());
    // The group code is put in upper case to equal TAuthGroup::GroupCode as loaded, because
    // SaveGroupRights and the lookups compare the two exactly. The right code keeps its stored
    // case.
    if (OwnCode(group))
      FGroupRights.Add(rtl::UpperCase(group) + "=" + rtl::TrimRight(q.FieldByName("RIGHT_CODE").AsString()));
  }
  q.Close();
  load.Commit();
}

void TZinIbxAuthDataModule::LoadUserGroups() {
  FUserGroups.Clear();
  ibx::TransactionGuard load = RestartLoadTransaction();
  auto& q = LoadQuery({"Select * from SY_ATH_GROUPS_USERS Order By User_Code, Group_Code"});
  for (q.Open(); !q.Eof(); q.Next()) {
    const std::string group = rtl::TrimRight(q.FieldByName("GROUP_CODE").AsString());
    if (OwnCode(group))
      FUserGroups.Add(rtl::TrimRight(q.FieldByName("USER_CODE").AsString()) + "=" + rtl::UpperCase(group));
  }
  q.Close();
  load.Commit();
}

void TZinIbxAuthDataModule::ConfigureSecurityService() {
  // The service object is reused by loading and saving, so old parameters are cleared first;
  // otherwise each call would add another user name and password.
  FSecurity.Params().Clear();
  FSecurity.Params().Add("user_name=" + rtl::LowerCase(FConnection.CurrentUser()));
  const std::string password = FConnection.IBDatabase().Params().Values("password");
  if (!password.empty()) FSecurity.Params().Add("password=" + password);
  AssignServiceConnection(FConnection.IBDatabase().DatabaseName(), FSecurity);
}

// Merges the accounts of the server into FUsers. An account missing from the table is appended as
// new and changed, so the next SaveUsers inserts it; for a known user the server's names replace
// those read from the table. A failure on one account is shown and the loop goes on, while a
// failed listing detaches and is passed to the caller.
void TZinIbxAuthDataModule::LoadServerUsers() {
  ConfigureSecurityService();
  try {
    FSecurity.Attach();
    FSecurity.DisplayUsers();
    for (int i = 0; i < FSecurity.UserInfoCount(); ++i) {
      const ibx::TUserInfo& info = FSecurity.UserInfo(i);
      if (IsSystemUser(info.UserName)) continue;
      try {
        TAuthUser* user = FindUser(info.UserName);
        if (user == nullptr) {
          user = &AppendUser(info.UserName);
          user->IsChanged = true;
          user->IsNew = true;
        }
        user->UserCode = info.UserName;
        // An empty name on the server falls back to the account name, so an account ANNA without
        // names is shown as ANNA ANNA.
        user->FirstName = info.FirstName.empty() ? info.UserName : info.FirstName;
        user->LastName = info.LastName.empty() ? info.UserName : info.LastName;
      } catch (const std::exception& error) {
        ShowError(error);
      }
    }
    // Passwords are dropped only after a successful listing. In SaveAuthDefs this happens after
    // SyncServerUsers has used them.
    FPasswords.Clear();
  } catch (...) {
    FSecurity.Detach();
    throw;
  }
  FSecurity.Detach();
}

// ---------------------------------------------------------------------------
// In-memory edits

TAuthUser* TZinIbxAuthDataModule::FindUser(const std::string& user_code) {
  for (auto& user : FUsers)
    if (SameText(user.UserCode, user_code)) return &user;
  return nullptr;
}

TAuthGroup* TZinIbxAuthDataModule::FindGroup(const std::string& group_code) {
  for (auto& group : FGroups)
    if (SameText(group.GroupCode, group_code)) return &group;
  return nullptr;
}

// Inserts before the first code that is greater when case is ignored, which keeps the list sorted:
// with ADAM and CARL present, "bert" lands between them. It does not look for duplicates or set
// IsNew and IsChanged; both are up to the caller. The insertion can move the vector's storage, so
// pointers and references to users obtained earlier must not be used afterwards.
TAuthUser& TZinIbxAuthDataModule::AppendUser(const std::string& user_code) {
  const auto at = std::find_if(FUsers.begin(), FUsers.end(), [&](const TAuthUser& user) {
    return rtl::UpperCase(user.UserCode) > rtl::UpperCase(user_code);
  });
  TAuthUser user;
  user.UserCode = user_code;
  return *FUsers.insert(at, std::move(user));
}

// Works like AppendUser. Pass the code in upper case, as LoadGroups stores it, because
// SaveGroupRights matches it exactly against the names in FGroupRights.
TAuthGroup& TZinIbxAuthDataModule::AppendGroup(const std::string& group_code) {
  const auto at = std::find_if(FGroups.begin(), FGroups.end(), [&](const TAuthGroup& group) {
    return rtl::UpperCase(group.GroupCode) > rtl::UpperCase(group_code);
  });
  TAuthGroup group;
  group.GroupCode = group_code;
  return *FGroups.insert(at, std::move(group));
}

void TZinIbxAuthDataModule::DeleteUser(const std::string& user_code) {
  if (rtl::Trim(user_code).empty() || IsSystemUser(user_code)) return;
  const auto found = std::find_if(FUsers.begin(), FUsers.end(),
                                  [&](const TAuthUser& user) { return SameText(user.UserCode, user_code); });
  if (found != FUsers.end()) {
    // Remembers the removal for SyncServerUsers, which deletes a server account only if its
    // upper-case name is in this set. A code not found in FUsers is not recorded, so it cannot
    // cause a deletion on the server.
    FRemovedUsers.insert(rtl::UpperCase(found->UserCode));
    FUsers.erase(found);
  }
  DeleteHolderEntries(FUserGroups, user_code, false);
}

void TZinIbxAuthDataModule::DeleteGroup(const std::string& group_code) {
  const std::string trimmed = rtl::Trim(group_code);
  // The administrators' group is not loaded by LoadGroups and cannot be removed here either.
  if (trimmed.empty() || rtl::LowerCase(trimmed) == kAdminGroup) return;
  std::erase_if(FGroups, [&](const TAuthGroup& group) { return SameText(group.GroupCode, group_code); });
  DeleteHolderEntries(FUserGroups, group_code, true);
  DeleteHolderEntries(FGroupRights, group_code, false);
}

void TZinIbxAuthDataModule::SetUsertoChanged(const std::string& user_code) {
  if (TAuthUser* user = FindUser(user_code)) user->IsChanged = true;
}

void TZinIbxAuthDataModule::SetGroupToChanged(const std::string& group_code) {
  if (TAuthGroup* group = FindGroup(group_code)) group->IsChanged = true;
}

// Replaces the memberships of one user with lines of the form user=GROUP.
void TZinIbxAuthDataModule::SetUserGroupsByUser(const std::string& user_code,
                                                const rtl::TStringList& user_group_list) {
  for (int i = FUserGroups.Count() - 1; i >= 0; --i)
    if (SameText(FUserGroups.Names(i), user_code)) FUserGroups.Delete(i);
  for (int i = 0; i < user_group_list.Count(); ++i) {
    FUserGroups.Add(user_group_list[i]);
    SetUsertoChanged(user_group_list.Names(i));
  }
  // Marks the user even when the new list is empty; otherwise SaveUserGroups would skip the user
  // and the old memberships would stay in the table.
  SetUsertoChanged(user_code);
}

// The incoming lines are GROUP=user, the reverse of FUserGroups, so each is turned round before it
// is added: "ZB_SALES=ANNA" is stored as "ANNA=ZB_SALES".
void TZinIbxAuthDataModule::SetUserGroupsByGroup(const std::string& group_code,
                                                 const rtl::TStringList& user_group_list) {
  DeleteHolderEntries(FUserGroups, group_code, true);
  for (int i = 0; i < user_group_list.Count(); ++i) {
    const std::string user = user_group_list.ValueFromIndex(i);
    FUserGroups.Add(user + "=" + user_group_list.Names(i));
    SetUsertoChanged(user);
  }
}

void TZinIbxAuthDataModule::SetGroupRightsByGroup(const std::string& group_code,
                                                  const rtl::TStringList& right_groups_list) {
  for (int i = FGroupRights.Count() - 1; i >= 0; --i)
    if (SameText(FGroupRights.Names(i), group_code)) FGroupRights.Delete(i);
  for (int i = 0; i < right_groups_list.Count(); ++i) {
    FGroupRights.Add(right_groups_list[i]);
    SetGroupToChanged(right_groups_list.Names(i));
  }
}

void TZinIbxAuthDataModule::SetGroupRightsByRight(const std::string& right_code,
                                                  const rtl::TStringList& right_groups_list) {
  for (int i = FGroupRights.Count() - 1; i >= 0; --i) {
    if (FGroupRights.ValueFromIndex(i) != right_code) continue;
    // A group that loses the right is marked before its line goes, since the line is where its
    // name comes from. Groups in the new list are marked below, so both losers and gainers are
    // written by SaveGroupRights.
    SetGroupToChanged(FGroupRights.Names(i));
    FGroupRights.Delete(i);
  }
  for (int i = 0; i < right_groups_list.Count(); ++i) {
    const std::string group = right_groups_list.ValueFromIndex(i);
    FGroupRights.Add(group + "=" + right_groups_list.Names(i));
    SetGroupToChanged(group);
  }
}

// Marks the users who are members at the moment of the call. To catch members about to drop out,
// it has to run before SetUserGroupsByGroup or DeleteGroup removes their lines.
void TZinIbxAuthDataModule::SetUsersByGroup(const std::string& group_code) {
  for (int i = 0; i < FUserGroups.Count(); ++i)
    if (FUserGroups.ValueFromIndex(i) == group_code) SetUsertoChanged(FUserGroups.Names(i));
}

// Goes from the right to the groups holding it and from there to their members, so it too must run
// before the lines in FGroupRights are changed.
void TZinIbxAuthDataModule::SetUsersByRight(const std::string& right_code) {
  for (int i = 0; i < FGroupRights.Count(); ++i)
    if (FGroupRights.ValueFromIndex(i) == right_code) SetUsersByGroup(FGroupRights.Names(i));
}

// Matches the user code exactly, including case. The result list is cleared first, so it must not
// be FUserGroups itself. The same groups are returned joined: ANNA=ZB_A and ANNA=ZB_B give
// "ZB_A,ZB_B".
std::string TZinIbxAuthDataModule::GetGroupsforUser(const std::string& user_code,
                                                    rtl::TStringList& groups_for_user) {
  groups_for_user.Clear();
  for (int i = 0; i < FUserGroups.Count(); ++i)
    if (FUserGroups.Names(i) == user_code && OwnCode(FUserGroups.ValueFromIndex(i)))
      groups_for_user.Add(FUserGroups.ValueFromIndex(i));
  return JoinStrings(groups_for_user, ",");
}

std::string TZinIbxAuthDataModule::GetUsersforGroup(const std::string& group_code,
                                                    rtl::TStringList& users_for_group) {
  users_for_group.Clear();
  for (int i = 0; i < FUserGroups.Count(); ++i)
    if (FUserGroups.ValueFromIndex(i) == group_code) users_for_group.Add(FUserGroups.Names(i));
  return JoinStrings(users_for_group, ",");
}

std::string TZinIbxAuthDataModule::GetRightsforGroup(const std::string& group_code,
                                                     rtl::TStringList& rights_for_group) {
  rights_for_group.Clear();
  for (int i = 0; i < FGroupRights.Count(); ++i)
    if (FGroupRights.Names(i) == group_code) rights_for_group.Add(FGroupRights.ValueFromIndex(i));
  return JoinStrings(rights_for_group, ",");
}

std::string TZinIbxAuthDataModule::GetGroupsforRight(const std::string& right_code,
                                                     rtl::TStringList& groups_for_right) {
  groups_for_right.Clear();
  // The OwnCode test matters because GetSpecificGroupRights can put groups of other applications
  // into FGroupRights.
  for (int i = 0; i < FGroupRights.Count(); ++i)
    if (FGroupRights.ValueFromIndex(i) == right_code && OwnCode(FGroupRights.Names(i)))
      groups_for_right.Add(FGroupRights.Names(i));
  return JoinStrings(groups_for_right, ",");
}

// Replaces the whole of FUserGroups with the lines of one user; the memberships of all others are
// gone from memory until LoadUserGroups runs again. The code is compared as stored, so its case
// must match the table.
void TZinIbxAuthDataModule::GetSpecificUserGroups(const std::string& user_code) {
  FUserGroups.Clear();
  ibx::TransactionGuard load = RestartLoadTransaction();
  auto& q = LoadQuery({"Select * from SY_ATH_GROUPS_USERS where User_Code = :UserCode",
                       "Order By User_Code, Group_Code"});
  q.ParamByName("UserCode").SetAsString(user_code);
  for (q.Open(); !q.Eof(); q.Next()) {
    const std::string group = rtl::TrimRight(q.FieldByName("GROUP_CODE").AsString());
    if (OwnCode(group)) FUserGroups.Add(user_code + "=" + rtl::UpperCase(group));
  }
  q.Close();
  load.Commit();
}

void TZinIbxAuthDataModule::GetSpecificGroupRights(const std::string& group_code) {
  FGroupRights.Clear();
  ibx::TransactionGuard load = RestartLoadTransaction();
  auto& q = LoadQuery({"Select * from SY_ATH_GROUPS_RIGHTS where Group_Code = :GroupCode"});
  q.ParamByName("GroupCode").SetAsString(group_code);
  for (q.Open(); !q.Eof(); q.Next()) {
    const std::string group = rtl::TrimRight(q.FieldByName("GROUP_CODE").AsString());
    // Once additional rights are set, a group of another application is accepted as well; without
    // them only groups of this application are.
    if (OwnCode(group) || FOtherRights.Count() > 0)
      FGroupRights.Add(rtl::UpperCase(group) + "=" + rtl::TrimRight(q.FieldByName("RIGHT_CODE").AsString()));
  }
  q.Close();
  load.Commit();
}

void TZinIbxAuthDataModule::GetUsersByRights(rtl::TStringList& user_list,
                                             const rtl::TStringList& rights_list) {
  user_list.Clear();
  // An empty list would produce "in ()", which is not valid SQL, so the answer is an empty user
  // list without a query.
  if (rights_list.Count() == 0) return;
  std::string in_list;
  for (int i = 0; i < rights_list.Count(); ++i) {
    if (i > 0) in_list += ",";
    // The number of rights varies, so they are written into the statement as quoted literals and
    // not bound one by one.
    in_list += SqlQuote(rights_list[i]);
  }
  ibx::TIBTransaction transaction;
  SetUpTransaction(transaction, FConnection.IBDatabase());
  ibx::TIBQuery query(&FConnection.IBDatabase());
  query.SetTransaction(&transaction);
  ibx::TransactionGuard guard(transaction);  // only reads: rolled back when it goes
  SetSql(query, {"Select * from sy_ath_all_user_rights aur where aur.right_code in (" + in_list +
                 ") order by user_code"});
  for (query.Open(); !query.Eof(); query.Next()) {
    const std::string user = rtl::TrimRight(query.FieldByName("USER_CODE").AsString());
    // The view can return a user once for each matching right. The ordering puts those rows next
    // to each other, so comparing with the last entry is enough: ANNA, ANNA, BERT becomes ANNA,
    // BERT.
    if (user_list.Count() == 0 || user_list[user_list.Count() - 1] != user) user_list.Add(user);
  }
  query.Close();
}

std::string TZinIbxAuthDataModule::GetRightsForUser(const std::string& user_code) {
  if (!FCachedRightsLoaded) {
    ibx::TransactionGuard load = RestartLoadTransaction();
    auto& q = LoadQuery({"Select Right_Code from sy_ath_user_rights where Lower(User_Code) = :UserCode",
                         "order by Right_Code"});
    q.ParamByName("UserCode").SetAsString(rtl::LowerCase(user_code));
    for (q.Open(); !q.Eof(); q.Next()) {
      const std::string right = rtl::TrimRight(q.Fields(0).AsString());
      if (OwnCode(right)) FCachedRightsList.Add(right);
    }
    q.Close();
    load.Commit();
    FCachedRightsLoaded = true;
  }
  return JoinStrings(FCachedRightsList, ",");
}

// ---------------------------------------------------------------------------
// Saving

void TZinIbxAuthDataModule::SaveAuthDefs() {
  if (!Permits(kAdminRight)) return;
  SaveUsers();
  SaveGroups();
  SaveUserGroups();
  SaveGroupRights();
  GrantDbRights();
  SyncServerUsers();
  OpenData();
}

// FUsers is taken as the full list: a stored user who is missing from it and is not a system user
// gets deleted. All changes are committed together.
void TZinIbxAuthDataModule::SaveUsers() {
  ibx::TransactionGuard load = RestartLoadTransaction();
  // The codes are collected before anything is deleted, because `q` and `del` are the same query
  // object and the first delete would end the loop over the result.
  std::vector<std::string> stored;
  auto& q = LoadQuery({"select User_Code from sy_ath_users"});
  for (q.Open(); !q.Eof(); q.Next()) stored.push_back(rtl::TrimRight(q.Fields(0).AsString()));
  q.Close();
  for (const std::string& code : stored) {
    if (IsSystemUser(code) || FindUser(code) != nullptr) continue;
    auto& del = LoadQuery({"delete from sy_ath_users WHERE User_Code = :UserCode"});
    del.ParamByName("UserCode").SetAsString(code);
    del.ExecSQL();
  }
  for (const TAuthUser& user : FUsers) {
    if (IsSystemUser(user.UserCode) || !user.IsChanged) continue;
    // A user marked new may already have a row by now, for instance one added from another
    // workstation; the names are then updated, as an insert would duplicate the code.
    const bool in_table = std::find(stored.begin(), stored.end(), user.UserCode) != stored.end();
    auto& write = user.IsNew && !in_table
                      ? LoadQuery({"insert into sy_ath_users (User_Code, First_Name, Last_Name) "
                                   "values(:UserCode, :FirstName, :LastName)"})
                      : LoadQuery({"update sy_ath_users set First_Name = :FirstName, Last_Name = "
                                   ":LastName WHERE User_Code = :UserCode"});
    write.ParamByName("UserCode").SetAsString(user.UserCode);
    write.ParamByName("FirstName").SetAsString(user.FirstName);
    write.ParamByName("LastName").SetAsString(user.LastName);
    write.ExecSQL();
  }
  load.Commit();
}

void TZinIbxAuthDataModule::SaveGroups() {
  ibx::TransactionGuard load = RestartLoadTransaction();
  std::vector<std::string> stored;
  // Reads only the groups whose first two letters are this application's, so the deletion below
  // cannot reach groups of other applications that share the table.
  auto& q = LoadQuery({"select * from sy_ath_groups where substring(Lower(Group_Code) from 1 for 2) = :AppBaseName"});
  q.ParamByName("AppBaseName").SetAsString(FAppBaseName);
  for (q.Open(); !q.Eof(); q.Next()) stored.push_back(rtl::TrimRight(q.FieldByName("GROUP_CODE").AsString()));
  q.Close();
  for (const std::string& code : stored) {
    if (rtl::LowerCase(code) == kAdminGroup || FindGroup(code) != nullptr) continue;
    auto& del = LoadQuery({"delete from sy_ath_groups WHERE Upper(Group_Code) = :GroupCode"});
    del.ParamByName("GroupCode").SetAsString(rtl::UpperCase(code));
    del.ExecSQL();
  }
  for (const TAuthGroup& group : FGroups) {
    if (!group.IsChanged) continue;
    auto& write = group.IsNew
                      ? LoadQuery({"insert into sy_ath_groups (Group_Code, Group_Name) values(:GroupCode, :GroupName)"})
                      : LoadQuery({"update sy_ath_groups set Group_Name = :GroupName, Group_Code = :GroupCode "
                                   "WHERE Upper(Group_Code) = :GroupCode"});
    write.ParamByName("GroupCode").SetAsString(group.GroupCode);
    write.ParamByName("GroupName").SetAsString(group.GroupName);
    write.ExecSQL();
  }
  load.Commit();
}

void TZinIbxAuthDataModule::SaveUserGroups() {
  ibx::TransactionGuard load = RestartLoadTransaction();
  for (const TAuthUser& user : FUsers) {
    if (IsSystemUser(user.UserCode) || !user.IsChanged) continue;
    // Memberships are rewritten as a whole for each changed user: all of this application's rows
    // are deleted, then the lines in memory are inserted. The prefix condition leaves the user's
    // memberships in other applications' groups alone.
    auto& del = LoadQuery({"delete from sy_ath_groups_users WHERE User_Code = :UserCode and "
                           "Upper(substring(Lower(Group_Code) from 1 for 2)) = :AppBaseName"});
    del.ParamByName("UserCode").SetAsString(user.UserCode);
    del.ParamByName("AppBaseName").SetAsString(rtl::UpperCase(FAppBaseName));
    del.ExecSQL();
    for (int i = 0; i < FUserGroups.Count(); ++i) {
      if (FUserGroups.Names(i) != user.UserCode) continue;
      auto& insert = LoadQuery({"insert into sy_ath_groups_users (Group_Code, User_Code) values(:GroupCode,:UserCode)"});
      insert.ParamByName("GroupCode").SetAsString(FUserGroups.ValueFromIndex(i));
      insert.ParamByName("UserCode").SetAsString(user.UserCode);
      insert.ExecSQL();
    }
  }
  load.Commit();
}

void TZinIbxAuthDataModule::SaveGroupRights() {
  if (!FViewReportRightName.empty()) {
    // Every group that holds at least one right also gets the report right. The count is taken
    // before the loop, so lines appended here are not visited: with the single line ZB_A=zb_x, one
    // line is added at index 1 and the loop ends. Marking the group makes the save below write the
    // addition.
    const int count = FGroupRights.Count();
    for (int i = 0; i < count; ++i) {
      const std::string group = FGroupRights.Names(i);
      if (FGroupRights.IndexOf(group + "=" + FViewReportRightName) >= 0) continue;
      FGroupRights.Add(group + "=" + FViewReportRightName);
      SetGroupToChanged(group);
    }
  }
  ibx::TransactionGuard load = RestartLoadTransaction();
  for (TAuthGroup& group : FGroups) {
    if (!group.IsChanged) continue;
    auto& del = LoadQuery({"delete from sy_ath_groups_rights WHERE Upper(Group_Code) = :GroupCode"});
    del.ParamByName("GroupCode").SetAsString(rtl::UpperCase(group.GroupCode));
    del.ExecSQL();
    // This is the last step of the save that needs the flag, so it is cleared here.
    group.IsChanged = false;
    for (int i = 0; i < FGroupRights.Count(); ++i) {
      if (FGroupRights.Names(i) != group.GroupCode) continue;
      const std::string right = FGroupRights.ValueFromIndex(i);
      auto& exists = LoadQuery({"Select * from sy_ath_groups_Rights WHERE Upper(Group_Code) = :GroupCode and Right_Code = :RightCode"});
      exists.ParamByName("GroupCode").SetAsString(rtl::UpperCase(group.GroupCode));
      exists.ParamByName("RightCode").SetAsString(right);
      exists.Open();
      // The result has to be read before the next LoadQuery call, which reuses the same query. The
      // check sees rows inserted earlier in this transaction, so a right listed twice for a group
      // in memory is inserted once.
      const bool present = !exists.Eof();
      exists.Close();
      if (present) continue;
      auto& insert = LoadQuery({"insert into sy_ath_groups_Rights (Group_Code, Right_Code) values(:GroupCode,:RightCode)"});
      insert.ParamByName("GroupCode").SetAsString(group.GroupCode);
      insert.ParamByName("RightCode").SetAsString(right);
      insert.ExecSQL();
    }
  }
  load.Commit();
}

// Works in two passes over a copy of the server's account list: first it deletes accounts removed
// here, then it updates or adds the users in FUsers. Errors on single accounts do not stop the
// run. FRemovedUsers is emptied only at the end, so the removals are still known if an exception
// ends the method early.
void TZinIbxAuthDataModule::SyncServerUsers() {
  ConfigureSecurityService();
  // A failed listing stops here: nobody is deleted on a guess.
  std::vector<ibx::TUserInfo> server_users;
  try {
    FSecurity.Attach();
    FSecurity.DisplayUsers();
    for (int i = 0; i < FSecurity.UserInfoCount(); ++i) server_users.push_back(FSecurity.UserInfo(i));
  } catch (...) {
    FSecurity.Detach();
    throw;
  }
  try {
    for (auto it = server_users.rbegin(); it != server_users.rend(); ++it) {
      const std::string& name = it->UserName;
      // A user who was removed and then added again is back in FUsers and keeps the account. An
      // account that is merely unknown here is left alone as well, because it is not in
      // FRemovedUsers.
      if (IsSystemUser(name) || FindUser(name) != nullptr) continue;
      if (FRemovedUsers.count(rtl::UpperCase(name)) == 0) continue;
      try {
        FSecurity.Attach();
        FSecurity.SetUserName(name);
        FSecurity.DeleteUser();
        FSecurity.Detach();
      } catch (const std::exception& error) {
        ShowError(error);
      }
    }
    for (const TAuthUser& user : FUsers) {
      if (IsSystemUser(user.UserCode)) continue;
      const int password_index = FPasswords.IndexOfName(rtl::UpperCase(user.UserCode));
      const bool on_server = std::any_of(server_users.begin(), server_users.end(), [&](const ibx::TUserInfo& info) {
        return SameText(info.UserName, user.UserCode);
      });
      // A user without an account and without an entered password is skipped, since there is
      // nothing to create the account with. An existing account is updated even without a
      // password, and then its password is not set.
      if (!on_server && password_index < 0) continue;
      try {
        FSecurity.Attach();
        FSecurity.SetUserName(user.UserCode);
        FSecurity.SetMiddleName("");
        FSecurity.SetFirstName(user.FirstName);
        FSecurity.SetLastName(user.LastName);
        if (password_index >= 0) FSecurity.SetPassword(FPasswords.ValueFromIndex(password_index));
        if (on_server) {
          FSecurity.ModifyUser();
        } else {
          FSecurity.AddUser();
        }
      } catch (const std::exception&) {
        // Adding and modifying users is best effort: the definitions are saved already.
      }
      // Blocks the calling thread between accounts: 200 processed users add at least two seconds
      // to a save.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  } catch (...) {
    FSecurity.Detach();
    throw;
  }
  FSecurity.Detach();
  FRemovedUsers.clear();
}

}  // namespace zin
