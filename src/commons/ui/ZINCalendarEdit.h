// The date entry control: an edit with a drop-down button that accepts
// free-typed dates ("12-25-15", "25 DEC 15", "12/25"), rewrites them in the
// short date format when the person leaves it, refuses invalid dates with a
// message, and drops down the popup calendar. A configurable blank date
// stands for a missing date and shows as an empty text.
//
// Two-digit years read with the process-wide century window
// (TFormatSettings::TwoDigitYearCenturyWindow), for month-name dates too.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <string>

#include "commons/ui/ZINPopupCalendar.h"
#include "rtl/Exceptions.h"

namespace zin {

class EZinFourDigitYearException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinFourDigitYearException"; }
};

// The message texts ("%1" is the typed text).
inline constexpr const char* kFourDigitYearMessage =
    "%1 is not a valid date.  Please enter a complete date in MM/DD/YYYY format. Dates entered "
    "with just MM/DD will default to the current year.";
inline constexpr const char* kInvalidDateMessage =
    "%1 is not a valid date.  Please enter a valid date in mm/dd/yy, mm.dd.yy, mm-dd-yy, mm/dd, "
    "mm.dd, mm-dd, m.d, m/d or m-d format.";

// Upper-cases and trims the text and turns "-", ",", " ", ".", "*", "+" into "/".
std::string NormalizeDateText(const std::string& text);
// Reads a typed date and answers it in the short date format. Raises
// EZinFourDigitYearException (message with "%1" unreplaced) when four-digit
// years are forced and missing, and the conversion error for an invalid date.
std::string ReadDateText(const std::string& text, bool force_four_digit_year);
// The message to show for a text that `ReadDateText` refused.
std::string DateErrorText(const std::string& text, bool force_four_digit_year,
                          bool four_digit_error);
// The stand-alone reader for grids and other editors: no four-digit rule.
// True with `result` in the short date format; false with `result` = text and
// the error text in `error_msg`.
bool ParseDateText(const std::string& text, std::string& result, std::string& error_msg);

class TZINCalendarEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QColor color READ Color WRITE SetColor)

 public:
  explicit TZINCalendarEdit(QWidget* parent = nullptr);

  rtl::TDateTime BlankDateValue() const { return FBlankDateValue; }
  void SetBlankDateValue(rtl::TDateTime value);
  bool Force4CharacterYear() const { return FForce4CharacterYear; }
  void SetForce4CharacterYear(bool value) { FForce4CharacterYear = value; }
  // The text read as a date in the short date format; '' for a blank edit.
  std::string CalendarDate() const;
  // The date of the text; the blank date for an empty text.
  rtl::TDateTime Date() const;
  void SetDate(rtl::TDateTime value);
  bool ShowButton() const { return FButton->isVisible(); }
  void SetShowButton(bool value) { FButton->setVisible(value); }
  QColor Color() const;
  void SetColor(const QColor& color);

  TZINPopupCalendar* PopupCalendar() const { return FPopup; }
  // Hands the text to the calendar and shows it; a text that is not a date
  // raises the date error and the calendar stays closed.
  void DropDown();
  // What leaving the edit does: normalises the text; an invalid date clears
  // the text, keeps the focus here and raises the error text.
  void ExitEdit();

 signals:
  // The person left the edit with a date it refused (the message to show).
  void DateRefused(const QString& message);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void PopupCloseUp(bool accept);

  rtl::TDateTime FBlankDateValue = kZinBlankDate;
  bool FForce4CharacterYear = true;
  TZINPopupCalendar* FPopup;
  QAction* FButton;
  bool FInExit = false;
};

}  // namespace zin

namespace zin {

// The calendar glyph of the date edit's button; grids put it on date cells.
QIcon CalendarGlyph();
// Sets Force4CharacterYear of every date edit in the tree.
void ApplyFourDigitYearSetting(QWidget* control, bool value);
// With true, every date edit in the tree takes 12/30/1899 (date 0) as its blank date.
void ApplyBlankDateSetting(QWidget* control, bool value);

}  // namespace zin
