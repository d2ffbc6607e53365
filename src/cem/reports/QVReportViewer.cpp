/*
 * Sends a laid-out report either straight to the print dialog or to the preview, owned by the
 * active window.
 */
#include "cem/reports/QVReportViewer.h"

#include <QApplication>

#include "cem/reports/QVReportMailer.h"
#include "commons/reports/ZinReportPreviewFrm.h"

namespace cem::reports {

void ShowReportPresentation(const zin::reports::LaidOutReport& report,
                            const ReportShowing& showing) {
  QWidget* owner = QApplication::activeWindow();
  if (showing.skip_preview) {
    zin::reports::PrintReportWithDialog(report, owner);
    return;
  }
  // A copy, since showing is const; without enable_email, a mailer already set in the caller's
  // options is kept.
  zin::reports::PreviewOptions options = showing.preview;
  options.spreadsheet_text_to_numbers = XlsConvertsTextToNumbers();
  if (showing.enable_email) options.mailer = std::make_shared<TQVReportMailer>();
  zin::reports::PreviewReport(report, std::move(options), owner);
}

}  // namespace cem::reports
