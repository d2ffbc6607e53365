// The main window's lists and window-wide behaviour without a log-in: the
// primary tasks and their shortcuts under a user's real rights, the tools and
// steps of a form, the close question, the update-queue results and the
// preferences dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinSysUtils.h"
#include "desktop/QVMainFrm.h"
#include "desktop/QVPreferencesFrm.h"
#include "support/RightsLogin.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

using Strings = std::vector<std::string>;

// Drives a real TQVMainForm by control name and method call, then checks what its lists, labels,
// action and timer hold. The list tests write their lines through AppIni, log a user in with
// chosen rights and only then ask the window to load. Message dialogs go to a recorder that also
// supplies the answers, so nothing waits for a person. The base fixture builds the window alone;
// the derived one adds a database and a log-in, which ends before the window does.
Strings Items(const QListWidget& list) {
  Strings items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
  return items;
}

// findChild searches the whole tree below the parent. A missing name, or a control of another
// class under that name, throws with the name in the message, so the test fails at the look-up
// instead of through a null reference.
template <class T>
T& Child(QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *child;
}

// A task form a test registers under a task's class name.
class TaskStandIn : public QWidget {
 public:
  // The task test expects this title in pnlWorkspace, which shows that the label follows the form
  // being hosted.
  explicit TaskStandIn(QWidget* owner) : QWidget(owner) { setWindowTitle("Manage Graves"); }
};

// Registers form classes for one test and removes them afterwards.
class ScopedFormClasses {
 public:
  // As a fixture member this runs after TearDown, and also when a test stopped at a failed ASSERT,
  // so no name stays registered for the next test.
  ~ScopedFormClasses() {
    for (const std::string& name : names_) UnregisterFormClass(name);
  }
  template <class T>
  void Add(const std::string& name) {
    RegisterFormClass<T>(name);
    names_.push_back(name);
  }

 private:
  std::vector<std::string> names_;
};

// The option files in a sandbox and a main window that was never logged in.
class QVMainFrmWindowTest : public ::testing::Test {
 protected:
  // The option files are opened before the window is built and closed after it is gone, so the
  // window never outlives them.
  void SetUp() override {
    InitializeOptionFiles();
    window_ = std::make_unique<TQVMainForm>();
  }
  void TearDown() override {
    window_.reset();
    // Objects given to deleteLater wait for an event loop, and none runs at this point. Flushing
    // them by hand destroys them while the option files are still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FinalizeOptionFiles();
  }
  QListWidget& List(const char* name) { return Child<QListWidget>(*window_, name); }
  std::string Panel(int index) {
    return Child<QLabel>(*window_, ("StatusPanel" + std::to_string(index)).c_str())
        .text()
        .toStdString();
  }

  // Declared first, so it is built before the other members and destroyed after them.
  testing::PlatformSandbox sandbox_;
  ScopedRecordingDialogs dialogs_;
  ScopedFormClasses classes_;
  std::unique_ptr<TQVMainForm> window_;
};

// The window with a database user whose groups hold the rights a test grants.
class QVMainFrmRightsTest : public QVMainFrmWindowTest {
 protected:
  // Makes clerk a member of qvstaff but grants nothing yet. Rights are later added to the group,
  // so the user holds them through membership alone.
  void SetUp() override {
    QVMainFrmWindowTest::SetUp();
    database_.RunSql(
        "insert into sy_ath_users values ('clerk', 'Cal', 'Clerk');"
        "insert into sy_ath_groups values ('qvstaff', 'Staff');"
        "insert into sy_ath_groups_users values ('qvstaff', 'clerk');");
  }
  void TearDown() override {
    login_.reset();
    QVMainFrmWindowTest::TearDown();
  }
  // The rights must be in the group before RightsLogin is built, so that the log-in finds the
  // complete set.
  void LogInWithRights(const Strings& rights) {
    for (const std::string& right : rights)
      database_.RunSql("insert into sy_ath_groups_rights values ('qvstaff', '" + right + "');");
    login_.emplace(database_.Folder(), database_.Path(), "clerk");
  }

  // The rights module reads the server's users from its security database,
  // which another test process's embedded engine may hold.
  testsupport::SecurityDatabaseLock security_lock_;
  testsupport::ScopedMonitoringSwitch monitoring_;
  testsupport::TestDatabase database_;
  // Declared after the database it is opened on, so it would also be destroyed first if TearDown
  // had not reset it.
  std::optional<testsupport::RightsLogin> login_;
};

// With qv_view alone, the Graves and Contacts lines are listed and both Cemetery Setup lines are
// refused. The shortcut list can be shorter than the task list: Contacts names F3 without a number
// after it and gets no entry, which leaves F2 by itself.
TEST_F(QVMainFrmRightsTest, TasksAndTheirShortcutsFollowTheUsersRights) {
  AppIni().WriteString("QVPrimaryTasks", "1", "Graves&TQVMGWForm&F2&113");
  AppIni().WriteString("QVPrimaryTasks", "2", "Cemetery Setup&TQVCemSetupForm");
  AppIni().WriteString("QVPrimaryTasks", "3", "Contacts&TQVMCWForm&F3");
  AppIni().WriteString("QVPrimaryTasks", "4", "Cemetery Setup&TQVCSWForm&F5&116");
  classes_.Add<TaskStandIn>("TQVMGWForm");
  classes_.Add<TaskStandIn>("TQVCSWForm");
  LogInWithRights({"qv_view"});
  window_->LoadPrimaryTasks();
  window_->UpdateMainActions();

  EXPECT_EQ(Items(List("lbTasks")), (Strings{"Graves", "Contacts"}));
  EXPECT_EQ(Items(List("lbTaskShortCuts")), (Strings{"F2"}));
  ASSERT_TRUE(List("lbTasks").isEnabled());

  // The refused task's key reaches nothing; the listed task's key opens it.
  QTest::keyClick(window_.get(), Qt::Key_F5);
  // Gives a form opened through a posted event the chance to appear; without this the null check
  // could pass too early.
  QApplication::processEvents();
  EXPECT_EQ(window_->TaskForm(), nullptr);
  QTest::keyClick(window_.get(), Qt::Key_F2);
  QApplication::processEvents();
  // The cast gives null both for no form and for a form of another class, so one check covers
  // both.
  ASSERT_NE(dynamic_cast<TaskStandIn*>(window_->TaskForm()), nullptr);
  EXPECT_EQ(Child<QLabel>(*window_, "pnlWorkspace").text().toStdString(), "Manage Graves");
  EXPECT_EQ(List("lbTasks").currentRow(), 0);
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

// The counterpart of the test above: qv_view_cemsetup keeps the setup line and does not bring in
// Graves, so neither right stands in for the other.
TEST_F(QVMainFrmRightsTest, WithoutTheViewRightNoTaskIsListed) {
  AppIni().WriteString("QVPrimaryTasks", "1", "Graves&TQVMGWForm&F2&113");
  AppIni().WriteString("QVPrimaryTasks", "2", "Cemetery Setup&TQVCSWForm&F5&116");
  LogInWithRights({"qv_view_cemsetup"});
  window_->LoadPrimaryTasks();
  EXPECT_EQ(Items(List("lbTasks")), (Strings{"Cemetery Setup"}));
  EXPECT_EQ(Items(List("lbTaskShortCuts")), (Strings{"F5"}));
}

// Three step lines give two rows here, because ESRI Maps is left out. View Map is therefore row 1
// although its key is Steps3, and the flag checks below rely on that row.
TEST_F(QVMainFrmRightsTest, AFormListsItsPermittedToolsAndItsSteps) {
  AppIni().WriteString("TQVTestForm", "Tools1", "Mass Data Entry&TQVMassForm");
  AppIni().WriteString("TQVTestForm", "Tools2", "Lookup Editor&NOFORM");
  AppIni().WriteString("TQVTestForm", "Steps1", "General&0");
  AppIni().WriteString("TQVTestForm", "Steps2", "ESRI Maps&7");
  AppIni().WriteString("TQVTestForm", "Steps3", "View Map&6");
  LogInWithRights({"qv_view", "qv_view_tools"});
  window_->LoadRelatedItems("TQVTestForm");

  EXPECT_EQ(Items(List("lbTools")), (Strings{"Lookup Editor"})) << "mass entry needs edit tools";
  EXPECT_EQ(Items(List("lbSteps")), (Strings{"General", "View Map"}));
  EXPECT_EQ(Items(List("lbReports")), (Strings{"No Reports Defined"}));
  // The steps page comes to the front when a form has steps; the next test, without steps, expects
  // the reports page.
  EXPECT_EQ(Child<QTabWidget>(*window_, "pgcTools").currentWidget()->objectName(), "tbsSteps");

  // The click handler takes no argument, so the row has to be made current first.
  List("lbTools").setCurrentRow(0);
  window_->lbToolsClick();
  EXPECT_EQ(dialogs_->LastText(), "Lookup Editor is not implemented.");

  window_->SetViewStepEnabled("View Map", false);
  EXPECT_FALSE(window_->GetViewStepEnabled("View Map"));
  // Disabling clears the item's enabled flag but leaves the step in its row. The getter and the
  // flag are both checked, so the two cannot drift apart.
  EXPECT_FALSE(List("lbSteps").item(1)->flags() & Qt::ItemIsEnabled);
  window_->SetViewStepEnabled("View Map", true);
  EXPECT_TRUE(window_->GetViewStepEnabled("View Map"));
  EXPECT_TRUE(List("lbSteps").item(1)->flags() & Qt::ItemIsEnabled);
  // A step that was not listed answers false instead of failing.
  EXPECT_FALSE(window_->GetViewStepEnabled("ESRI Maps"));
}

// This user may see tools, so the placeholder comes from the absence of lines for the form and not
// from a refusal. A placeholder is an ordinary row that can be made current, so the handlers have
// to recognise it and stay silent.
TEST_F(QVMainFrmRightsTest, AFormWithoutItemsShowsThePlaceholdersWhichDoNothing) {
  LogInWithRights({"qv_view", "qv_view_tools"});
  window_->LoadRelatedItems("TCEMOverviewForm");
  EXPECT_EQ(Items(List("lbTools")), (Strings{"No Tools Defined"}));
  EXPECT_EQ(Items(List("lbSteps")), (Strings{"No Steps Defined"}));
  EXPECT_EQ(Child<QTabWidget>(*window_, "pgcTools").currentWidget()->objectName(), "tbsReports");
  List("lbTools").setCurrentRow(0);
  window_->lbToolsClick();
  List("lbSteps").setCurrentRow(0);
  window_->lbStepsClick();
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(QVMainFrmWindowTest, ClosingWhileEditingAsksAndNoKeepsTheWindowInItsMode) {
  window_->show();
  window_->SetMode(TMode::mAddMode);
  // The answer is set beforehand because the question is asked inside close().
  dialogs_->Answer(mrNo);
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->Mode(), TMode::mAddMode);
  // Stops the test here if nothing was asked, since the next line reads the first record.
  ASSERT_EQ(dialogs_->Count(), 1);
  const MessageDialogRequest& question = dialogs_->Records()[0].message;
  EXPECT_EQ(question.text,
            "You are currently editing a record.  If you close the application now, you will "
            "lose your changes.  Do you want to close the application and lose your changes?");
  EXPECT_EQ(question.caption, "Warning");
  EXPECT_EQ(question.default_button, TMsgDlgBtn::mbNo);

  dialogs_->Answer(mrYes);
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(window_->Mode(), TMode::mViewMode);
}

// All results go through one window in turn, so each case starts from what the one before left
// behind. Result 0 follows the retry and must both bring back the notice and stop a running timer;
// 7 must then leave it stopped.
TEST_F(QVMainFrmWindowTest, UpdateQueueResultsReArmThePollOnlyForMoreWorkOrARetry) {
  auto& timer = Child<QTimer>(*window_, "tmrPollQueue");
  const std::string notice = Panel(4);
  EXPECT_EQ(notice, CopyrightText());
  struct Case {
    int result;
    const char* panel;
    bool armed;
    // Milliseconds, both ends included. Result 1 always waits 1000, while a retry may wait
    // anything from 1000 to 1999, so only the range can be checked.
    int min_interval, max_interval;
  };
  const Case cases[] = {{1, "Updating ESRI GDB", true, 1000, 1000},
                        {2, "Updating ESRI GDB [retry]", true, 1000, 1999},
                        {0, nullptr, false, 0, 0},
                        {7, nullptr, false, 0, 0}};
  window_->PostUpdateQueueResult(1);
  EXPECT_EQ(Panel(4), notice) << "handled only once the event loop turns";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // Result 1 is already queued by the check before the loop; posting it again would handle it
    // twice.
    if (c.result != 1) window_->PostUpdateQueueResult(c.result);
    QApplication::processEvents();
    EXPECT_EQ(Panel(4), c.panel != nullptr ? c.panel : notice);
    EXPECT_EQ(timer.isActive(), c.armed);
    if (c.armed) {
      EXPECT_GE(timer.interval(), c.min_interval);
      EXPECT_LE(timer.interval(), c.max_interval);
    }
  }
}

TEST_F(QVMainFrmWindowTest, PreferencesOpenTheApplicationsCategoriesOnlyWhileViewing) {
  AppIni().WriteString(kQVPreferencesSection, "General.Website Links",
                       "TZinWebsiteLinksPanelForm,10");
  // The program's forms for this test only: a registered overview, say,
  // would greet later tests' windows after their log-out.
  struct RestoreClasses {
    // Copied before RegisterDesktopForms runs, and put back by the destructor even if an ASSERT
    // ends the test early.
    std::vector<TFormClass> classes = RegisteredFormClasses();
    ~RestoreClasses() { RestoreFormClasses(classes); }
  } restore_classes;
  RegisterDesktopForms();
  std::string shown;
  rtl::TStringList categories;
  // Stands in for the modal loop: it notes the form's class, copies the categories while the form
  // exists and returns as if the dialog had been cancelled.
  SetModalFormRunner([&](TZinSecondaryForm& form) {
    shown = form.metaObject()->className();
    if (auto* prefs = qobject_cast<TQVPreferencesForm*>(&form))
      categories.Assign(prefs->Categories());
    return mrCancel;
  });
  // The runner holds references to shown and categories. This guard is declared after them and so
  // is destroyed first, which removes the runner while both still exist.
  struct RestoreRunner {
    ~RestoreRunner() { SetModalFormRunner(nullptr); }
  } restore_runner;

  QAction& prefs = Child<QAction>(*window_, "EditPreferencesAction");
  window_->SetMode(TMode::mEditMode);
  EXPECT_FALSE(prefs.isEnabled());
  window_->SetMode(TMode::mViewMode);
  // Triggering a disabled action does nothing, so the test stops here rather than failing later on
  // an empty class name.
  ASSERT_TRUE(prefs.isEnabled());
  prefs.trigger();
  EXPECT_EQ(shown, "zin::TQVPreferencesForm");
  EXPECT_EQ(categories.ToVector(), (Strings{"General.Website Links=TZinWebsiteLinksPanelForm,10"}));
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

}  // namespace
}  // namespace zin
