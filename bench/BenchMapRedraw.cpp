// How long the cemetery map takes to redraw 20 000 grave polygons after a
// zoom, with and without their labels, against GDAL's own rasterizer burning
// the same polygons into a raster of the same size. All run in this one
// process, on the same geometries and the same extent (the whole section, so
// that every grave is drawn: the count drawn is printed), in interleaved
// rounds. Targets: the map at most twice the rasterizer's time with labels,
// 1.5 times without. Prints the ratio of the medians and the range of the
// rounds' own ratios; exits 1 when a target is missed.
//
// Usage: bench_map_redraw [width height]   (default 1600 1000)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "cem/gis/map/QVMapCanvas.h"
#include "cem/gis/map/QVMapGeometry.h"

namespace {

constexpr int kColumns = 200, kRows = 100;  // 20 000 graves
constexpr double kStep = 5, kRowStep = 12, kWidth = 4, kLength = 9;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<std::unique_ptr<OGRPolygon>> MakeGraves() {
  std::vector<std::unique_ptr<OGRPolygon>> graves;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      OGRLinearRing ring;
      const double x = c * kStep, y = r * kRowStep;
      ring.addPoint(x, y);
      ring.addPoint(x, y + kLength);
      ring.addPoint(x + kWidth, y + kLength);
      ring.addPoint(x + kWidth, y);
      ring.addPoint(x, y);
      auto polygon = std::make_unique<OGRPolygon>();
      polygon->addRing(&ring);
      graves.push_back(std::move(polygon));
    }
  }
  return graves;
}

// Paints the map's `source` extent into `image` and returns the milliseconds.
double Redraw(cem::TQVMapCanvas& canvas, QImage& image, const QRectF& source) {
  const auto start = Clock::now();
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  canvas.RenderMap(painter, QRectF(0, 0, image.width(), image.height()), source);
  painter.end();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Ratios {
  double median = 0, low = 0, high = 0;
};

Ratios RatiosOf(const std::vector<double>& times, const std::vector<double>& reference) {
  std::vector<double> rounds;
  for (std::size_t i = 0; i < times.size(); ++i) rounds.push_back(times[i] / reference[i]);
  const auto [low, high] = std::minmax_element(rounds.begin(), rounds.end());
  return {Median(times) / Median(reference), *low, *high};
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 1600;
  const int height = argc > 2 ? std::atoi(argv[2]) : 1000;
  GDALAllRegister();
  const auto graves = MakeGraves();
  const double map_w = kColumns * kStep, map_h = kRows * kRowStep;

  // The map: status fills and labels, as the map form draws them, on a canvas
  // shown at the image's size as the map form shows it.
  cem::TQVMapCanvas canvas;
  canvas.resize(width, height);
  canvas.show();
  QApplication::processEvents();
  const std::uint32_t colours[] = {0xFF0000, 0x00A000, 0x0000FF, 0xC0C000};
  int id = 1;
  for (const auto& grave : graves) {
    cem::TQVMapGrave g;
    g.GeoId = id;
    g.Color = colours[id % 4];
    g.Label = "S1 R" + std::to_string((id - 1) / kColumns + 1) + " G" +
              std::to_string((id - 1) % kColumns + 1);
    canvas.AddGrave(cem::PathOfGeometry(*grave), g);
    ++id;
  }
  // The whole section, in scene coordinates (y down): the rasterizer's extent.
  const QRectF section(0, -map_h, map_w, map_h);
  int drawn = 0;
  for (const std::int32_t geo_id : canvas.GeoIds()) {
    if (canvas.GraveExtent(geo_id).intersects(section)) ++drawn;
  }

  // GDAL: the same polygons burnt into a raster of the same size and extent.
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("Memory");
  std::unique_ptr<GDALDataset> vector(memory->Create("", 0, 0, 0, GDT_Unknown, nullptr));
  if (!vector) {
    std::fprintf(stderr, "bench_map_redraw: no in-memory vector dataset: %s\n",
                 CPLGetLastErrorMsg());
    return 2;
  }
  OGRLayer* layer = vector->CreateLayer("graves", nullptr, wkbPolygon, nullptr);
  for (const auto& grave : graves) {
    OGRFeature feature(layer->GetLayerDefn());
    feature.SetGeometry(grave.get());
    if (layer->CreateFeature(&feature) != OGRERR_NONE) {
      std::fprintf(stderr, "bench_map_redraw: cannot add a polygon: %s\n", CPLGetLastErrorMsg());
      return 2;
    }
  }
  std::unique_ptr<GDALDataset> raster(mem->Create("", width, height, 1, GDT_Byte, nullptr));
  const double scale = std::max(map_w / width, map_h / height);
  double transform[6] = {0, scale, 0, map_h, 0, -scale};
  raster->SetGeoTransform(transform);
  int band = 1;
  double burn = 255;
  OGRLayerH layers[] = {OGRLayer::ToHandle(layer)};

  QImage image(width, height, QImage::Format_RGB32);
  std::vector<double> labelled, plain, gdal;
  for (int run = 0; run < kRuns; ++run) {
    // Each map redraw follows a zoom elsewhere, as after a person's zoom.
    canvas.SetLabelHeight(1.5);
    canvas.SetExtent(QRectF(0, -map_h / 2, map_w / 2, map_h / 2));
    canvas.SetExtent(section);
    labelled.push_back(Redraw(canvas, image, section));
    canvas.SetLabelHeight(0);
    canvas.SetExtent(QRectF(0, -map_h / 2, map_w / 2, map_h / 2));
    canvas.SetExtent(section);
    plain.push_back(Redraw(canvas, image, section));
    const auto start = Clock::now();
    if (GDALRasterizeLayers(GDALDataset::ToHandle(raster.get()), 1, &band, 1, layers, nullptr,
                            nullptr, &burn, nullptr, nullptr, nullptr) != CE_None) {
      std::fprintf(stderr, "bench_map_redraw: the rasterizer failed: %s\n", CPLGetLastErrorMsg());
      return 2;
    }
    gdal.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }

  const Ratios with_labels = RatiosOf(labelled, gdal), without = RatiosOf(plain, gdal);
  std::printf("map redraw at %dx%d, %d of %d graves in the drawn extent, %d interleaved rounds\n",
              width, height, drawn, kColumns * kRows, kRuns);
  std::printf("rasterizer (reference):   %7.1f ms\n", Median(gdal));
  std::printf("map with labels:          %7.1f ms  ratio %.2f (%.2f-%.2f), target <= 2\n",
              Median(labelled), with_labels.median, with_labels.low, with_labels.high);
  std::printf("map without labels:       %7.1f ms  ratio %.2f (%.2f-%.2f), target <= 1.5\n",
              Median(plain), without.median, without.low, without.high);
  return with_labels.median <= 2 && without.median <= 1.5 ? 0 : 1;
}
