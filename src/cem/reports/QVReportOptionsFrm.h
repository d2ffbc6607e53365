// The "Report Options" dialog of the census and sales-financial reports:
// detail, totals or both, where the report goes (preview, PDF, printer) and
// a notation printed on it. The choices are copied back however the dialog
// closes. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

class QRadioButton;

namespace Ui {
class QVReportOptionsForm;
}  // namespace Ui

namespace cem::reports {

namespace report_options {

// The options the dialog loads and returns.
class TReportOptions {
 public:
  // The destination buttons may be changed.
  bool AllowPrintToPrinter = true;
  bool DoDetailOnly = true;
  bool DoTotalsOnly = false;
  bool DoBoth = false;
  bool ToPrinter = true;
  bool ToPDF = false;
  std::string ReportNotation;

  // True when the report goes neither to the printer nor to a PDF file.
  bool ToPreview() const { return !ToPrinter && !ToPDF; }
  // True clears both other destinations; false changes nothing.
  void SetToPreview(bool value) {
    if (value) ToPrinter = ToPDF = false;
  }
};

}  // namespace report_options

class TQVReportOptionsForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  explicit TQVReportOptionsForm(QWidget* parent = nullptr);
  ~TQVReportOptionsForm() override;
  TQVReportOptionsForm(const TQVReportOptionsForm&) = delete;
  TQVReportOptionsForm& operator=(const TQVReportOptionsForm&) = delete;

  void LoadData(const report_options::TReportOptions& options);
  void SaveData(report_options::TReportOptions& options) const;

 private:
  // The first radio button clicked after loading: "Totals Only" unchecks
  // the printer, so a totals-only report is previewed unless the person
  // chooses a destination.
  void RadioButtonClicked(QRadioButton* button);

  std::unique_ptr<Ui::QVReportOptionsForm> FUi;
  bool FFirstTime = false;
};

// Shows the dialog modally over `options` and writes the choices back into it
// (or runs the dialog installed in its place).
void ShowReportOptions(report_options::TReportOptions& ReportOptions);

// Installs a stand-in for the dialog (tests do, before running the census or
// sales figures). Returns the one it replaces; an empty function restores
// the dialog.
using ReportOptionsDialog = std::function<void(report_options::TReportOptions& options)>;
ReportOptionsDialog SetReportOptionsDialog(ReportOptionsDialog dialog);

}  // namespace cem::reports
