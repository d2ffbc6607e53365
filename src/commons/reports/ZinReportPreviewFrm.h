// The report preview: the laid-out pages (ReportLayout.h) drawn one at a time
// by the painter, with zoom (whole page, page width, 100 %, in and out),
// page navigation, printing through the print dialog with a page range, and
// saving to a PDF, CSV or spreadsheet file. It opens maximised at page width.
// Esc closes it, as its Close button and the window's close box do.
//
// What a run allows besides (PreviewOptions): searching the pages' text
// (every match highlighted on its page, Next and Previous moving through
// them), an outline of pages and group headers to jump to, sending the
// report by e-mail as a PDF, and asking for new criteria, which redoes the
// report in place.
//
// The form borrows the laid-out report, which must outlive it; pages redone
// with new criteria it owns. UI thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/reports/ReportLayout.h"
#include "commons/reports/ReportNavigation.h"

class QKeyEvent;
class QPrinter;
class QTreeWidgetItem;

namespace Ui {
class ZinReportPreviewForm;
}

namespace zin::reports {

class ReportMailer;

// A report laid out anew, with the model its pages point into.
struct RedoneReport {
  std::unique_ptr<Report> model;
  LaidOutReport pages;
};

struct PreviewOptions {
  // The report's title: the mail's subject and the attachment's name; the
  // template's name when empty.
  std::string title;
  bool spreadsheet_text_to_numbers = true;
  // The search box and its buttons.
  bool text_search = true;
  // Whether the outline shows when the preview opens; its button shows and
  // hides it either way.
  bool outline = false;
  // "New Criteria...": asks for the criteria again and lays the report out
  // anew; nothing when the person cancelled or nothing matched, and the
  // pages on show stay. Null hides the button.
  std::function<std::optional<RedoneReport>()> new_criteria;
  // "E-mail...": null hides the button.
  std::shared_ptr<ReportMailer> mailer;
};

class TZinReportPreviewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinReportPreviewForm(const LaidOutReport& report, QWidget* owner = nullptr);
  TZinReportPreviewForm(const LaidOutReport& report, PreviewOptions options,
                        QWidget* owner = nullptr);
  ~TZinReportPreviewForm() override;

  // The pages on show: the report given, or the last redone one.
  const LaidOutReport& Pages() const { return *FReport; }
  std::size_t PageCount() const { return FReport->pages.size(); }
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

  // The borrowed report was replaced in place (an editor laid it out again):
  // shows it anew at the same zoom, on the same page while it still exists.
  void ReportChanged();
  // Shown inside another window: no Close button, and Esc is left to that
  // window.
  void SetEmbedded();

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

  // Moves to the next (or previous) placed text holding the search box's
  // text, round past the end, and shows its page; a changed text starts at
  // the page on show. The matches of the page on show are highlighted.
  void FindNext(bool forward = true);
  const std::vector<TextMatch>& Matches() const { return FMatches; }
  // The match moved to last; nullopt when none.
  std::optional<std::size_t> CurrentMatch() const { return FMatch; }
  // Shows the e-mail dialog and sends the report as a PDF; a failure is
  // told to the person.
  void EmailReport();
  // Asks for new criteria and shows the redone report from its first page.
  void NewCriteria();

 protected:
  // A page fitted to the window follows the page area's size.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc closes the window rather than only hiding it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPage();
  void ShowReport();
  void FillOutline();
  void ShowOutline(bool shown);
  void OutlineItemChosen(QTreeWidgetItem* item);
  void HighlightMatches(QImage& image, int dpi) const;
  void ClearSearch();
  int FitPercent(bool whole_page) const;
  std::string Title() const;

  const LaidOutReport* FReport;
  PreviewOptions FOptions;
  std::optional<RedoneReport> FRedone;
  std::vector<TextMatch> FMatches;
  std::optional<std::size_t> FMatch;
  QString FFindText;
  std::size_t FPage = 0;
  ZoomMode FZoomMode = ZoomMode::PageWidth;
  int FZoomPercent = 100;
  bool FTextToNumbers = true;
  bool FEmbedded = false;
  std::unique_ptr<Ui::ZinReportPreviewForm> FUi;
};

// Shows the report in a modal preview; returns when it closes.
void PreviewReport(const LaidOutReport& report, bool spreadsheet_text_to_numbers = true,
                   QWidget* owner = nullptr);
void PreviewReport(const LaidOutReport& report, PreviewOptions options, QWidget* owner = nullptr);

// Prints the report through the print dialog without a preview; false when
// the person cancelled. A failure is told to the person.
bool PrintReportWithDialog(const LaidOutReport& report, QWidget* owner = nullptr);

// Prints a report as it is laid out, as WritePdfAsLaidOut writes one:
// `lay_out` runs the layout with the sink it is handed (LayoutOptions::sink);
// the printer is asked for `copies`.
// The pages pass through a PageSpool, so "Page n of m" prints and memory
// stays flat in pages; once the last is laid out `laid_out` runs (a layout's
// progress closes), the print dialog asks with the page count known, and the
// pages the printer's range selects go to the printer one at a time under a
// progress window with Cancel, each dropped once painted. False when the
// person cancelled the dialog (nothing printed); a printer that fails is
// told to the person, as PrintReportWithDialog tells it. Throws what
// `lay_out` throws; nothing was printed then.
bool PrintReportAsLaidOut(const std::function<void(PageSink& sink)>& lay_out, int copies = 1,
                          const std::function<void()>& laid_out = {}, QWidget* owner = nullptr);

// What the print roads above ask for the printer, its page range (of
// `pages`) and copies: false when the person cancelled. The default is the
// print dialog; a caller with nobody to answer it (a test printing to a
// file) installs its own, and an empty function restores the dialog.
// Returns the one it replaced.
using PrinterQuestion = std::function<bool(QPrinter& printer, std::size_t pages, QWidget* owner)>;
PrinterQuestion SetPrinterQuestion(PrinterQuestion question);

}  // namespace zin::reports
