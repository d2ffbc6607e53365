// Quarter and half turns of a bitmap, for the image frames' rotate actions
// and for printing in landscape. Each routine replaces the image it is given
// by the turned one; the pixel format, the colour table of an indexed image
// and the dots per metre are kept, so a 1-bit or 8-bit bitmap stays one.
// Plain functions on values; any thread.
#pragma once

class QImage;

namespace zin {

// A quarter turn counter-clockwise: the upper right pixel becomes the upper
// left one.
void RotateBitmap90(QImage& bitmap);
// A quarter turn clockwise: the lower left pixel becomes the upper left one.
void RotateBitmap90Clockwise(QImage& bitmap);
// A half turn: both axes reversed.
void RotateBitmap180(QImage& bitmap);

}  // namespace zin
