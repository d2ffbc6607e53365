/*
 * Drives the main form through log-in, log-out, schema update and help without a user. Tests queue
 * log-in parameters in the form's answers, run the File actions, and then read the connection
 * state, the recorded dialogs and logins_for_updates, which gains an entry for each time the
 * log-in is asked for. The message texts and the help file lookup are tested without a database.
 */
#include "desktop/ZINMainFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <deque>
#include <fstream>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
#include "support/TestDatabase.h"
#include "desktop/DesktopTestSupport.h"

namespace zin {
namespace {

TEST(ZINMainFrmTest, SchemaUpdateTexts) {
  struct Case {
    int data, local, data_patch, local_patch;
    bool admin;
    const char* text;
  };
  // The wording depends on the numbers. Revisions 3 and 5 differ, so patches go unmentioned; 5 and
  // 5 are equal, so patches 1 and 2 are named; a data revision of 0 with local revision 0 names no
  // numbers at all. The admin flag chooses between the question and the advice to log in as
  // UPGRADE.
  const Case cases[] = {
      {3, 5, 0, 0, false,
       "Your data must be updated from revision 3 to revision 5 before it can be used within this "
       "application.\n\nPlease login as UPGRADE to update your data."},
      {5, 5, 1, 2, true,
       "Your data must be updated from revision 5 patch 1 to revision 5 patch 2 before it can be used within "
       "this application.\n\nWould you like to update your data now?"},
      {0, 0, 0, 1, false,
       "Your data must be updated before it can be used within this application.\n\nPlease login as UPGRADE "
       "to update your data."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TZINMainForm::SchemaUpdateMessage(c.data, c.local, c.data_patch, c.local_patch, c.admin), c.text);
  }
}

class ZINMainFrmLoginTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    folder_ = Database().Folder() + "/";
    SetLogFileName(folder_ + "desktop.log");
    form_ = std::make_unique<TestMainForm>(folder_);
  }
  void TearDown() override {
    // The form goes first, while its database and log file still exist. The log name is cleared
    // before the base class tears down the database whose folder holds the log.
    form_.reset();
    SetLogFileName("");
    DatabaseTest::TearDown();
  }
  // Only the user and the database path vary. ALIASHOSTNAME is what the window title shows once
  // connected.
  rtl::TStringList Login(const std::string& user, const std::string& database) const {
    rtl::TStringList params;
    params.Add("USERNAME=" + user);
    params.Add("PASSWORD=x");
    params.Add("ALIASHOSTNAME=localhost:oak");
    params.Add("ALIASNAME=oak");
    params.Add("DATABASENAME=" + database);
    return params;
  }
  // The number of statements serves as the program's schema revision: a script of three stands for
  // revision 3. Truncating lets a later call replace the script, and the file name T.sql goes with
  // the AppSchemaID "T" set by the test.
  void SchemaScript(int statements) const {
    std::ofstream script(folder_ + "T.sql", std::ios::trunc);
    for (int i = 1; i <= statements; ++i) script << "create table T_REV" << i << " (ID integer)#\n";
  }

  std::string folder_;
  std::unique_ptr<TestMainForm> form_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ZINMainFrmLoginTest, CancellingTheLoginOpensNothing) {
  // No answer is queued, which the form treats as a cancelled log-in. It is still counted as asked
  // once.
  form_->FileOpenActionExecute();
  EXPECT_FALSE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->logins_for_updates.size(), 1u);
  EXPECT_EQ(CursorStackDepth(), 0);
  EXPECT_FALSE(form_->FileCloseAction->isEnabled());
}

TEST_F(ZINMainFrmLoginTest, ADatabaseErrorShowsTheErrorAndAsksAgain) {
  form_->skip_schema_manager = true;
  // The first answer names a file that does not exist, so opening it fails with one dialog. The
  // second answer then connects within the same FileOpenActionExecute call, giving two log-ins in
  // total.
  form_->answers.push_back(Login("sysdba", folder_ + "missing.fdb"));
  form_->answers.push_back(Login("sysdba", DatabasePath()));
  form_->FileOpenActionExecute();
  EXPECT_EQ(form_->logins_for_updates.size(), 2u);
  EXPECT_EQ(dialogs_->Count(), 1);
  ASSERT_TRUE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->windowTitle().toStdString(), "localhost:oak - " + form_->OriginalApplicationTitle());
  EXPECT_TRUE(form_->FileCloseAction->isEnabled());

  form_->FileCloseActionExecute();
  EXPECT_FALSE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->windowTitle().toStdString(), form_->OriginalApplicationTitle());
}

TEST_F(ZINMainFrmLoginTest, AUserOutsideEveryGroupIsTurnedAway) {
  form_->skip_schema_manager = true;
  form_->answers.push_back(Login("nobody", DatabasePath()));
  form_->FileOpenActionExecute();
  EXPECT_FALSE(form_->IsDatabaseConnected());
  EXPECT_EQ(dialogs_->LastText(),
            "Your user name has not been assigned to a Security Group.\nPlease contact your System Administrator.");
}

TEST_F(ZINMainFrmLoginTest, ANonAdministratorOnAnOldSchemaIsSentToTheUpgradeLogin) {
  form_->AppSchemaID = "T";
  form_->CheckAuthentication = false;
  SchemaScript(3);
  // Accepts the update offered to sysdba, which brings the new database to revision 3 and sets the
  // starting point for the second half of the test.
  dialogs_->Answer(mrYes);
  form_->answers.push_back(Login("sysdba", DatabasePath()));
  form_->FileOpenActionExecute();
  ASSERT_TRUE(form_->IsDatabaseConnected());
  form_->FileCloseActionExecute();

  // The program now expects revision 5 while the data stays at 3, so bob's log-in meets an
  // outdated schema.
  SchemaScript(5);
  dialogs_->Clear();
  form_->answers.push_back(Login("bob", DatabasePath()));
  // The refusal leaves the action as an EAbort, with the database closed and the form already
  // switched to update mode.
  EXPECT_THROW(form_->FileOpenActionExecute(), rtl::EAbort);
  EXPECT_FALSE(form_->IsDatabaseConnected());
  EXPECT_TRUE(form_->LoginForUpdates());
  EXPECT_EQ(dialogs_->LastText(),
            "Your data must be updated from revision 3 to revision 5 before it can be used within this "
            "application.\n\nPlease login as UPGRADE to update your data.");
  // The log-in comes back by itself, in update mode.
  QApplication::processEvents();
  // The three log-ins are sysdba's, bob's and the one that comes up during processEvents. Only the
  // last is checked for the update flag.
  ASSERT_EQ(form_->logins_for_updates.size(), 3u);
  EXPECT_TRUE(form_->logins_for_updates.back());
}

}  // namespace
}  // namespace zin

namespace zin {
namespace {

TEST(ZINMainFrmHelpTest, TopicSearchIsOfferedWhenTheProgramShipsItsHelpFile) {
  // Declared before the form so that the program path is already the sandbox's when the form first
  // looks for its help file.
  testing::PlatformSandbox sandbox;
  TZINMainForm form;
  EXPECT_FALSE(form.HelpTopicsAction->isEnabled());
  // With neither file present the .hlp name is the fallback. Creating the .chm changes the result
  // of the next call, so the name is not fixed at start-up.
  EXPECT_EQ(TZINMainForm::HelpFileName(), sandbox.ProgramPath() + ".hlp");
  std::ofstream(sandbox.ProgramPath() + ".chm") << "help";
  form.FormUpdateUIActionExecute();
  EXPECT_TRUE(form.HelpTopicsAction->isEnabled());
  EXPECT_EQ(TZINMainForm::HelpFileName(), sandbox.ProgramPath() + ".chm");
}

}  // namespace
}  // namespace zin
