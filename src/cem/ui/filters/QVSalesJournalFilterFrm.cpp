/*
 * Asks for a begin date, an end date and a destination in a modal dialog and hands them back
 * through reference parameters. OK goes through FormCloseQuery before the modal result is set, so
 * an accepted dialog has text in both date fields.
 */
#include "cem/ui/filters/QVSalesJournalFilterFrm.h"

#include <QPushButton>

#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinSetControlColors.h"
#include "rtl/SysUtils.h"
#include "ui_QVSalesJournalFilterFrm.h"

namespace cem {

TQVSalesJournalFilterForm::TQVSalesJournalFilterForm(QWidget* parent)
    : TQVReportFilterForm(parent), FUi(std::make_unique<Ui::QVSalesJournalFilterForm>()) {
  FUi->setupUi(this);
  // When the check fails no modal result is set, and the dialog stays open with its entries for
  // the user to complete.
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] {
    if (FormCloseQuery()) SetModalResult(zin::mrOk);
  });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
  FormCreate();
  zin::ControlColors().SetStandardColors(this);
}

TQVSalesJournalFilterForm::~TQVSalesJournalFilterForm() = default;

rtl::TDateTime TQVSalesJournalFilterForm::BeginDate() const { return FUi->edtBeginDate->Date(); }
rtl::TDateTime TQVSalesJournalFilterForm::EndDate() const { return FUi->edtEndDate->Date(); }

// Preview is the fallback when neither the printer nor the PDF button is checked.
zin::TQVPrintReportTo TQVSalesJournalFilterForm::PrintTo() const {
  if (FUi->rbToPrinter->isChecked()) return zin::TQVPrintReportTo::ptPrinter;
  if (FUi->rbToPDF->isChecked()) return zin::TQVPrintReportTo::ptPDF;
  return zin::TQVPrintReportTo::ptPreview;
}

bool TQVSalesJournalFilterForm::FormCloseQuery() {
  if (!rtl::Trim(FUi->edtBeginDate->text().toStdString()).empty() &&
      !rtl::Trim(FUi->edtEndDate->text().toStdString()).empty())
    return true;
  zin::ShowMessageDialog("You must enter a beginning and ending date range",
                         zin::TMsgDlgType::mtWarning, {zin::TMsgDlgBtn::mbOK});
  return false;
}

// The three references are written only after the OK test, so a cancelled dialog cannot leave a
// half-changed range with the caller.
bool ShowSalesJournalFilter(rtl::TDateTime& begin_date, rtl::TDateTime& end_date,
                            zin::TQVPrintReportTo& print_to) {
  TQVSalesJournalFilterForm form;
  if (form.ShowModal() != zin::mrOk) return false;
  begin_date = form.BeginDate();
  end_date = form.EndDate();
  print_to = form.PrintTo();
  return true;
}

}  // namespace cem
