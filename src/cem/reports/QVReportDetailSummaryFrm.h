// The "Report Options" question of the contacts reports that can print
// either the detail or a summary: two radio buttons and OK. Whatever way the
// dialog closes, the choice is copied back. UI thread only.
#pragma once

#include <memory>

#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class QVReportDetailSummaryForm;
}  // namespace Ui

namespace cem::reports {

namespace detail_summary {

// The choice the dialog loads and returns.
class TReportOptions {
 public:
  bool DoDetail = false;
  bool DoSummary = true;
};

}  // namespace detail_summary

class TQVReportDetailSummaryForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  explicit TQVReportDetailSummaryForm(QWidget* parent = nullptr);
  ~TQVReportDetailSummaryForm() override;
  TQVReportDetailSummaryForm(const TQVReportDetailSummaryForm&) = delete;
  TQVReportDetailSummaryForm& operator=(const TQVReportDetailSummaryForm&) = delete;

  void LoadData(const detail_summary::TReportOptions& options);
  void SaveData(detail_summary::TReportOptions& options) const;

 private:
  std::unique_ptr<Ui::QVReportDetailSummaryForm> FUi;
};

// Shows the dialog modally over `options` and writes the choice back into it.
void ShowReportDetailSummaryOptions(detail_summary::TReportOptions& ReportOptions);

// The same question in the form the contacts filter dialog asks it (its
// detail/summary question): the values given are loaded, the answer written
// back into them.
void AskReportDetailSummary(bool& detail, bool& summary);

}  // namespace cem::reports
