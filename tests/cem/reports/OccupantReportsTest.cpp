// The occupants report and the cemetery setup report over a real database:
// the procedure SQL they build from criteria, option words and filter
// lines, the dialog steps, the burial totals and the shipped templates
// printed to PDF.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QString>

#include "cem/reports/QVRptCemCfExecUnit.h"
#include "cem/reports/QVRptCemOccExecUnit.h"
#include "cem/reports/ReportTestSupport.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ddl/ZinRowQuery.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ZinReportFilters.h"
#include "rtl/SysUtils.h"

namespace cem::reports {
namespace {

using namespace cem::reports::testing;

// Records the SQL each parameter step saw and opens the protected load.
template <class Exec>
class OccProbe : public Exec {
 public:
  using Exec::Exec;
  // Gains one entry per parameter step, in the order the steps ran, so a load that counts first
  // and then reads leaves two.
  std::vector<std::string> sql_seen;
  // Notes the SQL before handing over to the real step, so the text is seen as it stood when the
  // parameters were about to be assigned. The trailing white space is cut to let the tests compare
  // plain one-line strings.
  void AssignReportParameters() override {
    sql_seen.push_back(rtl::TrimRight(this->qryReport()->SQL()));
    Exec::AssignReportParameters();
  }
  bool Load(zin::reports::PipelineSet& pipelines) { return this->LoadReportData(pipelines); }
};

// Builds one insert for an occupant of OAK with the first name Ann and grave 1 at the third level.
// The extra columns and values are appended as they stand, so both must begin with a comma and
// agree in number, as in ", BURIALTYPECODE" with ", 3". The name and section go between quotes
// unescaped and must not contain an apostrophe.
std::string OccOccupantInsert(int id, int idnbr, const std::string& last, const std::string& level2,
                              const std::string& extra_columns, const std::string& extra_values) {
  return "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, "
         "CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN, CEMOCCLEVEL3_DN" +
         extra_columns + ") values ('OAK', " + std::to_string(idnbr) + ", 0, " +
         std::to_string(id) + ", '" + last + "', 'Ann', 'OAKHILL', '" + level2 +
         "', '0000000000001'" + extra_values + ");";
}

// Fixture with three cemeteries, three occupants and their notes. The dialogs and the
// secured-notes check are static hooks shared by the whole process, so SetUp replaces them and
// TearDown puts the former ones back; a test may install its own dialog in between.
class OccupantReportsTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // Elm Grove is the one inactive cemetery. Interment numbers run against the occupant ids: Cole
    // has id 1 and number 3, Adams id 2 and number 1, Baker id 3 and number 2. Adams has one open
    // and one secured note, and the two service branches differ in letter case alone. The tests
    // count on these values.
    Database().RunSql(
        "update QV_OPTIONS set ORGANIZATION_NAME = 'Oak Hill Association';"
        "insert into CEMCF (CODE, NAME, NAME_UPPER, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, ISACTIVE) "
        "values ('OAK', 'Oak Hill Cemetery', 'OAK HILL CEMETERY', 'OAKHILL', 'Section', 'Grave', "
        "'Y');"
        "insert into CEMCF (CODE, NAME, NAME_UPPER, LEVEL1NAME, ISACTIVE, CITY, STATEPROV, "
        "ZIPCODE) "
        "values ('ELM', 'Elm Grove', 'ELM GROVE', 'ELMGROVE', 'N', 'Dover', 'DE', '19901');"
        "insert into CEMCF (CODE, NAME, NAME_UPPER, LEVEL1NAME, ISACTIVE) "
        "values ('ASH', 'Ash Lawn', 'ASH LAWN', 'ASHLAWN', 'Y');"
        "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE) "
        "values ('OAK', 1, 1, 'North Field');"
        "insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME) values (1, 'Navy');"
        "insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME) values (2, 'NAVY');"
        "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID) "
        "values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', "
        "'0000000000000', 3, 1);" +
        OccOccupantInsert(1, 3, "Cole", "0000000000001", ", SERVICEBRANCHCODE, OCCERA, UDN1",
                          ", 1, 'WWII', '5'") +
        OccOccupantInsert(2, 1, "Adams", "0000000000002",
                          ", SERVICEBRANCHCODE, OCCERA, BURIALTYPECODE, UDA8",
                          ", 2, 'WWII', 3, 'x'") +
        OccOccupantInsert(3, 2, "Baker", "0000000000000", ", BURIALTYPECODE", ", 3") +
        "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, SECURE_YN) values (1, 2, 'Open', "
        "'n');"
        "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, SECURE_YN) values (2, 2, 'Debt', "
        "'y');");
    // By default a dialog that opens fails the test, so a run that should go without one proves
    // it. A test that wants the dialog sets its own first.
    previous_dialog_ = TQVRptCemOcExec::SetOccupantsDialog(
        [](const TOccInputOptions&, TOccOutputOptions&) -> bool {
          ADD_FAILURE() << "the occupants dialog was shown";
          return false;
        });
    // No setup dialog at all by default; the cemetery setup test starts from this state.
    previous_setup_dialog_ = TQVRptCemCfExec::SetCemeterySetupDialog(nullptr);
    // Denies the right to secured notes, which is why the note "Debt" is expected to stay out of
    // the report.
    previous_check_ = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return false; });
    OpenStore();
  }
  void TearDown() override {
    // The hooks are restored before the base class takes down the store. The lambdas some tests
    // install refer to their local variables, which are gone by now, so they must not stay behind.
    TQVRptCemOcExec::SetOccupantsDialog(previous_dialog_);
    TQVRptCemCfExec::SetCemeterySetupDialog(previous_setup_dialog_);
    TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_check_);
    LookupStoreTest::TearDown();
  }

  // A template of the given lines inside a report with a detail band.
  std::string Template(const std::string& name, const std::string& lines) {
    // Writes into the test database's folder. The lines must hold complete objects with their own
    // "end", because only the band and the report are closed here. The stream is closed on return,
    // before the caller uses the file.
    const std::string file = Database().Folder() + "/" + name;
    std::ofstream out(file);
    out << "object Report: TRptReport\n  object D: TRptDetailBand\n" << lines << "  end\nend\n";
    return file;
  }

  // Takes the first value the statement yields. An empty result or a text that is no number
  // throws, which fails the test.
  int CountFromProcedure(const std::string& sql) { return std::stoi(Committed(sql).at(0)); }

  TQVRptCemOcExec::OccupantsDialog previous_dialog_;
  TQVRptCemCfExec::CemeterySetupDialog previous_setup_dialog_;
  TQVNoteSearchCriteria::RightCheck previous_check_;
};

TEST_F(OccupantReportsTest, ReadsTheOccupantProcedureAndCountsWithTheSameParameters) {
  OccProbe<TQVRptCemOcExec> exec("/nowhere/occupants.rtm");
  exec.SkipFilterForm = true;
  ASSERT_TRUE(exec.AssignReportProperties());
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // One load runs the parameter step twice, first for the count and then for the rows. Both
  // statements take the same three parameters, so the count cannot rest on other conditions than
  // the rows.
  ASSERT_EQ(exec.sql_seen.size(), 2u);
  EXPECT_EQ(exec.sql_seen[0],
            "Select NbrofRecords from qv_rpt_cemocc_exec(:CountOnlyYn, :WhereSQL, :JoinSQL)");
  EXPECT_EQ(exec.sql_seen[1],
            "Select * from qv_rpt_cemocc_exec(:CountOnlyYn, :WhereSQL, :JoinSQL)");
  EXPECT_EQ(exec.ReportRecordCount, 3);
  const zin::reports::DataPipeline& rows = *pipelines.Find("TextPipeline");
  // In interment-number order, each with its readable location.
  EXPECT_EQ(PipelineColumn(rows, "OCCLNAME"), (std::vector<std::string>{"Adams", "Baker", "Cole"}));
  // The zero-padded levels are printed without their zeros, and a level of nothing but zeros is
  // left out. Adams in section 2, grave 1 becomes OAKHILL-2-1, while Baker, whose section is all
  // zeros, becomes OAKHILL-1.
  EXPECT_EQ(PipelineColumn(rows, "LOCATION"),
            (std::vector<std::string>{"OAKHILL-2-1", "OAKHILL-1", "OAKHILL-1-1"}));
  // The first occupant's notes, without the secured one.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("QvNotes"), "NOTE"), std::vector<std::string>{"Open"});
  EXPECT_EQ(PipelineColumn(*pipelines.Find("CemCf"), "NAME"),
            std::vector<std::string>{"Oak Hill Cemetery"});
  // The owners table is absent here because no option word asked for it.
  EXPECT_EQ(pipelines.Find("Owners"), nullptr);
  // The totals tables are offered even when no word asks for them.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("Totals"), "Level1"),
            (std::vector<std::string>{"GROUND", "MAUS-I", "MAUS-II", "MAUS-III"}));
}

TEST_F(OccupantReportsTest, OptionWordsAndFilterLinesMakeTheWhereText) {
  // The leading blank is part of the expected text, as WhereSQL() is compared exactly.
  const std::string udn = " (Udn1 <> '') or (Udn5 <> '')";
  const std::string uda = " (Uda4 <> '') or (Uda8 <> '')";
  struct Case {
    // One run: option words, whether the form is skipped, the caller's filter lines, and the
    // expected condition and last names.
    std::string options;
    bool skip_form;
    std::vector<std::string> filters;
    std::string where;
    std::vector<std::string> names;
  };
  // Cole is the one with a value in UDN1 and Adams the one with UDA8, so each word picks one
  // person. When both words are given the later condition replaces the earlier one and Cole drops
  // out. "OccIDNbr > 1" leaves Baker with 2 and Cole with 3.
  const std::vector<Case> cases = {
      {"OCC&UDN1OR5ONLY", false, {}, udn, {"Cole"}},
      {"OCC&UDA4OR8ONLY", false, {}, uda, {"Adams"}},
      {"OCC&UDN1OR5ONLY&UDA4OR8ONLY", false, {}, uda, {"Adams"}},
      // The caller's condition wins over the words, and the join goes.
      {"OCC&UDN1OR5ONLY", false, {"RTM_SQL=OccLName = 'Baker'"}, "OccLName = 'Baker'", {"Baker"}},
      {"OCC", true, {"RTM_SQL=OccIDNbr > 1"}, "OccIDNbr > 1", {"Baker", "Cole"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    OccProbe<TQVRptCemOcExec> exec("/nowhere/occupants.rtm");
    // Four of the five cases do not skip the form. SetUp's dialog would fail them if it opened, so
    // the option word or the RTM_SQL line must be enough to do without it.
    exec.SkipFilterForm = c.skip_form;
    exec.SetOtherOpt(c.options);
    for (const std::string& line : c.filters) exec.FltList.Add(line);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    EXPECT_EQ(exec.WhereSQL(), c.where);
    EXPECT_EQ(exec.JoinSQL(), "");
    EXPECT_EQ(PipelineColumn(*pipelines.Find("TextPipeline"), "OCCLNAME"), c.names);
    // The count query has to apply the same condition as the row query.
    EXPECT_EQ(exec.ReportRecordCount, static_cast<int>(c.names.size()));
  }
}

TEST_F(OccupantReportsTest, TheDialogAndTheTemplatesSortOrderDecideTheRun) {
  // Keeps the input the dialog was last given. Both runs below write to it, so its fields are
  // checked right after the run they belong to.
  TOccInputOptions seen;
  TQVRptCemOcExec::SetOccupantsDialog(
      [&](const TOccInputOptions& input, TOccOutputOptions& output) {
        seen = input;
        output.FilterList.Add("EDTSPOUSE=Mary");
        output.OrderFields = "OccLName_Upper";
        output.QVPrintNoteOptions = TQVPrintNoteOptions::pnoSummary;
        output.PrintReportTo = zin::TQVPrintReportTo::ptPDF;
        return true;
      });
  {
    OccProbe<TQVRptCemOcExec> exec("/nowhere/occupants.rtm");
    exec.SetOtherOpt("OCC&DEFAULTTOVET&SHOWADDRTAB&SHOWPRINTNOTEOPTIONS");
    ASSERT_TRUE(exec.AssignReportProperties());
    EXPECT_TRUE(seen.DefaultToVet);
    EXPECT_TRUE(seen.ShowAddressBookTab);
    EXPECT_TRUE(seen.ShowPrintNoteOptions);
    EXPECT_TRUE(seen.ShowOrderByTab);
    EXPECT_TRUE(seen.IsReport);
    EXPECT_EQ(seen.TableAlias, "cemocc.");
    EXPECT_EQ(exec.OrderFields, "OccLName_Upper");
    // The dialog's line EDTSPOUSE=Mary reaches the criteria as a prefix search, worded for the
    // report's description.
    EXPECT_EQ(exec.QVRptCemOccFilterCriteriaExec.Spouse(), "Starts With Mary");
    const zin::reports::TZinMemTable& info = exec.FilterInfo();
    // The note options from the dialog produce a single row of flags: pnoSummary sets the summary
    // and clears the entire note. The second run, without the option word, leaves the table empty.
    ASSERT_EQ(info.RecordCount(), 1u);
    EXPECT_TRUE(info.GetValue(0, "PrintNoteSummary").AsBoolean());
    EXPECT_FALSE(info.GetValue(0, "PrintEntireNote").AsBoolean());
    // Called directly, without a load, as the choice of PDF output is checked after this step: the
    // file is made and shown, and the preview is skipped.
    exec.AssignReportParameters();
    EXPECT_TRUE(exec.ToPDFAndShow);
    EXPECT_TRUE(exec.SkipPreview);
  }
  {
    // The template's own order wins, read as a list; the later caption
    // brings its own comma.
    const std::string file =
        Template("sorted.rtm",
                 "    object S: TRptLabel\n      UserName = 'reportsortorder'\n      Caption = "
                 "'occlname;occfname'\n    end\n    object S2: TRptLabel\n      UserName = "
                 "'reportsortorder2'\n      Caption = ', OccIDNbr'\n    end\n");
    OccProbe<TQVRptCemOcExec> exec(file);
    exec.SetOtherOpt("OCC");
    ASSERT_TRUE(exec.AssignReportProperties());
    // With a sort order fixed in the template, the dialog no longer offers the tab for choosing
    // one.
    EXPECT_FALSE(seen.ShowOrderByTab);
    // The captions are lower-cased and joined: "occlname;occfname" turns into "occlname,occfname",
    // and ", OccIDNbr" is appended with its own comma and blank. The OccLName_Upper that the
    // dialog returned is ignored.
    EXPECT_EQ(exec.OrderFields, "occlname,occfname, occidnbr");
    EXPECT_EQ(exec.FilterInfo().RecordCount(), 0u);
  }
  TQVRptCemOcExec::SetOccupantsDialog(
      [](const TOccInputOptions&, TOccOutputOptions&) { return false; });
  OccProbe<TQVRptCemOcExec> cancelled("/nowhere/occupants.rtm");
  // Cancelling the dialog makes the property step return false, which is how the caller learns not
  // to run the report.
  EXPECT_FALSE(cancelled.AssignReportProperties());
}

TEST_F(OccupantReportsTest, TotalsCountGroundMausoleumCremationsBranchesAndEras) {
  // Section 1 is ground (a substring of "10, 1"), section 2 the first
  // mausoleum; burial type 3 is a cremation. Baker's blank section counts
  // only because a caption lists "<B>".
  const std::string file = Template(
      "totals.rtm",
      "    object G: TRptLabel\n      UserName = 'LBLGROUND'\n      Caption = '10, 1'\n    end\n"
      "    object M1: TRptLabel\n      UserName = 'LBLMAUS1'\n      Caption = '2'\n    end\n"
      "    object M3: TRptLabel\n      UserName = 'LBLMAUS3'\n      Caption = '<b>'\n    end\n"
      "    object C: TRptLabel\n      UserName = 'LBLCREMATION'\n      Caption = '3'\n    end\n");
  OccProbe<TQVRptCemOcExec> exec(file);
  exec.SkipFilterForm = true;
  exec.SetOtherOpt("OCC&DOTOTALS&BRANCHTOTALS&ERATOTALS");
  ASSERT_TRUE(exec.AssignReportProperties());
  // Collects each progress call as caption, steps done and total, to check both the number of
  // calls and their ends.
  std::vector<std::string> steps;
  exec.OnStageProgress = [&](const std::string& caption, int done, int total) {
    steps.push_back(caption + " " + std::to_string(done) + "/" + std::to_string(total));
    return true;
  };
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // The bar starts at 0 and steps once per occupant.
  const std::string rows = std::to_string(exec.ReportRecordCount);
  // One call at the start and one per occupant: with three occupants 0/3, 1/3, 2/3 and 3/3.
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(exec.ReportRecordCount) + 1);
  EXPECT_EQ(steps.front(), "Calculating Totals, please wait... 0/" + rows);
  EXPECT_EQ(steps.back(), "Calculating Totals, please wait... " + rows + "/" + rows);
  const zin::reports::DataPipeline& totals = *pipelines.Find("Totals");
  // The rows are GROUND, MAUS-I, MAUS-II and MAUS-III. Cole counts as ground, Adams as the first
  // mausoleum and Baker as the third. The template has no label for the second, so its figure
  // stays blank and does not become 0.
  EXPECT_EQ(PipelineColumn(totals, "NbrofRecords"), (std::vector<std::string>{"1", "1", "", "1"}));
  // Adams and Baker have burial type 3, which the template's caption lists as cremation. They are
  // counted here as well as among the records of their own rows.
  EXPECT_EQ(PipelineColumn(totals, "NbrofCremations"),
            (std::vector<std::string>{"", "1", "", "1"}));
  // Branch names differing in case stay apart; Baker has no branch.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("BranchTotals"), "Name"),
            (std::vector<std::string>{"NAVY:", "Navy:"}));
  EXPECT_EQ(PipelineColumn(*pipelines.Find("EraTotals"), "Name"),
            std::vector<std::string>{"WWII:"});
  // Cole and Adams share the era; Baker has none and adds no row.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("EraTotals"), "NbrofRecords"),
            std::vector<std::string>{"2"});
}

TEST_F(OccupantReportsTest, TheCemeterySetupRunsOnlyThroughItsDialog) {
  {
    OccProbe<TQVRptCemCfExec> exec("/nowhere/setup.rtm");
    // Skipping the form does not help: without a dialog installed the property step refuses to go
    // on.
    exec.SkipFilterForm = true;
    EXPECT_FALSE(exec.AssignReportProperties());
  }
  TQVRptCemCfExec::SetCemeterySetupDialog(
      [](const TCemCfInputOptions&, TCemCfOutputOptions& output) {
        // The dialog names two cemeteries, but the condition below does not contain them. The line
        // turns up in the printed selection text, while the status does the narrowing.
        output.FilterList.Add("CEMETERYNAMES=Oak Hill Cemetery, Ash Lawn");
        output.FilterList.Add("ACTIVEINACTIVE=Active");
        output.PageBreak = false;
        return true;
      });
  OccProbe<TQVRptCemCfExec> exec("/nowhere/setup.rtm");
  ASSERT_TRUE(exec.AssignReportProperties());
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // This procedure takes no join text, unlike the one for occupants.
  EXPECT_EQ(exec.sql_seen.front(),
            "Select NbrofRecords from qv_rpt_cemcf_exec(:CountOnlyYn, :WhereSQL)");
  // The active status adds the second condition. It removes Elm Grove, so two of the three
  // cemeteries remain.
  EXPECT_EQ(exec.WhereSQL(), "Code is not null and IsActive = 'Y'");
  EXPECT_EQ(exec.ReportRecordCount, 2);
  EXPECT_EQ(PipelineColumn(*pipelines.Find("TextPipeline"), "NAME"),
            (std::vector<std::string>{"Ash Lawn", "Oak Hill Cemetery"}));
  // The dialog's boolean reaches the template as a letter in the FilterInfo table.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("FilterInfo"), "DoPageBreak"),
            std::vector<std::string>{"N"});
  EXPECT_FALSE(exec.DetailObjects.TableByUserName("CemMap").SQL().empty());
  const rtl::TStringList& described = exec.ReportFilters().FieldInfo();
  EXPECT_NE(described.Text().find("Oak Hill Cemetery, Ash Lawn"), std::string::npos)
      << described.Text();
  EXPECT_NE(described.Text().find("Active"), std::string::npos) << described.Text();
}

TEST_F(OccupantReportsTest, TheShippedTemplatesPrintAsManyRowsAsTheirCountSays) {
  QProcess probe;
  probe.start("pdftotext", {"-v"});
  ASSERT_TRUE(probe.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
  TQVRptCemCfExec::SetCemeterySetupDialog(
      [](const TCemCfInputOptions&, TCemCfOutputOptions& output) {
        // The status is set twice in different forms: the enum for the search and the text line
        // for the printed selection.
        output.SearchCriteria.Status = TStatusType::stAll;
        output.FilterList.Add("ACTIVEINACTIVE=All");
        return true;
      });
  RegisterOccupantAndSetupReportExecutors();
  const std::string pdf = Database().Folder() + "/report.pdf";
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  rtl::TStringList filters;
  // The upper bound takes in names that begin with C, so Cole is part of the range and all three
  // occupants are printed. The comparison with the unfiltered count below depends on that.
  filters.Add("EDTBEGINLASTNAME=A");
  filters.Add("EDTENDLASTNAME=C");
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Occupants/Occupant List.rtm", "VIEW", &filters,
            false, true);
  // Read at once, because the setup report writes to the same file.
  const std::string occupants = PdfText(pdf);
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Setup/Cemetery Setup.rtm", "VIEW", nullptr, false,
            false);
  const std::string setup = PdfText(pdf);
  SetReportViewer(previous);
  RegisterReportExecutor("TQVRptCemOcExec", nullptr);
  RegisterReportExecutor("TQVRptCemCfExec", nullptr);

  // A location begins with OAKHILL- and is printed once per occupant, so counting this text counts
  // the rows. The procedure is asked in its count mode with empty conditions.
  EXPECT_EQ(CountOf(occupants, "OAKHILL-"),
            CountFromProcedure("select NbrofRecords from qv_rpt_cemocc_exec('y', '', '')"))
      << occupants;
  for (const char* expected :
       {"Oak Hill Association", "Occupant List", "Selection:", "A to C", "Adams, Ann",
        "Occupants in Oak Hill Cemetery: 3", "Total occupants: 3", "Page 1 of 1"})
    EXPECT_NE(occupants.find(expected), std::string::npos) << expected << "\n" << occupants;
  // The label "Established" is printed once per cemetery and serves as the row counter, since the
  // names may also appear elsewhere on the page.
  EXPECT_EQ(CountOf(setup, "Established"),
            CountFromProcedure("select NbrofRecords from qv_rpt_cemcf_exec('y', '')"))
      << setup;
  // The dialog's page breaks are on: a page per cemetery.
  for (const char* expected :
       {"Oak Hill Association", "Cemetery Setup", "Selection:", "All", "Elm Grove", "Inactive",
        "Dover, DE 19901", "Section / Grave", "Total cemeteries: 3", "Page 1 of 3"})
    EXPECT_NE(setup.find(expected), std::string::npos) << expected << "\n" << setup;
}

// The cemetery setup starts each cemetery on a page of its own when the
// dialog asks for page breaks, and lists each cemetery's own images and maps.
TEST_F(OccupantReportsTest, TheCemeterySetupListsEachCemeterysImagesAndMapsAPageEachWhenAsked) {
  // Gives Ash Lawn a map and Oak Hill an image. Oak Hill already has the map North Field from
  // SetUp, and Elm Grove has neither, so a list printed under the wrong cemetery shows up.
  Database().RunSql(
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME) "
      "values ('ASH', 1, 1, 'Ash Plan', 'maps/ash.png');"
      "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, IMGTITLE, IMGCAPTION, IMGFILENAME) "
      "values ('OAK', 1, 1, 'gate.jpg', 'The Gate', 'images/gate.jpg');");
  RegisterOccupantAndSetupReportExecutors();
  const std::string pdf = Database().Folder() + "/setup.pdf";
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  for (const bool page_break : {true, false}) {
    SCOPED_TRACE(page_break);
    // The dialog is replaced for both passes and captures the flag by value, since the loop
    // variable ends with its pass.
    TQVRptCemCfExec::SetCemeterySetupDialog(
        [page_break](const TCemCfInputOptions&, TCemCfOutputOptions& output) {
          output.SearchCriteria.Status = TStatusType::stAll;
          output.FilterList.Add("ACTIVEINACTIVE=All");
          output.PageBreak = page_break;
          return true;
        });
    RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Setup/Cemetery Setup.rtm", "VIEW", nullptr, false,
              false);
    const std::string printed = PdfText(pdf);
    std::vector<std::string> pages;
    for (std::size_t from = 0; from < printed.size();) {
      // A missing form feed gives npos, the largest value, so min turns it into the end of the
      // text and the last page is kept.
      const std::size_t feed = std::min(printed.find('\f', from), printed.size());
      // Pieces of at most one character are dropped, so a lone line break after the last form feed
      // is not taken for a page.
      if (feed > from + 1) pages.push_back(printed.substr(from, feed - from));
      from = feed + 1;
    }
    // The count follows the dialog's flag: three cemeteries on three pages, or all of them on one.
    ASSERT_EQ(pages.size(), page_break ? 3u : 1u) << printed;
    for (const std::string& page : pages)
      EXPECT_EQ(CountOf(page, "Established"), page_break ? 1 : 3) << page;
    // Ash Lawn, Elm Grove, Oak Hill Cemetery by name: each list under its own.
    const std::size_t ash = printed.find("Ash Lawn"), elm = printed.find("Elm Grove"),
                      oak = printed.find("Oak Hill Cemetery");
    // The positions divide the text into one stretch per cemetery. The checks below use them as
    // bounds, so their order must hold first.
    ASSERT_LT(ash, elm) << printed;
    ASSERT_LT(elm, oak) << printed;
    for (const char* own : {"Ash Plan", "maps/ash.png"}) {
      EXPECT_GT(printed.find(own), ash) << own << "\n" << printed;
      EXPECT_LT(printed.find(own), elm) << own << "\n" << printed;
    }
    for (const char* own : {"North Field", "gate.jpg", "The Gate", "images/gate.jpg", "Images"})
      EXPECT_GT(printed.find(own), oak) << own << "\n" << printed;
    // Ash Lawn and Oak Hill have maps and Elm Grove prints no heading for an empty list, hence
    // two. The search is case-sensitive, so the path maps/ash.png does not count.
    EXPECT_EQ(CountOf(printed, "Maps"), 2) << printed;
    EXPECT_EQ(CountOf(printed, "Images"), 1) << printed;
  }
  SetReportViewer(previous);
  RegisterReportExecutor("TQVRptCemOcExec", nullptr);
  RegisterReportExecutor("TQVRptCemCfExec", nullptr);
}

TEST_F(OccupantReportsTest, TheOccupantListKeepsEachCemeteryTogetherWhateverTheDialogsOrder) {
  // Bell of Ash Lawn sorts by name between Oak Hill's Baker and Cole.
  Database().RunSql(OccOccupantInsert(4, 4, "Bell", "0000000000003", "", "") +
                    "update CEMOCC set OCCCEMCODE = 'ASH' where OCCUPANT_ID = 4;");
  // Asks for name order alone, with no cemetery in front, so that any grouping in the output must
  // come from the report itself. The update above moves Bell because the insert helper puts its
  // occupants in OAK.
  TQVRptCemOcExec::SetOccupantsDialog([](const TOccInputOptions&, TOccOutputOptions& output) {
    output.OrderFields = "OccLName_Upper, OccFName_Upper";
    return true;
  });
  RegisterOccupantAndSetupReportExecutors();
  const std::string pdf = Database().Folder() + "/report.pdf";
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Occupants/Occupant List.rtm", "VIEW", nullptr,
            false, false);
  SetReportViewer(previous);
  RegisterReportExecutor("TQVRptCemOcExec", nullptr);
  RegisterReportExecutor("TQVRptCemCfExec", nullptr);
  const std::string printed = PdfText(pdf);
  // By name alone the rows would run Adams, Baker, Bell, Cole and break the group twice, giving
  // three footers: Oak Hill, Ash Lawn and Oak Hill again. Two footers show that the rows were
  // ordered by cemetery first.
  EXPECT_EQ(CountOf(printed, "Occupants in "), 2) << printed;
  for (const char* expected : {"Occupants in Ash Lawn: 1", "Occupants in Oak Hill Cemetery: 3"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
  // Within a cemetery the names keep their order.
  EXPECT_LT(printed.find("Adams, Ann"), printed.find("Baker, Ann")) << printed;
  EXPECT_LT(printed.find("Baker, Ann"), printed.find("Cole, Ann")) << printed;
}

}  // namespace
}  // namespace cem::reports
