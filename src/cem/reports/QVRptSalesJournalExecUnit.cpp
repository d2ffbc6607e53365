/*
 * Runs the sales journal from the date question to the summary tables, on a base it shares with
 * the cash journal. AssignReportProperties reads the option words and asks the dates;
 * AssignReportParameters turns both into condition text and bounds for the procedure.
 * LoadReportPackets loads the journal lines, has ComputeTotals rebuild the summaries and reads the
 * owners last, because they hang on the summary lines. The dates and option flags are the state
 * these steps share, so they have to be settled before the parameters are assigned. The dialog
 * sits behind a replaceable hook.
 */
#include "cem/reports/QVRptSalesJournalExecUnit.h"

#include <memory>
#include <optional>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVRptCashJournalExecUnit.h"
#include "cem/search/FilterSqlText.h"
#include "cem/ui/filters/QVSalesJournalFilterFrm.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// A function-local static is built on first use, so a dialog can be installed from another unit
// whatever the order of static initialisation.
JournalDateDialog& JournalDateDialogHook() {
  static JournalDateDialog dialog;
  return dialog;
}

std::string YesNoLower(bool value) { return value ? "y" : "n"; }

}  // namespace

// For fields {1, 3} with both bounds b and e the text reads, spacing aside, ((Udd1 >= b) and (Udd1
// <= e)) or ((Udd3 >= b) and (Udd3 <= e)). One date inside the range is enough for a record to
// qualify, and both ends are inclusive.
std::string JournalDateCondition(const std::vector<int>& fields, rtl::TDateTime begin_date,
                                 rtl::TDateTime end_date) {
  std::string condition;
  for (int n : fields) {
    const std::string field = "Udd" + zin::SqlInt(n);
    std::string group;
    if (begin_date != zin::kBlankDate)
      group = " (" + field + " >= " + SqlDateMDY(begin_date) + ") ";
    if (end_date != zin::kBlankDate) {
      if (!group.empty()) group += " and ";
      group += " (" + field + " <= " + SqlDateMDY(end_date) + ") ";
    }
    // The bounds are the same for each field, so either no field is skipped here or all are, and
    // then the result is empty.
    if (group.empty()) continue;
    if (!condition.empty()) condition += " or ";
    condition += "(" + group + ")";
  }
  return condition;
}

std::string JournalBoundText(rtl::TDateTime value) {
  if (value == zin::kBlankDate) return {};
  const std::string literal = SqlDateMDY(value);
  // Cuts off the literal's first and last character, its quotes, because this value is passed as
  // plain text and not as part of a condition.
  return literal.substr(1, literal.size() - 2);
}

JournalDateDialog SetJournalDateDialog(JournalDateDialog dialog) {
  return std::exchange(JournalDateDialogHook(), std::move(dialog));
}

bool RunJournalDateDialog(rtl::TDateTime& begin_date, rtl::TDateTime& end_date,
                          zin::TQVPrintReportTo& print_to) {
  if (JournalDateDialogHook()) return JournalDateDialogHook()(begin_date, end_date, print_to);
  return ShowSalesJournalFilter(begin_date, end_date, print_to);
}

// --- TQVRptJournalExec ------------------------------------------------------

TQVRptJournalExec::TQVRptJournalExec(const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store) {
  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
}

std::string TQVRptJournalExec::Date_Range() const {
  return FDatesChosen ? zin::reports::TZinReportFilters::GetRange(BeginDate, EndDate)
                      : std::string();
}

bool TQVRptJournalExec::AskDateRange() {
  // A skipped form counts as an answer: the report runs over the dates the members already hold,
  // and Date_Range stays empty unless an earlier dialog was accepted.
  if (SkipFilterForm) return true;
  // The dialog works on copies, so cancelling leaves the dates and the output choice as they were.
  rtl::TDateTime begin_date = BeginDate, end_date = EndDate;
  zin::TQVPrintReportTo target = PrintReportTo;
  if (!RunJournalDateDialog(begin_date, end_date, target)) return false;
  BeginDate = begin_date;
  EndDate = end_date;
  // Has to be set before Date_Range is called below, which returns an empty text while this is
  // false.
  FDatesChosen = true;
  // Printer and PDF both skip the preview. ToPDFAndShow is assigned rather than only raised, so an
  // earlier PDF choice does not linger on a second run.
  SkipPreview = target != zin::TQVPrintReportTo::ptPreview;
  PrintReportTo = target;
  ToPDFAndShow = target == zin::TQVPrintReportTo::ptPDF;
  ReportFilters().Execute(nullptr);
  ReportFilters().AddLineToFilter("Date Range:", Date_Range());
  return true;
}

void TQVRptJournalExec::AddOwnersOf(zin::reports::TZINRtmTable& lines) {
  zin::reports::TZINRtmTable& owners = DetailObjects.Add("Owners", &lines.Data());
  owners.Name = "ppOwners";
  owners.SkipWhenNoRecords = false;
}

void TQVRptJournalExec::LoadReportPackets() {
  TQVRptMainCommonExec::LoadReportPackets();
  // The owners follow the summary lines, which exist only after the totals.
  ComputeTotals();
  // The parameters carry the names of the summary line's CemCode and DeedNbr fields, so
  // ComputeTotals must fill both in the table that was given to AddOwnersOf.
  DetailObjects.TableByUserName("Owners").SQLAdd(
      "Select * from QV_RPT_CONTACTFORGRAVE_EXEC (:cemcode, :deedNbr, " + zin::SqlQuote("n") + ")");
}

void TQVRptJournalExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

std::string TQVRptJournalExec::TextOf(const zin::reports::TZinMemTable& table, std::size_t row,
                                      const char* field) {
  const rtl::Variant value = table.GetValue(row, field);
  return value.IsNull() ? std::string() : rtl::VarToStr(value);
}

rtl::Currency TQVRptJournalExec::AmountOf(const zin::reports::TZinMemTable& table, std::size_t row,
                                          const char* field) {
  const rtl::Variant value = table.GetValue(row, field);
  return value.IsNull() ? rtl::Currency() : value.AsCurrency();
}

// A new row gets only its zero amounts here. The caller must write the key fields itself before
// the next lookup, or the same key would be appended a second time.
std::size_t TQVRptJournalExec::SummaryRow(zin::reports::TZinMemTable& table,
                                          const std::vector<std::string>& fields,
                                          const std::vector<rtl::Variant>& values,
                                          std::initializer_list<const char*> zero) {
  if (const std::optional<std::size_t> found = table.Locate(fields, values)) return *found;
  const std::size_t row = table.Append();
  for (const char* field : zero) table.SetValue(row, field, rtl::Variant(rtl::Currency()));
  return row;
}

// --- TQVRptSalesJournalExec -------------------------------------------------

TQVRptSalesJournalExec::TQVRptSalesJournalExec(const std::string& report_file_name, TStorage* store)
    : TQVRptJournalExec(report_file_name, store) {
  CountColumn = "count(*)";
  ProcedureName = "qv_rpt_salesjournal_exec";
  // AssignReportParameters gives each of these names its text, under the lower-case spelling; a
  // parameter added here needs its line there.
  ParameterList =
      ":CemOccSQL, :CemPlotSQL, :BeginDate, :EndDate, :DoEvenUDFs, :PaymentFldDesc, "
      ":ShowPayments ";
  // The order index takes its fields comma-separated.
  OrderFields = "UDFDate, CertificateNbrPacked, Description";

  zin::reports::TZINRtmTable& lines = DetailObjects.AddKbMemTable("DBUDFs");
  lines.Name = "ppDBUDFs";
  lines.SkipWhenNoRecords = false;
  lines.Data().SetFields({"KeyNbr", "CemCode", "DeedNbr", "CertificateNbrPacked_Upper",
                          "CertificateNbrPacked", "CertificateNbr", "Description", "Date", "Amount",
                          "IsPayment"});
  // Sorts on the upper-case copy of the packed number, so certificates of one date are ordered
  // without regard to case.
  lines.Data().SetIndex("ibxMain", {"Date", "CertificateNbrPacked_Upper", "Description"}, {});
  zin::reports::TZINRtmTable& totals = DetailObjects.AddKbMemTable("Totals");
  totals.Name = "ppTotals";
  totals.SkipWhenNoRecords = false;
  totals.Data().SetFields({"Description", "Quantity", "ExtPrice", "IsPayment", "PaymentDesc",
                           "PaymentQty", "PaymentAmt"});
  totals.Data().SetIndex("idxDescription", {"Description"}, {});
  AddOwnersOf(lines);
}

bool TQVRptSalesJournalExec::AssignReportProperties() {
  if (HasWord("CEMOCC_ODDUDFS")) DoEvenUDFs = true;
  // CemOccSQL needs only DoAllUDFs to take the eight fields; DoEvenUDFs is raised as well because
  // it is also sent to the procedure, as "y".
  if (HasWord("DOALLUDFS")) DoEvenUDFs = DoAllUDFs = true;
  if (HasWord("SHOWPAYMENTS")) ShowPayments = true;
  return AskDateRange();
}

// With DoEvenUDFs alone set, fields 1, 3, 5 and 7 remain. With neither flag, or with DoAllUDFs,
// fields 1 to 8 are read.
std::string TQVRptSalesJournalExec::CemOccSQL() const {
  std::vector<int> fields;
  for (int n = 1; n <= 8; ++n)
    if (DoAllUDFs || n % 2 == 1 || !DoEvenUDFs) fields.push_back(n);
  return JournalDateCondition(fields, BeginDate, EndDate);
}

// The graves' condition covers date fields 1 to 4 whatever the option words say.
std::string TQVRptSalesJournalExec::CemPlotSQL() const {
  return JournalDateCondition({1, 2, 3, 4}, BeginDate, EndDate);
}

void TQVRptSalesJournalExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  zin::RowQuery* query = qryReport();
  // The conditions and the bare bounds both come from BeginDate and EndDate. When both are blank,
  // these four parameters are empty texts.
  query->SetParamText("cemoccsql", CemOccSQL());
  query->SetParamText("cemplotsql", CemPlotSQL());
  query->SetParamText("begindate", JournalBoundText(BeginDate));
  query->SetParamText("enddate", JournalBoundText(EndDate));
  query->SetParamText("doevenudfs", YesNoLower(DoEvenUDFs));
  // ComputeTotals labels the payment totals with this same word; keep the two alike.
  query->SetParamText("paymentflddesc", "PYMT");
  query->SetParamText("showpayments", YesNoLower(ShowPayments));
}

// Two sales of 100 and 50 with the same description, date and certificate, and a hidden payment of
// 30, give one DBUDFs row of 150 and one Totals row with quantity 2 and price 150. If the sales
// are marked "N", payment quantity 1 and amount 30 stand beside them.
void TQVRptSalesJournalExec::ComputeTotals() {
  zin::reports::TZinMemTable& lines = DetailObjects.TableByUserName("DBUDFs").Data();
  zin::reports::TZinMemTable& totals = DetailObjects.TableByUserName("Totals").Data();
  // The amounts below are added to what the rows hold, so without emptying both tables a second
  // load would double them.
  lines.EmptyTable();
  totals.EmptyTable();
  const zin::reports::TZinMemTable& main = ReportTable();
  std::int64_t payment_qty = 0;
  rtl::Currency payment_amount;
  for (std::size_t row : main.RowsInOrder()) {
    const rtl::Variant description(TextOf(main, row, "Description"));
    const rtl::Variant date = main.GetValue(row, "UDFDate");
    const std::string packed = TextOf(main, row, "CertificateNbrPacked");
    const std::string is_payment = rtl::UpperCase(TextOf(main, row, "IsPayment"));
    const rtl::Currency amount = AmountOf(main, row, "Amount");
    if (is_payment == "Y") {
      payment_qty += 1;
      payment_amount += amount;
      // Payment lines only count towards the payment totals unless shown.
      if (!ShowPayments) continue;
    }

    const std::size_t line = SummaryRow(lines, {"Description", "Date", "CertificateNbrPacked"},
                                        {description, date, rtl::Variant(packed)}, {"Amount"});
    // Only Amount accumulates. When several journal lines fall into one row, the other fields keep
    // the values of the last one read.
    lines.SetValue(line, "IsPayment", rtl::Variant(is_payment));
    lines.SetValue(line, "KeyNbr", main.GetValue(row, "KeyNumber"));
    lines.SetValue(line, "CemCode", rtl::Variant(TextOf(main, row, "CemCode")));
    lines.SetValue(line, "DeedNbr", rtl::Variant(TextOf(main, row, "DeedNbr")));
    lines.SetValue(line, "CertificateNbrPacked_Upper", rtl::Variant(rtl::UpperCase(packed)));
    lines.SetValue(line, "CertificateNbrPacked", rtl::Variant(packed));
    lines.SetValue(line, "CertificateNbr", rtl::Variant(TextOf(main, row, "CertificateNbr")));
    lines.SetValue(line, "Description", description);
    lines.SetValue(line, "Date", date);
    lines.SetValue(line, "Amount", rtl::Variant(AmountOf(lines, line, "Amount") + amount));

    std::size_t total;
    // Not done through SummaryRow, which starts its fields as currency; Quantity is a whole count
    // and needs an integer zero.
    if (auto found = totals.Locate({"Description"}, {description})) {
      total = *found;
    } else {
      total = totals.Append();
      totals.SetValue(total, "Quantity", rtl::Variant(std::int64_t{0}));
      totals.SetValue(total, "ExtPrice", rtl::Variant(rtl::Currency()));
    }
    totals.SetValue(total, "Description", description);
    totals.SetValue(total, "Quantity",
                    rtl::Variant(totals.GetValue(total, "Quantity").AsInt64() + 1));
    totals.SetValue(total, "ExtPrice", rtl::Variant(AmountOf(totals, total, "ExtPrice") + amount));
    totals.SetValue(total, "IsPayment", rtl::Variant(is_payment));
  }
  // A second pass, because the payment sums are complete only after the last line. Each sale row
  // receives the same overall figures, so adding up PaymentAmt over the rows would count the
  // payments several times.
  for (std::size_t total : totals.RowsInOrder()) {
    // A row whose mark is neither "Y" nor "N", blank included, counted as a sale above but gets no
    // payment columns.
    if (rtl::UpperCase(TextOf(totals, total, "IsPayment")) != "N") continue;
    totals.SetValue(total, "PaymentDesc", rtl::Variant(std::string("PYMT")));
    totals.SetValue(total, "PaymentQty", rtl::Variant(payment_qty));
    totals.SetValue(total, "PaymentAmt", rtl::Variant(payment_amount));
  }
}

void RegisterJournalReportExecutors() {
  RegisterReportExecutorClass<TQVRptSalesJournalExec>("TQVRptSalesJournalExec");
  RegisterReportExecutorClass<TQVRptCashJournalExec>("TQVRptCashJournalExec");
}

}  // namespace cem::reports
