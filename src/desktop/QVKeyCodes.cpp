/*
 * Translates Qt key numbers into PC key codes, by range arithmetic for function keys, letters and
 * digits and by a switch for the rest; the overload for events passes on the event's key alone, so
 * Shift, Ctrl and Alt play no part.
 */
#include "desktop/QVKeyCodes.h"

#include <QKeyEvent>

namespace zin {

int WindowsKeyCode(int qt_key) {
  // Both numberings run without gaps from F1 to F24, so F5 gives 112 + 4 = 116.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 112 + (qt_key - Qt::Key_F1);
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return qt_key;  // 65 to 90 in both
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return qt_key;  // 48 to 57 in both
  switch (qt_key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

int WindowsKeyCode(const QKeyEvent& event) { return WindowsKeyCode(event.key()); }

}  // namespace zin
