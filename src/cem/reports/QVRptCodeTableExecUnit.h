// The reports that list a table without asking anything: the code tables
// (site types, memorial companies … causes of death), the employees, the
// occupants that lie in no grave and the occupants recorded in more than one
// grave. None shows a filter dialog or an auto-search dialog; each prints its
// rows in a fixed order, and the employee list always previews.
// UI thread only.
#pragma once

#include <string>
#include <vector>

#include "cem/reports/QVRptMainCommonExecUnit.h"

namespace cem::reports {

// One code-table list: its rows come from "select <columns> from <table>
// WHERE <condition> order by <order>", counted over the same condition.
struct TQVRptCodeListDef {
  std::string ExecutorClass;
  std::string Columns;
  bool WithCityLine = false;
  std::string Table;
  std::string Condition;  // empty: every row
  std::string OrderFields;
  std::string PipelineName = "ppTextPipeline";
  std::string UserName = "TextPipeline";
};

// The code-table lists, one per executor class.
const std::vector<TQVRptCodeListDef>& CodeListReports();

// The column "citystzip": "city, state zipcode", and blank (the city alone)
// when the three are all empty.
std::string CityStateZipColumn();

class TQVRptCodeListExec : public TQVRptMainCommonExec {
 public:
  TQVRptCodeListExec(const TQVRptCodeListDef& def, const std::string& report_file_name,
                     TStorage* store = nullptr);

  std::string ClassName() const override { return FClassName; }
  bool AssignReportProperties() override { return true; }

 private:
  std::string FClassName;
};

// The employees, through their report procedure.
class TQVRptCEMEmplyExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCEMEmplyExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCEMEmplyExec"; }
  bool AssignReportProperties() override { return true; }
  void AssignReportParameters() override;
};

// Occupants whose grave number matches no grave of their cemetery.
class TQVRptCemOccOrphanedRecordsExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCemOccOrphanedRecordsExec(const std::string& report_file_name,
                                           TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCemOccOrphanedRecordsExec"; }
  bool AssignReportProperties() override { return true; }
};

// Graves that share an occupant number with another grave of the same
// cemetery, with the occupants of that number.
class TQVRptCemPlotOccDupsExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCemPlotOccDupsExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCemPlotOccDupsExec"; }
  bool AssignReportProperties() override { return true; }
  void OpenDetailTables() override;

  zin::reports::TZINRtmTables DetailObjects;

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;
};

// Makes the list reports above runnable by the report runner; the desktop
// calls it once at start.
void RegisterListReportExecutors();

}  // namespace cem::reports
