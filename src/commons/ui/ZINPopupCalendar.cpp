/*
 * Draws a month as 42 day labels and keeps one current date, where the blank date stands for none.
 * SetCalendarDate is the central path: it picks the month to show, ShowMonth fills the cells and
 * marks the day, and Refresh paints them. The arrow buttons step the month and change the date
 * without closing. A day, Today or Clear sets the date first and then closes through CloseWith, so
 * the close-up handler reads the new value.
 */
#include "commons/ui/ZINPopupCalendar.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "commons/ui/ComponentCommonUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

const char* const kMonthNames[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Columns are 31 apart, so the last one ends at 186 + 31 = 217, the calendar's fixed width.
const int kColumnLefts[7] = {0, 31, 62, 93, 124, 155, 186};
constexpr int kHeaderHeight = 38;

QString MonthYearCaption(int month, int year) {
  return QString("%1, %2").arg(kMonthNames[month - 1]).arg(year);
}

// Column 0..6 (Sunday first) of a date.
int SundayFirstColumn(rtl::TDateTime date) { return rtl::DayOfWeek(date) - 1; }

// The header's blue gradient behind the month and the day names.
class THeaderPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The gradient runs behind the month row; the day names sit on a light
  // band below it, where dark text stays readable at both ends.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(49, 107, 198));
    g.setColorAt(1, QColor(214, 222, 247));
    p.fillRect(QRect(0, 0, width(), 21), g);
    p.fillRect(QRect(0, 21, width(), height() - 21), QColor(214, 222, 247));
  }
};

}  // namespace

TZINPopupCalendar::TZINPopupCalendar(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setObjectName("ZINPopupCalendar");
  setFrameShape(QFrame::Box);
  setFixedSize(217, 174);
  setAutoFillBackground(true);
  QFont small = font();
  // A font set in pixels reports a point size of -1, which the lower limit turns into 6.
  small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
  setFont(small);
  BuildHeader();
  BuildDays();
  // Must follow BuildHeader and BuildDays, because it writes into the labels they create.
  SetCalendarDate(rtl::Date());
}

void TZINPopupCalendar::BuildHeader() {
  auto* header = new THeaderPanel(this);
  header->setGeometry(0, 0, 217, kHeaderHeight);
  FMonthYearLabel = new QLabel(header);
  FMonthYearLabel->setObjectName("MonthYearLabel");
  FMonthYearLabel->setGeometry(40, 3, 133, 16);
  FMonthYearLabel->setAlignment(Qt::AlignCenter);
  FMonthYearLabel->setStyleSheet("color: white; font-weight: bold;");
  struct Arrow {
    const char* name;
    const char* text;
    int left;
    void (TZINPopupCalendar::*step)();
  };
  const Arrow arrows[4] = {{"PrevYearButton", "\u00AB", 2, &TZINPopupCalendar::PrevYear},
                           {"PrevMonthButton", "\u2039", 21, &TZINPopupCalendar::PrevMonth},
                           {"NextMonthButton", "\u203A", 179, &TZINPopupCalendar::NextMonth},
                           {"NextYearButton", "\u00BB", 197, &TZINPopupCalendar::NextYear}};
  for (const Arrow& a : arrows) {
    auto* button = new QToolButton(header);
    button->setObjectName(a.name);
    button->setText(QString::fromUtf8(a.text));
    button->setAutoRaise(true);
    button->setGeometry(a.left, 3, 18, 16);
    button->setStyleSheet("color: white; font-weight: bold;");
    // The step is captured by value, since `a` refers to a local array that is gone when the
    // button is clicked.
    connect(button, &QToolButton::clicked, this, [this, step = a.step] { (this->*step)(); });
  }
  for (int c = 0; c < 7; ++c) {
    auto* label = new QLabel(kDayNames[c], header);
    label->setGeometry(kColumnLefts[c], 22, 30, 14);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(c == 0 || c == 6 ? "color: maroon; font-weight: bold;"
                                          : "color: navy; font-weight: bold;");
  }
}

void TZINPopupCalendar::BuildDays() {
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 7; ++c) {
      auto* label = new QLabel(this);
      // Rows are 17 apart from 40 on, so the sixth starts at 125 and ends at 140, just above the
      // line at 143.
      label->setGeometry(kColumnLefts[c] + 1, kHeaderHeight + 2 + 17 * r - 4 + 4, 30, 15);
      label->setAlignment(Qt::AlignCenter);
      label->installEventFilter(this);
      // The index lets one event filter serve all the labels: cell 17 is row 17 / 7 = 2, column 17
      // % 7 = 3.
      label->setProperty("cell", r * 7 + c);
      FCellLabels[r * 7 + c] = label;
    }
  }
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(4, 143, 207, 2);
  FTodayLabel = new QLabel(this);
  FTodayLabel->setObjectName("TodayLabel");
  FTodayLabel->setGeometry(4, 150, 122, 17);
  FTodayLabel->setStyleSheet("color: navy; font-weight: bold;");
  auto* today = new QPushButton("&Today", this);
  today->setObjectName("TodayButton");
  today->setFlat(true);
  today->setGeometry(128, 150, 42, 19);
  connect(today, &QPushButton::clicked, this, &TZINPopupCalendar::ChooseToday);
  auto* clear = new QPushButton("Clea&r", this);
  clear->setObjectName("ClearButton");
  clear->setFlat(true);
  clear->setGeometry(172, 150, 42, 19);
  connect(clear, &QPushButton::clicked, this, &TZINPopupCalendar::ChooseClear);
}

bool TZINPopupCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const QVariant cell = watched->property("cell");
    if (cell.isValid()) {
      ChooseCell(cell.toInt() / 7, cell.toInt() % 7);
      // The release is used up here, so the label does not see it.
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TZINPopupCalendar::SetValue(const std::string& text) {
  const std::string trimmed = rtl::Trim(text);
  if (text.empty()) {
    SetCalendarDate(FBlankDateValue);
    return;
  }
  // Each separator is removed on its own, so an unfilled "  /  /  " counts as blank. A mix such as
  // "/-" does not: it fails to convert and gives today.
  for (char separator : std::string(" ./*-+")) {
    if (rtl::Trim(ComponentCommonUtils::StrReplaceAll(text, std::string(1, separator), ""))
            .empty()) {
      SetCalendarDate(FBlankDateValue);
      return;
    }
  }
  rtl::TDateTime date = 0;
  SetCalendarDate(rtl::TryStrToDate(trimmed, date) ? date : rtl::Date());
}

std::string TZINPopupCalendar::Value() const {
  if (FCalendarDate == FBlankDateValue) return {};
  // Reached only when date 0 is not the blank date; it is then written with the two-digit-year
  // format.
  if (FCalendarDate == 0) {
    return rtl::FormatDateTime(ComponentCommonUtils::TwoDigitShortDateFormat(), 0);
  }
  return rtl::DateToStr(FCalendarDate);
}

std::string TZINPopupCalendar::DisplayDate() const {
  return FCalendarDate == FBlankDateValue ? std::string() : rtl::DateToStr(FCalendarDate);
}

void TZINPopupCalendar::SetDisplayDate(const std::string& text) {
  if (text.empty()) {
    SetCalendarDate(FBlankDateValue);
  } else {
    SetCalendarDate(rtl::StrToDate(text));
  }
}

// Stores the date as given, even when it is blank; the grid then shows the current month instead.
// ShowMonth marks a day in any case, so for a blank date the marks are cleared and the cells
// painted again.
void TZINPopupCalendar::SetCalendarDate(rtl::TDateTime date) {
  FCalendarDate = date;
  const rtl::TDateTime shown = date > kZinBlankDate ? date : rtl::Date();
  int y = 0, m = 0, d = 0;
  rtl::DecodeDate(shown, y, m, d);
  ShowMonth(y, m, d);
  // A blank date selects no day.
  if (!(date > kZinBlankDate)) {
    for (auto& cell : FCells) cell.Selected = false;
    Refresh();
  }
}

// Changes only what is shown and leaves FCalendarDate to the caller. The day is cut to the month's
// length, so 31 becomes 30 in April. FillGrid resets the marks, so the day is marked after it.
void TZINPopupCalendar::ShowMonth(int year, int month, int day) {
  FYear = year;
  FMonth = month;
  FDay = std::min(day, rtl::DaysInMonth(year, month));
  FillGrid();
  for (auto& cell : FCells) cell.Selected = cell.ActiveDayInMonth && cell.Day == FDay;
  Refresh();
}

void TZINPopupCalendar::FillGrid() {
  const int prev_month = FMonth == 1 ? 12 : FMonth - 1;
  const int prev_year = FMonth == 1 ? FYear - 1 : FYear;
  const int next_month = FMonth == 12 ? 1 : FMonth + 1;
  const int next_year = FMonth == 12 ? FYear + 1 : FYear;
  const int days = rtl::DaysInMonth(FYear, FMonth);
  const int prev_days = rtl::DaysInMonth(prev_year, prev_month);
  const int first_column = SundayFirstColumn(rtl::EncodeDate(FYear, FMonth, 1));
  for (int i = 0; i < 42; ++i) {
    TDayCell& cell = FCells[i];
    // n is the day number counted from the 1st of the shown month. If that is a Wednesday,
    // first_column is 3 and cell 0 has n = -2; after a month of 31 days it shows 31 - 2 = 29, and
    // cell 3 shows 1. At most 6 + 31 = 37 cells are needed, so 42 suffice.
    const int n = i - first_column + 1;
    if (n < 1) {
      cell = {prev_days + n, prev_month, prev_year, false, false};
    } else if (n <= days) {
      cell = {n, FMonth, FYear, true, false};
    } else {
      cell = {n - days, next_month, next_year, false, false};
    }
  }
}

void TZINPopupCalendar::Refresh() {
  FMonthYearLabel->setText(MonthYearCaption(FMonth, FYear));
  FTodayLabel->setText(
      QString("Today: %1").arg(QString::fromStdString(rtl::DateToStr(rtl::Date()))));
  for (int i = 0; i < 42; ++i) {
    const TDayCell& cell = FCells[i];
    const bool weekend = i % 7 == 0 || i % 7 == 6;
    const QString base = weekend ? "maroon" : "navy";
    QString style;
    if (!cell.ActiveDayInMonth) {
      style = "color: rgb(171,192,234);";
    } else if (cell.Selected) {
      // A selected day swaps the roles: its usual text colour becomes the background.
      style = QString("color: %1; background: %2; font-weight: bold;")
                  .arg(weekend ? "rgb(238,213,215)" : "rgb(171,192,234)", base);
    } else {
      style = QString("color: %1; font-weight: bold;").arg(base);
    }
    FCellLabels[i]->setStyleSheet(style);
    FCellLabels[i]->setText(QString::number(cell.Day));
  }
}

// Handles steps either way across years: May minus 12 is -7, which becomes 5 with the year one
// lower. A day cut to a short month stays cut, so January 31 goes to February 28 in a common year
// and then to March 28. Stepping from a blank date makes it a real one, based on today.
void TZINPopupCalendar::StepMonth(int months) {
  int month = FMonth + months;
  int year = FYear;
  while (month > 12) {
    month -= 12;
    ++year;
  }
  while (month < 1) {
    month += 12;
    --year;
  }
  ShowMonth(year, month, FDay);
  // Uses FDay after ShowMonth has limited it, since the old day may not exist in the new month.
  FCalendarDate = rtl::EncodeDate(FYear, FMonth, FDay);
}

void TZINPopupCalendar::NextMonth() { StepMonth(1); }
void TZINPopupCalendar::PrevMonth() { StepMonth(-1); }
void TZINPopupCalendar::NextYear() { StepMonth(12); }
void TZINPopupCalendar::PrevYear() { StepMonth(-12); }

// Greyed cells can be chosen too; they carry their own month and year, so the date falls in the
// neighbouring month.
void TZINPopupCalendar::ChooseCell(int row, int column) {
  const TDayCell cell = Cell(row, column);
  SetCalendarDate(rtl::EncodeDate(cell.Year, cell.Month, cell.Day));
  CloseWith(true);
}

void TZINPopupCalendar::ChooseToday() {
  SetCalendarDate(rtl::Date());
  CloseWith(true);
}

void TZINPopupCalendar::ChooseClear() {
  SetCalendarDate(FBlankDateValue);
  CloseWith(true);
}

void TZINPopupCalendar::CloseWith(bool accept) {
  // Hidden before the handler runs, so that a handler can show the calendar again, as the form
  // wrapper does.
  hide();
  if (FOnCloseUp) FOnCloseUp(accept);
}

void TZINPopupCalendar::Popup(QWidget* anchor) {
  // Places the top left corner at the anchor's lower left, in screen coordinates, which fits the
  // calendar as a window of its own.
  move(anchor->mapToGlobal(QPoint(0, anchor->height())));
  show();
}

}  // namespace zin
