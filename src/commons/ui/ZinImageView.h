// The image view of the image frames and of the full-screen view: one
// picture drawn nearest-neighbour at a scale, fitted to the view, or fitted
// only when larger than the view, with scroll bars while the picture is
// larger than the view. A drag on the view reports its corners (the crop
// selection) and the view draws the selection it is given. The view owns
// its picture. UI thread only.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>

namespace zin {

class TZinImageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // kScale draws at Scale(); kFit scales the picture to the view keeping its
  // proportions; kOptimal fits a picture larger than the view and shows a
  // smaller one at full size.
  enum class TScaleMode { kScale, kFit, kOptimal };

  explicit TZinImageView(QWidget* parent = nullptr);

  const QImage& Bitmap() const { return image_; }
  // The picture is empty (no pixels).
  bool Empty() const { return image_.isNull(); }
  void SetBitmap(const QImage& image);
  void Clear() { SetBitmap(QImage()); }

  TScaleMode ScaleMode() const { return mode_; }
  void SetScaleMode(TScaleMode mode);
  // The scale of kScale (1 = full size).
  double Scale() const { return scale_; }
  // Switches to kScale at `scale`.
  void SetScale(double scale);
  // The scale at which the picture is drawn now, in every mode.
  double EffectiveScale() const;
  // Where the picture is drawn, in viewport coordinates.
  QRect ImageRect() const;
  void ScrollTo(int horizontal, int vertical);

  // The rectangle drawn as the selection (viewport coordinates); an empty
  // one draws none.
  void SetSelection(const QRect& selection);
  const QRect& Selection() const { return selection_; }
  // The pixels inside `rect` (viewport coordinates) as the view shows them.
  QImage GrabShown(const QRect& rect);

 signals:
  void MousePressed(QPoint at);
  void MouseMoved(QPoint at);
  void MouseReleased(QPoint at);
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QSize ShownSize() const;
  void UpdateScrollBars();

  QImage image_;
  TScaleMode mode_ = TScaleMode::kFit;
  double scale_ = 1.0;
  QRect selection_;
};

}  // namespace zin
