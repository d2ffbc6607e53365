/*
 * Asks for detail or summary by copying two flags into radio buttons, running the dialog modally
 * and copying the buttons back. The modal result is not looked at, so the caller's flags are
 * overwritten even when the dialog is closed without OK.
 */
#include "cem/reports/QVReportDetailSummaryFrm.h"

#include <QPushButton>
#include <QRadioButton>

#include "ui_QVReportDetailSummaryFrm.h"

#include "cem/reports/RadioButtonState.h"

namespace cem::reports {

TQVReportDetailSummaryForm::TQVReportDetailSummaryForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog),
      FUi(std::make_unique<Ui::QVReportDetailSummaryForm>()) {
  // The widgets exist only after setupUi, so it comes before the button is connected.
  FUi->setupUi(this);
  FormCreate();
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrOk); });
}

TQVReportDetailSummaryForm::~TQVReportDetailSummaryForm() = default;

void TQVReportDetailSummaryForm::LoadData(const detail_summary::TReportOptions& options) {
  SetRadioButtonState(*FUi->rbDetail, options.DoDetail);
  SetRadioButtonState(*FUi->rbSummary, options.DoSummary);
}

void TQVReportDetailSummaryForm::SaveData(detail_summary::TReportOptions& options) const {
  // Each flag is read from its own button; neither is derived from the other.
  options.DoDetail = FUi->rbDetail->isChecked();
  options.DoSummary = FUi->rbSummary->isChecked();
}

void ShowReportDetailSummaryOptions(detail_summary::TReportOptions& ReportOptions) {
  TQVReportDetailSummaryForm form;
  form.LoadData(ReportOptions);
  form.ShowModal();
  form.SaveData(ReportOptions);
}

void AskReportDetailSummary(bool& detail, bool& summary) {
  // The pair is only a carrier: detail true and summary false go in, and whatever the buttons hold
  // comes back through the same references.
  detail_summary::TReportOptions options{detail, summary};
  ShowReportDetailSummaryOptions(options);
  detail = options.DoDetail;
  summary = options.DoSummary;
}

}  // namespace cem::reports
