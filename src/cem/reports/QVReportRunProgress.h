// What a person sees while a report counts and loads its rows: the
// "Please wait..." form, with a moving bar while the count runs on a worker
// thread and then "Reading n of m" while the rows are copied, with Cancel
// throughout. Cancel ends the load; the run then shows nothing. The form
// closes once the load ends, before the report shows. UI thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace cem::reports {

class TQVReportExecutor;
class TQvProgressForm;

class TQVReportRunProgress {
 public:
  TQVReportRunProgress();
  TQVReportRunProgress(const TQVReportRunProgress&) = delete;
  TQVReportRunProgress& operator=(const TQVReportRunProgress&) = delete;
  ~TQVReportRunProgress();

  // Shown while the rows are counted, and hidden afterwards.
  void Counting(bool counting);
  // Runs the count's work on a worker thread under the moving bar; false
  // once Cancel was pressed.
  bool RunCount(const std::function<void(std::stop_token)>& work);
  // One step of the load; false once Cancel was pressed. The form paints
  // and hears Cancel about every 50 ms, not on every step.
  bool Progress(int rows_copied, int record_count);
  // One step of a stage over the rows (the totals): at 0 the window's title
  // becomes `caption` and the bar starts over at 0; the label reads
  // "<caption> <done> of <total>", updated about 200 times in all. False
  // once Cancel was pressed.
  bool Stage(const std::string& caption, int done, int total);
  // Closes the form.
  void Finished();

  // The form while one is open; null otherwise.
  TQvProgressForm* Form() const { return FForm.get(); }
  bool Cancelled() const { return FCancelled; }

 private:
  TQvProgressForm& OpenForm();

  std::unique_ptr<TQvProgressForm> FForm;
  int FShownRows = 0;
  std::chrono::steady_clock::time_point FPaintedAt{};  // the load's last painted step
  bool FCancelled = false;
};

// Hooks a progress of its own to an executor that counts and loads rows
// (`TZinMainCommonExec`, `TQVRptMainCommonExec`), and to every executor a
// progress window for the layout and the PDF writing after the load, closed
// before the report shows; others are left alone. The
// progress lives as long as the executor's hooks; an executor's handlers set
// before still run, after it, and a count runner set before stays. Returns
// the progress, null when not hooked.
std::shared_ptr<TQVReportRunProgress> InstallReportRunProgress(TQVReportExecutor& executor);

}  // namespace cem::reports
