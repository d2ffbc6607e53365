/*
 * Backs up a real database, restores it under another name, and checks what the runner reports on
 * success and on failure. Each run sets the names and login first, then calls BackupDB or
 * RestoreDB, which calls the completion handler on success and throws TZinBackupRestoreException
 * on failure.
 */
#include "commons/ibexpress/ZinBackupRestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestDatabase.h"

namespace zin {
namespace {

class ZinBackupRestoreTest : public testsupport::DatabaseTest {
  // The service manager may open the server's security database.
  testsupport::SecurityDatabaseLock lock_;

 protected:
  // The password is a recognisable text, so a test can search the error details for it.
  static void Point(TZinBackupRestore& runner, const std::string& database, const std::string& backup) {
    runner.SetDatabaseName(database);
    runner.SetBackupFileName(backup);
    runner.SetUsername("SYSDBA");
    runner.SetPassword("not-checked-embedded");
  }
};

TEST_F(ZinBackupRestoreTest, ARestoredBackupHoldsTheSameRows) {
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (7, 'Sold');"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (8, 'Reserved');");
  const std::string backup = Database().Folder() + "/copy.fbk";
  const std::string restored = Database().Folder() + "/restored.fdb";
  // Shared by both handlers: 1 after the backup, 2 after the restore.
  int completed = 0;

  TZinBackupRestore backup_runner;
  Point(backup_runner, DatabasePath(), backup);
  backup_runner.SetOnBackupComplete([&completed](rtl::TObject*) { ++completed; });
  backup_runner.BackupDB();
  // Checked straight after the call, so the handler must have run before BackupDB returned.
  EXPECT_EQ(completed, 1);
  // A successful run leaves no output lines; the failing backup below must leave some.
  EXPECT_EQ(backup_runner.OutputData().Count(), 0);

  TZinBackupRestore restore_runner;
  Point(restore_runner, restored, backup);
  restore_runner.SetOnRestoreComplete([&completed](rtl::TObject*) { ++completed; });
  restore_runner.RestoreDB();
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(testsupport::ScalarOn(restored, "select count(*) from CEMSTAT where STATUSCODE in (7, 8)"), 2);

  // The first restore created the target file, so the same call now has to fail.
  EXPECT_THROW(restore_runner.RestoreDB(), TZinBackupRestoreException)
      << "an existing database is never replaced";
}

TEST_F(ZinBackupRestoreTest, ABackupIntoAFolderThatCannotBeWrittenFails) {
  TZinBackupRestore runner;
  Point(runner, DatabasePath(), "/nonexistent-folder/x.fbk");
  bool completed = false;
  runner.SetOnBackupComplete([&completed](rtl::TObject*) { completed = true; });
  try {
    runner.BackupDB();
    FAIL() << "expected the backup to fail";
  } catch (const TZinBackupRestoreException& e) {
    EXPECT_EQ(e.SimpleMessage(),
              "Unable to backup the database.  Please make sure that you have rights to the "
              "backup directory.");
    EXPECT_FALSE(e.DetailedMessage().empty());
    // The details may quote what the service said, but the password set by Point must not show up
    // in them.
    EXPECT_EQ(e.DetailedMessage().find("not-checked-embedded"), std::string::npos);
  }
  EXPECT_FALSE(completed);
  EXPECT_GT(runner.OutputData().Count(), 0);
}

TEST_F(ZinBackupRestoreTest, ARestoreFromAMissingBackupFails) {
  TZinBackupRestore runner;
  Point(runner, Database().Folder() + "/new.fdb", Database().Folder() + "/none.fbk");
  try {
    runner.RestoreDB();
    FAIL() << "expected the restore to fail";
  } catch (const TZinBackupRestoreException& e) {
    EXPECT_EQ(e.SimpleMessage(),
              "Unable to restore the database.  Please make sure that you have rights to the "
              "data directory.");
  }
  // A failed restore must not leave a new database file behind.
  EXPECT_FALSE(std::filesystem::exists(Database().Folder() + "/new.fdb"));
}

}  // namespace
}  // namespace zin
