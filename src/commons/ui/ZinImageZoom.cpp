/*
 * Shows a picture at a whole-number percentage by stretching the visible source rectangle onto the
 * viewport. ScaleInfo computes both rectangles from FBitmap, FZoom and FZoomOffset; painting, the
 * coordinate conversions and UpdateScrollBars build on it. The offset and the scroll bars count
 * source pixels, not screen pixels. FUpdatingBars keeps bar changes made by the code from being
 * taken for scrolling by the user, and FDrawing holds off bar updates while a paint is running.
 */
#include "commons/ui/ZinImageZoom.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "rtl/Exceptions.h"

namespace zin {

namespace {

// a · b / c rounded half away from zero, without overflow on the way.
int MulDiv(int a, int b, int c) {
  // Stands for "no result" instead of dividing by zero; the conversions below reach it when the
  // picture is empty.
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

TImageZoom::TImageZoom(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resize(105, 105);
}

void TImageZoom::SetPicture(const QImage& picture) {
  // Zoom and offset carry over to the new picture; a caller that wants it fitted calls Fit
  // afterwards.
  FBitmap = picture;
  UpdateScrollBars();
}

void TImageZoom::LoadFromFile(const QString& file_name) {
  // Loading into a local keeps the present picture when the file cannot be read.
  QImage loaded;
  if (!loaded.load(file_name)) {
    throw rtl::Exception("Cannot load the picture " + file_name.toStdString());
  }
  SetPicture(loaded);
}

void TImageZoom::SaveToFile(const QString& file_name) const {
  const bool jpeg = file_name.endsWith(".jpg", Qt::CaseInsensitive) ||
                    file_name.endsWith(".jpeg", Qt::CaseInsensitive);
  // A null format lets Qt choose one from the file's suffix.
  if (!FBitmap.save(file_name, jpeg ? "JPG" : nullptr)) {
    throw rtl::Exception("Cannot save the picture to " + file_name.toStdString());
  }
}

void TImageZoom::SetZoom(int zoom) {
  if (zoom == FZoom) return;
  FZoom = zoom;
  // A zoom chosen by hand ends the fitted state; Fit sets it again.
  FAutoFit = false;
  UpdateScrollBars();
}

void TImageZoom::SetZoomOffset(QPoint offset) {
  // Stored as given; UpdateScrollBars pulls it back into range when scroll bars are enabled.
  FZoomOffset = offset;
  UpdateScrollBars();
}

void TImageZoom::SetAutoFit(bool value) {
  FAutoFit = value;
  if (value) Fit();
}

void TImageZoom::SetScrollBar(bool value) {
  FScrollBar = value;
  UpdateScrollBars();
}

void TImageZoom::SetTransparent(bool value) {
  FTransparent = value;
  viewport()->update();
}

// Not a plain query: it also leaves in FTypeScrollBar the directions that scroll, which
// UpdateScrollBars reads right after the call.
TScaleInfo TImageZoom::ScaleInfo() {
  TScaleInfo info;
  const int w = FBitmap.width();
  const int h = FBitmap.height();
  const QSize client = viewport()->size();
  info.SrcOffset = FZoomOffset;
  info.DestOffset = QPoint(0, 0);
  // The source area the viewport would cover: a width of 400 takes 200 source pixels at 200% and
  // 800 at 50%.
  info.SrcSize = QSize(MulDiv(client.width(), 100, FZoom), MulDiv(client.height(), 100, FZoom));
  // The picture covers the viewport both ways, so the viewport is filled and both directions may
  // scroll.
  if (info.SrcSize.width() <= w && info.SrcSize.height() <= h) {
    info.DestSize = client;
    FTypeScrollBar = TTypeScrollbar::tsBoth;
    return info;
  }
  info.DestSize = QSize(w * FZoom / 100, h * FZoom / 100);
  // The whole picture fits, so it is drawn complete from the top left corner and any old offset is
  // ignored.
  if (info.DestSize.width() <= client.width() && info.DestSize.height() <= client.height()) {
    info.SrcSize = QSize(w, h);
    FTypeScrollBar = TTypeScrollbar::tsNone;
    info.SrcOffset = QPoint(0, 0);
    return info;
  }
  // What remains is a picture too large in one direction only. At 100% in a 400x300 viewport, a
  // 1000x100 picture has a scaled size of 1000x100, of which 400x100 is visible; the source width
  // becomes 400 * 100 / 100 = 400, and only the horizontal bar is used.
  const QSize visible = info.DestSize.boundedTo(client);
  int src_width = w;
  int src_height = h;
  if (info.DestSize.width() > visible.width()) {
    // The scaled height can be truncated to 0, as with 2 pixels at 20%, hence the test before
    // dividing.
    src_width = info.DestSize.height() == 0 ? 0 : visible.width() * h / info.DestSize.height();
    FTypeScrollBar = TTypeScrollbar::tsHorz;
    info.SrcOffset.setY(0);
  }
  if (info.DestSize.height() > visible.height()) {
    src_height =
        info.DestSize.width() == 0 ? 0 : visible.height() * src_width / info.DestSize.width();
    FTypeScrollBar = TTypeScrollbar::tsVert;
    info.SrcOffset.setX(0);
  }
  info.SrcSize = QSize(src_width, src_height);
  info.DestSize = visible;
  return info;
}

int TImageZoom::XSrc2Pict(int x) {
  const TScaleInfo info = ScaleInfo();
  // Takes a viewport position to a picture position. At 200% with a viewport 400 wide, 200 source
  // pixels are visible, so x 40 at offset 50 gives 40 * 200 / 400 + 50 = 70. XPict2Src goes back
  // from 70 to 40.
  return MulDiv(x, info.SrcSize.width(), info.DestSize.width()) + info.SrcOffset.x();
}

int TImageZoom::YSrc2Pict(int y) {
  const TScaleInfo info = ScaleInfo();
  return MulDiv(y, info.SrcSize.height(), info.DestSize.height()) + info.SrcOffset.y();
}

int TImageZoom::XPict2Src(int x) {
  const TScaleInfo info = ScaleInfo();
  return MulDiv(x - info.SrcOffset.x(), info.DestSize.width(), info.SrcSize.width());
}

int TImageZoom::YPict2Src(int y) {
  const TScaleInfo info = ScaleInfo();
  return MulDiv(y - info.SrcOffset.y(), info.DestSize.height(), info.SrcSize.height());
}

void TImageZoom::Fit() {
  // Changing ranges and policies can call scrollContentsBy and resizeEvent; the flag keeps them
  // from altering the offset halfway.
  FUpdatingBars = true;
  horizontalScrollBar()->setRange(0, 0);
  verticalScrollBar()->setRange(0, 0);
  // The bars go before the viewport is measured below, so the fit uses the whole area.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FUpdatingBars = false;
  FZoomOffset = QPoint(0, 0);
  FAutoFit = true;
  if (!FBitmap.isNull()) {
    const QSize client = viewport()->size();
    // The smaller percentage, rounded down, fits both sides: 1600x1200 in 800x300 gives min(50,
    // 25) = 25. A small picture is enlarged: 100x100 in 400x300 gives 300.
    FZoom =
        std::min(client.width() * 100 / FBitmap.width(), client.height() * 100 / FBitmap.height());
  }
  if (!FDrawing) viewport()->update();
}

void TImageZoom::UpdateScrollBars() {
  if (FDrawing || FUpdatingBars) return;
  // Setting ranges, values and policies below can lead back here through scrolling or resizing;
  // the flag ends such nested calls at once.
  FUpdatingBars = true;
  if (!FScrollBar) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    const TScaleInfo info = ScaleInfo();
    const int w = FBitmap.width();
    const int h = FBitmap.height();
    // Takes over the zero that ScaleInfo puts in a direction that does not scroll.
    FZoomOffset = info.SrcOffset;
    // Never scroll past the last source width (height) of pixels.
    if (w - info.SrcSize.width() > 0 && w - info.SrcSize.width() < FZoomOffset.x()) {
      // With a width of 1000 and 400 source pixels visible, an offset of 700 becomes 600.
      FZoomOffset.setX(w - info.SrcSize.width());
    }
    if (h - info.SrcSize.height() > 0 && h - info.SrcSize.height() < FZoomOffset.y()) {
      FZoomOffset.setY(h - info.SrcSize.height());
    }
    const bool horz =
        FTypeScrollBar == TTypeScrollbar::tsHorz || FTypeScrollBar == TTypeScrollbar::tsBoth;
    const bool vert =
        FTypeScrollBar == TTypeScrollbar::tsVert || FTypeScrollBar == TTypeScrollbar::tsBoth;
    // A Qt scroll bar's maximum is the last offset, the picture size less
    // the page; a bar with nothing to scroll stays hidden.
    const int h_max = horz ? std::max(0, w - info.SrcSize.width()) : 0;
    const int v_max = vert ? std::max(0, h - info.SrcSize.height()) : 0;
    horizontalScrollBar()->setRange(0, h_max);
    verticalScrollBar()->setRange(0, v_max);
    horizontalScrollBar()->setPageStep(std::max(1, info.SrcSize.width()));
    verticalScrollBar()->setPageStep(std::max(1, info.SrcSize.height()));
    horizontalScrollBar()->setValue(FZoomOffset.x());
    verticalScrollBar()->setValue(FZoomOffset.y());
    setHorizontalScrollBarPolicy(h_max > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v_max > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
  FUpdatingBars = false;
  viewport()->update();
}

void TImageZoom::ScrollBarMoved() {
  const QPoint moved(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // A hidden bar's value is no user input, so only a shown bar may change its part of the offset.
  const bool horz_shown = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  const bool vert_shown = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  QPoint offset = FZoomOffset;
  if (horz_shown) offset.setX(moved.x());
  if (vert_shown) offset.setY(moved.y());
  if (offset == FZoomOffset) return;
  FZoomOffset = offset;
  UpdateScrollBars();
}

void TImageZoom::scrollContentsBy(int, int) {
  if (!FUpdatingBars) ScrollBarMoved();
}

void TImageZoom::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
  // Sent after the bars are updated, so listeners find the offset already adjusted to the new
  // size.
  emit Resized();
}

void TImageZoom::paintEvent(QPaintEvent*) {
  // While this is set, UpdateScrollBars returns at once and Fit asks for no repaint, so a handler
  // of Painted that changes the zoom does not disturb the bars in the middle of a paint.
  FDrawing = true;
  QPainter painter(viewport());
  const QColor face = palette().color(QPalette::Button);
  const TScaleInfo info = ScaleInfo();
  const QRect dest(info.DestOffset, info.DestSize);
  if (!FBitmap.isNull()) {
    // The face colour shows through transparent parts of the picture; with FTransparent set it is
    // not laid underneath.
    if (!FTransparent) painter.fillRect(dest, face);
    painter.drawImage(dest, FBitmap, QRect(info.SrcOffset, info.SrcSize));
  }
  emit Painted();
  // Only the part outside the picture gets the face colour: no flicker.
  const QRegion rest = QRegion(viewport()->rect()).subtracted(QRegion(dest));
  for (const QRect& r : rest) painter.fillRect(r, face);
  FDrawing = false;
}

}  // namespace zin
