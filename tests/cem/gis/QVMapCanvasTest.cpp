// What the map canvas draws of its graves: fills by status colour with their
// holes, overlapping graves both filled, the selection outlined on top,
// labels shown only while readable, a part of the map drawn alone, and a
// grave given again or a new fill drawn as it is now.
#include "cem/gis/map/QVMapCanvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <ogr_geometry.h>

#include "cem/gis/map/QVMapGeometry.h"

namespace cem {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A square of `size` map units with its lower left corner at (x, y),
// optionally with a square hole of a third of its side in its middle.
QPainterPath Square(double x, double y, double size, bool hole = false) {
  auto polygon = std::make_unique<OGRPolygon>();
  OGRLinearRing outer;
  outer.addPoint(x, y);
  outer.addPoint(x + size, y);
  outer.addPoint(x + size, y + size);
  outer.addPoint(x, y + size);
  outer.addPoint(x, y);
  polygon->addRing(&outer);
  if (hole) {
    // The same turning direction as the outer ring: the canvas must not rely
    // on the source's order to know a hole.
    const double a = x + size / 3, b = y + size / 3, s = size / 3;
    OGRLinearRing inner;
    inner.addPoint(a, b);
    inner.addPoint(a + s, b);
    inner.addPoint(a + s, b + s);
    inner.addPoint(a, b + s);
    inner.addPoint(a, b);
    polygon->addRing(&inner);
  }
  return PathOfGeometry(*polygon);
}

TQVMapGrave Grave(std::int32_t id, std::uint32_t color, std::string label = {}) {
  TQVMapGrave grave;
  grave.GeoId = id;
  grave.Color = color;
  grave.Label = std::move(label);
  return grave;
}

// Renders the map part `source` (map units, y up) into a 200 x 200 image.
QImage Render(TQVMapCanvas& canvas, const QRectF& source) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  canvas.RenderMap(painter, QRectF(0, 0, 200, 200),
                   QRectF(source.left(), -source.bottom(), source.width(), source.height()));
  return image;
}

// The image pixel of map point (x, y) when `source` was rendered.
QRgb At(const QImage& image, const QRectF& source, double x, double y) {
  const int px = static_cast<int>((x - source.left()) / source.width() * 200);
  const int py = static_cast<int>((source.bottom() - y) / source.height() * 200);
  return image.pixel(px, py) & 0xFFFFFF;
}

int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == colour;
  }
  return count;
}

TEST(MapCanvasTest, FillsGravesByColourKeepingHolesAndOverlaps) {
  TQVMapCanvas canvas;
  canvas.AddGrave(Square(0, 0, 9, true), Grave(1, kRed));
  // Two blue graves overlapping over x 13..15.
  canvas.AddGrave(Square(10, 0, 5), Grave(2, kBlue));
  canvas.AddGrave(Square(13, 0, 5), Grave(3, kBlue));
  const QRectF all(0, 0, 20, 20);
  const QImage image = Render(canvas, all);
  EXPECT_EQ(At(image, all, 1, 1), kRed);
  EXPECT_EQ(At(image, all, 4.5, 4.5), 0xFFFFFFu) << "the hole is left open";
  EXPECT_EQ(At(image, all, 11, 2.5), kBlue);
  EXPECT_EQ(At(image, all, 14, 2.5), kBlue) << "where two graves overlap both fill";
  EXPECT_EQ(At(image, all, 17, 2.5), kBlue);
  EXPECT_EQ(At(image, all, 5, 15), 0xFFFFFFu);
}

TEST(MapCanvasTest, APartOfTheMapIsDrawnAlone) {
  // Enough graves for the canvas to split them into cells: a 40 x 40 grid.
  TQVMapCanvas canvas;
  std::int32_t id = 1;
  for (int row = 0; row < 40; ++row) {
    for (int col = 0; col < 40; ++col, ++id) {
      canvas.AddGrave(Square(col * 10, row * 10, 8), Grave(id, (row + col) % 2 ? kRed : kBlue));
    }
  }
  // The grave of row 30, column 25 and its neighbours, drawn large.
  const QRectF part(245, 295, 20, 20);
  const QImage image = Render(canvas, part);
  EXPECT_EQ(At(image, part, 254, 304), (30 + 25) % 2 ? kRed : kBlue);
  EXPECT_EQ(At(image, part, 264, 304), (30 + 26) % 2 ? kRed : kBlue);
  EXPECT_EQ(At(image, part, 254, 314), (31 + 25) % 2 ? kRed : kBlue);
  EXPECT_EQ(At(image, part, 259, 309), 0xFFFFFFu) << "the gap between graves";
  EXPECT_EQ(canvas.GraveAt(QPointF(254, -304)), 30 * 40 + 25 + 1);
  EXPECT_EQ(canvas.GraveAt(QPointF(259, -309)), 0);
}

TEST(MapCanvasTest, SelectionIsOutlinedAndFollowsChanges) {
  TQVMapCanvas canvas;
  canvas.AddGrave(Square(2, 2, 6), Grave(1, kRed));
  const QRectF all(0, 0, 10, 10);
  const QRgb cyan = 0x00FFFF;
  EXPECT_EQ(CountPixels(Render(canvas, all), cyan), 0);
  canvas.SetSelection({1}, false);
  EXPECT_GT(CountPixels(Render(canvas, all), cyan), 100);
  canvas.ClearSelection(false);
  EXPECT_EQ(CountPixels(Render(canvas, all), cyan), 0);

  // A new fill, then the grave given again with another shape.
  canvas.UpdateGrave(Grave(1, kBlue));
  EXPECT_EQ(At(Render(canvas, all), all, 5, 5), kBlue);
  canvas.AddGrave(Square(0, 0, 2), Grave(1, kRed));
  const QImage moved = Render(canvas, all);
  EXPECT_EQ(At(moved, all, 1, 1), kRed);
  EXPECT_EQ(At(moved, all, 5, 5), 0xFFFFFFu) << "the old shape is gone";
  EXPECT_EQ(canvas.GeoIds().size(), 1u);
}

TEST(MapCanvasTest, AClickBesideAGraveTooSmallToHitPicksItAndOneFarFromAnyPicksNone) {
  TQVMapCanvas canvas;
  canvas.AddGrave(Square(0, 0, 1), Grave(1, kRed));
  canvas.AddGrave(Square(10, 0, 1), Grave(2, kRed));
  canvas.AddGrave(Square(300, 0, 1), Grave(3, kRed));
  // The whole map, 300 units, in 150 pixels: a grave is half a pixel wide.
  canvas.resize(150, 100);
  canvas.show();
  canvas.ZoomToFull(1.05);
  canvas.SetTool(mmPoint);
  auto click = [&](QPointF scene_point, QPoint offset) {
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::NoModifier,
                      canvas.mapFromScene(scene_point) + offset);
  };
  // Scene y runs down: grave 1 spans x 0..1, y -1..0.
  click(QPointF(0.5, -0.5), QPoint(0, 2));
  EXPECT_EQ(canvas.Selection(), (std::set<std::int32_t>{1}));
  click(QPointF(300.5, -0.5), QPoint(-2, 0));
  EXPECT_EQ(canvas.Selection(), (std::set<std::int32_t>{3}));
  click(QPointF(150, -0.5), QPoint(0, 0));
  EXPECT_TRUE(canvas.Selection().empty());
}

TEST(MapCanvasTest, TheShownPartStaysInViewWhenTheCanvasGrows) {
  TQVMapCanvas canvas;
  canvas.AddGrave(Square(0, 0, 10), Grave(1, kRed));
  canvas.AddGrave(Square(90, 90, 10), Grave(2, kRed));
  // Fitted while small, as a map is before its workspace is laid out.
  canvas.resize(60, 40);
  canvas.show();
  canvas.ZoomToFull(1.05);
  for (const QSize size : {QSize(120, 80), QSize(600, 400), QSize(640, 260)}) {
    QSignalSpy rescaled(&canvas, &TQVMapCanvas::ScaleChanged);
    canvas.resize(size);
    QApplication::processEvents();
    EXPECT_GE(rescaled.count(), 1) << "the scale shown is updated";
    const QRectF shown = canvas.VisibleExtent();
    SCOPED_TRACE(size.width());
    // The map, 105 units with its margin, fills the view's shorter side.
    EXPECT_LT(std::min(shown.width(), shown.height()), 120);
    EXPECT_TRUE(shown.contains(QRectF(0, -100, 100, 100)));
  }
}

TEST(MapCanvasTest, LabelsShowOnlyWhileReadable) {
  TQVMapCanvas canvas;
  canvas.AddGrave(Square(0, 0, 100), Grave(1, 0xFFFFFF, "WWWW"));
  const QRectF all(0, 0, 100, 100);
  canvas.SetLabelHeight(20);  // 40 pixels tall in the image
  EXPECT_GT(CountPixels(Render(canvas, all), 0x000000), 50);
  canvas.SetLabelHeight(1);  // 2 pixels: left out
  EXPECT_EQ(CountPixels(Render(canvas, all), 0x000000), 0);
  canvas.SetLabelHeight(0);
  EXPECT_EQ(CountPixels(Render(canvas, all), 0x000000), 0);
}

// A source that hands out the shapes it was given, in order.
class TListedShapes : public TQVMapShapeSource {
 public:
  explicit TListedShapes(std::vector<TQVMapShape> shapes) : shapes_(std::move(shapes)) {}
  bool NextShape(TQVMapShape& shape) override {
    if (next_ == shapes_.size()) return false;
    shape = shapes_[next_++];
    return true;
  }

 private:
  std::vector<TQVMapShape> shapes_;
  std::size_t next_ = 0;
};

TEST(MapCanvasTest, ShapesOfASourceBecomeGravesAndBackgrounds) {
  TQVMapCanvas canvas;
  const int roads = canvas.AddLayer("Roads");
  const int graves = canvas.AddLayer("Graves");
  canvas.SetGraveLayer(graves);
  QPainterPath road;
  road.moveTo(0, 0);
  road.lineTo(30, -30);
  TListedShapes source({{Square(0, 0, 9), Grave(1, kRed)},
                        {road, std::nullopt},
                        {Square(10, 0, 5), Grave(2, kBlue)}});
  canvas.AddShapes(source, roads);
  EXPECT_EQ(canvas.GeoIds(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(canvas.LayerHasItems(roads));
  EXPECT_EQ(canvas.FullExtent(), QRectF(0, -30, 30, 30)) << "the background widens the extent";
  const QRectF all(0, 0, 20, 20);
  const QImage image = Render(canvas, all);
  EXPECT_EQ(At(image, all, 1, 1), kRed);
  EXPECT_EQ(At(image, all, 12, 2), kBlue);
}

}  // namespace
}  // namespace cem
