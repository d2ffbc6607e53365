/*
 * Shows a laid-out report in a window and sends its pages to a printer, a file or a mail. Changes
 * of page, zoom, search or content end in ShowPage, which works out a fitted zoom, sets the page
 * controls and draws the current page as one image with the search matches on top. FReport is what
 * all of this reads; it starts at the caller's report and moves to one the form owns after new
 * criteria. A complete report is printed by PrintRange, while PrinterPageSink prints pages handed
 * on one by one from a spool.
 */
#include "commons/reports/ZinReportPreviewFrm.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <array>

#include "commons/reports/CsvWriter.h"
#include "commons/reports/PageSpool.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/XlsxWriter.h"
#include "commons/reports/ZinReportEmailFrm.h"
#include "commons/reports/ZinReportOutputProgress.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinForms.h"
#include "rtl/Exceptions.h"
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
// The outline panel's width when it opens, in pixels.
constexpr int kOutlineWidth = 220;
// Every match on the page, and the one moved to, drawn over the text.
const QColor kMatchColor(255, 230, 0, 90);
const QColor kCurrentMatchColor(255, 140, 0, 140);

// A file name made of the title: characters a file system may refuse
// become "_".
QString AttachmentName(const std::string& title) {
  // "Sales 3/4" becomes "Sales 3_4.pdf", and a title that is blank after trimming becomes
  // "Report.pdf".
  QString name = QString::fromStdString(title).trimmed();
  for (QChar& c : name)
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = '_';
  return (name.isEmpty() ? QStringLiteral("Report") : name) + ".pdf";
}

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
    // An empty report has no last index to clamp to, so it is dealt with before the subtraction
    // below.
    if (report.pages.empty()) return PaintAllPages(report, printer, &progress);
    const std::size_t last = report.pages.size() - 1;
    switch (printer.printRange()) {
      case QPrinter::PageRange: {
        // The printer counts pages from 1, and a 0 is taken as 1. Of 10 pages, "3 to 99" becomes
        // the indexes 2 and 98, the latter cut to 9. "12 to 15" starts at 11, past the last index,
        // and gives false, which Print and PrintReportWithDialog tell as a failure.
        const std::size_t from = static_cast<std::size_t>(std::max(printer.fromPage(), 1)) - 1;
        const std::size_t to = static_cast<std::size_t>(std::max(printer.toPage(), 1)) - 1;
        if (from > last || to < from) return false;
        return PaintPages(report, printer, from, std::min(to, last), &progress);
      }
      case QPrinter::CurrentPage:
        // The preview passes its page on show, PrintReportWithDialog passes 0, so without a
        // preview the current page is the first.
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
bool AskPrinterDialog(QPrinter& printer, std::size_t pages, QWidget* owner) {
  QPrintDialog dialog(&printer, owner);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintCurrentPage);
  dialog.setMinMax(1, static_cast<int>(std::max<std::size_t>(pages, 1)));
  return dialog.exec() == QDialog::Accepted;
}

// Holds the installed question in a static made on first use. While it is empty, AskPrinter falls
// back to the print dialog.
PrinterQuestion& InstalledPrinterQuestion() {
  static PrinterQuestion question;
  return question;
}

bool AskPrinter(QPrinter& printer, std::size_t pages, QWidget* owner) {
  const PrinterQuestion& question = InstalledPrinterQuestion();
  return question ? question(printer, pages, owner) : AskPrinterDialog(printer, pages, owner);
}

// Paints the pages of a spooled report that the printer's range selects, as
// the spool hands them on: the print dialog is asked at Begin, once the page
// count is known, and each page goes to the printer and is dropped. A range
// that selects no page prints nothing; a cancel aborts the job and lets the
// rest of the pages pass unpainted.
class PrinterPageSink final : public PageSink {
 public:
  PrinterPageSink(QPrinter& printer, int copies, std::function<void()> laid_out, QWidget* owner)
      : printer_(printer), copies_(copies), laid_out_(std::move(laid_out)), owner_(owner) {}

  void Begin(const LaidOutReport& report, std::size_t page_count) override {
    // Runs ahead of the question, so that a progress window of the layout can be closed before the
    // print dialog opens.
    if (laid_out_) laid_out_();
    printer_.setDocName(QString::fromStdString(report.report ? report.report->name : "Report"));
    printer_.setCopyCount(std::max(1, copies_));
    // Returning here leaves device_ null, and that is what makes Take and End do nothing for the
    // pages still to come.
    if (!AskPrinter(printer_, page_count, owner_)) return;
    accepted_ = true;
    if (page_count > 0) {
      const std::size_t last = page_count - 1;
      first_ = 0;
      last_ = last;
      // Of 20 pages, "5 to 8" gives first_ 4 and last_ 7, and the device is told of 4 pages. "25
      // to 30" gives 24 and 19, so no device is made, Printed stays false and the caller tells a
      // failure.
      if (printer_.printRange() == QPrinter::PageRange) {
        first_ = static_cast<std::size_t>(std::max(printer_.fromPage(), 1)) - 1;
        last_ = std::min(static_cast<std::size_t>(std::max(printer_.toPage(), 1)) - 1, last);
        if (first_ > last || last_ < first_) return;  // no page to print: a failure
      } else if (printer_.printRange() == QPrinter::CurrentPage) {
        last_ = 0;  // without a preview the page on show is the first
      }
    }
    progress_ = std::make_unique<TZinReportOutputProgress>(owner_);
    device_ = std::make_unique<DevicePageSink>(printer_, progress_.get());
    // For an empty report first_ and last_ are both 0 and the sum would come to 1, so the page
    // count decides. End counts in the same way.
    device_->Begin(report, page_count > 0 ? last_ - first_ + 1 : 0);
  }

  void Take(LaidOutPage& page, std::size_t index) override {
    if (!device_ || cancelled_ || index < first_ || index > last_) return;
    // The cancel must not leave Take: it would pass up through the spool and out of
    // PrintReportAsLaidOut. With cancelled_ set, later pages fall through at the test above.
    try {
      // Pages are renumbered from the start of the range: with first_ at 4, index 6 goes out as 2.
      device_->Take(page, index - first_);
    } catch (const EReportCancelled&) {
      // The job is aborted; a cancel is no failure to tell.
      cancelled_ = true;
    }
  }

  void End(std::size_t page_count) override {
    if (!device_ || cancelled_) return;
    device_->End(page_count > 0 ? last_ - first_ + 1 : 0);
    finished_ = device_->Finished();
  }

  // Whether the dialog was answered OK.
  bool Accepted() const { return accepted_; }
  // Printed well, or cancelled while printing.
  bool Printed() const { return cancelled_ || finished_; }

 private:
  QPrinter& printer_;
  int copies_;
  std::function<void()> laid_out_;
  QWidget* owner_;
  // Declared ahead of device_, which is given a pointer to it. Members are destroyed in reverse
  // order, so the device goes first.
  std::unique_ptr<TZinReportOutputProgress> progress_;
  std::unique_ptr<DevicePageSink> device_;
  std::size_t first_ = 0, last_ = 0;
  bool accepted_ = false, cancelled_ = false, finished_ = false;
};

}  // namespace

TZinReportPreviewForm::TZinReportPreviewForm(const LaidOutReport& report, QWidget* owner)
    : TZinReportPreviewForm(report, PreviewOptions{}, owner) {}

// Keeps the report's address and makes no copy. FTextToNumbers reads the member FOptions because
// `options` has been moved from by then; this needs FOptions to stay declared before it.
TZinReportPreviewForm::TZinReportPreviewForm(const LaidOutReport& report, PreviewOptions options,
                                             QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      FReport(&report),
      FOptions(std::move(options)),
      FTextToNumbers(FOptions.spreadsheet_text_to_numbers),
      FUi(std::make_unique<Ui::ZinReportPreviewForm>()) {
  FUi->setupUi(this);
  connect(FUi->btnPrint, &QToolButton::clicked, this, [this] { Print(); });
  connect(FUi->btnSaveAs, &QToolButton::clicked, this, [this] { SaveAs(); });
  connect(FUi->btnEmail, &QToolButton::clicked, this, [this] { EmailReport(); });
  connect(FUi->btnNewCriteria, &QToolButton::clicked, this, [this] { NewCriteria(); });
  connect(FUi->btnOutline, &QToolButton::toggled, this, [this](bool shown) { ShowOutline(shown); });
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
  // The box counts from 1 and the pages from 0. ShowPage writes the box with its signals blocked,
  // so turning a page does not come back through here.
  connect(FUi->edtPageNo, &QSpinBox::valueChanged, this,
          [this](int page) { GoToPage(static_cast<std::size_t>(std::max(page, 1)) - 1); });
  connect(FUi->edtFindText, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
  // Emptying the box drops the search and its highlights at once. Other edits wait for Enter or a
  // button, when FindNext notices the changed text.
  connect(FUi->edtFindText, &QLineEdit::textChanged, this, [this] {
    if (FUi->edtFindText->text().isEmpty()) ClearSearch();
  });
  connect(FUi->btnFindNext, &QToolButton::clicked, this, [this] { FindNext(true); });
  connect(FUi->btnFindPrior, &QToolButton::clicked, this, [this] { FindNext(false); });
  connect(FUi->tvOutline, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { OutlineItemChosen(item); });
  // Activation is taken as well as a click, so that the keyboard can choose an entry. An action
  // that raises both signals goes to the same page twice.
  connect(FUi->tvOutline, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { OutlineItemChosen(item); });
  FUi->btnEmail->setVisible(FOptions.mailer != nullptr);
  FUi->btnNewCriteria->setVisible(static_cast<bool>(FOptions.new_criteria));
  FUi->pnlFind->setVisible(FOptions.text_search);
  FUi->splPreview->setStretchFactor(1, 1);
  FUi->btnOutline->setChecked(FOptions.outline);
  // Called directly too, because setChecked sends no signal when the button already has that
  // state, and the panel would then stay as the form file left it.
  ShowOutline(FOptions.outline);
  FUi->scrPage->viewport()->installEventFilter(this);
  ShowReport();
  // Draws the first picture. ShowReport has to come before it, since the page box cuts any value
  // above its maximum.
  ZoomPageWidth();
}

TZinReportPreviewForm::~TZinReportPreviewForm() = default;

void TZinReportPreviewForm::ReportChanged() {
  FUi->edtPageNo->setMaximum(static_cast<int>(std::max<std::size_t>(PageCount(), 1)));
  FUi->lblPageCount->setText(QString("of %1").arg(PageCount()));
  // GoToPage cuts the old page to the new count: index 9 in a report now 4 pages long becomes 3.
  GoToPage(FPage);
}

void TZinReportPreviewForm::SetEmbedded() {
  FEmbedded = true;
  // Changing the window flags hides a widget that is already on show, so this belongs before the
  // form is first shown.
  setWindowFlags(Qt::Widget);
  FUi->btnClose->hide();
}

void TZinReportPreviewForm::GoToPage(std::size_t page) {
  // The empty report is set apart because PageCount() - 1 would wrap round to a huge index.
  FPage = PageCount() ? std::min(page, PageCount() - 1) : 0;
  ShowPage();
}

int TZinReportPreviewForm::FitPercent(bool whole_page) const {
  // Measured without the scroll bars, and at page width with room for the
  // vertical one, so that a scroll bar coming or going does not change the
  // fit and the page does not flicker between two sizes.
  QSize room = FUi->scrPage->maximumViewportSize() - QSize(kPageMargin, kPageMargin);
  if (!whole_page) room.rwidth() -= FUi->scrPage->verticalScrollBar()->sizeHint().width();
  // At 96 dots per inch a page 210 mm wide takes about 794 pixels. With 960 pixels of room the
  // scale is 1.209, cut down to 120 %, so that rounding does not make the page wider than its
  // room.
  const double dots_per_mm = logicalDpiX() / kMmPerInch;
  const double by_width = room.width() / (FReport->page.width * dots_per_mm);
  const double by_height = room.height() / (FReport->page.height * dots_per_mm);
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
  // Leaves the fitted modes, so a resize no longer changes the scale until a fit is chosen again.
  FZoomMode = ZoomMode::Fixed;
  FZoomPercent = std::clamp(percent, kMinZoom, kMaxZoom);
  ShowPage();
}

void TZinReportPreviewForm::ZoomIn() {
  // Finds the first step above the present zoom, which may be a fitted one between two steps: 120
  // goes to 125, and 125 to 150. At 400 there is none, and the zoom stays there.
  const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), FZoomPercent);
  ZoomTo(next == kZoomSteps.end() ? kMaxZoom : *next);
}

void TZinReportPreviewForm::ZoomOut() {
  // Finds the first step not below the present zoom and takes the one before it: 120 finds 125 and
  // goes to 100, while 100 finds itself and goes to 75.
  const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), FZoomPercent);
  ZoomTo(below == kZoomSteps.begin() ? kMinZoom : *(below - 1));
}

bool TZinReportPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  // A fixed zoom does not depend on the window's size and needs no new picture. The event is
  // passed on in either case, so that the scroll area still handles its own resize.
  if (watched == FUi->scrPage->viewport() && event->type() == QEvent::Resize &&
      FZoomMode != ZoomMode::Fixed) {
    ShowPage();
  }
  return QDialog::eventFilter(watched, event);
}

void TZinReportPreviewForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (FEmbedded) {
      // An ignored key event goes on to the parent widget, which can then act on Esc itself.
      event->ignore();
      return;
    }
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TZinReportPreviewForm::ShowPage() {
  // The fit is worked out anew at each draw, so a resized window or a redone report with another
  // page size needs no handling of its own.
  if (FZoomMode != ZoomMode::Fixed) FZoomPercent = FitPercent(FZoomMode == ZoomMode::WholePage);
  FUi->lblZoom->setText(QString("%1%").arg(FZoomPercent));
  {
    // Without the blocker a changed value would call GoToPage, and through it ShowPage, from
    // inside this one.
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
  // 96 dots per inch at 150 % on a screen with ratio 2 gives 96 * 1.5 * 2 = 288.
  const int dpi = std::max(1, static_cast<int>(logicalDpiX() * FZoomPercent / 100.0 * ratio));
  QImage image = RenderPage(*FReport, FPage, dpi);
  // Has to come before the pixel ratio is set. Until then a painter on the image works in its raw
  // pixels, which is what `dpi` measures; afterwards the boxes would be scaled by the ratio a
  // second time.
  HighlightMatches(image, dpi);
  image.setDevicePixelRatio(ratio);
  FUi->imgPage->setPixmap(QPixmap::fromImage(image));
}

bool TZinReportPreviewForm::PrintTo(QPrinter& printer) {
  return PrintRange(*FReport, printer, FPage, this);
}

void TZinReportPreviewForm::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(Title()));
  // Set before the question, so that the dialog starts from the report's own count, raised to at
  // least 1.
  printer.setCopyCount(std::max(1, FReport->copies));
  if (!AskPrinter(printer, PageCount(), this)) return;
  if (!PrintTo(printer)) TellPrintFailure();
}

void TZinReportPreviewForm::SaveTo(const QString& file_name) {
  TZinReportOutputProgress progress(this);
  // Only the ending decides, in capitals or not: "Sales.CSV" is written as CSV, while "Sales.txt"
  // gets PDF content under that very name. SaveAs avoids the latter by adding ".pdf" first.
  const QString lower = file_name.toLower();
  if (lower.endsWith(".csv")) {
    // The whole text is built before WriteCsvFile is entered, so a cancel thrown while building it
    // comes before the file is touched.
    WriteCsvFile(file_name.toStdString(), ReportCsv(*FReport, &progress));
  } else if (lower.endsWith(".xlsx")) {
    WriteReportXlsx(*FReport, file_name.toStdString(), FTextToNumbers, &progress);
  } else {
    WritePdf(*FReport, file_name, &progress);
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

std::string TZinReportPreviewForm::Title() const {
  if (!FOptions.title.empty()) return FOptions.title;
  return FReport->report != nullptr && !FReport->report->name.empty() ? FReport->report->name
                                                                      : "Report";
}

// Renews what belongs to the report as a whole, the page limit, the count and the outline. Both
// callers draw the page after it.
void TZinReportPreviewForm::ShowReport() {
  FUi->edtPageNo->setMaximum(static_cast<int>(std::max<std::size_t>(PageCount(), 1)));
  FUi->lblPageCount->setText(QString("of %1").arg(PageCount()));
  FillOutline();
}

void TZinReportPreviewForm::FillOutline() {
  QTreeWidget& tree = *FUi->tvOutline;
  tree.clear();
  // The latest entry of each level, under which deeper levels go.
  std::vector<QTreeWidgetItem*> parents;
  for (const OutlineEntry& entry : ReportOutline(*FReport)) {
    const auto level = static_cast<std::size_t>(entry.level);
    // Keeps only the levels above this entry. After levels 0, 1, 2 an entry at level 1 cuts the
    // list to one item and goes under the level 0 entry. A jump from 0 to 2 fills level 1 with
    // null, and the loop below climbs past it to level 0.
    parents.resize(level);
    QTreeWidgetItem* parent = nullptr;
    for (std::size_t up = level; up > 0 && parent == nullptr; --up) parent = parents[up - 1];
    // The item belongs to its parent or to the tree, so tree.clear() frees it; `parents` only
    // borrows it.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, QString::fromStdString(entry.text));
    item->setToolTip(0, item->text(0));
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(entry.page));
    parents.push_back(item);
  }
  tree.expandAll();
}

void TZinReportPreviewForm::ShowOutline(bool shown) {
  FUi->tvOutline->setVisible(shown);
  if (!shown) return;
  // A panel hidden while the window was laid out gets no room of its own in
  // the splitter; it is given its width when it shows.
  const QList<int> sizes = FUi->splPreview->sizes();
  // A panel wider than its minimum is left alone, which keeps a width the person has dragged.
  if (sizes.size() == 2 && sizes[0] <= FUi->tvOutline->minimumWidth()) {
    // Sizes of 0 and 900 become 220 and 680. Before the first layout both may be 0, and the total
    // of 440 then gives each side 220.
    const int total = std::max(sizes[0] + sizes[1], 2 * kOutlineWidth);
    FUi->splPreview->setSizes({kOutlineWidth, total - kOutlineWidth});
  }
}

void TZinReportPreviewForm::OutlineItemChosen(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  GoToPage(static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong()));
}

void TZinReportPreviewForm::ClearSearch() {
  FMatches.clear();
  FMatch.reset();
  // Forgetting the text makes the next FindNext search afresh, even for the same words.
  FFindText.clear();
  FUi->lblFindResult->clear();
  ShowPage();
}

void TZinReportPreviewForm::FindNext(bool forward) {
  const QString text = FUi->edtFindText->text();
  if (text.trimmed().isEmpty()) {
    ClearSearch();
    return;
  }
  // FMatch holds a value just when FMatches has entries, so a text that was not found is searched
  // again at each press. The same text with a current match only steps on.
  if (text != FFindText || !FMatch) {
    FFindText = text;
    FMatches = FindReportText(*FReport, text.toStdString());
    FMatch.reset();
    if (!FMatches.empty()) {
      // A new search starts from the page on show: forward at its first
      // match or the next page's, backward at the last match before it ends.
      std::size_t at = 0;
      // Both loops need the matches in page order. With matches on page indexes 1, 1 and 4 and
      // index 2 on show, forward takes the one on 4 and backward the second on 1. From 5, forward
      // finds nothing left and starts again at the first; from 0, backward stops at a match still
      // ahead and takes the last.
      if (forward) {
        while (at < FMatches.size() && FMatches[at].page < FPage) ++at;
        if (at == FMatches.size()) at = 0;
      } else {
        at = FMatches.size() - 1;
        while (at > 0 && FMatches[at].page > FPage) --at;
        if (FMatches[at].page > FPage) at = FMatches.size() - 1;
      }
      FMatch = at;
    }
  } else if (!FMatches.empty()) {
    const std::size_t count = FMatches.size();
    // `count` is added before the 1 is taken away because the index is unsigned: of 5 matches,
    // going back from 0 gives (0 + 5 - 1) % 5 = 4.
    FMatch = forward ? (*FMatch + 1) % count : (*FMatch + count - 1) % count;
  }
  if (!FMatch) {
    FUi->lblFindResult->setText("Not found");
    // Redraws the page so that the highlights of the earlier search go.
    ShowPage();
    return;
  }
  FUi->lblFindResult->setText(QString("%1 of %2").arg(*FMatch + 1).arg(FMatches.size()));
  // Needed even when the match is on the page on show, since the redraw moves the stronger colour
  // to it.
  GoToPage(FMatches[*FMatch].page);
  // Brings the match into view once the page's new picture is laid out.
  QTimer::singleShot(0, this, [this] {
    // This runs later from the event loop, when the search may have been cleared or the page
    // turned, so both are tested before anything is indexed. With `this` as the timer's context,
    // the call is dropped if the form is gone.
    if (!FMatch || FMatches[*FMatch].page != FPage) return;
    const PlacedItem& placed = FReport->pages[FPage].items[FMatches[*FMatch].item];
    // No pixel ratio here, unlike in ShowPage: widget positions and deviceIndependentSize are both
    // in logical pixels.
    const double dots_per_mm = logicalDpiX() * FZoomPercent / 100.0 / kMmPerInch;
    const QSize picture = FUi->imgPage->pixmap().deviceIndependentSize().toSize();
    // The picture is taken as centred in its label. An 800 pixel picture in a label of 1000 starts
    // at 100, and an item 20 mm from the left at 100 % and 96 dots per inch lies 75 further, at
    // 175.
    const QPoint origin((FUi->imgPage->width() - picture.width()) / 2,
                        (FUi->imgPage->height() - picture.height()) / 2);
    const QPoint at = FUi->imgPage->mapTo(FUi->scrPage->widget(), origin) +
                      QPoint(static_cast<int>(placed.left * dots_per_mm),
                             static_cast<int>(placed.top * dots_per_mm));
    FUi->scrPage->ensureVisible(at.x(), at.y(), 60, 60);
  });
}

void TZinReportPreviewForm::HighlightMatches(QImage& image, int dpi) const {
  if (FMatches.empty()) return;
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  // `dpi` is the image's own, with zoom and pixel ratio already in it, so millimetres turn
  // straight into image pixels.
  const double dots_per_mm = dpi / kMmPerInch;
  for (std::size_t m = 0; m < FMatches.size(); ++m) {
    if (FMatches[m].page != FPage) continue;
    const PlacedItem& placed = FReport->pages[FPage].items[FMatches[m].item];
    const QRectF box(placed.left * dots_per_mm, placed.top * dots_per_mm,
                     placed.component->width * dots_per_mm, placed.component->height * dots_per_mm);
    // An empty FMatch equals no index, so every box then gets the plain colour.
    painter.setBrush(FMatch == m ? kCurrentMatchColor : kMatchColor);
    painter.drawRect(box);
  }
}

void TZinReportPreviewForm::EmailReport() {
  if (!FOptions.mailer) return;
  try {
    MailMessage draft = FOptions.mailer->Draft(Title());
    // Name and type are set before the dialog opens, but the PDF is made only after it is
    // accepted, so a cancelled mail costs no export.
    draft.attachment_name = AttachmentName(Title()).toStdString();
    draft.attachment_type = "application/pdf";
    TZinReportEmailForm dialog(draft, this);
    if (dialog.exec() != QDialog::Accepted) return;
    MailMessage message = dialog.Message();
    {
      // The block ends before the success message, so the hourglass and the temporary folder are
      // gone by then. After an exception, unwinding removes both before the handler shows its
      // message.
      const HourglassCursor hourglass;
      // The PDF lives only as long as the mail is being made.
      QTemporaryDir folder;
      if (!folder.isValid()) throw rtl::Exception("No temporary folder for the report's PDF file.");
      const QString pdf = QDir(folder.path()).filePath("report.pdf");
      WritePdf(*FReport, pdf);
      // Declared after the folder, so it is closed before the folder and its contents are deleted.
      QFile file(pdf);
      if (!file.open(QIODevice::ReadOnly))
        throw rtl::Exception("The report's PDF file could not be read.");
      const QByteArray bytes = file.readAll();
      // The length is passed along because PDF data can hold zero bytes.
      message.attachment.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      FOptions.mailer->Send(message);
    }
    ShowMessageDialog("The email has been sent.", TMsgDlgType::mtConfirmation,
                      TMsgDlgButtons{TMsgDlgBtn::mbOK});
  } catch (const std::exception& e) {
    ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  }
}

void TZinReportPreviewForm::NewCriteria() {
  if (!FOptions.new_criteria) return;
  std::optional<RedoneReport> redone;
  try {
    // Taken into a local first, so that an exception or an empty answer leaves FRedone and the
    // pages on show as they were.
    redone = FOptions.new_criteria();
  } catch (const std::exception& e) {
    // The pages on show stay; the person learns why nothing changed.
    ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    return;
  }
  if (!redone) return;
  // The new pages replace the old ones, whose model goes with them.
  FRedone = std::move(redone);
  // From here on the form reads pages it owns, and FRedone must live as long as FReport points
  // into it. Moving the unique_ptr leaves the model at its address, so what the pages point to
  // stays valid.
  FReport = &FRedone->pages;
  FPage = 0;
  // Matches are page and item indexes into the old report and could point past the end of the new
  // one.
  FMatches.clear();
  FMatch.reset();
  FFindText.clear();
  FUi->lblFindResult->clear();
  ShowReport();
  ShowPage();
}

void PreviewReport(const LaidOutReport& report, bool spreadsheet_text_to_numbers, QWidget* owner) {
  PreviewOptions options;
  options.spreadsheet_text_to_numbers = spreadsheet_text_to_numbers;
  PreviewReport(report, std::move(options), owner);
}

void PreviewReport(const LaidOutReport& report, PreviewOptions options, QWidget* owner) {
  TZinReportPreviewForm form(report, std::move(options), owner);
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  form.exec();
}

PrinterQuestion SetPrinterQuestion(PrinterQuestion question) {
  // After the swap `question` holds the earlier one, which is returned so that the caller can put
  // it back.
  std::swap(InstalledPrinterQuestion(), question);
  return question;
}

bool PrintReportAsLaidOut(const std::function<void(PageSink& sink)>& lay_out, int copies,
                          const std::function<void()>& laid_out, QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  PrinterPageSink device(printer, copies, laid_out, owner);
  {
    // Declared after the sink it feeds and gone before the answers below are read. An exception
    // from the layout leaves through here and skips them.
    PageSpool spool(device);
    lay_out(spool);
  }
  // False stands for a question not accepted. A print that failed after OK still returns true,
  // once the person has been told.
  if (!device.Accepted()) return false;
  if (!device.Printed()) TellPrintFailure();
  return true;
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
