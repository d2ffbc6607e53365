/*
 * Checks how typed text becomes a date and how the edit and its drop-down calendar share it.
 * ReadDateText returns the normalised month/day/year text or throws, whereas ParseDateText reports
 * the same kind of failure through its result and an error text. The widget tests build on this:
 * leaving the edit or opening the calendar reads the text, and a choice in the calendar is written
 * back to the edit.
 */
#include "commons/ui/ZINCalendarEdit.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/FormatSettings.h"

namespace zin {
namespace {

// Worked out at run time, because a date typed without a year takes the current one.
std::string ThisYear() { return std::to_string(rtl::YearOf(rtl::Now())); }

TEST(ZINCalendarEditTest, ReadsTypedDates) {
  struct Case {
    const char* typed;
    bool force;
    std::string expected;
  };
  // With `force` set, a text without any year still passes and gets the current year; only a year
  // that is typed short is refused, as the next test shows.
  const Case cases[] = {
      {"25 DEC 15", false, "12/25/2015"},
      {"dec 25 98", false, "12/25/1998"},  // same century window as numeric dates
      {"12-25-15", false, "12/25/2015"},
      {"12.25.2015", false, "12/25/2015"},
      {"12/25", true, "12/25/" + ThisYear()},
      {"12/25/2015", true, "12/25/2015"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDateText(c.typed, c.force), c.expected) << c.typed;
  }
}

TEST(ZINCalendarEditTest, ForcedFourDigitYearRefusesShortYears) {
  EXPECT_THROW(ReadDateText("12/25/15", true), EZinFourDigitYearException);
  EXPECT_THROW(ReadDateText("25 DEC 15", true), EZinFourDigitYearException);
  EXPECT_THROW(ReadDateText("25/12/2015", false), rtl::Exception);  // month first

  ScopedRecordingDialogs dialogs;
  QWidget form;
  auto* edit = new TZINCalendarEdit(&form);
  // The edit demands four-digit years without being told to, so ExitEdit refuses this text. It
  // empties the edit as well as throwing.
  edit->setText("12/25/15");
  try {
    edit->ExitEdit();
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(),
                 "12/25/15 is not a valid date.  Please enter a complete date in MM/DD/YYYY "
                 "format. Dates entered with just MM/DD will default to the current year.");
  }
  EXPECT_EQ(edit->text(), "");
}

TEST(ZINCalendarEditTest, ParseDateTextReportsInsteadOfRaising) {
  std::string result, error;
  EXPECT_TRUE(ParseDateText("12-25-15", result, error));
  EXPECT_EQ(result, "12/25/2015");
  // There is no month 13. On failure the result hands back the typed text unchanged, so a caller
  // can still show it.
  EXPECT_FALSE(ParseDateText("13/45", result, error));
  EXPECT_EQ(result, "13/45");
  EXPECT_EQ(error,
            "13/45 is not a valid date.  Please enter a valid date in mm/dd/yy, mm.dd.yy, "
            "mm-dd-yy, mm/dd, mm.dd, mm-dd, m.d, m/d or m-d format.");
}

TEST(ZINCalendarEditTest, DateAndBlankDate) {
  TZINCalendarEdit edit;
  EXPECT_EQ(edit.Date(), kZinBlankDate);
  edit.SetDate(rtl::EncodeDate(2015, 12, 25));
  EXPECT_EQ(edit.text(), "12/25/2015");
  edit.SetDate(kZinBlankDate);
  EXPECT_EQ(edit.text(), "");
  // The blank value decides which date shows as an empty text. Once it is 0, day 0 is blank
  // instead of 12/30/1899, and the popup calendar gets the same value.
  edit.SetBlankDateValue(0);
  edit.SetDate(0);
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(edit.PopupCalendar()->BlankDateValue(), 0);
}

TEST(ZINCalendarEditTest, InvalidTextKeepsTheCalendarClosed) {
  TZINCalendarEdit edit;
  // Spaces alone are not taken as an empty date here: DropDown throws, and the calendar stays
  // hidden.
  edit.setText("   ");
  EXPECT_THROW(edit.DropDown(), rtl::Exception);
  EXPECT_FALSE(edit.PopupCalendar()->isVisible());
}

TEST(ZINCalendarEditTest, ClearInTheCalendarEmptiesTheEdit) {
  TZINCalendarEdit edit;
  edit.SetBlankDateValue(0);
  edit.setText("12/30/1899");
  edit.DropDown();
  edit.PopupCalendar()->ChooseClear();
  EXPECT_EQ(edit.text(), "");
  edit.setText("3/1/2024");
  edit.DropDown();
  edit.PopupCalendar()->ChooseCell(0, 0);  // the Sunday before: February 25
  EXPECT_EQ(edit.text(), "2/25/2024");
}

TEST(ZINCalendarEditTest, SettingsReachEveryDateEditOfATree) {
  QWidget form;
  auto* panel = new QWidget(&form);
  auto* a = new TZINCalendarEdit(&form);
  // This edit sits one level deeper than `a`, so the settings must reach nested children as well
  // as direct ones.
  auto* b = new TZINCalendarEdit(panel);
  ApplyFourDigitYearSetting(&form, false);
  EXPECT_FALSE(a->Force4CharacterYear());
  EXPECT_FALSE(b->Force4CharacterYear());
  ApplyBlankDateSetting(&form, false);
  EXPECT_EQ(b->BlankDateValue(), kZinBlankDate);
  ApplyBlankDateSetting(&form, true);
  EXPECT_EQ(b->BlankDateValue(), 0);
}

}  // namespace
}  // namespace zin
