#include "commons/ui/ZinForms.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "commons/ui/ZinLockWindow.h"
#include "rtl/FormatSettings.h"

namespace zin {
namespace {

TEST(ZinForms, CursorStackRestoresWhatWasThere) {
  PushHourglassCursor();
  PushHourglassCursor();
  EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  PopCursor();
  EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
  PopCursor();
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
  PopCursor();  // an extra pop shows the arrow
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
  EXPECT_EQ(CursorStackDepth(), 0);
}

TEST(ZinForms, FourDigitYearFormat) {
  rtl::FormatSettingsGuard guard;
  const std::pair<const char*, const char*> cases[] = {
      {"M/d/yyyy", "M/d/yyyy"}, {"M/d/yy", "M/d/yyyy"}, {"M/d/YY", "M/d/YY"}};
  for (const auto& [format, expected] : cases) {
    rtl::FormatSettings().ShortDateFormat = format;
    ForceFourDigitYearFormat();
    EXPECT_EQ(rtl::FormatSettings().ShortDateFormat, expected);
  }
}

TEST(ZinForms, ValidationTextsMatchTheControlMap) {
  QWidget form;
  auto* last = new QLineEdit(&form);
  auto* first = new QLineEdit(&form);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  rtl::TStringList map;
  map.AddObject("firstname", first);
  map.AddObject("lastname", last);

  EXPECT_TRUE(MessageMapsToControl(map, "?LastName@@DupName=Exists"));
  EXPECT_FALSE(MessageMapsToControl(map, "City=Required\r\nZip=Required"));

  EXPECT_FALSE(FocusMessageControl(map, "?LastName=Odd"));  // warnings focus nothing
  EXPECT_TRUE(FocusMessageControl(map, "LastName=Required\r\nFirstName=Required"));
  EXPECT_TRUE(first->hasFocus());  // map order, not text order

  QWidget inactive;
  auto* other = new QLineEdit(&inactive);
  inactive.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  rtl::TStringList other_map;
  other_map.AddObject("city", other);
  EXPECT_FALSE(FocusMessageControl(other_map, "City=Required"));
}

TEST(ZinLockWindow, CountedLock) {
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
  EXPECT_EQ(dialog_lock.Count(), 2);
  dialog_lock.RelockAfterDialog();
  EXPECT_TRUE(dialog_lock.Locked());
}

}  // namespace
}  // namespace zin
