// A restore of an archive over a database on a server of the test's own,
// cut short the way a crash cuts it: the program that runs the restore (a
// second process, this test program started again for that one test) and
// the server are killed the moment the live database file is replaced. The
// live database must then open and be the old one or the archive's, whole.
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
// Names the server to the second process, which runs only the restore.
constexpr const char* kRestoreServerVariable = "ZIN_TEST_RESTORE_SERVER";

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
  const std::string why =
      server.Start(root, kAdminPassword, {{"kestal_metadata", kMetadataPassword}});
  if (!why.empty()) return why;
  const std::string data = root + "/data/";
  metatest::ExecOn(server.Server() + ":" + root + "/kestal_metadata.fdb",
                   "insert into DB_FOLDERS values ('cem', '" + data + "', '" + data +
                       "archives/', '" + data + "', '" + data + "')",
                   "SYSDBA", kAdminPassword);
  return {};
}

// The values of T's rows, read in this process with the server gone;
// throws when the database cannot be opened or read.
std::vector<int> RowsOf(const std::string& path) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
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

TEST_F(ZinKestalFolderServicesServerTest,
       RestoreKilledWhileReplacingTheLiveFileLeavesAWholeDatabase) {
  // The parent opens the live file in its own engine at the end, which reads
  // the default security database.
  testsupport::SecurityDatabaseLock lock;
  testsupport::TcpServer server;
  const std::string root = sandbox_.Root() / "server";
  const std::string why = StartServer(server, root);
  if (!why.empty()) GTEST_FAIL() << "no database server could be started: " << why;

  // The archive holds N = 1; the live database has moved on to N = 2.
  TZinDbAliasService aliases;
  aliases.SetSuite("cem");
  aliases.SetServerName(server.Server());
  aliases.CreateDatabase("Parish");
  const std::string live = aliases.AliasPath("Parish");
  ASSERT_EQ(live, root + "/data/Parish.fdb");
  const std::string remote = server.Server() + ":" + live;
  metatest::ExecOn(remote, "create table T (N integer)", "SYSDBA", kAdminPassword);
  metatest::ExecOn(remote, "insert into T values (1)", "SYSDBA", kAdminPassword);
  Archives(server.Server())->BackupAlias("Parish", "before", "");
  metatest::ExecOn(remote, "update T set N = 2", "SYSDBA", kAdminPassword);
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

// Run only in the process that the test above starts.
TEST_F(ZinKestalFolderServicesServerTest, RestoreOfTheSecondProcess) {
  const char* server = std::getenv(kRestoreServerVariable);
  if (server == nullptr)
    GTEST_SKIP() << "runs only when started by the test of a restore cut short";
  auto archives = Archives(server);
  ASSERT_EQ(archives->Archives().Count(), 1);
  archives->RestoreBackup("Parish", archives->Archives().Items(0)->ArchiveStamp);
}

}  // namespace
}  // namespace meta
