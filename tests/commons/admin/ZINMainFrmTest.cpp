/*
 * Runs the main window without a person at it and checks what it then shows and offers. The log-in
 * tests queue answers in a TestMainForm, execute File > Open and compare the log-ins asked for,
 * the dialogs recorded and the state of the window. The zoom tests trigger actions or send keys,
 * then read the scaler, the caption label and the window's size. Scaler, option files, application
 * name and server probe are shared by the whole process, so the tests that change them put them
 * back.
 */
#include "commons/admin/ZINMainFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <deque>
#include <fstream>
#include <vector>

#include "commons/admin/MainFormTestSupport.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINBusinessRollupInterface.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

using uitest::Action;

// The wording follows from the numbers. Differing revisions are named alone (3 to 5), equal
// revisions bring in the patches (5 patch 1 to 5 patch 2), and a database at revision 0 patch 0
// gets no numbers at all. The admin flag picks the last sentence: an administrator is asked
// whether to update now, while others are told to log in as UPGRADE.
TEST(ZINMainFrmTest, SchemaUpdateTexts) {
  struct Case {
    // The data pair is where the database stands and the local pair is where it has to get to.
    int data, local, data_patch, local_patch;
    bool admin;
    const char* text;
  };
  const Case cases[] = {
      {3, 5, 0, 0, false,
       "Your data must be updated from revision 3 to revision 5 before it can be used within this "
       "application.\n\nPlease login as UPGRADE to update your data."},
      {5, 5, 1, 2, true,
       "Your data must be updated from revision 5 patch 1 to revision 5 patch 2 before it can be "
       "used within "
       "this application.\n\nWould you like to update your data now?"},
      {0, 0, 0, 1, false,
       "Your data must be updated before it can be used within this application.\n\nPlease login "
       "as UPGRADE "
       "to update your data."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(
        TZINMainForm::SchemaUpdateMessage(c.data, c.local, c.data_patch, c.local_patch, c.admin),
        c.text);
  }
}

// Log-ins against the database of DatabaseTest. The log file and the schema script lie in that
// database's folder, which is also the folder the form is given.
class ZINMainFrmLoginTest : public testsupport::DatabaseTest {
 protected:
  // The base class comes first, because the folder is taken from its database.
  void SetUp() override {
    DatabaseTest::SetUp();
    folder_ = Database().Folder() + "/";
    SetLogFileName(folder_ + "desktop.log");
    form_ = std::make_unique<TestMainForm>(folder_);
  }
  // The form goes before the base class tears down, so that no window still holds the database by
  // then. The log file name is process-wide and is cleared because it points into this test's
  // folder.
  void TearDown() override {
    form_.reset();
    SetLogFileName("");
    DatabaseTest::TearDown();
  }
  // Builds the name=value lines that a log-in hands to the form. Only the user and the database
  // path vary. The window title is later made from ALIASHOSTNAME, hence "localhost:oak - " in
  // front of the program's title.
  rtl::TStringList Login(const std::string& user, const std::string& database) const {
    rtl::TStringList params;
    params.Add("USERNAME=" + user);
    params.Add("PASSWORD=x");
    params.Add("ALIASHOSTNAME=localhost:oak");
    params.Add("ALIASNAME=oak");
    params.Add("DATABASENAME=" + database);
    return params;
  }
  // Writes T.sql afresh with one statement per revision, each ended by "#". The number of
  // statements is the revision the program expects: a script of 3 followed by one of 5 makes a
  // database built from the first read "from revision 3 to revision 5". The file name has to match
  // the AppSchemaID a test sets.
  void SchemaScript(int statements) const {
    std::ofstream script(folder_ + "T.sql", std::ios::trunc);
    for (int i = 1; i <= statements; ++i) script << "create table T_REV" << i << " (ID integer)#\n";
  }

  // A log-in reads the server's users from its security database, which
  // another test process's embedded engine may hold.
  testsupport::SecurityDatabaseLock security_lock_;
  // Ends in a slash, so file names are appended to it directly.
  std::string folder_;
  // Closed as after File > Close: nothing open, the window's own title,
  // File > Open offered and the next log-in an ordinary one.
  void ExpectClosed() const {
    EXPECT_FALSE(form_->IsDatabaseConnected());
    EXPECT_EQ(form_->windowTitle().toStdString(), form_->OriginalApplicationTitle());
    EXPECT_TRUE(Action(*form_, "FileOpenAction").isEnabled());
    EXPECT_FALSE(Action(*form_, "FileCloseAction").isEnabled());
    EXPECT_FALSE(form_->LoginForUpdates());
    EXPECT_TRUE(form_->ParamsList().Count() == 0);
    // A log-in that fails or is cancelled must pop each cursor it pushed, or the window would be
    // left showing the wrong one.
    EXPECT_EQ(CursorStackDepth(), 0);
  }

  // Held by pointer so that TearDown can destroy the form while the database fixture is still up.
  std::unique_ptr<TestMainForm> form_;
  ScopedRecordingDialogs dialogs_;
};

// No answer is queued, which the test form takes as a cancelled log-in. The single entry in
// logins_for_updates shows that the log-in was asked for once and not repeated.
TEST_F(ZINMainFrmLoginTest, CancellingTheLoginOpensNothing) {
  form_->FileOpenActionExecute();
  EXPECT_FALSE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->logins_for_updates.size(), 1u);
  EXPECT_EQ(CursorStackDepth(), 0);
  EXPECT_FALSE(Action(*form_, "FileCloseAction").isEnabled());
}

// The first answer names a file that does not exist, so opening it fails, one error is shown and
// the log-in comes back. The second answer names the real database and ends the loop: two log-ins,
// one dialog.
TEST_F(ZINMainFrmLoginTest, ADatabaseErrorShowsTheErrorAndAsksAgain) {
  form_->skip_schema_manager = true;
  form_->answers.push_back(Login("sysdba", folder_ + "missing.fdb"));
  form_->answers.push_back(Login("sysdba", DatabasePath()));
  form_->FileOpenActionExecute();
  EXPECT_EQ(form_->logins_for_updates.size(), 2u);
  EXPECT_EQ(dialogs_->Count(), 1) << "last error shown: " << dialogs_->LastText();
  // Fatal, because the title and action checks below mean nothing without an open database.
  ASSERT_TRUE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->windowTitle().toStdString(),
            "localhost:oak - " + form_->OriginalApplicationTitle());
  EXPECT_TRUE(Action(*form_, "FileCloseAction").isEnabled());
  // A restore of the open database asks first (FirstRunEndToEndTest).
  EXPECT_TRUE(form_->CanPerformRestore());
  EXPECT_TRUE(Action(*form_, "FileMaintRestoreAction").isEnabled());

  form_->FileCloseActionExecute();
  EXPECT_FALSE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->windowTitle().toStdString(), form_->OriginalApplicationTitle());
}

// Here the database itself opens for the first user, but the group check then turns that user
// away. The refusal counts as one dialog and leads to a second log-in, which sysdba passes.
TEST_F(ZINMainFrmLoginTest, AUserOutsideEveryGroupIsRefusedAndAskedAgain) {
  form_->skip_schema_manager = true;
  form_->answers.push_back(Login("nobody", DatabasePath()));
  form_->answers.push_back(Login("sysdba", DatabasePath()));
  form_->FileOpenActionExecute();
  EXPECT_EQ(form_->logins_for_updates.size(), 2u);
  ASSERT_EQ(dialogs_->Count(), 1);
  EXPECT_EQ(dialogs_->LastText(),
            "Your user name has not been assigned to a Security Group.\nPlease contact your System "
            "Administrator.");
  EXPECT_TRUE(form_->IsDatabaseConnected());
  form_->FileCloseActionExecute();
}

// Only one answer is queued, so the log-in that follows the refusal finds none and is cancelled.
// ExpectClosed then checks that the refused attempt left nothing behind.
TEST_F(ZINMainFrmLoginTest, CancelAfterARefusalLeavesTheWindowClosedWithOpenOffered) {
  form_->skip_schema_manager = true;
  form_->answers.push_back(Login("nobody", DatabasePath()));
  form_->FileOpenActionExecute();
  EXPECT_EQ(form_->logins_for_updates.size(), 2u);
  ExpectClosed();
}

// Works in two rounds on one database. The first brings it to revision 3 as sysdba, the second
// opens it as bob after the script has grown to 5 revisions. Being no administrator, bob cannot
// update and is sent to the UPGRADE log-in.
TEST_F(ZINMainFrmLoginTest, ANonAdministratorOnAnOldSchemaIsAskedForTheUpgradeLogin) {
  form_->AppSchemaID = "T";
  // Without the group check, the log-in of bob goes on to the schema check, which is what this
  // test is about.
  form_->CheckAuthentication = false;
  SchemaScript(3);
  // Queued ahead of the open, this yes accepts the update to revision 3.
  dialogs_->Answer(mrYes);
  form_->answers.push_back(Login("sysdba", DatabasePath()));
  form_->FileOpenActionExecute();
  ASSERT_TRUE(form_->IsDatabaseConnected());
  form_->FileCloseActionExecute();

  SchemaScript(5);
  // Forgets the first round, so that the last text and the list of log-ins below belong to the
  // second open alone.
  dialogs_->Clear();
  form_->logins_for_updates.clear();
  form_->answers.push_back(Login("bob", DatabasePath()));
  form_->FileOpenActionExecute();
  EXPECT_EQ(
      dialogs_->LastText(),
      "Your data must be updated from revision 3 to revision 5 before it can be used within this "
      "application.\n\nPlease login as UPGRADE to update your data.");
  // The log-in came back at once, in update mode; it was cancelled.
  EXPECT_EQ(form_->logins_for_updates, (std::vector<bool>{false, true}));
  ExpectClosed();
  // A log-in posted to the event loop would only run here, so the count is taken once more after
  // the pending events.
  QApplication::processEvents();
  EXPECT_EQ(form_->logins_for_updates.size(), 2u) << "no second log-in queued behind the first";
}

}  // namespace
}  // namespace zin

namespace zin {
namespace {

// The name of the help file depends on what lies beside the program: with a .chm there, that one
// is named, otherwise the .hlp name is returned. The action is enabled only in the first case.
TEST(ZINMainFrmHelpTest, TopicSearchIsOfferedWhenTheProgramShipsItsHelpFile) {
  testing::PlatformSandbox sandbox;
  TZINMainForm form;
  EXPECT_FALSE(Action(form, "HelpTopicsAction").isEnabled());
  EXPECT_EQ(TZINMainForm::HelpFileName(), sandbox.ProgramPath() + ".hlp");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the form looks for it.
  std::ofstream(sandbox.ProgramPath() + ".chm") << "help";
  // A file that appears while the window is open changes the action only when the form updates its
  // user interface.
  form.FormUpdateUIActionExecute();
  EXPECT_TRUE(Action(form, "HelpTopicsAction").isEnabled());
  EXPECT_EQ(TZINMainForm::HelpFileName(), sandbox.ProgramPath() + ".chm");
}

}  // namespace
}  // namespace zin

namespace zin {
namespace {

// The main window as the framework scaler's main form, on a desktop the test
// chooses; the zoom goes back to 100 % afterwards.
class ZINMainFrmZoomTest : public ::testing::Test {
 protected:
  // The desktop is handed over as a function that reads desktop_ on each call, so a test can
  // shrink it after set-up. It is in place before the form is made. A size of 1000 by 750 keeps
  // the results whole at each step of ten: 110 % is 1100 by 825.
  void SetUp() override {
    FormScaler().SetDesktopRect([this] { return desktop_; });
    form_ = std::make_unique<TZINMainForm>();
    form_->resize(1000, 750);
  }
  // The zoom outlives the form in the shared scaler, so it is reset here for the next test. The
  // desktop function holds a pointer to this fixture and has to be dropped before the fixture is
  // destroyed.
  void TearDown() override {
    FormScaler().ResetZoom();
    form_.reset();
    FormScaler().SetDesktopRect({});
  }
  // The label reads "Zoom" alone at 100 % and adds the percentage at other levels.
  std::string Caption() const {
    return form_->findChild<QLabel*>("ZoomLabel")->text().toStdString();
  }

  testing::PlatformSandbox sandbox_;
  // Large enough that the zoom levels used here fit, unless a test sets a smaller desktop.
  QRect desktop_{0, 0, 4000, 3000};
  std::unique_ptr<TZINMainForm> form_;
};

// The window and its minimum size scale together from the design values of 1000 by 750 and 900 by
// 700. Two steps in give 1200 by 900 with a minimum of 1080 by 840.
TEST_F(ZINMainFrmZoomTest, ZoomActionsStepTheFormsInTensDownToSeventyPercent) {
  ASSERT_EQ(FormScaler().MainForm(), form_.get());
  EXPECT_EQ(Caption(), "Zoom");
  Action(*form_, "actEditZoomIn").trigger();
  Action(*form_, "actEditZoomIn").trigger();
  EXPECT_EQ(Caption(), "Zoom 120%");
  EXPECT_EQ(form_->size(), QSize(1200, 900));
  EXPECT_EQ(form_->minimumSize(), QSize(1080, 840));

  struct Step {
    int zoom;
    QSize size;
  };
  // Below its design minimum the window still shrinks, and the way back up
  // ends at the design size again.
  const Step steps[] = {{110, {1100, 825}}, {100, {1000, 750}}, {90, {900, 675}},
                        {80, {800, 600}},   {70, {700, 525}},   {70, {700, 525}}};
  // Starts at 120 %, so the first step out lands on 110. The table ends with 70 twice: a step
  // beyond the lower limit changes neither the zoom nor the size.
  for (const Step& step : steps) {
    Action(*form_, "actEditZoomOut").trigger();
    SCOPED_TRACE(step.zoom);
    EXPECT_EQ(FormScaler().ZoomPercent(), step.zoom);
    EXPECT_EQ(form_->size(), step.size);
  }
  EXPECT_EQ(Caption(), "Zoom 70%");
  // Seven tenths of 900 by 700. Had the minimum stayed at its design value, the window could not
  // have shrunk to 700 by 525.
  EXPECT_EQ(form_->minimumSize(), QSize(630, 490));

  Action(*form_, "actEditReset").trigger();
  EXPECT_EQ(Caption(), "Zoom");
  EXPECT_EQ(form_->size(), QSize(1000, 750));
  EXPECT_EQ(form_->minimumSize(), QSize(900, 700));
}

// At 110 % the window would need 1100 by 825, more than the 1050 by 800 of this desktop. The step
// is taken back as a whole, so zoom, caption and size all read as before.
TEST_F(ZINMainFrmZoomTest, ZoomTooLargeForTheDesktopIsUndone) {
  desktop_ = QRect(0, 0, 1050, 800);
  Action(*form_, "actEditZoomIn").trigger();
  EXPECT_EQ(FormScaler().ZoomPercent(), 100);
  EXPECT_EQ(Caption(), "Zoom");
  EXPECT_EQ(form_->size(), QSize(1000, 750));
}

// The level is kept by the scaler and not by the window. A form built after the zoom takes it over
// at once, with a minimum of 990 by 770, which is 900 by 700 at 110 %.
TEST_F(ZINMainFrmZoomTest, AWindowMadeLaterOpensAtTheCurrentZoom) {
  Action(*form_, "actEditZoomIn").trigger();
  // The old form is destroyed before the new one is built, so the scaler has one main form at a
  // time.
  form_.reset();
  form_ = std::make_unique<TZINMainForm>();
  EXPECT_EQ(FormScaler().MainForm(), form_.get());
  EXPECT_EQ(Caption(), "Zoom 110%");
  EXPECT_EQ(form_->minimumSize(), QSize(990, 770));
}

// The keys a person presses, sent to the shown window as the keyboard sends
// them: the main keyboard's "=" and "+" and the keypad's, which carry the
// keypad modifier.
TEST_F(ZINMainFrmZoomTest, ZoomKeysOfTheMainKeyboardAndTheKeypadStepTheZoom) {
  // Qt delivers window shortcuts only to the active window, so the test stops here if the form
  // cannot be activated.
  ASSERT_TRUE(uitest::ShowActive(*form_));
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int zoom;
  };
  // The zoom carries over from one press to the next, so each expected value depends on the rows
  // above it: three steps in reach 130, two steps out come back to 110.
  const Press presses[] = {
      {Qt::Key_Equal, Qt::ControlModifier, 110},
      {Qt::Key_Plus, Qt::ControlModifier, 120},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 130},
      {Qt::Key_Minus, Qt::ControlModifier, 120},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 110},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(
        QKeySequence(QKeyCombination(press.modifiers, press.key)).toString().toStdString());
    QTest::keyClick(form_.get(), press.key, press.modifiers);
    EXPECT_EQ(FormScaler().ZoomPercent(), press.zoom);
  }
  EXPECT_EQ(Caption(), "Zoom 110%");
}

TEST_F(ZINMainFrmZoomTest, TheQuitKeyClosesTheWindow) {
  ASSERT_TRUE(uitest::ShowActive(*form_));
  QTest::keyClick(form_.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(ZINMainFrmZoomTest, TheWindowReopensAtTheSizeAndPlaceItWasClosedAt) {
  // The option files are open from before the first window until after the last, so what one
  // window leaves there the next can read.
  InitializeOptionFiles();
  // Zoomed out, the window's least size fits the test screen.
  for (int i = 0; i < 3; ++i) Action(*form_, "actEditZoomOut").trigger();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Three steps out give 70 %, where the least size is 630 by 490, so 700 by 520 is accepted as it
  // stands. The place is measured from the usable area of the screen and not from its origin.
  const QRect left_at(area.topLeft() + QPoint(30, 20), QSize(700, 520));
  form_->show();
  form_->setGeometry(left_at);
  form_->close();
  // With the first window gone, the second can take its geometry only from what was kept at
  // closing.
  form_.reset();
  form_ = std::make_unique<TZINMainForm>();
  form_->show();
  EXPECT_EQ(form_->geometry(), left_at);
  form_->close();
  FinalizeOptionFiles();
}

TEST(ZINMainFrmContextTest, TheWindowHoldsTheModeOfTheTaskFormsItHosts) {
  testing::PlatformSandbox sandbox;
  TZINMainForm form;
  // The mode is set through the interface and read back from the form, which shows that both reach
  // the same value.
  IZINBusinessRollupFormContext& context = form;
  context.SetMode(TMode::mEditMode);
  EXPECT_EQ(form.Mode(), TMode::mEditMode);
  EXPECT_FALSE(form.SecondaryFormsLoaded());
}

// Answers are used in the order they were queued: cancel goes to the rule question and no to the
// model question. The rule question shows the buttons its caller passes, while the model question
// brings its own yes and no.
TEST(ZINMainFrmContextTest, RuleAndModelQuestionsAreConfirmations) {
  ScopedRecordingDialogs dialogs;
  dialogs->Answer(mrCancel);
  dialogs->Answer(mrNo);
  int result = 0;
  TZINMainForm::BRAskQuestion(
      nullptr, "Move the occupant?",
      TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}, result);
  EXPECT_EQ(result, mrCancel);
  TZINMainForm::CustomModelAskQuestion(nullptr, "Delete the row?", result);
  EXPECT_EQ(result, mrNo);
  ASSERT_EQ(dialogs->Count(), 2);
  const MessageDialogRequest& rule = dialogs->Records()[0].message;
  const MessageDialogRequest& model = dialogs->Records()[1].message;
  EXPECT_EQ(rule.text, "Move the occupant?");
  EXPECT_EQ(rule.dlg_type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(rule.buttons,
            (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}));
  EXPECT_EQ(model.text, "Delete the row?");
  EXPECT_EQ(model.dlg_type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(model.buttons, (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
}

// The actions come from the form's .ui: the program's name goes into their
// texts, and the menus hold them in the order the window always showed.
TEST(ZINMainFrmActionsTest, ActionsNameTheProgramAndSitInTheirMenus) {
  testing::PlatformSandbox sandbox;
  const QString display_name = QApplication::applicationDisplayName();
  // Set before the form is built, because the action texts take the name in at that moment.
  QApplication::setApplicationDisplayName("Cemetery Records");
  TZINMainForm form;
  // Put back at once for the tests that follow. The checks below still find the new name, as the
  // finished texts do not follow a later change.
  QApplication::setApplicationDisplayName(display_name);

  struct Case {
    const char* name;
    const char* text;
    const char* status_tip;
    const char* category;
  };
  const Case cases[] = {
      {"FileNewAction", "Create a &New Cemetery Records...",
       "Create a new Cemetery Records Database", "File"},
      {"FileCloseAction", "C&lose the Currently Open Cemetery Records",
       "Close the currently open Cemetery Records database", "File"},
      {"FileMaintBackupAction", "Backup your Cemetery Records Data...", "", "Maintenance"},
      {"FileAdminEventLogAction", "Error Log", "View the Error Log", "Administration"},
      {"EditPasteAction", "&Paste From Clipboard",
       "Paste the contents of the clipboard to the current control", "Edit"},
      {"HelpCheckForUpdatesAction", "Check for Upgrade...",
       "Check for the latest upgrades to Cemetery Records on the internet", "Help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QAction& action = Action(form, c.name);
    EXPECT_EQ(action.text().toStdString(), c.text);
    EXPECT_EQ(action.statusTip().toStdString(), c.status_tip);
    EXPECT_EQ(action.property("category").toString().toStdString(), c.category);
  }
  // QAction::shortcut returns the first key of an action's list, here the keypad's. The keys of
  // the main keyboard are covered by the test that presses them.
  EXPECT_EQ(Action(form, "actEditZoomIn").shortcut(),
            QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)));
  EXPECT_EQ(Action(form, "actEditZoomOut").shortcut(),
            QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)));

  // Lists a menu in display order with "-" for a separator, so one comparison covers the texts,
  // the order and the grouping. The ampersands mark Qt's mnemonics and belong to the text.
  auto texts = [](const QMenu& menu) {
    std::vector<std::string> names;
    for (const QAction* action : menu.actions())
      names.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return names;
  };
  EXPECT_EQ(texts(uitest::Child<QMenu>(form, "FileMenu")),
            (std::vector<std::string>{"Create a &New Cemetery Records...",
                                      "&Open an Existing Cemetery Records...",
                                      "C&lose the Currently Open Cemetery Records", "-",
                                      "&Maintenance", "&Administration", "-", "E&xit"}));
  EXPECT_EQ(texts(uitest::Child<QMenu>(form, "HelpMenu")),
            (std::vector<std::string>{"Topic Search...", "Welcome to Cemetery Records",
                                      "Check for Upgrade...", "-", "About Cemetery Records"}));
  std::vector<std::string> bar;
  for (const QAction* menu : form.menuBar()->actions()) bar.push_back(menu->text().toStdString());
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Help"}));
}

// The option is read while a form is being built, so each half writes the setting first and then
// makes a form of its own.
TEST(ZINMainFrmActionsTest, DisableUpdatesHidesTheCheckForUpgrade) {
  testing::PlatformSandbox sandbox;
  InitializeOptionFiles();
  AppIni().WriteBool("Internet", "DisableUpdates", true);
  {
    TZINMainForm form;
    EXPECT_FALSE(Action(form, "HelpCheckForUpdatesAction").isVisible());
  }
  AppIni().WriteBool("Internet", "DisableUpdates", false);
  {
    TZINMainForm form;
    EXPECT_TRUE(Action(form, "HelpCheckForUpdatesAction").isVisible());
  }
  FinalizeOptionFiles();
}

TEST(ZINMainFrmContextTest, RestoreNeedsADatabaseServerOnThisMachine) {
  testing::PlatformSandbox sandbox;
  // Setting the probe returns the one it replaces. That one is kept and put back at the end, since
  // the probe is shared by the process.
  auto previous = meta::SetFirebirdServerExists([] { return false; });
  TZINMainForm form;
  EXPECT_FALSE(form.CanPerformRestore());
  EXPECT_FALSE(Action(form, "FileMaintRestoreAction").isEnabled());
  meta::SetFirebirdServerExists([] { return true; });
  // Has the form work out the enabled state of its actions again under the new probe.
  form.FormUpdateUIActionExecute();
  EXPECT_TRUE(form.CanPerformRestore());
  EXPECT_TRUE(Action(form, "FileMaintRestoreAction").isEnabled());
  meta::SetFirebirdServerExists(previous);
}

}  // namespace
}  // namespace zin
