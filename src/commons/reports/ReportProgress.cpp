/*
 * Turns a receiver's refusal to continue into an exception that unwinds the running phase, its
 * message ending in that phase's words.
 */
#include "commons/reports/ReportProgress.h"

namespace zin::reports {

ReportProgress::~ReportProgress() = default;

std::string ReportPhaseText(ReportPhase phase) {
  switch (phase) {
    case ReportPhase::Layout:
      return "Laying out the report";
    case ReportPhase::Pdf:
      return "Writing the PDF file";
    case ReportPhase::Print:
      return "Printing";
    case ReportPhase::Csv:
      return "Writing the CSV file";
    case ReportPhase::Spreadsheet:
      return "Writing the spreadsheet";
  }
  // Reached only by a value outside the enumerators, as each has its case above.
  return {};
}

void StepReport(ReportProgress* progress, ReportPhase phase, std::size_t done, std::size_t total) {
  // Without a receiver the short circuit skips Step, so such a run cannot be cancelled here.
  if (progress != nullptr && !progress->Step(phase, done, total)) {
    throw EReportCancelled("The report was cancelled: " + ReportPhaseText(phase));
  }
}

}  // namespace zin::reports
