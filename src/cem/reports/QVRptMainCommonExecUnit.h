// The base of every cemetery report executor: reads on the data store's
// database in a transaction of its own, and offers the template, besides its
// rows, three pipelines: "FilterInfo" (the choices the executor prints),
// "QVCHTOptions" (the organisation's name and address from the options row)
// and "ReportMessages" (the free texts kept for the template, shown only when
// it has some). The procedures' count-only parameter reads `CountOnlyYn`,
// which is "y" while the base counts. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/reports/ZinRptMainCommonExecUnit.h"
#include "commons/ddl/QVTypes.h"
#include "commons/reports/ZinRptTablesExecUnit.h"

namespace cem {
class TStorage;
}  // namespace cem

namespace cem::reports {

class TQVRptMainCommonExec : public TZinMainCommonExec {
 public:
  // Reads on `store` (the global store when null).
  explicit TQVRptMainCommonExec(const std::string& report_file_name,
                                const std::string& report_user_name = "DBREPORT",
                                const std::string& report_pipeline_name = "",
                                TStorage* store = nullptr);
  ~TQVRptMainCommonExec() override;

  std::string ClassName() const override { return "TQVRptMainCommonExec"; }

  std::string CountOnlyYn = "n";
  bool ShowToPrinter = true;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
  bool PrintToPDFAndShow() const { return PrintReportTo == zin::TQVPrintReportTo::ptPDF; }

  // Every executor overrides it with its filter step; the base goes nowhere.
  bool AssignReportProperties() override { return false; }
  virtual bool RunFilterStep() { return AssignReportProperties(); }

  int CountReportRecords() override;

  // Shown around the count (the "Please wait" form): called with true
  // before and false after it, also when it fails.
  std::function<void(bool counting)> OnCounting;

  zin::reports::TZinMemTable& FilterInfo() { return FFilterInfo; }
  zin::reports::TZinMemTable& QVOptions() { return FQVOptions; }
  zin::reports::TZINRtmTables& BaseDetailObjects() { return FBaseDetails; }
  TStorage& Store() const { return FStore; }

  // The name the report messages know a template by: lower-cased, below
  // the reports root for a standard report.
  static std::string MessagesNameFor(const std::string& report_file_name);

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;

 private:
  void LoadOrganisation();
  void LoadReportMessages();

  TStorage& FStore;
  std::unique_ptr<ibx::TIBTransaction> FTransaction;
  std::unique_ptr<ibx::TIBQuery> FQuery;
  zin::reports::TZinMemTable FFilterInfo{"FilterInfo"};
  zin::reports::TZinMemTable FQVOptions{"QVCHTOptions"};
  zin::reports::TZINRtmTables FBaseDetails;
};

}  // namespace cem::reports
