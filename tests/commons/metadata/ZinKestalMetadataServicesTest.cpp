/*
 * These tests drive the alias and operating-system option services against a scratch metadata
 * database and real database files. The base fixture supplies Exec and Scalar for direct SQL and
 * Root for scratch paths, so a test can seed a row behind the service's back or check what it left
 * in a table. Rows put in by SQL or by InsertAlias are followed by ReloadAliases before the
 * service is asked about them. The server list and the selected alias go to the user's INI file
 * instead.
 */
#include "commons/metadata/ZinKestalMetadataServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/utils/ZinOptions.h"
#include "support/TestFiles.h"

namespace meta {
namespace {

// The lock is a member, so it is taken before SetUp runs and held until TearDown has finished.
class ZinKestalMetadataServicesTest : public metatest::MetadataTest {
 protected:
  // An alias service of the suite "cem" on the local server.
  std::unique_ptr<TZinDbAliasService> LocalAliases() {
    auto service = std::make_unique<TZinDbAliasService>();
    // SetSuite lowers the case, so this matches rows that the tests insert by SQL under 'cem'.
    service->SetSuite("CEM");
    service->SetServerName("<local>");
    return service;
  }

  // Shutting a database down goes through the service manager, which opens
  // the server's security database.
  testsupport::SecurityDatabaseLock lock_;
};

// Counts its reloads instead of reading rows.
class CountingService : public TZinMetadataService {
 public:
  // Overriding the reload lets the setter be tested with no database: a rise of the counter means
  // the service saw a real change.
  void ReloadData() override { ++reloads; }
  int reloads = 0;
};

TEST(ZinMetadataServiceTest, LocalServerIsStoredAsLocalhostAndShownAsLocal) {
  struct Case {
    const char* written;
    const char* stored;
    const char* shown;
  };
  // The comparison with "localhost" is case-sensitive: "LOCALHOST" is stored and shown as written,
  // while "", "<local>" and "localhost" come to the same stored name.
  for (const Case c :
       {Case{"<local>", "localhost", "<local>"}, Case{"localhost", "localhost", "<local>"},
        Case{"", "localhost", "<local>"}, Case{"LOCALHOST", "LOCALHOST", "LOCALHOST"}}) {
    SCOPED_TRACE(c.written);
    CountingService service;
    // Another name goes in first because a new service is local already; without it the local
    // spellings would be no change. This is reload 1, and the written value makes reload 2.
    service.SetServerName("other");
    service.SetServerName(c.written);
    EXPECT_EQ(service.StoredServerName(), c.stored);
    EXPECT_EQ(service.ServerName(), c.shown);
    EXPECT_EQ(service.reloads, 2);
    service.SetServerName(c.stored);  // the stored value again: no reload
    EXPECT_EQ(service.reloads, 2);
  }
  CountingService fresh;
  // A service that was never given a server is local, so setting "" afterwards changes nothing and
  // must not reload.
  EXPECT_EQ(fresh.ServerName(), "<local>");
  fresh.SetServerName("");
  EXPECT_EQ(fresh.reloads, 0);
  fresh.SetSuite("MiXed");
  EXPECT_EQ(fresh.Suite(), "mixed");
}

TEST_F(ZinKestalMetadataServicesTest, AliasesOfTheSuiteAreInsertedReloadedAndDeleted) {
  auto service = LocalAliases();
  service->InsertAlias("Main", "/data/main.fdb", true);
  // An alias with an empty path must not turn up in the name=path lines compared below.
  service->InsertAlias("Empty", "", true);
  // This row belongs to another suite, so the reload has to leave it out although it sits in the
  // same table.
  Exec("insert into DB_ALIASES values ('other', 'Foreign', '/data/foreign.fdb')");
  service->ReloadAliases();
  // The name is trimmed before the search, and the second argument asks for an exact match of
  // case: "main" is found with false and not with true.
  EXPECT_TRUE(service->AliasExists(" Main ", true));
  EXPECT_FALSE(service->AliasExists("main", true));
  EXPECT_TRUE(service->AliasExists("main", false));
  EXPECT_FALSE(service->AliasExists("Foreign", true));
  EXPECT_EQ(service->AliasPath("Main"), "/data/main.fdb");
  // The prefix is the stored server name, not the "<local>" that is shown to users.
  EXPECT_EQ(service->ServerAliasPath("Main"), "localhost:/data/main.fdb");
  rtl::TStringList lines;
  service->AssignAliasesTo(lines);
  EXPECT_EQ(lines.ToVector(), std::vector<std::string>{"Main=/data/main.fdb"});
  service->UpdateAlias("Main", "/data/moved.fdb", true);
  service->DeleteAlias("Empty", true);
  service->ReloadAliases();
  // The list still holds "Main=/data/main.fdb" from above. Finding just "Main" afterwards shows
  // that the call replaces the contents instead of adding to them.
  service->AssignAliasNamesTo(lines);
  EXPECT_EQ(lines.ToVector(), std::vector<std::string>{"Main"});
  EXPECT_EQ(service->AliasPath("Main"), "/data/moved.fdb");
  EXPECT_FALSE(KmdStorage().Active());  // every operation closed what it opened
}

TEST_F(ZinKestalMetadataServicesTest, ImportedConnectionIsRegisteredUnderItsFileName) {
  auto service = LocalAliases();
  // The path names no server, so the service stays on the local one, and the alias is the file
  // name without folder and extension.
  service->ImportConnection("/data/Parish.fdb");
  EXPECT_EQ(service->ServerName(), "<local>");
  service->ReloadAliases();
  EXPECT_EQ(service->AliasPath("Parish"), "/data/Parish.fdb");
}

TEST_F(ZinKestalMetadataServicesTest, CreatedDatabaseHasThePageSizeCharacterSetAndDialectGiven) {
  auto service = LocalAliases();
  const std::string path = Root("made/new.fdb");
  service->CreateDatabaseAtPath(path, "sysdba", "", 16384, "UTF8", 3);
  // A separate connection reads the properties back from the finished file, not from what the
  // service remembers. The query and the transaction are declared after the database, so they are
  // destroyed before it.
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  ibx::TIBQuery query(&database);
  // Both tables hold one row, so the cross join gives one row. The character set name is a padded
  // CHAR column, hence the trim.
  query.SQL().Add(
      "select m.MON$PAGE_SIZE, m.MON$SQL_DIALECT, trim(d.RDB$CHARACTER_SET_NAME) "
      "from MON$DATABASE m cross join RDB$DATABASE d");
  query.Open();
  EXPECT_EQ(query.Fields(0).AsInteger(), 16384);
  EXPECT_EQ(query.Fields(1).AsInteger(), 3);
  EXPECT_EQ(query.Fields(2).AsString(), "UTF8");
}

TEST_F(ZinKestalMetadataServicesTest,
       CreateDatabaseRegistersTheAliasInTheDefaultFolderAndDropRemovesBoth) {
  auto service = LocalAliases();
  // The second and third values are the default folders for databases and for archives. The path
  // expected below is the first folder with the name and ".fdb" put straight after it, so the
  // folder needs its closing slash.
  Exec("insert into DB_FOLDERS values ('cem', '" + Root("dbs/") + "', '" + Root("arch/") +
       "', '', '')");
  service->CreateDatabase("Parish");
  const std::string path = Root("dbs/Parish.fdb");
  EXPECT_EQ(service->AliasPath("Parish"), path);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(service->AliasDbExists("Parish", true));

  // Shutting down and starting up go by alias, while the connection check takes a path. The file
  // stays on disk in between; it merely refuses connections.
  service->ShutdownDatabase("Parish");
  EXPECT_FALSE(service->CanConnectDatabase(path));
  service->StartupDatabase("Parish");
  service->StartupDatabase("Parish");  // already online: quietly nothing
  EXPECT_TRUE(service->CanConnectDatabase(path));

  service->DropDatabase("Nobody");  // no such alias: nothing happens
  service->DropDatabase("Parish");
  EXPECT_FALSE(std::filesystem::exists(path));
  // The list is read again so that the answer comes from the table and shows that the row is gone
  // too.
  service->ReloadAliases();
  EXPECT_FALSE(service->AliasExists("Parish", true));
}

// A database that cannot be made (here a file is in its place already) leaves
// the alias list as it was: no new alias, an older one with its old path.
TEST_F(ZinKestalMetadataServicesTest, FailedCreateDatabaseLeavesTheAliasListAsItWas) {
  auto service = LocalAliases();
  Exec("insert into DB_FOLDERS values ('cem', '" + Root("dbs/") + "', '" + Root("arch/") +
       "', '', '')");
  // "Chapel" has an alias whose path differs from the default folder, so a failed creation that
  // rewrote the path would be noticed; "Parish" covers the case without an alias.
  service->InsertAlias("Chapel", Root("old/Chapel.fdb"), true);
  std::filesystem::create_directories(Root("dbs"));
  for (const char* name : {"Parish", "Chapel"}) {
    SCOPED_TRACE(name);
    const std::string in_the_way = Root("dbs/") + name + ".fdb";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the creation is tried.
    std::ofstream(in_the_way) << "not a database";
    EXPECT_ANY_THROW(service->CreateDatabase(name));
    // The failure must neither overwrite nor delete the file that was there first.
    EXPECT_EQ(testsupport::ReadFile(in_the_way), "not a database");
  }
  service->ReloadAliases();
  EXPECT_FALSE(service->AliasExists("Parish", true));
  EXPECT_EQ(service->AliasPath("Chapel"), Root("old/Chapel.fdb"));
  // Counting in the table itself also catches a leftover row that the suite's list would not show.
  EXPECT_EQ(Scalar("select count(*) from DB_ALIASES"), 1);
}

TEST_F(ZinKestalMetadataServicesTest, AttachmentsOfOtherConnectionsAreCounted) {
  auto service = LocalAliases();
  const std::string path = Root("att.fdb");
  service->CreateDatabaseAtPath(path, "sysdba", "");
  service->InsertAlias("Att", path, true);
  service->ReloadAliases();
  // The service needs a connection of its own to ask, and that one is not counted.
  EXPECT_EQ(service->NoOfAttachments("Att"), 0);
  // This connection stays open to the end of the test, so the next count finds exactly one.
  ibx::TIBDatabase other;
  other.SetDatabaseName(path);
  other.Open();
  EXPECT_EQ(service->NoOfAttachments("Att"), 1);
}

TEST_F(ZinKestalMetadataServicesTest, OsOptionsKeepTheAdministratorPasswordOutOfTheSharedRow) {
  // This is the shared instance, so the server is set explicitly and the row read before its
  // values are checked.
  TZinOsOptionsService& options = OsOptionsService();
  options.SetServerName("<local>");
  options.Refresh();
  EXPECT_EQ(options.FolderSeparator, "/");
  EXPECT_EQ(options.CommonAppDataFolder, Root("common/"));
  EXPECT_FALSE(options.EolUsesCR);
  EXPECT_TRUE(options.EolUsesLF);
  EXPECT_EQ(options.PathWithFolderSeparator("/x"), "/x/");
  // An empty path becomes the bare separator instead of staying empty.
  EXPECT_EQ(options.PathWithFolderSeparator(""), "/");
  options.FirebirdSysdbaPassword = "s3cret";
  // Saving splits the options: the row gets '*' in the password column, and the password itself
  // goes to a file that its owner alone can read and write.
  options.ApplyUpdates();
  EXPECT_EQ(Scalar("select count(*) from OS_OPTIONS where FIREBIRD_SYSDBA_PASSWORD = '*'"), 1);
  struct stat info {};
  ASSERT_EQ(::stat(Root("config/admin.password").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // With the field cleared, the value seen after Refresh can only have been read back from the
  // file.
  options.FirebirdSysdbaPassword.clear();
  options.Refresh();
  EXPECT_EQ(options.FirebirdSysdbaPassword, "s3cret");
}

TEST_F(ZinKestalMetadataServicesTest, ClientOnlyMachineReloadsNothing) {
  // With no Firebird server on the machine, the reloads must return before they touch the
  // database.
  SetFirebirdServerExists([] { return false; });
  MetadataSettings settings = GetMetadataSettings();
  settings.local_metadata_path = Root("missing/none.fdb");  // any database use would fail
  SetMetadataSettings(settings);
  auto service = LocalAliases();
  service->ReloadAliases();
  EXPECT_EQ(service->DbAliases().Count(), 0);
  // A fresh instance is used because the shared one may hold values from an earlier refresh; the
  // separator stays empty when nothing is read.
  TZinOsOptionsService options;
  options.SetServerName("<local>");
  options.Refresh();
  EXPECT_EQ(options.FolderSeparator, "");
}

TEST_F(ZinKestalMetadataServicesTest, ServerListAndSelectedAliasLiveInTheUserIni) {
  SetFirebirdServerExists([] { return false; });
  TZinDbAliasService service;
  rtl::TStringList servers;
  // The result is the index of the selected server. With nothing saved, the list is the local
  // server alone, at index 0.
  EXPECT_EQ(service.LoadServerList(servers), 0);
  EXPECT_EQ(servers.ToVector(), std::vector<std::string>{"<local>"});
  servers.Add("beta");
  servers.Add("Alpha");
  // Index 1 is "beta" here. Loading sorts the names, which moves "beta" to index 2, so the
  // selection is kept by name and not by position.
  service.SaveServerList(servers, 1);
  EXPECT_EQ(service.LoadServerList(servers), 2);
  EXPECT_EQ(servers.ToVector(), (std::vector<std::string>{"<local>", "Alpha", "beta"}));
  // Index 7 is past the end and stores an empty name. The default "?" tells that apart from a key
  // that is not there.
  service.SaveServerList(servers, 7);
  EXPECT_EQ(zin::UsrIni().ReadString("ZinKestalMetadataServices", "SelectedServer", "?"), "");

  rtl::TStringList aliases;
  // An empty list has nothing to select and gives -1; a filled list with no saved choice gives its
  // first entry, 0.
  EXPECT_EQ(service.LoadServerSelectedAlias("ignored", aliases), -1);
  aliases.Add("one");
  aliases.Add("two");
  EXPECT_EQ(service.LoadServerSelectedAlias("ignored", aliases), 0);
  // The key is built from the stored server name, so it begins with "localhost" and not with
  // "<local>".
  service.SetServerName("<local>");
  service.SaveServerSelectedAlias("ignored", aliases, 1);
  EXPECT_EQ(zin::UsrIni().ReadString("ZinKestalMetadataServices", "localhost.SelectedAlias", ""),
            "two");
  EXPECT_EQ(service.LoadServerSelectedAlias("ignored", aliases), 1);
}

}  // namespace
}  // namespace meta
