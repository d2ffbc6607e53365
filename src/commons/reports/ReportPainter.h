// Paints laid-out pages (ReportLayout.h) with QPainter on any paint device:
// an image for tests and screenshots, a PDF file, a printer or a preview.
// Texts are cut at their boxes and at the paper's margins.
//
// Measures convert from millimetres at the device's resolution, and fonts take
// their point sizes from it, so one page looks alike on every device. Call
// from the thread that owns the Qt application's fonts (the GUI thread).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

#include "commons/reports/ReportLayout.h"

class QPagedPaintDevice;

namespace zin::reports {

class PaintCache;

// Measures texts in the fonts the painter draws them with, for the layout
// to break lines and stretch texts (LayoutOptions::measure). Lives for the
// program's run; any thread may use it.
const TextMeasure& PainterTextMeasure();

// Paints one page on the painter's device, whose (0, 0) is the paper's top
// left corner. Throws EReportError for an image component whose picture
// cannot be read. Precondition: page < report.pages.size().
void PaintPage(const LaidOutReport& report, std::size_t page, QPainter& painter);
// The same for a page on its own, on paper `paper`.
void PaintPage(const PageSettings& paper, const LaidOutPage& page, QPainter& painter);

// One page as a white image at `dpi` dots per inch.
QImage RenderPage(const LaidOutReport& report, std::size_t page, int dpi = 96);

// Paints every page on a paged device (a PDF writer, a printer, the printer a
// print preview hands out), setting its paper to the report's with no margins
// of its own. False when the device cannot be painted on or finished.
// `progress` is stepped once per page (ReportPhase::Print); on a cancel a
// printer's job is aborted and EReportCancelled raised.
bool PaintAllPages(const LaidOutReport& report, QPagedPaintDevice& device,
                   ReportProgress* progress = nullptr);
// The same for pages first .. last (0-based, both included; pages past the
// report's end are none).
bool PaintPages(const LaidOutReport& report, QPagedPaintDevice& device, std::size_t first,
                std::size_t last, ReportProgress* progress = nullptr,
                ReportPhase phase = ReportPhase::Print);

// Paints the pages a layout hands it (LayoutOptions::sink) on a paged device
// as they come, so that only one page is in memory at a time; put a
// PageSpool in front of it when the pages print their count. Begin sets the
// device's paper to the report's with no margins of its own and opens the
// painter (EReportError when the device cannot be painted on); `progress`
// is stepped once per page under `phase` (a cancel aborts a printer's job
// and raises EReportCancelled); End closes the painter, and Finished() says
// whether the device finished well. Borrows the device and the progress.
class DevicePageSink : public PageSink {
 public:
  DevicePageSink(QPagedPaintDevice& device, ReportProgress* progress = nullptr,
                 ReportPhase phase = ReportPhase::Print);
  ~DevicePageSink() override;

  void Begin(const LaidOutReport& report, std::size_t page_count) override;
  void Take(LaidOutPage& page, std::size_t index) override;
  void End(std::size_t page_count) override;
  bool Finished() const { return finished_; }
  // The pages End was told of; 0 before it.
  std::size_t PagesPainted() const { return pages_; }

 private:
  QPagedPaintDevice& device_;
  ReportProgress* progress_;
  ReportPhase phase_;
  QPainter painter_;
  // The fonts and measures of the report's texts, kept from page to page.
  std::unique_ptr<PaintCache> cache_;
  PageSettings paper_;
  std::size_t total_ = 0;
  std::size_t pages_ = 0;
  bool finished_ = false;
};

// Lays a report out straight into a PDF file: `lay_out` runs the layout with
// the sink it is handed (LayoutOptions::sink); the pages pass through a
// PageSpool, so "Page n of m" prints, and memory stays flat in pages. The
// file is replaced once whole, its title and author set, as WritePdf below
// does. Answers the pages written. Throws what WritePdf throws, and what
// `lay_out` throws (the file is left as it was then).
std::size_t WritePdfAsLaidOut(const QString& file_name,
                              const std::function<void(PageSink& sink)>& lay_out,
                              ReportProgress* progress = nullptr);

// Writes every page to a PDF file, replacing it once whole: the pages go to a
// part file beside it, which is renamed over it at the end, so a failure or a
// cancel leaves an earlier file as it was and no part file. The document's
// title is the report's (Report::document_title) and its author the program's
// file description. Throws EReportError when the file cannot be written,
// EReportError from painting and EReportCancelled when `progress` (stepped
// once per page, ReportPhase::Pdf) asks to stop.
void WritePdf(const LaidOutReport& report, const QString& file_name,
              ReportProgress* progress = nullptr);

// Adds the author to a PDF document's information dictionary, keeping every
// object's place in the cross-reference table right: copies the file `from`
// into the file `to` a piece at a time, so that a long report's file is never
// read whole. False with `why` empty when the file is no PDF this writer
// knows (nothing was written then); false with `why` set when a file could
// not be read or written.
bool AddPdfAuthorToFile(const QString& from, const QString& to, const std::string& author,
                        std::string& why);

}  // namespace zin::reports
