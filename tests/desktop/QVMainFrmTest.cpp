#include "desktop/QVMainFrm.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "cem/ddl/CEMDao.h"
#include "commons/admin/MainFormTestSupport.h"
#include "commons/ui/ZinBusinessRollupFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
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
// organisation's cemeteries and graves.
class QVMainFrmTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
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
    SetLogFileName("");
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

  // A log-in reads the server's users from its security database, which
  // another test process's embedded engine may hold.
  testsupport::SecurityDatabaseLock security_lock_;
  std::string folder_;
  std::unique_ptr<LoginStandIn<TQVMainForm>> form_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(QVMainFrmTest, TheGravesTaskBrowsesTheGravesOfTheOpenDatabaseUntilTheLogOut) {
  QAction* graves = form_->findChild<QAction*>("actTaskGraves");
  ASSERT_NE(graves, nullptr);
  EXPECT_FALSE(graves->isEnabled());

  LogIn();
  ASSERT_TRUE(form_->IsDatabaseConnected());
  ASSERT_TRUE(graves->isEnabled());
  graves->trigger();
  auto* task = qobject_cast<TZINBusinessRollupForm*>(form_->TaskForm());
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(form_->isAncestorOf(task));
  QApplication::processEvents();  // the form's start-up step loads the first page
  EXPECT_GT(ListedGraves(), 0);
  // The form works in the window's mode.
  form_->SetMode(TMode::mEditMode);
  EXPECT_EQ(task->Mode(), TMode::mEditMode);
  form_->SetMode(TMode::mViewMode);

  form_->FileCloseActionExecute();
  EXPECT_EQ(form_->TaskForm(), nullptr);
  EXPECT_FALSE(graves->isEnabled());
  EXPECT_FALSE(cem::CemStorage()->Active());
  EXPECT_EQ(dialogs_->Count(), 0) << "last dialog: " << dialogs_->LastText();

  // A second log-in opens the store again.
  LogIn();
  graves->trigger();
  ASSERT_NE(form_->TaskForm(), nullptr);
  QApplication::processEvents();
  EXPECT_GT(ListedGraves(), 0);
}

// The database client library's own signal handling only shut the connection
// down and left the program running on it.
TEST_F(QVMainFrmTest, TerminationSignalEndsTheProgramInsteadOfOnlyShuttingTheConnection) {
  LogIn();
  ASSERT_TRUE(form_->IsDatabaseConnected());
  form_->findChild<QAction*>("actTaskGraves")->trigger();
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
