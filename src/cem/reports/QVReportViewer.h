// The desktop's report output: a report runs into the preview window, or,
// when the run skips the preview, straight to the printer through its
// dialog. Install it as the runner's presenter where the desktop starts:
//   cem::reports::SetReportPresenter(&cem::reports::ShowReportPresentation);
// UI thread only.
#pragma once

#include "cem/reports/QVRptReportUtils.h"
#include "commons/reports/ReportLayout.h"

namespace cem::reports {

// The preview offers what the run allows; its spreadsheet output follows
// this run's "XLSASTEXT" option (XlsConvertsTextToNumbers), and e-mail goes
// through the user's report e-mail settings (TQVReportMailer).
void ShowReportPresentation(const zin::reports::LaidOutReport& report,
                            const ReportShowing& showing);

}  // namespace cem::reports
