// The window a person watches while a report is laid out, written to a PDF,
// CSV or spreadsheet file, or printed: what is being done, "Page 1,500 of
// 20,000", a bar and Cancel. It opens once the work has gone on for a third
// of a second (a short report shows no window), keeps the program's other
// windows waiting, and repaints and lets pending events run about every
// 50 ms, so Cancel is heard within a record or a page. Once cancelled it
// answers false to every further step. UI thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "commons/reports/ReportProgress.h"

class QProgressDialog;
class QWidget;

namespace zin::reports {

class TZinReportOutputProgress final : public ReportProgress {
 public:
  explicit TZinReportOutputProgress(QWidget* owner = nullptr);
  ~TZinReportOutputProgress() override;

  static constexpr std::chrono::milliseconds kShowAfter{330};

  bool Step(ReportPhase phase, std::size_t done, std::size_t total) override;
  // How long the work goes on before the window opens.
  void SetShowAfter(std::chrono::milliseconds delay) { FShowAfter = delay; }
  // Hides the window; the next step opens it again.
  void Close();
  bool Cancelled() const { return FCancelled; }
  // The window while it is open; null otherwise.
  QProgressDialog* Dialog() const { return FDialog.get(); }

 private:
  QWidget* FOwner;
  std::unique_ptr<QProgressDialog> FDialog;
  std::chrono::milliseconds FShowAfter = kShowAfter;
  std::optional<std::chrono::steady_clock::time_point> FFirstStepAt;
  std::chrono::steady_clock::time_point FShownAt{};
  ReportPhase FPhase = ReportPhase::Layout;
  bool FCancelled = false;
};

}  // namespace zin::reports
