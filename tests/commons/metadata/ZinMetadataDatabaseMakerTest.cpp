// The first run: a metadata database made where none is, from the same
// scripts the build's template comes from, and a database opened by its path
// given an alias of the local server.
#include "commons/metadata/ZinMetadataDatabaseMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/KMDDao.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"

namespace meta {
namespace {

// The first row of a one-column query, its fields joined by "|".
std::string RowOn(const std::string& path, const std::string& sql) {
  // The file is opened directly by its path, past the services under test, so the result is what
  // is really stored.
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  ibx::TIBQuery query(&database);
  query.SQL().Add(sql);
  query.Open();
  std::string row;
  // No row gives an empty string, the same as a row with one empty field.
  if (query.Eof()) return row;
  // The separator goes in front of each field but the first, so fields "a" and "b" give "a|b".
  for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
  return row;
}

// This fixture does not build on MetadataTest, because these tests must start with no metadata
// database at all. The sandbox is a member, so its folder is still there while TearDown runs.
class MetadataDatabaseMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MetadataSettings settings;
    // Just the password file is set, which leaves the place of the database to its default under
    // the common data folder.
    settings.admin_password_file = sandbox_.Root() / "config/admin.password";
    SetMetadataSettings(settings);
  }
  void TearDown() override {
    // The shared storage may still be attached to the database in the sandbox, so it is closed
    // before the settings are reset and the folder goes.
    KmdStorage().Close();
    SetMetadataSettings({});
  }
  std::string Root(const std::string& name) const { return sandbox_.Root() / name; }

  zin::testing::PlatformSandbox sandbox_;
};

TEST_F(MetadataDatabaseMakerTest, FirstRunMakesTheSeededDatabaseInTheCommonDataFolder) {
  const std::string path = Root("common/kestal/kestal_metadata.fdb");
  // Even the parent folder is missing at the start, so the maker has to create it as well.
  ASSERT_FALSE(std::filesystem::exists(Root("common/kestal")));
  // The result tells whether a database was made: true here, false for the second call at the end
  // of the test.
  EXPECT_TRUE(EnsureLocalMetadataDatabase());
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::string base = Root("common/kestal/");
  EXPECT_EQ(RowOn(path,
                  "select DEFAULT_ALIAS_FOLDER, DEFAULT_ARCHIVES_FOLDER from DB_FOLDERS "
                  "where FOLDER_SUITE = ''"),
            base + "firebird/|" + base + "firebird/archives/");
  // The seeded password column holds the '*' placeholder and no password.
  EXPECT_EQ(RowOn(path, "select COMMON_APPDATA_FOLDER, FIREBIRD_SYSDBA_PASSWORD from OS_OPTIONS"),
            Root("common/") + "|*");

  // What failed on a fresh machine: the archives folder of the suite.
  TZinDbArchiveService archives;
  archives.SetServerName(kLocalServerDisplay);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test;
  // what follows "demo-" is left open.
  EXPECT_EQ(archives.DefaultBackupFile("demo", "").rfind(base + "firebird/archives/demo-", 0), 0u);

  EXPECT_FALSE(EnsureLocalMetadataDatabase()) << "an existing database is kept";
}

TEST_F(MetadataDatabaseMakerTest, SeedFoldersAreWrittenAsTheyAreAndNothingIsOverwritten) {
  // The apostrophe would end an SQL string literal, and the other signs could upset a textual
  // replacement. Reading the same folder back shows that the value is passed on unchanged.
  const std::string folder = Root("O'Brien & Sons|x/");
  std::filesystem::create_directories(folder);
  const std::string path = folder + "meta.fdb";
  MakeMetadataDatabase(path, folder);
  EXPECT_EQ(RowOn(path, "select UPDATES_FOLDER from DB_FOLDERS"), folder + "kestal/updates/");

  const std::string other = Root("other.fdb");
  std::ofstream(other) << "not a database";
  // A file already at the path is refused and keeps its contents, even though it is no database.
  EXPECT_THROW(MakeMetadataDatabase(other, Root("common")), rtl::Exception);
  std::ifstream kept(other);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a database");
  // Unlike the first run, a call with an explicit path does not create a missing parent folder.
  EXPECT_THROW(MakeMetadataDatabase(Root("missing/meta.fdb"), Root("common")), rtl::Exception);
  EXPECT_FALSE(std::filesystem::exists(Root("missing")));
}

TEST_F(MetadataDatabaseMakerTest, ADatabaseOpenedByItsPathGetsOneAliasOfItsOwn) {
  const std::string demo = Root("data/demo.fdb");
  const std::string other = Root("elsewhere/demo.fdb");
  // The demo file itself is not created here; registering needs just its path.
  EXPECT_EQ(RegisterLocalDatabase("", "demo", demo), "demo") << "made the metadata database too";
  // The path is looked up before the name, so the alias it already has comes back and the name
  // asked for is ignored.
  EXPECT_EQ(RegisterLocalDatabase("", "anything", demo), "demo") << "the path is known already";
  // Same name but a different path: the alias gets a number, starting at 2, instead of taking the
  // old one over.
  EXPECT_EQ(RegisterLocalDatabase("", "demo", other), "demo-2") << "the name is another's";
  TZinDbAliasService aliases;
  aliases.SetServerName(kLocalServerDisplay);
  aliases.ReloadAliases();
  EXPECT_EQ(aliases.AliasPath("demo"), demo);
  EXPECT_EQ(aliases.AliasPath("demo-2"), other);
  // Three calls have left two rows, so the repeated path added nothing.
  EXPECT_EQ(aliases.DbAliases().Count(), 2);
}

}  // namespace
}  // namespace meta
