/*
 * Runs plain list reports whose selection is fixed in code, so no run depends on user input. One
 * executor class serves the code tables: a static definition table supplies columns, table,
 * condition and order, and the constructor turns a row into a select and a matching count. The
 * other three executors name a stored procedure instead, and the duplicate-occupants one adds a
 * detail table under its main rows. RegisterListReportExecutors ties the executors to the names
 * they are created by, so it has to run before a report is requested by name.
 */
#include "cem/reports/QVRptCodeTableExecUnit.h"

#include <memory>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/CodeListColumns.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// The pipeline "ppDBReport" takes its user name at the parameter step; the
// others are named at once.
std::string InitialUserName(const TQVRptCodeListDef& def) {
  return def.PipelineName == "ppDBReport" ? std::string("DBREPORT") : def.UserName;
}

}  // namespace

std::string CityStateZipColumn() {
  // Builds one SQL expression, so the report receives a ready line: city "Salem", stateprov "OR"
  // and zipcode "97301" give "Salem, OR 97301". In SQL a null in one of the three columns makes
  // the concatenation null, and the line with it.
  return "(case when (city || stateprov || zipcode) = " + zin::SqlQuote("") +
         " then city else (city || " + zin::SqlQuote(", ") + " || stateprov || " +
         zin::SqlQuote(" ") + " || zipcode) end) as citystzip ";
}

const std::vector<TQVRptCodeListDef>& CodeListReports() {
  // Built once, on the first call, and shared afterwards, so the returned reference stays valid.
  // Rows that stop after the order field take the default pipeline and user name from the struct;
  // the last three rows name their own.
  static const std::vector<TQVRptCodeListDef> defs = {
      {"TQVRptCEMSTypeExec", std::string(columns::TQVRptCEMSTypeExec), false, "CEMSType",
       "SiteTypeCode <> 0", "SiteTypeName_Upper"},
      {"TQVRptCEMMemCoExec", std::string(columns::TQVRptCEMMemCoExec), true, "CEMMemCo",
       "MemCompanyCode <> 0", "Name_Upper"},
      {"TQVRptCEMSalesExec", std::string(columns::TQVRptCEMSalesExec), false, "cemsales",
       "SalesAgentCode <> 0", "SalesAgentName_Upper"},
      {"TQVRptCEMPPlanExec", std::string(columns::TQVRptCEMPPlanExec), false, "CEMPPlan",
       "PurchasePlanCode <> 0", "PurchasePlanName_Upper"},
      {"TQVRptCEMPCareExec", std::string(columns::TQVRptCEMPCareExec), false, "CEMPCare",
       "PerpetualCareCode <> 0", "PERPETUALCARENAME_UPPER"},
      {"TQVRptCEMMTypeExec", std::string(columns::TQVRptCEMMTypeExec), false, "CEMMType",
       "MemTypeCode <> 0", "MemTypeName_Upper"},
      {"TQVRptRelationshipsExec", std::string(columns::TQVRptRelationshipsExec), false,
       "qv_relationships", "relationship_code <> " + zin::SqlQuote(""), "RELATIONSHIP_CODE_UPPER"},
      {"TQVRptCEMBrltpExec", std::string(columns::TQVRptCEMBrltpExec), false, "CEMBRLTP",
       "BurialTypeCode <> 0", "BURIALTYPENAME_UPPER"},
      {"TQVRptCEMCvTpExec", std::string(columns::TQVRptCEMCvTpExec), false, "CEMCvTp",
       "CvTypeCode <> 0", "CvTypeName_Upper"},
      {"TQVRptCEMEthbgExec", std::string(columns::TQVRptCEMEthbgExec), false, "CEMETHBG",
       "EthnicBgCode <> 0", "ETHNICBGNAME_UPPER"},
      {"TQVRptCEMFaithExec", std::string(columns::TQVRptCEMFaithExec), true, "CEMFAITH",
       "FaithEstCode <> 0", "NAME_UPPER"},
      {"TQVRptCEMFnrlExec", std::string(columns::TQVRptCEMFnrlExec), true, "CEMFNRL",
       "FuneralHomeCode <> 0", "NAME_UPPER"},
      {"TQVRptCEMStatExec", std::string(columns::TQVRptCEMStatExec), false, "CEMStat",
       "StatusCode <> 0", "StatusName_Upper"},
      {"TQVRptRolesExec", std::string(columns::TQVRptRolesExec), false, "qv_roles", "role_id > 0",
       "role_name_upper", "ppDBReport", "Roles"},
      {"TQVRptQVServiceItemsExec", std::string(columns::TQVRptQVServiceItemsExec), false,
       "QV_Service_Items", "QV_Service_Item_ID <> 0", "SERVICE_NAME_UPPER", "ppServiceItems",
       "ServiceItems"},
      {"TQVRptQVCauseofDeathExec", std::string(columns::TQVRptQVCauseofDeathExec), false,
       "qv_cause_of_death_codes", "", "cause_of_death_upper", "ppCauseofDeath", "CauseofDeath"},
  };
  return defs;
}

TQVRptCodeListExec::TQVRptCodeListExec(const TQVRptCodeListDef& def,
                                       const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, InitialUserName(def), def.PipelineName, store),
      FClassName(def.ExecutorClass) {
  // The base was built with "DBREPORT" for this pipeline, so the definition's own name has to be
  // set here; the roles list, for example, goes from "DBREPORT" to "Roles".
  if (def.PipelineName == "ppDBReport") SetReportUserName(def.UserName);
  OrderFields = def.OrderFields;
  std::string columns = def.Columns;
  // The address line is computed in SQL and appended as one more column, so the table must have
  // city, stateprov and zipcode.
  if (def.WithCityLine) columns += ", " + CityStateZipColumn();
  const std::string condition = def.Condition.empty() ? "" : " WHERE " + def.Condition;
  // For the site types this gives "select ... from CEMSType WHERE SiteTypeCode <> 0 order by
  // SiteTypeName_Upper" and "select count(*) from CEMSType WHERE SiteTypeCode <> 0". Both share
  // one condition string, so a change to it cannot make the count differ from the rows.
  QuerySQL = "select " + columns + " from " + def.Table + condition + " order by " + OrderFields;
  RecordCountQuerySQL = "select count(*) from " + def.Table + condition;
  EnableAutoSearch = false;
}

TQVRptCEMEmplyExec::TQVRptCEMEmplyExec(const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store) {
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_cememply_exec";
  // AssignReportParameters fills both placeholders; a placeholder added here needs a value there.
  ParameterList = ":CountOnlyYn, :WhereSQL";
  OrderFields = "EmpLName_Upper, EmpFName_Upper, EmpSuffix_Upper";
  EnableAutoSearch = false;
}

void TQVRptCEMEmplyExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  // The staff list is read on screen first, whatever the caller asked.
  SkipPreview = false;
  zin::RowQuery& query = *qryReport();
  query.SetParamText("countonlyyn", CountOnlyYn);
  // The procedure takes its condition as SQL text, without the word "where".
  query.SetParamText("wheresql", "EmpNbr > 0");
}

TQVRptCemOccOrphanedRecordsExec::TQVRptCemOccOrphanedRecordsExec(
    const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "DBREPORT", "ppDBReport", store) {
  SetReportUserName("CemOccOrphaned");
  ProcedureName = "qv_rpt_cemocc_orphaned_records";
  OrderFields = "SORTNAME";
  EnableAutoSearch = false;
}

TQVRptCemPlotOccDupsExec::TQVRptCemPlotOccDupsExec(const std::string& report_file_name,
                                                   TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "DBREPORT", "ppDBReport", store) {
  SetReportUserName("CemPlotOccDups");
  ProcedureName = "qv_rpt_cemplot_occ_dups";
  OrderFields = "Level1,Level2,Level3,Level4,Level5";
  EnableAutoSearch = false;
  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
  // The main table is passed as master, which ties the occupants to the plot row being printed.
  zin::reports::TZINRtmTable& occupants = DetailObjects.Add("Occupants", &ReportTable());
  occupants.Name = "ppOccupants";
  occupants.SkipWhenNoRecords = false;
}

void TQVRptCemPlotOccDupsExec::OpenDetailTables() {
  TQVRptMainCommonExec::OpenDetailTables();
  // The name must be the one given to Add in the constructor. :Code and :OccIDNbr identify the
  // occupants of the current main row.
  DetailObjects.TableByUserName("Occupants")
      .SQLAdd("Select * from QV_RPT_CEMOCCFORID_EXEC(:Code, :OccIDNbr, 'Y')");
}

void TQVRptCemPlotOccDupsExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

void RegisterListReportExecutors() {
  for (const TQVRptCodeListDef& def : CodeListReports()) {
    // The definition is captured by value, so the factory owns its copy for as long as it stays
    // registered. Only the file name is passed on, which leaves the store at its null default. The
    // same C++ class is registered under sixteen names, and ClassName() returns the one from the
    // definition.
    RegisterReportExecutor(def.ExecutorClass, [def](const std::string& file) {
      return std::unique_ptr<TQVReportExecutor>(std::make_unique<TQVRptCodeListExec>(def, file));
    });
  }
  RegisterReportExecutorClass<TQVRptCEMEmplyExec>("TQVRptCEMEmplyExec");
  RegisterReportExecutorClass<TQVRptCemOccOrphanedRecordsExec>("TQVRptCemOccOrphanedRecordsExec");
  RegisterReportExecutorClass<TQVRptCemPlotOccDupsExec>("TQVRptCemPlotOccDupsExec");
}

}  // namespace cem::reports
