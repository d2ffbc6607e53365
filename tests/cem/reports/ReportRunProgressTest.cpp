// A report run as a person sees it: the "Please wait..." form through the
// count and the load, Cancel, the copies handed to printing, and the PDF file
// a run writes and opens; over a real database and the shipped grave list.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cem/reports/QVReportRunProgress.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QvProgressFrm.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/reports/ZinReportOutputProgress.h"
#include "commons/reports/ZinReportPDFFilesExecUnit.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem::reports {
namespace {

// The macro must expand to a string literal, since the path is joined by the compiler from
// adjacent literals.
const char* const kRunProgressGraveList =
    ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/GrvReport/Grave List.rtm";

// Runs the grave list over four plots with the viewer, the PDF opener and the graves dialog
// replaced by test hooks. Those setters return the previous hook, which SetUp keeps and TearDown
// puts back.
class ReportRunProgressTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    std::string sql = "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');";
    // The single digit completes a 13-character LEVEL2 value. A count above 9 would make it longer
    // than the other levels, and the row totals expected below would change as well.
    for (int i = 1; i <= 4; ++i)
      sql +=
          "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID) values "
          "('OAK', 'OAKHILL', '000000000000" +
          std::to_string(i) + "', '0000000000001', '0000000000000', '0000000000000', " +
          std::to_string(i) + ");";
    Database().RunSql(sql);
    previous_dialog_ = TQVRptCemPlotExec::SetGravesDialog(nullptr);
    // Records what would have been shown instead of opening a window. The null check is needed
    // because some tests run without setting progress_.
    previous_viewer_ =
        SetReportViewer([this](const zin::reports::LaidOutReport& report, bool skip_preview) {
          // The form is gone before anything shows.
          form_open_at_view_ = progress_ && progress_->Form() != nullptr;
          copies_.push_back(report.copies);
          skip_preview_ = skip_preview;
        });
    previous_opener_ =
        SetReportPdfOpener([this](const std::string& file) { opened_.push_back(file); });
    OpenStore();
  }
  void TearDown() override {
    // The hooks capture this fixture, so they have to be removed before it is destroyed.
    SetReportPdfOpener(previous_opener_);
    SetReportViewer(previous_viewer_);
    TQVRptCemPlotExec::SetGravesDialog(previous_dialog_);
    LookupStoreTest::TearDown();
  }

  std::unique_ptr<TQVRptCemPlotExec> NewExec() {
    auto exec = std::make_unique<TQVRptCemPlotExec>(kRunProgressGraveList);
    // Both settings keep the run from waiting for a person, so ViewReport can go straight through
    // to the result.
    exec->SkipFilterForm = true;
    exec->EnableAutoSearch = false;
    EXPECT_TRUE(exec->AssignReportProperties());
    return exec;
  }

  zin::ScopedRecordingDialogs dialogs_;
  TQVRptCemPlotExec::GravesDialog previous_dialog_;
  ReportViewer previous_viewer_;
  ReportPdfOpener previous_opener_;
  std::shared_ptr<TQVReportRunProgress> progress_;
  // Starts as true so that the check for false fails when the viewer was not called at all.
  bool form_open_at_view_ = true;
  bool skip_preview_ = false;
  std::vector<int> copies_;
  std::vector<std::string> opened_;
};

TEST_F(ReportRunProgressTest, TheFormAnimatesWhileCountingCountsTheRowsAndClosesBeforeTheReport) {
  const std::unique_ptr<TQVRptCemPlotExec> exec = NewExec();
  exec->NbrofCopiesToPrint = 3;
  exec->OutputOptions.PrintReportTo = zin::TQVPrintReportTo::ptPrinter;
  std::vector<bool> animating;
  std::vector<std::string> labels;
  // The form must be animating exactly while counting is on: the hook is called with true at the
  // start and false at the end, and the two values are compared at each call.
  exec->OnCounting = [&](bool counting) {
    animating.push_back(progress_->Form()->AnimationRunning());
    EXPECT_EQ(counting, animating.back());
  };
  exec->OnProgress = [&](int, int) {
    labels.push_back(progress_->Form()->findChild<QLabel*>("ProgressLabel")->text().toStdString());
    // Returning true lets the load go on.
    return true;
  };
  // The hooks above are set before the installation and still fire during the run, so installing
  // keeps a caller's own hooks. They use progress_, which has its value from here on, before
  // ViewReport first calls them.
  progress_ = InstallReportRunProgress(*exec);
  ASSERT_NE(progress_, nullptr);

  exec->ViewReport();

  EXPECT_EQ(animating, (std::vector<bool>{true, false}));
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "Reading 0 of 4");
  EXPECT_NE(labels.back(), labels.front());
  EXPECT_FALSE(form_open_at_view_);
  EXPECT_EQ(progress_->Form(), nullptr);
  EXPECT_EQ(copies_, std::vector<int>{3});
  EXPECT_TRUE(skip_preview_);
  EXPECT_EQ(dialogs_->Count(), 0);
}

TEST_F(ReportRunProgressTest, CancelDuringTheLoadShowsNothingAndSaysNothing) {
  const std::unique_ptr<TQVRptCemPlotExec> exec = NewExec();
  exec->OnProgress = [&](int copied, int) {
    // Presses Cancel at the very first step. The hook itself still returns true, so it is the
    // form's button that stops the run.
    if (copied == 0) progress_->Form()->findChild<QPushButton*>("CancelButton")->click();
    return true;
  };
  progress_ = InstallReportRunProgress(*exec);

  exec->ViewReport();

  EXPECT_TRUE(progress_->Cancelled());
  EXPECT_FALSE(exec->ReportFinished);
  // Fewer than the four plots were loaded, so the load really stopped partway and was not merely
  // hidden afterwards.
  EXPECT_LT(exec->ReportTable().RecordCount(), 4u);
  EXPECT_TRUE(copies_.empty());
  EXPECT_EQ(progress_->Form(), nullptr);
  EXPECT_EQ(dialogs_->Count(), 0);
}

TEST_F(ReportRunProgressTest, TheRunnerPutsTheFormOnEveryRunItStarts) {
  // Holding shared pointers keeps the progress objects alive after RunReport has finished with its
  // executor, so their state can be checked.
  std::vector<std::shared_ptr<TQVReportRunProgress>> installed;
  const ReportProgressInstaller previous = SetReportProgressInstaller(
      [&](TQVReportExecutor& exec) { installed.push_back(InstallReportRunProgress(exec)); });
  RegisterGraveReportExecutors();
  RunReport(kRunProgressGraveList, "VIEW", nullptr, false, true);
  // Registering a null factory undoes RegisterGraveReportExecutors, so later tests do not find
  // these executors.
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
  // The installer writes to a local vector and must be gone before that vector is.
  SetReportProgressInstaller(previous);

  ASSERT_EQ(installed.size(), 1u);
  ASSERT_NE(installed.front(), nullptr);
  EXPECT_EQ(installed.front()->Form(), nullptr);
  EXPECT_FALSE(form_open_at_view_);
  EXPECT_EQ(copies_.size(), 1u);
}

TEST_F(ReportRunProgressTest, PdfAndShowWritesANewFileEachRunAndOpensItInsteadOfTheViewer) {
  for (int run = 0; run < 2; ++run) {
    const std::unique_ptr<TQVRptCemPlotExec> exec = NewExec();
    // The grave report takes its output from its options at every load.
    exec->OutputOptions.PrintReportTo = zin::TQVPrintReportTo::ptPDF;
    exec->SkipPreview = true;  // the PDF wins over the printer
    exec->ViewReport();
  }
  EXPECT_TRUE(copies_.empty());
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_NE(opened_[0], opened_[1]);
  for (const std::string& file : opened_) {
    // Position 0 makes this a prefix test: the file lies in the directory for report PDFs.
    EXPECT_EQ(file.rfind(zin::reports::ReportPDFFiles().TempDir(), 0), 0u) << file;
    QFile pdf(QString::fromStdString(file));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file;
    EXPECT_TRUE(pdf.read(5) == "%PDF-") << file;
    pdf.close();
    // The file outlives the run so that it can be opened, so the test deletes it itself.
    pdf.remove();
  }
}

// Stands between the run and its real progress window, and presses the
// window's Cancel as the phase `cancel_in` starts.
class CancellingOutputProgress final : public zin::reports::ReportProgress {
 public:
  CancellingOutputProgress(std::shared_ptr<zin::reports::TZinReportOutputProgress> window,
                           zin::reports::ReportPhase cancel_in)
      : window_(std::move(window)), cancel_in_(cancel_in) {}
  bool Step(zin::reports::ReportPhase phase, std::size_t done, std::size_t total) override {
    phases.push_back(phase);
    // Forwarding the first step makes the window create its dialog, so there is a button to press.
    // The step is then forwarded a second time below, and that call reports the cancellation to
    // the run.
    if (phase == cancel_in_ && done == 0 && window_->Step(phase, done, total)) {
      window_->Dialog()->findChild<QPushButton*>()->click();
      ++clicks;
    }
    return window_->Step(phase, done, total);
  }
  std::vector<zin::reports::ReportPhase> phases;
  int clicks = 0;

 private:
  std::shared_ptr<zin::reports::TZinReportOutputProgress> window_;
  zin::reports::ReportPhase cancel_in_;
};

TEST_F(ReportRunProgressTest, CancelWhileLayingOutOrWritingThePdfShowsNothingAndLeavesNoFile) {
  using zin::reports::ReportPhase;
  for (const ReportPhase phase : {ReportPhase::Layout, ReportPhase::Pdf}) {
    SCOPED_TRACE(static_cast<int>(phase));
    const std::unique_ptr<TQVRptCemPlotExec> exec = NewExec();
    exec->OutputOptions.PrintReportTo = zin::TQVPrintReportTo::ptPDF;
    progress_ = InstallReportRunProgress(*exec);
    // The installation puts the window in OutputProgress. The test keeps hold of it and then swaps
    // in the wrapper, so the swap has to come after the installation.
    auto window =
        std::dynamic_pointer_cast<zin::reports::TZinReportOutputProgress>(exec->OutputProgress);
    ASSERT_NE(window, nullptr);
    // Without a delay the dialog is there from the first step; otherwise a fast run could end
    // before there was a button to press.
    window->SetShowAfter(std::chrono::milliseconds(0));
    auto cancelling = std::make_shared<CancellingOutputProgress>(window, phase);
    exec->OutputProgress = cancelling;
    // The list of files is shared across runs, so only entries from this index on belong to the
    // run below.
    const std::size_t handed_out = zin::reports::ReportPDFFiles().PDFFilesList().size();

    exec->ViewReport();

    EXPECT_EQ(cancelling->clicks, 1);
    // The cancelled phase is the last one reported: after a cancel during layout, writing the PDF
    // does not begin.
    EXPECT_EQ(cancelling->phases.back(), phase);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(copies_.empty());
    EXPECT_EQ(dialogs_->Count(), 0);
    // The window closed with the run.
    EXPECT_EQ(window->Dialog(), nullptr);
    const std::vector<std::string>& files = zin::reports::ReportPDFFiles().PDFFilesList();
    for (std::size_t i = handed_out; i < files.size(); ++i) {
      EXPECT_FALSE(QFile::exists(QString::fromStdString(files[i]))) << files[i];
      // The unfinished file under the .part name must be gone too, not just the final one.
      EXPECT_FALSE(QFile::exists(QString::fromStdString(files[i] + ".part"))) << files[i];
    }
  }
}

}  // namespace
}  // namespace cem::reports
