/*
 * Runs the listing of graves by owner. AssignReportProperties shows the graves dialog through the
 * hook it shares with the general grave report, derives the row order and prepares the printed
 * criteria. AssignReportParameters then turns the same answers into the parameters of the stored
 * procedure. OutputOptions carries the answers from the first step to the second, so the dialog
 * has to be accepted before the parameters mean anything.
 */
#include "cem/reports/QVRptCemPlotByOwnerExecUnit.h"

#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptCemPlotFilterCriteriaExecUnit.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "commons/ddl/ZinRowQuery.h"
#include "commons/reports/ZinReportFilters.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

TQVRptCemPlotByOwnerExec::TQVRptCemPlotByOwnerExec(const std::string& report_file_name,
                                                   TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store) {
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_cemplot_byowner_exec";
  ParameterList =
      ":WhereSQL, :JoinSQL, :OrderBy, :Contactlastnamebeg, :Contactlastnameend, "
      ":contactfirstnamebeg, :contactfirstnameend, :countonlyyn ";
  OutputOptions.SearchCriteria.Clear();
}

bool TQVRptCemPlotByOwnerExec::AssignReportProperties() {
  // The owner list needs the dialog's owner range and order.
  if (SkipFilterForm) return false;
  InputOptions.DefaultOrderBy = "OWNER";
  InputOptions.ShowToPrinter = ShowToPrinter;
  InputOptions.PrintReportTo = PrintReportTo;
  InputOptions.ShowOrderByTab = true;
  InputOptions.IsReport = true;
  InputOptions.ShowMapInfo = false;
  if (TCEMOption* options = TCEMOption::find())
    InputOptions.DefaultToPrimaryCem = rtl::UpperCase(options->GetDefaulttoprimary()) == "Y";
  // A cancelled dialog returns before OrderFields and the criteria texts are touched, so they keep
  // their earlier values.
  if (!TQVRptCemPlotExec::RunGravesDialog(InputOptions, OutputOptions, Store())) return false;
  // The dialog's order keys end with a comma.
  OrderFields =
      LocationOrderFields(OutputOptions.OrderFields) + "Level1, Level2, Level3, Level4, Level5";
  CriteriaFilterList.Assign(OutputOptions.FilterList);
  zin::reports::TZinReportFilters& filters = ReportFilters();
  filters.FieldNameChangeList.Clear();
  filters.FieldNameChangeList.Add("Owner_Inf_Both=Owner/Inf/Both");
  TQVRptCemPlotFilterCriteriaExec criteria;
  criteria.SetFilterList(CriteriaFilterList);
  filters.Execute(&criteria);
  return true;
}

void TQVRptCemPlotByOwnerExec::AssignReportParameters() {
  // The base step goes first so that the destination settings below have the last word.
  TQVRptMainCommonExec::AssignReportParameters();
  SkipPreview = OutputOptions.PrintReportTo != zin::TQVPrintReportTo::ptPreview;
  PrintReportTo = OutputOptions.PrintReportTo;
  ToPDFAndShow = PrintReportTo == zin::TQVPrintReportTo::ptPDF;
  OutputOptions.SearchCriteria.GetWhereAndJoin("cemplot", FWhereSQL, FJoinSQL, false);
  // The owner name range is read from the dialog's lines by control name and reaches the procedure
  // as separate parameters.
  const rtl::TStringList& chosen = OutputOptions.FilterList;
  zin::RowQuery& query = *qryReport();
  // The orderby parameter takes the dialog's keys unchanged, for example Level1UnP, while
  // OrderFields holds them with UnP dropped and the five levels appended.
  auto set = [&](const char* name, const std::string& value) { query.SetParamText(name, value); };
  set("wheresql", FWhereSQL);
  set("joinsql", FJoinSQL);
  set("orderby", OutputOptions.OrderFields);
  set("contactlastnamebeg", chosen.Values("EDTBEGLASTNAME"));
  set("contactlastnameend", chosen.Values("EDTENDLASTNAME"));
  set("contactfirstnamebeg", chosen.Values("EDTBEGFIRSTNAME"));
  set("contactfirstnameend", chosen.Values("EDTENDFIRSTNAME"));
  set("countonlyyn", CountOnlyYn);
}

void TQVRptCemPlotByOwnerExec::OpenDetailTables() { TQVRptMainCommonExec::OpenDetailTables(); }

}  // namespace cem::reports
