// The report preview: the laid-out pages (ReportLayout.h) drawn one at a time
// by the painter, with zoom (whole page, page width, 100 %, in and out),
// page navigation, printing through the print dialog with a page range, and
// saving to a PDF, CSV or spreadsheet file. It opens maximised at page width.
// Esc closes it, as its Close button and the window's close box do.
//
// The form borrows the laid-out report, which must outlive it. UI thread only.
#pragma once

#include <QDialog>
#include <memory>

#include "commons/reports/ReportLayout.h"

class QKeyEvent;
class QPrinter;

namespace Ui {
class ZinReportPreviewForm;
}

namespace zin::reports {

class TZinReportPreviewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinReportPreviewForm(const LaidOutReport& report, QWidget* owner = nullptr);
  ~TZinReportPreviewForm() override;

  std::size_t PageCount() const { return FReport.pages.size(); }
  // 0-based.
  std::size_t CurrentPage() const { return FPage; }
  // Past the last page: the last page.
  void GoToPage(std::size_t page);
  void FirstPage() { GoToPage(0); }
  void PriorPage() { GoToPage(FPage > 0 ? FPage - 1 : 0); }
  void NextPage() { GoToPage(FPage + 1); }
  void LastPage() { GoToPage(PageCount() ? PageCount() - 1 : 0); }

  enum class ZoomMode { WholePage, PageWidth, Fixed };
  ZoomMode Zoom() const { return FZoomMode; }
  // The scale of the page on screen, 100 = its real size.
  int ZoomPercent() const { return FZoomPercent; }
  void ZoomWholePage();
  void ZoomPageWidth();
  // Clamped to 10 .. 400 %.
  void ZoomTo(int percent);
  void ZoomIn();
  void ZoomOut();

  // Whether the spreadsheet output turns numbers written as text into numbers.
  void SetSpreadsheetTextToNumbers(bool value) { FTextToNumbers = value; }

  // Prints the pages the printer's range selects: all, "from .. to" or the
  // page on show, under a progress window with Cancel (a cancelled job is
  // aborted). False when the printer cannot be painted on.
  bool PrintTo(QPrinter& printer);
  // Asks the print dialog and prints; a failure is told to the person.
  void Print();
  // Writes the report to a file by its extension: ".csv", ".xlsx", else PDF,
  // under a progress window with Cancel. Throws EReportError when it cannot
  // be written and EReportCancelled when cancelled; either way an earlier
  // file of that name stays as it was.
  void SaveTo(const QString& file_name);
  // Asks for a file name and saves; a failure is told to the person.
  void SaveAs();

 protected:
  // A page fitted to the window follows the page area's size.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc closes the window rather than only hiding it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPage();
  int FitPercent(bool whole_page) const;

  const LaidOutReport& FReport;
  std::size_t FPage = 0;
  ZoomMode FZoomMode = ZoomMode::PageWidth;
  int FZoomPercent = 100;
  bool FTextToNumbers = true;
  std::unique_ptr<Ui::ZinReportPreviewForm> FUi;
};

// Shows the report in a modal preview; returns when it closes.
void PreviewReport(const LaidOutReport& report, bool spreadsheet_text_to_numbers = true,
                   QWidget* owner = nullptr);

// Prints the report through the print dialog without a preview; false when
// the person cancelled. A failure is told to the person.
bool PrintReportWithDialog(const LaidOutReport& report, QWidget* owner = nullptr);

}  // namespace zin::reports
