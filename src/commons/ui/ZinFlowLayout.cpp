/*
 * Owns a list of layout items and sets them left to right, starting a new line when the next one
 * would cross the right edge. Arrange does the work for both sides of Qt's protocol:
 * heightForWidth runs it as a dry run and setGeometry runs it for real, so the height announced
 * and the height used follow the same rules. WrapRow puts such a layout into an existing widget.
 */
#include "commons/ui/ZinFlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace zin {

TZinFlowLayout::TZinFlowLayout(QWidget* parent) : QLayout(parent) {}

// takeAt unlinks each item before it is deleted and ends the loop with null; the widgets belong to
// their parent and survive.
TZinFlowLayout::~TZinFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TZinFlowLayout::addItem(QLayoutItem* item) { FItems.append(item); }

int TZinFlowLayout::count() const { return static_cast<int>(FItems.size()); }

// Qt walks a layout by index until it gets null, so an index out of range must not reach the list.
QLayoutItem* TZinFlowLayout::itemAt(int index) const {
  return index >= 0 && index < FItems.size() ? FItems.at(index) : nullptr;
}

QLayoutItem* TZinFlowLayout::takeAt(int index) {
  return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

Qt::Orientations TZinFlowLayout::expandingDirections() const { return {}; }

bool TZinFlowLayout::hasHeightForWidth() const { return true; }

int TZinFlowLayout::heightForWidth(int width) const {
  return Arrange(QRect(0, 0, width, 0), false);
}

QSize TZinFlowLayout::minimumSize() const {
  // As narrow as the widest control: everything else wraps.
  QSize size;
  for (const QLayoutItem* item : FItems) {
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  }
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TZinFlowLayout::sizeHint() const {
  // One line when there is room for it.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : FItems) {
    if (item->isEmpty()) continue;
    if (width > 0) width += spacing();
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TZinFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int TZinFlowLayout::Arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int gap = std::max(0, spacing());
  int x = area.x();
  int y = area.y();
  int line_height = 0;
  for (QLayoutItem* item : FItems) {
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint();
    // right() is the last pixel inside, hence the + 1. The first test keeps an over-wide control
    // on its own line instead of leaving an empty one above it. With width 100, gap 6 and controls
    // 50, 40 and 30 wide, the second ends at 96 and stays; the third would end at 132 and wraps.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += line_height + gap;
      line_height = 0;
    }
    line_height = std::max(line_height, size.height());
    if (apply) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + gap;
  }
  const QMargins margins = contentsMargins();
  // y already includes the top margin; subtracting rect.y() makes the height independent of the
  // position.
  return y + line_height - rect.y() + margins.bottom();
}

void WrapRow(QWidget& row) {
  QLayout* old = row.layout();
  QMargins margins;
  int spacing = -1;
  QList<QWidget*> widgets;
  if (old != nullptr) {
    margins = old->contentsMargins();
    spacing = old->spacing();
    for (int i = 0; i < old->count(); ++i) {
      if (QWidget* widget = old->itemAt(i)->widget()) widgets.append(widget);
    }
    // The old layout must go first, because a widget accepts no second layout. Its items die with
    // it, so the widgets were collected before.
    delete old;  // the widgets stay children of the row
  }
  auto* flow = new TZinFlowLayout(&row);
  flow->setContentsMargins(margins);
  flow->setSpacing(spacing);
  for (QWidget* widget : widgets) flow->addWidget(widget);
}

}  // namespace zin
