/*
 * Draws one picture in a scroll area and passes mouse events on as signals in viewport
 * coordinates. The mode gives EffectiveScale, that gives ShownSize, and from it come the scroll
 * ranges and ImageRect. Painting and GrabShown both draw through ImageRect, so a grab matches the
 * screen. A change of picture, mode or viewport size must go through UpdateScrollBars, because
 * ImageRect reads the bars. The view does not turn a drag into a selection itself: a listener does
 * that and calls SetSelection.
 */
#include "commons/ui/ZinImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace zin {

TZinImageView::TZinImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::StyledPanel);
  // Without tracking, move events come only while a button is held, so MouseMoved means a drag.
  viewport()->setMouseTracking(false);
  setMinimumSize(40, 40);
}

void TZinImageView::SetBitmap(const QImage& image) {
  image_ = image;
  // The selection is in viewport coordinates and marked a part of the old picture.
  selection_ = QRect();
  UpdateScrollBars();
  viewport()->update();
}

void TZinImageView::SetScaleMode(TScaleMode mode) {
  mode_ = mode;
  UpdateScrollBars();
  viewport()->update();
}

void TZinImageView::SetScale(double scale) {
  // Stored first, because SetScaleMode computes the scroll ranges from it.
  scale_ = scale;
  SetScaleMode(TScaleMode::kScale);
}

double TZinImageView::EffectiveScale() const {
  // Also keeps the divisions below from dividing by zero.
  if (image_.isNull()) return 1.0;
  const QSize view = viewport()->size();
  // The smaller ratio makes both sides fit: a 1600x600 picture in an 800x600 view gives min(0.5,
  // 1) = 0.5.
  const double fit = std::min(static_cast<double>(view.width()) / image_.width(),
                              static_cast<double>(view.height()) / image_.height());
  switch (mode_) {
    case TScaleMode::kFit:
      return fit;
    case TScaleMode::kOptimal:
      // The cap stops enlarging: a 400x300 picture in an 800x600 view would fit at 2.0 but is
      // shown at 1.0.
      return std::min(1.0, fit);
    case TScaleMode::kScale:
      break;
  }
  return scale_;
}

QSize TZinImageView::ShownSize() const {
  if (image_.isNull()) return {};
  const double scale = EffectiveScale();
  // At least one pixel each way, so a thin picture stays visible: 1000x2 at 0.2 becomes 200x1, not
  // 200x0.
  return {std::max(1, qRound(image_.width() * scale)),
          std::max(1, qRound(image_.height() * scale))};
}

QRect TZinImageView::ImageRect() const {
  const QSize shown = ShownSize();
  const QSize view = viewport()->size();
  // A picture smaller than the view sits in its middle; a larger one scrolls.
  const int x = shown.width() < view.width() ? (view.width() - shown.width()) / 2
                                             : -horizontalScrollBar()->value();
  const int y = shown.height() < view.height() ? (view.height() - shown.height()) / 2
                                               : -verticalScrollBar()->value();
  // In a view 800 wide, a picture shown 400 wide starts at x 200; one shown 1600 wide and scrolled
  // by 300 starts at -300.
  return {QPoint(x, y), shown};
}

// The bars limit the values to their ranges, so the picture and scale must be set before
// scrolling.
void TZinImageView::ScrollTo(int horizontal, int vertical) {
  horizontalScrollBar()->setValue(horizontal);
  verticalScrollBar()->setValue(vertical);
}

void TZinImageView::SetSelection(const QRect& selection) {
  selection_ = selection;
  viewport()->update();
}

QImage TZinImageView::GrabShown(const QRect& rect) {
  // Normalizing accepts a drag in any direction; clipping leaves only what is on screen.
  const QRect visible = rect.normalized().intersected(viewport()->rect());
  if (visible.isEmpty() || image_.isNull()) return {};
  QImage shown(visible.size(), QImage::Format_RGB32);
  shown.fill(palette().color(QPalette::Window));
  QPainter painter(&shown);
  // Moves the corner of the grabbed part to 0,0, so ImageRect can be used unchanged.
  painter.translate(-visible.topLeft());
  painter.drawImage(ImageRect(), image_);
  return shown;
}

void TZinImageView::UpdateScrollBars() {
  const QSize shown = ShownSize();
  const QSize view = viewport()->size();
  // The maximum is the overhang: shown 1600 wide in a view of 800, the bar runs from 0 to 800.
  horizontalScrollBar()->setRange(0, std::max(0, shown.width() - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, shown.height() - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
}

void TZinImageView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  if (!image_.isNull()) {
    // Nearest neighbour: a zoomed picture shows its real pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(ImageRect(), image_);
  }
  if (!selection_.isEmpty()) {
    // XOR with white inverts the pixels below, so the outline shows on light and dark pictures.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // A one-pixel outline reaches one pixel past the given width and height; taking 1 off keeps it
    // inside the selection.
    painter.drawRect(selection_.normalized().adjusted(0, 0, -1, -1));
  }
}

void TZinImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The fitted scales depend on the viewport size, so the ranges must be worked out again.
  UpdateScrollBars();
}

// Repaints everything instead of shifting pixels, as ImageRect takes the new position from the
// bars.
void TZinImageView::scrollContentsBy(int, int) { viewport()->update(); }

void TZinImageView::mousePressEvent(QMouseEvent* event) {
  emit MousePressed(event->position().toPoint());
}

void TZinImageView::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMoved(event->position().toPoint());
}

void TZinImageView::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->position().toPoint());
}

void TZinImageView::mouseDoubleClickEvent(QMouseEvent*) { emit DoubleClicked(); }

}  // namespace zin
