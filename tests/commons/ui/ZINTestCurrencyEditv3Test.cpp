/*
 * Exercises a currency edit, from its text helpers up to the widget. Amounts written through the
 * setters are reformatted in the display style, while typed keys and pasted text pass a filter
 * that refuses what would break the number or exceed the maximum. The tests drive the widget with
 * key, mouse, focus and clipboard events, so a QApplication must exist. Display settings and
 * limits stay in force until changed, so within a test each expectation depends on the calls
 * before it.
 */
#include "commons/ui/ZINTestCurrencyEditv3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include "rtl/FormatSettings.h"

namespace zin {
namespace {

using currency_text::Parse;
using currency_text::Round;

// rmUp goes towards plus infinity, so -12.341 becomes -12.34, and rmDown cuts towards zero, so
// -12.349 becomes -12.34 too. rmDefault leaves the amount alone. 12.34 and 1.1 already fit their
// decimals: binary noise in the scaled value must not push them up by one unit, for example to
// 12.35.
TEST(ZINTestCurrencyEditv3, RoundsTowardsPlusInfinityOrZero) {
  struct Case {
    double amount;
    TZINRoundMethod method;
    int decimals;
    double expected;
  };
  const Case cases[] = {
      {12.341, TZINRoundMethod::rmUp, 2, 12.35},
      {12.34, TZINRoundMethod::rmUp, 2, 12.34},
      {-12.341, TZINRoundMethod::rmUp, 2, -12.34},
      {12.349, TZINRoundMethod::rmDown, 2, 12.34},
      {-12.349, TZINRoundMethod::rmDown, 2, -12.34},
      {12.349, TZINRoundMethod::rmDefault, 2, 12.349},
      {7.2, TZINRoundMethod::rmUp, 0, 8},
      {1.1234561, TZINRoundMethod::rmUp, 6, 1.123457},
      {1.1, TZINRoundMethod::rmUp, 6, 1.1},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Round(c.amount, c.method, c.decimals), c.expected)
        << c.amount << " at " << c.decimals;
}

// Parentheses make an amount negative, while currency letters, the dollar sign and commas are
// skipped. Parse and IsValid differ on text without digits: "abc" parses to 0 without an
// exception, yet IsValid rejects it. Blank text is valid and means 0.
TEST(ZINTestCurrencyEditv3, ParsesFormattedAndAccountingTexts) {
  EXPECT_DOUBLE_EQ(Parse("(25.00)"), -25);
  EXPECT_DOUBLE_EQ(Parse("($1,234.50)"), -1234.5);
  EXPECT_DOUBLE_EQ(Parse("usd$ 7"), 7);
  EXPECT_DOUBLE_EQ(Parse("  "), 0);
  EXPECT_DOUBLE_EQ(Parse("abc"), 0);
  EXPECT_FALSE(currency_text::IsValid("abc"));
  EXPECT_TRUE(currency_text::IsValid(""));
  EXPECT_FALSE(currency_text::IsValid("1-2"));
  try {
    Parse("1-2");
    FAIL() << "no exception";
  } catch (const EInvalidCurrencyStringV3& e) {
    EXPECT_EQ(e.Describe(),
              "EInvalidCurrencyStringV3: 1-2 is not a valid dollar amount, please reenter the "
              "dollar value.");
  }
}

TEST(ZINTestCurrencyEditv3, ShowsWrittenAmountsInTheDisplayStyle) {
  TZINTestCurrencyEditv3 edit;
  edit.SetFloatValue(1234.5);
  EXPECT_EQ(edit.text(), "$1,234.50");
  EXPECT_DOUBLE_EQ(edit.property("FloatValue").toDouble(), 1234.5);
  // setText stores the text unformatted and the amount is read from it. Only the write through
  // SetCurrencyValue below brings back the display style.
  edit.setText("(25.00)");
  EXPECT_EQ(edit.CurrencyValue(), rtl::Currency(-25));
  EXPECT_EQ(edit.IntegerValue(), -25);
  edit.SetCurrencyValue(-25);
  EXPECT_EQ(edit.text(), "($25.00)");
  // A negative amount takes parentheses with the dollar sign and a minus without it. Changing the
  // setting reformats the text at once.
  edit.SetShowDollarSign(false);
  EXPECT_EQ(edit.text(), "-25.00");
  edit.SetIntegerValue(12345);
  EXPECT_EQ(edit.text(), "12,345.00");
  edit.SetShowCommas(false);
  EXPECT_EQ(edit.text(), "12345.00");
  // The dollar sign and the commas are still off here, so only the rounding to six places shows:
  // 1.1234567 becomes 1.123457.
  edit.SetDecimalPlaces(6);
  edit.SetFloatValue(1.1234567);
  EXPECT_EQ(edit.text(), "1.123457");
  edit.SetBlankIfZero(true);
  edit.SetFloatValue(0);
  EXPECT_EQ(edit.text(), "");
  // setText goes around the key filter, so letters can get in. The amount then reads as 0, and
  // only CurrencyValueIsValid tells this apart from a real zero.
  edit.setText("letters");
  EXPECT_FALSE(edit.CurrencyValueIsValid());
  EXPECT_EQ(edit.FloatValue(), 0);
}

TEST(ZINTestCurrencyEditv3, DecimalPlacesOutsideTheLimitAreRefusedWithAMatchingMessage) {
  TZINTestCurrencyEditv3 edit;
  edit.SetDecimalPlaces(10);
  // The typed length is 13 with decimal places and 12 with none, the setting in which no separator
  // can be typed either.
  EXPECT_EQ(edit.TypedMaxLength(), 13);
  try {
    edit.SetDecimalPlaces(11);
    FAIL() << "no exception";
  } catch (const EInvalidDecimalPlacesV3& e) {
    EXPECT_EQ(e.Message(), "The number of decimal places must be between 0 and 10");
  }
  // The base exception type catches this refusal as well. A refused count changes nothing, so the
  // 10 set earlier must still be there.
  EXPECT_THROW(edit.SetDecimalPlaces(-1), EZinCurrencyEditExceptionv3);
  EXPECT_EQ(edit.DecimalPlaces(), 10);
  edit.SetDecimalPlaces(0);
  EXPECT_EQ(edit.TypedMaxLength(), 12);
}

TEST(ZINTestCurrencyEditv3, TypingKeepsDigitsAndOneSeparatorInsideTheLimits) {
  TZINTestCurrencyEditv3 edit;
  // The letter, the blank and the second separator are dropped one by one while the rest goes in,
  // so the nine keys leave "123.45".
  QTest::keyClicks(&edit, "12a3 .4.5");
  EXPECT_EQ(edit.text(), "123.45");  // typed text stays as typed
  edit.selectAll();
  EXPECT_FALSE(edit.RefusesKey('.'));  // replaces the selected separator

  edit.SetMaxValue(100);
  edit.SetHasMaxValue(true);
  edit.setText("100");
  edit.end(false);
  // Another 0 would make 1000, above the maximum of 100, so the key is dropped and the text is not
  // clamped or rewritten.
  QTest::keyClick(&edit, '0');
  EXPECT_EQ(edit.text(), "100");
  QTest::keyClick(&edit, Qt::Key_Backspace);  // control keys pass
  EXPECT_EQ(edit.text(), "10");

  // Without decimal places even the first separator is refused.
  edit.SetDecimalPlaces(0);
  edit.setText("5");
  edit.end(false);
  QTest::keyClick(&edit, '.');
  EXPECT_EQ(edit.text(), "5");

  // With numeric entry no longer forced, letters are accepted although the maximum is still
  // switched on.
  edit.SetForceNumericEntry(false);
  edit.setText("5");
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "5x");
}

TEST(ZINTestCurrencyEditv3, CtrlASelectsTheAmountAndTypingReplacesIt) {
  TZINTestCurrencyEditv3 edit;
  edit.SetFloatValue(0);
  ASSERT_EQ(edit.text(), "$0.00");
  edit.show();
  edit.activateWindow();
  edit.setFocus(Qt::TabFocusReason);
  // Focus that arrives by Tab selects the text of a Qt line edit. Dropping that selection here
  // means the one checked below can only come from Ctrl+A.
  edit.end(false);
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(edit.selectedText(), "$0.00");
  // The first digit replaces the whole selected "$0.00", and the others follow it. The filter must
  // judge the text as it will be after the replacement, not the old text with a digit added.
  QTest::keyClicks(&edit, "1200");
  EXPECT_EQ(edit.text(), "1200");
  EXPECT_DOUBLE_EQ(edit.FloatValue(), 1200.0);

  // A typed digit replaces a selection that is only part of the text too.
  edit.SetFloatValue(35.5);
  edit.setSelection(1, 2);  // "35" of "$35.50"
  QTest::keyClick(&edit, '7');
  EXPECT_EQ(edit.text(), "$7.50");
}

TEST(ZINTestCurrencyEditv3, LimitsClampTheAmount) {
  TZINTestCurrencyEditv3 edit;
  edit.SetMaxValue(1000);
  edit.SetHasMaxValue(true);
  edit.SetFloatValue(80);
  // Lowering the maximum below the current amount clamps it at once, from 80 to 50, without a new
  // write.
  edit.SetMaxValue(50);
  EXPECT_DOUBLE_EQ(edit.FloatValue(), 50);
  EXPECT_EQ(edit.MinValue(), 0);
  edit.SetMaxValue(-5);  // the minimum follows a lower maximum
  EXPECT_EQ(edit.MinValue(), -5);
  // The maximum is now -5, so it is switched off before 1 is written.
  edit.SetHasMaxValue(false);
  edit.SetFloatValue(1);
  edit.SetMinValue(3);
  EXPECT_DOUBLE_EQ(edit.FloatValue(), 1);  // no minimum applies yet
  // SetMinValue only stored the 3. Switching the minimum on applies it to the amount already
  // there, raising 1 to 3.
  edit.SetHasMinValue(true);
  EXPECT_DOUBLE_EQ(edit.FloatValue(), 3);
}

TEST(ZINTestCurrencyEditv3, PasteIsFilteredInsideTheEditAndLeavesTheClipboard) {
  TZINTestCurrencyEditv3 edit;
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setText("12.5");
  // The pasted text is parsed and shown in the display style, but the clipboard keeps its own text
  // for other programs.
  QTest::keySequence(&edit, QKeySequence::Paste);
  EXPECT_EQ(edit.text(), "$12.50");
  EXPECT_EQ(clipboard->text(), "12.5");

  edit.clear();
  edit.SetHasMaxValue(true);
  edit.SetMaxValue(100);
  // 500 exceeds the maximum of 100, so the whole paste is refused. It is not cut down to 100, and
  // the edit stays empty.
  clipboard->setText("500");
  QTest::keySequence(&edit, QKeySequence::Paste);
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(clipboard->text(), "500");
  EXPECT_FALSE(edit.PasteText("1-2"));  // does not parse: refused, not pasted raw
  EXPECT_EQ(edit.text(), "");
}

TEST(ZINTestCurrencyEditv3, LeavingFormatsAnEmptyEditAndFiresBeforeExitOncePerVisit) {
  TZINTestCurrencyEditv3 edit;
  QSignalSpy before_exit(&edit, &TZINTestCurrencyEditv3::BeforeExit);
  QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
  // The focus events are sent straight to the edit, so the test does not depend on the window
  // system giving it focus.
  QApplication::sendEvent(&edit, &in);
  QApplication::sendEvent(&edit, &out);
  // A second FocusOut with no FocusIn before it belongs to the same visit and must not emit
  // BeforeExit again.
  QApplication::sendEvent(&edit, &out);
  EXPECT_EQ(edit.text(), "$0.00");
  EXPECT_EQ(before_exit.count(), 1);
  QApplication::sendEvent(&edit, &in);
  // With BlankIfZero set, leaving an empty edit keeps it empty instead of writing "$0.00", but the
  // signal still fires for this second visit.
  edit.SetBlankIfZero(true);
  edit.clear();
  QApplication::sendEvent(&edit, &out);
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(before_exit.count(), 2);
}

TEST(ZINTestCurrencyEditv3, ShowButtonGivesATwentyOnePixelButton) {
  TZINTestCurrencyEditv3 edit;
  EXPECT_FALSE(edit.ShowButton());
  edit.SetShowButton(true);
  // The edit is not shown in this test, so ShowButton has to report the setting and not whether
  // the button is on screen.
  EXPECT_TRUE(edit.ShowButton());
  EXPECT_EQ(edit.Button()->width(), TZINTestCurrencyEditv3::kButtonWidth);
  QSignalSpy clicked(&edit, &TZINTestCurrencyEditv3::ButtonClick);
  QTest::mouseClick(edit.Button(), Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
}

TEST(ZINTestCurrencyEditv3, TheButtonsCalculatorStartsFromTheAmountAndItsResultIsFormatted) {
  TZINTestCurrencyEditv3 edit;
  edit.SetShowButton(true);
  edit.SetFloatValue(10);
  edit.show();
  QTest::mouseClick(edit.Button(), Qt::LeftButton);
  // This pointer is used again after later drop-downs, so the edit must keep one calculator
  // instead of building a new one each time.
  TZinPopupCalculator* calculator = edit.Calculator();
  ASSERT_NE(calculator, nullptr);
  EXPECT_TRUE(calculator->isVisible());
  EXPECT_EQ(calculator->DisplayText(), "10");
  // The calculator already holds 10, so the keys complete 10 * 3.5 = 35, and OK writes the result
  // back in the display style.
  for (const char* key : {"*", "3", ".", "5", "OK"}) calculator->Press(key);
  EXPECT_EQ(edit.text(), "$35.00");
  edit.DropDown();
  // Escape drops the entry, so the 1 typed here never reaches the edit.
  calculator->Press("1");
  QTest::keyClick(calculator, Qt::Key_Escape);
  EXPECT_EQ(edit.text(), "$35.00");
  // A read-only edit keeps its amount.
  edit.setReadOnly(true);
  // Hidden first, so that a visible calculator afterwards could only come from the DropDown call.
  calculator->hide();
  edit.DropDown();
  EXPECT_FALSE(calculator->isVisible());
}

}  // namespace
}  // namespace zin
