// The sales and cash journals, the grave sales figures and the graves by
// owner over a real database: the SQL each builds, the summaries, the
// location order, and the shipped templates printed to PDF.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <QProcess>
#include <QString>

#include "cem/reports/QVRptCashJournalExecUnit.h"
#include "cem/reports/QVRptCemPlotByOwnerExecUnit.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptSalesFinancialExecUnit.h"
#include "cem/reports/QVRptSalesJournalExecUnit.h"
#include "cem/reports/ReportTestSupport.h"
#include "cem/search/FilterSqlText.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ddl/ZinRowQuery.h"
#include "commons/reports/ReportPainter.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace cem::reports {
namespace {

using namespace cem::reports::testing;

// Records the SQL and the parameter values each parameter step gave.
template <class Exec>
class SqlProbe : public Exec {
 public:
  using Exec::Exec;
  // Both lists grow by one entry per parameter step. A load makes two such steps, so index 0 holds
  // the count query and index 1 the query for the rows.
  std::vector<std::string> sql_seen;
  std::vector<std::string> traced;
  // The base step runs first, because the query's text and values are recorded as that step leaves
  // them. Trailing blanks are trimmed, so expected texts must be trimmed in the same way.
  void AssignReportParameters() override {
    Exec::AssignReportParameters();
    sql_seen.push_back(rtl::TrimRight(this->qryReport()->SQL()));
    traced.push_back(this->TraceQuerySQL(""));
  }
  // Opens the executor's own load step to the tests, which call it after AssignReportProperties
  // has succeeded.
  bool Load(zin::reports::PipelineSet& pipelines) { return this->LoadReportData(pipelines); }
};

// Counts matches that do not overlap. A pattern that consumes a line's closing newline would
// therefore hide the next line from a pattern that starts with one.
std::size_t CountMatches(const std::string& text, const std::regex& line) {
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

rtl::TDateTime Day(int y, int m, int d) { return rtl::EncodeDate(y, m, d); }

// Builds the insert for one grave of section 1. The deed number also serves as the certificate
// number, and an empty one leaves the grave without a deed. Price and fee go into the SQL
// unquoted, so they must be written as plain numbers such as "25.5".
std::string SalesGrave(const std::string& l3, const std::string& deed, int plan, int care,
                       const std::string& price, const std::string& fee, int plot_id) {
  return "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, "
         "CERTIFICATENBR_DN, PURCHASEPLANCODE, PERPETUALCARECODE, PURCHASEPRICE, ANNUALMAINTFEE, "
         "PLOT_ID) values ('OAK', 'OAKHILL', '0000000000001', '" +
         l3 + "', '0000000000000', '0000000000000', '" + deed + "', '" + deed + "', " +
         std::to_string(plan) + ", " + std::to_string(care) + ", " + price + ", " + fee + ", " +
         std::to_string(plot_id) + ");";
}

// Seeds one small cemetery whose figures the tests below work out by hand, and replaces the
// dialogs with functions that answer at once. Those functions are set for the whole program and
// not for one test, so each is saved in SetUp and put back in TearDown. A change to a seeded row
// shifts counts and sums in several tests.
class SalesAndJournalReportsTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // Graves 1-1, 1-2 and 1-10 of section 1; 1-10 has no deed.
    Database().RunSql(
        "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');"
        "update QV_OPTIONS set ORGANIZATION_NAME = 'Oak Hill Association';"
        "insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME) values (1, 'Cash');"
        "insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME) values (2, 'Instalments');"
        "insert into CEMPCARE (PERPETUALCARECODE, PERPETUALCARENAME) values (1, 'Annual');" +
        SalesGrave("0000000000010", "", 0, 0, "0", "0", 3) +
        SalesGrave("0000000000002", "0000000000000002", 2, 1, "300", "25.5", 2) +
        SalesGrave("0000000000001", "0000000000000001", 1, 1, "1000", "50", 1) +
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, LAST_NAME_UPPER, "
        "FIRST_NAME_UPPER) values (7, 'Zeller', 'Anna', 'ZELLER', 'ANNA');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, LAST_NAME_UPPER, "
        "FIRST_NAME_UPPER) values (8, 'Abbot', 'Carl', 'ABBOT', 'CARL');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
        "values (7, 'OAK', '0000000000000001', 'Y');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
        "values (8, 'OAK', '0000000000000001', 'Y');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
        "values (8, 'OAK', '0000000000000002', 'Y');"
        // Journal lines: occupant 1 has two sales on 1 March, a payment of
        // the first in its second field and a sale on the last day; occupant
        // 2 only a sale before the range; grave 1 a sale.
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID, "
        "UDD1, UDN1, UDA1, UDD2, UDN2, UDD3, UDN3, UDA3, UDD5, UDN5) values ('OAK', 1, 1, "
        "'Baker', 'Bob', 1, date '2024-03-01', '100.25', 'ACC-1', date '2024-04-01', '40', "
        "date '2024-03-01', '50', 'ACC-2', date '2024-06-30', '10');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID, "
        "UDD1, UDN1) values ('OAK', 2, 1, 'Dunn', 'Eve', 2, date '2023-12-31', '99');"
        "update CEMPLOT set UDD1 = date '2024-05-05', UDN1 = '500' where PLOT_ID = 1;"
        "update SYSFIELD set FIELDALIAS = 'Opening' where TABLENAME = 'CEMOCC' and FIELDNAME = "
        "'UDN3';");
    // Each setter returns the function it replaces, which is kept for TearDown. The graves and
    // journal dialogs start out empty, so a test that needs one installs its own. The options
    // dialog accepts the defaults, and the secured notes check answers no.
    previous_graves_ = TQVRptCemPlotExec::SetGravesDialog(nullptr);
    previous_dates_ = SetJournalDateDialog(nullptr);
    previous_options_ = SetReportOptionsDialog([](report_options::TReportOptions&) {});
    previous_check_ = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return false; });
    OpenStore();
  }
  void TearDown() override {
    // Putting back the saved functions also drops whatever a test installed in between, including
    // lambdas that refer to that test's local variables.
    TQVRptCemPlotExec::SetGravesDialog(previous_graves_);
    SetJournalDateDialog(previous_dates_);
    SetReportOptionsDialog(previous_options_);
    TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_check_);
    LookupStoreTest::TearDown();
  }

  // The journal dialog answers the first half of 2024, to the preview.
  static void ChooseFirstHalfOf2024() {
    // The function replaced here need not be kept, since SetUp has already saved the one to
    // restore. The range includes both ends: the seeded sale of 30 June counts and the one of 31
    // December 2023 does not.
    SetJournalDateDialog(
        [](rtl::TDateTime& begin_date, rtl::TDateTime& end_date, zin::TQVPrintReportTo& to) {
          begin_date = Day(2024, 1, 1);
          end_date = Day(2024, 6, 30);
          to = zin::TQVPrintReportTo::ptPreview;
          return true;
        });
  }

  // Runs a shipped template to a PDF and answers its text.
  std::string PrintToText(const std::string& relative, bool skip_filter_form) {
    const std::string pdf = Database().Folder() + "/report.pdf";
    int views = 0;
    // The viewer stands in for the preview window: it writes the laid out report to the PDF and
    // counts its calls. It holds references to local variables, so it must be replaced before this
    // method returns.
    const ReportViewer previous =
        SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
          ++views;
          zin::reports::WritePdf(report, QString::fromStdString(pdf));
        });
    // RunReport finds the executor for a template among the registered ones, so registration comes
    // first. The loop after the run clears the same names, which keeps them from reaching other
    // tests.
    RegisterGraveReportExecutors();
    RegisterJournalReportExecutors();
    RunReport(ZIN_REPORT_TEMPLATES_DIR + relative, "VIEW", nullptr, false, skip_filter_form);
    for (const char* name :
         {"TQVRptCemPlotExec", "TQVRptCensusExec", "TQVRptSalesFinancialExec",
          "TQVRptCemPlotByOwnerExec", "TQVRptSalesJournalExec", "TQVRptCashJournalExec"})
      RegisterReportExecutor(name, nullptr);
    SetReportViewer(previous);
    EXPECT_EQ(views, 1) << relative;
    // A run that showed nothing, or showed more than once, gives an empty text. The caller's
    // searches for expected words then fail as well, instead of reading a missing or overwritten
    // PDF.
    return views == 1 ? PdfText(pdf) : std::string();
  }

  TQVRptCemPlotExec::GravesDialog previous_graves_;
  JournalDateDialog previous_dates_;
  ReportOptionsDialog previous_options_;
  TQVNoteSearchCriteria::RightCheck previous_check_;
};

// Checks the condition text without a database. The expected bounds are built with SqlDateMDY, and
// the last lines pin down what that function writes.
TEST(JournalDateConditionTest, GroupsEachFieldsBoundsThroughTheDateWriter) {
  const rtl::TDateTime jan = Day(2024, 1, 2), jun = Day(2024, 6, 30);
  const std::string b = SqlDateMDY(jan), e = SqlDateMDY(jun);
  struct Case {
    std::vector<int> fields;
    rtl::TDateTime begin_date, end_date;
    std::string condition;
  };
  // A blank date drops its bound, and two blank dates leave no condition at all. The bounds of one
  // field are joined by "and" inside their own brackets, and the fields by "or", so a record
  // qualifies as soon as one of its dates lies in the range.
  const std::vector<Case> cases = {
      {{1, 2}, zin::kBlankDate, zin::kBlankDate, ""},
      {{1}, jan, zin::kBlankDate, "( (Udd1 >= " + b + ") )"},
      {{3}, zin::kBlankDate, jun, "( (Udd3 <= " + e + ") )"},
      {{1, 2},
       jan,
       jun,
       "( (Udd1 >= " + b + ")  and  (Udd1 <= " + e + ") ) or ( (Udd2 >= " + b +
           ")  and  (Udd2 <= " + e + ") )"},
      // A run without its dialog keeps the zero date, which is a real bound.
      {{4}, 0, 0, "( (Udd4 >= '12/30/1899')  and  (Udd4 <= '12/30/1899') )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(JournalDateCondition(c.fields, c.begin_date, c.end_date), c.condition);
  }
  // The bound text is the bare date and is empty for a blank one, while the SQL form of the same
  // day carries quotes.
  EXPECT_EQ(JournalBoundText(zin::kBlankDate), "");
  EXPECT_EQ(JournalBoundText(jan), "01/02/2024");
  EXPECT_EQ(b, "'01/02/2024'");
}

// Runs four executors through the same two steps and compares the SQL of the count with that of
// the rows. If the two were given different values, the number of records announced would not
// match the records read.
TEST_F(SalesAndJournalReportsTest, EachExecutorCountsAndReadsItsProcedureWithOneParameterList) {
  ChooseFirstHalfOf2024();
  // The order fields end in a comma because the graves by owner report appends the location levels
  // to them.
  TQVRptCemPlotExec::SetGravesDialog([](const TGraveInputOptions&, TGraveOutputOptions& output) {
    output.OrderFields = "LAST_NAME, FIRST_NAME,";
    return true;
  });
  using Run = std::function<void(std::vector<std::string>&, std::vector<std::string>&, int&)>;
  struct Case {
    std::string name;
    Run run;
    std::string procedure_call, count_column;
    int count;
  };
  // Hides the executor's type behind one function signature, so that four unrelated classes fit
  // into one table. The executor is made inside the call, after the dialogs are installed, and is
  // gone when the call returns.
  auto runner = [](auto make) -> Run {
    return [make](std::vector<std::string>& sql, std::vector<std::string>& traced, int& count) {
      auto exec = make();
      EXPECT_TRUE(exec->AssignReportProperties());
      zin::reports::PipelineSet pipelines;
      EXPECT_TRUE(exec->Load(pipelines));
      sql = exec->sql_seen;
      traced = exec->traced;
      count = exec->ReportRecordCount;
      EXPECT_EQ(static_cast<int>(exec->ReportTable().RecordCount()), count);
    };
  };
  // The sales journal counts four dated fields of occupant 1 and one of grave 1, which makes 5.
  // The cash journal is given no grave SQL and so counts 4. The sales figures count the three
  // graves. By owner there are 3 rows: Zeller with one deed, Abbot with two.
  const std::vector<Case> cases = {
      {"sales journal",
       runner([] { return std::make_unique<SqlProbe<TQVRptSalesJournalExec>>("/nowhere/s.rtm"); }),
       "qv_rpt_salesjournal_exec(:CemOccSQL, :CemPlotSQL, :BeginDate, :EndDate, :DoEvenUDFs, "
       ":PaymentFldDesc, :ShowPayments ) ",
       "count(*)", 5},
      {"cash journal",
       runner([] { return std::make_unique<SqlProbe<TQVRptCashJournalExec>>("/nowhere/c.rtm"); }),
       "qv_rpt_cashjournal_exec(:CemOccSQL, :BeginDate, :EndDate ) ", "count(*)", 4},
      {"sales figures", runner([] {
         auto exec = std::make_unique<SqlProbe<TQVRptSalesFinancialExec>>("/nowhere/f.rtm");
         exec->SkipFilterForm = true;
         return exec;
       }),
       "qv_rpt_cemplot_exec(:CountOnlyYn, :WhereSQL, :JoinSQL) ", "NbrofRecords", 3},
      {"graves by owner", runner([] {
         return std::make_unique<SqlProbe<TQVRptCemPlotByOwnerExec>>("/nowhere/o.rtm");
       }),
       "qv_rpt_cemplot_byowner_exec(:WhereSQL, :JoinSQL, :OrderBy, :Contactlastnamebeg, "
       ":Contactlastnameend, :contactfirstnamebeg, :contactfirstnameend, :countonlyyn ) ",
       "NbrofRecords", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> sql, traced;
    int count = -1;
    c.run(sql, traced, count);
    // This must stop the test on failure, since the lines below index both entries.
    ASSERT_EQ(sql.size(), 2u);
    EXPECT_EQ(sql[0], rtl::TrimRight("Select " + c.count_column + " from " + c.procedure_call));
    EXPECT_EQ(sql[1], rtl::TrimRight("Select * from " + c.procedure_call));
    EXPECT_EQ(count, c.count);
    // The same values reach the count and the rows, but for the count flag.
    const std::string counted = rtl::StringReplace(traced[0], "Select " + c.count_column + " from",
                                                   "Select * from", rtl::rfReplaceAll);
    // The count's text is turned into that of the rows by swapping the selected column and the
    // flag. The swap touches every 'y' in the text, so it holds only while no other parameter is
    // 'y'. The sales journal meets this because it runs here without option words.
    EXPECT_EQ(rtl::StringReplace(counted, "'y'", "'n'", rtl::rfReplaceAll), traced[1]);
  }
}

// The option words after "SALESJOURNAL" decide which occupant fields are searched and which flags
// reach the procedure.
TEST_F(SalesAndJournalReportsTest, SalesJournalParametersFollowItsOptionWords) {
  ChooseFirstHalfOf2024();
  struct Case {
    std::string options;
    std::size_t occupant_fields;
    std::string even;
  };
  // Without further words all eight occupant fields count as sales and the flag is 'n'.
  // CEMOCC_ODDUDFS leaves only the odd fields in the occupants' condition, and DOALLUDFS keeps all
  // eight; both set the flag to 'y'.
  const std::vector<Case> cases = {
      {"SALESJOURNAL", 8, "'n'"},
      {"SALESJOURNAL&CEMOCC_ODDUDFS", 4, "'y'"},
      {"SALESJOURNAL&DOALLUDFS", 8, "'y'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    SqlProbe<TQVRptSalesJournalExec> exec("/nowhere/s.rtm");
    exec.SetOtherOpt(c.options);
    ASSERT_TRUE(exec.AssignReportProperties());
    const std::string occupants = exec.CemOccSQL();
    // Each searched field has exactly one lower bound, so counting ">=" counts the fields.
    EXPECT_EQ(CountMatches(occupants, std::regex("Udd\\d >=")), c.occupant_fields);
    if (c.occupant_fields == 4) {
      EXPECT_EQ(occupants.find("Udd2"), std::string::npos);
    }
    // The graves' condition covers four fields whatever the option words say.
    EXPECT_EQ(CountMatches(exec.CemPlotSQL(), std::regex("Udd\\d <=")), 4u);
    zin::reports::PipelineSet pipelines;
    exec.Load(pipelines);
    const std::string& rows = exec.traced[1];
    // The two searches overlap on the even flag and together fix the order of the last five
    // parameters: begin date, end date, even flag, payment description, show payments.
    EXPECT_NE(rows.find("'01/01/2024', '06/30/2024', " + c.even), std::string::npos) << rows;
    EXPECT_NE(rows.find(c.even + ", 'PYMT', 'n'"), std::string::npos) << rows;
  }

  // Without the dialog no range is printed; with it, under "Selection:".
  SqlProbe<TQVRptSalesJournalExec> quiet("/nowhere/s.rtm");
  // The journal dialog is still installed and would answer with a range, so an empty text shows
  // that it was not asked.
  quiet.SkipFilterForm = true;
  ASSERT_TRUE(quiet.AssignReportProperties());
  EXPECT_EQ(quiet.Date_Range(), "");
  // A dialog that returns false has been cancelled. AssignReportProperties passes that on, and the
  // caller must not load.
  SetJournalDateDialog(
      [](rtl::TDateTime&, rtl::TDateTime&, zin::TQVPrintReportTo&) { return false; });
  SqlProbe<TQVRptSalesJournalExec> cancelled("/nowhere/s.rtm");
  EXPECT_FALSE(cancelled.AssignReportProperties());
}

TEST_F(SalesAndJournalReportsTest, SalesJournalSumsLinesAndHidesPaymentsUnlessAsked) {
  ChooseFirstHalfOf2024();
  // The checks run inside the lambda because the tables belong to the local pipeline set. The
  // lambda returns nothing, as ASSERT_TRUE requires, and a failed assertion leaves only this run
  // and not the whole test.
  auto run = [](const std::string& options, auto check) {
    SqlProbe<TQVRptSalesJournalExec> exec("/nowhere/s.rtm");
    exec.SetOtherOpt(options);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    check(*pipelines.Find("DBUDFs"), *pipelines.Find("Totals"));
  };
  // The two fields of 1 March have different descriptions, so two lines;
  // the payment field is a sale without CEMOCC_ODDUDFS.
  run("SALESJOURNAL", [](const auto& lines, const auto& totals) {
    // The lines come by date and then by description: two on 1 March, one each on 1 April, 5 May
    // and 30 June. "Opening" is the alias that SetUp gave the third amount field.
    EXPECT_EQ(PipelineColumn(lines, "Description"),
              (std::vector<std::string>{"Opening", "User Number 1", "User Number 2",
                                        "User Number 1", "User Number 5"}));
    EXPECT_EQ(
        PipelineColumn(totals, "Description"),
        (std::vector<std::string>{"Opening", "User Number 1", "User Number 2", "User Number 5"}));
    // Occupant and grave lines with the same description share one total: 100.25 from occupant 1
    // and 500 from grave 1 make 600.25, with a quantity of 2.
    EXPECT_EQ(PipelineColumn(totals, "ExtPrice"),
              (std::vector<std::string>{"50", "600.25", "40", "10"}));
    EXPECT_EQ(PipelineColumn(totals, "Quantity"), (std::vector<std::string>{"1", "2", "1", "1"}));
    EXPECT_EQ(PipelineColumn(totals, "PaymentQty"), (std::vector<std::string>{"0", "0", "0", "0"}));
  });
  // The second field now holds payments, so its line of 40 disappears and four sales remain. The
  // payment sum is not split among the items: each of the three totals rows repeats the full 40.
  run("SALESJOURNAL&CEMOCC_ODDUDFS", [](const auto& lines, const auto& totals) {
    EXPECT_EQ(PipelineColumn(lines, "IsPayment"), (std::vector<std::string>{"N", "N", "N", "N"}));
    EXPECT_EQ(PipelineColumn(totals, "PaymentAmt"), (std::vector<std::string>{"40", "40", "40"}));
    EXPECT_EQ(PipelineColumn(totals, "PaymentDesc"),
              (std::vector<std::string>{"PYMT", "PYMT", "PYMT"}));
  });
  // SHOWPAYMENTS brings the payment back as a fifth line, and it gets its own totals row under the
  // payment description.
  run("SALESJOURNAL&CEMOCC_ODDUDFS&SHOWPAYMENTS", [](const auto& lines, const auto& totals) {
    EXPECT_EQ(lines.RecordCount(), 5u);
    EXPECT_EQ(PipelineColumn(totals, "Description"),
              (std::vector<std::string>{"Opening", "PYMT", "User Number 1", "User Number 5"}));
  });
}

TEST_F(SalesAndJournalReportsTest, CashJournalSummarisesByDeedAndByAccount) {
  ChooseFirstHalfOf2024();
  SqlProbe<TQVRptCashJournalExec> exec("/nowhere/c.rtm");
  ASSERT_TRUE(exec.AssignReportProperties());
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // The fields without an account number are gathered under the empty one: 40 from the second
  // field and 10 from the fifth make 50. The grave's 500 is missing because this journal reads
  // occupants only.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("ByAcnt"), "AccountNbr"),
            (std::vector<std::string>{"", "ACC-1", "ACC-2"}));
  EXPECT_EQ(PipelineColumn(*pipelines.Find("ByAcnt"), "Amount"),
            (std::vector<std::string>{"50", "100.25", "50"}));
  EXPECT_EQ(pipelines.Find("ByDeed")->RecordCount(), 4u);
  // The shipped journal prints the totals per account under its lines.
  const std::string printed = PrintToText("/standard/Journals/Cash Journal.rtm", false);
  EXPECT_NE(printed.find("Totals by account"), std::string::npos) << printed;
  EXPECT_TRUE(std::regex_search(printed, std::regex("ACC-1\\s+100\\.25"))) << printed;
  EXPECT_TRUE(std::regex_search(printed, std::regex("ACC-2\\s+50\\.00"))) << printed;
}

// The shipped journal keeps payments in the occupants' even fields, as the
// demo office does: the payment of 1 April is no sale.
TEST_F(SalesAndJournalReportsTest, TheShippedSalesJournalPrintsEveryLineItCounts) {
  ChooseFirstHalfOf2024();
  // This executor only supplies the expected number of lines. The printed report comes from a
  // separate run with an executor of its own.
  SqlProbe<TQVRptSalesJournalExec> exec("/nowhere/s.rtm");
  ASSERT_TRUE(exec.AssignReportProperties());
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  const std::string printed = PrintToText("/standard/Journals/Sales Journal.rtm", false);
  // Dates print in the short date format, as every report's do.
  const std::regex detail_line(
      "\\n\\s*\\d{1,2}/\\d{1,2}/\\d{4}\\s[^\\n]*\\d\\.\\d\\d[ \\t]*(?=\\n)");
  // The plain count is 5 and includes the payment, so the payment must be printed as a line even
  // though it is kept out of the sales total.
  EXPECT_EQ(CountMatches(printed, detail_line), static_cast<std::size_t>(exec.ReportRecordCount))
      << printed;
  // The sales are 100.25 + 50 + 10 from occupant 1 and 500 from grave 1, which makes 660.25. The
  // 40 of 1 April appears as payments.
  for (const char* expected : {"Oak Hill Association", "Selection:", "Date Range:",
                               "Total sales: 660.25", "Total payments: 40.00", "Page 1 of 1"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
  EXPECT_EQ(printed.find("99.00"), std::string::npos) << "a sale of 2023 was printed";
  // Under the lines, the totals per item: count and amount.
  EXPECT_NE(printed.find("Totals by item"), std::string::npos) << printed;
  EXPECT_TRUE(std::regex_search(printed, std::regex("User Number 1\\s+2\\s+600\\.25"))) << printed;
}

TEST_F(SalesAndJournalReportsTest, TheShippedSalesFiguresPrintEveryGraveItCounts) {
  SqlProbe<TQVRptSalesFinancialExec> exec("/nowhere/f.rtm");
  exec.SkipFilterForm = true;
  ASSERT_TRUE(exec.AssignReportProperties());
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // The purchase prices are 1000, 300 and 0. The grave without a deed has plan 0 and care code 0,
  // so it adds no row to the plan and care tables.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("Master"), "PurchasePriceTotal"),
            std::vector<std::string>{"1300"});
  EXPECT_EQ(PipelineColumn(*pipelines.Find("PurchasePlan"), "Name"),
            (std::vector<std::string>{"Cash", "Instalments"}));
  // Both deeds share one care code, so their fees of 50 and 25.5 end up in a single row.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("PerpetualCare"), "Amount"),
            std::vector<std::string>{"75.5"});
  EXPECT_EQ(PipelineColumn(*pipelines.Find("PerpetualCare"), "NbrOfDeeds"),
            std::vector<std::string>{"2"});

  const std::string printed =
      PrintToText("/standard/Graves/GrvReport/Grave Sales Figures.rtm", true);
  // Each grave line prints its location once, so the location prefix with its hyphen counts the
  // graves.
  EXPECT_EQ(CountMatches(printed, std::regex("OAKHILL-")),
            static_cast<std::size_t>(exec.ReportRecordCount))
      << printed;
  // In location order: 1-2 before 1-10.
  std::smatch second, tenth;
  // The match objects point into the printed text, which must stay alive and unchanged until the
  // positions are compared. The blank after "1-2" keeps the pattern from matching a longer grave
  // number.
  ASSERT_TRUE(std::regex_search(printed, second, std::regex("OAKHILL-1-2\\s"))) << printed;
  ASSERT_TRUE(std::regex_search(printed, tenth, std::regex("OAKHILL-1-10"))) << printed;
  // Sorted as plain text, "1-10" would come before "1-2". Grave 1-10 is also inserted first, so
  // neither text order nor insertion order passes.
  EXPECT_LT(second.position(), tenth.position()) << printed;
  for (const char* expected : {"Oak Hill Association", "Selection:", "Total graves: 3",
                               "Purchases 1300.00", "Care fees 75.50", "Page 1 of 1"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
}

// Totals only printed the page header's captions of the grave lines' columns
// over no grave lines.
TEST_F(SalesAndJournalReportsTest, TheShippedSalesFiguresTotalsOnlyPrintNoGraveColumnCaptions) {
  // Totals only and both are separate flags, so the second is cleared when the first is set.
  SetReportOptionsDialog([](report_options::TReportOptions& options) {
    options.DoTotalsOnly = true;
    options.DoBoth = false;
  });
  const std::string printed =
      PrintToText("/standard/Graves/GrvReport/Grave Sales Figures.rtm", true);
  EXPECT_EQ(printed.find("OAKHILL-"), std::string::npos) << printed;
  for (const char* caption : {"Location", "Status", "Purchase Price", "Care Fee"})
    EXPECT_EQ(printed.find(caption), std::string::npos) << caption << "\n" << printed;
  // The title and the sums must still print, which shows that the captions are missing from a
  // complete report and not from an empty one.
  for (const char* expected : {"Grave Sales Figures", "Purchases 1300.00", "Care fees 75.50"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
}

TEST_F(SalesAndJournalReportsTest, SalesTotalsShowTheirProgressAndStopWhereCancelled) {
  SqlProbe<TQVRptSalesFinancialExec> exec("/nowhere/f.rtm");
  exec.SkipFilterForm = true;
  ASSERT_TRUE(exec.AssignReportProperties());
  std::vector<std::tuple<std::string, int, int>> steps;
  // The callback goes on while it returns true. It is called with 0 done and continues, then with
  // 1 done and stops, which gives the two recorded steps.
  exec.OnStageProgress = [&](const std::string& caption, int done, int total) {
    steps.emplace_back(caption, done, total);
    return done < 1;  // cancelled after the first totals row
  };
  zin::reports::PipelineSet pipelines;
  // Cancelling the totals does not fail the load: the tables remain, holding what was added up so
  // far.
  ASSERT_TRUE(exec.Load(pipelines));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(std::get<0>(steps[0]), "Calculating Totals, do not disturb...");
  EXPECT_EQ(std::get<1>(steps[0]), 0);
  // The total given to the callback covers at least the three seeded graves.
  EXPECT_GE(std::get<2>(steps[0]), 3);
  // Only the first row's figures: the full run has two plans and a care fee.
  EXPECT_LT(PipelineColumn(*pipelines.Find("PurchasePlan"), "Name").size() +
                PipelineColumn(*pipelines.Find("PerpetualCare"), "Name").size(),
            3u);
}

// The census and the sales figures share the report options' destinations.
template <class Exec>
void ExpectDestinationsOfReportOptions() {
  struct Case {
    bool to_printer, to_pdf;
    bool skip_preview, pdf;
  };
  // Choosing the printer skips the preview, choosing the PDF writes it and still shows the report,
  // and choosing neither leaves both flags off.
  const std::vector<Case> cases = {
      {false, false, false, false}, {true, false, true, false}, {false, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.to_printer) + std::to_string(c.to_pdf));
    SetReportOptionsDialog([&](report_options::TReportOptions& options) {
      options.ToPrinter = c.to_printer;
      options.ToPDF = c.to_pdf;
    });
    SqlProbe<Exec> exec("/nowhere/f.rtm");
    exec.SkipFilterForm = true;
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // The flags are read after both the properties and the load steps have run, as they would
    // stand when the report is handed on.
    EXPECT_EQ(exec.SkipPreview, c.skip_preview);
    EXPECT_EQ(exec.WritesPdfAndShows(), c.pdf);
  }
}

TEST_F(SalesAndJournalReportsTest, SalesFiguresAndCensusGoWhereTheReportOptionsSay) {
  {
    // The trace lasts only to the end of its block, so a failure names just the executor being
    // checked.
    SCOPED_TRACE("sales figures");
    ExpectDestinationsOfReportOptions<TQVRptSalesFinancialExec>();
  }
  {
    SCOPED_TRACE("census");
    ExpectDestinationsOfReportOptions<TQVRptCensusExec>();
  }
}

TEST_F(SalesAndJournalReportsTest, GravesFollowLocationOrderWhenTheDialogOrdersByLocation) {
  // The ending "UnP" is dropped from the level fields in either case, while other fields, spacing
  // and "desc" stay as they were. The plain level columns hold numbers padded with zeros, so
  // sorting them as text puts 2 before 10.
  EXPECT_EQ(LocationOrderFields("Level1UnP, Level2UnP, Level3UnP, Level4UnP, Level5UnP desc"),
            "Level1, Level2, Level3, Level4, Level5 desc");
  EXPECT_EQ(LocationOrderFields("statusname , level2unp"), "statusname , level2");
  TQVRptCemPlotExec::SetGravesDialog([](const TGraveInputOptions&, TGraveOutputOptions& output) {
    output.OrderFields = "Level1UnP, Level2UnP, Level3UnP, Level4UnP, Level5UnP";
    return true;
  });
  SqlProbe<TQVRptCemPlotExec> exec("/nowhere/g.rtm");
  ASSERT_TRUE(exec.AssignReportProperties());
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  EXPECT_EQ(PipelineColumn(*pipelines.Find("TextPipeline"), "LOCATION"),
            (std::vector<std::string>{"OAKHILL-1-1", "OAKHILL-1-2", "OAKHILL-1-10"}));
}

TEST_F(SalesAndJournalReportsTest, GravesByOwnerListsEachOwnersGravesInTheNameRange) {
  // The dialog's lambda refers to both variables, so the test can read what the dialog was given
  // and change its answer between runs.
  TGraveInputOptions seen;
  std::string last_begin;
  TQVRptCemPlotExec::SetGravesDialog(
      [&](const TGraveInputOptions& input, TGraveOutputOptions& output) {
        seen = input;
        output.OrderFields = "LAST_NAME, FIRST_NAME,";
        if (!last_begin.empty()) output.FilterList.Add("EDTBEGLASTNAME=" + last_begin);
        return true;
      });
  // Pairs each owner's name with a location, one text per row. It returns a value, so it uses
  // EXPECT_TRUE, because the ASSERT macros work only in functions that return nothing.
  auto owners_and_graves = [](SqlProbe<TQVRptCemPlotByOwnerExec>& exec) {
    zin::reports::PipelineSet pipelines;
    EXPECT_TRUE(exec.Load(pipelines));
    std::vector<std::string> rows;
    const auto& table = *pipelines.Find("TextPipeline");
    const auto names = PipelineColumn(table, "LAST_NAME");
    const auto places = PipelineColumn(table, "LOCATION");
    for (std::size_t i = 0; i < names.size(); ++i) rows.push_back(names[i] + " " + places[i]);
    EXPECT_EQ(static_cast<int>(rows.size()), exec.ReportRecordCount);
    return rows;
  };
  SqlProbe<TQVRptCemPlotByOwnerExec> all("/nowhere/o.rtm");
  ASSERT_TRUE(all.AssignReportProperties());
  // The executor tells the dialog to offer the owner order first, and it appends the five levels
  // to the order the dialog returns. Graves of one owner therefore follow their location.
  EXPECT_EQ(seen.DefaultOrderBy, "OWNER");
  EXPECT_EQ(all.OrderFields, "LAST_NAME, FIRST_NAME,Level1, Level2, Level3, Level4, Level5");
  // Grave 1-1 appears twice because its deed has two owners. Abbot comes first although Zeller was
  // entered earlier, and grave 1-10 is absent because no deed links it to an owner.
  EXPECT_EQ(
      owners_and_graves(all),
      (std::vector<std::string>{"Abbot OAKHILL-1-1", "Abbot OAKHILL-1-2", "Zeller OAKHILL-1-1"}));

  // The bound is in lower case while the stored names begin with capitals. Zeller is kept only
  // because case is ignored: compared by character code, "Z" comes before "b".
  last_begin = "b";
  SqlProbe<TQVRptCemPlotByOwnerExec> from_b("/nowhere/o.rtm");
  ASSERT_TRUE(from_b.AssignReportProperties());
  EXPECT_EQ(owners_and_graves(from_b), std::vector<std::string>{"Zeller OAKHILL-1-1"});

  // It needs its dialog: without it nothing runs.
  SqlProbe<TQVRptCemPlotByOwnerExec> skipped("/nowhere/o.rtm");
  skipped.SkipFilterForm = true;
  EXPECT_FALSE(skipped.AssignReportProperties());
}

}  // namespace
}  // namespace cem::reports
