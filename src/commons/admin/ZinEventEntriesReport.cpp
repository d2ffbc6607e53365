/*
 * Lets the user narrow down event entries, see how many match and hand the choice to an
 * installable printer. The controls hold the state: CurrentChoice turns them into an
 * EventEntriesChoice, the data module counts it and CountEntries shows the number. Changes to the
 * kinds, dates or category lead to Recount. The printer is one process-wide function that receives
 * the form itself, and it must be installed before the form is constructed for Print and Edit to
 * be enabled.
 */
#include "commons/admin/ZinEventEntriesReport.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace zin {

// The INI entry replaces the whole folder, with the one under the program data folder as its
// fallback. A Reports entry of D:\Rep gives D:\Rep\SysEvent.RTM on Windows. Existence is not
// checked here; the form's constructor does that.
std::string EventEntriesTemplateFile() {
  std::string folder =
      rtl::IncludeTrailingPathDelimiter(PlatformEnvironment::ProgramDataFolder()) + "REPORTS";
  if (AppIniOpen()) folder = AppIni().ReadString("Paths", "Reports", folder);
  return (std::filesystem::path(folder) / "SysEvent.RTM").string();
}

namespace {

// A function-local static is built on first use, so installing a printer does not depend on
// initialisation order. It starts empty, which callers must test.
TEventEntriesPrinter& EventEntriesPrinter() {
  static TEventEntriesPrinter printer;
  return printer;
}

}  // namespace

// After the swap the parameter holds the former printer, so a caller can put it back later.
TEventEntriesPrinter SetEventEntriesPrinter(TEventEntriesPrinter printer) {
  std::swap(EventEntriesPrinter(), printer);
  return printer;
}

TZINEventEntriesReportForm::TZINEventEntriesReportForm(TZinIbxDataModule& connection,
                                                       QWidget* parent)
    : QDialog(parent), FDataModule(std::make_unique<TZINEventEntriesReportDataModule>(connection)) {
  setObjectName("TZINEventEntriesReportForm");
  setWindowTitle("Event Entries Report");
  auto* kinds = new QGroupBox("Events to Print", this);
  kinds->setObjectName("pnlEventsToPrint");
  auto box = [kinds](const char* name, const char* caption) {
    auto* b = new QCheckBox(caption, kinds);
    b->setObjectName(name);
    b->setChecked(true);
    return b;
  };
  ckbErrors = box("ckbErrors", "Errors");
  ckbWarnings = box("ckbWarnings", "Warnings");
  ckbInformation = box("ckbInformation", "Information");
  ckbCriticalWarnings = box("ckbCriticalWarnings", "Critical Warnings");
  auto* kinds_layout = new QGridLayout(kinds);
  kinds_layout->addWidget(ckbErrors, 0, 0);
  kinds_layout->addWidget(ckbWarnings, 0, 1);
  kinds_layout->addWidget(ckbInformation, 1, 0);
  kinds_layout->addWidget(ckbCriticalWarnings, 1, 1);
  edtBeginDate = new TZINCalendarEdit(this);
  edtBeginDate->setObjectName("edtBeginDate");
  edtEndDate = new TZINCalendarEdit(this);
  edtEndDate->setObjectName("edtEndDate");
  pnlCategory = new QWidget(this);
  pnlCategory->setObjectName("pnlCategory");
  cbCategory = new TIncCombo(pnlCategory);
  cbCategory->setObjectName("cbCategory");
  auto* category_layout = new QFormLayout(pnlCategory);
  category_layout->setContentsMargins(0, 0, 0, 0);
  category_layout->addRow("Category:", cbCategory);
  edtNumberOfEntries = new QLineEdit(this);
  edtNumberOfEntries->setObjectName("edtNumberOfEntries");
  edtNumberOfEntries->setReadOnly(true);
  auto* fields = new QFormLayout;
  fields->addRow("Begin Date:", edtBeginDate);
  fields->addRow("End Date:", edtEndDate);
  btnPrint = new QPushButton("Print", this);
  btnPrint->setObjectName("btnPrint");
  btnEdit = new QPushButton("Edit", this);
  btnEdit->setObjectName("btnEdit");
  btnClose = new QPushButton("Close", this);
  btnClose->setObjectName("btnClose");
  // The template comes with the reports; without it nothing can be printed.
  const bool has_template = std::filesystem::exists(EventEntriesTemplateFile());
  // Decided once, at construction: a printer installed while the form is open does not enable its
  // buttons.
  btnPrint->setEnabled(has_template && EventEntriesPrinter() != nullptr);
  btnEdit->setEnabled(has_template && EventEntriesPrinter() != nullptr);
  auto* count_row = new QFormLayout;
  count_row->addRow("Number of Entries:", edtNumberOfEntries);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnEdit);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kinds);
  layout->addLayout(fields);
  layout->addWidget(pnlCategory);
  layout->addLayout(count_row);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(380, 330);

  // The clicked signal comes from the user, not from setChecked, so the re-ticking in KindClicked
  // does not call it again.
  for (QCheckBox* b : {ckbErrors, ckbWarnings, ckbInformation, ckbCriticalWarnings})
    connect(b, &QCheckBox::clicked, this, [this, b] { KindClicked(b); });
  // A typed date is counted when editing finishes, not at each keystroke. Clearing the field is
  // counted at once, since a clear made by code emits no editingFinished.
  for (TZINCalendarEdit* e : {edtBeginDate, edtEndDate}) {
    connect(e, &QLineEdit::editingFinished, this, [this] { Recount(); });
    connect(e, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (text.isEmpty()) Recount();
    });
  }
  connect(cbCategory, &TsdiCustomEdit::Changed, this, [this] { Recount(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnPrint, &QPushButton::clicked, this, GuardedSlot([this] { btnPrintClick(); }));
  connect(btnEdit, &QPushButton::clicked, this, GuardedSlot([this] { btnEditClick(); }));
}

void TZINEventEntriesReportForm::btnPrintClick() {
  // Calling an empty std::function would throw std::bad_function_call.
  if (!EventEntriesPrinter()) return;
  TEventEntriesPrintMode mode = TEventEntriesPrintMode::Preview;
  // Counts afresh, so the question rests on the current choice and the shown number is brought up
  // to date. Exactly 10000 entries go to the preview unasked; 10001 bring up the question, and any
  // answer but Yes keeps the preview.
  if (CountEntries() > 10000 &&
      ShowMessageDialog("The number of errors is very large, do you wish to skip the preview form?",
                        TMsgDlgType::mtConfirmation,
                        TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes)
    mode = TEventEntriesPrintMode::Printer;
  EventEntriesPrinter()(*this, mode);
}

void TZINEventEntriesReportForm::btnEditClick() {
  if (EventEntriesPrinter()) EventEntriesPrinter()(*this, TEventEntriesPrintMode::Edit);
}

TZINEventEntriesReportForm::~TZINEventEntriesReportForm() = default;

// Each showing reads the categories again and replaces the list. A category's name serves as both
// its caption and its value.
void TZINEventEntriesReportForm::ShowCategoryPanel(bool show) {
  pnlCategory->setVisible(show);
  if (!show) return;
  rtl::TStringList categories;
  FDataModule->LoadCategories(categories);
  cbCategory->Clear();
  for (int i = 0; i < categories.Count(); ++i)
    cbCategory->AddItemValuePair(categories[i], categories[i]);
}

EventEntriesChoice TZINEventEntriesReportForm::CurrentChoice() const {
  EventEntriesChoice choice;
  choice.entry_process = FEntryProcess;
  choice.errors = ckbErrors->isChecked();
  choice.warnings = ckbWarnings->isChecked();
  choice.information = ckbInformation->isChecked();
  choice.crit_warnings = ckbCriticalWarnings->isChecked();
  choice.begin_date = StrToDateBlank(edtBeginDate->text().toStdString());
  choice.end_date = StrToDateBlank(edtEndDate->text().toStdString());
  // isHidden is false as soon as ShowCategoryPanel(true) has run, whereas isVisible stays false
  // until the dialog itself is shown. The first count happens before that and would miss the
  // category with isVisible.
  if (!pnlCategory->isHidden()) choice.category = cbCategory->text().toStdString();
  return choice;
}

// A failing count throws before the field is written, so the previous number stays on display.
std::int64_t TZINEventEntriesReportForm::CountEntries() {
  HourglassCursor hourglass;
  const std::int64_t count = FDataModule->CountData(CurrentChoice());
  edtNumberOfEntries->setText(QString::number(count));
  return count;
}

// Runs from signal handlers, and Qt does not support exceptions leaving a slot, so errors are
// reported here instead of passed on.
void TZINEventEntriesReportForm::Recount() {
  try {
    CountEntries();
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
}

void TZINEventEntriesReportForm::KindClicked(QCheckBox* box) {
  // One kind stays chosen, so the type list is never empty.
  if (!ckbErrors->isChecked() && !ckbWarnings->isChecked() && !ckbInformation->isChecked() &&
      !ckbCriticalWarnings->isChecked())
    box->setChecked(true);
  // The box is ticked again before counting. If only Errors was ticked and the user unticks it,
  // all four are off, Errors is restored and the count covers errors as before.
  Recount();
}

// The panel and the process are set before the first count, because CurrentChoice reads both. An
// exception from loading or counting reaches the caller before the dialog appears.
void ShowEventEntriesReport(TZinIbxDataModule& connection, const std::string& entry_process,
                            bool with_category) {
  TZINEventEntriesReportForm form(connection);
  form.ShowCategoryPanel(with_category);
  form.SetEntryProcess(entry_process);
  form.CountEntries();
  form.exec();
}

}  // namespace zin
