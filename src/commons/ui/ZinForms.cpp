/*
 * Keeps a stack of cursor shapes beside Qt's override cursor and offers helpers for running
 * dialogs and moving the focus. A push saves the shape shown at that moment and a pop brings it
 * back, so the two must be paired; HourglassCursor does this by scope. The two message routines
 * split an error text into lines and look up their names in a control map: one only answers, the
 * other moves the focus.
 */
#include "commons/ui/ZinForms.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "commons/ui/ComponentCommonUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::vector<Qt::CursorShape>& CursorStack() {
  static std::vector<Qt::CursorShape> stack;
  return stack;
}

// Shows `cursor` as the application's cursor, replacing the one we set before.
void SetScreenCursor(Qt::CursorShape cursor) {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  // The arrow is shown by having no override at all, which lets widgets show their own cursors
  // again.
  if (cursor != Qt::ArrowCursor) QGuiApplication::setOverrideCursor(QCursor(cursor));
}

// The property name a validation line names: a leading "?" dropped and,
// for an optional warning, the part before "@@".
std::string NamedProperty(const std::string& name) {
  if (name.empty() || name[0] != '?') return name;
  std::string prop = name.substr(1);
  const auto at = prop.find("@@");
  return at == std::string::npos ? prop : prop.substr(0, at);
}

}  // namespace

Qt::CursorShape ScreenCursor() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor ? cursor->shape() : Qt::ArrowCursor;
}

int CursorStackDepth() { return static_cast<int>(CursorStack().size()); }

void PushCursor(Qt::CursorShape cursor) {
  // Saved before the change. Pushing wait and then cross over the arrow leaves arrow and wait
  // stacked; the first pop shows wait, the second the arrow.
  CursorStack().push_back(ScreenCursor());
  SetScreenCursor(cursor);
}

void PushHourglassCursor() { PushCursor(Qt::WaitCursor); }

void PopCursor() {
  auto& stack = CursorStack();
  if (stack.empty()) {
    SetScreenCursor(Qt::ArrowCursor);
    return;
  }
  SetScreenCursor(stack.back());
  stack.pop_back();
}

void ForceFourDigitYearFormat() {
  std::string& format = rtl::FormatSettings().ShortDateFormat;
  if (format.find("yyyy") != std::string::npos) return;
  const auto pos = format.find("yy");
  // The reference changes the process-wide format itself: "dd.mm.yy" becomes "dd.mm.yyyy".
  if (pos != std::string::npos) format.insert(pos + 2, "yy");
}

bool ShowModalAndRelease(const std::function<std::unique_ptr<QDialog>()>& make_form) {
  // Declared before the form, so the form is freed first and the cursor is restored last, also
  // when an exception passes through. make_form must not return null.
  HourglassCursor hourglass;
  std::unique_ptr<QDialog> form = make_form();
  return form->exec() == QDialog::Accepted;
}

int ScreenColorDepth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 32;
}

bool IsWinXPOrLater() { return ComponentCommonUtils::IsWinXPOrLater(); }

void FocusControlOrExit(QObject* component) {
  auto* widget = qobject_cast<QWidget*>(component);
  if (widget && widget->focusPolicy() != Qt::NoFocus) {
    // A focusable widget that is disabled, hidden or already focused is left alone, and no pending
    // value is committed for it.
    if (!widget->hasFocus() && widget->isEnabled() && widget->isVisible()) widget->setFocus();
    return;
  }
  // Not a focusable control (an action, a menu item): the focused editor
  // commits its value by losing and regaining the focus.
  if (QWidget* focused = QApplication::focusWidget()) {
    focused->clearFocus();
    focused->setFocus();
  }
}

bool MessageMapsToControl(rtl::TStringList& control_map, const std::string& err_text) {
  // The setting stays on the caller's map after the call.
  control_map.SetCaseSensitive(false);
  rtl::TStringList lines;
  lines.SetText(err_text);
  for (int i = 0; i < lines.Count(); ++i) {
    if (control_map.IndexOf(NamedProperty(lines.Names(i))) >= 0) return true;
  }
  return false;
}

bool FocusMessageControl(rtl::TStringList& control_map, const std::string& err_text) {
  control_map.SetCaseSensitive(false);
  rtl::TStringList lines;
  lines.SetText(err_text);
  // The map is the outer loop, so its order decides: with name before city in the map, a text
  // listing City first still focuses name.
  for (int entry = 0; entry < control_map.Count(); ++entry) {
    bool named = false;
    for (int i = 0; i < lines.Count() && !named; ++i) {
      // Names are compared whole, so a line starting with "?" does not match here, unlike in
      // MessageMapsToControl.
      named = rtl::SameText(lines.Names(i), control_map[entry]);
    }
    if (!named) continue;
    // The cast is unchecked: the map's objects must be QWidget pointers or null.
    auto* control = static_cast<QWidget*>(control_map.Objects(entry));
    if (!control || !control->window()->isActiveWindow()) continue;
    if (!control->isEnabled() || !control->isVisible() || control->focusPolicy() == Qt::NoFocus) {
      // A named control that cannot take the focus is passed over and the next entry is tried.
      continue;
    }
    control->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

}  // namespace zin
