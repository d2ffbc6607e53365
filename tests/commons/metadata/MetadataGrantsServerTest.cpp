// Who may touch the shared metadata database on a server: the metadata
// login, which every program's metadata services use, reads and writes its
// tables; any other user of the server, who could otherwise rewrite the
// database paths, neither reads nor writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commons/ibx/IBErrors.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/utils/PlatformSandbox.h"
#include "support/TestServer.h"

namespace meta {
namespace {

constexpr const char* kServerAdminPassword = "Fb-Admin-1";
constexpr const char* kMetadataLoginPassword = "Meta-Pass-1";
constexpr const char* kClerkPassword = "Clerk-Pass-1";

TEST(MetadataGrantsServerTest, OnlyTheMetadataLoginReadsAndWritesTheTables) {
  zin::testing::PlatformSandbox sandbox;
  const std::string root = sandbox.Root() / "server";
  std::filesystem::create_directories(root);
  std::filesystem::copy_file(ZIN_TEST_METADATA_TEMPLATE, root + "/kestal_metadata.fdb");
  testsupport::TcpServer server;
  // A machine meant to run these tests has the server: one that cannot start
  // is a failure, not a reason to skip.
  const std::string why =
      server.Start(root, kServerAdminPassword,
                   {{"kestal_metadata", kMetadataLoginPassword}, {"CLERK", kClerkPassword}});
  ASSERT_TRUE(why.empty()) << "the database server did not start: " << why;
  const std::string database = server.Server() + ":" + root + "/kestal_metadata.fdb";

  EXPECT_NO_THROW(metatest::ExecOn(database,
                                   "insert into DB_ALIASES (ALIAS_SUITE, ALIAS_NAME, ALIAS_PATH)"
                                   " values ('cem', 'Oak', '/data/oak.fdb')",
                                   "kestal_metadata", kMetadataLoginPassword));
  EXPECT_NO_THROW(metatest::ExecOn(database, "update DB_ALIASES set ALIAS_PATH = '/data/oak2.fdb'",
                                   "kestal_metadata", kMetadataLoginPassword));
  for (const char* table :
       {"APP_OPTIONS", "DB_ALIASES", "DB_ARCHIVES", "DB_FOLDERS", "OS_OPTIONS", "USER_OPTIONS"}) {
    SCOPED_TRACE(table);
    EXPECT_NO_THROW(metatest::ExecOn(database, std::string("select * from ") + table,
                                     "kestal_metadata", kMetadataLoginPassword));
    EXPECT_THROW(
        metatest::ExecOn(database, std::string("select * from ") + table, "CLERK", kClerkPassword),
        ibx::EIBInterBaseError);
    EXPECT_THROW(
        metatest::ExecOn(database, std::string("delete from ") + table, "CLERK", kClerkPassword),
        ibx::EIBInterBaseError);
  }
  EXPECT_THROW(metatest::ExecOn(database, "update DB_ALIASES set ALIAS_PATH = '/tmp/evil.fdb'",
                                "CLERK", kClerkPassword),
               ibx::EIBInterBaseError);
  EXPECT_THROW(metatest::ExecOn(database,
                                "insert into DB_ALIASES (ALIAS_SUITE, ALIAS_NAME, ALIAS_PATH)"
                                " values ('cem', 'Elm', '/tmp/elm.fdb')",
                                "CLERK", kClerkPassword),
               ibx::EIBInterBaseError);
}

}  // namespace
}  // namespace meta
