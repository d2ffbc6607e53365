// Raster backgrounds of the cemetery map (an aerial photo, a scanned plan),
// read through GDAL into an image that the canvas places by the raster's
// geotransform. UI thread only.
#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

class GDALDataset;

namespace cem {

struct TQVRasterPicture {
  // Null when the window misses the raster.
  QImage Image;
  // An image pixel to scene coordinates (map coordinates with y negated).
  QTransform PixelToScene;
};

// Beyond this many pixels a side a background is read reduced: a large
// aerial photo would otherwise cost more memory than the map is worth.
inline constexpr int kMaxRasterSide = 4096;

// Reads the part of `raster` that covers `scene_window` (all of it when the
// window is empty), reduced to at most `max_side` pixels a side. Reads
// RGB(A), paletted and single-band grey rasters (grey that is not 8-bit is
// stretched between its lowest and highest value); a band's no-data value is
// transparent. A raster without a geotransform lies with its top-left pixel
// at the origin, one map unit a pixel. A failed read raises "Unable to read
// raster image layer: ...".
TQVRasterPicture ReadRasterPicture(GDALDataset& raster, const QRectF& scene_window,
                                   int max_side = kMaxRasterSide);

}  // namespace cem
