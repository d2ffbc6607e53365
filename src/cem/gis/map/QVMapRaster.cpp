/*
 * Reads the part of a raster that covers a scene window into a QImage and works out the transform
 * that places that image on the map. ReadRasterPicture turns the window into a block of raster
 * pixels with a reduced output size and hands it to a reader bound to the image. Colour bands go
 * straight into the image's bytes, while a paletted or grey band is first read as numbers and then
 * painted pixel by pixel. The final transform is built from the same block, so picture and
 * position agree.
 */
#include "cem/gis/map/QVMapRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gdal_priv.h>

#include "cem/gis/QVGisSupport.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

[[noreturn]] void FailRead(GDALDataset& raster, const std::string& why) {
  throw rtl::Exception("Unable to read raster image layer: " + why +
                       " (filename=" + raster.GetDescription() + ")");
}

// The band of that colour interpretation, else null.
GDALRasterBand* BandOf(GDALDataset& raster, GDALColorInterp interp) {
  // GDAL numbers bands from 1, so the loop includes the count itself.
  for (int i = 1; i <= raster.GetRasterCount(); ++i) {
    GDALRasterBand* band = raster.GetRasterBand(i);
    if (band->GetColorInterpretation() == interp) return band;
  }
  return nullptr;
}

struct TWindow {
  int x = 0, y = 0, width = 0, height = 0;  // in raster pixels
  int out_width = 0, out_height = 0;        // in image pixels
};

// Holds references to the raster and the image, so both must outlive it. Each read sets its own
// resampling in the shared FExtra, so no read inherits the choice of the one before.
class TRasterReader {
 public:
  TRasterReader(GDALDataset& raster, const TWindow& window, QImage& image)
      : FRaster(raster), FWindow(window), FImage(image) {
    // Sets the version and defaults that GDAL expects in this struct before any field is changed.
    INIT_RASTERIO_EXTRA_ARG(FExtra);
  }

  // Reads one band into one byte of each RGBA pixel.
  void ReadByteBand(GDALRasterBand& band, int channel, GDALRIOResampleAlg resampling) {
    FExtra.eResampleAlg = resampling;
    // The start offset picks the channel and the pixel step of 4 skips the other three, so
    // separate calls fill red, green, blue and alpha of the same pixels.
    Check(band.RasterIO(GF_Read, FWindow.x, FWindow.y, FWindow.width, FWindow.height,
                        FImage.bits() + channel, FWindow.out_width, FWindow.out_height, GDT_Byte, 4,
                        FImage.bytesPerLine(), &FExtra));
  }

  // Reads one band as numbers, row by row.
  std::vector<double> ReadValues(GDALRasterBand& band) {
    std::vector<double> values(static_cast<std::size_t>(FWindow.out_width) *
                               static_cast<std::size_t>(FWindow.out_height));
    // Nearest neighbour keeps real cell values. Averaging palette indexes 2 and 8 would give 5, an
    // unrelated colour, and a no-data value would blend into its neighbours.
    FExtra.eResampleAlg = GRIORA_NearestNeighbour;
    Check(band.RasterIO(GF_Read, FWindow.x, FWindow.y, FWindow.width, FWindow.height, values.data(),
                        FWindow.out_width, FWindow.out_height, GDT_Float64, 0, 0, &FExtra));
    return values;
  }

  template <class TColour>
  void Paint(const std::vector<double>& values, TColour colour) {
    for (int y = 0; y < FWindow.out_height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
      for (int x = 0; x < FWindow.out_width; ++x) {
        line[x] = colour(values[static_cast<std::size_t>(y) * FWindow.out_width + x]);
      }
    }
  }

 private:
  void Check(CPLErr result) {
    if (result != CE_None) FailRead(FRaster, LastGdalError());
  }
  GDALDataset& FRaster;
  TWindow FWindow;
  QImage& FImage;
  GDALRasterIOExtraArg FExtra;
};

std::array<double, 6> GeoTransformOf(GDALDataset& raster) {
  std::array<double, 6> gt{};
  // Without a geotransform, pixel (10, 20) gets map position (10, -20), which is scene position
  // (10, 20).
  if (raster.GetGeoTransform(gt.data()) != CE_None) gt = {0, 1, 0, 0, 0, -1};
  return gt;
}

// The raster pixels that cover the window; the whole raster when it is empty.
bool PixelWindow(GDALDataset& raster, const std::array<double, 6>& gt, const QRectF& scene_window,
                 int max_side, TWindow& window) {
  const int width = raster.GetRasterXSize(), height = raster.GetRasterYSize();
  int x0 = 0, y0 = 0, x1 = width, y1 = height;
  std::array<double, 6> forward = gt, inverse{};
  // A geotransform that cannot be inverted leaves the bounds at the whole raster.
  if (!scene_window.isEmpty() && GDALInvGeoTransform(forward.data(), inverse.data())) {
    double px0 = std::numeric_limits<double>::max(), py0 = px0;
    double px1 = std::numeric_limits<double>::lowest(), py1 = px1;
    // All four corners are needed: under a rotated geotransform any of them may give the lowest or
    // highest column or row.
    for (const QPointF& corner : {scene_window.topLeft(), scene_window.topRight(),
                                  scene_window.bottomLeft(), scene_window.bottomRight()}) {
      // Scene y is negated map y, so it is turned back before the inverse is applied.
      const double gx = corner.x(), gy = -corner.y();
      const double px = inverse[0] + gx * inverse[1] + gy * inverse[2];
      const double py = inverse[3] + gx * inverse[4] + gy * inverse[5];
      px0 = std::min(px0, px);
      px1 = std::max(px1, px);
      py0 = std::min(py0, py);
      py1 = std::max(py1, py);
    }
    // Rounding outwards keeps partly covered pixels: columns 10.2 to 20.1 become 10 to 21.
    // Clamping happens while the value is still a double, so a far-off window cannot overflow the
    // int.
    x0 = static_cast<int>(std::clamp(std::floor(px0), 0.0, static_cast<double>(width)));
    x1 = static_cast<int>(std::clamp(std::ceil(px1), 0.0, static_cast<double>(width)));
    y0 = static_cast<int>(std::clamp(std::floor(py0), 0.0, static_cast<double>(height)));
    y1 = static_cast<int>(std::clamp(std::ceil(py1), 0.0, static_cast<double>(height)));
  }
  if (x1 <= x0 || y1 <= y0) return false;
  window.x = x0;
  window.y = y0;
  window.width = x1 - x0;
  window.height = y1 - y0;
  // One factor for both sides keeps the proportions. A block of 10000 x 5000 with a limit of 4096
  // gives about 2.44 and an image of 4096 x 2048.
  const double reduce = std::max({1.0, static_cast<double>(window.width) / max_side,
                                  static_cast<double>(window.height) / max_side});
  // A thin strip could round to nothing, so each side keeps at least one pixel.
  window.out_width = std::max(1, static_cast<int>(std::lround(window.width / reduce)));
  window.out_height = std::max(1, static_cast<int>(std::lround(window.height / reduce)));
  return true;
}

QRgb Transparent() { return qRgba(0, 0, 0, 0); }

}  // namespace

TQVRasterPicture ReadRasterPicture(GDALDataset& raster, const QRectF& scene_window, int max_side) {
  if (raster.GetRasterCount() < 1 || raster.GetRasterXSize() < 1 || raster.GetRasterYSize() < 1) {
    FailRead(raster, "the file holds no pixels");
  }
  const std::array<double, 6> gt = GeoTransformOf(raster);
  TWindow window;
  // A limit below 1 is raised to 1, which keeps PixelWindow from dividing by zero.
  if (!PixelWindow(raster, gt, scene_window, std::max(1, max_side), window)) return {};

  const TQuietGdalErrors quiet;
  GDALRasterBand* first = raster.GetRasterBand(1);
  GDALRasterBand* red = BandOf(raster, GCI_RedBand);
  GDALRasterBand* green = BandOf(raster, GCI_GreenBand);
  GDALRasterBand* blue = BandOf(raster, GCI_BlueBand);
  GDALRasterBand* alpha = BandOf(raster, GCI_AlphaBand);
  // Bands that do not name all three colours are taken in file order, unless the first one has a
  // palette.
  if ((red == nullptr || green == nullptr || blue == nullptr) && raster.GetRasterCount() >= 3 &&
      first->GetColorTable() == nullptr) {
    red = raster.GetRasterBand(1);
    green = raster.GetRasterBand(2);
    blue = raster.GetRasterBand(3);
  }
  const bool rgb = red != nullptr && green != nullptr && blue != nullptr;
  // Bands read straight into the bytes of each pixel need the byte order of
  // RGBA8888; computed colours are written as QRgb.
  QImage image(window.out_width, window.out_height,
               rgb ? QImage::Format_RGBA8888 : QImage::Format_ARGB32);
  if (image.isNull()) FailRead(raster, "not enough memory for the image");
  // White also sets every alpha byte to 255, so a raster without an alpha band comes out opaque.
  image.fill(Qt::white);
  TRasterReader reader(raster, window, image);
  const bool reduced = window.out_width < window.width || window.out_height < window.height;
  const GDALRIOResampleAlg smooth = reduced ? GRIORA_Average : GRIORA_NearestNeighbour;
  if (rgb) {
    reader.ReadByteBand(*red, 0, smooth);
    reader.ReadByteBand(*green, 1, smooth);
    reader.ReadByteBand(*blue, 2, smooth);
    if (alpha != nullptr) reader.ReadByteBand(*alpha, 3, smooth);
  } else if (const GDALColorTable* table = first->GetColorTable()) {
    // The returned no-data number counts only when has_nodata is set.
    int has_nodata = 0;
    const double nodata = first->GetNoDataValue(&has_nodata);
    std::vector<QRgb> colours;
    for (int i = 0; i < table->GetColorEntryCount(); ++i) {
      GDALColorEntry entry{};
      table->GetColorEntryAsRGB(i, &entry);
      colours.push_back(qRgba(entry.c1, entry.c2, entry.c3, entry.c4));
    }
    reader.Paint(reader.ReadValues(*first), [&](double value) {
      const auto index = static_cast<long long>(value);
      // An index outside the palette is painted transparent instead of reading past the vector.
      if ((has_nodata != 0 && value == nodata) || index < 0 ||
          index >= static_cast<long long>(colours.size())) {
        return Transparent();
      }
      return colours[static_cast<std::size_t>(index)];
    });
  } else {
    int has_nodata = 0;
    const double nodata = first->GetNoDataValue(&has_nodata);
    const std::vector<double> values = reader.ReadValues(*first);
    // Byte bands keep the fixed range 0 to 255. Other types use the range of the values just read,
    // so the same cell can get another grey in another window.
    double low = 0, high = 255;
    if (first->GetRasterDataType() != GDT_Byte) {
      low = std::numeric_limits<double>::max();
      high = std::numeric_limits<double>::lowest();
      for (const double v : values) {
        if ((has_nodata != 0 && v == nodata) || std::isnan(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    // A flat band would divide by zero; with a span of 1 its values all become black.
    const double span = high > low ? high - low : 1;
    reader.Paint(values, [&](double v) {
      if ((has_nodata != 0 && v == nodata) || std::isnan(v)) return Transparent();
      // With low 100 and high 300, a value of 150 gives 0.25 and grey 64.
      const int grey = static_cast<int>(std::lround(std::clamp((v - low) / span, 0.0, 1.0) * 255));
      return qRgb(grey, grey, grey);
    });
  }

  const double sx = static_cast<double>(window.width) / window.out_width;
  const double sy = static_cast<double>(window.height) / window.out_height;
  TQVRasterPicture picture;
  // Scales by the reduction and starts at the block's corner. With an origin x of 1000, cells of
  // 0.5 units, window.x 100 and sx 2, image column 10 is raster column 120 and lands at x 1060.
  // The y terms are negated to give scene coordinates.
  picture.PixelToScene = QTransform(sx * gt[1], -sx * gt[4], sy * gt[2], -sy * gt[5],
                                    gt[0] + window.x * gt[1] + window.y * gt[2],
                                    -(gt[3] + window.x * gt[4] + window.y * gt[5]));
  picture.Image = std::move(image);
  return picture;
}

}  // namespace cem
