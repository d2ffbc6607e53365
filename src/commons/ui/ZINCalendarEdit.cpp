/*
 * Turns loosely typed dates into the standard date text and offers an edit with a calendar popup
 * for them. ReadDateText is the common path: the text is normalised, a date with a month name is
 * rewritten in numbers, and the rtl date functions read and format the result. The edit takes this
 * path when it loses the focus, when the popup is asked for and when its date is read. The closing
 * functions pass settings on to the date edits in a control.
 */
#include "commons/ui/ZINCalendarEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include "commons/ui/ComponentCommonUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// In upper case because NormalizeDateText raises the text first. The search is for a part of the
// word, so JANUARY is found by JAN.
const char* const kMonthTags[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool IsWholeNumber(const std::string& s, int& value) { return rtl::TryStrToInt(s, value); }

// A one- or two-digit year in the century window of numeric dates.
int WidenYear(int year) {
  const auto& fs = rtl::FormatSettings();
  const int century_base = rtl::YearOf(rtl::Now()) - fs.TwoDigitYearCenturyWindow;
  // With a window of 50 in the year 2024 the base is 1974 and the century 1900. So 80 gives 1980,
  // while 30 gives 1930, which lies below the base and becomes 2030. A window of 0 adds no
  // century.
  int y = year + century_base / 100 * 100;
  if (fs.TwoDigitYearCenturyWindow > 0 && y < century_base) y += 100;
  return y;
}

// Steps 1 to 3 of the reading: normalised text, month-name dates rewritten
// as month/day/year.
std::string MonthNameText(const std::string& text, bool force_four_digit_year) {
  std::string t = NormalizeDateText(text);
  rtl::TStringList parts;
  ComponentCommonUtils::SplitQuoted(t, "/", parts);
  int month = 0, day = 0, year = 0;
  std::string year_text;
  for (int i = 0; i < parts.Count(); ++i) {
    const std::string part = rtl::Trim(parts[i]);
    int found = 0;
    if (month == 0) {
      for (int m = 0; m < 12 && found == 0; ++m) {
        if (part.find(kMonthTags[m]) != std::string::npos) found = m + 1;
      }
    }
    int number = 0;
    if (found) {
      // The month may stand anywhere, but only the first part with a month name counts.
      month = found;
    } else if (day == 0 && IsWholeNumber(part, number) && number >= 1 && number <= 31) {
      // The first number from 1 to 31 is the day. In MAR/1985/4 the 1985 is too large and becomes
      // the year, then 4 becomes the day.
      day = number;
    } else {
      // An empty part sets the year to 0 for the moment; in MAR/5//2007 the next part then
      // replaces it with 2007.
      year = IsWholeNumber(part, number) ? number : 0;
      year_text = part;
    }
  }
  // Without a month name, a day and a year, the normalised text goes on as it is, so 3/5/2007 is
  // left to StrToDate.
  if (month == 0 || day == 0 || year == 0) return t;
  // Under the four-digit rule the typed year stays short, so that ReadDateText can still refuse
  // it. Without the rule, 5/MAR/80 becomes 3/5/1980 in the example of WidenYear.
  if (!force_four_digit_year && year_text.size() <= 2) {
    year_text = std::to_string(WidenYear(year));
  }
  return std::to_string(month) + "/" + std::to_string(day) + "/" + year_text;
}

std::string Substitute(const char* message, const std::string& text) {
  return ComponentCommonUtils::FormatMessageText(message, {text});
}

}  // namespace

QIcon CalendarGlyph() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(40, 40, 40));
  p.setBrush(Qt::white);
  p.drawRect(1, 2, 13, 12);
  p.fillRect(2, 3, 12, 3, QColor(49, 107, 198));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) p.fillRect(3 + c * 3, 7 + r * 2, 2, 1, QColor(90, 90, 90));
  }
  return QIcon(pixmap);
}

std::string NormalizeDateText(const std::string& text) {
  // Trimmed before the replacement, or blanks at the ends would turn into slashes and add empty
  // parts.
  std::string t = rtl::Trim(rtl::AnsiUpperCase(text));
  for (char& c : t) {
    if (c == '-' || c == ',' || c == ' ' || c == '.' || c == '*' || c == '+') c = '/';
  }
  return t;
}

std::string ReadDateText(const std::string& text, bool force_four_digit_year) {
  const std::string t = MonthNameText(text, force_four_digit_year);
  if (force_four_digit_year) {
    rtl::TStringList parts;
    ComponentCommonUtils::SplitQuoted(t, "/", parts);
    // Part 2 is the year of a rewritten date. A text with fewer than three parts has no year to
    // check and goes on to StrToDate.
    if (parts.Count() >= 3 && parts[2].size() != 4) {
      throw EZinFourDigitYearException(kFourDigitYearMessage);
    }
  }
  // Reading and formatting again gives one spelling for each date, and StrToDate raises for a date
  // that does not exist.
  return rtl::DateToStr(rtl::StrToDate(t));
}

std::string DateErrorText(const std::string& text, bool force_four_digit_year,
                          bool four_digit_error) {
  // With the four-digit rule on, its message is used for an impossible date too; four_digit_error
  // matters only while the rule is off.
  return Substitute(
      four_digit_error || force_four_digit_year ? kFourDigitYearMessage : kInvalidDateMessage,
      text);
}

bool ParseDateText(const std::string& text, std::string& result, std::string& error_msg) {
  error_msg.clear();
  try {
    result = ReadDateText(text, false);
  } catch (const std::exception&) {
    // On failure the caller gets the typed text back unchanged, and the message tells it that the
    // reading failed.
    result = text;
    error_msg = Substitute(kInvalidDateMessage, text);
  }
  return rtl::Trim(error_msg).empty();
}

TZINCalendarEdit::TZINCalendarEdit(QWidget* parent)
    : QLineEdit(parent), FPopup(new TZINPopupCalendar(this)) {
  setObjectName("ZINCalendarEdit");
  setMinimumWidth(100);
  FButton = addAction(CalendarGlyph(), QLineEdit::TrailingPosition);
  FButton->setObjectName("DropDownButton");
  connect(FButton, &QAction::triggered, this, [this] {
    // Qt does not support exceptions that leave a slot, so an unreadable text has to be reported
    // here.
    try {
      DropDown();
    } catch (const std::exception& e) {
      ShowMessageDialog(e.what(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
  });
  FPopup->SetOnCloseUp([this](bool accept) { PopupCloseUp(accept); });
}

void TZINCalendarEdit::SetBlankDateValue(rtl::TDateTime value) {
  FBlankDateValue = value;
  // Edit and popup have to agree on which date means no date.
  FPopup->SetBlankDateValue(value);
}

std::string TZINCalendarEdit::CalendarDate() const {
  const std::string t = text().toStdString();
  if (rtl::Trim(t).empty()) return {};
  return ReadDateText(t, FForce4CharacterYear);
}

rtl::TDateTime TZINCalendarEdit::Date() const {
  // An unreadable text raises from here; only a blank one gives FBlankDateValue.
  const std::string d = CalendarDate();
  return d.empty() ? FBlankDateValue : rtl::StrToDate(d);
}

void TZINCalendarEdit::SetDate(rtl::TDateTime value) {
  clear();
  // The blank date is shown as an empty field, which Date reads back as the same value.
  if (value != FBlankDateValue) setText(QString::fromStdString(rtl::DateToStr(value)));
}

QColor TZINCalendarEdit::Color() const { return palette().color(QPalette::Base); }

void TZINCalendarEdit::SetColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

void TZINCalendarEdit::DropDown() {
  const std::string t = text().toStdString();
  // Read before the popup opens, so an unreadable text raises and no calendar appears. A read-only
  // edit hands over its value but opens nothing.
  FPopup->SetValue(t.empty() ? std::string() : ReadDateText(t, FForce4CharacterYear));
  if (!isReadOnly()) FPopup->Popup(this);
}

void TZINCalendarEdit::PopupCloseUp(bool accept) {
  const QString remembered = text();
  if (accept) setText(QString::fromStdString(FPopup->Value()));
  rtl::TDateTime date = 0;
  const std::string normal = NormalizeDateText(text().toStdString());
  // Runs after a cancelled popup as well: a text that cannot be read, or the blank date, empties
  // the field.
  if (!rtl::TryStrToDate(normal, date) || date == FBlankDateValue) clear();
  // QLineEdit sends textEdited only for typing, not for setText or clear, so listeners are told
  // here, and only if the text changed.
  if (text() != remembered) emit textEdited(text());
  if (!rtl::Trim(text().toStdString()).empty()) selectAll();
}

void TZINCalendarEdit::ExitEdit() {
  const std::string t = text().toStdString();
  if (t.empty()) return;
  try {
    setText(QString::fromStdString(ReadDateText(t, FForce4CharacterYear)));
  } catch (const EZinFourDigitYearException&) {
    // A field holding only blanks is no error: it is left as it is and the exit goes on.
    if (rtl::Trim(t).empty()) return;
    clear();
    setFocus();
    // Built from the copy in t, because the field itself has been cleared by now.
    throw rtl::Exception(DateErrorText(t, FForce4CharacterYear, true));
  } catch (const rtl::Exception&) {
    if (rtl::Trim(t).empty()) return;
    clear();
    setFocus();
    throw rtl::Exception(DateErrorText(t, FForce4CharacterYear, false));
  }
}

void TZINCalendarEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // ExitEdit and the message dialog can move the focus again, and FInExit keeps that from starting
  // a second check. While the calendar is open, PopupCloseUp deals with the text instead.
  if (FInExit || FPopup->isVisible()) return;
  FInExit = true;
  try {
    ExitEdit();
  } catch (const std::exception& error) {
    emit DateRefused(QString::fromStdString(error.what()));
    ShowMessageDialog(error.what(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
  }
  FInExit = false;
}

void TZINCalendarEdit::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4) {
    try {
      DropDown();
    } catch (const std::exception& error) {
      ShowMessageDialog(error.what(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
    // The key ends here, so the line edit does not act on it too.
    return;
  }
  QLineEdit::keyPressEvent(e);
}

}  // namespace zin

namespace zin {

void ApplyFourDigitYearSetting(QWidget* control, bool value) {
  // findChildren looks only below the control, so the control itself needs its own test.
  if (auto* edit = qobject_cast<TZINCalendarEdit*>(control)) edit->SetForce4CharacterYear(value);
  for (auto* edit : control->findChildren<TZINCalendarEdit*>()) edit->SetForce4CharacterYear(value);
}

void ApplyBlankDateSetting(QWidget* control, bool value) {
  // False leaves the edits as they are; it does not bring back an earlier blank date.
  if (!value) return;
  if (auto* edit = qobject_cast<TZINCalendarEdit*>(control)) edit->SetBlankDateValue(0);
  for (auto* edit : control->findChildren<TZINCalendarEdit*>()) edit->SetBlankDateValue(0);
}

}  // namespace zin
