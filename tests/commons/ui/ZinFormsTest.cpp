/*
 * Exercises helpers for forms: a stack of cursors, the widening of the short date format, the
 * matching of validation texts to controls, and the modal run of a dialog that a factory makes.
 * The cursor stack and the format settings live outside the tests, so the tests that push cursors
 * end by checking that the depth is back at 0.
 */
#include "commons/ui/ZinForms.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace zin {
namespace {

TEST(ZinFormsTest, CursorStackRestoresWhatWasThere) {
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

TEST(ZinFormsTest, FourDigitYearFormat) {
  rtl::FormatSettingsGuard guard;
  // Only a lower-case two-digit year is widened; a format that already has yyyy is not widened
  // again, and upper-case YY stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"M/d/yyyy", "M/d/yyyy"}, {"M/d/yy", "M/d/yyyy"}, {"M/d/YY", "M/d/YY"}};
  for (const auto& [format, expected] : cases) {
    rtl::FormatSettings().ShortDateFormat = format;
    ForceFourDigitYearFormat();
    EXPECT_EQ(rtl::FormatSettings().ShortDateFormat, expected);
  }
}

TEST(ZinFormsTest, ValidationTextsMatchTheControlMap) {
  QWidget form;
  auto* last = new QLineEdit(&form);
  auto* first = new QLineEdit(&form);
  form.show();
  form.activateWindow();
  // A widget has focus only in the active window, so the focus checks below mean nothing until the
  // window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  rtl::TStringList map;
  // The map order is the reverse of the order in which the edits were created, so the focus check
  // cannot pass by creation order.
  map.AddObject("firstname", first);
  map.AddObject("lastname", last);

  // The key matches regardless of case, and neither the leading "?" nor the "@@" part prevents the
  // match.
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
  // The key is in the map, but its control sits in a window that is not active, so no focus is
  // given.
  EXPECT_FALSE(FocusMessageControl(other_map, "City=Required"));
}

}  // namespace
}  // namespace zin

namespace zin {
namespace {

// A dialog that closes at once with the answer it was given.
class TAnsweringDialog : public QDialog {
 public:
  explicit TAnsweringDialog(int answer) : answer_(answer) {}
  int exec() override {
    cursor_seen = ScreenCursor();
    return answer_;
  }
  // Static because the dialog is already released when the test reads the value.
  static inline Qt::CursorShape cursor_seen = Qt::ArrowCursor;

 private:
  int answer_;
};

TEST(ZinFormsTest, ShowModalAndReleaseRunsUnderTheHourglass) {
  EXPECT_TRUE(
      ShowModalAndRelease([] { return std::make_unique<TAnsweringDialog>(QDialog::Accepted); }));
  EXPECT_EQ(TAnsweringDialog::cursor_seen, Qt::WaitCursor);
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
  EXPECT_FALSE(
      ShowModalAndRelease([] { return std::make_unique<TAnsweringDialog>(QDialog::Rejected); }));
  // The cursor must be popped on the exception path too, while the exception still reaches the
  // caller.
  EXPECT_THROW(
      ShowModalAndRelease([]() -> std::unique_ptr<QDialog> { throw rtl::Exception("no form"); }),
      rtl::Exception);
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
  EXPECT_EQ(CursorStackDepth(), 0);
}

}  // namespace
}  // namespace zin
