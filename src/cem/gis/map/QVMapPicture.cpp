/*
 * Paints a cemetery map as a page and turns such pages into images and JPG files.
 * ExportMapToJpgFile calls RenderMapPicture, which loads the graves into a canvas of its own,
 * chooses the extent and hands both to PaintMapPage. That paints the scene through MapTransform,
 * then lays the arrow, legend and callout over it. Three coordinate systems meet here: scene units
 * with y down, page inches with y up, and the target's device units with y down.
 */
#include "cem/gis/map/QVMapPicture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryFile>
#include <QTransform>
#include <cmath>
#include <vector>

#include "cem/gis/QVEsriMapUtilities.h"
#include "cem/gis/map/QVCemeteryMap.h"
#include "cem/gis/map/QVMapCanvas.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace cem {

namespace {

// The device rectangle of a page envelope (inches, y up).
QRectF DeviceRect(const QRectF& target, const TQVMapPage& page, const TEnvelope& e) {
  const double sx = target.width() / page.PageWidth, sy = target.height() / page.PageHeight;
  // The top comes from YMax because y flips: on a page 8 inches high at 300 units per inch, an
  // envelope with YMax 7.5 starts (8 - 7.5) * 300 = 150 below the target's top.
  return QRectF(target.left() + e.XMin * sx, target.top() + (page.PageHeight - e.YMax) * sy,
                e.Width() * sx, e.Height() * sy);
}

// The map part drawn: the extent grown to the frame's shape (as turned by
// the rotation), so that the map fills the frame.
QRectF FittedSource(const QRectF& extent, double frame_w, double frame_h) {
  // An empty extent comes back unchanged, which also keeps the divisions below from meeting a zero
  // height.
  if (extent.isEmpty() || frame_w <= 0 || frame_h <= 0) return extent;
  const double aspect = frame_w / frame_h;
  double w = extent.width(), h = extent.height();
  // One side grows and neither shrinks, so the whole extent stays in the result. An extent of 100
  // x 50 for a square frame has ratio 2 against 1, so its height becomes 100.
  if (w / h < aspect) {
    w = h * aspect;
  } else {
    h = w / aspect;
  }
  const QPointF c = extent.center();
  return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

// The painter transform from scene to device for the page.
QTransform MapTransform(const QRectF& target, const TQVMapPage& page) {
  const double radians = page.Rotation * M_PI / 180;
  const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  // The frame's size seen in map orientation.
  const double fw = target.width() * c + target.height() * s;
  // This is the bounding box of the turned frame. At 90 degrees the cosine is 0 and the sine 1, so
  // width and height change places.
  const double fh = target.width() * s + target.height() * c;
  const QRectF source = FittedSource(page.Extent, fw, fh);
  // One scale serves both axes because the fitted source has the shape of fw by fh. A 3000 x 2400
  // target without rotation grows an extent of 100 x 50 to 100 x 80 and gets scale 30.
  const double scale = source.width() > 0 ? fw / source.width() : 1;
  QTransform t;
  // Qt applies these steps to a point in reverse order: the source's centre moves to the origin,
  // is scaled and turned there, and then lands on the target's centre. In another order the map
  // would turn about the scene's origin.
  t.translate(target.center().x(), target.center().y());
  t.rotate(-page.Rotation);  // Qt turns clockwise
  t.scale(scale, scale);
  t.translate(-source.center().x(), -source.center().y());
  return t;
}

void PaintNorthArrow(QPainter& painter, const QRectF& box, double rotation) {
  painter.save();
  painter.translate(box.center());
  // The same turn as in MapTransform, so the tip keeps pointing to the map's north.
  painter.rotate(-rotation);
  const double r = std::min(box.width(), box.height()) / 2;
  QPainterPath arrow;
  arrow.moveTo(0, -r);
  arrow.lineTo(r * 0.45, r * 0.6);
  arrow.lineTo(0, r * 0.3);
  arrow.lineTo(-r * 0.45, r * 0.6);
  arrow.closeSubpath();
  painter.setPen(QPen(Qt::black, std::max(1.0, r / 20)));
  painter.setBrush(Qt::black);
  painter.drawPath(arrow);
  QFont font = painter.font();
  // Qt refuses a pixel size of 0 or less, so a tiny box still gets 1.
  font.setPixelSize(std::max(1, static_cast<int>(r * 0.5)));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(-r, -r * 0.2, 2 * r, r * 0.6), Qt::AlignCenter, "N");
  painter.restore();
}

void PaintLegend(QPainter& painter, const QRectF& box, const TQVStatusRenderer& renderer,
                 const std::string& title) {
  painter.save();
  painter.setPen(QPen(Qt::black, std::max(1.0, box.width() / 200)));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  // One line for each class plus two, for the title and the default entry. With 4 classes a box
  // 600 high has 6 lines of 100.
  const int lines = static_cast<int>(renderer.Classes.size()) + 2;
  const double line = box.height() / lines;
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(line * 0.7)));
  painter.setFont(font);
  const double pad = line * 0.2;
  painter.drawText(QRectF(box.left() + pad, box.top(), box.width() - 2 * pad, line),
                   Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(title));
  auto entry = [&](int i, std::uint32_t rgb, const std::string& label) {
    const double y = box.top() + line * (i + 1);
    const QRectF swatch(box.left() + pad, y + pad, line - 2 * pad, line - 2 * pad);
    painter.setBrush(QColor::fromRgb(rgb));
    painter.drawRect(swatch);
    painter.drawText(QRectF(swatch.right() + pad, y, box.right() - swatch.right() - 2 * pad, line),
                     Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(label));
  };
  int i = 0;
  for (const TQVStatusClass& c : renderer.Classes) entry(i++, c.Color, c.Label);
  // After the loop i equals the number of classes, which puts the default entry on the last line.
  entry(i, renderer.DefaultColor, renderer.DefaultLabel);
  painter.restore();
}

void PaintCallout(QPainter& painter, const QPointF& anchor, const std::string& text, double ppi) {
  painter.save();
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(ppi * 0.14)));
  painter.setFont(font);
  const QString label = QString::fromStdString(text);
  // The text is measured with the font set above, so the font must come first. The margin is added
  // afterwards: at 300 units per inch it is 15 on each side.
  QRectF box = painter.boundingRect(QRectF(0, 0, ppi * 4, ppi * 2), Qt::AlignLeft, label);
  box.adjust(-ppi * 0.05, -ppi * 0.05, ppi * 0.05, ppi * 0.05);
  // The balloon sits half an inch above its grave, pointing down to it.
  box.moveCenter(QPointF(anchor.x(), anchor.y() - ppi * 0.5 - box.height() / 2));
  QPainterPath balloon;
  balloon.addRoundedRect(box, ppi * 0.05, ppi * 0.05);
  QPainterPath pointer;
  pointer.moveTo(anchor);
  pointer.lineTo(box.center().x() - ppi * 0.08, box.bottom());
  pointer.lineTo(box.center().x() + ppi * 0.08, box.bottom());
  pointer.closeSubpath();
  painter.setPen(QPen(Qt::black, std::max(1.0, ppi / 150)));
  painter.setBrush(Qt::white);
  // Joined into one path, so that balloon and pointer share one outline instead of being drawn as
  // two outlined shapes.
  painter.drawPath(balloon.united(pointer));
  painter.drawText(box, Qt::AlignCenter, label);
  painter.restore();
}

// Splits a comma-separated list into ids, keeping their order and duplicates: "3, 7" gives 3 and
// 7, and an empty text gives no ids. An item that TryStrToInt does not accept raises
// EConvertError, so a partial list is never returned.
std::vector<std::int32_t> ParseGeoIds(const std::string& text) {
  std::vector<std::int32_t> ids;
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    const std::size_t comma = text.find(',', start);
    std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // For a blank item the first search finds nothing and erases the whole string. The second then
    // gives npos + 1, which wraps to 0 and is a valid position in the empty string.
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    int id = 0;
    if (!rtl::TryStrToInt(item, id)) {
      throw rtl::EConvertError("'" + item + "' is not a geo id");
    }
    ids.push_back(id);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ids;
}

}  // namespace

// Uses the transform PaintMapPage draws the scene with, so the result lies on the drawn point for
// the same target and page.
QPointF PagePointOfMapPoint(const QRectF& target, const TQVMapPage& page, const QPointF& scene) {
  return MapTransform(target, page).map(scene);
}

void PaintMapPage(QPainter& painter, const QRectF& target, TQVMapCanvas& canvas,
                  const TQVStatusRenderer& renderer, const TQVMapPage& page) {
  painter.save();
  painter.fillRect(target, Qt::white);
  painter.setClipRect(target);
  // The inner save and restore confine the map's transform to the scene. The overlays below are
  // placed in target coordinates and would otherwise be turned and scaled with the map; the clip
  // set before it still holds for them.
  painter.save();
  painter.setTransform(MapTransform(target, page), true);
  // Maps the target back to the scene. Under a rotation this is the upright box around the turned
  // target, so the corners are covered too and the clip cuts off the excess.
  const QRectF visible = painter.transform().inverted().mapRect(target);
  // Source and target are the same rectangle, so render adds no scaling of its own and the
  // painter's transform alone places the map.
  canvas.scene()->render(&painter, visible, visible, Qt::IgnoreAspectRatio);
  painter.restore();

  const TEnvelope frame{0, 0, page.PageWidth, page.PageHeight};
  const double ppi = target.width() / page.PageWidth;
  if (page.NorthArrow) {
    TZinEsriElementWrapper arrow{"MarkerNorthArrow", page.ArrowSize,     page.ArrowSize,
                                 page.ArrowMargin,   TElPos::epTopRight, {}};
    // The element's geometry starts empty, so it must be positioned in the page frame before
    // DeviceRect reads it.
    PositionElement(frame, arrow);
    PaintNorthArrow(painter, DeviceRect(target, page, arrow.Geometry), page.Rotation);
  }
  if (page.Legend) {
    TZinEsriElementWrapper legend{"Legend",          page.LegendWidth,      page.LegendHeight,
                                  page.LegendMargin, TElPos::epBottomRight, {}};
    PositionElement(frame, legend);
    PaintLegend(painter, DeviceRect(target, page, legend.Geometry), renderer, page.LegendTitle);
  }
  if (page.CalloutPoint) {
    PaintCallout(painter, PagePointOfMapPoint(target, page, *page.CalloutPoint), page.CalloutText,
                 ppi);
  }
  painter.restore();
}

QImage RenderMapPicture(TStorage& store, const std::string& code, std::int32_t geo_id,
                        const std::string& definition_query, double width, double height,
                        double rotation, bool show_legend) {
  constexpr double kDpi = 300;
  if (width <= 0 || height <= 0) throw rtl::Exception("The map picture has no size");
  TQVEsriMapUtilities map(store);
  map.SetMapCode(code);
  map.SetGravesOnly(true);
  const std::vector<std::int32_t> ids = ParseGeoIds(definition_query);
  // The ids restrict the map before LoadMap fills the canvas, so the full extent read further down
  // belongs to the restricted map.
  map.SetDefinitionQuery(ids);
  TQVMapCanvas canvas;
  map.LoadMap(canvas);
  map.SetLabel(canvas, "QVADDRESS");

  TQVMapPage page;
  page.PageWidth = width;
  page.PageHeight = height;
  page.Rotation = rotation;
  page.ArrowMargin = 0.2;
  page.Legend = show_legend;
  page.LegendWidth = 1.0;
  page.LegendHeight = 2.0;
  page.LegendMargin = 0.75;
  page.LegendTitle = map.GraveLayerName();
  // With a list of ids geo_id plays no part: the page shows the canvas's full extent enlarged 1.4
  // times about its centre, 0.7 of the size to each side.
  if (!ids.empty()) {
    const QRectF all = canvas.FullExtent();
    const QPointF c = all.center();
    page.Extent = QRectF(c.x() - all.width() * 0.7, c.y() - all.height() * 0.7, all.width() * 1.4,
                         all.height() * 1.4);
  } else {
    const QRectF grave = canvas.GraveExtent(geo_id);
    // Without a drawn grave for geo_id the whole map is shown with 5 percent added. Otherwise the
    // page shows four times the grave's size around it: a grave of 2 x 1 gives an extent of 8 x 4.
    const QRectF base = grave.isEmpty() ? canvas.FullExtent() : grave;
    const double ratio = grave.isEmpty() ? 1.05 : 4;
    const QPointF c = base.center();
    page.Extent = QRectF(c.x() - base.width() * ratio / 2, c.y() - base.height() * ratio / 2,
                         base.width() * ratio, base.height() * ratio);
  }
  // Width and height are inches, so 6.5 becomes 1950 pixels. The resolution is stored per metre,
  // 300 / 0.0254 rounded to 11811, so that programs reading it can recover the size.
  QImage image(static_cast<int>(std::lround(width * kDpi)),
               static_cast<int>(std::lround(height * kDpi)), QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(kDpi / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(kDpi / 0.0254)));
  // A new QImage has uninitialised pixels, so it is filled before painting.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  PaintMapPage(painter, QRectF(0, 0, image.width(), image.height()), canvas, map.Renderer(), page);
  painter.end();
  return image;
}

std::string ExportMapToJpgFile(TStorage& store, const std::string& code, std::int32_t geo_id,
                               const std::string& definition_query, double width, double height,
                               int /*arrow_character*/, double rotation) {
  // Rendered before the temporary file is made, so an error while drawing leaves no file behind.
  const QImage image =
      RenderMapPicture(store, code, geo_id, definition_query, width, height, rotation);
  QTemporaryFile file(QDir::tempPath() + "/qvmap-XXXXXX.jpg");
  // The file has to outlive this object, since its name is the result; removing it later falls to
  // the caller.
  file.setAutoRemove(false);
  if (!file.open()) {
    throw rtl::Exception("Cannot make a temporary file for the map picture: " +
                         file.errorString().toStdString());
  }
  // Read after open, because the unique name does not exist until then.
  const QString name = file.fileName();
  const bool saved = image.save(&file, "JPG", 90);
  file.close();
  if (!saved) {
    // Automatic removal is off, so a failed picture must be deleted here. The file is closed
    // first, as some platforms refuse to delete an open one.
    QFile::remove(name);
    throw rtl::Exception("Cannot write the map picture " + name.toStdString());
  }
  return name.toStdString();
}

}  // namespace cem
