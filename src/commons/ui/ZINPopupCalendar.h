// The drop-down month calendar of the date edit: a header with the month and
// year and four arrows (year and month back and forth), a 6 by 7 day grid
// (Sunday first, days of the neighbouring months in the first and last rows),
// the Today label and the Today and Clear buttons. Choosing a day, Today or
// Clear closes the popup with acceptance and hands the date to the edit;
// Clear gives the blank date, which the edit shows as an empty text.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <functional>
#include <string>

#include "rtl/DateTime.h"

namespace zin {

// The framework's blank date, 01/01/0100.
inline constexpr rtl::TDateTime kZinBlankDate = -657434.0;

class TZINPopupCalendar : public QFrame {
  Q_OBJECT

 public:
  struct TDayCell {
    int Day = 0;
    int Month = 0;
    int Year = 0;
    bool ActiveDayInMonth = false;
    bool Selected = false;
  };

  explicit TZINPopupCalendar(QWidget* parent = nullptr);

  rtl::TDateTime BlankDateValue() const { return FBlankDateValue; }
  void SetBlankDateValue(rtl::TDateTime value) { FBlankDateValue = value; }

  // The popup's value: '' or a text made only of one of " ./*-+" gives the
  // blank date; an unreadable text gives today.
  void SetValue(const std::string& text);
  // '' for the blank date; the date 12/30/1899 in the two-digit short format;
  // else the date in the short date format.
  std::string Value() const;
  // The calendar date in the short date format, '' when it is the blank date.
  std::string DisplayDate() const;
  void SetDisplayDate(const std::string& text);

  rtl::TDateTime CalendarDate() const { return FCalendarDate; }
  void SetCalendarDate(rtl::TDateTime date);
  // Kept for the owner; the calendar itself does not limit the days by them.
  rtl::TDateTime MinDate() const { return FMinDate; }
  void SetMinDate(rtl::TDateTime value) { FMinDate = value; }
  rtl::TDateTime MaxDate() const { return FMaxDate; }
  void SetMaxDate(rtl::TDateTime value) { FMaxDate = value; }

  // The month and year the header and the grid show.
  int CurrentMonth() const { return FMonth; }
  int CurrentYear() const { return FYear; }
  int CurrentDay() const { return FDay; }
  // Row 0..5, column 0..6 (Sunday first).
  const TDayCell& Cell(int row, int column) const { return FCells[row * 7 + column]; }

  void NextMonth();
  void PrevMonth();
  void NextYear();
  void PrevYear();
  // The person chose a cell, Today or Clear: the date is taken and the popup
  // closes with acceptance.
  void ChooseCell(int row, int column);
  void ChooseToday();
  void ChooseClear();

  // Called with acceptance when the popup closes after a choice.
  void SetOnCloseUp(std::function<void(bool accept)> handler) { FOnCloseUp = std::move(handler); }

  // Shows the popup below `anchor`.
  void Popup(QWidget* anchor);

 private:
  void BuildHeader();
  void BuildDays();
  void StepMonth(int months);
  void ShowMonth(int year, int month, int day);
  void FillGrid();
  void Refresh();
  void CloseWith(bool accept);

  rtl::TDateTime FBlankDateValue = kZinBlankDate;
  rtl::TDateTime FCalendarDate = 0;
  rtl::TDateTime FMinDate = 0;
  rtl::TDateTime FMaxDate = 0;
  int FYear = 2000;
  int FMonth = 1;
  int FDay = 1;
  std::array<TDayCell, 42> FCells{};
  std::array<QLabel*, 42> FCellLabels{};
  QLabel* FMonthYearLabel = nullptr;
  QLabel* FTodayLabel = nullptr;
  std::function<void(bool)> FOnCloseUp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zin
