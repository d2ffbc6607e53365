#include "desktop/QVMainFrm.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMAppContext.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/base/CEMEventPump.h"
#include "cem/ui/graves/CEMGraveBrowseFrm.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/admin/MainFormTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinBusinessRollupFrm.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/QuitSignalNotifier.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

// Raises `signal` once the application's event loop runs, with the window's
// signal path wired as the program wires it, and reports whether the loop
// ended by itself (rather than by the safety timeout). The handlers found
// are restored when it returns.
bool EventLoopEndsOnSignal(TZINMainForm& form, int signal) {
  QuitSignalNotifier notifier([&form](int) { form.ExitOnSignal(); });
  QTimer::singleShot(0, [signal] { ::raise(signal); });
  bool timed_out = false;
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [&timed_out] {
    timed_out = true;
    QCoreApplication::exit(1);
  });
  safety.start(10000);
  QApplication::exec();
  return !timed_out;
}

// The cemetery main window on a fresh database that holds the demo
// organisation's cemeteries and graves. Its one task, Graves, opens the grave
// browse form; the status table's events are passed on.
class QVMainFrmTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    InitializeOptionFiles();
    AppIni().WriteString("QVPrimaryTasks", "1", "Graves&TQVTestGraves&F2&113");
    AppIni().WriteString("CEMDataModule", "EventList", "cemstat&cemsales");
    TFormClass graves;
    graves.name = "TQVTestGraves";
    graves.permits = [] { return true; };
    graves.create = [](QWidget* owner) -> QWidget* { return new cem::TCEMGraveBrowseForm(owner); };
    RegisterFormClass(graves);
    for (const char* file : {"/10_code_tables.sql", "/20_cemeteries.sql", "/30_graves.sql"}) {
      std::ifstream script(std::string(ZIN_TEST_DEMO_DIR) + file);
      ASSERT_TRUE(script.good()) << file;
      std::stringstream sql;
      sql << script.rdbuf();
      Database().RunSql(sql.str());
    }
    folder_ = Database().Folder() + "/";
    SetLogFileName(folder_ + "desktop.log");
    form_ = std::make_unique<LoginStandIn<TQVMainForm>>(folder_);
    form_->skip_schema_manager = true;
  }
  void TearDown() override {
    form_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UnregisterFormClass("TQVTestGraves");
    cem::ClearStatusCache();
    SetLogFileName("");
    FinalizeOptionFiles();
    DatabaseTest::TearDown();
  }
  void LogIn() {
    rtl::TStringList params;
    params.Add("USERNAME=sysdba");
    params.Add("PASSWORD=x");
    params.Add("ALIASHOSTNAME=localhost:demo");
    params.Add("ALIASNAME=demo");
    params.Add("DATABASENAME=" + DatabasePath());
    form_->answers.push_back(params);
    form_->FileOpenActionExecute();
  }
  // The graves the task form's list shows.
  int ListedGraves() const {
    auto* list = form_->TaskForm()->findChild<QAbstractItemView*>("lvDisplay");
    return list != nullptr ? list->model()->rowCount() : -1;
  }

  QListWidget& Tasks() { return *form_->findChild<QListWidget*>("lbTasks"); }
  void OpenGraves() {
    Tasks().setCurrentRow(0);
    form_->lbTasksClick(0);
  }

  testing::PlatformSandbox sandbox_;
  // A log-in reads the server's users from its security database, which
  // another test process's embedded engine may hold.
  testsupport::SecurityDatabaseLock security_lock_;
  std::string folder_;
  std::unique_ptr<LoginStandIn<TQVMainForm>> form_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(QVMainFrmTest, TheGravesTaskBrowsesTheGravesOfTheOpenDatabaseUntilTheLogOut) {
  EXPECT_EQ(Tasks().count(), 0) << "no tasks before the log-in";
  EXPECT_EQ(form_->findChild<QLabel*>("StatusPanel2")->text(), "Logged Out");

  LogIn();
  ASSERT_TRUE(form_->IsDatabaseConnected());
  ASSERT_EQ(Tasks().count(), 1);
  EXPECT_EQ(Tasks().item(0)->text(), "Graves");
  ASSERT_TRUE(Tasks().isEnabled());
  EXPECT_EQ(form_->findChild<QLabel*>("StatusPanel2")->text().toUpper(), "SYSDBA");
  OpenGraves();
  auto* task = qobject_cast<TZINBusinessRollupForm*>(form_->TaskForm());
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(form_->isAncestorOf(task));
  // The log-in connected the context's store through the context's data module.
  ASSERT_NE(form_->Context()->DataModule(), nullptr);
  EXPECT_EQ(form_->Context()->DataModule()->Store(), &form_->Context()->Store());
  EXPECT_TRUE(form_->Context()->Store().Active());
  QApplication::processEvents();  // the form's start-up step loads the first page
  EXPECT_GT(ListedGraves(), 0);
  // The form works in the window's mode, which locks the task list.
  form_->SetMode(TMode::mEditMode);
  EXPECT_EQ(task->Mode(), TMode::mEditMode);
  EXPECT_FALSE(Tasks().isEnabled());
  form_->SetMode(TMode::mViewMode);
  EXPECT_TRUE(Tasks().isEnabled());

  form_->FileCloseActionExecute();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form_->TaskForm(), nullptr)
      << (form_->TaskForm() != nullptr ? form_->TaskForm()->metaObject()->className() : "");
  EXPECT_EQ(form_->findChild<QLabel*>("StatusPanel2")->text(), "Logged Out");
  EXPECT_FALSE(cem::CemStorage()->Active());
  EXPECT_EQ(dialogs_->Count(), 0) << "last dialog: " << dialogs_->LastText();

  // A second log-in opens the store again.
  LogIn();
  OpenGraves();
  ASSERT_NE(form_->TaskForm(), nullptr);
  QApplication::processEvents();
  EXPECT_GT(ListedGraves(), 0);
}

TEST_F(QVMainFrmTest, F1OpensTheSupportWebSiteOnceItsAddressIsSet) {
  auto* help = form_->findChild<QAction*>("HelpTopicsAction");
  ASSERT_NE(help, nullptr);
  form_->FormUpdateUIActionExecute();
  EXPECT_FALSE(help->isEnabled()) << "without an address Help has nothing to open";

  AppIni().WriteString("General", "SupportWebSite", "https://support.example.org/cemetery");
  form_->FormUpdateUIActionExecute();
  EXPECT_TRUE(help->isEnabled());
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QTest::keyClick(form_.get(), Qt::Key_F1);
  EXPECT_EQ(sandbox_.Started(), (std::vector<std::vector<std::string>>{
                                    {"xdg-open", "https://support.example.org/cemetery"}}));
}

// The status list a screen shows, reloaded when its list tells it to.
class StatusScreen : public IZinReload {
 public:
  void ReloadCombos(rtl::TObject* sender) override {
    if (cem::LookupComboConfigure::EventNameOf(sender) == cem::ComboCemStat().EventName())
      cem::ComboCemStat().Reload(&combo);
  }
  TIncCombo combo;
};

TEST_F(QVMainFrmTest, AStatusStoredOnAnotherConnectionReloadsTheOpenListWhileLoggedIn) {
  LogIn();
  ASSERT_TRUE(form_->IsDatabaseConnected());
  auto screen = std::make_shared<StatusScreen>();
  cem::ComboCemStat().Configure(&screen->combo);
  cem::ComboCemStat().SubscribeToReload(screen);
  struct Unsubscribe {
    std::shared_ptr<StatusScreen> screen;
    ~Unsubscribe() { cem::ComboCemStat().UnSubscribeToReload(screen); }
  } unsubscribe{screen};
  const int listed = screen->combo.Items().Count();

  // The server's first answer only counts what was posted before it; a
  // status stored before it came goes unseen, so another follows until the
  // list shows what the other connection stored.
  bool reloaded = false;
  for (int code = 902; code < 906 && !reloaded; ++code) {
    Database().RunSql(
        "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (" +
        std::to_string(code) + ", 'Sold " + std::to_string(code) + "', 'y');");
    reloaded = QTest::qWaitFor([&] { return screen->combo.Items().Count() > listed; }, 5000);
  }
  EXPECT_TRUE(reloaded);

  // After the log-out the list hears nothing more: the pump that brought the
  // database's events to the window has stopped, and a round of it passes
  // nothing on, though another connection stores a status.
  auto* pump = form_->findChild<cem::TCEMEventPump*>();
  ASSERT_NE(pump, nullptr);
  ASSERT_TRUE(pump->Running());
  form_->FileCloseActionExecute();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !pump->Running(); }, 5000));
  const int shown = screen->combo.Items().Count();
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (990, 'Late', "
      "'y');");
  EXPECT_EQ(pump->Pump(), 0);
  QApplication::processEvents();
  EXPECT_EQ(screen->combo.Items().Count(), shown);
}

// The database client library's own signal handling only shut the connection
// down and left the program running on it.
TEST_F(QVMainFrmTest, TerminationSignalEndsTheProgramInsteadOfOnlyShuttingTheConnection) {
  LogIn();
  ASSERT_TRUE(form_->IsDatabaseConnected());
  OpenGraves();
  form_->show();
  EXPECT_TRUE(EventLoopEndsOnSignal(*form_, SIGTERM));
  EXPECT_FALSE(form_->isVisible());
  // Closed as on File > Exit: the database and the store are let go and
  // nothing is asked.
  EXPECT_FALSE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->DataModule(), nullptr);
  EXPECT_FALSE(cem::CemStorage()->Active());
  EXPECT_EQ(dialogs_->Count(), 0) << "last dialog: " << dialogs_->LastText();
}

// Another window left open must not keep the program alive.
TEST(QVMainFrmSignalTest, InterruptEndsTheEventLoopWithAnotherWindowOpen) {
  testing::PlatformSandbox sandbox;
  ScopedRecordingDialogs dialogs;
  TQVMainForm form;
  QWidget other;
  form.show();
  other.show();
  EXPECT_TRUE(EventLoopEndsOnSignal(form, SIGINT));
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(other.isVisible());
  EXPECT_EQ(dialogs->Count(), 0);
}

}  // namespace
}  // namespace zin
