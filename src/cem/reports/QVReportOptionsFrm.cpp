/*
 * Loads report choices into a dialog, runs it and reads the buttons back, unless an installed
 * function answers in its place. Preview has no stored flag: it is what remains when neither
 * printer nor PDF is chosen.
 */
#include "cem/reports/QVReportOptionsFrm.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "ui_QVReportOptionsFrm.h"

#include "cem/reports/RadioButtonState.h"

namespace cem::reports {

TQVReportOptionsForm::TQVReportOptionsForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog), FUi(std::make_unique<Ui::QVReportOptionsForm>()) {
  FUi->setupUi(this);
  FormCreate();
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrOk); });
  for (QRadioButton* button : {FUi->rbDetail, FUi->rbTotals, FUi->rbBoth, FUi->rbToPreview,
                               FUi->rbToPDF, FUi->rbToPrinter}) {
    // Qt emits clicked for a person's click but not for setChecked, so filling the buttons in
    // LoadData does not count as the first click.
    connect(button, &QRadioButton::clicked, this, [this, button] { RadioButtonClicked(button); });
  }
}

TQVReportOptionsForm::~TQVReportOptionsForm() = default;

void TQVReportOptionsForm::LoadData(const report_options::TReportOptions& options) {
  FUi->edtNotation->setText(QString::fromStdString(options.ReportNotation));
  SetRadioButtonState(*FUi->rbDetail, options.DoDetailOnly);
  SetRadioButtonState(*FUi->rbTotals, options.DoTotalsOnly);
  SetRadioButtonState(*FUi->rbBoth, options.DoBoth);
  // Disabling the panel blocks changes only; the destination loaded below is still shown and still
  // saved.
  FUi->pnlPrintTo->setEnabled(options.AllowPrintToPrinter);
  SetRadioButtonState(*FUi->rbToPrinter, options.ToPrinter);
  SetRadioButtonState(*FUi->rbToPDF, options.ToPDF);
  SetRadioButtonState(*FUi->rbToPreview, options.ToPreview());
  FUi->edtNotation->setFocus();
  // Rearmed on each load, so the first click after it gets the special treatment in
  // RadioButtonClicked.
  FFirstTime = true;
}

void TQVReportOptionsForm::SaveData(report_options::TReportOptions& options) const {
  options.ReportNotation = FUi->edtNotation->text().toStdString();
  options.DoDetailOnly = FUi->rbDetail->isChecked();
  options.DoTotalsOnly = FUi->rbTotals->isChecked();
  options.DoBoth = FUi->rbBoth->isChecked();
  options.ToPrinter = FUi->rbToPrinter->isChecked();
  // rbToPreview needs no line here: with both flags false, ToPreview() returns true.
  options.ToPDF = FUi->rbToPDF->isChecked();
}

void TQVReportOptionsForm::RadioButtonClicked(QRadioButton* button) {
  if (FFirstTime && button == FUi->rbTotals) SetRadioButtonState(*FUi->rbToPrinter, false);
  // Any first click uses up the rule. Clicking "Detail" and then "Totals" therefore leaves the
  // printer as it was.
  FFirstTime = false;
}

namespace {

ReportOptionsDialog& InstalledDialog() {
  // A local static is built on first use, so the function can be installed at any point of
  // start-up.
  static ReportOptionsDialog dialog;
  return dialog;
}

}  // namespace

ReportOptionsDialog SetReportOptionsDialog(ReportOptionsDialog dialog) {
  return std::exchange(InstalledDialog(), std::move(dialog));
}

void ShowReportOptions(report_options::TReportOptions& ReportOptions) {
  // The installed function gets the caller's options directly, and no form is created.
  if (InstalledDialog()) {
    InstalledDialog()(ReportOptions);
    return;
  }
  TQVReportOptionsForm form;
  form.LoadData(ReportOptions);
  form.ShowModal();
  form.SaveData(ReportOptions);
}

}  // namespace cem::reports
