/*
 * Extends QComboBox with a list of keys that runs parallel to the items, so both have to be filled
 * and cleared together. A read-only switch governs events, the popup and painting. The popup's
 * width is worked out in showPopup, and the focus events drive the BeforeExit signal.
 */
#include "commons/ui/TestZINComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include "commons/ui/ZinOwnControls.h"

namespace zin {

TTestZINComboBox::TTestZINComboBox(QWidget* parent) : QComboBox(parent) {}

int TTestZINComboBox::AddItemValuePair(const std::string& item, const std::string& key_value) {
  addItem(QString::fromStdString(item));
  // The index answered is also the item's index only while both lists have the same length; an
  // item added without a key would shift the later pairs.
  return FKeyValues.Add(key_value);
}

void TTestZINComboBox::ClearAll() {
  clear();
  FKeyValues.Clear();
}

std::string TTestZINComboBox::KeyValue() const { return FKeyValues[currentIndex()]; }

void TTestZINComboBox::SetKeyValue(const std::string& key) {
  setCurrentIndex(FKeyValues.IndexOf(key));
}

void TTestZINComboBox::SetReadOnly(bool value) {
  if (!FReadOnly.Set(this, value)) return;
  if (FSimpleWhenReadOnly && value) {
    // Saved before editing is forced on. A repeated switch-on reaching this line would save the
    // forced state and lose the real one.
    FOldEditable = isEditable();
    setEditable(true);
  } else if (FSimpleWhenReadOnly) {
    setEditable(FOldEditable);
  }
  // A combo that is not editable has no line edit, so this has to follow the setEditable calls
  // above.
  if (lineEdit()) lineEdit()->setReadOnly(value);
  update();
}

void TTestZINComboBox::SetSimpleWhenReadOnly(bool value) {
  if (value == FSimpleWhenReadOnly) return;
  // While read-only, the new setting shows at once, with the same save and restore as in
  // SetReadOnly; otherwise only the flag changes.
  if (FReadOnly.On()) {
    if (value) {
      FOldEditable = isEditable();
      setEditable(true);
      lineEdit()->setReadOnly(true);
    } else {
      setEditable(FOldEditable);
    }
  }
  FSimpleWhenReadOnly = value;
}

QColor TTestZINComboBox::Color() const { return palette().color(QPalette::Base); }

void TTestZINComboBox::SetColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  // paintEvent fills the read-only box with the Button colour, so both roles have to change
  // together.
  p.setColor(QPalette::Button, color);
  setPalette(p);
}

void TTestZINComboBox::SetAutoDropDownWidth(bool value) {
  FAutoDropDownWidth = value;
  // The two modes exclude each other, but switching one off does not switch the other on.
  if (value) FAutoHorizontalScroll = false;
}

void TTestZINComboBox::SetAutoHorizontalScroll(bool value) {
  FAutoHorizontalScroll = value;
  if (value) FAutoDropDownWidth = false;
}

int TTestZINComboBox::DropDownWidth() const { return std::max(FDropDownWidth, width()); }

void TTestZINComboBox::SetDropDownWidth(int value) {
  // The width is applied only in showPopup, so an open list is closed first.
  hidePopup();
  FDropDownWidth = value;
}

void TTestZINComboBox::MeasureItemsWidthForDropDown() {
  const QFontMetrics metrics(font());
  FSaveMaxCharWidth = 0;
  for (int i = 0; i < count(); ++i) {
    FSaveMaxCharWidth = std::max(FSaveMaxCharWidth, metrics.horizontalAdvance(itemText(i)));
  }
}

void TTestZINComboBox::SelectByText(const QString& text) { setCurrentIndex(findText(text)); }

void TTestZINComboBox::showPopup() {
  if (FReadOnly.On()) return;
  if (FAutoDropDownWidth || FAutoHorizontalScroll) {
    // Zero stands for not measured yet. A measured width is reused until
    // MeasureItemsWidthForDropDown is called again.
    if (FSaveMaxCharWidth == 0) MeasureItemsWidthForDropDown();
    if (FAutoDropDownWidth) {
      // For example, a widest text of 120 pixels gives 128, and 144 with a scroll bar of 16. In a
      // combo 200 pixels wide, DropDownWidth still answers 200.
      int width = FSaveMaxCharWidth + 8;
      if (count() > maxVisibleItems()) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      FDropDownWidth = width;
    }
  }
  view()->setMinimumWidth(DropDownWidth());
  QComboBox::showPopup();
}

bool TTestZINComboBox::event(QEvent* e) {
  // Comes first, so that a swallowed event reaches neither the hint below nor QComboBox.
  if (FReadOnly.Swallows(e)) return true;
  if (e->type() == QEvent::ToolTip) {
    // A selection cut off by the button shows in full as the hint.
    const int room = width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (fontMetrics().horizontalAdvance(currentText()) > room) {
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), currentText(), this);
      return true;
    }
  }
  return QComboBox::event(e);
}

void TTestZINComboBox::focusInEvent(QFocusEvent* e) {
  FOnBeforeExitFired = false;
  QComboBox::focusInEvent(e);
}

void TTestZINComboBox::focusOutEvent(QFocusEvent* e) {
  // Opening the combo's own popup also takes the focus away, but the person has not left the
  // control, so the signal waits for a real exit.
  if (!FOnBeforeExitFired && e->reason() != Qt::PopupFocusReason) {
    FOnBeforeExitFired = true;
    emit BeforeExit();
  }
  QComboBox::focusOutEvent(e);
}

void TTestZINComboBox::paintEvent(QPaintEvent* e) {
  if (!FReadOnly.On()) {
    QComboBox::paintEvent(e);
    return;
  }
  QPainter p(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = 1;
  p.fillRect(rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Button));
  style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &p, this);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, currentText());
}

void TTestZINComboBox::keyReleaseEvent(QKeyEvent* e) {
  QComboBox::keyReleaseEvent(e);
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Sent for the key alone, even if the selection did not move, as with Down on the last item.
      emit SelectionChanged();
      break;
    default:
      break;
  }
}

}  // namespace zin
