/*
 * Runs the folder, alias and archive services against real database files in the sandbox. A
 * typical test creates the database Parish, backs it up, changes the live row and restores, so the
 * value of N tells whether the live database or the archive's copy is in place. A restore first
 * builds a trial copy beside the live file, and the tests check that no such copy stays behind,
 * whether the restore succeeds or fails. The failing cases also check that the live database is
 * still online with its own data.
 */
#include "commons/metadata/ZinKestalFolderServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "commons/ibexpress/ZinBackupRestore.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "rtl/DateTime.h"

namespace meta {
namespace {

// Adds a suite "cem" with folders of its own to the metadata sandbox, and holds the security
// database lock for the length of each test.
class ZinKestalFolderServicesTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    // The base goes first: it copies the metadata database that the insert below writes to.
    MetadataTest::SetUp();
    // The folders are stored without a closing separator on purpose; the first test expects the
    // service to add it.
    Exec("insert into DB_FOLDERS values ('cem', '" + Root("dbs") + "', '" + Root("arch") + "', '" +
         Root("upd") + "', '" + Root("rep") + "')");
  }
  // A database "Parish" of the suite "cem" holding one row of a table T.
  std::string MakeParish() {
    TZinDbAliasService aliases;
    aliases.SetSuite("cem");
    aliases.SetServerName("<local>");
    aliases.CreateDatabase("Parish");
    const std::string path = aliases.AliasPath("Parish");
    // ExecOn opens and closes a connection of its own for each statement, so no attachment is left
    // over. A restore refuses to run while another connection is open.
    metatest::ExecOn(path, "create table T (N integer)");
    metatest::ExecOn(path, "insert into T values (1)");
    return path;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::unique_ptr<TZinDbArchiveService> Archives() {
    auto service = std::make_unique<TZinDbArchiveService>();
    service->SetSuite("cem");
    service->SetServerName("<local>");
    return service;
  }

  // The service manager runs the backups and restores, and opens the server's
  // security database to do so.
  testsupport::SecurityDatabaseLock lock_;
};

TEST_F(ZinKestalFolderServicesTest, FoldersOfEverySuiteEndInTheSeparator) {
  TZinDbFolderService folders;
  folders.SetSuite("cem");
  folders.SetServerName("<local>");
  // The folder row that came with the template and the "cem" row from SetUp.
  EXPECT_EQ(folders.Folders().Count(), 2);
  ASSERT_NE(folders.SuiteFolder(), nullptr);
  EXPECT_EQ(folders.SuiteFolder()->DefaultArchivesFolder, Root("arch/"));
  EXPECT_EQ(folders.UpdatesFolder(), Root("upd/"));
  // Written without the separator again, this time to show that ApplyUpdates adds it on the way
  // into the table.
  folders.Folders().FindBySuite("cem")->ReportsFolder = Root("reports2");
  folders.ApplyUpdates();
  EXPECT_EQ(
      Scalar("select count(*) from DB_FOLDERS where REPORTS_FOLDER = '" + Root("reports2/") + "'"),
      1);
  EXPECT_TRUE(TZinDbFolderService::IsValidArchivesFolder(Root("common")));
  EXPECT_FALSE(TZinDbFolderService::IsValidArchivesFolder("relative"));
}

TEST_F(ZinKestalFolderServicesTest, DefaultBackupFileIsStampedInTheArchivesFolderUnlessNamed) {
  auto archives = Archives();
  // A name that is not blank comes back untouched, spaces included; one of spaces only counts as
  // no name and gets the stamped default.
  EXPECT_EQ(archives->DefaultBackupFile("Parish", "  mine.fbk "), "  mine.fbk ");
  const std::string made = archives->DefaultBackupFile("Parish", "   ");
  EXPECT_TRUE(made.starts_with(Root("arch/Parish-"))) << made;
  EXPECT_TRUE(made.ends_with(".fbk"));
  EXPECT_EQ(made.size(), Root("arch/Parish-").size() + std::string("yyyymmdd-hhnnss.fbk").size());
  // A file already there under the stamp is never overwritten by the next backup.
  std::filesystem::create_directories(Root("arch"));
  std::ofstream(made).put('x');
  const std::string next = archives->DefaultBackupFile("Parish", "");
  EXPECT_NE(next, made);
  EXPECT_FALSE(std::filesystem::exists(next)) << next;
  // The trial copy takes its folder from the live file and its name from the alias and the stamp,
  // so it lands in /d beside live.fdb.
  EXPECT_EQ(
      archives->TrialRestorePath("/d/live.fdb", "Parish", rtl::EncodeDateTime(2024, 1, 2, 3, 4, 5)),
      "/d/Parish-20240102-030405.fdb");
}

TEST_F(ZinKestalFolderServicesTest, BackupIsRecordedAndRestoresOverTheLiveDatabase) {
  const std::string live = MakeParish();
  auto archives = Archives();
  int completed = 0;
  archives->SetOnBackupComplete([&](rtl::TObject*) { ++completed; });
  const std::string file = archives->BackupAlias("Parish", "before the change", "");
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(std::filesystem::exists(file));
  archives->Refresh();
  ASSERT_EQ(archives->Archives().Count(), 1);
  const TZinDbArchive* archive = archives->Archives().Items(0);
  EXPECT_EQ(archive->ArchivePath, file);
  EXPECT_EQ(archive->ArchiveComment, "before the change");
  rtl::TStringList stamps;
  EXPECT_EQ(archives->AssignAliasArchivesNamesTo("Parish", stamps), 0);
  EXPECT_EQ(stamps.Count(), 1);

  // The archive holds N = 1 and the live database now 2, so reading 1 after the restore proves
  // that the archive's data took over.
  metatest::ExecOn(live, "update T set N = 2");
  archives->RestoreBackup("Parish", archive->ArchiveStamp);
  EXPECT_EQ(testsupport::ScalarOn(live, "select N from T"), 1);
  for (const auto& entry : std::filesystem::directory_iterator(Root("dbs")))
    EXPECT_EQ(entry.path().filename(), "Parish.fdb");  // the trial file is gone
}

// Two backups in quick succession (a backup, then an optimise) are both
// recorded, under stamps of their own.
TEST_F(ZinKestalFolderServicesTest, BackupsWithinOneSecondAreBothRecorded) {
  MakeParish();
  auto archives = Archives();
  // The files are named outright and differ, so only the recorded stamps could clash when both
  // backups fall within the same second.
  archives->BackupAlias("Parish", "first", Root("dbs") + "/first.fbk");
  archives->BackupAlias("Parish", "second", Root("dbs") + "/second.fbk");
  archives->Refresh();
  ASSERT_EQ(archives->Archives().Count(), 2);
  EXPECT_NE(archives->Archives().Items(0)->ArchiveStamp,
            archives->Archives().Items(1)->ArchiveStamp);
}

TEST_F(ZinKestalFolderServicesTest, RestoreRefusesBeforeTouchingTheDatabase) {
  const std::string live = MakeParish();
  auto archives = Archives();
  archives->BackupAlias("Parish", "c", "");
  archives->Refresh();
  const rtl::TDateTime stamp = archives->Archives().Items(0)->ArchiveStamp;
  // A TDateTime counts days, so this asks for an archive dated one day later, which does not
  // exist.
  EXPECT_THROW(archives->RestoreBackup("Parish", stamp + 1), rtl::Exception);  // no such archive
  {
    ibx::TIBDatabase user;
    user.SetDatabaseName(live);
    // This connection stays open through the restore, which must notice it, refuse and leave it
    // connected. The block ends before the last update, so the connection is gone by then.
    user.Open();
    try {
      archives->RestoreBackup("Parish", stamp);
      ADD_FAILURE() << "a restore under an attached user went ahead";
    } catch (const rtl::Exception& error) {
      EXPECT_NE(error.Message().find("other connection"), std::string::npos) << error.Message();
    }
    EXPECT_TRUE(user.Connected());
  }
  metatest::ExecOn(live, "update T set N = 3");  // still online and writable
}

TEST_F(ZinKestalFolderServicesTest, FailedTrialRestoreLeavesTheLiveDatabaseOnline) {
  const std::string live = MakeParish();
  auto archives = Archives();
  archives->BackupAlias("Parish", "c", "");
  archives->Refresh();
  const TZinDbArchive* archive = archives->Archives().Items(0);
  // The archive is still recorded and its file still exists, but the content is no backup. The
  // failure thus comes from the trial restore and not from the search for the archive.
  std::ofstream(archive->ArchivePath, std::ios::trunc) << "not a backup";
  EXPECT_THROW(archives->RestoreBackup("Parish", archive->ArchiveStamp),
               zin::TZinBackupRestoreException);
  EXPECT_EQ(testsupport::ScalarOn(live, "select N from T"), 1);
  for (const auto& entry : std::filesystem::directory_iterator(Root("dbs")))
    EXPECT_EQ(entry.path().filename(), "Parish.fdb");
}

TEST_F(ZinKestalFolderServicesTest, RestoreOfACopyThatCannotBeOpenedFailsAndKeepsTheLiveFile) {
  const std::string live = MakeParish();
  // The archive's database refuses the metadata log-in that checks the copy.
  metatest::ExecOn(live, "create exception CLOSED 'closed'");
  // The trigger is created before the backup, so the archive carries it and the restored copy
  // refuses that user. It is then dropped from the live database, which must stay open to the same
  // user.
  metatest::ExecOn(live,
                   "create trigger REFUSE on connect as begin "
                   "if (current_user = 'KESTAL_METADATA') then exception CLOSED; end");
  auto archives = Archives();
  archives->BackupAlias("Parish", "c", "");
  archives->Refresh();
  metatest::ExecOn(live, "drop trigger REFUSE");
  // With 2 in the live database and 1 in the archive, the final check shows which of them
  // survived.
  metatest::ExecOn(live, "update T set N = 2");
  // The live file as the trial restore begins: attachment counts and the
  // shutdown are behind it then.
  std::string before;
  // Only this flag is shared while both threads run. The text in before is written by the watcher
  // and read here after the join, so it needs no lock.
  std::atomic<bool> done = false;
  std::thread watcher([&] {
    while (!done) {
      std::error_code error;  // a file going while the folder is read is no concern
      for (const auto& entry : std::filesystem::directory_iterator(Root("dbs"), error)) {
        // The first file other than Parish.fdb is the trial copy. The live file is read at that
        // moment and only once, because a later look could find it already changed.
        if (entry.path().filename() != "Parish.fdb" && before.empty()) before = ReadBytes(live);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  try {
    archives->RestoreBackup("Parish", archives->Archives().Items(0)->ArchiveStamp);
    ADD_FAILURE() << "a restore whose copy cannot be opened ended as if done";
  } catch (const rtl::Exception& error) {
    EXPECT_NE(error.Message().find("cannot be opened"), std::string::npos) << error.Message();
  }
  // Set after the restore has ended either way; the watcher loops until it sees this, so the join
  // would otherwise never return.
  done = true;
  watcher.join();
  ASSERT_FALSE(before.empty()) << "no trial copy was seen";
  // Bringing the database back online rewrites its header page (the shutdown
  // flags and the attachment counter); every other byte stays.
  const std::string after = ReadBytes(live);
  // The page size is stored in bytes 16 and 17 of the header, low byte first. Bytes 0x00 and 0x20
  // give 0x2000, that is 8192.
  const std::size_t page_size =
      static_cast<unsigned char>(before[16]) | static_cast<unsigned char>(before[17]) << 8;
  ASSERT_EQ(after.size(), before.size());
  // The comparison starts at the second page in both files, which leaves out just the header page.
  EXPECT_TRUE(after.compare(page_size, std::string::npos, before, page_size) == 0)
      << "the live file changed";
  EXPECT_EQ(testsupport::ScalarOn(live, "select N from T"), 2);
  for (const auto& entry : std::filesystem::directory_iterator(Root("dbs")))
    EXPECT_EQ(entry.path().filename(), "Parish.fdb");
}

TEST_F(ZinKestalFolderServicesTest, FailedBackupRecordsNoArchive) {
  auto archives = Archives();
  TZinDbAliasService aliases;
  aliases.SetSuite("cem");
  aliases.SetServerName("<local>");
  // The alias is registered, but no database file is ever made at that path, so the backup has
  // nothing to read.
  aliases.InsertAlias("Ghost", Root("dbs/ghost.fdb"), true);
  EXPECT_THROW(archives->BackupAlias("Ghost", "c", ""), zin::TZinBackupRestoreException);
  // The archive row may only be written once the backup has succeeded; otherwise a restore could
  // be offered from a file that was never completed.
  EXPECT_EQ(Scalar("select count(*) from DB_ARCHIVES"), 0);
}

}  // namespace
}  // namespace meta
