// A row of controls that wraps onto further lines when its width runs out,
// instead of squeezing every control below its own size: a tool row whose
// captions would be cut on a small screen keeps them whole on two lines.
//
// Hidden controls take no place, as in a box layout, so a form may still show
// and hide its buttons with setVisible().
#pragma once

#include <QLayout>
#include <QList>

namespace zin {

class TZinFlowLayout : public QLayout {
 public:
  explicit TZinFlowLayout(QWidget* parent = nullptr);
  ~TZinFlowLayout() override;
  TZinFlowLayout(const TZinFlowLayout&) = delete;
  TZinFlowLayout& operator=(const TZinFlowLayout&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in `rect` (only measures when `apply` is false) and
  // returns the height used.
  int Arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> FItems;
};

// Gives `row` a flow layout in place of its box layout, keeping its controls
// in order, its margins and its spacing; spacers are dropped, since a flow
// row leaves its spare width at the end anyway.
void WrapRow(QWidget& row);

}  // namespace zin
