/*
 * Runs the cemetery setup report from its dialog to its pipelines. The dialog fills OutputOptions;
 * from these the parameter step takes the where text, the page break flag and the output target,
 * while Criteria keeps the lines printed as the selection. Images and maps are detail tables tied
 * to the main table, created in the constructor and given their SQL when the details open.
 */
#include "cem/reports/QVRptCemCfExecUnit.h"

#include <utility>

#include "cem/ddl/CEMDao.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/ZinReportFilters.h"

namespace cem::reports {

namespace {

// The function-local static is built on first use, and the returned reference lets
// SetCemeterySetupDialog swap it in place.
TQVRptCemCfExec::CemeterySetupDialog& CemeterySetupDialogHook() {
  static TQVRptCemCfExec::CemeterySetupDialog dialog;
  return dialog;
}

}  // namespace

void TQVRptCemCfCriteria::SetFrom(const rtl::TStringList& filter_list) {
  FCemeteries = filter_list.Values("CEMETERYNAMES");
  FActiveOrInactive = filter_list.Values("ACTIVEINACTIVE");
}

RTL_IMPLEMENT_CLASS(TQVRptCemCfCriteria, rtl::TPersistent,
                    rtl::ReadOnlyProp("Cemeteries", &TQVRptCemCfCriteria::Cemeteries),
                    rtl::ReadOnlyProp("Active_Or_Inactive",
                                      &TQVRptCemCfCriteria::Active_Or_Inactive))

TQVRptCemCfExec::CemeterySetupDialog TQVRptCemCfExec::SetCemeterySetupDialog(
    CemeterySetupDialog dialog) {
  return std::exchange(CemeterySetupDialogHook(), std::move(dialog));
}

TQVRptCemCfExec::TQVRptCemCfExec(const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store) {
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_cemcf_exec";
  ParameterList = ":CountOnlyYn, :WhereSQL";
  OrderFields = "Name_Upper";
  FilterInfo().SetFields({"DoPageBreak"});
  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
  // Each user name also gives the pipeline name, so "CemImage" becomes "ppCemImage";
  // OpenDetailTables looks the tables up by the same user names.
  for (const char* user_name : {"CemImage", "CemMap"}) {
    zin::reports::TZINRtmTable& table = DetailObjects.Add(user_name, &ReportTable());
    table.Name = std::string("pp") + user_name;
    table.SkipWhenNoRecords = false;
  }
}

bool TQVRptCemCfExec::AssignReportProperties() {
  // Without its dialog the report would list cemeteries nobody chose.
  if (SkipFilterForm) return false;
  InputOptions.ShowToPrinter = ShowToPrinter;
  InputOptions.PrintReportTo = PrintReportTo;
  // An installed function replaces the real dialog and gets no store; an empty one means the real
  // dialog runs.
  const bool ok = CemeterySetupDialogHook()
                      ? CemeterySetupDialogHook()(InputOptions, OutputOptions)
                      : ShowCemeterySetupFilter(InputOptions, OutputOptions, &Store());
  // After a cancelled dialog Criteria keeps its former values.
  if (ok) Criteria.SetFrom(OutputOptions.FilterList);
  return ok;
}

void TQVRptCemCfExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  zin::reports::TZinMemTable& info = FilterInfo();
  // Emptied first so that the table holds exactly one record, however often the step runs.
  info.EmptyTable();
  info.SetValue(info.Append(), "DoPageBreak",
                rtl::Variant(std::string(OutputOptions.PageBreak ? "Y" : "N")));
  // Any target other than the preview skips it, PDF included.
  SkipPreview = OutputOptions.PrintReportTo != zin::TQVPrintReportTo::ptPreview;
  PrintReportTo = OutputOptions.PrintReportTo;
  ToPDFAndShow = PrintReportTo == zin::TQVPrintReportTo::ptPDF;
  FWhereSQL = OutputOptions.SearchCriteria.GetWhere("");
  zin::RowQuery& query = *qryReport();
  query.SetParamText("countonlyyn", CountOnlyYn);
  query.SetParamText("wheresql", FWhereSQL);
}

void TQVRptCemCfExec::LoadReportPackets() {
  TQVRptMainCommonExec::LoadReportPackets();
  // Criteria was filled when the dialog closed, so its readings are ready here.
  ReportFilters().Execute(&Criteria);
}

void TQVRptCemCfExec::OpenDetailTables() {
  TQVRptMainCommonExec::OpenDetailTables();
  // Both queries are limited by :code to one cemetery and sorted, so images follow imgseq and maps
  // follow maplistorder.
  DetailObjects.TableByUserName("CemImage")
      .SQLAdd(
          "Select * from cemimage where imgcemcode = :code order by imgcemcode, imgcode, imgseq ");
  DetailObjects.TableByUserName("CemMap").SQLAdd(
      "Select * from cemmap where mapcemcode = :code order by mapcemcode, maplistorder ");
}

void TQVRptCemCfExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

}  // namespace cem::reports
