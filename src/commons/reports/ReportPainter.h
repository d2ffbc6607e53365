// Paints laid-out pages (ReportLayout.h) with QPainter on any paint device:
// an image for tests and screenshots, a PDF file, a printer or a preview.
//
// Measures convert from millimetres at the device's resolution, and fonts take
// their point sizes from it, so one page looks alike on every device. Call
// from the thread that owns the Qt application's fonts (the GUI thread).
#pragma once

#include <QImage>
#include <QString>

#include "commons/reports/ReportLayout.h"

class QPagedPaintDevice;
class QPainter;

namespace zin::reports {

// Paints one page on the painter's device, whose (0, 0) is the paper's top
// left corner. Throws EReportError for an image component whose picture
// cannot be read. Precondition: page < report.pages.size().
void PaintPage(const LaidOutReport& report, std::size_t page, QPainter& painter);

// One page as a white image at `dpi` dots per inch.
QImage RenderPage(const LaidOutReport& report, std::size_t page, int dpi = 96);

// Paints every page on a paged device (a PDF writer, a printer, the printer a
// print preview hands out), setting its paper to the report's with no margins
// of its own. False when the device cannot be painted on or finished.
bool PaintAllPages(const LaidOutReport& report, QPagedPaintDevice& device);
// The same for pages first .. last (0-based, both included; pages past the
// report's end are none).
bool PaintPages(const LaidOutReport& report, QPagedPaintDevice& device, std::size_t first,
                std::size_t last);

// Writes every page to a PDF file, replacing it. Throws EReportError when the
// file cannot be written, and EReportError from painting; a file cut short
// is removed.
void WritePdf(const LaidOutReport& report, const QString& file_name);

}  // namespace zin::reports
