// How long the cemetery map takes to redraw 20 000 labelled grave polygons
// after a zoom, against GDAL's own rasterizer burning the same polygons into
// a raster of the same size. Both run in this one process, on the same
// geometries; the map must take no more than twice the rasterizer's time.
//
// Usage: bench_map_redraw [width height]   (default 1600 1000)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "cem/gis/map/QVMapCanvas.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 1600;
  const int height = argc > 2 ? std::atoi(argv[2]) : 1000;
  GDALAllRegister();
  const auto graves = MakeGraves();
  const double map_w = kColumns * kStep, map_h = kRows * kRowStep;

  // The map: status fills and labels, as the map form draws them.
  cem::TQVMapCanvas canvas;
  canvas.resize(width, height);
  const std::uint32_t colours[] = {0xFF0000, 0x00A000, 0x0000FF, 0xC0C000};
  int id = 1;
  for (const auto& grave : graves) {
    cem::TQVMapGrave g;
    g.GeoId = id;
    g.Color = colours[id % 4];
    g.Label = "S1 R" + std::to_string((id - 1) / kColumns + 1) + " G" +
              std::to_string((id - 1) % kColumns + 1);
    canvas.AddGrave(*grave, g);
    ++id;
  }
  canvas.SetLabelHeight(1.5);
  canvas.SetExtent(QRectF(0, -map_h, map_w, map_h).adjusted(-map_w, -map_h, map_w, map_h));
  QImage image(width, height, QImage::Format_RGB32);
  std::vector<double> map_times;
  for (int run = 0; run < kRuns; ++run) {
    // A zoom to the whole section, then its redraw.
    canvas.SetExtent(QRectF(0, -map_h, map_w, map_h));
    const auto start = Clock::now();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    canvas.RenderMap(painter, QRectF(0, 0, width, height), canvas.VisibleExtent());
    painter.end();
    map_times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    canvas.SetExtent(QRectF(0, -map_h / 2, map_w / 2, map_h / 2));
  }

  // GDAL: the same polygons burnt into a raster of the same size.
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
  std::vector<double> gdal_times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    if (GDALRasterizeLayers(GDALDataset::ToHandle(raster.get()), 1, &band, 1, layers, nullptr,
                            nullptr, &burn, nullptr, nullptr, nullptr) != CE_None) {
      std::fprintf(stderr, "bench_map_redraw: the rasterizer failed: %s\n", CPLGetLastErrorMsg());
      return 2;
    }
    gdal_times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }

  const double map_ms = Median(map_times), gdal_ms = Median(gdal_times);
  const double ratio = gdal_ms > 0 ? map_ms / gdal_ms : 0;
  std::printf(
      "map redraw of %d graves at %dx%d: %.1f ms; rasterizer: %.1f ms; ratio %.2f (limit 2)\n",
      kColumns * kRows, width, height, map_ms, gdal_ms, ratio);
  return ratio <= 2 ? 0 : 1;
}
