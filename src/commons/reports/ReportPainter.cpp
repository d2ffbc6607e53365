#include "commons/reports/ReportPainter.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <exception>

namespace zin::reports {

namespace {

constexpr double kMmPerInch = 25.4;

class PagePainter {
 public:
  explicit PagePainter(QPainter& painter)
      : painter_(painter), dots_per_mm_(painter.device()->logicalDpiX() / kMmPerInch) {}

  void Paint(const PlacedItem& item) {
    const Component& c = *item.component;
    const QRectF box(Dots(item.left), Dots(item.top), Dots(c.width), Dots(c.height));
    painter_.save();
    // Restores also when an unreadable picture throws, so the painter stays usable.
    const struct Restore {
      QPainter& painter;
      ~Restore() { painter.restore(); }
    } restore{painter_};
    switch (c.kind) {
      case ComponentKind::Line:
        PaintLine(c, box);
        break;
      case ComponentKind::Shape:
        PaintShape(c, box);
        break;
      case ComponentKind::Image:
        PaintImage(c, box);
        break;
      case ComponentKind::DBImage:
        PaintImageFile(box, item.text);
        break;
      case ComponentKind::Memo:
      case ComponentKind::DBMemo:
        PaintMemo(c, box, item.text);
        break;
      default:
        PaintText(c, box, item.text);
        break;
    }
  }

 private:
  double Dots(double mm) const { return mm * dots_per_mm_; }
  static QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

  QPen Pen(const Component& c) const {
    // Points to dots: a weight must not vanish on a fine device.
    QPen pen(Rgb(c.font.color));
    pen.setWidthF(std::max(1.0, Dots(c.weight * kMmPerInch / 72.0)));
    return pen;
  }

  void SetFont(const Component& c) {
    QFont font(QString::fromStdString(c.font.name));
    font.setPointSizeF(c.font.size);
    font.setBold(c.font.bold);
    font.setItalic(c.font.italic);
    font.setUnderline(c.font.underline);
    painter_.setFont(font);
    painter_.setPen(Rgb(c.font.color));
  }

  // One line at the box's top; right-aligned text ends at the box's right edge
  // whatever its width, so columns of numbers line up.
  void PaintText(const Component& c, const QRectF& box, const std::string& text) {
    SetFont(c);
    const QString line = QString::fromStdString(text);
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    const double advance = metrics.horizontalAdvance(line);
    double x = box.left();
    if (c.alignment == Alignment::Right) x = box.right() - advance;
    if (c.alignment == Alignment::Center) x = box.left() + (box.width() - advance) / 2;
    painter_.drawText(QPointF(x, box.top() + metrics.ascent()), line);
  }

  void PaintMemo(const Component& c, const QRectF& box, const std::string& text) {
    SetFont(c);
    Qt::Alignment align = Qt::AlignLeft;
    if (c.alignment == Alignment::Right) align = Qt::AlignRight;
    if (c.alignment == Alignment::Center) align = Qt::AlignHCenter;
    // Text that outgrows the box prints past it rather than vanishing from the page.
    painter_.drawText(box, int(align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip),
                      QString::fromStdString(text));
  }

  void PaintLine(const Component& c, const QRectF& box) {
    painter_.setPen(Pen(c));
    switch (c.line_position) {
      case LinePosition::Top:
        painter_.drawLine(box.topLeft(), box.topRight());
        break;
      case LinePosition::Bottom:
        painter_.drawLine(box.bottomLeft(), box.bottomRight());
        break;
      case LinePosition::Left:
        painter_.drawLine(box.topLeft(), box.bottomLeft());
        break;
      case LinePosition::Right:
        painter_.drawLine(box.topRight(), box.bottomRight());
        break;
    }
  }

  void PaintShape(const Component& c, const QRectF& box) {
    painter_.setPen(Pen(c));
    painter_.setBrush(c.brush_color ? QBrush(Rgb(*c.brush_color)) : QBrush(Qt::NoBrush));
    switch (c.shape) {
      case ShapeKind::Rectangle:
        painter_.drawRect(box);
        break;
      case ShapeKind::RoundRect:
        painter_.drawRoundedRect(box, Dots(2), Dots(2));
        break;
      case ShapeKind::Ellipse:
        painter_.drawEllipse(box);
        break;
    }
  }

  // Scaled to fit the box, keeping its proportions, centred.
  void PaintImage(const Component& c, const QRectF& box) {
    if (c.picture.empty()) return;
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(c.picture.data()),
                                          static_cast<int>(c.picture.size()));
    if (image.isNull()) {
      throw EReportError("Image '" + c.name + "' holds a picture that cannot be read");
    }
    DrawFitted(box, image);
  }

  // The record's picture file. A record without one, or whose file is gone or
  // unreadable, leaves the box empty: one missing picture must not cost the
  // whole report.
  void PaintImageFile(const QRectF& box, const std::string& file_name) {
    if (file_name.empty()) return;
    const QImage image(QString::fromStdString(file_name));
    if (!image.isNull()) DrawFitted(box, image);
  }

  void DrawFitted(const QRectF& box, const QImage& image) {
    QSizeF size = image.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.left() + (box.width() - size.width()) / 2,
                        box.top() + (box.height() - size.height()) / 2, size.width(),
                        size.height());
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.drawImage(target, image);
  }

  QPainter& painter_;
  double dots_per_mm_;
};

}  // namespace

void PaintPage(const LaidOutReport& report, std::size_t page, QPainter& painter) {
  PagePainter page_painter(painter);
  for (const PlacedItem& item : report.pages.at(page).items) page_painter.Paint(item);
}

QImage RenderPage(const LaidOutReport& report, std::size_t page, int dpi) {
  const double dots_per_mm = dpi / kMmPerInch;
  QImage image(static_cast<int>(report.page.width * dots_per_mm + 0.5),
               static_cast<int>(report.page.height * dots_per_mm + 0.5), QImage::Format_RGB32);
  const int dots_per_metre = static_cast<int>(dots_per_mm * 1000 + 0.5);
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintPage(report, page, painter);
  return image;
}

bool PaintAllPages(const LaidOutReport& report, QPagedPaintDevice& device) {
  return PaintPages(report, device, 0, report.pages.empty() ? 0 : report.pages.size() - 1);
}

bool PaintPages(const LaidOutReport& report, QPagedPaintDevice& device, std::size_t first,
                std::size_t last) {
  device.setPageSize(QPageSize(QSizeF(report.page.width, report.page.height), QPageSize::Millimeter,
                               QString(), QPageSize::ExactMatch));
  device.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (std::size_t page = first; page <= last && page < report.pages.size(); ++page) {
    if (page > first) device.newPage();
    PaintPage(report, page, painter);
  }
  return painter.end();
}

void WritePdf(const LaidOutReport& report, const QString& file_name) {
  bool written = false;
  std::exception_ptr failure;
  {
    QPdfWriter writer(file_name);
    writer.setResolution(300);
    try {
      written = PaintAllPages(report, writer);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // A report cut short must not pass for a whole one: the file goes, once the
  // writer has closed it.
  if (failure || !written) QFile::remove(file_name);
  if (failure) std::rethrow_exception(failure);
  if (!written) {
    throw EReportError("Cannot write the PDF file \"" + file_name.toStdString() + "\"");
  }
}

}  // namespace zin::reports
