/*
 * Checks backup, restore and the optimise wizard on a real database in a sandbox. The work runs
 * off the GUI thread, so the tests start it, wait in the event loop until the form is idle and
 * then read the result. The value in table T tells whether a restore took place: it is 1 when
 * backed up, changed to 2 afterwards, and 1 again once restored.
 */
#include "commons/admin/ZinKestalMetadataBackupFrm.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "commons/admin/ZinIbxBackupRestoreWizardFrm.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

using uitest::Child;

// The database "Parish" of the suite "cem" on the local server, holding one
// row of a table T, with its archives going to the sandbox.
class ZinKestalMetadataBackupFrmTest : public metatest::MetadataTest {
 protected:
  // The folders of the suite are registered first, and both services are pointed at it before the
  // database is created. Archives go to the folder "arch", where BackUp expects them.
  void SetUp() override {
    MetadataTest::SetUp();
    Exec("insert into DB_FOLDERS values ('cem', '" + Root("dbs") + "', '" + Root("arch") + "', '" +
         Root("upd") + "', '" + Root("rep") + "')");
    // The two services differ in type, so the list names their common base to let one loop set
    // both.
    for (meta::TZinMetadataService* service : std::initializer_list<meta::TZinMetadataService*>{
             &meta::DbAliasService(), &meta::DbArchiveService()}) {
      service->SetSuite("cem");
      service->SetServerName("<local>");
    }
    meta::DbAliasService().CreateDatabase("Parish");
    live_ = meta::DbAliasService().AliasPath("Parish");
    metatest::ExecOn(live_, "create table T (N integer)");
    metatest::ExecOn(live_, "insert into T values (1)");
  }
  // The services outlive the test, so their suite is cleared before the metadata database goes
  // away.
  void TearDown() override {
    meta::DbAliasService().SetSuite("");
    meta::DbArchiveService().SetSuite("");
    MetadataTest::TearDown();
  }

  // Makes one complete backup of "Parish" and returns the form's message. The message is only
  // compared up to "Parish-", as the rest of the archive's name differs from run to run; rfind
  // from position 0 gives 0 exactly when the text starts that way.
  std::string BackUp() {
    TZinKestalMetadataBackupForm form;
    form.AliasName = "Parish";
    form.ServerName = "<local>";
    form.FormStartup();
    form.OKButtonClick();
    // While the backup runs, OK is off, so a second one cannot be started from the form.
    EXPECT_FALSE(Child<QPushButton>(form, "OKButton").isEnabled());
    // Waiting keeps processing events for up to 30 seconds. The check is not fatal because
    // GoogleTest allows fatal ones only in functions returning void.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Running(); }, 30000));
    EXPECT_EQ(form.ResultMessage().rfind(
                  "The backup for the selected database has been finished.\n\nThe backup was "
                  "written to " +
                      Root("arch") + "/Parish-",
                  0),
              0u)
        << form.ResultMessage();
    return form.ResultMessage();
  }

  // The service manager runs the backups and restores.
  testsupport::SecurityDatabaseLock lock_;
  std::string live_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ZinKestalMetadataBackupFrmTest, BackupAndRestoreRunOffTheGuiThread) {
  BackUp();
  // Reads the archives again, so that the one just written is counted.
  meta::DbArchiveService().Refresh();
  ASSERT_EQ(meta::DbArchiveService().Archives().Count(), 1);
  metatest::ExecOn(live_, "update T set N = 2");

  TZinKestalMetadataRestoreForm restore;
  auto found = Child<QListWidget>(restore, "IbGdbListBox").findItems("Parish", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  Child<QListWidget>(restore, "IbGdbListBox").setCurrentItem(found.first());
  // The list's current item was set by code and not by a click, so the handler that fills the
  // archive list is called directly.
  restore.IbGdbListBoxClick();
  ASSERT_EQ(Child<QListWidget>(restore, "IbArchivesListBox").count(), 1);
  EXPECT_TRUE(Child<QPushButton>(restore, "OKButton").isEnabled());
  // Queued before OK, which asks for confirmation before it overwrites the database.
  dialogs_->Answer(mrYes);
  restore.OKButtonClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !restore.Running(); }, 30000));
  EXPECT_EQ(restore.ResultMessage(), "Your restore for the selected database has been finished.");
  EXPECT_EQ(testsupport::ScalarOn(live_, "select N from T"), 1);
}

// The database file is removed after the form has started up, so the failure happens in the backup
// itself. It must show in the message and leave no archive in the list.
TEST_F(ZinKestalMetadataBackupFrmTest, AFailedBackupIsReportedAsNotDone) {
  TZinKestalMetadataBackupForm form;
  form.AliasName = "Parish";
  form.ServerName = "<local>";
  form.FormStartup();
  std::filesystem::remove(live_);
  form.OKButtonClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Running(); }, 30000));
  EXPECT_EQ(form.ResultMessage().rfind("Unable to backup the database.", 0), 0u);
  meta::DbArchiveService().Refresh();
  EXPECT_EQ(meta::DbArchiveService().Archives().Count(), 0);
}

// A second connection stays open during the attempt. The restore is turned down before any work
// starts, so Running is false at once without a wait, and the open connection is left as it was.
TEST_F(ZinKestalMetadataBackupFrmTest, ARestoreRefusesWhileOthersAreAttachedAndSaysHowMany) {
  BackUp();
  ibx::TIBDatabase other;
  other.SetDatabaseName(live_);
  other.Open();
  TZinKestalMetadataRestoreForm restore;
  Child<QListWidget>(restore, "IbGdbListBox")
      .setCurrentItem(Child<QListWidget>(restore, "IbGdbListBox")
                          .findItems("Parish", Qt::MatchExactly)
                          .first());
  restore.IbGdbListBoxClick();
  dialogs_->Answer(mrYes);
  restore.OKButtonClick();
  EXPECT_FALSE(restore.Running());
  EXPECT_EQ(dialogs_->LastText(),
            "There are users connected to this database.  Please have them disconnect and try "
            "again.\n\n1 user is "
            "connected.");
  EXPECT_TRUE(other.Connected());
}

// No backup is made first, so the list is empty and OK stays off.
TEST_F(ZinKestalMetadataBackupFrmTest, WithoutAnArchiveNothingCanBeRestored) {
  TZinKestalMetadataRestoreForm restore;
  EXPECT_EQ(Child<QListWidget>(restore, "IbArchivesListBox").count(), 0);
  EXPECT_FALSE(Child<QPushButton>(restore, "OKButton").isEnabled());
}

// Steps through the wizard: the first Next starts the backup and leads to the restore page, the
// second starts the restore and leads to the last page.
TEST_F(ZinKestalMetadataBackupFrmTest, TheOptimiseWizardBacksUpAndRestoresOverTheDatabase) {
  TFormOptions options;
  options.BackupAlias = "Parish";
  options.FromMenu = true;
  TZinIbxBackupRestoreWizardForm wizard(options);
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnBack").isEnabled());
  wizard.actNextExecute();
  // Next is off while the backup runs, so the restore cannot begin before there is an archive.
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnNext").isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard.Working(); }, 30000));
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsRestore"));
  // Changed between the two steps, so the 1 read at the end can only come from the archive.
  metatest::ExecOn(live_, "update T set N = 2");
  wizard.actNextExecute();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard.Working(); }, 30000));
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsFinished"));
  EXPECT_EQ(Child<QPlainTextEdit>(wizard, "memFinished").toPlainText(),
            "The database has been optimized.");
  EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isEnabled());
  // With the work done there is nothing left to cancel, and the wizard is left by Finish.
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnCancel").isEnabled());
  EXPECT_FALSE(wizard.BackupRestoreFailed());
  EXPECT_EQ(testsupport::ScalarOn(live_, "select N from T"), 1);
}

}  // namespace
}  // namespace zin
