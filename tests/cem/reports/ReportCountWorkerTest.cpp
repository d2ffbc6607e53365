// The count of a report run taken on a worker thread over a connection of its
// own while the "Please wait..." bar moves: the same number as a count on the
// UI thread, Cancel during a long count, an error of the count, and the
// runner's word for a run that finds no rows; over a real database and the
// shipped grave list.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cem/reports/QVReportRunProgress.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QvProgressFrm.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem::reports {
namespace {

// The macro is a string literal set by the build, joined to the rest at compile time.
const char* const kCountWorkerGraveList =
    ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/GrvReport/Grave List.rtm";

// Sets up one cemetery with four graves and replaces the dialog and the viewer, so a whole report
// run can go through without a person.
class ReportCountWorkerTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    std::string sql = "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');";
    // The second level ends in the loop number, so a filter on it can pick out a single grave.
    for (int i = 1; i <= 4; ++i)
      sql +=
          "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID) values "
          "('OAK', 'OAKHILL', '000000000000" +
          std::to_string(i) + "', '0000000000001', '0000000000000', '0000000000000', " +
          std::to_string(i) + ");";
    Database().RunSql(sql);
    // Both hooks outlive a test, so the earlier ones are kept and put back in TearDown. The viewer
    // only counts its calls, and it captures this fixture, so it must not stay installed after it.
    previous_dialog_ = TQVRptCemPlotExec::SetGravesDialog(nullptr);
    previous_viewer_ =
        SetReportViewer([this](const zin::reports::LaidOutReport&, bool) { ++shown_; });
    OpenStore();
  }
  void TearDown() override {
    SetReportViewer(previous_viewer_);
    TQVRptCemPlotExec::SetGravesDialog(previous_dialog_);
    LookupStoreTest::TearDown();
  }

  // Without the filter form and the automatic search, the run asks nothing and the tests alone
  // decide the filter.
  std::unique_ptr<TQVRptCemPlotExec> NewCountWorkerExec() {
    auto exec = std::make_unique<TQVRptCemPlotExec>(kCountWorkerGraveList);
    exec->SkipFilterForm = true;
    exec->EnableAutoSearch = false;
    EXPECT_TRUE(exec->AssignReportProperties());
    return exec;
  }

  // Runs the count's work on a thread of its own, as the progress form does,
  // without a form; remembers that thread.
  void CountOnThread(TQVRptCemPlotExec& exec) {
    // The return value tells the caller that the count ran to its end, as opposed to being
    // cancelled.
    exec.OnRunCount = [this](const TQVRptMainCommonExec::CountWork& work) {
      std::exception_ptr failure;
      std::jthread worker([&] {
        worker_id_ = std::this_thread::get_id();
        try {
          // A default token can never ask for a stop, so this count always runs through.
          work(std::stop_token());
        } catch (...) {
          // An exception leaving a thread's function would end the program, so it is carried over
          // and thrown again in the calling thread.
          failure = std::current_exception();
        }
      });
      // The join makes the failure and the thread id safe to read here without a lock.
      worker.join();
      if (failure) std::rethrow_exception(failure);
      return true;
    };
  }

  // The server's monitoring table has a row for each open connection. Tests compare the figure
  // before and after a run to find one left open.
  int Attachments() { return std::stoi(Committed("select count(*) from mon$attachments").at(0)); }

  zin::ScopedRecordingDialogs dialogs_;
  TQVRptCemPlotExec::GravesDialog previous_dialog_;
  ReportViewer previous_viewer_;
  std::thread::id worker_id_;
  int shown_ = 0;
};

TEST_F(ReportCountWorkerTest, AWorkerCountsWhatThisThreadCountsOnAConnectionItClosesAfter) {
  const std::unique_ptr<TQVRptCemPlotExec> exec = NewCountWorkerExec();
  // The procedure's parameters reach the worker: only three graves match.
  exec->FltList.Add("RTM_SQL=Level2 <> '0000000000002'");
  const int attachments = Attachments();

  // No runner is set yet, so this first count stays on the calling thread and gives the number to
  // compare with.
  const int here = exec->CountReportRecords();
  CountOnThread(*exec);
  const int there = exec->CountReportRecords();

  EXPECT_EQ(here, 3);
  EXPECT_EQ(there, here);
  // A default id stands for no thread, so this shows that the work ran at all. The next check
  // shows that it ran elsewhere.
  EXPECT_NE(worker_id_, std::thread::id());
  EXPECT_NE(worker_id_, std::this_thread::get_id());
  EXPECT_EQ(exec->CountOnlyYn, "n");
  EXPECT_EQ(Attachments(), attachments);

  // Not the store's connection, which the UI thread's timers keep using.
  exec->RecordCountQuerySQL = "select current_connection from rdb$database";
  EXPECT_NE(exec->CountReportRecords(), Store().CurrentConnectionID());
  // Without a runner the count goes back to the store's connection.
  exec->OnRunCount = nullptr;
  EXPECT_EQ(exec->CountReportRecords(), Store().CurrentConnectionID());
}

TEST_F(ReportCountWorkerTest, TheFormRunsTheCountOnAWorkerAndTheReportShowsItsRows) {
  const std::unique_ptr<TQVRptCemPlotExec> exec = NewCountWorkerExec();
  const std::shared_ptr<TQVReportRunProgress> progress = InstallReportRunProgress(*exec);
  ASSERT_NE(progress, nullptr);
  // Copied before the hook is replaced below, because the replacement calls it and would otherwise
  // call itself.
  const auto form_runner = exec->OnRunCount;
  ASSERT_TRUE(form_runner);
  bool form_shown = false;
  exec->OnRunCount = [&](const TQVRptMainCommonExec::CountWork& work) {
    // Looked at before the count starts, so the form has to be up already by then.
    form_shown = progress->Form() != nullptr && progress->Form()->isVisible();
    // Wraps the work once more to note the thread on which the form really runs it.
    return form_runner([&](std::stop_token stop) {
      worker_id_ = std::this_thread::get_id();
      work(stop);
    });
  };

  exec->ViewReport();

  EXPECT_TRUE(form_shown);
  EXPECT_NE(worker_id_, std::thread::id());
  EXPECT_NE(worker_id_, std::this_thread::get_id());
  EXPECT_EQ(exec->ReportRecordCount, 4);
  EXPECT_EQ(exec->ReportTable().RecordCount(), 4u);
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(progress->Form(), nullptr);
}

TEST_F(ReportCountWorkerTest, CancelStopsALongCountAndTheRunShowsAndSaysNothing) {
  const std::unique_ptr<TQVRptCemPlotExec> exec = NewCountWorkerExec();
  // Billions of rows: only a cancel that reaches the server ends it soon.
  exec->RecordCountQuerySQL =
      "select count(*) from rdb$types a cross join rdb$types b cross join rdb$types c "
      "cross join rdb$types d";
  std::shared_ptr<TQVReportRunProgress> progress;
  bool cancel_offered = false;
  // The timer belongs to this thread, so it can fire only if the event loop keeps turning while
  // the worker counts.
  QTimer cancel;
  cancel.setSingleShot(true);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // The progress object is captured by reference because it is assigned further down, before the
    // timer starts.
    auto* button = progress->Form()->findChild<QPushButton*>("CancelButton");
    cancel_offered = button->isEnabled();
    button->click();
  });
  // Set before the progress is installed, so the installer has to keep this callback. If it were
  // dropped, the timer would never start and nothing would end the count.
  exec->OnCounting = [&](bool counting) {
    if (counting) cancel.start(300);
  };
  progress = InstallReportRunProgress(*exec);
  const int attachments = Attachments();
  const auto started = std::chrono::steady_clock::now();

  exec->ViewReport();

  // The limit is generous for a slow machine, yet far below the time the full count would need.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_TRUE(cancel_offered);
  EXPECT_TRUE(progress->Cancelled());
  EXPECT_FALSE(exec->ReportFinished);
  // A cancelled run stops before the rows are fetched, and it ends without a viewer or a message.
  EXPECT_EQ(exec->ReportTable().RecordCount(), 0u);
  EXPECT_EQ(shown_, 0);
  EXPECT_EQ(dialogs_->Count(), 0);
  EXPECT_EQ(progress->Form(), nullptr);
  EXPECT_EQ(exec->CountOnlyYn, "n");
  EXPECT_EQ(Attachments(), attachments);
}

TEST_F(ReportCountWorkerTest, AnErrorOfTheCountReachesTheCallerAsOnThisThread) {
  auto failure_of = [](TQVRptCemPlotExec& exec) {
    try {
      exec.ViewReport();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  // This run has no progress installed, so its error arises on the calling thread and sets the
  // text that the worker's error must equal.
  const std::unique_ptr<TQVRptCemPlotExec> here = NewCountWorkerExec();
  here->RecordCountQuerySQL = "select count(*) from NO_SUCH_GRAVES";
  const std::string expected = failure_of(*here);

  const std::unique_ptr<TQVRptCemPlotExec> exec = NewCountWorkerExec();
  exec->RecordCountQuerySQL = here->RecordCountQuerySQL;
  const std::shared_ptr<TQVReportRunProgress> progress = InstallReportRunProgress(*exec);
  const int attachments = Attachments();

  // Guards the comparison below, which two runs without an error would also pass.
  EXPECT_NE(expected.find("NO_SUCH_GRAVES"), std::string::npos) << expected;
  EXPECT_EQ(failure_of(*exec), expected);
  EXPECT_EQ(progress->Form(), nullptr);
  EXPECT_EQ(shown_, 0);
  EXPECT_EQ(Attachments(), attachments);
}

TEST_F(ReportCountWorkerTest, ARunWithNoRowsTellsTheInstalledNoticeInsteadOfABox) {
  std::vector<std::string> told;
  const ReportNoRowsNotice previous =
      SetReportNoRowsNotice([&](const std::string& file_name) { told.push_back(file_name); });
  const std::unique_ptr<TQVRptCemPlotExec> exec = NewCountWorkerExec();
  // The graves of the fixture all have OAKHILL as their first level, so this filter matches none.
  exec->FltList.Add("RTM_SQL=Level1 = 'NOWHERE'");
  exec->ViewReport();
  // Put back before the second run, which needs the box, and because the notice refers to a local
  // of this test.
  SetReportNoRowsNotice(previous);

  EXPECT_EQ(told, std::vector<std::string>{kCountWorkerGraveList});
  EXPECT_EQ(dialogs_->Count(), 0);
  EXPECT_EQ(shown_, 0);

  // Without one, the person is told in a box.
  const std::unique_ptr<TQVRptCemPlotExec> again = NewCountWorkerExec();
  again->FltList.Add("RTM_SQL=Level1 = 'NOWHERE'");
  again->ViewReport();
  ASSERT_EQ(dialogs_->Count(), 1);
  // The count of notices is still one, so the second run used the box alone.
  EXPECT_EQ(told.size(), 1u);
}

}  // namespace
}  // namespace cem::reports
