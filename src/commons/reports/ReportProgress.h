// How a long report run tells what it is doing and hears a cancel: the layout
// steps once per record of the main pipeline, the PDF writer and printing once
// per page, the CSV and spreadsheet writers once per row. The receiver (a
// progress window, a test) answers false to stop the run; the engine then
// raises EReportCancelled, a silent abort, from inside the phase, and leaves
// no file behind (an earlier file of the same name stays as it was).
// Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <string>

#include "rtl/Exceptions.h"

namespace zin::reports {

enum class ReportPhase { Layout, Pdf, Print, Csv, Spreadsheet };

// The words a progress window shows for a phase: "Laying out the report",
// "Writing the PDF file", "Printing", "Writing the CSV file", "Writing the
// spreadsheet".
std::string ReportPhaseText(ReportPhase phase);

// The person cancelled the run while it laid out or wrote the report.
class EReportCancelled : public rtl::EAbort {
 public:
  using EAbort::EAbort;
  const char* ClassName() const noexcept override { return "EReportCancelled"; }
};

class ReportProgress {
 public:
  ReportProgress() = default;
  ReportProgress(const ReportProgress&) = delete;
  ReportProgress& operator=(const ReportProgress&) = delete;
  virtual ~ReportProgress();

  // `done` of `total` units of the phase (0 of total as it starts; total 0
  // when unknown). False asks the run to stop. Called often: a receiver that
  // repaints keeps its own pace.
  virtual bool Step(ReportPhase phase, std::size_t done, std::size_t total) = 0;
};

// Steps `progress` (nothing when null); raises EReportCancelled when it
// answers false.
void StepReport(ReportProgress* progress, ReportPhase phase, std::size_t done, std::size_t total);

}  // namespace zin::reports
