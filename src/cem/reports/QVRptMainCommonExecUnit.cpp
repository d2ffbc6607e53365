#include "cem/reports/QVRptMainCommonExecUnit.h"

#include <vector>
#include "cem/ddl/CEMDao.h"
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "cem/rules/CEMOptionBusinessRules.h"

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/SqlValue.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// The person cancelled the count: the load ends without a word.
struct CountCancelled {};

// The count as this thread set it up, for a connection of its own.
struct CountStatement {
  rtl::TStringList sql;
  std::vector<ibx::SqlValue> values;
  rtl::TStringList transaction_params;
};

// Runs on the worker thread. `database` is set up but not connected; it is
// connected for this count only. A cancel stops the server's request, so a
// long count ends at once; what the cancelled request raises is nobody's
// business.
int CountOnOwnAttachment(ibx::TIBDatabase& database, const CountStatement& statement,
                         const std::stop_token& stop) {
  if (stop.stop_requested()) return 0;
  database.Open();
  struct Detach {
    ibx::TIBDatabase& database;
    ~Detach() {
      try {
        database.Close();
      } catch (...) {
        // The count's own outcome is what matters; the destructor retries.
      }
    }
  } detach{database};
  try {
    // Registered once connected and gone before the connection closes, so
    // that the cancel never meets a connection being opened or closed.
    const std::stop_callback cancel(stop, [&database] { database.CancelOperation(); });
    if (stop.stop_requested()) return 0;
    ibx::TIBTransaction transaction(&database);
    transaction.Params().Assign(statement.transaction_params);
    ibx::TIBQuery query(&database);
    query.SetTransaction(&transaction);
    query.SetParamCheck(true);
    query.SQL().Assign(statement.sql);
    ibx::TIBParams& params = query.Params();
    for (int i = 0; i < params.Count() && i < static_cast<int>(statement.values.size()); ++i)
      params[i].SetValue(statement.values[static_cast<std::size_t>(i)]);
    query.Open();
    const int count = query.Eof() ? 0 : query.Fields(0).AsInteger();
    query.Close();
    transaction.Commit();
    return count;
  } catch (...) {
    if (stop.stop_requested()) return 0;
    throw;
  }
}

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
  FTransaction = FStore.GetNewTransaction();
  FQuery = FStore.GetNewQuery(FTransaction.get());
  FQuery->SetParamCheck(true);
  SetReportQuery(FQuery.get(), FTransaction.get());
  FBaseDetails.Database = &FStore.Database();
  LoadOrganisation();
  LoadReportMessages();
}

TQVRptMainCommonExec::~TQVRptMainCommonExec() {
  // The query goes before the transaction it runs on.
  FQuery.reset();
  FTransaction.reset();
}

std::string TQVRptMainCommonExec::MessagesNameFor(const std::string& report_file_name) {
  std::string name = rtl::LowerCase(report_file_name);
  if (IsStandardReport(name, true))
    name = rtl::StringReplace(name, rtl::LowerCase(ReportsRootFolder()), "", rtl::rfIgnoreCase);
  return name;
}

void TQVRptMainCommonExec::LoadOrganisation() {
  FQVOptions.SetFields({"OrganizationName", "PrimaryContact", "Title", "Address1", "Address2",
                        "City", "StateProv", "ZipCode", "CitySTZip", "MailingLine1", "MailingLine2",
                        "MailingLine3", "MailingLine4", "MailingLine5", "MailingLine6",
                        "DeedNumberFormat", "OccLevelCaption", "PhoneNbr", "FaxNbr"});
  const std::size_t row = FQVOptions.Append();
  TCEMOption* options = TCEMOption::find();
  if (options == nullptr) return;
  auto set = [&](const char* field, const std::string& value, std::size_t size) {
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
  messages.Visible = any_loaded;
}

int TQVRptMainCommonExec::CountReportRecords() {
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

bool TQVRptMainCommonExec::HasWord(const std::string& word) const {
  return OtherOpt().find(word) != std::string::npos;
}

bool TQVRptMainCommonExec::TemplatePrints(const std::string& component_name) const {
  return EditingReport || (rtl::FileExists(ReportFileName()) &&
                           TemplateUsesPipeline(component_name, ReportFileName()));
}

int TQVRptMainCommonExec::CountOnWorker() {
  // The statement and its values are made here, the same way as a count on
  // this thread: the executors fill the parameters from their own state.
  ibx::TIBQuery& query = *qryReport();
  std::string sql = RecordCountQuerySQL;
  if (rtl::Trim(sql).empty()) {
    sql = !rtl::Trim(ParameterList).empty()
              ? "Select " + CountColumn + " from " + ProcedureName + "(" + ParameterList + ") "
              : "Select " + CountColumn + " from " + ProcedureName + " ";
  }
  query.Close();
  query.SQL().Clear();
  query.SQL().Add(sql);
  AssignReportParameters();
  TraceQuerySQL("RecCountSQL = ");
  CountStatement statement;
  statement.sql.Assign(query.SQL());
  for (int i = 0; i < query.Params().Count(); ++i)
    statement.values.push_back(query.Params()[i].Value());
  statement.transaction_params.Assign(FTransaction->Params());
  query.SQL().Clear();
  // Read here: the store's connection belongs to this thread.
  ibx::TIBDatabase database;
  database.AssignConnection(FStore.Database());
  int count = 0;
  const bool completed = OnRunCount([&database, &statement, &count](std::stop_token stop) {
    count = CountOnOwnAttachment(database, statement, stop);
  });
  if (!completed) throw CountCancelled();
  return count;
}

bool TQVRptMainCommonExec::LoadReportData(zin::reports::PipelineSet& pipelines) {
  try {
    return TZinMainCommonExec::LoadReportData(pipelines);
  } catch (const CountCancelled&) {
    ReportFinished = false;
    return false;
  }
}

void TQVRptMainCommonExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TZinMainCommonExec::AddReportPipelines(pipelines);
  pipelines.Add(FFilterInfo);
  pipelines.Add(FQVOptions);
  FBaseDetails.AddVisibleTo(pipelines);
}

}  // namespace cem::reports
