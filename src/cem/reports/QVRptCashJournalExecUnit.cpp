#include "cem/reports/QVRptCashJournalExecUnit.h"

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVRptSalesJournalExecUnit.h"
#include "commons/ibx/IBQuery.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

std::string CashTextOf(const zin::reports::TZinMemTable& table, std::size_t row,
                       const char* field) {
  const rtl::Variant value = table.GetValue(row, field);
  return value.IsNull() ? std::string() : rtl::VarToStr(value);
}

rtl::Currency CashAmountOf(const zin::reports::TZinMemTable& table, std::size_t row,
                           const char* field) {
  const rtl::Variant value = table.GetValue(row, field);
  return value.IsNull() ? rtl::Currency() : value.AsCurrency();
}

}  // namespace

TQVRptCashJournalExec::TQVRptCashJournalExec(const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store) {
  CountColumn = "count(*)";
  ProcedureName = "qv_rpt_cashjournal_exec";
  ParameterList = ":CemOccSQL, :BeginDate, :EndDate ";
  // The order index takes its fields comma-separated.
  OrderFields = "CertificateNbr, AccountNbr, ReceivedDate";

  DetailObjects.Database = &Store().Database();
  zin::reports::TZINRtmTable& by_deed = DetailObjects.AddKbMemTable("ByDeed");
  by_deed.Name = "ppDBByDeed";
  by_deed.SkipWhenNoRecords = false;
  by_deed.Data().SetFields({"KeyNbr", "CemCode", "DeedNbr", "CertificateNbrPacked_Upper",
                            "CertificateNbrPacked", "CertificateNbr", "AccountNbr", "CheckNbr",
                            "Description", "Date", "Amount", "Location"});
  by_deed.Data().SetIndex("ibxMain", {"CertificateNbr", "AccountNbr", "Date"}, {});
  zin::reports::TZINRtmTable& by_account = DetailObjects.AddKbMemTable("ByAcnt");
  by_account.Name = "ppDBByAcnt";
  by_account.SkipWhenNoRecords = false;
  by_account.Data().SetFields({"KeyNbr", "AccountNbr", "Description", "Date", "Amount"});
  by_account.Data().SetIndex("idxAcnt", {"AccountNbr"}, {});
  zin::reports::TZINRtmTable& owners = DetailObjects.Add("Owners", &by_deed.Data());
  owners.Name = "ppOwners";
  owners.SkipWhenNoRecords = false;
}

std::string TQVRptCashJournalExec::Date_Range() const {
  return FDatesChosen ? zin::reports::TZinReportFilters::GetRange(BeginDate, EndDate)
                      : std::string();
}

bool TQVRptCashJournalExec::AssignReportProperties() {
  if (SkipFilterForm) return true;
  rtl::TDateTime begin_date = BeginDate, end_date = EndDate;
  zin::TQVPrintReportTo target = PrintReportTo;
  if (!RunJournalDateDialog(begin_date, end_date, target)) return false;
  BeginDate = begin_date;
  EndDate = end_date;
  FDatesChosen = true;
  SkipPreview = target != zin::TQVPrintReportTo::ptPreview;
  PrintReportTo = target;
  ToPDFAndShow = target == zin::TQVPrintReportTo::ptPDF;
  ReportFilters().Execute(nullptr);
  ReportFilters().AddLineToFilter("Date Range:", Date_Range());
  return true;
}

std::string TQVRptCashJournalExec::CemOccSQL() const {
  return JournalDateCondition({1, 2, 3, 4, 5, 6, 7, 8}, BeginDate, EndDate);
}

void TQVRptCashJournalExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  ibx::TIBParams& params = qryReport()->Params();
  if (ibx::TIBParam* p = params.FindParam("cemoccsql")) p->SetAsString(CemOccSQL());
  if (ibx::TIBParam* p = params.FindParam("begindate")) p->SetAsString(JournalBoundText(BeginDate));
  if (ibx::TIBParam* p = params.FindParam("enddate")) p->SetAsString(JournalBoundText(EndDate));
}

void TQVRptCashJournalExec::OpenDetailTables() {
  // The owners follow the ByDeed lines, which exist only after the totals.
  TQVRptMainCommonExec::OpenDetailTables();
}

void TQVRptCashJournalExec::LoadReportPackets() {
  TQVRptMainCommonExec::LoadReportPackets();
  ComputeTotals();
  DetailObjects.TableByUserName("Owners").SQLAdd(
      "Select * from QV_RPT_CONTACTFORGRAVE_EXEC (:cemcode, :deedNbr, " + zin::SqlQuote("n") + ")");
}

void TQVRptCashJournalExec::ComputeTotals() {
  zin::reports::TZinMemTable& by_deed = DetailObjects.TableByUserName("ByDeed").Data();
  zin::reports::TZinMemTable& by_account = DetailObjects.TableByUserName("ByAcnt").Data();
  by_deed.EmptyTable();
  by_account.EmptyTable();
  const zin::reports::TZinMemTable& main = ReportTable();
  for (std::size_t row : main.RowsInOrder()) {
    const std::string certificate = CashTextOf(main, row, "CertificateNbr");
    const rtl::Variant account(CashTextOf(main, row, "AccountNbr"));
    const rtl::Variant date = main.GetValue(row, "ReceivedDate");
    const rtl::Variant description(CashTextOf(main, row, "Description"));
    const rtl::Variant key = main.GetValue(row, "KeyNumber");
    const rtl::Currency amount = CashAmountOf(main, row, "Amount");
    const std::string packed = CashTextOf(main, row, "CertificateNbrPacked");

    std::size_t line;
    if (auto found = by_deed.Locate({"CertificateNbr", "AccountNbr", "Date"},
                                    {rtl::Variant(certificate), account, date})) {
      line = *found;
    } else {
      line = by_deed.Append();
      by_deed.SetValue(line, "Amount", rtl::Variant(rtl::Currency()));
    }
    by_deed.SetValue(line, "KeyNbr", key);
    by_deed.SetValue(line, "Location", rtl::Variant(CashTextOf(main, row, "Location")));
    by_deed.SetValue(line, "CemCode", rtl::Variant(CashTextOf(main, row, "CemCode")));
    by_deed.SetValue(line, "DeedNbr", rtl::Variant(CashTextOf(main, row, "DeedNbr")));
    by_deed.SetValue(line, "CertificateNbrPacked_Upper", rtl::Variant(rtl::UpperCase(packed)));
    by_deed.SetValue(line, "CertificateNbrPacked", rtl::Variant(packed));
    by_deed.SetValue(line, "CertificateNbr", rtl::Variant(certificate));
    by_deed.SetValue(line, "Description", description);
    by_deed.SetValue(line, "AccountNbr", account);
    by_deed.SetValue(line, "CheckNbr", rtl::Variant(CashTextOf(main, row, "CheckNumber")));
    by_deed.SetValue(line, "Date", date);
    by_deed.SetValue(line, "Amount", rtl::Variant(CashAmountOf(by_deed, line, "Amount") + amount));

    std::size_t total;
    if (auto found = by_account.Locate({"AccountNbr"}, {account})) {
      total = *found;
    } else {
      total = by_account.Append();
      by_account.SetValue(total, "Amount", rtl::Variant(rtl::Currency()));
    }
    by_account.SetValue(total, "KeyNbr", key);
    by_account.SetValue(total, "AccountNbr", account);
    by_account.SetValue(total, "Description", description);
    by_account.SetValue(total, "Date", date);
    by_account.SetValue(total, "Amount",
                        rtl::Variant(CashAmountOf(by_account, total, "Amount") + amount));
  }
}

void TQVRptCashJournalExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

}  // namespace cem::reports
