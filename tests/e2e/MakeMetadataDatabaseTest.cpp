// scripts/make-metadata-database: the folders the new metadata database
// names are there afterwards, and, made as root, belong to the account the
// database server runs as, so that the server can create databases in them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "commons/utils/PlatformSandbox.h"
#include "support/TestDatabase.h"

namespace {

namespace fs = std::filesystem;

TEST(MakeMetadataDatabaseTest, MakesTheFoldersItNamesForTheServer) {
  zin::testing::ScratchFolder scratch;
  const fs::path common = fs::path(scratch.Path()) / "common";
  fs::create_directories(common / "kestal");
  const testsupport::ProcessResult made = testsupport::RunProcess(
      {ZIN_E2E_SCRIPTS_DIR "/make-metadata-database",
       (common / "kestal" / "kestal_metadata.fdb").string(), ZIN_TEST_BUILD_DIR});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  const passwd* server = ::getpwnam("firebird");
  const bool for_server = ::geteuid() == 0 && server != nullptr;
  for (const char* folder : {"kestal/firebird", "kestal/firebird/archives", "kestal/updates",
                             "kestal/firebird/reports"}) {
    SCOPED_TRACE(folder);
    struct stat info {};
    ASSERT_EQ(::stat((common / folder).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    if (for_server) {
      EXPECT_EQ(info.st_uid, server->pw_uid);
      EXPECT_EQ(info.st_gid, server->pw_gid);
      EXPECT_EQ(info.st_mode & 0777, 0770u);
    }
  }
  struct stat database {};
  ASSERT_EQ(::stat((common / "kestal" / "kestal_metadata.fdb").c_str(), &database), 0);
  if (for_server) {
    EXPECT_EQ(database.st_uid, server->pw_uid);
    EXPECT_EQ(database.st_mode & 0777, 0660u);
  }
  // The folder that held the database before is left as it was.
  struct stat kept {};
  ASSERT_EQ(::stat((common / "kestal").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_uid, ::geteuid());
}

}  // namespace
