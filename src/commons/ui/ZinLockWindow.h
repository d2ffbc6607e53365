// The counted screen lock: while a form rebuilds many controls the desktop's
// windows stop repainting, so the person sees one finished picture. Nested
// callers push and pop; only the outermost push locks and only the matching
// pop unlocks. One global instance (`ZinLockWindow()`).
#pragma once

#include <functional>

namespace zin {

class TZinLockWindow {
 public:
  // Called with true to lock repainting and false to unlock; the default
  // switches updates of every top-level window.
  using TLockFunction = std::function<void(bool lock)>;

  TZinLockWindow();
  int Count() const { return FCount; }
  bool Locked() const { return FLocked; }

  void PushScreen();
  // The count is not clamped: a pop without a push makes it negative.
  void PopScreen();
  // Releases the lock whatever the nesting; the count is 0 afterwards.
  void ForceUnlock();
  // Unlocks the display for a modal dialog, keeping the count.
  void UnlockForDialog();
  void RelockAfterDialog();

  void SetLockFunction(TLockFunction lock) { FLock = std::move(lock); }

 private:
  void Lock(bool lock);

  int FCount = 0;
  int FDialogUnlockCount = 0;
  bool FLocked = false;
  TLockFunction FLock;
};

TZinLockWindow& ZinLockWindow();

// PushScreen for its lifetime.
class ScreenLock {
 public:
  ScreenLock() { ZinLockWindow().PushScreen(); }
  ~ScreenLock() { ZinLockWindow().PopScreen(); }
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;
};

}  // namespace zin
