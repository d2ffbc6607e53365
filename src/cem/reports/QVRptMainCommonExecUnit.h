// The base of every cemetery report executor: reads on the data store's
// database in a transaction of its own, and offers the template, besides its
// rows, three pipelines: "FilterInfo" (the choices the executor prints),
// "QVCHTOptions" (the organisation's name and address from the options row)
// and "ReportMessages" (the free texts kept for the template, shown only when
// it has some). The procedures' count-only parameter reads `CountOnlyYn`,
// which is "y" while the base counts. UI thread only, but for the count
// handed to `OnRunCount`, which runs on a connection of its own.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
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
  // Runs the count's work on a worker thread while the person waits, and
  // answers false when they cancelled it (the run then ends showing
  // nothing). The work opens a second attachment to the store's database,
  // since the store's own connection stays with this thread and its timers;
  // it raises what the count raised. Unset, the count runs here on the
  // executor's own query.
  using CountWork = std::function<void(std::stop_token)>;
  std::function<bool(const CountWork& work)> OnRunCount;

  zin::reports::TZinMemTable& FilterInfo() { return FFilterInfo; }
  zin::reports::TZinMemTable& QVOptions() { return FQVOptions; }
  zin::reports::TZINRtmTables& BaseDetailObjects() { return FBaseDetails; }
  TStorage& Store() const { return FStore; }

  // The name the report messages know a template by: lower-cased, below
  // the reports root for a standard report.
  static std::string MessagesNameFor(const std::string& report_file_name);

 protected:
  // Whether the report's option words (OtherOpt) hold `word`.
  bool HasWord(const std::string& word) const;
  // Whether the template prints the pipeline (or the run edits it).
  bool TemplatePrints(const std::string& component_name) const;
  // False also when the person cancelled the count.
  bool LoadReportData(zin::reports::PipelineSet& pipelines) override;
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;
  // A re-run from the preview offers the preview only, not the printer.
  void BeforeNewCriteria() override { ShowToPrinter = false; }

 private:
  int CountOnWorker();
  void LoadOrganisation();
  void LoadReportMessages();

  TStorage& FStore;
  std::unique_ptr<zin::RowQuery> FQuery;
  zin::reports::TZinMemTable FFilterInfo{"FilterInfo"};
  zin::reports::TZinMemTable FQVOptions{"QVCHTOptions"};
  zin::reports::TZINRtmTables FBaseDetails;
};

}  // namespace cem::reports
