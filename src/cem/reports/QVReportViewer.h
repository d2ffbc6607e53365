// The desktop's report output: a report runs into the preview window, or,
// when the run skips the preview, straight to the printer through its
// dialog. Install it as the runner's viewer where the desktop starts:
//   cem::reports::SetReportViewer(&cem::reports::ShowReportOutput);
// UI thread only.
#pragma once

#include "commons/reports/ReportLayout.h"

namespace cem::reports {

// The preview's spreadsheet output follows this run's "XLSASTEXT" option
// (XlsConvertsTextToNumbers).
void ShowReportOutput(const zin::reports::LaidOutReport& report, bool skip_preview);

}  // namespace cem::reports
