/*
 * Draws grave markers, the locate pin and the range outline straight onto the bitmap given by
 * SetCanvas, which must be set before anything is drawn. Markers and outline go through DrawShape,
 * which takes its shape from FDrawingTool, while the pin is composed pixel by pixel in
 * DrawLocateMarker. The select methods keep the range as two corners, and FRangeOnMap records
 * whether its outline is on the canvas, because a second inverting pass is what erases it.
 */
#include "cem/ui/maps/QVDrawingTool.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Antialiasing stays off because DrawLocateMarker drops only pure black pixels; edges blended with
// the black ground would remain as a dark fringe.
QImage DefaultPin() {
  QImage pin(21, 32, QImage::Format_RGB32);
  pin.fill(Qt::black);
  QPainter painter(&pin);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath drop;
  drop.moveTo(10.5, 31);
  drop.cubicTo(6, 20, 1, 16, 1, 10);
  // Qt counts angles counter-clockwise, so a sweep of -180 from 180 runs from the left side over
  // the top to the right.
  drop.arcTo(1, 1, 19, 19, 180, -180);
  drop.cubicTo(20, 16, 15, 20, 10.5, 31);
  painter.setPen(QColor(120, 0, 0));
  painter.setBrush(QColor(220, 30, 30));
  painter.drawPath(drop);
  painter.setBrush(QColor(255, 255, 255));
  painter.drawEllipse(QPoint(10, 10), 3, 3);
  return pin;
}

}  // namespace

// 0x0000FF gives pure red and 0xFF0000 pure blue; the top byte is ignored.
QColor ColorOfStoredColor(std::uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TQVDrawingTool::TQVDrawingTool() : FGooglePin(DefaultPin()) {}

// A drag from (50, 40) to (20, 60) gives (20, 40) here and (50, 60) from BottomRightSelect.
QPoint TQVDrawingTool::TopLeftSelect() const {
  return {std::min(FOrigin.x(), FMovePt.x()), std::min(FOrigin.y(), FMovePt.y())};
}

QPoint TQVDrawingTool::BottomRightSelect() const {
  return {std::max(FOrigin.x(), FMovePt.x()), std::max(FOrigin.y(), FMovePt.y())};
}

void TQVDrawingTool::DrawShape(QPoint p, QPoint q, PenMode mode) {
  if (FCanvas == nullptr) throw rtl::Exception("must set canvas before calling drawShape method");
  QPainter painter(FCanvas);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect rect = QRect(p, q).normalized();
  if (mode == PenMode::NotXor) {
    // not (pen xor screen) with a black pen inverts what it covers.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // The dots depend only on the two points, so the same call again hits the same pixels and
    // restores them. Without a brush the inside of the rectangle is left alone.
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
  } else {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ColorOfStoredColor(FBrushColor));
  }
  switch (FDrawingTool) {
    case TDrawingTool::dtLine:
      painter.drawLine(p, q);
      break;
    case TDrawingTool::dtRectangle:
    case TDrawingTool::dtSelectArea:
      painter.drawRect(rect);
      break;
    case TDrawingTool::dtEllipse:
      painter.drawEllipse(rect);
      break;
    case TDrawingTool::dtRoundRect:
      // The radii are half the sides: a 40 by 20 drag gets radii of 20 and 10.
      painter.drawRoundedRect(rect, std::abs((p.x() - q.x()) / 2), std::abs((p.y() - q.y()) / 2));
      break;
    case TDrawingTool::dtLocateMarker:
      painter.drawLine(rect.topLeft(), rect.bottomRight());
      painter.drawLine(rect.topRight(), rect.bottomLeft());
      break;
  }
}

// Forgets the pin's position, and borrows FBrushColor for the one shape, restoring it even when
// DrawShape throws. The half size is a whole number: a size of 7 gives 3, so the box runs from x -
// 3 to x + 3.
void TQVDrawingTool::DrawGraveMarker(int x, int y, int marker_size, std::uint32_t marker_color) {
  FPinDrawn = false;
  FPinRect = QRect();
  FPinGraveLocation = QPoint(0, 0);
  const std::uint32_t saved = FBrushColor;
  FBrushColor = marker_color;
  FDrawingTool = TDrawingTool::dtEllipse;
  const int half = marker_size / 2;
  try {
    DrawShape(QPoint(x - half, y - half), QPoint(x + half, y + half), PenMode::Copy);
  } catch (...) {
    FBrushColor = saved;
    throw;
  }
  FBrushColor = saved;
}

void TQVDrawingTool::DrawLocateMarker(QPoint center, double x_scale, double y_scale) {
  if (FCanvas == nullptr) throw rtl::Exception("must set canvas before calling drawShape method");
  FPinDrawn = true;
  // At a scale of 0.5 a 21 by 32 pin becomes 42 by 64, at 2 it becomes 10 by 16. The scales must
  // be above zero, and the minimum of 1 keeps the picture from vanishing.
  const int width = std::max(1, static_cast<int>(FGooglePin.width() / x_scale));
  const int height = std::max(1, static_cast<int>(FGooglePin.height() / y_scale));
  // The fast transformation copies whole pixels and blends none, so black stays exactly black.
  // ARGB32 supplies the alpha channel the loop below needs.
  QImage pin = FGooglePin.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                   .convertToFormat(QImage::Format_ARGB32);
  // Black is the transparent colour: those pixels leave the map as it is.
  for (int y = 0; y < pin.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(pin.scanLine(y));
    for (int x = 0; x < pin.width(); ++x) {
      if ((line[x] & 0xFFFFFFu) == 0) line[x] = 0;
    }
  }
  // For a point at (100, 100) and a 21 by 32 pin the left is 90 and the top 100 - 16 - 14 = 70.
  FPinRect = QRect(center.x() - width / 2, center.y() - height / 2 - 14, width, height);
  FPinGraveLocation = center;
  QPainter painter(FCanvas);
  painter.drawImage(FPinRect.topLeft(), pin);
}

void TQVDrawingTool::DrawRange(QPoint p, QPoint q) {
  FDrawingTool = TDrawingTool::dtSelectArea;
  DrawShape(p, q, PenMode::NotXor);
}

void TQVDrawingTool::StartSelect(int x, int y) {
  // A rectangle still on the map goes before the new one starts.
  if (FRangeOnMap) DrawRange(FOrigin, FMovePt);
  FRangeOnMap = false;
  FDrawing = true;
  // Both corners begin at the pressed point, and no outline appears before the first move.
  FOrigin = FMovePt = QPoint(x, y);
}

// The old outline must be inverted away before FMovePt changes, since only the same corners erase
// it.
void TQVDrawingTool::MouseMoveSelect(int x, int y) {
  if (!RangeSelected()) return;
  if (FRangeOnMap) DrawRange(FOrigin, FMovePt);
  FMovePt = QPoint(x, y);
  DrawRange(FOrigin, FMovePt);
  FRangeOnMap = true;
}

// The corners and the outline outlive the drag; only Drawing() turns false.
void TQVDrawingTool::FinishSelect(int x, int y) {
  MouseMoveSelect(x, y);
  FDrawing = false;
}

void TQVDrawingTool::DrawSelectionRange() {
  if (!RangeSelected()) return;
  DrawRange(FOrigin, FMovePt);
  // Each call inverts once, so the flag flips with it. After SetCanvas it is false, and one call
  // puts a kept range onto the new bitmap.
  FRangeOnMap = !FRangeOnMap;
}

// Touches no pixels: an outline still on the canvas must be taken off with DrawSelectionRange
// beforehand, while the corners are known.
void TQVDrawingTool::ClearSelectionRange() {
  FOrigin = QPoint(-1, -1);
  FMovePt = QPoint(-1, -1);
  FRangeOnMap = false;
}

}  // namespace cem
