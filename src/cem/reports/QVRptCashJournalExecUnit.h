// The cash journal: money received between two dates, as recorded in the
// occupants' user-defined date and number fields, with the account each sum
// went to; summarised from the loaded lines in exact currency sums by deed
// ("ByDeed": one line per certificate, account and date) and by account
// ("ByAcnt"). Asks only the date range and the output. UI thread only.
#pragma once

#include <string>

#include "cem/reports/QVRptSalesJournalExecUnit.h"

namespace cem::reports {

class TQVRptCashJournalExec : public TQVRptJournalExec {
 public:
  explicit TQVRptCashJournalExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCashJournalExec"; }

  bool AssignReportProperties() override;
  void AssignReportParameters() override;

  // The occupants' date condition of the current dates (all eight fields).
  std::string CemOccSQL() const;
  // Rebuilds ByDeed and ByAcnt from the loaded journal lines.
  void ComputeTotals() override;
};

}  // namespace cem::reports
