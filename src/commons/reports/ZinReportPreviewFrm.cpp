#include "commons/reports/ZinReportPreviewFrm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "commons/reports/CsvWriter.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/XlsxWriter.h"
#include "commons/reports/ZinReportOutputProgress.h"
#include "commons/ui/ZinDialogs.h"
#include "ui_ZinReportPreviewFrm.h"

namespace zin::reports {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;
// The steps of Zoom In and Zoom Out.
constexpr std::array kZoomSteps{10, 25, 50, 75, 100, 125, 150, 200, 300, 400};
// Room around the page inside the scroll area, in pixels.
constexpr int kPageMargin = 24;

void TellPrintFailure() {
  ShowMessageDialog("The report could not be printed.", TMsgDlgType::mtError,
                    TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

// Prints the range the printer carries, 1-based, clamped to the report,
// with a progress window and Cancel. A cancelled job is aborted and counts
// as done: nothing is to be told.
bool PrintRange(const LaidOutReport& report, QPrinter& printer, std::size_t current,
                QWidget* owner) {
  TZinReportOutputProgress progress(owner);
  try {
    if (report.pages.empty()) return PaintAllPages(report, printer, &progress);
    const std::size_t last = report.pages.size() - 1;
    switch (printer.printRange()) {
      case QPrinter::PageRange: {
        const std::size_t from = static_cast<std::size_t>(std::max(printer.fromPage(), 1)) - 1;
        const std::size_t to = static_cast<std::size_t>(std::max(printer.toPage(), 1)) - 1;
        if (from > last || to < from) return false;
        return PaintPages(report, printer, from, std::min(to, last), &progress);
      }
      case QPrinter::CurrentPage:
        return PaintPages(report, printer, std::min(current, last), std::min(current, last),
                          &progress);
      default:
        return PaintAllPages(report, printer, &progress);
    }
  } catch (const EReportCancelled&) {
    return true;
  }
}

// The print dialog offers the page range and the page on show.
bool AskPrinter(QPrinter& printer, std::size_t pages, QWidget* owner) {
  QPrintDialog dialog(&printer, owner);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintCurrentPage);
  dialog.setMinMax(1, static_cast<int>(std::max<std::size_t>(pages, 1)));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

TZinReportPreviewForm::TZinReportPreviewForm(const LaidOutReport& report, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      FReport(report),
      FUi(std::make_unique<Ui::ZinReportPreviewForm>()) {
  FUi->setupUi(this);
  FUi->edtPageNo->setMaximum(static_cast<int>(std::max<std::size_t>(PageCount(), 1)));
  FUi->lblPageCount->setText(QString("of %1").arg(PageCount()));
  connect(FUi->btnPrint, &QToolButton::clicked, this, [this] { Print(); });
  connect(FUi->btnSaveAs, &QToolButton::clicked, this, [this] { SaveAs(); });
  connect(FUi->btnWholePage, &QToolButton::clicked, this, [this] { ZoomWholePage(); });
  connect(FUi->btnPageWidth, &QToolButton::clicked, this, [this] { ZoomPageWidth(); });
  connect(FUi->btnZoom100, &QToolButton::clicked, this, [this] { ZoomTo(100); });
  connect(FUi->btnZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
  connect(FUi->btnZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
  connect(FUi->btnFirst, &QToolButton::clicked, this, [this] { FirstPage(); });
  connect(FUi->btnPrior, &QToolButton::clicked, this, [this] { PriorPage(); });
  connect(FUi->btnNext, &QToolButton::clicked, this, [this] { NextPage(); });
  connect(FUi->btnLast, &QToolButton::clicked, this, [this] { LastPage(); });
  connect(FUi->btnClose, &QToolButton::clicked, this, &QWidget::close);
  connect(FUi->edtPageNo, &QSpinBox::valueChanged, this,
          [this](int page) { GoToPage(static_cast<std::size_t>(std::max(page, 1)) - 1); });
  FUi->scrPage->viewport()->installEventFilter(this);
  ZoomPageWidth();
}

TZinReportPreviewForm::~TZinReportPreviewForm() = default;

void TZinReportPreviewForm::GoToPage(std::size_t page) {
  FPage = PageCount() ? std::min(page, PageCount() - 1) : 0;
  ShowPage();
}

int TZinReportPreviewForm::FitPercent(bool whole_page) const {
  // Measured without the scroll bars, and at page width with room for the
  // vertical one, so that a scroll bar coming or going does not change the
  // fit and the page does not flicker between two sizes.
  QSize room = FUi->scrPage->maximumViewportSize() - QSize(kPageMargin, kPageMargin);
  if (!whole_page) room.rwidth() -= FUi->scrPage->verticalScrollBar()->sizeHint().width();
  const double dots_per_mm = logicalDpiX() / kMmPerInch;
  const double by_width = room.width() / (FReport.page.width * dots_per_mm);
  const double by_height = room.height() / (FReport.page.height * dots_per_mm);
  const double scale = whole_page ? std::min(by_width, by_height) : by_width;
  return std::clamp(static_cast<int>(scale * 100), kMinZoom, kMaxZoom);
}

void TZinReportPreviewForm::ZoomWholePage() {
  FZoomMode = ZoomMode::WholePage;
  ShowPage();
}

void TZinReportPreviewForm::ZoomPageWidth() {
  FZoomMode = ZoomMode::PageWidth;
  ShowPage();
}

void TZinReportPreviewForm::ZoomTo(int percent) {
  FZoomMode = ZoomMode::Fixed;
  FZoomPercent = std::clamp(percent, kMinZoom, kMaxZoom);
  ShowPage();
}

void TZinReportPreviewForm::ZoomIn() {
  const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), FZoomPercent);
  ZoomTo(next == kZoomSteps.end() ? kMaxZoom : *next);
}

void TZinReportPreviewForm::ZoomOut() {
  const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), FZoomPercent);
  ZoomTo(below == kZoomSteps.begin() ? kMinZoom : *(below - 1));
}

bool TZinReportPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FUi->scrPage->viewport() && event->type() == QEvent::Resize &&
      FZoomMode != ZoomMode::Fixed) {
    ShowPage();
  }
  return QDialog::eventFilter(watched, event);
}

void TZinReportPreviewForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TZinReportPreviewForm::ShowPage() {
  if (FZoomMode != ZoomMode::Fixed) FZoomPercent = FitPercent(FZoomMode == ZoomMode::WholePage);
  FUi->lblZoom->setText(QString("%1%").arg(FZoomPercent));
  {
    const QSignalBlocker quiet(FUi->edtPageNo);
    FUi->edtPageNo->setValue(static_cast<int>(FPage) + 1);
  }
  const bool has_pages = PageCount() > 0;
  FUi->btnFirst->setEnabled(has_pages && FPage > 0);
  FUi->btnPrior->setEnabled(has_pages && FPage > 0);
  FUi->btnNext->setEnabled(has_pages && FPage + 1 < PageCount());
  FUi->btnLast->setEnabled(has_pages && FPage + 1 < PageCount());
  if (!has_pages) {
    FUi->imgPage->clear();
    return;
  }
  // Drawn at the screen's own pixel density, so that text stays sharp.
  const double ratio = devicePixelRatioF();
  const int dpi = std::max(1, static_cast<int>(logicalDpiX() * FZoomPercent / 100.0 * ratio));
  QImage image = RenderPage(FReport, FPage, dpi);
  image.setDevicePixelRatio(ratio);
  FUi->imgPage->setPixmap(QPixmap::fromImage(image));
}

bool TZinReportPreviewForm::PrintTo(QPrinter& printer) {
  return PrintRange(FReport, printer, FPage, this);
}

void TZinReportPreviewForm::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(FReport.report ? FReport.report->name : "Report"));
  printer.setCopyCount(std::max(1, FReport.copies));
  if (!AskPrinter(printer, PageCount(), this)) return;
  if (!PrintTo(printer)) TellPrintFailure();
}

void TZinReportPreviewForm::SaveTo(const QString& file_name) {
  TZinReportOutputProgress progress(this);
  const QString lower = file_name.toLower();
  if (lower.endsWith(".csv")) {
    WriteCsvFile(file_name.toStdString(), ReportCsv(FReport, &progress));
  } else if (lower.endsWith(".xlsx")) {
    WriteReportXlsx(FReport, file_name.toStdString(), FTextToNumbers, &progress);
  } else {
    WritePdf(FReport, file_name, &progress);
  }
}

void TZinReportPreviewForm::SaveAs() {
  const std::optional<std::string> chosen = InstalledDialogService().SaveFileName(
      {"Save Report", "",
       "Portable Document Format Files (PDF) (*.pdf);;CSV Files (*.csv);;Excel Files (*.xlsx)"});
  if (!chosen || chosen->empty()) return;
  QString file_name = QString::fromStdString(*chosen);
  const QString lower = file_name.toLower();
  if (!lower.endsWith(".pdf") && !lower.endsWith(".csv") && !lower.endsWith(".xlsx")) {
    file_name += ".pdf";
  }
  try {
    SaveTo(file_name);
  } catch (const EReportCancelled&) {
    // Cancelled: no file was written, and nothing is to be told.
  } catch (const EReportError& e) {
    ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  }
}

void PreviewReport(const LaidOutReport& report, bool spreadsheet_text_to_numbers, QWidget* owner) {
  TZinReportPreviewForm form(report, owner);
  form.SetSpreadsheetTextToNumbers(spreadsheet_text_to_numbers);
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  form.exec();
}

bool PrintReportWithDialog(const LaidOutReport& report, QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(report.report ? report.report->name : "Report"));
  printer.setCopyCount(std::max(1, report.copies));
  if (!AskPrinter(printer, report.pages.size(), owner)) return false;
  if (!PrintRange(report, printer, 0, owner)) TellPrintFailure();
  return true;
}

}  // namespace zin::reports
