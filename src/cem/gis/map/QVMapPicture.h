// A map page painted with QPainter: the map in the frame that fills the
// page, a north arrow, a legend of the status colours and a balloon callout,
// each placed in its corner. The print preview paints it on the printer and
// the report picture on a 300-dpi image.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <string>

namespace cem {

class TStorage;
class TQVMapCanvas;
struct TQVStatusRenderer;

struct TQVMapPage {
  double PageWidth = 8.5, PageHeight = 11;  // inches
  QRectF Extent;                            // the map part shown, scene coordinates
  double Rotation = 0;                      // degrees, counter-clockwise
  bool NorthArrow = true;
  double ArrowSize = 0.4, ArrowMargin = 0.1;
  bool Legend = false;
  double LegendWidth = 0.6, LegendHeight = 1.0, LegendMargin = 0.2;
  std::string LegendTitle;
  // A balloon callout anchored at a scene point.
  std::optional<QPointF> CalloutPoint;
  std::string CalloutText;
};

// Paints the page into `target` (device units of the painter).
void PaintMapPage(QPainter& painter, const QRectF& target, TQVMapCanvas& canvas,
                  const TQVStatusRenderer& renderer, const TQVMapPage& page);

// Where a scene point of the map lands in `target` for that page.
QPointF PagePointOfMapPoint(const QRectF& target, const TQVMapPage& page, const QPointF& scene);

// The map picture of a grave for the reports: the cemetery `code`'s grave
// layer only, labelled by address, centred on `geo_id` or showing the
// graves of `definition_query` (geo ids separated by commas; anything but
// integers raises), `width` x `height` inches at 300 dpi, rotated by
// `rotation` degrees, with a north arrow.
QImage RenderMapPicture(TStorage& store, const std::string& code, std::int32_t geo_id,
                        const std::string& definition_query, double width, double height,
                        double rotation, bool show_legend = false);

// Writes the picture to a new temporary ".jpg" file and returns its name.
// On failure no file is left and the error passes on.
std::string ExportMapToJpgFile(TStorage& store, const std::string& code, std::int32_t geo_id,
                               const std::string& definition_query, double width, double height,
                               int arrow_character, double rotation);

}  // namespace cem
