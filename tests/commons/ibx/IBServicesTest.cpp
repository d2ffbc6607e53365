/*
 * Tests the service classes against the server's service manager: backup and restore, database
 * configuration, user administration and the connection settings. Backup and restore are started
 * with ServiceStart, and their output is then read until Eof, at which point the resulting files
 * are checked. The configuration and user calls take effect without such a loop. Tests that change
 * a database's file or its online state close the fixture's connection first and reopen it
 * afterwards.
 */
#include "commons/ibx/IBServices.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTestDatabase.h"
#include "support/TestDatabase.h"

namespace ibx {
namespace {

// The service manager of an embedded engine may open the server's security
// database, which two test processes cannot hold at once.
class IBServicesTest : public testing::IBDatabaseFixture {
  // As a member the lock is held from before SetUp until after TearDown, so it covers all database
  // work of a test.
  testsupport::SecurityDatabaseLock lock_;
};

TEST_F(IBServicesTest, BackupThenRestoreRoundTrip) {
  Exec({"create table t (id integer, s varchar(20))", "insert into t values (1, 'één')"});
  const std::string database = db_.DatabaseName();
  const std::string backup = folder_.File("test.fbk");
  // The restore below replaces this very file, which needs it free of attachments.
  db_.Close();

  TIBBackupService backup_service;
  backup_service.SetDatabaseName(database);
  backup_service.BackupFile().Add(backup);
  backup_service.SetVerbose(true);
  backup_service.ServiceStart();
  int lines = 0;
  // Reading to the end also waits for the backup to finish, so the file is looked for only after
  // the loop.
  while (!backup_service.Eof()) {
    if (!backup_service.GetNextLine().empty()) ++lines;
  }
  EXPECT_GT(lines, 0) << "a verbose backup reports its progress";
  ASSERT_TRUE(std::filesystem::exists(backup));

  // Restore over the original, then into a new file without verbose output.
  TIBRestoreService restore;
  restore.BackupFile().Add(backup);
  restore.DatabaseName().Add(database);
  restore.SetReplace(true);
  restore.ServiceStart();
  while (!restore.Eof()) restore.GetNextLine();
  // The name list is added to, not overwritten, so the old target has to be cleared before the new
  // one goes in. The backup file stays set from the first run.
  restore.DatabaseName().Clear();
  restore.DatabaseName().Add(folder_.File("copy.fdb"));
  restore.SetReplace(false);
  restore.ServiceStart();
  while (!restore.Eof()) restore.GetNextLine();

  db_.Open();
  EXPECT_EQ(Scalar("select s from t where id = 1"), "één");
  TIBDatabase copy;
  copy.SetDatabaseName(folder_.File("copy.fdb"));
  copy.Open();
  EXPECT_TRUE(copy.Connected());
}

// Starts the action and reads its output to the end.
void RunToEnd(TIBControlAndQueryService& service) {
  service.ServiceStart();
  while (!service.Eof()) service.GetNextLine();
}

TEST_F(IBServicesTest, RestoreFailureIsRaisedWithTheServerMessage) {
  TIBRestoreService restore;
  restore.BackupFile().Add(folder_.File("missing.fbk"));
  restore.DatabaseName().Add(folder_.File("never.fdb"));
  try {
    // The failure may come from the start or only while the output is read, so the whole run sits
    // inside the try.
    RunToEnd(restore);
    FAIL() << "no error";
  } catch (const EIBInterBaseError& e) {
    EXPECT_NE(e.Message().find("missing.fbk"), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.File("never.fdb")));

  // A restore onto an existing file without Replace is refused.
  TIBBackupService backup;
  backup.SetDatabaseName(db_.DatabaseName());
  backup.BackupFile().Add(folder_.File("b.fbk"));
  RunToEnd(backup);
  restore.BackupFile().Clear();
  restore.BackupFile().Add(folder_.File("b.fbk"));
  restore.DatabaseName().Clear();
  restore.DatabaseName().Add(db_.DatabaseName());
  // Replace was not set on this object, so the existing target makes the server refuse.
  EXPECT_THROW(RunToEnd(restore), EIBInterBaseError);
  EXPECT_EQ(Scalar("select 1 from rdb$database"), "1") << "the database is untouched";
}

TEST_F(IBServicesTest, ConfigServiceSetsSweepIntervalAndShutsDown) {
  TIBConfigService config;
  config.SetDatabaseName(db_.DatabaseName());
  // The setter itself carries out the change; the new interval is visible in the monitoring table
  // right away.
  config.SetSweepInterval(12345);
  EXPECT_EQ(Scalar("select mon$sweep_interval from mon$database"), "12345");
  db_.Close();
  config.ShutdownDatabase(TShutdownMode::Forced, 0);
  db_.Open();  // the owner may still attach to a database shut down this way
  // Mode 0 is the normal online state, so any other value shows that the shutdown took effect.
  EXPECT_NE(Scalar("select mon$shutdown_mode from mon$database"), "0");
  db_.Close();
  config.BringDatabaseOnline();
  db_.Open();
  EXPECT_EQ(Scalar("select mon$shutdown_mode from mon$database"), "0");
}

TEST(IBSecurityServiceTest, AddsModifiesListsAndDeletesUsers) {
  testsupport::SecurityDatabaseLock lock;
  // The process id keeps test runs on the same machine from using the same user name.
  const std::string user = "IBX_TEST_" + std::to_string(getpid());
  TIBSecurityService security;
  security.SetUserName(user);
  security.SetPassword("first-Secret1");
  security.SetFirstName("Ann");
  security.SetLastName("Lee");
  security.AddUser();
  // Users live in the server's security database and outlast the test. The flag tells the handler
  // below whether the user still has to be removed when an exception cuts the test short.
  bool deleted = false;
  try {
    security.DisplayUser(user);
    ASSERT_EQ(security.UserInfoCount(), 1);
    EXPECT_EQ(security.UserInfo(0).UserName, user);
    EXPECT_EQ(security.UserInfo(0).FirstName, "Ann");
    EXPECT_EQ(security.UserInfo(0).LastName, "Lee");

    security.SetUserName(user);
    security.SetLastName("Smith");
    security.ModifyUser();
    security.DisplayUsers();
    bool found = false;
    // The list may hold other users of the server as well, so the entry is searched by name
    // instead of by position or count.
    for (int i = 0; i < security.UserInfoCount(); ++i) {
      if (security.UserInfo(i).UserName == user) {
        found = true;
        EXPECT_EQ(security.UserInfo(i).FirstName, "Ann") << "fields not set stay as they were";
        EXPECT_EQ(security.UserInfo(i).LastName, "Smith");
      }
    }
    EXPECT_TRUE(found);

    // Adding the same user again is an error of the server.
    security.SetUserName(user);
    security.SetPassword("other-Secret2");
    EXPECT_THROW(security.AddUser(), EIBInterBaseError);

    security.SetUserName(user);
    security.DeleteUser();
    deleted = true;
    // Asking for a user who no longer exists gives an empty list, not an error.
    security.DisplayUser(user);
    EXPECT_EQ(security.UserInfoCount(), 0);
  } catch (const rtl::Exception& e) {
    ADD_FAILURE() << e.Describe();
    if (!deleted) {
      security.SetUserName(user);
      security.DeleteUser();
    }
    throw;
  }
}

TEST(IBServiceConnectTest, RefusesSpxAndNamedPipes) {
  TIBBackupService service;
  service.SetServerName("server");
  // These protocols are refused with a client error. With TCP the attempt is really made and fails
  // with the other error class, as port 1 of the local machine is not expected to have a server.
  for (TProtocol protocol : {TProtocol::SPX, TProtocol::NamedPipe}) {
    service.SetProtocol(protocol);
    EXPECT_THROW(service.Attach(), EIBClientError);
  }
  service.SetProtocol(TProtocol::TCP);
  service.SetServerName("127.0.0.1/1");
  service.Params().SetValues("user_name", "SYSDBA");
  EXPECT_THROW(service.Attach(), EIBInterBaseError);
}

}  // namespace
}  // namespace ibx
