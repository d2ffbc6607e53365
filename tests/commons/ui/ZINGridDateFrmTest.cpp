/*
 * Checks the date and memo editors of a grid cell without a person at the screen. A replacement
 * dialog runner receives the finished dialog, works its controls and returns its result, so the
 * Show functions run their normal path around it. They take the cell text by reference, return
 * true when the dialog is accepted and leave the text alone on cancel.
 */
#include "commons/ui/ZINGridDateFrm.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinGridMemoEditFrm.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

// Answers the next cell editor dialog with `act`, then restores the runner.
class ScopedDialogAnswer {
 public:
  // SetGridDialogRunner hands back the runner it replaces, which is kept for the destructor. `act`
  // has to close the dialog itself, by a button or a calendar choice, because the result is read
  // as soon as it returns.
  explicit ScopedDialogAnswer(std::function<void(QDialog&)> act)
      : previous_(SetGridDialogRunner([act](QDialog& dialog) {
          act(dialog);
          return dialog.result();
        })) {}
  ~ScopedDialogAnswer() { SetGridDialogRunner(std::move(previous_)); }
  // A copy would restore the previous runner a second time.
  ScopedDialogAnswer(const ScopedDialogAnswer&) = delete;
  ScopedDialogAnswer& operator=(const ScopedDialogAnswer&) = delete;

 private:
  TGridDialogRunner previous_;
};

// The cast is unchecked, so pass only the dialog opened by ShowGridDateDialog.
TZINPopupCalendar& Calendar(QDialog& dialog) {
  return *static_cast<TZINGridDateForm&>(dialog).PopupCalendar()->Calendar();
}

TEST(ZINGridDateFrmTest, ABlankTextOpensOnTodayAndClearGivesAnEmptyText) {
  int opened_month = 0;
  ScopedDialogAnswer answer([&](QDialog& dialog) {
    opened_month = Calendar(dialog).CurrentMonth();
    // The casts compare whole days and drop any time of day.
    EXPECT_EQ(static_cast<int>(Calendar(dialog).CalendarDate()), static_cast<int>(rtl::Date()));
    Calendar(dialog).ChooseClear();
  });
  std::string text = "  ";
  EXPECT_TRUE(ShowGridDateDialog(text));
  EXPECT_EQ(text, "");
  int y = 0, m = 0, d = 0;
  rtl::DecodeDate(rtl::Date(), y, m, d);
  EXPECT_EQ(opened_month, m);
}

TEST(ZINGridDateFrmTest, TodayGivesTodaysDateWithoutATime) {
  ScopedDialogAnswer answer([](QDialog& dialog) { Calendar(dialog).ChooseToday(); });
  std::string text = "12/25/1998";
  EXPECT_TRUE(ShowGridDateDialog(text));
  EXPECT_EQ(text, rtl::DateToStr(rtl::Date()));
}

TEST(ZINGridDateFrmTest, CancelKeepsTheTextAfterBrowsingMonths) {
  ScopedDialogAnswer answer([](QDialog& dialog) {
    EXPECT_EQ(Calendar(dialog).CurrentMonth(), 12);
    // Browsing moves the calendar from December 1998 to January 1999, but the text changes only on
    // acceptance.
    Calendar(dialog).NextMonth();
    uitest::Child<QPushButton>(dialog, "btnCancel").click();
  });
  std::string text = "12/25/1998";
  EXPECT_FALSE(ShowGridDateDialog(text));
  EXPECT_EQ(text, "12/25/1998");
}

TEST(ZINGridDateFrmTest, ATextThatIsNoDateIsRefusedBeforeTheDialogShows) {
  bool shown = false;
  // The runner only records that it was called; the text is parsed earlier, so the exception comes
  // first and the flag stays false.
  ScopedDialogAnswer answer([&](QDialog&) { shown = true; });
  std::string text = "next tuesday";
  EXPECT_THROW(ShowGridDateDialog(text), rtl::Exception);
  EXPECT_FALSE(shown);
  EXPECT_EQ(text, "next tuesday");
}

TEST(ZINGridDateFrmTest, TheCalendarValueTakesBlanksSeparatorsDatesAndNonsense) {
  TZINFormPopupCalendar calendar(nullptr);
  // Separators with no digits count as blank. Unlike ShowGridDateDialog, SetValue does not throw
  // on nonsense such as "abc" but falls back to today.
  calendar.SetValue(" / / ");
  EXPECT_EQ(calendar.DisplayDate(), "");
  calendar.SetValue("12/25/1998");
  EXPECT_EQ(calendar.DisplayDate(), "12/25/1998");
  calendar.SetValue("abc");
  EXPECT_EQ(static_cast<int>(calendar.CalendarDate()), static_cast<int>(rtl::Date()));
}

// A calendar made without a parent used to stay behind as a window of its own.
TEST(ZINGridDateFrmTest, CalendarWithoutAParentLeavesNoWindowBehind) {
  { TZINFormPopupCalendar calendar(nullptr); }
  // The calendar is already destroyed here. The cast gives null for windows of other classes, so
  // only a leftover calendar fails the test.
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<const TZINPopupCalendar*>(window), nullptr);
  }
}

TEST(ZINGridDateFrmTest, TheMemoShowsItsCaptionAndLinesWithTheCaretAtTheEnd) {
  std::string caption;
  int lines = 0;
  int caret = 0;
  ScopedDialogAnswer answer([&](QDialog& dialog) {
    auto& memo = static_cast<TZinGridMemoEditForm&>(dialog);
    caption = memo.windowTitle().toStdString();
    lines = uitest::Child<QPlainTextEdit>(memo, "memLine").document()->blockCount();
    caret = uitest::Child<QPlainTextEdit>(memo, "memLine").textCursor().position();
    uitest::Child<QPlainTextEdit>(memo, "memLine").appendPlainText("four");
    uitest::Child<QPushButton>(memo, "btnOK").click();
  });
  std::string text = "one\r\ntwo\r\nthree";
  EXPECT_TRUE(ShowGridMemoDialog("", text));
  EXPECT_EQ(caption, "Memo");
  EXPECT_EQ(lines, 3);
  // Each line break counts as one position, even where the text had "\r\n": 3 + 1 + 3 + 1 + 5 =
  // 13.
  EXPECT_EQ(caret, 13);
  EXPECT_EQ(text, "one\ntwo\nthree\nfour");
  // The same answer runs again and appends another line, so only the caption is compared. The
  // empty caption above fell back to "Memo".
  EXPECT_TRUE(ShowGridMemoDialog("Inscription", text));
  EXPECT_EQ(caption, "Inscription");
}

}  // namespace
}  // namespace zin
