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
#include <QString>

#include "commons/reports/ReportLayout.h"

class QPagedPaintDevice;
class QPainter;

namespace zin::reports {

// Measures texts in the fonts the painter draws them with, for the layout
// to break lines and stretch texts (LayoutOptions::measure). Lives for the
// program's run; any thread may use it.
const TextMeasure& PainterTextMeasure();

// Paints one page on the painter's device, whose (0, 0) is the paper's top
// left corner. Throws EReportError for an image component whose picture
// cannot be read. Precondition: page < report.pages.size().
void PaintPage(const LaidOutReport& report, std::size_t page, QPainter& painter);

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
// object's place in the cross-reference table right. False when the bytes
// are no PDF this writer knows (nothing is changed then).
bool AddPdfAuthor(QByteArray& pdf, const std::string& author);

}  // namespace zin::reports
