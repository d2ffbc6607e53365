/*
 * Paints the framework's check box, radio button, panel and bevel and guards the first two against
 * input. SetReadOnly goes to a ReadOnlySwitch, which changes the focus policy and asks for a
 * repaint; from then on event() drops keyboard and mouse input before the Qt class sees it, and
 * paintEvent() draws the flat look instead of the native one. Changes made by the program, such as
 * setChecked, still take effect and show.
 */
#include "commons/ui/ZinOwnControls.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "commons/ui/ComponentCommonUtils.h"

namespace zin {

namespace {

QColor ButtonFace() { return QPalette().color(QPalette::Button); }
QColor WindowText() { return QPalette().color(QPalette::WindowText); }

bool TextOnLeft(const QWidget* w) { return w->layoutDirection() == Qt::RightToLeft; }

}  // namespace

ReadOnlyColors ReadOnlyColors::Defaults() {
  // The colours are read from the palette when the control is built; a later palette change does
  // not reach them.
  return {ButtonFace(), ButtonFace(), WindowText(), WindowText(), WindowText()};
}

bool IsUserInputEvent(const QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

// ---- read-only switch

bool ReadOnlySwitch::Set(QWidget* control, bool value) {
  // Setting true twice must not get past here: the second call would save NoFocus as the policy to
  // bring back.
  if (value == on_) return false;
  on_ = value;
  if (value) {
    editable_focus_ = control->focusPolicy();
    control->setFocusPolicy(Qt::NoFocus);
    // Changing the policy does not take away a focus the control already has.
    if (control->hasFocus()) control->clearFocus();
  } else {
    control->setFocusPolicy(editable_focus_);
  }
  control->update();
  return true;
}

bool ReadOnlySwitch::Swallows(const QEvent* e) const { return on_ && IsUserInputEvent(e); }

// ---- check box

TTestZinCheckBoxv3::TTestZinCheckBoxv3(QWidget* parent) : QCheckBox(parent) {}

void TTestZinCheckBoxv3::SetReadOnly(bool value) { FReadOnly.Set(this, value); }

void TTestZinCheckBoxv3::SetColor(const QColor& value) {
  FColor = value;
  update();
}

void TTestZinCheckBoxv3::SetZoomFactor(double value) {
  FZoomFactor = value;
  update();
}

QRect TTestZinCheckBoxv3::ReadOnlyBoxRect() const {
  // The bottom edge follows the zoom: at 1.5, 22.5 rounds to 23, and with inclusive corners the
  // box covers y 2 to 22.
  const int bottom = FZoomFactor == 1.0 ? 15 : static_cast<int>(std::lround(15 * FZoomFactor));
  const int left = TextOnLeft(this) ? width() - 14 : 0;
  const int right = TextOnLeft(this) ? width() : 13;
  return QRect(QPoint(left, 2), QPoint(right - 1, bottom - 1));
}

bool TTestZinCheckBoxv3::event(QEvent* e) {
  if (FReadOnly.Swallows(e)) return true;
  return QCheckBox::event(e);
}

void TTestZinCheckBoxv3::paintEvent(QPaintEvent* e) {
  if (!FReadOnly.On()) {
    QCheckBox::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), FColors.background);
  const QRect box = ReadOnlyBoxRect();
  p.fillRect(box, FColors.button);
  p.setPen(FColors.button_border);
  p.drawRect(box);
  if (isChecked()) {
    QPen pen(FColors.button_checked, std::max(2.0, 2 * FZoomFactor));
    p.setPen(pen);
    // The tick runs inside a 3-pixel margin: from the left middle down to the bottom at 40% of the
    // width, then up to the top right corner.
    const QRectF inner = QRectF(box).adjusted(3, 3, -3, -3);
    p.drawPolyline(QPolygonF({QPointF(inner.left(), inner.center().y()),
                              QPointF(inner.left() + inner.width() * 0.4, inner.bottom()),
                              QPointF(inner.right(), inner.top())}));
  }
  QFont f = font();
  // pointSizeF is -1 for a font sized in pixels; such a font keeps its size.
  if (FZoomFactor != 1.0 && f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * FZoomFactor);
  p.setFont(f);
  p.setPen(FColors.text_disabled);
  const int x = TextOnLeft(this) ? 0 : (ComponentCommonUtils::IsWinXPOrLater() ? 16 : 18);
  const int w = TextOnLeft(this) ? width() - 16 : width() - x;
  p.drawText(QRect(x, 2, w, height() - 2), Qt::AlignLeft | Qt::AlignTop, text());
}

// ---- radio button

TTestZinRadioButtonv3::TTestZinRadioButtonv3(QWidget* parent) : QRadioButton(parent) {}

void TTestZinRadioButtonv3::SetReadOnly(bool value) { FReadOnly.Set(this, value); }

void TTestZinRadioButtonv3::SetColor(const QColor& value) {
  FColor = value;
  update();
}

bool TTestZinRadioButtonv3::event(QEvent* e) {
  if (FReadOnly.Swallows(e)) return true;
  return QRadioButton::event(e);
}

void TTestZinRadioButtonv3::paintEvent(QPaintEvent* e) {
  if (!FReadOnly.On()) {
    QRadioButton::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), FColors.background);
  const bool left = TextOnLeft(this);
  const QRect circle = left ? QRect(width() - 13, 2, 13, 13) : QRect(0, 2, 13, 13);
  p.setPen(FColors.button_border);
  p.setBrush(FColors.button);
  p.drawEllipse(circle.adjusted(0, 0, -1, -1));
  if (isChecked()) {
    p.setPen(Qt::NoPen);
    p.setBrush(FColors.button_checked);
    // The 5-pixel dot is centred in the 13-pixel circle: 4 + 5 + 4. Mirrored, it starts at width()
    // - 13 + 4, which is width() - 9.
    p.drawEllipse(left ? QRect(width() - 9, 6, 5, 5) : QRect(4, 6, 5, 5));
  }
  p.setPen(FColors.text_disabled);
  const int x = left ? 0 : 16;
  p.drawText(QRect(x, 2, width() - 16, height() - 2), Qt::AlignLeft | Qt::AlignTop, text());
}

// ---- panel

TZinPanel::TZinPanel(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

void TZinPanel::SetShapeBrush(const QBrush& brush) {
  FBrush = brush;
  update();
}

void TZinPanel::SetShapeVisible(bool value) {
  FShapeVisible = value;
  update();
}

void TZinPanel::paintEvent(QPaintEvent* e) {
  if (FShapeVisible) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(FBrush);
    // The outline reaches one pixel beyond the rectangle's width and height, so shrinking by one
    // keeps the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  QFrame::paintEvent(e);
}

// ---- bevel

TZinBevel::TZinBevel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::HLine);
  // The setters return early on an unchanged value, so the default look has to be applied here.
  ApplyLook();
}

void TZinBevel::SetFlat(bool value) {
  if (value == FFlat) return;
  FFlat = value;
  ApplyLook();
}

void TZinBevel::SetMono(bool value) {
  if (value == FMono) return;
  FMono = value;
  ApplyLook();
}

void TZinBevel::ApplyLook() {
  // The etched line appears just when both switches are off.
  setFrameShadow(FFlat || FMono ? QFrame::Plain : QFrame::Sunken);
  setLineWidth(1);
  update();
}

}  // namespace zin
