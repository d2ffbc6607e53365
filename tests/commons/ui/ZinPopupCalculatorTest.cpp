/*
 * Drives the popup calculator by key names and by real key events, and checks its display text,
 * its value and its CloseUp signal. Operations are worked out in the order they are typed, with no
 * precedence. The signal's first argument tells whether the result was accepted.
 */
#include "commons/ui/ZinPopupCalculator.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace zin {
namespace {

TEST(ZinPopupCalculatorTest, WorksLeftToRightAsAPocketCalculator) {
  struct Case {
    QStringList keys;
    QString display;
  };
  // The first row works out 12 + 3 = 15 and then 15 * 2 = 30, where precedence would give 18. In
  // the third row "<" takes back the 9, so 5 - 8 leaves -3.
  const Case cases[] = {
      {{"1", "2", "+", "3", "*", "2", "="}, "30"},
      {{"7", "/", "2", "="}, "3.5"},
      {{"9", "<", "5", "-", "8", "="}, "-3"},
      {{"2", ".", "5", ".", "±"}, "-2.5"},  // a second separator is ignored
      {{"5", "+", "="}, "10"},              // the display stands for a missing entry
      {{"0", "0", "4"}, "4"},
  };
  for (const Case& c : cases) {
    TZinPopupCalculator calculator;
    for (const QString& key : c.keys) calculator.Press(key);
    EXPECT_EQ(calculator.DisplayText(), c.display) << c.keys.join(" ").toStdString();
  }
}

TEST(ZinPopupCalculatorTest, DivisionByZeroShowsAnErrorUntilCleared) {
  TZinPopupCalculator calculator;
  calculator.BeepOnError = false;
  calculator.SetValue(8);
  // The 5 typed after the failed 8 / 0 changes nothing, because the error stays until C is
  // pressed.
  for (const char* key : {"/", "0", "=", "5"}) calculator.Press(key);
  EXPECT_EQ(calculator.DisplayText(), "Error");
  EXPECT_FALSE(calculator.Value().has_value());
  QSignalSpy closed(&calculator, &TZinPopupCalculator::CloseUp);
  calculator.Press("OK");  // an error is not taken
  ASSERT_EQ(closed.count(), 1);
  EXPECT_FALSE(closed[0][0].toBool());
  calculator.Press("C");
  calculator.Press("6");
  EXPECT_EQ(calculator.Value(), 6.0);
}

TEST(ZinPopupCalculatorTest, EnterFinishesThePendingOperationAndEscapeDropsIt) {
  QWidget anchor;
  anchor.resize(100, 20);
  anchor.show();
  TZinPopupCalculator calculator(&anchor);
  QSignalSpy closed(&calculator, &TZinPopupCalculator::CloseUp);
  calculator.SetValue(4);
  calculator.Popup(&anchor);
  ASSERT_TRUE(calculator.isVisible());
  QTest::keyClicks(&calculator, "*3");
  // Return does the work of "=" as well: the pending 4 * 3 becomes 12 before the popup closes.
  QTest::keyClick(&calculator, Qt::Key_Return);
  EXPECT_FALSE(calculator.isVisible());
  ASSERT_EQ(closed.count(), 1);
  EXPECT_TRUE(closed[0][0].toBool());
  EXPECT_EQ(calculator.Value(), 12.0);
  calculator.Popup(&anchor);
  QTest::keyClick(&calculator, Qt::Key_Escape);
  ASSERT_EQ(closed.count(), 2);
  EXPECT_FALSE(closed[1][0].toBool());
}

}  // namespace
}  // namespace zin
