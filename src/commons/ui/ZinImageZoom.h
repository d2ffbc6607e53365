// TImageZoom: a picture control that draws its picture at a zoom
// percentage, from a picture offset (`ZoomOffset`) at its upper left
// corner, with scroll bars over the part that does not fit. `Fit` chooses
// the largest whole percentage at which the picture fits. The scale
// information (which part of the picture is drawn into which part of the
// control) is computed afresh whenever it is needed. The control owns its
// picture. UI thread only.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace zin {

enum class TTypeScrollbar { tsNone, tsHorz, tsVert, tsBoth };

struct TScaleInfo {
  QPoint SrcOffset;
  QSize SrcSize;
  QPoint DestOffset;
  QSize DestSize;
};

class TImageZoom : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TImageZoom(QWidget* parent = nullptr);

  const QImage& Picture() const { return FBitmap; }
  void SetPicture(const QImage& picture);
  // By the extension; raises rtl::Exception when the file cannot be read or
  // written.
  void LoadFromFile(const QString& file_name);
  void SaveToFile(const QString& file_name) const;

  int Zoom() const { return FZoom; }
  // A new value turns AutoFit off.
  void SetZoom(int zoom);
  QPoint ZoomOffset() const { return FZoomOffset; }
  void SetZoomOffset(QPoint offset);
  bool AutoFit() const { return FAutoFit; }
  // True runs Fit.
  void SetAutoFit(bool value);
  bool ScrollBar() const { return FScrollBar; }
  void SetScrollBar(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TTypeScrollbar TypeScrollBar() const { return FTypeScrollBar; }

  TScaleInfo ScaleInfo();
  int XSrc2Pict(int x);
  int YSrc2Pict(int y);
  QPoint Src2Pict(QPoint p) { return {XSrc2Pict(p.x()), YSrc2Pict(p.y())}; }
  int XPict2Src(int x);
  int YPict2Src(int y);
  QPoint Pict2Src(QPoint p) { return {XPict2Src(p.x()), YPict2Src(p.y())}; }
  void Fit();
  // Shows the picture point (x, y) 30 pixels from the upper left corner.
  void ScrollTo(int x, int y) { SetZoomOffset(QPoint(x - 30, y - 30)); }

 signals:
  void Painted();
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();
  void ScrollBarMoved();

  bool FScrollBar = false;
  TTypeScrollbar FTypeScrollBar = TTypeScrollbar::tsNone;
  QPoint FZoomOffset;
  int FZoom = 100;
  QImage FBitmap;
  bool FTransparent = false;
  bool FDrawing = false;
  bool FAutoFit = false;
  bool FUpdatingBars = false;
};

}  // namespace zin
