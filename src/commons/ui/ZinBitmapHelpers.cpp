#include "commons/ui/ZinBitmapHelpers.h"

#include <QImage>
#include <cstring>

namespace zin {

namespace {

bool IsIndexed(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
      return true;
    default:
      return false;
  }
}

// A blank image of the size with the source's format, colours and density.
QImage LikeSource(const QImage& source, int width, int height) {
  QImage turned(width, height, source.format());
  if (IsIndexed(source)) turned.setColorTable(source.colorTable());
  turned.setDotsPerMeterX(source.dotsPerMeterX());
  turned.setDotsPerMeterY(source.dotsPerMeterY());
  return turned;
}

// Moves every pixel of `source` to where `place` says, as whole groups of
// bytes for 8 bits and more and as colour indexes for 1-bit images, so that
// no pixel is converted on the way.
template <typename Place>
QImage MovePixels(const QImage& source, int width, int height, Place place) {
  QImage turned = LikeSource(source, width, height);
  const int depth = source.depth();
  const int bytes = depth / 8;
  for (int y = 0; y < source.height(); ++y) {
    const uchar* from = source.constScanLine(y);
    for (int x = 0; x < source.width(); ++x) {
      const QPoint to = place(x, y);
      if (depth < 8) {
        turned.setPixel(to, static_cast<uint>(source.pixelIndex(x, y)));
      } else {
        std::memcpy(turned.scanLine(to.y()) + to.x() * bytes, from + x * bytes, bytes);
      }
    }
  }
  return turned;
}

}  // namespace

void RotateBitmap90(QImage& bitmap) {
  if (bitmap.isNull()) return;
  const int w = bitmap.width();
  bitmap =
      MovePixels(bitmap, bitmap.height(), w, [w](int x, int y) { return QPoint(y, w - 1 - x); });
}

void RotateBitmap90Clockwise(QImage& bitmap) {
  RotateBitmap90(bitmap);
  RotateBitmap180(bitmap);
}

void RotateBitmap180(QImage& bitmap) {
  if (bitmap.isNull()) return;
  const int w = bitmap.width();
  const int h = bitmap.height();
  bitmap = MovePixels(bitmap, w, h, [w, h](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); });
}

}  // namespace zin
