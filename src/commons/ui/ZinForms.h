// Form helpers: the process-wide cursor stack, the four-digit-year short date
// format, the modal-form runner, display queries, and the routines that match
// a validation text against a binder's controls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <Qt>

#include "rtl/StringList.h"

class QDialog;
class QObject;
class QWidget;

namespace zin {

// Pushes the current screen cursor and shows `cursor` over the application.
void PushCursor(Qt::CursorShape cursor);
void PushHourglassCursor();
// Shows the cursor on top of the stack and removes it; the arrow when the stack is empty.
void PopCursor();
// The cursor the application shows now (Qt::ArrowCursor when none is set).
Qt::CursorShape ScreenCursor();
int CursorStackDepth();

// Pushes the hourglass for its lifetime.
class HourglassCursor {
 public:
  HourglassCursor() { PushHourglassCursor(); }
  ~HourglassCursor() { PopCursor(); }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// Widens a two-letter lower-case year ("yy") of the process short date format
// to four letters; a format that already has "yyyy" is left alone.
void ForceFourDigitYearFormat();

// Makes the dialog under the hourglass, shows it modally and frees it; true
// when it closed with OK. Construction and display errors propagate after the
// cursor was restored.
bool ShowModalAndRelease(const std::function<std::unique_ptr<QDialog>()>& make_form);

// Bits per pixel of the primary screen.
int ScreenColorDepth();
bool IsWinXPOrLater();

// A widget that can take the focus and lacks it gets it; for anything else the
// focused widget's pending value is committed (its editing is finished).
void FocusControlOrExit(QObject* component);

// The control map of a binder: lines are lower-case property names, objects
// the bound QWidget*.
// True when a line of `err_text` names a property of the map ("?Prop@@Key" counts as Prop).
bool MessageMapsToControl(rtl::TStringList& control_map, const std::string& err_text);
// Focuses the first control of the map (in map order) named by a hard-error
// line of `err_text`, when it is on the active window and can take the focus.
bool FocusMessageControl(rtl::TStringList& control_map, const std::string& err_text);

}  // namespace zin
