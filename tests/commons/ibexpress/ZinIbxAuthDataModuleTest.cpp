/*
 * Checks who holds which right in an application, and how the definitions behind that are loaded,
 * edited and saved. The fixture fills the authorisation tables, and each test opens one connection
 * as a chosen user and builds a TZinIbxAuthDataModule for the application "qv" on it. Answers are
 * cached in the module until FlushCaches, while the free predicates such as CanEdit go through
 * whichever module was last set as the one in use.
 */
#include "commons/ibexpress/ZinIbxAuthDataModule.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBServices.h"
#include "commons/utils/IniFiles.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

// A connection module (schema manager off) on a fresh database with a few
// rights definitions, opened as the user the test names.
class ZinIbxAuthDataModuleTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // The group code is stored in lower case on purpose: the tests look it up in upper case and
    // expect a save to rewrite it. ZZOTHER belongs to another application and has no members.
    Database().RunSql(
        "insert into sy_ath_users values ('clerk', 'Cal', 'Clerk');"
        "insert into sy_ath_groups values ('qvstaff', 'Staff');"
        "insert into sy_ath_groups values ('ZZOTHER', 'Other app');"
        "insert into sy_ath_groups_users values ('qvstaff', 'clerk');"
        "insert into sy_ath_groups_rights values ('qvstaff', 'qv_edit');");
    ini_ = std::make_unique<TIniFile>(Database().Folder() + "/app.ini");
    connection_ = std::make_unique<TZinIbxDataModule>(ini_.get(), ini_.get());
    connection_->SetUseSchemaManager(false);
  }

  void TearDown() override {
    // Closing the connection flushes the module in use, and the module a test set was a local that
    // is gone by now. The pointer must therefore be cleared before connection_ is reset.
    SetZinIbxAuthDataModule(nullptr);
    connection_.reset();
    DatabaseTest::TearDown();
  }

  // May be called again within a test to switch the user; auth modules already built on the
  // connection stay in place.
  void OpenAs(const std::string& user) {
    rtl::TStringList params;
    params.Add("USERNAME=" + user);
    params.Add("DATABASENAME=" + DatabasePath());
    connection_->Open(params);
  }

  // Runs with the rights of the user now connected and commits at once.
  void Exec(const std::string& sql) {
    ibx::TIBQuery query(&connection_->IBDatabase());
    query.SQL().Add(sql);
    query.ExecSQL();
    connection_->IBTransaction().Commit();
  }

  testsupport::ScopedMonitoringSwitch monitoring_;  // a module sets it process-wide
  // Declared before connection_, which gets its raw pointer, so the ini file is destroyed after
  // the connection.
  std::unique_ptr<TIniFile> ini_;
  std::unique_ptr<TZinIbxDataModule> connection_;
};

TEST_F(ZinIbxAuthDataModuleTest, PermitsAsksOnceAndAnswersFromTheCacheInAnyCase) {
  OpenAs("clerk");
  TZinIbxAuthDataModule rights(*connection_, "qv");
  EXPECT_TRUE(rights.Permits("qv_edit"));
  EXPECT_FALSE(rights.Permits("qv_view"));

  OpenAs("SYSDBA");  // a close flushes only a module in use; this one is not
  // Takes away the row behind clerk's right. The cached answer survives this and the change of
  // user until FlushCaches, and the upper-case name finds what was cached as "qv_edit".
  Exec("delete from sy_ath_groups_rights");
  EXPECT_TRUE(rights.Permits("QV_EDIT")) << "answered from the cache";
  rights.FlushCaches();
  EXPECT_TRUE(rights.Permits("QV_EDIT")) << "SYSDBA holds every right";
  // SYSDBA's answer could not show that the row is gone; only clerk with an empty cache does.
  OpenAs("clerk");
  rights.FlushCaches();
  EXPECT_FALSE(rights.Permits("qv_edit"));
}

TEST_F(ZinIbxAuthDataModuleTest, AnswersGroupAndApplicationMembership) {
  OpenAs("clerk");
  TZinIbxAuthDataModule rights(*connection_, "qv");
  EXPECT_TRUE(rights.IsGroupMember("QVSTAFF"));
  EXPECT_FALSE(rights.IsGroupMember("ZZOTHER"));
  EXPECT_TRUE(rights.IsAppMember("qv"));
  EXPECT_FALSE(rights.IsAppMember("zz"));
}

TEST_F(ZinIbxAuthDataModuleTest, PredicatesAskTheModuleInUseAndAreFalseWithoutOne) {
  OpenAs("clerk");
  // Clerk does hold qv_edit at this point; the answer is false only because no module is in use.
  EXPECT_FALSE(CanEdit());
  EXPECT_FALSE(IsAuthAdmin());
  EXPECT_FALSE(CanViewOrEdit());
  TZinIbxAuthDataModule rights(*connection_, "qv");
  // Keeps the address of a local, which TearDown clears again.
  SetZinIbxAuthDataModule(&rights);
  EXPECT_TRUE(CanEdit());
  EXPECT_TRUE(CanViewOrEdit()) << "the second alternative answers";
  EXPECT_FALSE(IsAuthAdmin());
  EXPECT_FALSE(CanViewSecuredImages());
}

// A save that fails halfway is rolled back: neither kept nor committed later
// by the next step that restarts the module's transaction.
TEST_F(ZinIbxAuthDataModuleTest, FailedSaveIsRolledBackAndNotCommittedByTheNextLoad) {
  // Without the grant the delete would already be refused, and there would be no half-done work to
  // roll back.
  Database().RunSql("grant all on sy_ath_users to clerk;");
  OpenAs("clerk");
  TZinIbxAuthDataModule rights(*connection_, "qv");           // no administrator: nothing loaded
  TAuthUser& user = rights.AppendUser(std::string(40, 'x'));  // longer than a user code
  user.IsNew = true;
  user.IsChanged = true;
  // The save first deletes 'clerk', which the module does not list, then
  // fails on the insert.
  EXPECT_THROW(rights.SaveUsers(), rtl::EDatabaseError);
  // This load starts the transaction anew, so a delete still pending would be committed here and
  // clerk would be missing below.
  rights.LoadUsers();
  EXPECT_EQ(testsupport::ScalarOn(DatabasePath(),
                                  "select count(*) from sy_ath_users where user_code = 'clerk'"),
            1);
}

TEST_F(ZinIbxAuthDataModuleTest, LoadsShowsAndSavesTheDefinitionsOfItsApplication) {
  testsupport::SecurityDatabaseLock lock;  // loading lists the server's users
  OpenAs("SYSDBA");
  TZinIbxAuthDataModule rights(*connection_, "qv");
  ASSERT_EQ(rights.Groups().size(), 1u) << "sy_admins and other applications' groups stay out";
  EXPECT_EQ(rights.Groups()[0].GroupCode, "QVSTAFF");
  EXPECT_TRUE(rights.Groups()[0].IsChanged) << "a code stored in lower case is rewritten";
  EXPECT_EQ(rights.UserGroups().Values("clerk"), "QVSTAFF");
  EXPECT_GE(rights.Rights().IndexOfName("qv_edit"), 0);
  // Rights of other applications are filtered out as their groups are.
  EXPECT_LT(rights.Rights().IndexOfName("sy_admin_auth"), 0);

  // The group is not among those loaded, so the call must leave the list unchanged.
  rights.DeleteGroup(" SY_ADMINS ");
  EXPECT_EQ(rights.Groups().size(), 1u);

  rtl::TStringList group_rights;
  group_rights.Add("QVSTAFF=qv_view");
  group_rights.Add("QVSTAFF=qv_view");  // a repeated line is written once
  rights.SetGroupRightsByGroup("QVSTAFF", group_rights);
  rights.SaveAuthDefs();

  ibx::TIBQuery query(&connection_->IBDatabase());
  // Reads the whole table without a filter: a single row shows that the old qv_edit line was
  // replaced and the repeated qv_view written once.
  query.SQL().Add("select group_code || ':' || right_code from sy_ath_groups_rights");
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.Fields(0).AsString(), "QVSTAFF:qv_view");
  query.Next();
  EXPECT_TRUE(query.Eof());
  query.Close();
  query.SQL().Clear();
  // The comparison is case-sensitive, so it finds the group only if the code was rewritten in
  // upper case.
  query.SQL().Add("select count(*) from sy_ath_groups where group_code = 'QVSTAFF'");
  query.Open();
  EXPECT_EQ(query.Fields(0).AsInt64(), 1);
  query.Close();
  EXPECT_FALSE(rights.Groups()[0].IsChanged) << "reloaded after the save";
}

// Runs the scenario again while another process's embedded engine holds the
// server's security database (it may, briefly, whenever it attaches).
template <class Scenario>
void RetryWhileSecurityDatabaseIsBusy(Scenario scenario) {
  // At most 20 attempts with half a second between them, about 9.5 seconds of waiting. Other
  // errors, and the twentieth busy one, go on to the caller. The scenario is run from its start
  // each time, so it has to clear away what an earlier attempt left.
  for (int attempt = 1;; ++attempt) {
    try {
      scenario();
      return;
    } catch (const rtl::Exception& e) {
      if (!testsupport::SecurityDatabaseBusy(e) || attempt == 20) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  }
}

TEST_F(ZinIbxAuthDataModuleTest, KeepingServerUsersInStepDeletesOnlyUsersRemovedHere) {
  testsupport::SecurityDatabaseLock lock;
  // The process id keeps test processes running at the same time from using the same server user.
  const std::string user = "ZINSYNC_" + std::to_string(getpid());
  ibx::TIBSecurityService security;
  // Asks the server afresh on each call instead of relying on an earlier answer.
  const auto on_server = [&] {
    security.DisplayUser(user);
    return security.UserInfoCount() == 1;
  };
  // Errors are swallowed because this is only clean-up, run both before each attempt and at the
  // end.
  const auto remove_user = [&] {
    try {
      if (on_server()) {
        security.SetUserName(user);
        security.DeleteUser();
      }
    } catch (...) {
    }
  };
  RetryWhileSecurityDatabaseIsBusy([&] {
    remove_user();
    security.SetUserName(user);
    security.SetPassword("Sync-Secret1");
    security.AddUser();
    OpenAs("SYSDBA");
    TZinIbxAuthDataModule rights(*connection_, "qv");
    rights.SyncServerUsers();
    // A failed assertion leaves only the lambda, so the retry loop ends normally and the final
    // remove_user still runs.
    ASSERT_TRUE(on_server()) << "a server user nobody removed stays";

    rights.OpenData();
    // Marks the user as removed through this module; it stays on the server until the next
    // SyncServerUsers, which now has to delete it.
    rights.DeleteUser(user);
    rights.SyncServerUsers();
    EXPECT_FALSE(on_server());
  });
  remove_user();
}

}  // namespace
}  // namespace zin
