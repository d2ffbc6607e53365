// What the scanned-map frame draws onto its map bitmap: grave markers, the
// locate pin and the rubber band of a range selection, which it also keeps.
//
// The canvas is the map bitmap (32-bit RGB) that the owner sets; the tool
// never owns it. The range is drawn by inverting the pixels under a dotted
// outline, so drawing the same rectangle twice removes it again. The pin is
// a picture whose black pixels are transparent. UI thread only.
#pragma once

#include <cstdint>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

namespace cem {

enum class TDrawingTool {
  dtLine,
  dtRectangle,
  dtEllipse,
  dtRoundRect,
  dtLocateMarker,
  dtSelectArea
};

class TQVDrawingTool {
 public:
  // The default pin: a red marker on black (the transparent colour).
  TQVDrawingTool();

  QImage* Canvas() const { return FCanvas; }
  // A new or restored bitmap carries no rubber band and no pin.
  void SetCanvas(QImage* canvas) {
    FCanvas = canvas;
    FRangeOnMap = false;
    FPinDrawn = false;
  }
  TDrawingTool DrawingTool() const { return FDrawingTool; }
  void SetDrawingTool(TDrawingTool tool) { FDrawingTool = tool; }
  const QImage& GooglePin() const { return FGooglePin; }
  void SetGooglePin(const QImage& pin) { FGooglePin = pin; }

  bool PinDrawn() const { return FPinDrawn; }
  QRect PinRect() const { return FPinRect; }
  QPoint PinGraveLocation() const { return FPinGraveLocation; }
  bool Drawing() const { return FDrawing; }

  // The corners of the range, whichever way it was dragged.
  QPoint TopLeftSelect() const;
  QPoint BottomRightSelect() const;
  bool RangeSelected() const { return FOrigin.x() != -1; }
  QRect SelectedRect() const { return QRect(TopLeftSelect(), BottomRightSelect()); }

  // The pin at its picture size on screen whatever the view's scale: it is
  // shrunk by the scale in bitmap pixels and stands above the point.
  void DrawLocateMarker(QPoint center, double x_scale, double y_scale);
  void DrawLocateMarker(int x, int y, double x_scale, double y_scale) {
    DrawLocateMarker(QPoint(x, y), x_scale, y_scale);
  }
  // A filled circle of `marker_size` pixels in the colour (red in the low byte).
  void DrawGraveMarker(int x, int y, int marker_size, std::uint32_t marker_color);

  void StartSelect(int x, int y);
  void MouseMoveSelect(int x, int y);
  void FinishSelect(int x, int y);
  // Draws the range once more: a second call removes it.
  void DrawSelectionRange();
  void ClearSelectionRange();

 private:
  enum class PenMode { Copy, NotXor };
  void DrawShape(QPoint p, QPoint q, PenMode mode);
  void DrawRange(QPoint p, QPoint q);

  QImage* FCanvas = nullptr;
  TDrawingTool FDrawingTool = TDrawingTool::dtLine;
  QPoint FOrigin{-1, -1};
  QPoint FMovePt{-1, -1};
  bool FDrawing = false;
  // The range's rectangle is drawn on the canvas now.
  bool FRangeOnMap = false;
  QImage FGooglePin;
  bool FPinDrawn = false;
  QRect FPinRect;
  QPoint FPinGraveLocation{0, 0};
  std::uint32_t FBrushColor = 0xFFFFFFu;
};

// The colour of a stored colour value (red in the low byte).
QColor ColorOfStoredColor(std::uint32_t color);

}  // namespace cem
