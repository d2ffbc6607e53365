/*
 * Checks that a dialog's place and size are stored when it closes and restored when a new one
 * opens. A helper plays both halves: it shows a dialog, moves it, closes it, then reports where a
 * second one appears. The settings file carries the geometry between the two, so the tests also
 * cover what happens without that file.
 */
#include "commons/ui/ZinWindowGeometry.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"

namespace zin {
namespace {

// A resizable dialog that keeps its geometry, opened and closed as a person
// would; each test starts from an empty user settings file.
class ZinWindowGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeOptionFiles(); }
  void TearDown() override { FinalizeOptionFiles(); }

  static std::unique_ptr<QDialog> Dialog() {
    auto dialog = std::make_unique<QDialog>();
    // Both dialogs get the same object name, so the second passes for the first one reopened.
    dialog->setObjectName("SizedDialog");
    dialog->resize(300, 200);
    new TZinWindowGeometryKeeper(dialog.get());
    return dialog;
  }
  // Opens a dialog, gives it `geometry`, closes it; then opens a new one.
  static QRect Reopened(const QRect& geometry) {
    {
      // The block destroys the first dialog before the second is made, leaving the settings as the
      // link between them.
      auto dialog = Dialog();
      dialog->show();
      dialog->setGeometry(geometry);
      dialog->close();
    }
    auto dialog = Dialog();
    dialog->show();
    const QRect reopened = dialog->geometry();
    dialog->close();
    return reopened;
  }
  static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  testing::PlatformSandbox sandbox_;
};

TEST_F(ZinWindowGeometryTest, AClosedWindowReopensWhereItWasLeft) {
  // The size differs from the 300 by 200 a new dialog starts with, so a match cannot come from the
  // default.
  const QRect left_at(Available().topLeft() + QPoint(40, 30), QSize(350, 220));
  EXPECT_EQ(Reopened(left_at), left_at);
}

TEST_F(ZinWindowGeometryTest, AWindowLeftOffTheScreensReopensOnTheAvailableArea) {
  struct Case {
    const char* name;
    QRect left_at;
  };
  const QRect area = Available();
  // The cases are built from the real screen area, so they hold on any size of screen. In the
  // second, 150 of the 300 pixels of width lie left of the edge.
  const Case cases[] = {
      {"on a screen since removed", QRect(area.right() + 2000, area.bottom() + 1500, 300, 200)},
      {"half past the left edge", QRect(area.left() - 150, area.top() + 10, 300, 200)},
      {"larger than the screen",
       QRect(area.left() - 50, area.top() - 50, area.width() + 900, area.height() + 700)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect reopened = Reopened(c.left_at);
    // The whole window has to lie inside, so the oversized case must be shrunk as well as moved.
    EXPECT_TRUE(area.contains(reopened)) << reopened.x() << "," << reopened.y() << " "
                                         << reopened.width() << "x" << reopened.height();
  }
}

TEST_F(ZinWindowGeometryTest, NothingIsKeptWithoutTheUserSettingsFile) {
  FinalizeOptionFiles();
  const QRect left_at(Available().topLeft() + QPoint(40, 30), QSize(350, 220));
  EXPECT_NE(Reopened(left_at), left_at);
  // The file is opened again to look inside it, and so that TearDown has something to close.
  InitializeOptionFiles();
  EXPECT_FALSE(UsrIni().SectionExists("Window Geometry"));
}

}  // namespace
}  // namespace zin
