#include "cem/reports/QVReportViewer.h"

#include <QApplication>

#include "cem/reports/QVRptReportUtils.h"
#include "commons/reports/ZinReportPreviewFrm.h"

namespace cem::reports {

void ShowReportOutput(const zin::reports::LaidOutReport& report, bool skip_preview) {
  QWidget* owner = QApplication::activeWindow();
  if (skip_preview) {
    zin::reports::PrintReportWithDialog(report, owner);
    return;
  }
  zin::reports::PreviewReport(report, XlsConvertsTextToNumbers(), owner);
}

}  // namespace cem::reports
