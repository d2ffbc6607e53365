/*
 * Counts nested requests to stop repainting and passes the first lock and the last unlock to
 * FLock, a replaceable function.
 */
#include "commons/ui/ZinLockWindow.h"

#include <QApplication>
#include <QWidget>

namespace zin {

namespace {

void LockTopLevelWindows(bool lock) {
  if (!qApp) return;
  for (QWidget* window : QApplication::topLevelWidgets()) window->setUpdatesEnabled(!lock);
}

}  // namespace

TZinLockWindow::TZinLockWindow() : FLock(LockTopLevelWindows) {}

void TZinLockWindow::Lock(bool lock) {
  FLocked = lock;
  if (FLock) FLock(lock);
}

void TZinLockWindow::PushScreen() {
  if (FCount == 0) Lock(true);
  ++FCount;
}

void TZinLockWindow::PopScreen() {
  --FCount;
  if (FCount == 0) Lock(false);
}

void TZinLockWindow::ForceUnlock() {
  // A count of 1 makes PopScreen reach 0 and unlock, even from 0 or a negative count.
  FCount = 1;
  PopScreen();
}

void TZinLockWindow::UnlockForDialog() {
  FDialogUnlockCount = FCount;
  Lock(false);
}

void TZinLockWindow::RelockAfterDialog() {
  // Whatever was pushed or popped while the dialog was open is discarded.
  FCount = FDialogUnlockCount;
  if (FCount > 0) Lock(true);
}

TZinLockWindow& ZinLockWindow() {
  static TZinLockWindow instance;
  return instance;
}

}  // namespace zin
