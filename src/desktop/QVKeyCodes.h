// The key codes the application INI file uses for keys (the task shortcuts'
// KeyCode, e.g. 113 for F2): the classic virtual-key numbers of the PC
// keyboard, mapped from Qt's keys. Any thread.
#pragma once

class QKeyEvent;

namespace zin {

// The code of the pressed key; 0 for a key without one.
int WindowsKeyCode(int qt_key);
int WindowsKeyCode(const QKeyEvent& event);

}  // namespace zin
