/*
 * Checks that a read-only check box ignores mouse, keyboard and focus, and that its box grows with
 * the zoom factor.
 */
#include "commons/ui/ZinOwnControls.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

TEST(ZinOwnControlsTest, ReadOnlyCheckBoxIgnoresInputAndScalesItsBox) {
  QWidget form;
  auto* box = new TTestZinCheckBoxv3("Estimated", &form);
  auto* next = new QLineEdit(&form);
  ASSERT_TRUE(uitest::ShowActive(form));
  box->SetReadOnly(true);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
  next->setFocus();
  EXPECT_TRUE(next->hasFocus());
  box->SetZoomFactor(1.2);
  EXPECT_EQ(box->ReadOnlyBoxRect().top(), 2);
  // QRect::bottom() is the last row inside, hence the + 1; the box is 16 high.
  EXPECT_EQ(box->ReadOnlyBoxRect().bottom() + 1, 18);
  box->SetReadOnly(false);
  // The same click now works, so the position was not why it failed before.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_TRUE(box->isChecked());
}

}  // namespace
}  // namespace zin
