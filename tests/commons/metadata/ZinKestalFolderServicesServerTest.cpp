// Restores of an archive over a database on a server of the test's own. A
// restore through a server whose files this computer cannot rename keeps the
// database's name and path, and the restored database is open to an
// ordinary user. Restores cut short the way a crash cuts them: the program
// that runs the restore (a second process, this test program started again
// for that one test) is killed, with the server the moment the live database
// file is replaced (the live database must then open and be the old one or
// the archive's, whole), or alone while the trial copy is restored (the next
// start must bring the shut-down database back online and drop the copy).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/PendingRestore.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/utils/PlatformSandbox.h"
#include "support/ChildProcess.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace meta {
namespace {

constexpr const char* kAdminPassword = "Fb-Admin-1";
constexpr const char* kMetadataPassword = "Meta-Pass-1";
constexpr const char* kStaffPassword = "Staff-Pass-1";
// Names the server to the second process, which runs only the restore.
constexpr const char* kRestoreServerVariable = "ZIN_TEST_RESTORE_SERVER";
// The first process's state folder, where the second records its restore.
constexpr const char* kRestoreStateVariable = "ZIN_TEST_RESTORE_STATE";

// Both processes log in as the server's administrator and metadata users.
class ZinKestalFolderServicesServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MetadataSettings settings;
    settings.metadata_password = kMetadataPassword;
    settings.admin_password_file = sandbox_.Root() / "config/admin.password";
    SetMetadataSettings(settings);
    WriteAdminPassword(kAdminPassword);
  }
  void TearDown() override {
    KmdStorage().Close();
    SetMetadataSettings({});
  }

  static std::unique_ptr<TZinDbArchiveService> Archives(const std::string& server) {
    auto service = std::make_unique<TZinDbArchiveService>();
    service->SetSuite("cem");
    service->SetServerName(server);
    return service;
  }

  zin::testing::PlatformSandbox sandbox_;
};

// A server under `root` whose metadata database puts the suite's databases
// in <root>/data and its archives in <root>/data/archives.
std::string StartServer(testsupport::TcpServer& server, const std::string& root) {
  std::filesystem::create_directories(root + "/data/archives");
  std::filesystem::copy_file(ZIN_TEST_METADATA_TEMPLATE, root + "/kestal_metadata.fdb");
  const std::string why = server.Start(
      root, kAdminPassword, {{"kestal_metadata", kMetadataPassword}, {"STAFF", kStaffPassword}});
  if (!why.empty()) return why;
  const std::string data = root + "/data/";
  metatest::ExecOn(server.Server() + ":" + root + "/kestal_metadata.fdb",
                   "insert into DB_FOLDERS values ('cem', '" + data + "', '" + data +
                       "archives/', '" + data + "', '" + data + "')",
                   "SYSDBA", kAdminPassword);
  return {};
}

// The values of T's rows, read in this process with the server gone (or
// through the server as `user`); throws when the database cannot be opened
// or read.
std::vector<int> RowsOf(const std::string& path, const std::string& user = "SYSDBA",
                        const std::string& password = "") {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Params().Add("user_name=" + user);
  if (!password.empty()) database.Params().Add("password=" + password);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  ibx::TIBQuery query(&database);
  query.SQL().Add("select N from T order by N");
  std::vector<int> rows;
  for (query.Open(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsInteger());
  query.Close();
  transaction.Commit();
  database.Close();
  return rows;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size;
}

// The alias Parish on the server, whose archive holds N = 1 while the
// database has moved on to N = 2; STAFF may read T. Returns the live path.
std::string MakeParishWithArchive(const std::string& server, const std::string& root,
                                  TZinDbArchiveService& archives) {
  TZinDbAliasService aliases;
  aliases.SetSuite("cem");
  aliases.SetServerName(server);
  aliases.CreateDatabase("Parish");
  const std::string live = aliases.AliasPath("Parish");
  EXPECT_EQ(live, root + "/data/Parish.fdb");
  const std::string remote = server + ":" + live;
  metatest::ExecOn(remote, "create table T (N integer)", "SYSDBA", kAdminPassword);
  metatest::ExecOn(remote, "grant select on T to STAFF", "SYSDBA", kAdminPassword);
  metatest::ExecOn(remote, "insert into T values (1)", "SYSDBA", kAdminPassword);
  archives.BackupAlias("Parish", "before", "");
  metatest::ExecOn(remote, "update T set N = 2", "SYSDBA", kAdminPassword);
  return live;
}

// The database files in the data folder other than the live one.
std::vector<std::string> TrialFiles(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/data"))
    if (entry.path().extension() == ".fdb" && entry.path().filename() != "Parish.fdb")
      files.push_back(entry.path().filename().string());
  return files;
}

std::vector<std::string> RestoreRecords() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(PendingRestore::Folder(), error))
    files.push_back(entry.path().filename().string());
  return files;
}

TEST_F(ZinKestalFolderServicesServerTest,
       RestoreKilledWhileReplacingTheLiveFileLeavesAWholeDatabase) {
  // The parent opens the live file in its own engine at the end, which reads
  // the default security database.
  testsupport::SecurityDatabaseLock lock;
  testsupport::TcpServer server;
  const std::string root = sandbox_.Root() / "server";
  const std::string why = StartServer(server, root);
  if (!why.empty()) GTEST_FAIL() << "no database server could be started: " << why;

  const std::string live = MakeParishWithArchive(server.Server(), root, *Archives(server.Server()));
  KmdStorage().Close();

  struct stat before {};
  ASSERT_EQ(stat(live.c_str(), &before), 0);
  const std::string output = sandbox_.Root() / "restore.out";
  // This test program again, for the one test that runs the restore.
  testsupport::ChildProcess restore(
      {testsupport::ChildProcess::Self(),
       "--gtest_filter=ZinKestalFolderServicesServerTest.RestoreOfTheSecondProcess"},
      {std::string(kRestoreServerVariable) + "=" + server.Server()}, output);
  // Watched from here, not told by the restore: whatever replaces the file,
  // in whichever process, is caught as it happens.
  bool replaced = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    struct stat now {};
    if (stat(live.c_str(), &now) != 0 || !SameFile(now, before)) {
      replaced = true;
      break;
    }
    if (restore.Poll()) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  server.Kill();
  restore.Kill();
  ASSERT_TRUE(replaced) << "the restore ended without replacing the live file:\n"
                        << restore.Output();

  try {
    const std::vector<int> rows = RowsOf(live);
    EXPECT_TRUE(rows == std::vector<int>{2} || rows == std::vector<int>{1})
        << "the live database is neither the old one nor the archive's: "
        << ::testing::PrintToString(rows);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the live database does not open: " << error.what();
  }
}

TEST_F(ZinKestalFolderServicesServerTest,
       RestoreThroughTheServerKeepsTheDatabaseNameAndOpensToStaff) {
  testsupport::TcpServer server;
  const std::string root = sandbox_.Root() / "server";
  const std::string why = StartServer(server, root);
  if (!why.empty()) GTEST_FAIL() << "no database server could be started: " << why;
  auto archives = Archives(server.Server());
  const std::string live = MakeParishWithArchive(server.Server(), root, *archives);
  // As when the server runs on another machine: its files cannot be renamed from here.
  archives->Refresh();
  ASSERT_EQ(archives->Archives().Count(), 1);
  SetRestoreRenamesHere(false);
  try {
    archives->RestoreBackup("Parish", archives->Archives().Items(0)->ArchiveStamp);
  } catch (...) {
    SetRestoreRenamesHere(true);
    throw;
  }
  SetRestoreRenamesHere(true);

  TZinDbAliasService aliases;
  aliases.SetSuite("cem");
  aliases.SetServerName(server.Server());
  EXPECT_EQ(aliases.AliasPath("Parish"), live) << "the alias still names the office's database";
  // The file every program names holds the archive's rows and is online
  // for an ordinary user.
  EXPECT_EQ(RowsOf(server.Server() + ":" + live, "STAFF", kStaffPassword), std::vector<int>{1});
  EXPECT_EQ(TrialFiles(root), std::vector<std::string>{}) << "the trial copy is dropped";
  EXPECT_EQ(RestoreRecords(), std::vector<std::string>{}) << "a finished restore leaves no record";
}

TEST_F(ZinKestalFolderServicesServerTest,
       RestoreKilledWhileRestoringTheTrialCopyIsFinishedAtTheNextStart) {
  testsupport::TcpServer server;
  const std::string root = sandbox_.Root() / "server";
  const std::string why = StartServer(server, root);
  if (!why.empty()) GTEST_FAIL() << "no database server could be started: " << why;
  const std::string live = MakeParishWithArchive(server.Server(), root, *Archives(server.Server()));
  KmdStorage().Close();

  const std::string output = sandbox_.Root() / "restore.out";
  testsupport::ChildProcess restore(
      {testsupport::ChildProcess::Self(),
       "--gtest_filter=ZinKestalFolderServicesServerTest.RestoreOfTheSecondProcess"},
      {std::string(kRestoreServerVariable) + "=" + server.Server(),
       std::string(kRestoreStateVariable) + "=" + zin::PlatformEnvironment::UserState()},
      output);
  // The trial copy appears once the live database has been shut down.
  bool trial_begun = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!TrialFiles(root).empty()) {
      trial_begun = true;
      break;
    }
    if (restore.Poll()) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  restore.Kill();
  ASSERT_TRUE(trial_begun) << "the restore ended before its trial copy began:\n"
                           << restore.Output();
  EXPECT_THROW(RowsOf(server.Server() + ":" + live, "STAFF", kStaffPassword), std::exception)
      << "the killed restore left the database shut down";
  ASSERT_EQ(RestoreRecords().size(), 1u);

  // The next start of the program. The server may still be writing the
  // trial copy for the killed program a moment longer; each start tries again.
  int finished = 0;
  const auto next_start_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (finished == 0 && std::chrono::steady_clock::now() < next_start_deadline) {
    finished = TZinDbArchiveService::FinishAbandonedRestores();
    if (finished == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(RowsOf(server.Server() + ":" + live, "STAFF", kStaffPassword), std::vector<int>{2})
      << "the old database is back online, unchanged";
  EXPECT_EQ(TrialFiles(root), std::vector<std::string>{});
  EXPECT_EQ(RestoreRecords(), std::vector<std::string>{});
  EXPECT_EQ(TZinDbArchiveService::FinishAbandonedRestores(), 0) << "nothing is left to finish";
}

// Run only in the process that the tests above start.
TEST_F(ZinKestalFolderServicesServerTest, RestoreOfTheSecondProcess) {
  const char* server = std::getenv(kRestoreServerVariable);
  if (server == nullptr)
    GTEST_SKIP() << "runs only when started by the test of a restore cut short";
  // The record of the restore goes where the first process looks for it.
  zin::PlatformOverrides overrides = zin::PlatformEnvironment::Overrides();
  if (const char* state = std::getenv(kRestoreStateVariable)) overrides.user_state = state;
  zin::ScopedPlatformOverrides state_folder(overrides);
  auto archives = Archives(server);
  ASSERT_EQ(archives->Archives().Count(), 1);
  archives->RestoreBackup("Parish", archives->Archives().Items(0)->ArchiveStamp);
}

}  // namespace
}  // namespace meta
