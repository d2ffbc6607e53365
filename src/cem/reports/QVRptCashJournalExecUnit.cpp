/*
 * Turns the loaded cash journal lines into two summary tables. The constructor names the stored
 * procedure with its parameters and lays out both tables; the dates are asked next and then handed
 * to the procedure as text. ComputeTotals works on the rows that come back and looks the summary
 * tables up by the user names the constructor gave them, so these names must agree in both places.
 */
#include "cem/reports/QVRptCashJournalExecUnit.h"

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVRptSalesJournalExecUnit.h"
#include "commons/ddl/ZinRowQuery.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

TQVRptCashJournalExec::TQVRptCashJournalExec(const std::string& report_file_name, TStorage* store)
    : TQVRptJournalExec(report_file_name, store) {
  CountColumn = "count(*)";
  ProcedureName = "qv_rpt_cashjournal_exec";
  // AssignReportParameters fills these three by name; a parameter added here needs a value there.
  ParameterList = ":CemOccSQL, :BeginDate, :EndDate ";
  // The order index takes its fields comma-separated.
  OrderFields = "CertificateNbr, AccountNbr, ReceivedDate";

  zin::reports::TZINRtmTable& by_deed = DetailObjects.AddKbMemTable("ByDeed");
  by_deed.Name = "ppDBByDeed";
  by_deed.SkipWhenNoRecords = false;
  by_deed.Data().SetFields({"KeyNbr", "CemCode", "DeedNbr", "CertificateNbrPacked_Upper",
                            "CertificateNbrPacked", "CertificateNbr", "AccountNbr", "CheckNbr",
                            "Description", "Date", "Amount", "Location"});
  by_deed.Data().SetIndex("ibxMain", {"CertificateNbr", "AccountNbr", "Date"}, {});
  // by_deed is used again after this call, so adding a table must leave references to earlier ones
  // valid.
  zin::reports::TZINRtmTable& by_account = DetailObjects.AddKbMemTable("ByAcnt");
  by_account.Name = "ppDBByAcnt";
  by_account.SkipWhenNoRecords = false;
  by_account.Data().SetFields({"KeyNbr", "AccountNbr", "Description", "Date", "Amount"});
  by_account.Data().SetIndex("idxAcnt", {"AccountNbr"}, {});
  AddOwnersOf(by_deed);
}

// The answer to the date question is the answer of the whole step; this report adds no filter of
// its own.
bool TQVRptCashJournalExec::AssignReportProperties() { return AskDateRange(); }

std::string TQVRptCashJournalExec::CemOccSQL() const {
  return JournalDateCondition({1, 2, 3, 4, 5, 6, 7, 8}, BeginDate, EndDate);
}

// The condition and the two bound texts come from the same BeginDate and EndDate, so the dates
// must be settled before this step. The base step goes first, and the query must exist once it is
// done.
void TQVRptCashJournalExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  zin::RowQuery& query = *qryReport();
  query.SetParamText("cemoccsql", CemOccSQL());
  query.SetParamText("begindate", JournalBoundText(BeginDate));
  query.SetParamText("enddate", JournalBoundText(EndDate));
}

void TQVRptCashJournalExec::ComputeTotals() {
  zin::reports::TZinMemTable& by_deed = DetailObjects.TableByUserName("ByDeed").Data();
  zin::reports::TZinMemTable& by_account = DetailObjects.TableByUserName("ByAcnt").Data();
  // The sums below add to what the tables hold, so without this a second call would double every
  // amount.
  by_deed.EmptyTable();
  by_account.EmptyTable();
  const zin::reports::TZinMemTable& main = ReportTable();
  for (std::size_t row : main.RowsInOrder()) {
    const std::string certificate = TextOf(main, row, "CertificateNbr");
    const rtl::Variant account(TextOf(main, row, "AccountNbr"));
    const rtl::Variant date = main.GetValue(row, "ReceivedDate");
    const rtl::Variant description(TextOf(main, row, "Description"));
    const rtl::Variant key = main.GetValue(row, "KeyNumber");
    const rtl::Currency amount = AmountOf(main, row, "Amount");
    const std::string packed = TextOf(main, row, "CertificateNbrPacked");

    // The three key values pick the line. Payments of 100.00 and 50.00 with the same certificate,
    // account and date share one line of 150.00; 25.00 on another date gets its own line, while
    // the account's total becomes 175.00.
    const std::size_t line = SummaryRow(by_deed, {"CertificateNbr", "AccountNbr", "Date"},
                                        {rtl::Variant(certificate), account, date}, {"Amount"});
    // The descriptive fields are written again for each journal line, so the last one in row order
    // decides them; only Amount accumulates.
    by_deed.SetValue(line, "KeyNbr", key);
    by_deed.SetValue(line, "Location", rtl::Variant(TextOf(main, row, "Location")));
    by_deed.SetValue(line, "CemCode", rtl::Variant(TextOf(main, row, "CemCode")));
    by_deed.SetValue(line, "DeedNbr", rtl::Variant(TextOf(main, row, "DeedNbr")));
    by_deed.SetValue(line, "CertificateNbrPacked_Upper", rtl::Variant(rtl::UpperCase(packed)));
    by_deed.SetValue(line, "CertificateNbrPacked", rtl::Variant(packed));
    by_deed.SetValue(line, "CertificateNbr", rtl::Variant(certificate));
    by_deed.SetValue(line, "Description", description);
    by_deed.SetValue(line, "AccountNbr", account);
    by_deed.SetValue(line, "CheckNbr", rtl::Variant(TextOf(main, row, "CheckNumber")));
    by_deed.SetValue(line, "Date", date);
    by_deed.SetValue(line, "Amount", rtl::Variant(AmountOf(by_deed, line, "Amount") + amount));

    const std::size_t total = SummaryRow(by_account, {"AccountNbr"}, {account}, {"Amount"});
    by_account.SetValue(total, "KeyNbr", key);
    by_account.SetValue(total, "AccountNbr", account);
    by_account.SetValue(total, "Description", description);
    // An account line spans many dates and keeps the one of the last journal line added to it.
    by_account.SetValue(total, "Date", date);
    by_account.SetValue(total, "Amount",
                        rtl::Variant(AmountOf(by_account, total, "Amount") + amount));
  }
}

}  // namespace cem::reports
