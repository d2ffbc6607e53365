/*
 * Checks a counted lock that calls its function on the first push and the last pop, not on those
 * between.
 */
#include "commons/ui/ZinLockWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace zin {
namespace {

TEST(ZinLockWindowTest, CountedLock) {
  TZinLockWindow lock;
  std::vector<bool> calls;
  lock.SetLockFunction([&](bool locked) { calls.push_back(locked); });
  lock.PushScreen();
  lock.PushScreen();
  lock.PopScreen();
  EXPECT_TRUE(lock.Locked());
  lock.PopScreen();
  EXPECT_FALSE(lock.Locked());
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));

  for (int i = 0; i < 3; ++i) lock.PushScreen();
  lock.ForceUnlock();
  EXPECT_FALSE(lock.Locked());
  EXPECT_EQ(lock.Count(), 0);
  // The count is not held at 0: this pop makes it -1, so the next push only reaches 0.
  lock.PopScreen();
  EXPECT_EQ(lock.Count(), -1);
  lock.PushScreen();
  EXPECT_FALSE(lock.Locked());  // not back at 0 yet

  TZinLockWindow dialog_lock;
  dialog_lock.SetLockFunction([](bool) {});
  dialog_lock.PushScreen();
  dialog_lock.PushScreen();
  dialog_lock.UnlockForDialog();
  EXPECT_FALSE(dialog_lock.Locked());
  // The count survives the dialog, which lets the relock restore both levels.
  EXPECT_EQ(dialog_lock.Count(), 2);
  dialog_lock.RelockAfterDialog();
  EXPECT_TRUE(dialog_lock.Locked());
}

}  // namespace
}  // namespace zin
