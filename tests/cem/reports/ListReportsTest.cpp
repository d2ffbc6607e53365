// The reports that list a table without a dialog, over a real database: the
// SQL they build, the rows and counts they read, their pipeline names, and
// shipped templates printed to PDF.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <QProcess>
#include <QString>

#include "cem/reports/QVRptCodeTableExecUnit.h"
#include "cem/reports/ReportTestSupport.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ReportTable.h"
#include "rtl/SysUtils.h"

namespace cem::reports {
namespace {

using namespace cem::reports::testing;

// Opens the protected load for the test.
template <class Exec>
class ListLoadProbe : public Exec {
 public:
  using Exec::Exec;
  // The "this->" is required: Exec is a template parameter, so the compiler would not look up an
  // unqualified LoadReportData in the base class.
  bool Load(zin::reports::PipelineSet& pipelines) { return this->LoadReportData(pipelines); }
};

// Adds funeral homes and employees to the lookup store's database. Both pairs are inserted against
// their name order, so a list that comes out by name has really been sorted. The tests that print
// install a viewer and register executors by name, and undo both before they end.
class ListReportsTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The second funeral home has an empty city, state and zip for the blank city line, and the
    // first employee carries a social security number that the staff list must leave out. The rows
    // go in before the store opens.
    Database().RunSql(
        "update QV_OPTIONS set ORGANIZATION_NAME = 'Oak Hill Association';"
        "insert into CEMFNRL (FUNERALHOMECODE, NAME, CITY, STATEPROV, ZIPCODE) "
        "values (1, 'Brook Funeral Home', 'Dover', 'DE', '19901');"
        "insert into CEMFNRL (FUNERALHOMECODE, NAME, CITY, STATEPROV, ZIPCODE) "
        "values (2, 'Alder Chapel', '', '', '');"
        "insert into CEMEMPLY (EMPNBR, EMPLNAME, EMPFNAME, SOCSECNBR) "
        "values (1, 'Zeller', 'Anna', '123-45-6789');"
        "insert into CEMEMPLY (EMPNBR, EMPLNAME, EMPFNAME) values (2, 'Abbot', 'Carl');");
    OpenStore();
  }
};

TEST_F(ListReportsTest, EveryCodeListReadsAsManyRowsAsItCounts) {
  // Runs over the whole table of code lists, so a report added to CodeListReports() is covered
  // without a change here. SCOPED_TRACE names the report that fails.
  for (const TQVRptCodeListDef& def : CodeListReports()) {
    SCOPED_TRACE(def.ExecutorClass);
    // No template exists at this path; loading the data has to work without one.
    ListLoadProbe<TQVRptCodeListExec> exec(def, "/nowhere/list.rtm");
    EXPECT_FALSE(exec.EnableAutoSearch);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // The count comes from a query separate from the one that fills the table. A condition present
    // in just one of the two would make the figures differ.
    EXPECT_EQ(static_cast<std::size_t>(exec.ReportRecordCount), exec.ReportTable().RecordCount());
    EXPECT_NE(pipelines.Find(def.UserName), nullptr);
  }
}

TEST_F(ListReportsTest, BuildsItsSelectAndCountFromTheTableRow) {
  // Returns a copy of the definition. An unknown name gives an empty definition, so the SQL
  // comparisons below fail with readable text.
  auto def_of = [](const std::string& name) {
    for (const TQVRptCodeListDef& def : CodeListReports())
      if (def.ExecutorClass == name) return def;
    return TQVRptCodeListDef{};
  };
  const TQVRptCodeListExec types(def_of("TQVRptCEMSTypeExec"), "/nowhere/list.rtm");
  // The condition on code 0 must appear in both the select and the count, while the order belongs
  // to the select alone.
  EXPECT_EQ(types.QuerySQL,
            "select SiteTypeCode, SiteTypeName, SiteTypeDesc, SiteTypeName_Upper, LastEditDate, "
            "LastEditUser from CEMSType WHERE SiteTypeCode <> 0 order by SiteTypeName_Upper");
  EXPECT_EQ(types.RecordCountQuerySQL, "select count(*) from CEMSType WHERE SiteTypeCode <> 0");
  const TQVRptCodeListExec causes(def_of("TQVRptQVCauseofDeathExec"), "/nowhere/list.rtm");
  // A definition with "*" and no condition leaves the WHERE out altogether.
  EXPECT_EQ(causes.QuerySQL, "select * from qv_cause_of_death_codes order by cause_of_death_upper");
  EXPECT_EQ(causes.RecordCountQuerySQL, "select count(*) from qv_cause_of_death_codes");
  const TQVRptCodeListExec relationships(def_of("TQVRptRelationshipsExec"), "/nowhere/list.rtm");
  // This table's key is text, so its excluded code is compared with '' and not with 0.
  EXPECT_NE(relationships.QuerySQL.find("WHERE relationship_code <> '' order by"),
            std::string::npos);
}

// The select list of every code-table report, in the report's order and
// spelling: the lists come from the table files, and the reports' SQL must not
// change with them.
TEST(ListReportColumnsTest, EveryCodeListSelectsItsColumnsInItsOrderAndSpelling) {
  // One expected row: the executor's class name and its select list as a single string.
  struct Case {
    std::string_view executor, columns;
  };
  // The rows stand in the order of CodeListReports(), because the two are compared position by
  // position. Aliases matter as much as columns: CEMStat, for instance, selects StatusDesc a
  // second time as CvTypeDescription.
  constexpr Case kCases[] = {
      {"TQVRptCEMSTypeExec",
       "SiteTypeCode, SiteTypeName, SiteTypeDesc, SiteTypeName_Upper, LastEditDate, LastEditUser"},
      {"TQVRptCEMMemCoExec",
       "MemCompanyCode, Name, Address1, Address2, City, StateProv, Zipcode, Contactname, "
       "Position1, PhoneNbr, Extension, Faxnbr, Comments, Name_Upper, LastEditDate, LastEditUser"},
      {"TQVRptCEMSalesExec",
       "SalesAgentCode, SalesAgentName, SalesAgentNotes, SalesAgentName_Upper, LastEditDate, "
       "LastEditUser"},
      {"TQVRptCEMPPlanExec",
       "PurchasePlanCode, PurchasePlanName, PurchasePlanPrice, PurchasePlanDescription, "
       "PurchasePlanName_Upper, LastEditDate, LastEditUser"},
      {"TQVRptCEMPCareExec",
       "PerpetualCareCode, PerpetualCareName, PERPETUALCAREAFEE as PerpetualCareFee, "
       "PerpetualCareDescription as PerpetualCareDesc, PerpetualCareName_Upper, LastEditDate, "
       "LastEditUser"},
      {"TQVRptCEMMTypeExec",
       "MemTypeCode, MemTypeName, MemTypeDesc, MemTypeName_Upper, LastEditDate, LastEditUser"},
      {"TQVRptRelationshipsExec", "relationship_code as relationshipcode, RELATIONSHIP_CODE_UPPER"},
      {"TQVRptCEMBrltpExec", "*"},
      {"TQVRptCEMCvTpExec",
       "CvTypeCode, CvTypeName, CvTypeDesc as CvTypeDescription, CvTypeName_Upper, LastEditDate, "
       "LastEditUser"},
      {"TQVRptCEMEthbgExec", "*"},
      {"TQVRptCEMFaithExec",
       "FaithEstCode, Name, Address1, Address2, City, StateProv, ZipCode, DateEstablished, "
       "DateEstablishedEst, Faith, ContactName, Position1, PhoneNbr, Extension, FaxNbr, "
       "Comments, Name_Upper, LastEditDate, LastEditUser"},
      {"TQVRptCEMFnrlExec",
       "FuneralHomeCode, Name, Address1, Address2, City, StateProv, ZipCode, ContactName, "
       "Position1, PhoneNbr, Extension, FaxNbr, Comments, Name_Upper, LastEditDate, "
       "LastEditUser"},
      {"TQVRptCEMStatExec",
       "StatusCode, StatusName, StatusDesc, StatusDesc as CvTypeDescription, StatusName_Upper, "
       "LastEditDate, LastEditUser, Selected_For_Export_Yn, GIS_Export_Color"},
      {"TQVRptRolesExec",
       "Role_ID, Role_Name, Active_Yn, System_Yn, LastEditDate, LastEditUser, Role_Name_Upper"},
      {"TQVRptQVServiceItemsExec", "*"},
      {"TQVRptQVCauseofDeathExec", "*"},
  };
  const std::vector<TQVRptCodeListDef>& defs = CodeListReports();
  // Has to stop the test on a mismatch, since the loop uses one index for both tables.
  ASSERT_EQ(defs.size(), std::size(kCases));
  for (std::size_t i = 0; i < defs.size(); ++i) {
    SCOPED_TRACE(kCases[i].executor);
    // Comparing the class name first makes a shifted order visible as such, apart from a changed
    // column list.
    EXPECT_EQ(defs[i].ExecutorClass, kCases[i].executor);
    // An exact text comparison: a different letter case or spacing fails it, even where the
    // database would accept both.
    EXPECT_EQ(defs[i].Columns, kCases[i].columns);
  }
}

TEST_F(ListReportsTest, TheCityLineJoinsCityStateAndZipAndStaysBlankWithoutThem) {
  for (const TQVRptCodeListDef& def : CodeListReports()) {
    if (def.ExecutorClass != "TQVRptCEMFnrlExec") continue;
    ListLoadProbe<TQVRptCodeListExec> exec(def, "/nowhere/list.rtm");
    zin::reports::PipelineSet pipelines;
    // Stops before the Find results below are dereferenced.
    ASSERT_TRUE(exec.Load(pipelines));
    // In name order, whatever order the table gave.
    EXPECT_EQ(PipelineColumn(*pipelines.Find("TextPipeline"), "NAME"),
              (std::vector<std::string>{"Alder Chapel", "Brook Funeral Home"}));
    // The first row belongs to Alder Chapel, whose three parts are empty: no lone comma or blank
    // may remain. The second joins "Dover", "DE" and "19901" with a comma after the city and a
    // space before the zip.
    EXPECT_EQ(PipelineColumn(*pipelines.Find("TextPipeline"), "CITYSTZIP"),
              (std::vector<std::string>{"", "Dover, DE 19901"}));
  }
}

TEST_F(ListReportsTest, RolesKeepTheirComponentAndTakeTheirUserNameWhenLoaded) {
  for (const TQVRptCodeListDef& def : CodeListReports()) {
    if (def.ExecutorClass != "TQVRptRolesExec") continue;
    ListLoadProbe<TQVRptCodeListExec> exec(def, "/nowhere/list.rtm");
    // Component name and user name differ here until the load: ppDBReport stays the component, and
    // DBREPORT is the user name that the load replaces.
    EXPECT_EQ(exec.ReportPipelineName(), "ppDBReport");
    EXPECT_EQ(exec.ReportUserName(), "DBREPORT");
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // The order of the checks matters, as the new user name is expected after Load and not before
    // it.
    EXPECT_EQ(exec.ReportUserName(), "Roles");
  }
}

TEST_F(ListReportsTest, EmployeesListTheRealStaffInNameOrderAndAlwaysPreview) {
  ListLoadProbe<TQVRptCEMEmplyExec> exec("/nowhere/employees.rtm");
  // Set on purpose so that the check after the load can see it being switched off.
  exec.SkipPreview = true;
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  EXPECT_FALSE(exec.SkipPreview);
  EXPECT_EQ(exec.ReportRecordCount, 2);
  const zin::reports::DataPipeline& rows = *pipelines.Find("TextPipeline");
  // SORTNAME is built as last name, comma, first name. Zeller was inserted first, so the order
  // shows the sort.
  EXPECT_EQ(PipelineColumn(rows, "SORTNAME"),
            (std::vector<std::string>{"Abbot, Carl", "Zeller, Anna"}));
  // A staff list must not carry social security numbers.
  EXPECT_FALSE(rows.FieldIndex("SOCSECNBR").has_value());
}

TEST_F(ListReportsTest, OrphansAndDuplicatesReadTheirProcedures) {
  // Graves 1 and 2 share number 7 in OAK, 3 and 4 share 8 in OAK, and 5 and 6 share 7 in ELM.
  // Hale, Quill and Ward own those numbers. Moss has number 9, which no grave carries, and is
  // therefore the orphan.
  Database().RunSql(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID) "
      "values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', "
      "'0000000000000', 7, 1);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID) "
      "values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', "
      "'0000000000000', 7, 2);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME) "
      "values ('OAK', 7, 0, 1, 'Hale', 'Ruth');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME) "
      "values ('OAK', 9, 0, 2, 'Moss', 'Ida');"
      // A second pair, sorted before the first.
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID) "
      "values ('OAK', 'OAKHILL', '0000000000000', '0000000000001', '0000000000000', "
      "'0000000000000', 8, 3);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID) "
      "values ('OAK', 'OAKHILL', '0000000000000', '0000000000002', '0000000000000', "
      "'0000000000000', 8, 4);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME) "
      "values ('OAK', 8, 0, 3, 'Quill', 'Otto');"
      // A third pair in another cemetery, under the first pair's number.
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID) "
      "values ('ELM', 'ELMGROVE', '0000000000001', '0000000000001', '0000000000000', "
      "'0000000000000', 7, 5);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID) "
      "values ('ELM', 'ELMGROVE', '0000000000001', '0000000000002', '0000000000000', "
      "'0000000000000', 7, 6);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME) "
      "values ('ELM', 7, 0, 4, 'Ward', 'Vera');");
  {
    ListLoadProbe<TQVRptCemOccOrphanedRecordsExec> exec("/nowhere/orphans.rtm");
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    ASSERT_NE(pipelines.Find("CemOccOrphaned"), nullptr);
    EXPECT_EQ(PipelineColumn(*pipelines.Find("CemOccOrphaned"), "OCCLNAME"),
              std::vector<std::string>{"Moss"});
  }
  {
    ListLoadProbe<TQVRptCemPlotOccDupsExec> exec("/nowhere/dups.rtm");
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    ASSERT_NE(pipelines.Find("CemPlotOccDups"), nullptr);
    // ELM sorts before OAK, and within OAK section 0 comes before section 1. That gives Ward's
    // pair with 7, Quill's with 8 and Hale's with 7. The two pairs numbered 7 stay apart because
    // they belong to different cemeteries.
    EXPECT_EQ(PipelineColumn(*pipelines.Find("CemPlotOccDups"), "OCCIDNBR"),
              (std::vector<std::string>{"7", "7", "8", "8", "7", "7"}));
  }
  // Each grave prints the occupants of its own number, in the laid-out
  // rows and in the PDF.
  RegisterListReportExecutors();
  std::vector<std::vector<std::string>> rows;
  const std::string pdf = Database().Folder() + "/dups.pdf";
  // The viewer takes the finished layout in place of a preview window. It captures rows and pdf by
  // reference, so the previous viewer must be put back while both still exist.
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        // Taken from the same layout as the PDF, so the table rows and the printed text can be
        // checked against one run.
        rows = zin::reports::DetailTable(*report.report, report, true).rows;
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Occupants/Graves Sharing an Occupant Number.rtm",
            "VIEW", nullptr, false, true);
  SetReportViewer(previous);
  RegisterReportExecutor("TQVRptCemPlotOccDupsExec", nullptr);
  // One entry per grave in the order of the procedure's rows, hence each name twice.
  const char* const occupants[] = {"Ward Vera",  "Ward Vera", "Quill Otto",
                                   "Quill Otto", "Hale Ruth", "Hale Ruth"};
  // Stops on a mismatch because the loop indexes occupants by row.
  ASSERT_EQ(rows.size(), std::size(occupants));
  for (std::size_t grave = 0; grave < rows.size(); ++grave) {
    std::string printed;
    // The separator keeps neighbouring cells apart: a name has to stand inside one cell and cannot
    // be pieced together from the end of one and the start of the next.
    for (const std::string& cell : rows[grave]) printed += cell + "|";
    EXPECT_NE(printed.find(occupants[grave]), std::string::npos) << grave << ": " << printed;
  }
  // A printed line names its cemetery, then its own occupant number, then
  // the occupant of that number in that cemetery.
  struct PrintedGrave {
    const char* cemetery;
    // Written with a blank on either side, so that " 7 " does not match the 7 inside a longer
    // number such as 17.
    const char* number;
    const char* occupant;
  };
  // The number 7 appears under two cemeteries; a lookup by number alone could print Hale on Ward's
  // graves or the other way round.
  const PrintedGrave owners[] = {
      {"ELM", " 7 ", "Ward Vera"}, {"OAK", " 8 ", "Quill Otto"}, {"OAK", " 7 ", "Hale Ruth"}};
  const std::string text = testing::PdfText(pdf);
  for (const PrintedGrave& owner : owners) {
    SCOPED_TRACE(owner.occupant);
    // Two graves share the number, so the occupant is printed twice.
    EXPECT_EQ(testing::CountOf(text, owner.occupant), 2) << text;
    std::size_t at = 0;
    while ((at = text.find(owner.occupant, at)) != std::string::npos) {
      // The line starts after the preceding line break, or at 0 when the name is on the first line
      // of the text.
      const std::size_t begin =
          text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
      // Holds just the part left of the name, so the number found below is known to stand before
      // the occupant.
      const std::string line = text.substr(begin, at - begin);
      // rfind with position 0 can match at the start only, which makes this a "starts with" test.
      EXPECT_EQ(line.rfind(owner.cemetery, 0), 0u) << line;
      EXPECT_NE(line.find(owner.number), std::string::npos) << line;
      // Moves past the hit; without it find would return the same position forever.
      at += 1;
    }
  }
}

TEST_F(ListReportsTest, ShippedListTemplatesPrintTheirRowsToPdf) {
  QProcess probe;
  // Run once up front so that a missing pdftotext is reported by name before any report is
  // printed.
  probe.start("pdftotext", {"-v"});
  ASSERT_TRUE(probe.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
  RegisterListReportExecutors();
  struct Case {
    // Path below the template directory, with its leading slash, since it is appended directly to
    // ZIN_REPORT_TEMPLATES_DIR.
    std::string file;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"/standard/Setup/Funeral Homes.rtm",
       {"Oak Hill Association", "Funeral Homes", "Alder Chapel", "Dover, DE 19901", "Page 1 of 1"}},
      {"/standard/Setup/Employees.rtm", {"Employees", "Abbot, Carl", "Zeller, Anna"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Both cases write to the same file, and the second replaces the first.
    const std::string pdf = Database().Folder() + "/list.pdf";
    // Counts viewer calls. Without the check for exactly one, a second report that never reached
    // the viewer would be judged by the PDF left from the first.
    int views = 0;
    const ReportViewer previous =
        SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
          ++views;
          zin::reports::WritePdf(report, QString::fromStdString(pdf));
        });
    RunReport(ZIN_REPORT_TEMPLATES_DIR + c.file, "VIEW", nullptr, false, true);
    // Restored before the assertion, because a failing ASSERT leaves the function and the lambda
    // refers to variables of this loop pass.
    SetReportViewer(previous);
    ASSERT_EQ(views, 1);
    const std::string printed = PdfText(pdf);
    for (const std::string& expected : c.expected)
      EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
    // Anna Zeller's number from SetUp; it must not reach the page through either template.
    EXPECT_EQ(printed.find("123-45-6789"), std::string::npos);
  }
  // Replaces the registrations with null, by the definitions' class names for the code lists and
  // by name for the three reports outside that table.
  for (const TQVRptCodeListDef& def : CodeListReports())
    RegisterReportExecutor(def.ExecutorClass, nullptr);
  for (const char* name :
       {"TQVRptCEMEmplyExec", "TQVRptCemOccOrphanedRecordsExec", "TQVRptCemPlotOccDupsExec"})
    RegisterReportExecutor(name, nullptr);
}

}  // namespace
}  // namespace cem::reports
