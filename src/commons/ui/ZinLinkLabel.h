// A label that acts as a link: the hand cursor, the link colour, underlined
// while the mouse is over it, and `clicked` on a left click or on Space or
// Enter when it has the focus. UI thread only.
#pragma once

#include <QLabel>

namespace zin {

class TZinLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TZinLinkLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void SetHot(bool hot);
};

}  // namespace zin
