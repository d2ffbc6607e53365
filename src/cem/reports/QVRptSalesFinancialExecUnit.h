// Grave sales figures: the graves the graves filter selects, and per
// cemetery the totals of purchase prices and perpetual-care fees with a line
// per purchase plan and per perpetual-care plan ("Master", "PurchasePlan",
// "PerpetualCare", built from the sales totals procedure). The report
// options dialog comes first (detail, totals or both, where the report goes,
// a notation); the printer and PDF choices are remembered per template file
// name. UI thread only.
#pragma once

#include <string>

#include "cem/reports/QVReportOptionsFrm.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"

namespace cem::reports {

class TQVRptSalesFinancialExec : public TQVRptCemPlotExec {
 public:
  explicit TQVRptSalesFinancialExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptSalesFinancialExec"; }

  report_options::TReportOptions ReportOptions;
  zin::reports::TZINRtmTables SalesTables;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void LoadReportPackets() override;
  // Reads the sales totals over the dialog's criteria into Master,
  // PurchasePlan and PerpetualCare.
  void ComputeSalesTotals();

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;
  // The graves step; a totals-only run then hides the grave rows (the main
  // detail band), so only the cemeteries' totals print.
  void AfterTemplateLoad(zin::reports::Report& report) override;
};

}  // namespace cem::reports
