// The executor base: the row and count SQL, packets, cancel, the order index,
// the count-only flag, the organisation row and the report messages, over a
// real database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "cem/reports/ReportTestSupport.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ddl/ZinRowQuery.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"

namespace cem::reports {
namespace {

using namespace cem::reports::testing;

// Reads the grave procedure with the base's parameters.
class BaseTestExecutor : public TQVRptMainCommonExec {
 public:
  explicit BaseTestExecutor(const std::string& file = "/nowhere/graves.rtm")
      : TQVRptMainCommonExec(file, "TextPipeline", "ppTextPipeline") {
    // The base puts the names with colons into the call as parameters and takes CountColumn for
    // the count statement. OrderFields sets the order of the copied rows, and leaving it empty
    // makes the load fail.
    ProcedureName = "qv_rpt_cemplot_exec";
    ParameterList = ":CountOnlyYn, :WhereSQL, :JoinSQL";
    CountColumn = "NbrofRecords";
    OrderFields = "Level1, Level2 desc";
  }
  std::string Where;
  std::vector<std::string> counts_seen;

  // Runs once before the count and once before the rows, so counts_seen shows the flag in the
  // order the base sets it. The parameter names are given in lower case though ParameterList
  // writes them in mixed case.
  void AssignReportParameters() override {
    TQVRptMainCommonExec::AssignReportParameters();
    counts_seen.push_back(CountOnlyYn);
    zin::RowQuery& query = *qryReport();
    query.SetParamText("countonlyyn", CountOnlyYn);
    query.SetParamText("wheresql", Where);
    query.SetParamText("joinsql", "");
  }
  bool Load(zin::reports::PipelineSet& pipelines) { return LoadReportData(pipelines); }
};

class ReportExecutorBaseTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    std::string sql;
    for (const char* l2 : {"0000000000001", "0000000000002", "0000000000003"})
      sql += std::string("insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) ") +
             "values ('OAK', 'OAKHILL', '" + l2 +
             "', '0000000000001', '0000000000000', '0000000000000');";
    sql += "update QV_OPTIONS set ORGANIZATION_NAME = 'Oak Hill Association';";
    Database().RunSql(sql);
    OpenStore();
  }
};

TEST(ReportPacketSizeTest, AboutTwoHundredStepsWhateverTheCount) {
  // The size is the count divided by 200, rounded, and at least 1. Halves go to the even
  // neighbour: 300 gives 1.5 and so 2, 500 gives 2.5 and also 2, 700 gives 3.5 and so 4. 100 gives
  // 0.5, which rounds to 0 and is lifted to 1, as is an empty report.
  const std::vector<std::pair<int, int>> cases = {{150, 1}, {100, 1}, {300, 2}, {1000, 5},
                                                  {0, 1},   {500, 2}, {700, 4}};
  for (const auto& [rows, size] : cases)
    EXPECT_EQ(TZinMainCommonExec::PacketSizeFor(rows), size) << rows << " rows";
}

TEST_F(ReportExecutorBaseTest, CountsAndCopiesTheProcedureRowsInIndexOrder) {
  std::vector<std::string> traced;
  const zin::TraceSink previous =
      zin::SetTraceSink([&](int, std::string_view text) { traced.emplace_back(text); });
  BaseTestExecutor exec;
  int steps = 0;
  exec.OnProgress = [&](int, int) { return ++steps > 0; };
  zin::reports::PipelineSet pipelines;
  const bool loaded = exec.Load(pipelines);
  // Put back before the first assertion, since the sink writes into a local vector and an ASSERT
  // that fails leaves the test at once.
  zin::SetTraceSink(previous);

  EXPECT_TRUE(loaded);
  EXPECT_EQ(exec.ReportRecordCount, 3);
  EXPECT_FALSE(exec.IsEmpty());
  EXPECT_GE(steps, 3);
  const auto* rows = pipelines.Find("TextPipeline");
  ASSERT_NE(rows, nullptr);
  // Level1 is the same for all three, so Level2 desc decides, and LEVEL2UNP shows the values
  // without their leading zeros.
  EXPECT_EQ(PipelineColumn(*rows, "LEVEL2UNP"), (std::vector<std::string>{"3", "2", "1"}));
  // The count ran with "y", the rows with "n", and the flag is back to "n".
  EXPECT_EQ(exec.counts_seen, (std::vector<std::string>{"y", "n"}));
  EXPECT_EQ(exec.CountOnlyYn, "n");
  EXPECT_NE(std::find(traced.begin(), traced.end(),
                      "RecCountSQL = Select NbrofRecords from qv_rpt_cemplot_exec('y', '', '')"),
            traced.end());
  EXPECT_NE(std::find(traced.begin(), traced.end(),
                      "AddSQL = Select * from qv_rpt_cemplot_exec('n', '', '')"),
            traced.end());
  ASSERT_NE(pipelines.Find("QVCHTOptions"), nullptr);
  EXPECT_EQ(PipelineColumn(*pipelines.Find("QVCHTOptions"), "OrganizationName"),
            std::vector<std::string>{"Oak Hill Association"});
  EXPECT_EQ(pipelines.Find("ReportMessages"), nullptr);
}

TEST_F(ReportExecutorBaseTest, TracedStatementsWriteTextParametersAsLiteralsThatRun) {
  std::vector<std::string> traced;
  const zin::TraceSink previous = zin::SetTraceSink([&](int, std::string_view text) {
    if (text.substr(0, 9) == "AddSQL = ") traced.emplace_back(text.substr(9));
  });
  BaseTestExecutor exec;
  exec.Where = "cemplot.Level2 = '0000000000002'";
  zin::reports::PipelineSet pipelines;
  const bool loaded = exec.Load(pipelines);
  zin::SetTraceSink(previous);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(traced.size(), 1u);
  // Each quote inside the value is doubled, so the three at its end are one doubled quote and the
  // one that closes the literal.
  EXPECT_EQ(traced[0],
            "Select * from qv_rpt_cemplot_exec('n', 'cemplot.Level2 = ''0000000000002''', '')");
  // The line, pasted as it is, reads the same grave.
  EXPECT_EQ(testsupport::ScalarOn(DatabasePath(), "select count(*) from (" + traced[0] + ")"), 1);
}

TEST_F(ReportExecutorBaseTest, NoRowsLeaveTheReportEmptyAndCancelStopsTheLoad) {
  BaseTestExecutor empty;
  empty.Where = "cemplot.LEVEL1 = 'NONE'";
  zin::reports::PipelineSet pipelines;
  // No rows is a finished load, not a failed one: the result is true, and only IsEmpty() and the
  // count tell.
  EXPECT_TRUE(empty.Load(pipelines));
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.ReportRecordCount, 0);

  BaseTestExecutor cancelled;
  // Goes on while nothing has been copied and stops once a row is reported, so the load returns
  // false with fewer than three rows in the table.
  cancelled.OnProgress = [](int copied, int) { return copied < 1; };
  zin::reports::PipelineSet more;
  EXPECT_FALSE(cancelled.Load(more));
  EXPECT_FALSE(cancelled.ReportFinished);
  EXPECT_LT(cancelled.ReportTable().RecordCount(), 3u);
}

TEST_F(ReportExecutorBaseTest, SqlFormsFollowTheDataSourceFields) {
  BaseTestExecutor exec;
  // With no parameters the procedure name serves as a plain table in the count, and QuerySQL
  // replaces the row statement, which is why two columns come back. It selects both columns that
  // OrderFields names.
  exec.ParameterList = "";
  exec.ProcedureName = "cemplot";
  exec.CountColumn = "count(*)";
  exec.QuerySQL = "select LEVEL1, LEVEL2 from cemplot";
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  EXPECT_EQ(exec.ReportRecordCount, 3);
  EXPECT_EQ(exec.ReportTable().FieldNames().size(), 2u);

  // rdb$database is Firebird's system table of one row, so the answer is 42 whatever the graves;
  // this statement goes before the count built from the name and column.
  exec.RecordCountQuerySQL = "select 42 from rdb$database";
  exec.BuildReportSQL();
  EXPECT_EQ(exec.ReportRecordCount, 42);
}

TEST_F(ReportExecutorBaseTest, FailuresKeepTheirMeaning) {
  BaseTestExecutor no_order;
  no_order.OrderFields = "";
  zin::reports::PipelineSet pipelines;
  try {
    no_order.Load(pipelines);
    FAIL() << "loaded without an order";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "No FOrderFields for unit: TQVRptMainCommonExec");
  }

  BaseTestExecutor bad_where;
  bad_where.Where = "no_such_column = 1";
  std::vector<bool> counting;
  bad_where.OnCounting = [&](bool on) { counting.push_back(on); };
  EXPECT_ANY_THROW(bad_where.Load(pipelines));
  // The count runs first and is what fails, yet the listener still gets its closing false and the
  // flag goes back to n, so a failed run leaves neither switched on.
  EXPECT_EQ(counting, (std::vector<bool>{true, false}));
  EXPECT_EQ(bad_where.CountOnlyYn, "n");
}

TEST_F(ReportExecutorBaseTest, ReportMessagesShowOnlyWhenTheTemplateHasSome) {
  Database().RunSql(
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME) values (5, "
      "'/custom/graves/deed.rtm');"
      "insert into SY_RPT_MSG_DETAILS (MESSAGE_ID, REPORT_ID, MESSAGE_TYPE, MESSAGE_DESC) "
      "values (1, 5, 'Footer', 'Thank you');"
      "insert into SY_RPT_MSG_DETAILS (MESSAGE_ID, REPORT_ID, MESSAGE_TYPE, MESSAGE_DESC) "
      "values (2, 5, 'Body', 'Dear owner');"
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME) values (6, "
      "'/custom/graves/bare.rtm');");
  // The stored name is deed.rtm, so case does not count in finding the report.
  BaseTestExecutor with_messages("/custom/graves/Deed.rtm");
  zin::reports::TZINRtmTable& messages =
      with_messages.BaseDetailObjects().TableByUserName("ReportMessages");
  EXPECT_TRUE(messages.Visible);
  // Each message type becomes a column. Footer has the lower MESSAGE_ID and still comes second, so
  // the columns do not follow the ids.
  EXPECT_EQ(messages.Data().FieldNames(), (std::vector<std::string>{"Body", "Footer"}));
  EXPECT_EQ(PipelineColumn(messages.Data(), "Footer"),
            std::vector<std::string>{"\r\nThank you\r\n\r\n"});

  BaseTestExecutor without("/custom/graves/bare.rtm");
  EXPECT_FALSE(without.BaseDetailObjects().TableByUserName("ReportMessages").Visible);
  // A template with no row of its own still gets a table, with the single column NoMsgs.
  BaseTestExecutor unknown("/custom/graves/none.rtm");
  EXPECT_EQ(unknown.BaseDetailObjects().TableByUserName("ReportMessages").Data().FieldNames(),
            std::vector<std::string>{"NoMsgs"});
}

}  // namespace
}  // namespace cem::reports
