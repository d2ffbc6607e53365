/*
 * Rotates small images in place and compares pixels, to fix the direction of each turn and to show
 * that turning loses nothing. One builder makes the samples for both true colour and palette
 * formats. RotateBitmap90 turns counterclockwise, and a quarter turn swaps width and height.
 */
#include "commons/ui/ZinBitmapHelpers.h"

#include <gtest/gtest.h>

#include <QImage>

namespace zin {
namespace {

// A picture whose every pixel differs from the others (indexed formats cycle
// through their colours, so a misplaced pixel shows).
QImage BitmapHelpersSample(QImage::Format format, int width, int height) {
  QImage image(width, height, format);
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) {
    const int colours = format == QImage::Format_Mono ? 2 : 256;
    QList<QRgb> table;
    // Red rises by one with each entry, so no two palette entries share a colour.
    for (int i = 0; i < colours; ++i) table << qRgb(i, 255 - i, (i * 7) % 256);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // A pattern without symmetry under turns.
        image.setPixel(x, y, static_cast<uint>((x * 3 + y * 5 + x * y) % colours));
      }
    }
  } else {
    for (int y = 0; y < height; ++y) {
      // qRgb keeps the low eight bits, so in wide images the red part wraps: column 7 gives 280,
      // stored as 24. The 13 columns used below still differ.
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 40, y * 60, x * y + 1));
    }
  }
  return image;
}

TEST(ZinBitmapHelpersTest, QuarterTurnMovesTheUpperRightPixelToTheUpperLeft) {
  const QImage source = BitmapHelpersSample(QImage::Format_RGB888, 3, 2);
  QImage turned = source;
  RotateBitmap90(turned);
  ASSERT_EQ(turned.size(), QSize(2, 3));
  // In the 3 by 2 source a pixel at (x, y) moves to (y, 2 - x), so (2, 0) arrives at (0, 0) and
  // (0, 1) at (1, 2).
  EXPECT_EQ(turned.pixel(0, 0), source.pixel(2, 0));
  EXPECT_EQ(turned.pixel(1, 2), source.pixel(0, 1));

  QImage clockwise = source;
  RotateBitmap90Clockwise(clockwise);
  ASSERT_EQ(clockwise.size(), QSize(2, 3));
  EXPECT_EQ(clockwise.pixel(0, 0), source.pixel(0, 1));
  EXPECT_EQ(clockwise.pixel(1, 0), source.pixel(0, 0));
}

TEST(ZinBitmapHelpersTest, FourQuarterTurnsRestoreEveryFormat) {
  for (const QImage::Format format :
       {QImage::Format_RGB888, QImage::Format_Indexed8, QImage::Format_Mono}) {
    SCOPED_TRACE(static_cast<int>(format));
    // Odd widths exercise the padding of rows and, for 1 bit, of bytes.
    const QImage source = BitmapHelpersSample(format, 13, 6);
    QImage turned = source;
    for (int i = 0; i < 4; ++i) {
      RotateBitmap90(turned);
      EXPECT_EQ(turned.format(), format);
    }
    EXPECT_EQ(turned, source);
    QImage half = source;
    RotateBitmap180(half);
    // A half turn moves (x, y) to (12 - x, 5 - y), so the last pixel comes first.
    EXPECT_EQ(half.pixel(0, 0), source.pixel(12, 5));
    RotateBitmap180(half);
    EXPECT_EQ(half, source);
  }
}

}  // namespace
}  // namespace zin
