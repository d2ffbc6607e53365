// The graves report and the census over a real database: the procedure SQL,
// option words and filter lines, the detail tables and the census shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <QPrinter>
#include <QProcess>
#include <QString>

#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/ReportTestSupport.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ddl/ZinRowQuery.h"
#include "commons/reports/CsvWriter.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/reports/ZinReportPreviewFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem::reports {
namespace {

using namespace cem::reports::testing;

// Records the SQL each parameter step saw.
class GravesProbeExec : public TQVRptCemPlotExec {
 public:
  using TQVRptCemPlotExec::TQVRptCemPlotExec;
  // One entry per parameter step, in the order in which the steps ran.
  std::vector<std::string> sql_seen;
  // The text is recorded before the base class does its work, so each entry is the statement as
  // the step found it. Trailing white space is cut so that tests can compare whole strings.
  void AssignReportParameters() override {
    sql_seen.push_back(rtl::TrimRight(qryReport()->SQL()));
    TQVRptCemPlotExec::AssignReportParameters();
  }
  // Lets a test run the data step alone and look at the pipelines, with no layout or viewer
  // involved.
  bool Load(zin::reports::PipelineSet& pipelines) { return LoadReportData(pipelines); }
};

// A grave; with a certificate, also its deed, from which the database takes
// the grave's shown copy of the number.
std::string GraveInsert(const std::string& l2, const std::string& l3, const std::string& deed,
                        const std::string& certificate, int plot_id) {
  // Without a certificate no deed row is written, even when a deed number is given. The matching
  // clause turns a second insert of the same deed into an update instead of a duplicate.
  const std::string deed_row =
      certificate.empty() ? ""
                          : "update or insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) "
                            "values ('OAK', '" +
                                deed + "', '" + certificate + "') matching (DEEDCEMCODE, DEEDNBR);";
  // The deed statement goes first so that the deed is already there when the grave that refers to
  // it is stored.
  return deed_row +
         "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, "
         "CERTIFICATENBR_DN, PLOT_ID) values ('OAK', 'OAKHILL', '" +
         l2 + "', '" + l3 + "', '0000000000000', '0000000000000', '" + deed + "', '" + certificate +
         "', " + std::to_string(plot_id) + ");";
}

// Supplies four graves in three sections of cemetery OAK and neutral hooks; tests add the
// cemetery, contacts or notes they need on top.
class GraveReportsTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The graves are inserted out of location order (2-1, 1-2, 1-1, 3-1), so a sorted result
    // cannot come from insertion order. Plots 1 and 3 carry deed numbers, but only plot 1 has a
    // certificate and therefore a CEMDEED row; the expected counts of many tests rest on this.
    Database().RunSql(GraveInsert("0000000000002", "0000000000001", "0000000000001001", "C-1", 1) +
                      GraveInsert("0000000000001", "0000000000002", "", "", 2) +
                      GraveInsert("0000000000001", "0000000000001", "0000000000001002", "", 3) +
                      GraveInsert("0000000000003", "0000000000001", "", "", 4));
    // Secured notes are refused by default; the test that needs the right installs its own check.
    // Both setters hand back what they replaced.
    previous_dialog_ = TQVRptCemPlotExec::SetGravesDialog(nullptr);
    previous_check_ = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return false; });
    OpenStore();
  }
  // Tests install dialogs that capture their own locals by reference, so the earlier hooks must be
  // back before another test can call them.
  void TearDown() override {
    TQVRptCemPlotExec::SetGravesDialog(previous_dialog_);
    TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_check_);
    LookupStoreTest::TearDown();
  }

  TQVRptCemPlotExec::GravesDialog previous_dialog_;
  TQVNoteSearchCriteria::RightCheck previous_check_;
};

TEST_F(GraveReportsTest, ReadsTheGraveProcedureAndCountsWithTheSameParameters) {
  // The path names no template on disk. The data step still succeeds, and the deed table is still
  // read, as the last check of this test relies on.
  GravesProbeExec exec("/nowhere/graves.rtm");
  exec.SkipFilterForm = true;
  ASSERT_TRUE(exec.AssignReportProperties());
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // Loading runs the parameter step twice, first for the counting statement and then for the rows.
  // Both name the same three parameters, so the count and the rows answer the same question.
  ASSERT_EQ(exec.sql_seen.size(), 2u);
  EXPECT_EQ(exec.sql_seen[0],
            "Select NbrofRecords from qv_rpt_cemplot_exec(:CountOnlyYn, :WhereSQL, :JoinSQL)");
  EXPECT_EQ(exec.sql_seen[1],
            "Select * from qv_rpt_cemplot_exec(:CountOnlyYn, :WhereSQL, :JoinSQL)");
  EXPECT_EQ(exec.ReportRecordCount, 4);
  // In location order, whatever order the procedure gave.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("TextPipeline"), "LOCATION"),
            (std::vector<std::string>{"OAKHILL-1-1", "OAKHILL-1-2", "OAKHILL-2-1", "OAKHILL-3-1"}));
  EXPECT_EQ(PipelineColumn(*pipelines.Find("FilterInfo"), "PrintImages"),
            std::vector<std::string>{"N"});
  // The deed of the first grave is read for it.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("CemDeed"), "DEEDNBR_OUT"),
            std::vector<std::string>{"0000000000001001"});
}

// Each case builds a fresh executor from option words and filter lines and compares the resulting
// text exactly, blanks included, as well as the number of graves it finds.
TEST_F(GraveReportsTest, OptionWordsAndFilterLinesMakeTheWhereText) {
  // A search without criteria still leaves out the cemeteries' own rows.
  const std::string all =
      "((cemplot.Level2 <> '0000000000000') or (cemplot.Level3 <> '0000000000000') or "
      "(cemplot.Level4 <> '0000000000000') or (cemplot.Level5 <> '0000000000000'))";
  // The text begins and ends with a blank of its own. Appended after \" and \" it therefore leaves
  // two blanks before the bracket, and the comparison depends on them.
  const std::string reserved =
      " ( select count(*) from qv_plot_reserved_contacts where qv_plot_reserved_contacts.Level1 "
      "= cemplot.level1 and qv_plot_reserved_contacts.Level2 = cemplot.level2 and "
      "qv_plot_reserved_contacts.Level3 = cemplot.level3 and qv_plot_reserved_contacts.Level4 = "
      "cemplot.level4 and qv_plot_reserved_contacts.Level5 = cemplot.level5 ) > 0 ";
  // The two texts are what the executor must build, and rows is the record count the fixture's
  // graves must then give.
  struct Case {
    std::string options;
    std::vector<std::string> filters;
    std::string where, join;
    int rows;
  };
  // MYCERTONLYLIST acts like CERTONLY, so a word is found inside a longer one. When the filter
  // lines bring their own criteria, CERTONLY adds nothing (both graves of section 1 remain), while
  // RESERVEDONLY is still appended. The rows follow from the fixture: one certificate, two deed
  // numbers, and one grave whose deed has a CEMDEED row for the join to find.
  const std::vector<Case> cases = {
      {"GRAVES", {}, all, "", 4},
      {"GRAVES&CERTONLY", {}, all + " and CertificateNbr_Dn <> ''", "", 1},
      {"GRAVES&MYCERTONLYLIST", {}, all + " and CertificateNbr_Dn <> ''", "", 1},
      {"GRAVES&DEEDONLY", {}, all + " and DeedNbr <> ''", "", 2},
      {"GRAVES&CERTONLY",
       {"RTM_SQL=Level2 = '0000000000001'", "RTM_JOIN="},
       "Level2 = '0000000000001'",
       "",
       2},
      {"GRAVES&RESERVEDONLY",
       {"RTM_SQL=Level2 = '0000000000001'"},
       "Level2 = '0000000000001' and " + reserved,
       "",
       0},
      {"GRAVES",
       {"RTM_JOIN= join cemdeed d on d.deednbr = cemplot.deednbr"},
       all,
       " join cemdeed d on d.deednbr = cemplot.deednbr",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // A new executor for each case keeps the filter lines and texts of one case out of the next.
    GravesProbeExec exec("/nowhere/graves.rtm");
    exec.SkipFilterForm = true;
    exec.SetOtherOpt(c.options);
    for (const std::string& line : c.filters) exec.FltList.Add(line);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    // The answer is not asserted because one case expects no graves at all; the record count below
    // tells the outcome for every case.
    exec.Load(pipelines);
    EXPECT_EQ(exec.WhereSQL(), c.where);
    EXPECT_EQ(exec.JoinSQL(), c.join);
    EXPECT_EQ(exec.ReportRecordCount, c.rows);
    // None of these words or lines names an order, so the location order must stand in each case.
    EXPECT_EQ(exec.OrderFields, "Level1, Level2, Level3, Level4, Level5");
    EXPECT_FALSE(exec.SkipPreview);
  }
}

// Follows one accepted dialog from the options it is offered to the state it leaves in the
// executor, then a cancelled one.
TEST_F(GraveReportsTest, TheFilterDialogDecidesCriteriaOrderAndOutput) {
  // A copy of what the dialog was offered, kept so that the checks can be made after the dialog
  // has returned.
  TGraveInputOptions seen;
  // Answers in place of a user: it fills in criteria, an order and an output, and returns true to
  // accept.
  TQVRptCemPlotExec::SetGravesDialog(
      [&](const TGraveInputOptions& input, TGraveOutputOptions& output) {
        seen = input;
        output.FilterList.Add("Cemetery=Oak Hill");
        output.FilterList.Add("cbOtherInfBoth=Owner");
        output.OrderFields = "Level2 desc, Level1";
        output.PrintReportTo = zin::TQVPrintReportTo::ptPDF;
        return true;
      });
  GravesProbeExec exec("/nowhere/graves.rtm");
  // SkipFilterForm is left unset here, so AssignReportProperties goes through the dialog, and
  // these words shape the options it receives.
  exec.SetOtherOpt("GRAVES&RESERVEDONLY&SORTBYDEED&PRINTIMAGES");
  ASSERT_TRUE(exec.AssignReportProperties());
  EXPECT_FALSE(seen.ShowOrderByTab);
  EXPECT_TRUE(seen.ShowImageCheckbox);
  EXPECT_EQ(seen.DefaultOrderBy, "DEED");
  EXPECT_FALSE(seen.ShowMapInfo);
  // The criteria keep the order in which the dialog added them, and each line ends in a carriage
  // return and line feed, the last one too.
  EXPECT_EQ(exec.CriteriaFilterList.Text(), "Cemetery=Oak Hill\r\ncbOtherInfBoth=Owner\r\n");
  // The dialog's order replaces the default one over the five levels.
  EXPECT_EQ(exec.OrderFields, "Level2 desc, Level1");
  // The owner choice prints under the label the graves-by-owner report gives it.
  std::string described;
  // Every cell is joined into one text, one per line, so the label is found whichever row or
  // column holds it.
  const zin::reports::DataPipeline& filters = exec.ReportFilters().Pipeline();
  for (std::size_t row = 0; row < filters.RecordCount(); ++row)
    for (std::size_t field = 0; field < filters.FieldNames().size(); ++field)
      described += rtl::VarToStr(filters.Value(row, field)) + "\n";
  EXPECT_NE(described.find("Owner/Inf/Both:"), std::string::npos) << described;
  EXPECT_EQ(described.find("Owner Inf Both"), std::string::npos) << described;
  // The parameter step is called directly, with no data loaded; after it the PDF choice must show
  // as both flags.
  exec.AssignReportParameters();
  EXPECT_TRUE(exec.ToPDFAndShow);
  EXPECT_TRUE(exec.SkipPreview);

  // A dialog that returns false is a cancel, and the executor must pass that on as a false answer.
  // A second executor is used because the first already holds accepted criteria.
  TQVRptCemPlotExec::SetGravesDialog(
      [](const TGraveInputOptions&, TGraveOutputOptions&) { return false; });
  GravesProbeExec cancelled("/nowhere/graves.rtm");
  EXPECT_FALSE(cancelled.AssignReportProperties());
}

// The deed, owner and note tables are read for every grave only when the
// template can reach them: it names them somewhere, or it is an older one
// whose fields may be re-bound to them after loading.
TEST_F(GraveReportsTest, TablesReadForEveryGraveAreSkippedWhenTheTemplateCannotReachThem) {
  // The three flags say which of the per-grave tables must really be read for the template text in
  // body.
  struct Case {
    const char* name;
    std::string body;
    bool deed_read, owners_read, notes_read;
  };
  // The common start of a current template: it names the main pipeline only, which must not cause
  // any of the three tables to be read.
  const std::string current = "  Version = '11.0'\n  DataPipelineName = 'TextPipeline'\n";
  // A table counts as named through a component's pipeline (ppCemDeed) or through a text inside an
  // expression (QVNOTES, in capitals). The doubled quotes are the template's way of writing a
  // quote within a quoted text. A template of version 10.0, or with no version line, gets all
  // three tables although it names none of them.
  const std::vector<Case> cases = {
      {"names none", current, false, false, false},
      {"prints the deed",
       current + "  object D: TRptDBText\n    DataPipelineName = 'ppCemDeed'\n  end\n", true, false,
       false},
      {"an expression reads the notes",
       current + "  object V: TRptVariable\n    Expression = 'ExportSubReportData(''QVNOTES'', "
                 "''Note'')'\n  end\n",
       false, false, true},
      {"older template", "  Version = '10.0'\n", true, true, true},
      {"no version", "  DataPipelineName = 'TextPipeline'\n", true, true, true},
  };
  // Plot 1 gets a note to go with its deed, so a table that is read has something to show and can
  // be told from a skipped one.
  Database().RunSql(
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN) values (1, 1, 'Mow', 'n');");
  const std::string file = Database().Folder() + "/reach.rtm";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file is rewritten for every case. Opening it cuts off the earlier text, and the
    // temporary stream closes it before the executor is built.
    std::ofstream(file) << "object Report: TRptReport\n" << c.body << "end\n";
    GravesProbeExec exec(file);
    exec.SkipFilterForm = true;
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // The main table holds all four graves in every case; only the tables hanging from it are
    // skipped.
    ASSERT_EQ(pipelines.Find("TextPipeline")->RecordCount(), 4u);
    // Every table is offered either way; a skipped one ran no statement.
    for (const char* table : {"CemDeed", "GraveOwners", "QvNotes"})
      ASSERT_NE(pipelines.Find(table), nullptr) << table;
    // An empty statement text is the sign of a skipped table, hence the negated flag on the other
    // side.
    EXPECT_EQ(exec.DetailObjects.TableByUserName("CemDeed").SQL().empty(), !c.deed_read);
    EXPECT_EQ(exec.DetailObjects.TableByUserName("GraveOwners").SQL().empty(), !c.owners_read);
    // A skipped table has no fields either: nothing was read.
    const auto texts = [&](const char* table, const char* field) {
      const zin::reports::DataPipeline& pipeline = *pipelines.Find(table);
      return pipeline.FieldNames().empty() ? std::vector<std::string>{}
                                           : PipelineColumn(pipeline, field);
    };
    // Only one deed number is expected although four graves are loaded, because plot 1 alone has a
    // CEMDEED row.
    EXPECT_EQ(texts("CemDeed", "DEEDNBR_OUT"), c.deed_read
                                                   ? std::vector<std::string>{"0000000000001001"}
                                                   : std::vector<std::string>{});
    EXPECT_EQ(texts("QvNotes", "NOTE"),
              c.notes_read ? std::vector<std::string>{"Mow"} : std::vector<std::string>{});
  }
}

// Covers a note with a category, one without and a secured one on the same grave, read first
// without and then with the right to secured notes.
TEST_F(GraveReportsTest, NotesWithoutCategoryPrintAndSecuredNotesNeedTheRight) {
  // Note 2 has no category row to join to and must print all the same; note 3 is marked 'y' and
  // may print only with the right.
  Database().RunSql(
      "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE) values (7, 'Care');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, QV_CATEGORY_ID, NOTE, SECURE_YN) "
      "values (1, 3, 7, 'Mow', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN) values (2, 3, 'Loose', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN) values (3, 3, 'Debt', 'y');");
  // Grave 3 (OAKHILL-1-1) comes first in location order, grave 2 second.
  auto notes_of_grave = [](std::size_t grave) {
    // Every call builds and loads a new executor, so a check installed between two calls takes
    // effect in the second.
    GravesProbeExec exec("/nowhere/graves.rtm");
    exec.SkipFilterForm = true;
    exec.AssignReportProperties();
    zin::reports::PipelineSet pipelines;
    exec.Load(pipelines);
    // The argument is the row of the grave in the loaded report, not its plot id.
    return DetailColumn(*pipelines.Find("QvNotes"), grave, "NOTE");
  };
  // The secured note is missing, and the order is not that of insertion: Loose was stored after
  // Mow.
  EXPECT_EQ(notes_of_grave(0), (std::vector<std::string>{"Loose", "Mow"}));
  EXPECT_EQ(notes_of_grave(1), std::vector<std::string>{});
  // Replaces the fixture's refusal; TearDown puts back the check that was there before the test.
  TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return true; });
  EXPECT_EQ(notes_of_grave(0), (std::vector<std::string>{"Debt", "Loose", "Mow"}));
}

// Looks only for the parts of the text that the arguments decide, so that the rest of the
// statement can change freely.
TEST_F(GraveReportsTest, NeighbourSqlComparesTheUsedLevelsOnly) {
  // With 2 as the first argument the text reaches level3. With an empty list of neighbours the
  // single map id is compared, here as geoid = 0.
  const std::string sql = LotOccupantsSQL(2, 4, 0, "");
  EXPECT_NE(sql.find("string_unpackna(p.level3)"), std::string::npos);
  EXPECT_NE(sql.find("qv_map_cemetery_layer_id=4 and g.geoid = 0 order by p.code"),
            std::string::npos);
  // With 5 the text reaches level5, the last level column a grave has. A list that is not empty
  // replaces the single id, so 9 as the third argument gives way to in (3,9).
  EXPECT_NE(LotOccupantsSQL(5, 1, 9, "3,9").find("string_unpackna(p.level5)"), std::string::npos);
  EXPECT_NE(LotOccupantsSQL(5, 1, 9, "3,9").find("g.geoid in (3,9)"), std::string::npos);
}

TEST_F(GraveReportsTest, NeighboursOfTheGraveComeFromItsCemeterysUsedLevels) {
  // The cemetery names three levels: itself, section and grave. Plots 3, 2 and 1 all lie on layer
  // 5, so the section alone must decide which of them are neighbours.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', "
      "'Oak Hill', 'OAKHILL', 'Section', 'Grave');"
      "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
      "CEMPLOT_PLOTID, GEOID) values (1, 5, 3, 30);"
      "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
      "CEMPLOT_PLOTID, GEOID) values (2, 5, 2, 20);"
      "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
      "CEMPLOT_PLOTID, GEOID) values (3, 5, 1, 10);");
  const std::string file = Database().Folder() + "/lot.rtm";
  {
    // The stream lives in its own block so that the file is closed and complete before the
    // executor looks at it.
    std::ofstream out(file);
    out << "object Report: TRptReport\n  object D: TRptDetailBand\n    object T: TRptDBText\n"
           "      DataPipelineName = 'ppLotOccupants'\n    end\n  end\nend\n";
    // These lines stand after the report's closing end, outside any object: it is enough that the
    // template's text names a table. The spelling ppCemmemCo must also reach the table looked up
    // below as Cemmemco.
    for (const char* used :
         {"ppCemImage", "ppCareTakers", "ppOwners", "ppInformants", "ppReservedFor", "ppCemCf",
          "ppCemmemCo", "ppSItemForGrave", "ppServiceItems", "ppOccupants"})
      out << "DataPipelineName = '" << used << "'\n";
  }
  GravesProbeExec exec(file);
  exec.SkipFilterForm = true;
  // No filter line is given, so all the fixture's graves load; the first in location order is
  // grave 1 of section 1, whose neighbours are checked.
  exec.AssignReportProperties();
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  const zin::reports::DataPipeline* lot = pipelines.Find("LotOccupants");
  ASSERT_NE(lot, nullptr);
  // Every detail table the template names was read (none failed).
  for (const char* name : {"CemImage", "CareTakers", "Owners", "Informants", "ReservedFor", "CemCf",
                           "Cemmemco", "SItemForGrave", "Occupants"})
    EXPECT_FALSE(exec.DetailObjects.TableByUserName(name).SQL().empty()) << name;
  // Section 1 holds graves 1 and 2; section 2's grave is no neighbour.
  EXPECT_EQ(PipelineColumn(*lot, "GRAVENO"), (std::vector<std::string>{"1", "2"}));
}

// Runs the percentage step alone on hand-made tables, with no database, so that the rounding can
// be checked number by number.
TEST(CensusShareTest, SharesAddUpToOneHundredAndNeverDivideByZero) {
  struct Case {
    int total;
    std::vector<int> counts;
    std::vector<std::string> shares;
  };
  // Shares have two decimals and the last row takes what is left of 100: 33.33 + 33.33 leaves
  // 33.34. In the case of 265 the counts add up to 264 only, so the last row keeps its own share,
  // 7 / 265 = 2.64, and is not filled up to 100. A total of 0 gives shares of 0, and a master
  // without detail rows gives none.
  const std::vector<Case> cases = {
      {3, {1, 1, 1}, {"33.33", "33.33", "33.34"}},
      {3, {2, 1}, {"66.67", "33.33"}},
      {8, {1, 7}, {"12.5", "87.5"}},
      {265, {172, 30, 55, 7}, {"64.91", "11.32", "20.75", "2.64"}},
      {0, {0, 0}, {"0", "0"}},
      {5, {}, {}},
  };
  for (const Case& c : cases) {
    zin::reports::TZinMemTable master("StatsMstr");
    // The master row holds the cemetery's total, by which the counts of its detail rows are
    // divided.
    master.SetFields({"CemCode", "NbrLocations"});
    const std::size_t m = master.Append();
    master.SetValue(m, "CemCode", rtl::Variant("OAK"));
    master.SetValue(m, "NbrLocations", rtl::Variant(std::int64_t{c.total}));
    zin::reports::TZinMemTable detail("SiteStats");
    // PctOfTotal is left unset in every row for the step under test to fill; it is column 3, the
    // one read back below.
    detail.SetFields({"CemCode", "SiteTypeCode", "NbrLocations", "PctOfTotal"});
    // The index groups the rows by cemetery and then by type.
    detail.SetIndex("idxCemCode", {"CemCode", "SiteTypeCode"}, {});
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      const std::size_t row = detail.Append();
      detail.SetValue(row, "CemCode", rtl::Variant("OAK"));
      // The position serves as type code, so the order of the index is the order of the counts,
      // and the shares can be compared as a list.
      detail.SetValue(row, "SiteTypeCode", rtl::Variant(std::int64_t(i)));
      detail.SetValue(row, "NbrLocations", rtl::Variant(std::int64_t{c.counts[i]}));
    }
    // Writes the shares into the detail table itself; the master is only the source of the totals.
    ComputeCensusPercentages(master, detail);
    std::vector<std::string> shares;
    for (std::size_t i = 0; i < detail.RecordCount(); ++i)
      shares.push_back(rtl::FloatToStr(detail.Value(i, 3).AsDouble()));
    EXPECT_EQ(shares, c.shares) << c.total;
  }
}

// Asks for totals only and checks that the statistics are still complete although no grave is kept
// for printing.
TEST_F(GraveReportsTest, CensusCountsStatusesAndSitesPerCemeteryEvenWithTotalsOnly) {
  // All four graves get the same status and site type, so each statistic must have a single row.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill');"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (1, 'Open');"
      "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (1, 'Single');"
      "update CEMPLOT set STATUSCODE = 1, SITETYPECODE = 1;");
  struct CensusProbeExec : TQVRptCensusExec {
    using TQVRptCensusExec::TQVRptCensusExec;
    bool Load(zin::reports::PipelineSet& pipelines) { return LoadReportData(pipelines); }
  } exec("/nowhere/census.rtm");
  exec.SkipFilterForm = true;
  // The report options come first, also without the filter form.
  int asked = 0;
  // Chooses totals in place of the user and counts the calls. The dialog must be asked once even
  // though the filter form is skipped.
  const ReportOptionsDialog previous =
      SetReportOptionsDialog([&](report_options::TReportOptions& options) {
        ++asked;
        options.DoDetailOnly = false;
        options.DoTotalsOnly = true;
        options.ReportNotation = "Year end";
      });
  const bool answer = exec.AssignReportProperties();
  // Restored before the assertion, because a failed ASSERT leaves the test at once and would keep
  // a dialog that refers to dead locals.
  SetReportOptionsDialog(previous);
  ASSERT_TRUE(answer);
  EXPECT_EQ(asked, 1);
  zin::reports::PipelineSet pipelines;
  EXPECT_TRUE(exec.Load(pipelines));
  // The report table has no rows, yet the report does not count as empty: the statistics are what
  // it prints.
  EXPECT_FALSE(exec.IsEmpty());
  EXPECT_EQ(exec.ReportTable().RecordCount(), 0u);
  // The four graves of the fixture are counted although none of them is in the report table.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("StatsMstr"), "NbrLocations"),
            std::vector<std::string>{"4"});
  EXPECT_EQ(PipelineColumn(*pipelines.Find("StatsMstr"), "ReportNotation"),
            std::vector<std::string>{"Year end"});
  // The choice of totals made in the dialog reaches the template as T, next to the notation typed
  // there.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("StatsMstr"), "DetailTotalsBoth"),
            std::vector<std::string>{"T"});
  // All 4 of 4 graves share the one status, so its share is 100.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("StatusStats"), "PctOfTotal"),
            std::vector<std::string>{"100"});
  EXPECT_EQ(PipelineColumn(*pipelines.Find("SiteStats"), "SiteTypeName"),
            std::vector<std::string>{"Single"});
}

TEST_F(GraveReportsTest, TheShippedGraveListPrintsOneSectionInLocationOrder) {
  // Tries the tool first, so that a machine without it fails here with a plain message and not
  // later with an empty text.
  QProcess probe;
  probe.start("pdftotext", {"-v"});
  ASSERT_TRUE(probe.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
  // The names are set because the template prints the organization and the cemetery, and both are
  // looked for in the text.
  Database().RunSql(
      "update QV_OPTIONS set ORGANIZATION_NAME = 'Oak Hill Association';"
      "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');");
  const std::string pdf = Database().Folder() + "/graves.pdf";
  // Shows that the viewer was called exactly once; without a call there would be no PDF to read.
  int views = 0;
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool skip_preview) {
        // The PDF is written inside the call, while the laid-out report is at hand; after it the
        // test works from the file alone.
        ++views;
        EXPECT_FALSE(skip_preview);
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  // RunReport is given a template and not an executor, so the executors must be registered before
  // it is called.
  RegisterGraveReportExecutors();
  rtl::TStringList filters;
  filters.Add("RTM_SQL=cemplot.Level2 = '0000000000001'");
  // A criterion as the filter dialog describes it prints under "Selection:".
  filters.Add("GRAVESTATUSNAMES=Occupied, Sold");
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/GrvReport/Grave List.rtm", "VIEW", &filters,
            false, true);
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
  // The viewer captures locals, so it is taken out before the first assertion that could end the
  // test.
  SetReportViewer(previous);

  ASSERT_EQ(views, 1);
  QProcess text;
  // The layout option keeps the columns side by side as printed, and the dash sends the text to
  // standard output.
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const std::string printed = text.readAllStandardOutput().toStdString();
  // Both graves of section 1 are looked up by their printed location, whose order on the page is
  // what the test is about.
  const std::size_t first = printed.find("OAKHILL-1-1");
  const std::size_t second = printed.find("OAKHILL-1-2");
  EXPECT_NE(first, std::string::npos) << printed;
  EXPECT_LT(first, second) << printed;
  EXPECT_EQ(printed.find("OAKHILL-2-1"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("OAKHILL-3-1"), std::string::npos) << printed;
  // Section 1 holds two graves, so the cemetery's count and the grand total must both be 2.
  for (const char* expected :
       {"Oak Hill Association", "Selection:", "Oak Hill Cemetery", "Occupied, Sold",
        "Graves in Oak Hill Cemetery: 2", "Total graves: 2", "Page 1 of 1"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
}

// Seven criteria need more than the "Selection:" box holds: the box grows
// and the column headings below it move down, clear of its lines.
TEST_F(GraveReportsTest, TheShippedGraveListGrowsItsSelectionAboveTheHeadings) {
  Database().RunSql("insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');");
  // Each pair becomes one filter line of the form key=value and should take at least one line in
  // the box.
  const std::vector<std::pair<std::string, std::string>> criteria = {
      {"GRAVESTATUSNAMES", "Occupied, Sold"},
      {"GRAVETYPES", "Single grave"},
      {"CASKETVAULTNAMES", "Pine, Oak"},
      {"BRANCHNAMES", "Navy"},
      {"ERAS", "WWII"},
      {"BURIALTYPENAMES", "Cremation"},
      {"SPLANNAMES", "Opening and closing"}};
  // Both start below any real position, so an item that is never placed is noticed by the checks
  // at the end.
  double selection_bottom = -1, headings_top = -1;
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        // Only the first page is examined.
        for (const zin::reports::PlacedItem& item : report.pages.at(0).items) {
          const std::string& name = item.component->name;
          // Names and values are two separate columns that may wrap differently. The lower of the
          // two ends counts, worked out as top plus number of lines times line height, so it
          // follows the text and not the designed height.
          if (name == "FilterNames" || name == "FilterValues")
            selection_bottom =
                std::max(selection_bottom,
                         item.top + static_cast<double>(item.lines.size()) * item.line_height);
          // Keeps the first caption met and ignores any later one with the same name.
          if (name == "LocationCaption" && headings_top < 0) headings_top = item.top;
        }
      });
  RegisterGraveReportExecutors();
  rtl::TStringList filters;
  filters.Add("RTM_SQL=cemplot.Code = 'OAK'");
  for (const auto& [key, value] : criteria) filters.Add(key + "=" + value);
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/GrvReport/Grave List.rtm", "VIEW", &filters,
            false, true);
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
  SetReportViewer(previous);

  // A caption that was never placed leaves -1 here, which would make the comparison below
  // meaningless. The unstretched box would end at 12.7 + 16 + 1 + 12 = 41.7 mm, so the text must
  // reach below that for the test to have tried any growth.
  ASSERT_GT(headings_top, 0);
  // The box was 12 mm high from 1 mm below the title's top (at 12.7 + 16).
  EXPECT_GT(selection_bottom, 12.7 + 16 + 1 + 12);
  EXPECT_GE(headings_top, selection_bottom);
}

// The grave card prints each grave's own details: its owners, its deed and
// its notes, and nothing of the other graves.
TEST_F(GraveReportsTest, TheShippedGraveCardPrintsEveryGravesOwnDetails) {
  // The fixture made a deed row for 1001 only, so that one is updated and 1002 is inserted.
  // Through the deeds, Kim Adams belongs to plot 1 (2-1) and Lee Baker to plot 3 (1-1); the notes
  // are divided over the same two graves, and the other two graves stay bare.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');"
      "update CEMDEED set CERTIFICATENBR = 'CERT-1001' where DEEDNBR = '0000000000001001';"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) "
      "values ('OAK', '0000000000001002', 'CERT-1002');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, LAST_NAME_UPPER, "
      "FIRST_NAME_UPPER, SUFFIX_UPPER) values (1, 'Adams', 'Kim', 'ADAMS', 'KIM', '');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, LAST_NAME_UPPER, "
      "FIRST_NAME_UPPER, SUFFIX_UPPER) values (2, 'Baker', 'Lee', 'BAKER', 'LEE', '');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
      "values (1, 'OAK', '0000000000001001', 'Y');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
      "values (2, 'OAK', '0000000000001002', 'Y');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN) values (1, 3, 'Mow', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN) values (2, 3, 'Loose', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN) values (3, 1, 'Paint', 'n');");
  const std::string pdf = Database().Folder() + "/card.pdf";
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  RegisterGraveReportExecutors();
  rtl::TStringList filters;
  filters.Add("RTM_SQL=cemplot.Code = 'OAK'");
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/Grave Card.rtm", "VIEW", &filters, false,
            true);
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
  SetReportViewer(previous);

  const std::string printed = PdfText(pdf);
  // Each grave's card runs from its location to the next grave's.
  struct Card {
    const char* location;
    std::vector<std::string> details;
  };
  // Must be in printed order, because a card is cut out from its own location up to the next
  // one's. A detail listed twice is expected twice.
  const std::vector<Card> cards = {
      // The certificate prints twice: on the grave's line and in its deed.
      {"OAKHILL-1-1", {"CERT-1002", "CERT-1002", "Lee Baker", "Mow", "Loose"}},
      {"OAKHILL-1-2", {}},
      {"OAKHILL-2-1", {"CERT-1001", "CERT-1001", "Kim Adams", "Paint"}},
      {"OAKHILL-3-1", {}},
  };
  // ("Owners:" is a caption of every card.)
  const std::vector<std::string> all = {"CERT-100", "Lee Baker", "Kim Adams", "Mow",
                                        "Loose",    "Paint",     "Notes",     "Deed\n"};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(cards[i].location);
    // The first place where the location appears is taken as the start of its card.
    const std::size_t from = printed.find(cards[i].location);
    ASSERT_NE(from, std::string::npos) << printed;
    const std::size_t to =
        i + 1 < cards.size() ? printed.find(cards[i + 1].location) : std::string::npos;
    // For the last card the end is npos, the largest value there is, so the check holds for it as
    // well.
    ASSERT_GT(to, from) << printed;
    const std::string card = printed.substr(from, to == std::string::npos ? to : to - from);
    for (const std::string& detail : cards[i].details) {
      // The expected number is how often the list itself names the detail, so CERT-1002 must print
      // exactly 2 times; one copy too many fails just as a missing one does.
      const auto times = std::count(cards[i].details.begin(), cards[i].details.end(), detail);
      EXPECT_EQ(CountOf(card, detail), times) << detail << "\n" << card;
    }
    // A grave without details must show none of the texts of the others, nor the headings of empty
    // parts. CERT-100 is the common start of both certificates and catches either.
    if (cards[i].details.empty()) {
      for (const std::string& other : all) EXPECT_EQ(CountOf(card, other), 0) << other << card;
    }
  }
}

// A long inscription stretches its box and pushes the map below it, on to
// the next page when the card's page cannot hold both; no word is lost.
TEST_F(GraveReportsTest, TheShippedGraveCardMovesTheMapBelowALongInscription) {
  std::string inscription;
  // The words are numbered, so each one is different and its place can be checked. The loop stops
  // at 1493 characters or more, and the resize then cuts to exactly that length, possibly in the
  // middle of the last word.
  for (int i = 1; inscription.size() < 1493; ++i) inscription += "word" + std::to_string(i) + " ";
  inscription.resize(1493);
  Database().RunSql(
      "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');"
      "update CEMPLOT set MEMINSCRIPTION = '" +
      inscription + "' where PLOT_ID = 1;");
  const std::string pdf = Database().Folder() + "/card.pdf";
  // The page counts from 0; top and bottom are measured on that page, so they compare only between
  // items of the same page.
  struct Placed {
    std::size_t page;
    double top, bottom;
  };
  std::vector<Placed> inscription_parts, frames;
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        for (std::size_t page = 0; page < report.pages.size(); ++page) {
          for (const zin::reports::PlacedItem& item : report.pages[page].items) {
            // An item that was stretched or split carries its own height; any other has the height
            // designed in the template.
            const double bottom = item.top + item.height.value_or(item.component->height);
            if (item.component->name == "Inscription" && item.text == inscription)
              inscription_parts.push_back({page, item.top, bottom});
            if (item.component->name == "MapFrame") frames.push_back({page, item.top, bottom});
          }
        }
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  RegisterGraveReportExecutors();
  rtl::TStringList filters;
  // One grave gives one card, and so exactly one map frame.
  filters.Add("RTM_SQL=cemplot.PLOT_ID = 1");
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/Grave Card.rtm", "VIEW", &filters, false,
            true);
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
  SetReportViewer(previous);

  ASSERT_FALSE(inscription_parts.empty());
  ASSERT_EQ(frames.size(), 1u);
  // Parts are collected page by page, so the last one is where the inscription ends.
  const Placed& last = inscription_parts.back();
  EXPECT_TRUE(frames[0].page > last.page || frames[0].top >= last.bottom)
      << "map at " << frames[0].top << " on page " << frames[0].page << ", inscription ends at "
      << last.bottom << " on page " << last.page;
  // The frame keeps its full 90 mm: it is moved as a whole and neither squeezed nor cut.
  EXPECT_NEAR(frames[0].bottom - frames[0].top, 90, 1e-9);
  // Every word prints, in order, and the map's caption after them.
  std::string printed = PdfText(pdf);
  // Line and page breaks become blanks, so a word at the end of a line is followed by a blank like
  // any other.
  for (char& ch : printed)
    if (ch == '\n' || ch == '\f') ch = ' ';
  std::size_t at = 0;
  for (std::size_t from = 0; from < inscription.size();) {
    std::size_t blank = inscription.find(' ', from);
    if (blank == std::string::npos) blank = inscription.size();
    // The blank added at the end keeps word1 from being found inside word10.
    const std::string word = inscription.substr(from, blank - from) + " ";
    from = blank + 1;
    if (blank == inscription.size()) break;  // the last may be cut short
    // The search goes on from the last hit, so words printed out of order are not found and fail
    // the test.
    at = printed.find(word, at);
    ASSERT_NE(at, std::string::npos) << word << "\n" << printed;
  }
}

// Sixty graves of one cemetery run over three pages: every page shows the
// cemetery's column headings, and the CSV output holds one line per grave
// with a formula-like certificate written as text.
TEST_F(GraveReportsTest, TheShippedGraveListRepeatsItsHeadingsAndSavesEveryGraveToCsv) {
  std::string sql =
      "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');"
      "update CEMDEED set CERTIFICATENBR = '=1+2' where DEEDNBR = '0000000000001001';";
  // With the fixture's four graves this makes 60, all of the same cemetery.
  for (int i = 1; i <= 56; ++i) {
    // Thirteen digits with leading zeros and the closing null character.
    char l3[14];
    std::snprintf(l3, sizeof l3, "%013d", i);
    // Plot ids start at 101, clear of the fixture's 1 to 4.
    sql += GraveInsert("0000000000009", l3, "", "", 100 + i);
  }
  Database().RunSql(sql);
  const std::string pdf = Database().Folder() + "/list.pdf";
  std::string csv;
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
        // The CSV text is made from the same laid-out report as the PDF, so both describe one run.
        csv = zin::reports::ReportCsv(report);
      });
  RegisterGraveReportExecutors();
  rtl::TStringList filters;
  filters.Add("RTM_SQL=cemplot.Code = 'OAK'");
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/GrvReport/Grave List.rtm", "VIEW", &filters,
            false, true);
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
  SetReportViewer(previous);

  const std::string printed = PdfText(pdf);
  std::vector<std::string> pages;
  for (std::size_t from = 0; from < printed.size();) {
    // A search that finds no form feed gives npos, which min turns into the end of the text; the
    // last piece is then taken and the loop ends.
    const std::size_t feed = std::min(printed.find('\f', from), printed.size());
    // A piece of one character or none is no page and is dropped.
    if (feed > from + 1) pages.push_back(printed.substr(from, feed - from));
    from = feed + 1;
  }
  ASSERT_GE(pages.size(), 3u) << printed;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    // The line break at the end tells the cemetery's heading from the total line, where the name
    // is followed by a colon.
    EXPECT_EQ(CountOf(pages[p], "Oak Hill Cemetery\n"), 1) << pages[p];
    EXPECT_EQ(CountOf(pages[p], "Site type"), 1) << pages[p];
  }
  EXPECT_EQ(CountOf(printed, "Graves in Oak Hill Cemetery: 60"), 1) << printed;

  // One line of headings and 60 graves make 61 line ends.
  ASSERT_EQ(CountOf(csv, "\r\n"), 61) << csv;
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "Location,StatusName,SiteTypeName,CertificateNbr,OwnerNames,OccNames");
  // The certificate =1+2 is written in quotes with an apostrophe before it. The two empty fields
  // ahead of it are the status and the site type, which this grave lacks.
  EXPECT_NE(csv.find("OAKHILL-2-1,,,\"'=1+2\","), std::string::npos) << csv;
  // The last grave added, 0000000000056, prints without its leading zeros.
  EXPECT_NE(csv.find("OAKHILL-9-56,"), std::string::npos) << csv;
}

// Printed straight to the printer (the filter dialog's printer choice), the
// Grave List's pages stream from the layout to the print device and read as
// the PDF road writes them.
TEST_F(GraveReportsTest, TheShippedGraveListPrintsStraightToThePrinterAsItsPdfReads) {
  // Eighty more graves make the list long enough for several pages, so that the joins between
  // pages are tried as well.
  std::string sql = "insert into CEMCF (CODE, NAME) values ('OAK', 'Oak Hill Cemetery');";
  for (int i = 1; i <= 80; ++i) {
    char l3[14];
    std::snprintf(l3, sizeof l3, "%013d", i);
    sql += GraveInsert("0000000000009", l3, "", "", 100 + i);
  }
  Database().RunSql(sql);
  // The dialog captures this by reference and reads it anew at each run, so changing it switches
  // the output without installing another dialog.
  zin::TQVPrintReportTo destination = zin::TQVPrintReportTo::ptPreview;
  TQVRptCemPlotExec::SetGravesDialog([&](const TGraveInputOptions&, TGraveOutputOptions& output) {
    output.PrintReportTo = destination;
    return true;
  });
  RegisterGraveReportExecutors();
  const std::string folder = Database().Folder();
  // Passes no filter lines and false as the last argument, unlike the other tests, so that the
  // dialog is asked and its destination is used.
  const auto run = [] {
    RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/GrvReport/Grave List.rtm", "VIEW", nullptr,
              false, false);
  };
  std::size_t pdf_pages = 0;
  // While this target is set, the run writes its PDF to list.pdf and reports the number of pages.
  // It is taken away again before the second run, which must go to the printer.
  const ReportPdfTarget previous_target =
      SetReportPdfTarget({folder + "/list.pdf", [&](std::size_t pages) { pdf_pages = pages; }});
  run();
  SetReportPdfTarget(previous_target);

  std::size_t asked_pages = 0;
  zin::ScopedRecordingDialogs dialogs;  // a failure to print is told, never waited on
  // Takes the place of the printer dialog. It notes the page count it is told, and true lets the
  // printing go on.
  const zin::reports::PrinterQuestion previous_question =
      zin::reports::SetPrinterQuestion([&](QPrinter& printer, std::size_t pages, QWidget*) {
        asked_pages = pages;
        // With an output file name set, QPrinter writes a PDF file instead of sending the pages to
        // a device, so the printed pages can be read back.
        printer.setOutputFileName(QString::fromStdString(folder + "/printed.pdf"));
        return true;
      });
  destination = zin::TQVPrintReportTo::ptPrinter;
  run();
  zin::reports::SetPrinterQuestion(previous_question);
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);

  ASSERT_GE(pdf_pages, 4u);
  // The number of pages told before printing must be that of the finished PDF.
  EXPECT_EQ(asked_pages, pdf_pages);
  EXPECT_EQ(dialogs->Count(), 0) << dialogs->LastText();
  // The printer's finer resolution may move a column of the text's layout
  // by a blank; the words, lines and pages are the same.
  const auto words = [](std::string text) {
    // Neighbouring blanks are reduced to one, while line breaks and form feeds stay, so a shift of
    // lines or pages still shows as a difference.
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text;
  };
  const std::string printed = PdfText(folder + "/printed.pdf");
  EXPECT_EQ(words(printed), words(PdfText(folder + "/list.pdf")));
  // pdftotext ends each page with a form feed, so their number is the number of printed pages.
  EXPECT_EQ(CountOf(printed, "\f"), static_cast<int>(pdf_pages)) << printed;
  // The fixture's four graves and the eighty added.
  EXPECT_EQ(CountOf(printed, "Graves in Oak Hill Cemetery: 84"), 1) << printed;
}

// A grave template made for the older data layout (no version, or one below
// 11) prints the deed's certificate and the first owner's mailing name from
// the pipelines that now carry them; a template of the current layout keeps
// the grave's own certificate.
TEST_F(GraveReportsTest, OlderGraveTemplatesPrintTheDeedAndOwnerFieldsTheyNamed) {
  // The deed now says CERT-1001 while the grave keeps C-1, so the number that prints tells which
  // source it came from. The trigger is switched off before the grave is updated, so that it
  // cannot replace the stored copy.
  Database().RunSql(
      "update CEMDEED set CERTIFICATENBR = 'CERT-1001' where DEEDNBR = '0000000000001001';"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, LAST_NAME_UPPER, "
      "FIRST_NAME_UPPER, SUFFIX_UPPER) values (1, 'Adams', 'Kim', 'ADAMS', 'KIM', '');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
      "values (1, 'OAK', '0000000000001001', 'Y');"
      // A grave whose stored copy of the certificate is older than its deed's
      // number (written before the database kept the copy current), so that
      // the two sources print apart.
      "alter trigger CEMPLOT_LIST_NAMES inactive;"
      "update CEMPLOT set CERTIFICATENBR_DN = 'C-1' where PLOT_ID = 1;");
  struct Case {
    const char* version_line;
    const char* mailing_field;  // the owner field the template names
    const char* certificate;
    const char* owner;
  };
  // No version and 10.5 both count as older and must print the deed's number; 11.0 must print the
  // grave's own. The owner is the same in every case, but the older templates reach the name
  // through MailingName and the current one through first_ownermailname.
  const Case cases[] = {
      {"", "MailingName", "CERT-1001", "Kim Adams"},
      {"  Version = '10.5'\n", "MailingName", "CERT-1001", "Kim Adams"},
      {"  Version = '11.0'\n", "first_ownermailname", "C-1", "Kim Adams"},
  };
  RegisterGraveReportExecutors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version_line);
    const std::string file = Database().Folder() + "/older.rtm";
    // The file is written anew for each case. The two text objects name a field but no pipeline;
    // TextPipeline is named for the report as a whole, so finding the older fields elsewhere is
    // left to the program.
    std::ofstream(file) << "object Report: TRptReport\n"
                        << c.version_line
                        << "  DataPipelineName = 'TextPipeline'\n"
                           "  object Detail: TRptDetailBand\n"
                           "    Height = 6\n"
                           "    object ReportKey: TRptLabel\n"
                           "      UserName = 'RTMDMNAME'\n"
                           "      Visible = False\n"
                           "      Caption = 'QV_RPT_CEMPLOT_EXEC'\n"
                           "    end\n"
                           "    object Certificate: TRptDBText\n"
                           "      DataField = 'CertificateNbr'\n"
                           "      Left = 0\n"
                           "      Width = 40\n"
                           "      Height = 5\n"
                           "    end\n"
                           "    object Owner: TRptDBText\n"
                           "      DataField = '"
                        << c.mailing_field
                        << "'\n"
                           "      Left = 50\n"
                           "      Width = 60\n"
                           "      Height = 5\n"
                           "    end\n"
                           "  end\n"
                           "end\n";
    const std::string pdf = Database().Folder() + "/older.pdf";
    const ReportViewer previous =
        SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
          zin::reports::WritePdf(report, QString::fromStdString(pdf));
        });
    rtl::TStringList filters;
    filters.Add("RTM_SQL=cemplot.PLOT_ID = 1");
    RunReport(file, "VIEW", &filters, false, true);
    // The viewer is put back within each pass, because it refers to the file name declared in that
    // pass.
    SetReportViewer(previous);
    const std::string printed = PdfText(pdf);
    // Exactly one copy is expected, and C-1 is not part of CERT-1001, so the number from the wrong
    // source cannot satisfy the check.
    EXPECT_EQ(CountOf(printed, c.certificate), 1) << printed;
    EXPECT_EQ(CountOf(printed, c.owner), 1) << printed;
  }
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
}

}  // namespace
}  // namespace cem::reports
