// The cell editor dialogs of the grids: the date dialog (a month calendar
// with OK and Cancel; choosing a day, Today or Clear ends it with OK at once)
// and the memo dialog (ZinGridMemoEditFrm.h).
//
// `TZINFormPopupCalendar` wraps the framework's month calendar for a form:
// it reports day, Today and Clear choices as events and gives the date as a
// text (empty for the blank date). The dialogs are shown through a
// replaceable runner, so tests answer them without a modal loop. UI thread only.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "commons/ui/ZINPopupCalendar.h"

namespace Ui {
class ZINGridDateForm;
}  // namespace Ui

namespace zin {

// Runs a cell editor dialog modally and answers its result; tests install
// their own (nullptr puts QDialog::exec back). Returns the one it replaces.
using TGridDialogRunner = std::function<int(QDialog& dialog)>;
// Installed only by tests (the UI test programs' main installs one).
TGridDialogRunner SetGridDialogRunner(TGridDialogRunner runner);
int RunGridDialog(QDialog& dialog);

class TZINFormPopupCalendar : public QObject {
  Q_OBJECT
 public:
  // The calendar fills `parent` (nullptr: a calendar of its own, which goes
  // with this object).
  explicit TZINFormPopupCalendar(QWidget* parent);
  ~TZINFormPopupCalendar() override;

  TZINPopupCalendar* Calendar() const { return FCalendar; }
  rtl::TDateTime CalendarDate() const { return FCalendar->CalendarDate(); }
  void SetCalendarDate(rtl::TDateTime date) { FCalendar->SetCalendarDate(date); }
  // The date in the short date format; empty for the blank date.
  std::string DisplayDate() const { return FCalendar->DisplayDate(); }
  // Empty gives the blank date; another text must be a date (else the date
  // conversion error).
  void SetDisplayDate(const std::string& text);
  // Never raises: a blank or separator-only text gives the blank date, an
  // unreadable one today.
  void SetValue(const std::string& text) { FCalendar->SetValue(text); }
  // Handed to the calendar, which keeps them.
  void SetMinDate(rtl::TDateTime value) { FCalendar->SetMinDate(value); }
  void SetMaxDate(rtl::TDateTime value) { FCalendar->SetMaxDate(value); }
  // The calendar is always shown inside its owner; nothing pops up.
  void ShowIt() {}

  std::function<void()> OnTodayClick;
  std::function<void()> OnDayClick;
  std::function<void()> OnClearClick;

 private:
  void Chosen();

  // The calendar when no parent widget owns it.
  std::unique_ptr<TZINPopupCalendar> owned_calendar_;
  TZINPopupCalendar* FCalendar;
};

class TZINGridDateForm : public QDialog {
  Q_OBJECT
 public:
  explicit TZINGridDateForm(QWidget* parent = nullptr);
  ~TZINGridDateForm() override;
  // Today's date for a blank text, else that date (a text that is no date
  // raises the date conversion error).
  void Setup(const std::string& date_text);

  TZINFormPopupCalendar* PopupCalendar() const { return FPopupFormcal; }

 private:
  std::unique_ptr<Ui::ZINGridDateForm> FUi;
  TZINFormPopupCalendar* FPopupFormcal;
};

// Shows the date dialog for `date_text`; on OK the text becomes the chosen
// date (empty after Clear) and the answer is true.
bool ShowGridDateDialog(std::string& date_text);

}  // namespace zin
