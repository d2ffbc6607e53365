/*
 * A line edit with a drop-down button, whose window descendants supply through hooks such as
 * DropDownWindow and CreateDropDown. Gaining the focus starts an edit session that remembers the
 * text, and losing it closes the list and runs ExitEdit, which may refuse by throwing. The button,
 * the keys and the focus all open and close the list through DropDown and CloseUp, so the signals
 * and the button's state stay in step. Flags guard against re-entry while the text is being set or
 * the edit is being left.
 */
#include "commons/ui/sdiBase.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

#include "commons/ui/ZinDialogs.h"

namespace zin {

// QRect::bottom() is the last row inside the rectangle, hence the added ones. An edit from 700 to
// 723 on a screen ending at row 767 would put a 200 high window at 724 to 923, so it goes above,
// at 500.
QPoint PlaceDropDown(const QRect& edit, const QSize& window, const QRect& screen,
                     TDropDownAlignHorizontally horizontally, TDropDownAlignVertically vertically) {
  const int above = edit.top() - window.height();
  const bool room_above = above - 1 >= screen.top();
  int y = edit.bottom() + 1;
  if (vertically == TDropDownAlignVertically::daTop && room_above) y = above;
  // Flips a window that would run off the bottom, but only if it fits above; if neither side has
  // room it stays below.
  if (y == edit.bottom() + 1 && y + window.height() > screen.bottom() + 1 && room_above) y = above;
  const int right_aligned = edit.left() + edit.width() - window.width();
  // Right edges are lined up unless left alignment was asked for and fits, or right alignment
  // would reach the screen's left edge. An edit at x 10, 100 wide, with a 200 wide window gives
  // -90, so x becomes 10.
  int x = right_aligned;
  if ((horizontally == TDropDownAlignHorizontally::daLeft &&
       edit.left() + window.width() <= screen.right() + 1) ||
      (horizontally == TDropDownAlignHorizontally::daRight && right_aligned <= screen.left())) {
    x = edit.left();
  }
  return {x, y};
}

TsdiCustomEdit::TsdiCustomEdit(QWidget* parent)
    : QLineEdit(parent), FButton(new QToolButton(this)) {
  // A button that took the focus would make the edit lose it, and focusOutEvent would close the
  // list and end the session on each press.
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->setCursor(Qt::ArrowCursor);
  FButton->setArrowType(Qt::DownArrow);
  FButton->setAutoRaise(false);
  connect(FButton, &QToolButton::pressed, this, [this] {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (DroppedDownWindowVisible()) {
      CloseUp();
    } else if (CanDropDown()) {
      DropDown(TDropDownState::dsUserAction);
    }
  });
  UpdateButton();
}

TsdiCustomEdit::~TsdiCustomEdit() = default;

void TsdiCustomEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  setReadOnly(value);
  UpdateButton();
}

QColor TsdiCustomEdit::Color() const { return palette().color(QPalette::Base); }

void TsdiCustomEdit::SetColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

// Setting either value counts as an edit, so Escape will then undo instead of going on to the
// dialog.
void TsdiCustomEdit::SetIsBlank(bool value) {
  FIsBlank = value;
  FEditing = true;
}

void TsdiCustomEdit::SetButtonDisplay(TButtonDisplay value) {
  FButtonDisplay = value;
  UpdateButton();
}

void TsdiCustomEdit::SetButtonStyle(TDropDownButtonStyle value) {
  FButtonStyle = value;
  switch (value) {
    case TDropDownButtonStyle::bsEllipsis:
    case TDropDownButtonStyle::bsMemo:
      FButton->setArrowType(Qt::NoArrow);
      FButton->setText("...");
      break;
    default:
      FButton->setText({});
      FButton->setArrowType(Qt::DownArrow);
  }
}

bool TsdiCustomEdit::DropDownButtonVisible() const {
  switch (FButtonDisplay) {
    case TButtonDisplay::bdNever:
      return false;
    case TButtonDisplay::bdAlways:
      return true;
    case TButtonDisplay::bdFocused:
      return hasFocus() || DroppedDownWindowVisible();
  }
  return true;
}

// Must run after anything that affects the button: size, focus, read-only state or an open list.
// The right text margin equals the button's width, so text does not run beneath it.
void TsdiCustomEdit::UpdateButton() {
  const bool visible = DropDownButtonVisible();
  const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  FButton->setVisible(visible);
  FButton->setEnabled(CanDropDown() && isEnabled());
  FButton->setGeometry(this->width() - width - 1, 1, width, height() - 2);
  setTextMargins(0, 0, visible ? width : 0, 0);
}

void TsdiCustomEdit::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  UpdateButton();
}

void TsdiCustomEdit::FloatOverGrid(const QRect& rect, bool focus) {
  setGeometry(rect);
  show();
  raise();
  if (focus && !hasFocus()) setFocus();
}

bool TsdiCustomEdit::DroppedDownWindowVisible() const {
  QWidget* window = DropDownWindow();
  return window && window->isVisible();
}

// The flag makes SetTextLow mark the edit as changed. UndoChanges calls SetTextLow directly, so
// restoring the old text does not set that mark.
void TsdiCustomEdit::SetText(const QString& text) {
  FCanSetToEdit = true;
  SetTextLow(text);
  FCanSetToEdit = false;
}

void TsdiCustomEdit::SetTextLow(const QString& text) {
  if (!FAllowTextChange) return;
  // A nested call made by a handler during setText is dropped, and Change stays silent until the
  // new text is in place; it is then called once.
  FAllowTextChange = false;
  FAllowOnChange = false;
  if (FCanSetToEdit) FEditing = true;
  setText(text);
  FAllowTextChange = true;
  FAllowOnChange = true;
  Change();
}

void TsdiCustomEdit::Change() {
  if (!FAllowOnChange) return;
  if (text() == FLastOnChangeText) return;
  // Stored before the signal, so a handler that leads back here with the same text does not raise
  // it again.
  FLastOnChangeText = text();
  emit Changed();
}

void TsdiCustomEdit::Beep() {
  QApplication::beep();
  emit Refused();
}

void TsdiCustomEdit::InitEdit() {
  FAllowTextChange = true;
  FAllowOnChange = true;
  // This text is what UndoChanges returns to, so calling InitEdit in mid-session would lose the
  // way back.
  FOrgText = text();
  FEditing = false;
}

void TsdiCustomEdit::UndoChanges() {
  SetTextLow(FOrgText);
  FEditing = false;
}

// DroppedDown is raised before the window appears, and only if it was hidden. If showing it
// throws, ClosedUp follows so that listeners see a matched pair, and the exception goes on to the
// caller.
void TsdiCustomEdit::DropDown(TDropDownState state) {
  if (!DropDownWindow()) CreateDropDown();
  if (DropDownWindow() && !DropDownWindow()->isVisible()) emit DroppedDown(state);
  try {
    ShowDropDown(state);
  } catch (...) {
    emit ClosedUp();
    HideDropDown();
    throw;
  }
  UpdateButton();
}

// ClosedUp is raised while the window is still visible. With no list open it raises nothing, so
// callers need not check first.
void TsdiCustomEdit::CloseUp() {
  if (DroppedDownWindowVisible()) {
    emit ClosedUp();
    HideDropDown();
  }
  UpdateButton();
}

void TsdiCustomEdit::ShowDropDown(TDropDownState) {
  QWidget* window = DropDownWindow();
  if (!window || window->isVisible()) return;
  const QRect edit(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* screen = this->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The window's size is read here, so it must have its final size before this call.
  window->move(PlaceDropDown(edit, window->size(), area, AlignHorizontally, AlignVertically));
  window->show();
  window->raise();
  if (!hasFocus()) setFocus();
}

void TsdiCustomEdit::HideDropDown() {
  QWidget* window = DropDownWindow();
  if (window && window->isVisible()) window->hide();
  // Runs even if the window was already hidden or never created, so an override must cope with
  // both.
  DestroyDropDown();
}

bool TsdiCustomEdit::event(QEvent* e) {
  // The window's shortcuts (Esc for Cancel, Enter for the default button)
  // would take these keys before keyPressEvent sees them: while the list is
  // open they only close it, and Esc on an edited text only undoes the edit.
  if (e->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool closes_list =
        (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        DroppedDownWindowVisible();
    if (closes_list || (key == Qt::Key_Escape && FEditing)) {
      // Accepting the override tells Qt to deliver the key as an ordinary press, which
      // keyPressEvent then handles.
      e->accept();
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TsdiCustomEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (DroppedDownWindowVisible()) {
        CloseUp();
        return;
      }
      // With no list open, Enter is passed on so that the dialog's default button can act.
      e->ignore();
      return;
    case Qt::Key_Escape:
      if (DroppedDownWindowVisible()) {
        CloseUp();
        return;
      }
      // Escape works in steps: it closes an open list, then undoes an edit, and only on an
      // unedited text is it left for the dialog.
      if (!FEditing) e->ignore();
      UndoChanges();
      return;
    case Qt::Key_Z:
      if (e->modifiers() & Qt::ControlModifier) {
        // Returns to the text from the start of the session in one go, in place of the line edit's
        // own step-by-step undo.
        UndoChanges();
        return;
      }
      break;
    case Qt::Key_Down:
      if (e->modifiers() & Qt::AltModifier) {
        if (CanDropDown()) DropDown(TDropDownState::dsUserAction);
        return;
      }
      break;
    default:
      break;
  }
  // Swallows typed characters when changes are not allowed. Arrow keys carry no text and Ctrl+C
  // carries a control character, so moving and copying still work.
  if (!CanModify() && !e->text().isEmpty() && e->text()[0].isPrint()) return;
  QLineEdit::keyPressEvent(e);
}

void TsdiCustomEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // FCanInit is set again only when an exit completes. Coming back from a popup menu or a refused
  // exit therefore keeps the original text for undo.
  if (FCanInit) {
    InitEdit();
    FCanInit = false;
  }
  if (FAutoDropDown == TAutoDropDown::adFocused && CanDropDown()) {
    DropDown(TDropDownState::dsFocused);
  }
  UpdateButton();
}

void TsdiCustomEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // The list window never takes the focus; a popup menu takes it for a moment.
  if (e->reason() == Qt::PopupFocusReason || FInExit) return;
  // Closing the list, the error message and the setFocus below can all move the focus again; the
  // flag stops such a nested loss from starting a second exit.
  FInExit = true;
  // Cleared first, so that only a request made during this exit holds the focus.
  FKeepFocus = false;
  try {
    CloseUp();
    ExitEdit();
  } catch (const std::exception& error) {
    // The application's error handler: the person sees why the value was refused.
    ShowMessageDialog(error.what(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
  }
  // When the focus is kept, the session goes on and Escape can still restore the original text.
  // Otherwise the next focus starts a new one.
  if (FKeepFocus) {
    setFocus();
  } else {
    FEditing = false;
    FCanInit = true;
  }
  FInExit = false;
  UpdateButton();
}

}  // namespace zin
