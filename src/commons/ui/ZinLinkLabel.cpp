/*
 * Turns a label into a link by overriding its mouse and keyboard events; hovering changes just the
 * font's underline.
 */
#include "commons/ui/ZinLinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zin {

TZinLinkLabel::TZinLinkLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setForegroundRole(QPalette::Link);
}

void TZinLinkLabel::SetHot(bool hot) {
  QFont f = font();
  f.setUnderline(hot);
  setFont(f);
}

void TZinLinkLabel::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  SetHot(true);
}

void TZinLinkLabel::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  SetHot(false);
}

void TZinLinkLabel::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  // A press that is dragged off the label and released outside it does not count as a click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void TZinLinkLabel::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit clicked();
    // The key stops here, so Enter does not travel on to the parent dialog.
    return;
  }
  QLabel::keyPressEvent(e);
}

}  // namespace zin
