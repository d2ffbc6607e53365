/*
 * Wraps the popup calendar for use inside a form and builds the grid date dialog on it. A choice
 * in the calendar reaches Chosen, which sorts it into clear, today or another day; the dialog
 * answers all three with accept. ShowGridDateDialog sets the dialog up, runs it through the
 * replaceable runner and reads the date back.
 */
#include "commons/ui/ZINGridDateFrm.h"

#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "ui_ZINGridDateFrm.h"

namespace zin {

namespace {

TGridDialogRunner& Runner() {
  static TGridDialogRunner runner;
  return runner;
}

}  // namespace

TGridDialogRunner SetGridDialogRunner(TGridDialogRunner runner) {
  // The old runner is handed back so that the caller can restore it.
  TGridDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

int RunGridDialog(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

// Exactly one owner exists: owned_calendar_ without a parent, otherwise the parent widget.
// owned_calendar_ must stay declared before FCalendar, which is initialised from it.
TZINFormPopupCalendar::TZINFormPopupCalendar(QWidget* parent)
    : QObject(parent),
      owned_calendar_(parent == nullptr ? std::make_unique<TZINPopupCalendar>(nullptr) : nullptr),
      FCalendar(owned_calendar_ ? owned_calendar_.get() : new TZINPopupCalendar(parent)) {
  // Shown inside its parent, not as a popup window of its own.
  FCalendar->setWindowFlags(Qt::Widget);
  FCalendar->SetCalendarDate(rtl::Date());
  FCalendar->SetOnCloseUp([this](bool accept) {
    if (accept) Chosen();
  });
  // Needed because setWindowFlags hides the widget.
  FCalendar->show();
}

TZINFormPopupCalendar::~TZINFormPopupCalendar() = default;

void TZINFormPopupCalendar::SetDisplayDate(const std::string& text) {
  FCalendar->SetDisplayDate(text);
}

void TZINFormPopupCalendar::Chosen() {
  // The calendar hides itself when it closes up; inside a form it stays.
  FCalendar->show();
  const rtl::TDateTime date = FCalendar->CalendarDate();
  if (date == FCalendar->BlankDateValue()) {
    if (OnClearClick) OnClearClick();
    return;
  }
  // Written back as a date text, so that the time of day is dropped.
  FCalendar->SetDisplayDate(FCalendar->DisplayDate());
  // The casts drop the time of day, so 45000.75 and 45000 count as the same day. Today without an
  // OnTodayClick handler does not fall through to OnDayClick.
  if (static_cast<int>(date) == static_cast<int>(rtl::Date())) {
    if (OnTodayClick) OnTodayClick();
  } else if (OnDayClick) {
    OnDayClick();
  }
}

TZINGridDateForm::TZINGridDateForm(QWidget* parent)
    : QDialog(parent, Qt::Tool), FUi(std::make_unique<Ui::ZINGridDateForm>()) {
  FUi->setupUi(this);
  connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FPopupFormcal = new TZINFormPopupCalendar(FUi->pnlMain);
  FPopupFormcal->Calendar()->move(0, 0);
  // Comes last, so the size hint takes in the finished form.
  setFixedSize(sizeHint());
}

TZINGridDateForm::~TZINGridDateForm() = default;

void TZINGridDateForm::Setup(const std::string& date_text) {
  auto ok = [this] { accept(); };
  FPopupFormcal->OnTodayClick = ok;
  FPopupFormcal->OnDayClick = ok;
  FPopupFormcal->OnClearClick = ok;
  if (rtl::Trim(date_text).empty()) {
    // Now carries a time of day, but DisplayDate writes the date alone, so OK without a choice
    // gives today's date.
    FPopupFormcal->SetCalendarDate(rtl::Now());
  } else {
    FPopupFormcal->SetDisplayDate(date_text);
  }
}

bool ShowGridDateDialog(std::string& date_text) {
  // A text that is no date raises in Setup, before the dialog appears; then, as after Cancel,
  // date_text keeps its value.
  TZINGridDateForm form;
  form.Setup(date_text);
  if (RunGridDialog(form) != QDialog::Accepted) return false;
  date_text = form.PopupCalendar()->DisplayDate();
  return true;
}

}  // namespace zin
