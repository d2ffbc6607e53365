/*
 * Turns the repeated Step calls of a running report into a modal progress dialog. The first call
 * starts a clock, and the dialog is made by the first call that finds the delay over. After that a
 * call either returns at once or repaints and runs the event loop, which is how a click on Cancel
 * gets in.
 */
#include "commons/reports/ZinReportOutputProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

#include "rtl/FormatSettings.h"

namespace zin::reports {

namespace {

constexpr std::chrono::milliseconds kRepaintEvery{50};

std::string UnitOf(ReportPhase phase) {
  switch (phase) {
    case ReportPhase::Layout:
      return "Record";
    case ReportPhase::Pdf:
    case ReportPhase::Print:
      return "Page";
    default:
      return "Row";
  }
}

std::string Count(std::size_t n) { return rtl::FormatFloat("#,0", static_cast<double>(n)); }

}  // namespace

TZinReportOutputProgress::TZinReportOutputProgress(QWidget* owner) : FOwner(owner) {}

TZinReportOutputProgress::~TZinReportOutputProgress() { Close(); }

bool TZinReportOutputProgress::Step(ReportPhase phase, std::size_t done, std::size_t total) {
  if (FCancelled) return false;
  const auto now = std::chrono::steady_clock::now();
  if (!FFirstStepAt) FFirstStepAt = now;
  if (!FDialog && now - *FFirstStepAt < FShowAfter) return true;
  const bool new_phase = !FDialog || phase != FPhase;
  // A new phase, a first step and a last step are drawn whatever the time, so that the bar is seen
  // to start and to fill.
  if (!new_phase && done != 0 && done != total && now - FShownAt < kRepaintEvery) return true;
  if (!FDialog) {
    FDialog = std::make_unique<QProgressDialog>(FOwner);
    FDialog->setObjectName("ReportOutputProgress");
    FDialog->setWindowTitle("Please wait...");
    FDialog->setCancelButtonText("Cancel");
    FDialog->setWindowModality(Qt::ApplicationModal);
    // With either left on, the dialog would reset or hide itself when a phase reaches its maximum.
    FDialog->setAutoReset(false);
    FDialog->setAutoClose(false);
    FDialog->setMinimumDuration(0);
    FDialog->setMinimumWidth(360);
  }
  FPhase = phase;
  FShownAt = now;
  // The bar counts in ints; a longer run is scaled to fit.
  const double scale =
      total > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? 1000.0 / total : 1.0;
  // Both values shrink alike: of 3,000,000,000 rows, 1,500,000,000 done stands at about 500 of
  // 1000.
  FDialog->setMaximum(static_cast<int>(total * scale));
  FDialog->setValue(static_cast<int>(std::min(done, total) * scale));
  std::string text = ReportPhaseText(phase) + "...";
  if (total > 0)
    text += "\n" + UnitOf(phase) + " " + Count(std::min(done + 1, total)) + " of " + Count(total);
  FDialog->setLabelText(QString::fromStdString(text));
  if (!FDialog->isVisible()) FDialog->show();
  QApplication::processEvents();
  FCancelled = FDialog->wasCanceled();
  return !FCancelled;
}

void TZinReportOutputProgress::Close() {
  // Steps after a Close wait out the delay again.
  FFirstStepAt.reset();
  if (!FDialog) return;
  FDialog->hide();
  FDialog.reset();
  QApplication::processEvents();
}

}  // namespace zin::reports
