/*
 * Shows one progress form through the count, the load and the stages of a run, and hooks it to an
 * executor's callbacks. The form is created on first need and dropped by Finished; the cancel flag
 * outlives it, so the outcome can still be asked afterwards. Each hook wraps the handler that was
 * there before.
 */
#include "cem/reports/QVReportRunProgress.h"

#include <QApplication>
#include <algorithm>

#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "cem/reports/QvProgressFrm.h"
#include "commons/reports/ZinReportOutputProgress.h"

namespace cem::reports {

namespace {

constexpr std::chrono::milliseconds kPaintEvery{50};

}  // namespace

TQVReportRunProgress::TQVReportRunProgress() = default;

// Covers a run that ended without its load-finished hook; after a normal end there is no form and
// Finished returns at once.
TQVReportRunProgress::~TQVReportRunProgress() { Finished(); }

TQvProgressForm& TQVReportRunProgress::OpenForm() {
  if (!FForm) {
    FForm = std::make_unique<TQvProgressForm>();
    // The rest of the program waits for the run; only Cancel is taken.
    FForm->setWindowModality(Qt::ApplicationModal);
    FForm->show();
  }
  return *FForm;
}

void TQVReportRunProgress::Counting(bool counting) {
  TQvProgressForm& form = OpenForm();
  if (counting) {
    form.StartAniThread("Calculating number of records...");
    form.repaint();
    QApplication::processEvents();
  } else {
    // Only the animation stops here; the form is kept for the load that follows.
    form.TerminateAniThread();
  }
}

bool TQVReportRunProgress::RunCount(const std::function<void(std::stop_token)>& work) {
  const bool completed =
      OpenForm().RunWhileAnimating("Calculating number of records...", work, true);
  FCancelled = !completed;
  return completed;
}

bool TQVReportRunProgress::Progress(int rows_copied, int record_count) {
  TQvProgressForm& form = OpenForm();
  if (rows_copied == 0) {
    // A new load: the bar starts over and Cancel is offered again.
    form.setWindowTitle("Please wait...");
    form.SetProgressMax(record_count);
    form.SetShowCancel(true);
    FShownRows = 0;
    FCancelled = false;
  }
  // A load steps about 200 times however long it runs; painting the form on
  // each step of a short one costs more than copying its rows.
  const auto now = std::chrono::steady_clock::now();
  if (rows_copied == 0 || now - FPaintedAt >= kPaintEvery) {
    // The form is given the rows since the last step, not the total: after 100 rows, a call with
    // 150 passes 50.
    form.UpdateStatus("Reading", rows_copied - FShownRows);
    FPaintedAt = now;
  } else {
    // The count still moves on unpainted steps, so FShownRows can be updated every time without
    // losing rows.
    form.SetStatus("Reading", rows_copied - FShownRows);
  }
  FShownRows = rows_copied;
  FCancelled = FCancelled || form.CancelRequested();
  return !FCancelled;
}

bool TQVReportRunProgress::Stage(const std::string& caption, int done, int total) {
  TQvProgressForm& form = OpenForm();
  if (done == 0) {
    form.setWindowTitle(QString::fromStdString(caption));
    form.SetProgressMax(total);
    FShownRows = 0;
  }
  // For 1000 rows the step is 5, so updates come at 0, 5, 10 and so on. Below 200 rows the
  // division gives 0 and max raises it to 1, which also keeps the modulo valid.
  const int step = std::max(1, total / 200);
  if (done == 0 || done >= total || done % step == 0) {
    form.UpdateStatus(caption, done - FShownRows);
    FShownRows = done;
    // Unlike Progress, a stage starting at 0 does not clear the flag, so an earlier Cancel still
    // stops it.
    FCancelled = FCancelled || form.CancelRequested();
  }
  return !FCancelled;
}

void TQVReportRunProgress::Finished() {
  if (!FForm) return;
  FForm->TerminateAniThread();
  FForm->hide();
  FForm.reset();
  QApplication::processEvents();
}

std::shared_ptr<TQVReportRunProgress> InstallReportRunProgress(TQVReportExecutor& executor) {
  if (!executor.OutputProgress) {
    auto output = std::make_shared<zin::reports::TZinReportOutputProgress>();
    executor.OutputProgress = output;
    // The capture copies the old handler before the assignment replaces it, so the new one can
    // call it.
    executor.OnOutputReady = [output, before = executor.OnOutputReady] {
      output->Close();
      if (before) before();
    };
  }
  auto* loader = dynamic_cast<TZinMainCommonExec*>(&executor);
  if (loader == nullptr) return nullptr;
  auto progress = std::make_shared<TQVReportRunProgress>();
  loader->OnStageProgress = [progress, before = loader->OnStageProgress](const std::string& caption,
                                                                         int done, int total) {
    // Called into a local first, so the form advances even when the earlier handler returns false;
    // either one can stop the run.
    const bool go_on = progress->Stage(caption, done, total);
    return (before ? before(caption, done, total) : true) && go_on;
  };
  loader->OnProgress = [progress, before = loader->OnProgress](int copied, int count) {
    const bool go_on = progress->Progress(copied, count);
    return (before ? before(copied, count) : true) && go_on;
  };
  if (auto* counter = dynamic_cast<TQVRptMainCommonExec*>(&executor)) {
    counter->OnCounting = [progress, before = counter->OnCounting](bool counting) {
      progress->Counting(counting);
      if (before) before(counting);
    };
    if (!counter->OnRunCount) {
      counter->OnRunCount = [progress](const TQVRptMainCommonExec::CountWork& work) {
        return progress->RunCount(work);
      };
    }
  }
  executor.OnLoadFinished = [progress, before = executor.OnLoadFinished] {
    // The form closes before the earlier handler runs, so a modal form is not left over whatever
    // that handler shows.
    progress->Finished();
    if (before) before();
  };
  return progress;
}

}  // namespace cem::reports
