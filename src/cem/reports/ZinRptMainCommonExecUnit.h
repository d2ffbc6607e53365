// The run sequence under every report executor: the row SQL (a selectable
// procedure with its parameter list, or a complete SQL text), the record
// count, the parameters, the copy of the rows into the report's memory table
// with progress and cancel, and its order index. The table is offered to the
// template as the main pipeline.
//
// A subclass supplies the query (with its transaction), sets the data source
// fields in its constructor and gives the parameters their values in
// `AssignReportParameters`. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/reports/QVRptReportUtils.h"
#include "commons/reports/ZinRptMainCommonDataUnit.h"
#include "rtl/StringList.h"

namespace zin {
class RowQuery;
}  // namespace zin

namespace cem::reports {

class TZinMainCommonExec : public TQVReportExecutor {
 public:
  // `report_user_name` and `report_pipeline_name` name the main pipeline
  // (its user name and its component name, "ppDBReport" when blank).
  explicit TZinMainCommonExec(const std::string& report_file_name,
                              const std::string& report_user_name = "DBREPORT",
                              const std::string& report_pipeline_name = "");
  ~TZinMainCommonExec() override;

  // The data source.
  std::string ProcedureName;
  std::string ParameterList;
  std::string ColumnSelectList = "*";
  std::string QuerySQL;
  std::string RecordCountQuerySQL;
  std::string CountColumn = "count(*)";
  std::string OrderFields;
  bool AllowNoOrderByIndex = false;

  // The template's data field names, lower-cased, in file order.
  rtl::TStringList FieldList;
  // The caller's filter lines as they were at the start of the last load.
  rtl::TStringList FilterFormList;
  bool ToPDFAndShow = false;
  int NbrofCopiesToPrint = 1;
  bool WritesPdfAndShows() const override { return ToPDFAndShow; }
  int CopiesToPrint() const override { return NbrofCopiesToPrint; }

  // The executor's class, as assertions name it.
  virtual std::string ClassName() const { return "TZinMainCommonExec"; }

  int ReportRecordCount = 0;
  bool ReportFinished = false;
  bool IsEmpty() const override { return FIsEmpty; }

  // Steps the progress of a load: rows copied so far and the count; answers
  // false when the user cancelled. Called once before the first row and
  // after every packet.
  using ProgressEvent = std::function<bool(int rows_copied, int record_count)>;
  ProgressEvent OnProgress;
  // Steps a stage of the load that works over the rows copied (the totals
  // some reports compute): its caption ("Calculating Totals, please
  // wait..."), the rows done and their number, 0 as it starts. Answers false
  // when the user cancelled.
  using StageEvent = std::function<bool(const std::string& caption, int done, int total)>;
  StageEvent OnStageProgress;
  std::function<void()> OnBeforeSetParameters;

  const std::string& ReportUserName() const { return FReportTable.UserName(); }
  const std::string& ReportPipelineName() const { return FReportPipelineName; }
  zin::reports::TZinMemTable& ReportTable() { return FReportTable; }
  zin::reports::TZinRptMainDataSet& ReportDataSet() { return FReportDataSet; }
  zin::RowQuery* qryReport() const { return FQuery; }

  // Rows between two progress steps: count / 200, halves to the even
  // neighbour, at least 1.
  static int PacketSizeFor(int record_count);
  // The query's SQL with every parameter reference replaced by its value
  // (quoted texts, bare numbers, null), after `prefix`; also traced.
  std::string TraceQuerySQL(const std::string& prefix);

  // The row SQL, the count and the parameters, as a view run builds them.
  virtual void BuildReportSQL();
  virtual int CountReportRecords();
  virtual void AssignReportParameters();
  virtual void LoadReportPackets();
  virtual void OpenDetailTables() {}

 protected:
  // The query the executor reads on, in its transaction; borrowed.
  void SetReportQuery(zin::RowQuery* query);
  // Renames the main pipeline (a subclass that names it after construction);
  // only a pipeline still called "DBREPORT" takes the new name.
  void SetReportUserName(const std::string& user_name);

  bool LoadReportData(zin::reports::PipelineSet& pipelines) override;
  // OnStageProgress when set; true (go on) when not.
  bool StepStage(const std::string& caption, int done, int total) {
    return !OnStageProgress || OnStageProgress(caption, done, total);
  }
  // Offers the executor's further pipelines to the template.
  virtual void AddReportPipelines(zin::reports::PipelineSet& pipelines);

 private:
  void RestartTransaction();
  void CommitTransaction();

  zin::reports::TZinMemTable FReportTable;
  zin::reports::TZinRptMainDataSet FReportDataSet;
  std::string FReportPipelineName;
  std::string FPendingUserName;
  zin::RowQuery* FQuery = nullptr;
  std::string FRowSQL;
  bool FIsEmpty = true;
};

}  // namespace cem::reports
