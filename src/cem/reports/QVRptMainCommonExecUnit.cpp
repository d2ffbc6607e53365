/*
 * Gives the report executors their store, query, organisation row and message rows, and lets the
 * record count run on a worker. The constructor prepares all of these, and `AddReportPipelines`
 * later hands the rows to the report. `CountReportRecords` counts through the base class or, when
 * `OnRunCount` is set, through `CountOnWorker`. A cancelled count travels as a `CountCancelled`
 * exception up to `LoadReportData`, which turns it into a plain false.
 */
#include "cem/reports/QVRptMainCommonExecUnit.h"

#include "cem/ddl/CEMDao.h"
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "cem/rules/CEMOptionBusinessRules.h"

#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// The person cancelled the count: the load ends without a word.
struct CountCancelled {};

// A given store wins over the global one. With neither, the throw comes from the constructor's
// initializer list, so no executor exists without a store.
TStorage& StoreOrGlobal(TStorage* store) {
  if (store != nullptr) return *store;
  if (CemStorage() == nullptr) throw rtl::EAssertionFailed("A report needs the data store");
  return *CemStorage();
}

}  // namespace

TQVRptMainCommonExec::TQVRptMainCommonExec(const std::string& report_file_name,
                                           const std::string& report_user_name,
                                           const std::string& report_pipeline_name, TStorage* store)
    : TZinMainCommonExec(report_file_name, report_user_name, report_pipeline_name),
      FStore(StoreOrGlobal(store)) {
  FQuery = zin::NewStoreRowQuery(FStore);
  FQuery->SetParamCheck(true);
  // The base class gets a plain pointer; `FQuery` remains the owner and has to be filled first.
  SetReportQuery(FQuery.get());
  FBaseDetails.NewQuery = zin::DatabaseRowQueries(FStore);
  LoadOrganisation();
  LoadReportMessages();
}

TQVRptMainCommonExec::~TQVRptMainCommonExec() = default;

std::string TQVRptMainCommonExec::MessagesNameFor(const std::string& report_file_name) {
  std::string name = rtl::LowerCase(report_file_name);
  // Standard reports are keyed without the root folder, so the key does not depend on where the
  // reports are installed: with the root "c:\reports\", "C:\Reports\Graves.rtm" gives
  // "graves.rtm". Other reports keep their full path in lower case.
  if (IsStandardReport(name, true))
    name = rtl::StringReplace(name, rtl::LowerCase(ReportsRootFolder()), "", rtl::rfIgnoreCase);
  return name;
}

void TQVRptMainCommonExec::LoadOrganisation() {
  FQVOptions.SetFields({"OrganizationName", "PrimaryContact", "Title", "Address1", "Address2",
                        "City", "StateProv", "ZipCode", "CitySTZip", "MailingLine1", "MailingLine2",
                        "MailingLine3", "MailingLine4", "MailingLine5", "MailingLine6",
                        "DeedNumberFormat", "OccLevelCaption", "PhoneNbr", "FaxNbr"});
  // Appended before the options are looked up, so the pipeline has one row even when there is no
  // options record.
  const std::size_t row = FQVOptions.Append();
  TCEMOption* options = TCEMOption::find();
  if (options == nullptr) return;
  auto set = [&](const char* field, const std::string& value, std::size_t size) {
    // Longer values are cut to the given size, counted in bytes; shorter ones pass whole.
    FQVOptions.SetValue(row, field, rtl::Variant(value.substr(0, size)));
  };
  set("OrganizationName", options->GetOrganizationName(), 36);
  set("PrimaryContact", options->GetPrimaryContact(), 36);
  set("Title", options->GetTitle(), 36);
  set("Address1", options->GetAddress1(), 36);
  set("Address2", options->GetAddress2(), 36);
  set("City", options->GetCity(), 36);
  set("StateProv", options->GetStateprov(), 6);
  set("ZipCode", options->GetZipcode(), 10);
  set("CitySTZip", options->GetCitySTZip(), 60);
  set("MailingLine1", options->GetMailingLine1(), 100);
  set("MailingLine2", options->GetMailingLine2(), 100);
  set("MailingLine3", options->GetMailingLine3(), 100);
  set("MailingLine4", options->GetMailingLine4(), 100);
  set("MailingLine5", options->GetMailingLine5(), 100);
  set("MailingLine6", options->GetMailingLine6(), 100);
  set("DeedNumberFormat", options->GetDeedNumberFormatStr(), 16);
  set("OccLevelCaption", options->GetOccLevelCaption(), 20);
  set("PhoneNbr", options->GetPhonenbr(), 13);
  set("FaxNbr", options->GetFaxnbr(), 13);
}

void TQVRptMainCommonExec::LoadReportMessages() {
  zin::reports::TZINRtmTable& messages = FBaseDetails.AddMemTable("ReportMessages");
  const TCustomSyRptMsgReport* row =
      TSyRptMsgReport::FindByReportName(FStore, MessagesNameFor(ReportFileName()));
  TSyRptMsgReportsBusinessRules rules(FStore, row);
  bool any_loaded = false;
  rules.LoadMessagesForReport(messages.Data(), any_loaded);
  // Without loaded messages the table stays hidden, and `AddVisibleTo` is what later picks the
  // detail tables for the report.
  messages.Visible = any_loaded;
}

int TQVRptMainCommonExec::CountReportRecords() {
  // A destructor does the resetting, so `CountOnlyYn` returns to "n" and `OnCounting` hears false
  // even when the count throws, as a cancelled one does.
  struct CountingBracket {
    TQVRptMainCommonExec& exec;
    explicit CountingBracket(TQVRptMainCommonExec& e) : exec(e) {
      if (exec.OnCounting) exec.OnCounting(true);
      exec.CountOnlyYn = "y";
    }
    ~CountingBracket() {
      exec.CountOnlyYn = "n";
      if (exec.OnCounting) exec.OnCounting(false);
    }
  } bracket(*this);
  if (!OnRunCount) return TZinMainCommonExec::CountReportRecords();
  return CountOnWorker();
}

// Letter case matters: "Detail" is not found in "detail".
bool TQVRptMainCommonExec::HasWord(const std::string& word) const {
  return OtherOpt().find(word) != std::string::npos;
}

// While a report is being edited every component counts as printed. Otherwise the file must exist
// before it is searched, and a missing one gives false.
bool TQVRptMainCommonExec::TemplatePrints(const std::string& component_name) const {
  return EditingReport || (rtl::FileExists(ReportFileName()) &&
                           TemplateUsesPipeline(component_name, ReportFileName()));
}

int TQVRptMainCommonExec::CountOnWorker() {
  // The statement and its values are made here, the same way as a count on
  // this thread: the executors fill the parameters from their own state.
  zin::RowQuery& query = *qryReport();
  // A count statement set by the executor wins. Otherwise one is built: column "N", procedure "P"
  // and parameters ":a,:b" give "Select N from P(:a,:b) ", and a blank list drops the brackets.
  std::string sql = RecordCountQuerySQL;
  if (rtl::Trim(sql).empty()) {
    sql = !rtl::Trim(ParameterList).empty()
              ? "Select " + CountColumn + " from " + ProcedureName + "(" + ParameterList + ") "
              : "Select " + CountColumn + " from " + ProcedureName + " ";
  }
  query.Close();
  // The text goes in before `AssignReportParameters`, because the parameters to fill come from the
  // statement.
  query.SetSQL(sql);
  AssignReportParameters();
  TraceQuerySQL("RecCountSQL = ");
  // Made here: the store's connection belongs to this thread.
  const zin::RowQuery::CountWork work = query.CountOnOwnAttachment();
  // Cleared only after the count work was made, since that step needs the statement and its values
  // in place.
  query.SetSQL("");
  int count = 0;
  // The function holds `work` and `count` by reference, so `OnRunCount` must not return while it
  // is still running.
  const bool completed =
      OnRunCount([&work, &count](std::stop_token stop) { count = work(std::move(stop)); });
  if (!completed) throw CountCancelled();
  return count;
}

// Only a cancelled count is absorbed here; other errors reach the caller.
bool TQVRptMainCommonExec::LoadReportData(zin::reports::PipelineSet& pipelines) {
  try {
    return TZinMainCommonExec::LoadReportData(pipelines);
  } catch (const CountCancelled&) {
    ReportFinished = false;
    return false;
  }
}

// The filter and organisation rows are added on every run, the detail tables only when visible.
void TQVRptMainCommonExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TZinMainCommonExec::AddReportPipelines(pipelines);
  pipelines.Add(FFilterInfo);
  pipelines.Add(FQVOptions);
  FBaseDetails.AddVisibleTo(pipelines);
}

}  // namespace cem::reports
