#include "commons/reports/ReportPainter.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "commons/reports/PageSpool.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinFiles.h"

namespace zin::reports {

namespace {

constexpr double kMmPerInch = 25.4;

QFont FontOf(const FontSpec& spec) {
  QFont font(QString::fromStdString(spec.name));
  font.setPointSizeF(spec.size);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  return font;
}

// Measures on an image at the PDF output's resolution, which the printed
// page and the preview follow closely.
class PainterMeasure final : public TextMeasure {
 public:
  PainterMeasure() : device_(1, 1, QImage::Format_RGB32) {
    const int dots_per_metre = static_cast<int>(kDpi / kMmPerInch * 1000 + 0.5);
    device_.setDotsPerMeterX(dots_per_metre);
    device_.setDotsPerMeterY(dots_per_metre);
  }

  double TextWidth(const FontSpec& font, const std::string& text) const override {
    FontMeasures& measures = MeasuresOf(font);
    const QString key = QString::fromStdString(text);
    const auto found = measures.widths.find(key);
    if (found != measures.widths.end()) return *found;
    // A bound on what it holds; a report of only distinct texts gains nothing.
    if (measures.widths.size() > kWidthsPerFont) measures.widths.clear();
    const QFontMetricsF metrics(FontOf(font), &device_);
    return *measures.widths.insert(key, Mm(metrics.horizontalAdvance(key)));
  }

  double LineHeight(const FontSpec& font) const override {
    FontMeasures& measures = MeasuresOf(font);
    if (!measures.height) measures.height = Mm(QFontMetricsF(FontOf(font), &device_).height());
    return *measures.height;
  }

 private:
  static constexpr double kDpi = 300;
  static constexpr qsizetype kWidthsPerFont = 1 << 12;
  static double Mm(double dots) { return dots * kMmPerInch / kDpi; }

  // A font's line height and the widths of the texts measured in it: the
  // layout measures the same fonts on every record, and breaking lines
  // measures the same words and labels again and again, each time shaping
  // anew. Values only, per thread as Qt's fonts are; no font outlives the
  // application.
  struct FontMeasures {
    std::optional<double> height;
    QHash<QString, double> widths;
  };

  static FontMeasures& MeasuresOf(const FontSpec& font) {
    using Key = std::tuple<std::string, double, bool, bool, bool>;
    thread_local std::map<Key, FontMeasures> measures;
    return measures[Key(font.name, font.size, font.bold, font.italic, font.underline)];
  }

  QImage device_;
};

}  // namespace

// What painting one report on one device keeps from page to page: each
// component's font as the painter resolved it, its metrics on the device,
// the inks and advances of the texts it printed and the glyphs of those it
// printed more than once. A long list prints the same fonts on every row and
// the same statuses, types and captions again and again; making a font, its
// metrics, measuring a text or drawing it shapes anew each time. Keyed by the report's components,
// so it lives no longer than the report, and by the device's kind and resolution (hinting differs).
class PaintCache {
 public:
  struct Font {
    QFont font;
    QFontMetricsF metrics;
    double height, ascent;
    // Per text: its ink drawn at (0, 0) and its advance, each once asked
    // for, and its glyphs once drawn twice.
    struct Measure {
      std::optional<QRectF> ink;
      std::optional<double> advance;
      // The text shaped as one line once it is drawn again, its glyphs
      // placed from the line's top left, `ascent` above its baseline; a text
      // drawn once (a name, a location) keeps none.
      std::optional<QList<QGlyphRun>> glyphs;
      double ascent = 0;
      int drawn = 0;
    };
    QHash<QString, Measure> texts;
    qsizetype shaped = 0;  // the texts that hold glyphs
    // The first 256 characters each drawn alone at (0, 0): ink and advance.
    struct Character {
      QRectF ink;
      double advance = 0;
    };
    std::array<std::optional<Character>, 256> characters;
  };

  // The font of `c` set on the painter, with its metrics on its device.
  Font& SetFont(QPainter& painter, const Component& c) {
    const QPaintDevice& device = *painter.device();
    const std::tuple<int, int, int> on(device.devType(), device.logicalDpiX(),
                                       device.logicalDpiY());
    if (device_ != on) {
      fonts_.clear();
      device_ = on;
    }
    const auto found = fonts_.find(&c);
    if (found != fonts_.end()) {
      painter.setFont(found->second.font);
      return found->second;
    }
    painter.setFont(FontOf(c.font));
    const QFontMetricsF metrics(painter.font(), painter.device());
    return fonts_
        .emplace(&c, Font{painter.font(), metrics, metrics.height(), metrics.ascent(), {}, 0, {}})
        .first->second;
  }

  // The measures of `text` in `font`; a bound on what it holds, since a
  // report of only distinct texts gains nothing.
  static Font::Measure& MeasureOf(Font& font, const QString& text) {
    const auto found = font.texts.find(text);
    if (found != font.texts.end()) return *found;
    if (font.texts.size() > kTextsPerFont) {
      font.texts.clear();
      font.shaped = 0;
    }
    return *font.texts.insert(text, Font::Measure{});
  }

  static QRectF InkOf(Font& font, Font::Measure& measure, const QString& text) {
    if (!measure.ink) measure.ink = font.metrics.boundingRect(text);
    return *measure.ink;
  }

  // A rectangle that holds the ink of `text` drawn at (0, 0), as InkOf
  // measures it, made from its characters' own inks and advances without
  // shaping the text; none for a text beyond the first 256 characters or
  // with control characters. Like the measured ink it spans the line's
  // ascent and descent at least. The first glyph stands where it is drawn
  // alone; each later one is allowed `kKerningPerGlyph` of the font's height
  // further right than its characters' advances put it, for kerning and
  // ligatures.
  static std::optional<QRectF> InkBoundOf(Font& font, const QString& text) {
    double left = 0, right = 0, top = -font.ascent, bottom = font.height - font.ascent;
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t code = text[i].unicode();
      if (code >= font.characters.size() || code < 0x20 || (code >= 0x7F && code < 0xA0))
        return std::nullopt;
      std::optional<Font::Character>& character = font.characters[code];
      if (!character) {
        const QChar ch(code);
        character =
            Font::Character{font.metrics.boundingRect(ch), font.metrics.horizontalAdvance(ch)};
      }
      const QRectF& ink = character->ink;
      if (!ink.isNull()) {
        const double slack = static_cast<double>(i) * kKerningPerGlyph * font.height;
        left = i == 0 ? ink.left() : std::min(left, x + ink.left());
        right = std::max(right, x + ink.right() + slack);
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.bottom());
      }
      x += character->advance;
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
  }

  // Whether `measure` holds the glyphs of its text or may take them.
  static bool KeepsGlyphs(const Font& font, const Font::Measure& measure) {
    return measure.glyphs || font.shaped < kShapedTextsPerFont;
  }

  // The glyphs of the text `measure` measures, shaped on `device` the first
  // time they are asked for.
  static const QList<QGlyphRun>& GlyphsOf(Font& font, Font::Measure& measure, const QString& text,
                                          const QPaintDevice* device) {
    if (!measure.glyphs) {
      QTextLayout layout(text, font.font, device);
      layout.beginLayout();
      const QTextLine line = layout.createLine();
      layout.endLayout();
      measure.ascent = line.isValid() ? line.ascent() : font.ascent;
      measure.glyphs = layout.glyphRuns();
      ++font.shaped;
    }
    return *measure.glyphs;
  }

  static double AdvanceOf(Font& font, const QString& text) {
    Font::Measure& measure = MeasureOf(font, text);
    if (!measure.advance) measure.advance = font.metrics.horizontalAdvance(text);
    return *measure.advance;
  }

 private:
  static constexpr qsizetype kTextsPerFont = 1 << 12;
  static constexpr double kKerningPerGlyph = 0.1;
  // Fewer hold glyphs: the texts that recur on every row are few, and a
  // name that happens to recur once gains little for what its glyphs hold.
  static constexpr qsizetype kShapedTextsPerFont = 1 << 8;

  std::tuple<int, int, int> device_{-1, 0, 0};  // kind, resolutions
  std::unordered_map<const Component*, Font> fonts_;
};

namespace {

class PagePainter {
 public:
  PagePainter(QPainter& painter, const PageSettings& page, PaintCache& cache)
      : painter_(painter),
        cache_(cache),
        dots_per_mm_(painter.device()->logicalDpiX() / kMmPerInch) {
    printable_ = QRectF(Dots(page.margin_left), Dots(page.margin_top),
                        Dots(page.width - page.margin_left - page.margin_right),
                        Dots(page.height - page.margin_top - page.margin_bottom));
  }

  void Paint(const PlacedItem& item) {
    const Component& c = *item.component;
    const QRectF box(Dots(item.left), Dots(item.top), Dots(c.width),
                     Dots(item.height ? *item.height : c.height));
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
        PaintMemo(c, box, item);
        break;
      default:
        if (item.lines.empty()) {
          PaintText(c, box, item.text);
        } else {
          PaintLines(c, box, item);
        }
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

  PaintCache::Font& SetFont(const Component& c) {
    PaintCache::Font& font = cache_.SetFont(painter_, c);
    painter_.setPen(Rgb(c.font.color));
    return font;
  }

  // Texts stay inside their boxes and the paper's margins. A box without a
  // width (or height) bounds the text only at the margins that way.
  void Clip(const QRectF& area) {
    painter_.setClipRect(ClipArea(area),
                         painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  }

  QRectF ClipArea(QRectF area) const {
    if (area.width() <= 0) area.setLeft(printable_.left()), area.setRight(printable_.right());
    if (area.height() <= 0) area.setTop(printable_.top()), area.setBottom(printable_.bottom());
    return area.intersected(printable_);
  }

  // Where a line of `advance` dots starts in the box: right-aligned text ends
  // at the box's right edge, so columns of numbers line up.
  static double LineLeft(const Component& c, const QRectF& box, double advance) {
    if (c.alignment == Alignment::Right) return box.right() - advance;
    if (c.alignment == Alignment::Center) return box.left() + (box.width() - advance) / 2;
    return box.left();
  }

  // One line at the box's top, cut at the box's sides; a box lower than the
  // font still shows the whole line.
  void PaintText(const Component& c, const QRectF& box, const std::string& text) {
    // A blank text paints nothing; most blank fields of a long list are.
    if (text.empty()) return;
    PaintCache::Font& font = SetFont(c);
    const QString line = QString::fromStdString(text);
    const QRectF area =
        ClipArea(QRectF(box.left(), box.top(), box.width(),
                        box.height() > 0 ? std::max(box.height(), font.height) : 0));
    // A left-aligned text needs no width.
    const double advance = c.alignment == Alignment::Left ? 0 : PaintCache::AdvanceOf(font, line);
    const QPointF origin(LineLeft(c, box, advance), box.top() + font.ascent);
    PaintCache::Font::Measure& measure = PaintCache::MeasureOf(font, line);
    // A text whose ink lies inside its area needs no clip: the cut would
    // change nothing, and setting one costs a graphics state on every item.
    if (!InkInside(area, origin, font, measure, line))
      painter_.setClipRect(area, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // A plain text that recurs (statuses, types, captions on every row) is
    // shaped once and its glyphs drawn again.
    if (measure.glyphs ||
        (++measure.drawn > 1 && PaintCache::KeepsGlyphs(font, measure) && Plain(line))) {
      const QList<QGlyphRun>& glyphs = PaintCache::GlyphsOf(font, measure, line, painter_.device());
      const QPointF top_left(origin.x(), origin.y() - measure.ascent);
      for (const QGlyphRun& run : glyphs) painter_.drawGlyphRun(top_left, run);
    } else {
      painter_.drawText(origin, line);
    }
  }

  // Most texts lie well inside their areas, as the bound from their
  // characters shows without shaping them; only a text near its area's edge
  // is measured.
  static bool InkInside(const QRectF& area, const QPointF& origin, PaintCache::Font& font,
                        PaintCache::Font::Measure& measure, const QString& text) {
    if (!measure.ink) {
      const std::optional<QRectF> bound = PaintCache::InkBoundOf(font, text);
      if (bound && area.contains(bound->translated(origin))) return true;
    }
    return area.contains(PaintCache::InkOf(font, measure, text).translated(origin));
  }

  // Text a line layout shapes as the painter's own drawText does: no control
  // characters (tabs, breaks), which the two treat apart, and no
  // right-to-left text, which drawText orders by the painter's direction.
  static bool Plain(const QString& text) {
    for (const QChar ch : text) {
      if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return false;
    }
    return !text.isRightToLeft();
  }

  // The lines the layout broke the text into, cut at the box.
  void PaintLines(const Component& c, const QRectF& box, const PlacedItem& item) {
    PaintCache::Font& font = SetFont(c);
    Clip(box);
    for (std::size_t i = 0; i < item.lines.size(); ++i) {
      const double top = box.top() + Dots(static_cast<double>(i) * item.line_height);
      if (top > box.bottom()) break;
      const QString line = QString::fromStdString(item.lines[i]);
      // A left-aligned line needs no width.
      const double advance = c.alignment == Alignment::Left ? 0 : PaintCache::AdvanceOf(font, line);
      painter_.drawText(QPointF(LineLeft(c, box, advance), top + font.ascent), line);
    }
  }

  void PaintMemo(const Component& c, const QRectF& box, const PlacedItem& item) {
    if (!item.lines.empty() || item.text.empty()) {
      PaintLines(c, box, item);
      return;
    }
    // Laid out without measures: the painter breaks the lines, cut at the box.
    SetFont(c);
    Clip(box);
    Qt::Alignment align = Qt::AlignLeft;
    if (c.alignment == Alignment::Right) align = Qt::AlignRight;
    if (c.alignment == Alignment::Center) align = Qt::AlignHCenter;
    painter_.drawText(box, int(align | Qt::AlignTop | Qt::TextWordWrap),
                      QString::fromStdString(item.text));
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
  PaintCache& cache_;
  double dots_per_mm_;
  QRectF printable_;  // the paper inside its margins
};

}  // namespace

const TextMeasure& PainterTextMeasure() {
  static const PainterMeasure measure;
  return measure;
}

namespace {

void PaintPageWith(const PageSettings& paper, const LaidOutPage& page, QPainter& painter,
                   PaintCache& cache) {
  PagePainter page_painter(painter, paper, cache);
  for (const PlacedItem& item : page.items) page_painter.Paint(item);
}

}  // namespace

void PaintPage(const LaidOutReport& report, std::size_t page, QPainter& painter) {
  PaintPage(report.page, report.pages.at(page), painter);
}

void PaintPage(const PageSettings& paper, const LaidOutPage& page, QPainter& painter) {
  PaintCache cache;
  PaintPageWith(paper, page, painter, cache);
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

bool PaintAllPages(const LaidOutReport& report, QPagedPaintDevice& device,
                   ReportProgress* progress) {
  return PaintPages(report, device, 0, report.pages.empty() ? 0 : report.pages.size() - 1,
                    progress);
}

namespace {

void SetPaper(QPagedPaintDevice& device, const PageSettings& paper) {
  device.setPageSize(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch));
  device.setPageMargins(QMarginsF(0, 0, 0, 0));
}

}  // namespace

DevicePageSink::DevicePageSink(QPagedPaintDevice& device, ReportProgress* progress,
                               ReportPhase phase)
    : device_(device), progress_(progress), phase_(phase), cache_(std::make_unique<PaintCache>()) {}

DevicePageSink::~DevicePageSink() {
  // A layout that raised leaves the painter open: the device is closed on
  // what it has, which its owner then discards.
  if (painter_.isActive()) painter_.end();
}

void DevicePageSink::Begin(const LaidOutReport& report, std::size_t page_count) {
  paper_ = report.page;
  total_ = page_count;
  SetPaper(device_, paper_);
  if (!painter_.begin(&device_)) throw EReportError("The report's pages cannot be painted");
}

void DevicePageSink::Take(LaidOutPage& page, std::size_t index) {
  try {
    StepReport(progress_, phase_, index, total_);
    if (index > 0) device_.newPage();
    PaintPageWith(paper_, page, painter_, *cache_);
  } catch (const EReportCancelled&) {
    // A cancelled print job sends nothing to the printer.
    if (auto* printer = dynamic_cast<QPrinter*>(&device_)) printer->abort();
    painter_.end();
    throw;
  }
}

void DevicePageSink::End(std::size_t page_count) {
  StepReport(progress_, phase_, page_count, page_count);
  pages_ = page_count;
  finished_ = painter_.end();
}

bool PaintPages(const LaidOutReport& report, QPagedPaintDevice& device, std::size_t first,
                std::size_t last, ReportProgress* progress, ReportPhase phase) {
  SetPaper(device, report.page);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const std::size_t end = std::min(last + 1, report.pages.size());
  const std::size_t total = end > first ? end - first : 0;
  PaintCache cache;
  try {
    for (std::size_t page = first; page < end; ++page) {
      StepReport(progress, phase, page - first, total);
      if (page > first) device.newPage();
      PaintPageWith(report.page, report.pages[page], painter, cache);
    }
    StepReport(progress, phase, total, total);
  } catch (const EReportCancelled&) {
    // A cancelled print job sends nothing to the printer.
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
    painter.end();
    throw;
  }
  return painter.end();
}

namespace {

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal, so no
// character needs escaping.
QByteArray PdfText(const std::string& text) {
  const QString value = QString::fromStdString(text);
  QByteArray bytes("<FEFF");
  for (const QChar ch : value) bytes += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0');
  return bytes.toUpper() + '>';
}

}  // namespace

bool AddPdfAuthorToFile(const QString& from, const QString& to, const std::string& author,
                        std::string& why) {
  why.clear();
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) {
    why = in.errorString().toStdString();
    return false;
  }
  const qint64 size = in.size();
  // The cross-reference table and the trailer close the file; the
  // information object opens it.
  const qint64 end_length = std::min<qint64>(size, 1024);
  if (!in.seek(size - end_length)) return false;
  const QByteArray end = in.read(end_length);
  const qsizetype start_xref = end.lastIndexOf("startxref");
  if (start_xref < 0) return false;
  bool ok = false;
  const qlonglong xref =
      end.mid(start_xref + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
  if (!ok || xref <= 0 || xref >= size || !in.seek(xref)) return false;
  QByteArray table = in.read(size - xref);
  const qsizetype trailer = table.lastIndexOf("trailer");
  const qsizetype info = table.indexOf("/Info ", trailer);
  if (!table.startsWith("xref") || trailer < 0 || info < 0) return false;
  const qsizetype number_end = table.indexOf(' ', info + 6);
  const int object = table.mid(info + 6, number_end - info - 6).toInt(&ok);
  if (!ok || !in.seek(0)) return false;
  const QByteArray head = in.read(std::min<qint64>(xref, 64 * 1024));
  const QByteArray header = "\n" + QByteArray::number(object) + " 0 obj\n<<\n";
  const qsizetype at = head.indexOf(header);
  if (at < 0) return false;
  const qint64 insert_at = at + header.size();
  const QByteArray entry = "/Author " + PdfText(author) + "\n";
  const qint64 shift = entry.size();
  // Every object after the insertion moves by the entry's length, and so
  // does the table itself.
  qsizetype line = table.indexOf('\n') + 1;
  while (line > 0 && line < trailer) {
    const qsizetype line_end = table.indexOf('\n', line);
    if (line_end < 0) return false;
    const QByteArray text = table.mid(line, line_end - line);
    // An entry: ten digits of offset, five of generation, 'n' or 'f'.
    if (text.size() >= 18 && text[10] == ' ' && text[16] == ' ' && text[17] == 'n') {
      const qlonglong offset = text.left(10).toLongLong(&ok);
      if (!ok) return false;
      if (offset >= insert_at)
        table.replace(line, 10, QByteArray::number(offset + shift).rightJustified(10, '0'));
    }
    line = line_end + 1;
  }
  const qsizetype tail_xref = table.lastIndexOf("startxref");
  if (tail_xref < 0) return false;
  qsizetype number_at = tail_xref + 9;
  while (number_at < table.size() && !std::isdigit(static_cast<unsigned char>(table[number_at])))
    ++number_at;
  qsizetype number_stop = number_at;
  while (number_stop < table.size() && std::isdigit(static_cast<unsigned char>(table[number_stop])))
    ++number_stop;
  table.replace(number_at, number_stop - number_at, QByteArray::number(xref + shift));
  // The objects between are copied a piece at a time: a long report's file
  // never sits in memory whole.
  QFile out(to);
  const auto failed = [&](const QFile& file) {
    why = file.errorString().toStdString();
    return false;
  };
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return failed(out);
  if (out.write(head.constData(), insert_at) != insert_at || out.write(entry) != entry.size())
    return failed(out);
  if (!in.seek(insert_at)) return failed(in);
  constexpr qint64 kPiece = 1 << 20;
  for (qint64 left = xref - insert_at; left > 0;) {
    const QByteArray piece = in.read(std::min(left, kPiece));
    if (piece.isEmpty()) return failed(in);
    if (out.write(piece) != piece.size()) return failed(out);
    left -= piece.size();
  }
  if (out.write(table) != table.size() || !out.flush()) return failed(out);
  return true;
}

namespace {

// Paints into a PDF part file beside `file_name` with `paint` (which answers
// whether the writer finished well), adds the author and renames the part
// file over the target; a failure or a cancel removes the part file and
// leaves the target as it was.
void WritePdfFile(const QString& file_name, const std::string& title,
                  const std::function<bool(QPdfWriter& writer)>& paint) {
  namespace fs = std::filesystem;
  const std::string target = file_name.toStdString();
  const QString part = file_name + ".part";
  bool written = false;
  std::exception_ptr failure;
  {
    QPdfWriter writer(part);
    writer.setResolution(300);
    writer.setTitle(QString::fromStdString(title));
    try {
      written = paint(writer);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  const auto fail = [&](const std::string& why) {
    QFile::remove(part);
    throw EReportError("Cannot write the PDF file \"" + target + "\"" + why);
  };
  // A report cut short must not pass for a whole one: the part file goes,
  // once the writer has closed it, and the target stays as it was.
  if (failure) {
    QFile::remove(part);
    std::rethrow_exception(failure);
  }
  if (!written) fail("");
  const std::string author =
      GetFileVersionValue(PlatformEnvironment::ProgramPath(), "FileDescription");
  const QString authored = part + "2";
  std::error_code error;
  if (!author.empty()) {
    std::string why;
    const bool added = AddPdfAuthorToFile(part, authored, author, why);
    if (!why.empty()) {
      QFile::remove(authored);
      fail(": " + why);
    }
    // A file this writer does not know keeps its place without the author.
    if (added) {
      QFile::remove(part);
      fs::rename(authored.toStdString(), target, error);
      if (error) {
        QFile::remove(authored);
        fail(": " + error.message());
      }
      return;
    }
  }
  fs::rename(part.toStdString(), target, error);
  if (error) fail(": " + error.message());
}

// Gives the PDF its title, which the writer takes only before its first page.
class PdfPageSink final : public DevicePageSink {
 public:
  PdfPageSink(QPdfWriter& writer, ReportProgress* progress)
      : DevicePageSink(writer, progress, ReportPhase::Pdf), writer_(writer) {}

  void Begin(const LaidOutReport& report, std::size_t page_count) override {
    if (report.report != nullptr)
      writer_.setTitle(QString::fromStdString(report.report->document_title));
    DevicePageSink::Begin(report, page_count);
  }

 private:
  QPdfWriter& writer_;
};

}  // namespace

void WritePdf(const LaidOutReport& report, const QString& file_name, ReportProgress* progress) {
  WritePdfFile(file_name, report.report != nullptr ? report.report->document_title : std::string(),
               [&](QPdfWriter& writer) {
                 return PaintPages(report, writer, 0,
                                   report.pages.empty() ? 0 : report.pages.size() - 1, progress,
                                   ReportPhase::Pdf);
               });
}

std::size_t WritePdfAsLaidOut(const QString& file_name,
                              const std::function<void(PageSink& sink)>& lay_out,
                              ReportProgress* progress) {
  std::size_t pages = 0;
  WritePdfFile(file_name, {}, [&](QPdfWriter& writer) {
    PdfPageSink device(writer, progress);
    PageSpool spool(device);
    lay_out(spool);
    pages = device.PagesPainted();
    return device.Finished();
  });
  return pages;
}

}  // namespace zin::reports
