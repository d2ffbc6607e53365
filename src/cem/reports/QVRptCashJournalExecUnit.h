// The cash journal: money received between two dates, as recorded in the
// occupants' user-defined date and number fields, with the account each sum
// went to; summarised from the loaded lines in exact currency sums by deed
// ("ByDeed": one line per certificate, account and date) and by account
// ("ByAcnt"). Asks only the date range and the output. UI thread only.
#pragma once

#include <string>

#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "rtl/DateTime.h"

namespace cem::reports {

class TQVRptCashJournalExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCashJournalExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCashJournalExec"; }

  // The zero date until the dialog answers.
  rtl::TDateTime BeginDate = 0;
  rtl::TDateTime EndDate = 0;
  zin::reports::TZINRtmTables DetailObjects;

  // The chosen date range as the report prints it under "Selection:";
  // empty when the report ran without its dialog.
  std::string Date_Range() const;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void OpenDetailTables() override;
  void LoadReportPackets() override;

  // The occupants' date condition of the current dates (all eight fields).
  std::string CemOccSQL() const;
  // Rebuilds ByDeed and ByAcnt from the loaded journal lines.
  void ComputeTotals();

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;

 private:
  bool FDatesChosen = false;
};

}  // namespace cem::reports
