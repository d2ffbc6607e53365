/*
 * Checks where a drop-down window is placed next to an edit, and how TsdiCustomEdit handles
 * editing, change signals and the read-only state. Placement is computed from rectangles alone, so
 * a table of cases covers it without widgets. The edit tests first show and activate a form,
 * because the start text of an edit is the one it holds when it gets the focus.
 */
#include "commons/ui/sdiBase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

TEST(sdiBaseTest, DropDownGoesBelowUnlessOnlyAboveHasRoom) {
  const QRect screen(0, 0, 800, 600);
  const QSize window(200, 150);
  struct Case {
    QRect edit;
    TDropDownAlignHorizontally h;
    TDropDownAlignVertically v;
    QPoint expected;
  };
  // The window is 200 by 150. Below the edit means y = 100 + 20 = 120. At y 500 the window would
  // end at 670, past 600, so it goes to 500 - 150 = 350. At x 700 it would end at 900, past 800,
  // so the right edges meet: 700 + 90 - 200 = 590. Right alignment at x 10 would give -100, so x
  // stays 10.
  const Case cases[] = {
      {QRect(100, 100, 120, 20), TDropDownAlignHorizontally::daLeft,
       TDropDownAlignVertically::daBottom, QPoint(100, 120)},
      // No room below: above, even with daBottom.
      {QRect(100, 500, 120, 20), TDropDownAlignHorizontally::daLeft,
       TDropDownAlignVertically::daBottom, QPoint(100, 350)},
      {QRect(100, 300, 120, 20), TDropDownAlignHorizontally::daLeft,
       TDropDownAlignVertically::daTop, QPoint(100, 150)},
      // Right-aligned; left-aligned when that would leave the screen.
      {QRect(700, 100, 90, 20), TDropDownAlignHorizontally::daLeft,
       TDropDownAlignVertically::daBottom, QPoint(590, 120)},
      {QRect(10, 100, 90, 20), TDropDownAlignHorizontally::daRight,
       TDropDownAlignVertically::daBottom, QPoint(10, 120)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceDropDown(c.edit, window, screen, c.h, c.v), c.expected) << c.edit.y();
  }
}

TEST(sdiBaseTest, EditingStateAndChangeNotifications) {
  QWidget form;
  auto* edit = new TsdiCustomEdit(&form);
  auto* other = new QLineEdit(&form);
  edit->setText("Smith");
  ASSERT_TRUE(uitest::ShowActive(form));
  edit->setFocus();
  EXPECT_FALSE(edit->CanSetToBlank());  // start text not empty, may not be blank
  QSignalSpy changes(edit, &TsdiCustomEdit::Changed);
  edit->SetText("Jones");
  // Setting the same text again sends no signal, so the count stays at one.
  edit->SetText("Jones");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_TRUE(edit->Editing());

  // Esc restores the start text.
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "Smith");
  EXPECT_FALSE(edit->Editing());

  // Leaving and entering again takes a new start text, now the empty one, and so a blank is
  // allowed.
  other->setFocus();
  edit->setText("");
  edit->setFocus();
  EXPECT_TRUE(edit->CanSetToBlank());
}

TEST(sdiBaseTest, ReadOnlyEditRefusesTyping) {
  QWidget form;
  auto* edit = new TsdiCustomEdit(&form);
  ASSERT_TRUE(uitest::ShowActive(form));
  edit->setFocus();
  edit->SetReadOnly(true);
  QTest::keyClicks(edit, "abc");
  EXPECT_EQ(edit->text(), "");
  EXPECT_FALSE(edit->CanModify());
}

}  // namespace
}  // namespace zin
