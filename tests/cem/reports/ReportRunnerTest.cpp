// The report runner: template scans, the key table, and a run through a test
// executor into a PDF file read back as text.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"

namespace cem::reports {
namespace {

// A template whose key label carries `key_caption`; `more` adds components
// to the detail band.
std::string RunnerTemplate(const std::string& key_caption, const std::string& more = {}) {
  // The caption goes between single quotes as it stands, so it must hold no apostrophe, and `more`
  // must be whole object ... end blocks, since the text after it closes the detail band and the
  // report. NameText reads the field Name of the report's pipeline DBREPORT, the names the test
  // executor gives its rows.
  return "object Report: TRptReport\n"
         "  DataPipelineName = 'DBREPORT'\n"
         "  ArchiveFileName = 'Grave Runner'\n"
         "  object Detail: TRptDetailBand\n"
         "    Height = 8\n"
         "    object Key: TRptLabel\n"
         "      UserName = 'RTMDMNAME'\n"
         "      Visible = False\n"
         "      Caption = '" +
         key_caption +
         "'\n"
         "    end\n"
         "    object NameText: TRptDBText\n"
         "      DataField = 'Name'\n"
         "      Width = 60\n"
         "      Height = 5\n"
         "    end\n" +
         more +
         "  end\n"
         "end\n";
}

// One name serves as both object name and UserName, so each label added to a template needs a name
// of its own. The block ends with a line break and can be passed directly as `more`.
std::string RunnerLabel(const std::string& user_name, const std::string& caption) {
  return "    object " + user_name + ": TRptLabel\n      UserName = '" + user_name +
         "'\n      Visible = False\n      Caption = '" + caption + "'\n    end\n";
}

// What the one test executor saw of its run.
struct RunnerSeen {
  // Both counters are compared after a run: equal numbers mean the runner freed each executor it
  // had made.
  int created = 0;
  int destroyed = 0;
  std::string file, options, filters;
  // The start value of auto_search is true, so a false seen after a run must have been copied from
  // the executor.
  bool skip_preview = false, editing = false, auto_search = true, skip_filter_form = false;
  // From here on the fields are switches: a test sets them before RunReport and the executor obeys
  // them during the run.
  bool cancel_filter_form = false;
  bool fail_load = false;
  bool describe_criteria = false;
};

// The executor is built by a factory inside the runner and is gone when RunReport returns, so a
// test can't ask it anything. This static record outlives it, and SetUp must clear it because it
// also outlives each test.
RunnerSeen& Seen() {
  static RunnerSeen seen;
  return seen;
}

class RunnerTestExecutor : public TQVReportExecutor {
 public:
  explicit RunnerTestExecutor(const std::string& file) : TQVReportExecutor(file) {
    ++Seen().created;
    Seen().file = file;
  }
  ~RunnerTestExecutor() override { ++Seen().destroyed; }

  // Copies what the runner had put into the executor by the time of this call: options, filters
  // and flags. Answering false stands for a filter form the user cancelled, after which the run is
  // expected to end without a view.
  bool AssignReportProperties() override {
    RunnerSeen& seen = Seen();
    seen.options = OtherOpt();
    seen.filters = FltList.Text();
    seen.skip_preview = SkipPreview;
    seen.editing = EditingReport;
    seen.auto_search = EnableAutoSearch;
    seen.skip_filter_form = SkipFilterForm;
    return !seen.cancel_filter_form;
  }

 protected:
  // The failure comes before a row or pipeline is added, so a failed load leaves the set as it
  // was. The criteria are described only on request, which lets one test compare a run with and
  // without them.
  bool LoadReportData(zin::reports::PipelineSet& pipelines) override {
    if (Seen().fail_load) throw rtl::Exception("the load failed");
    if (Seen().describe_criteria) {
      ReportFilters().Execute(nullptr);
      ReportFilters().AddLineToFilter("Cemetery:", "Oak Hill");
      ReportFilters().AddLineToFilter("Section:", "North");
    }
    // Each row has one value for the single column Name; the template's detail band then prints
    // two names.
    rows_.Append({std::string("Ada Lovelace")});
    rows_.Append({std::string("Grace Hopper")});
    pipelines.Add(rows_);
    return true;
  }

 private:
  // Pipeline and column carry the names the template asks for, DBREPORT and Name. As a member the
  // pipeline lives as long as its executor, not just during LoadReportData.
  zin::reports::MemoryPipeline rows_{"DBREPORT", {"Name"}};
};

// Puts a test executor, a viewer and a designer in place of the real ends of a run, so that
// RunReport goes its whole way without a window. The viewer turns the laid out report into a PDF
// and counts its calls; the designer just notes which file it was given.
class ReportRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen() = RunnerSeen{};
    // The key table leads the grave and plot keys to this class name, so templates with those
    // captions create the test executor.
    RegisterReportExecutor("TQVRptCemPlotExec", [](const std::string& file) {
      return std::make_unique<RunnerTestExecutor>(file);
    });
    // The lambda reads pdf_ through `this` when it is called, so it doesn't matter that the path
    // is set further down, as long as that happens before the first run.
    previous_viewer_ = SetReportViewer([this](const zin::reports::LaidOutReport& report, bool) {
      ++views_;
      zin::reports::WritePdf(report, QString::fromStdString(pdf_));
    });
    previous_designer_ = SetReportDesigner(
        [this](const std::string& file, const zin::reports::PipelineSet&) { designed_ = file; });
    pdf_ = sandbox_.Root() / "out.pdf";
  }
  // The viewer and designer hold a pointer to this fixture and would dangle after the test, so the
  // previous ones must go back before it is destroyed.
  void TearDown() override {
    RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
    SetReportViewer(previous_viewer_);
    SetReportDesigner(previous_designer_);
  }

  // The counter gives t1.rtm, t2.rtm and so on, so a test can hold several templates without one
  // overwriting another.
  std::string Template(const std::string& key_caption, const std::string& more = {}) {
    return sandbox_.Root().Write("t" + std::to_string(++templates_) + ".rtm",
                                 RunnerTemplate(key_caption, more));
  }

  zin::testing::PlatformSandbox sandbox_;
  zin::ScopedRecordingDialogs dialogs_;
  ReportViewer previous_viewer_;
  ReportDesigner previous_designer_;
  std::string pdf_;
  std::string designed_;
  int views_ = 0;
  int templates_ = 0;
};

TEST_F(ReportRunnerTest, TheKeyCaptionSelectsTheExecutorAndItsOptions) {
  // An empty executor means that the key table knows no class for the key.
  struct Case {
    std::string caption, more, executor, options;
  };
  // Options come out in upper case, with those of the extra labels joined on by &. In the fifth
  // case A+B%2Fc%% is decoded to A B/C%: the plus is a blank, %2F a slash and the doubled percent
  // sign a single one; then X&y of RTMDMNAME3 follows as &X&Y.
  const std::vector<Case> cases = {
      {"QVREPORTDM&GRAVES&DEEDONLY", "", "TQVRptCemPlotExec", "GRAVES&DEEDONLY"},
      {"QV_RPT_CEMPLOT_EXEC&SORTBYDEED", "", "TQVRptCemPlotExec", "SORTBYDEED"},
      {"qvreportdm&graves", "", "TQVRptCemPlotExec", "GRAVES"},
      {"QV_RPT_CEMPLOT_EXEC", RunnerLabel("RTMDMNAME2", "PRINTIMAGES"), "TQVRptCemPlotExec",
       "PRINTIMAGES"},
      {"QVREPORTDM&GRAVES&A+B%2Fc%%", RunnerLabel("RTMDMNAME3", "X&y"), "TQVRptCemPlotExec",
       "GRAVES&A B/C%&X&Y"},
      {"QVREPORTDM&CONTACTS", "", "TQVRptQvContactsExec", "CONTACTS"},
      {"QV_ROLES", "", "TQVRptRolesExec", ""},
      {"QVREPORTDM&ROLES", "", "", "ROLES"},  // QV_ROLES has no legacy key
      {"NO_SUCH_KEY", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::string file = Template(c.caption, c.more);
    // The first item of the split caption is the key, the rest are options. ReadReportKeyOptions
    // also needs the file, because it adds the captions of the further key labels.
    const std::vector<std::string> items =
        SplitReportKeyCaption(ReadComponentCaption(file, "RTMDMNAME"));
    const std::string options = ReadReportKeyOptions(file, items);
    EXPECT_EQ(options, c.options);
    // The key alone is not enough: QVREPORTDM leads to the plot executor with GRAVES, to the
    // contacts one with CONTACTS and to none with ROLES.
    EXPECT_EQ(ReportExecutorClassFor(items.front(), options), c.executor);
  }
  // The whole table is counted, so adding or dropping a key has to change this number too.
  EXPECT_EQ(ReportExecutorKeys().size(), 31u);
}

TEST_F(ReportRunnerTest, XlsAsTextLeavesTheOptionsForOneRun) {
  // The option string is changed in place: XLSASTEXT is taken out and the rest is put in upper
  // case, while the number conversion is switched off as a side effect.
  std::string options = "XLSASTEXT&certonly";
  ApplyXlsAsText(options);
  EXPECT_EQ(options, "CERTONLY");
  EXPECT_FALSE(XlsConvertsTextToNumbers());
  options = "CERTONLY";
  // A call without the word switches the conversion on again, so the choice of one report can't
  // carry over to the next.
  ApplyXlsAsText(options);
  EXPECT_EQ(options, "CERTONLY");
  EXPECT_TRUE(XlsConvertsTextToNumbers());
}

TEST_F(ReportRunnerTest, ARunLaysTheTemplateOutOverTheExecutorsRowsIntoAPdf) {
  QProcess probe;
  // The PDF can only be checked through this external program. Asking for its version first gives
  // a clear message when it can't be started; waitForFinished is false then, or after 30 seconds.
  probe.start("pdftotext", {"-v"});
  ASSERT_TRUE(probe.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
  const std::string file = Template("QVREPORTDM&GRAVES&XLSASTEXT&DEEDONLY");
  rtl::TStringList filters;
  // The value has an equals sign of its own, so the name RTM_SQL ends at the first one.
  filters.Add("RTM_SQL=Level1 = 'A'");
  RunReport(file, "VIEW", &filters, false, true);

  EXPECT_EQ(Seen().created, 1);
  EXPECT_EQ(Seen().destroyed, 1);
  EXPECT_EQ(Seen().file, file);
  // The caption also held XLSASTEXT, which the runner takes out before the executor sees its
  // options.
  EXPECT_EQ(Seen().options, "GRAVES&DEEDONLY");
  EXPECT_EQ(Seen().filters, "RTM_SQL=Level1 = 'A'\r\n");
  EXPECT_FALSE(Seen().editing);
  EXPECT_FALSE(Seen().auto_search) << "a run without the filter form searches at once";
  EXPECT_TRUE(Seen().skip_filter_form);
  ASSERT_EQ(views_, 1);
  QProcess text;
  // The final dash sends the text to standard output, where the test reads it.
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const std::string printed = text.readAllStandardOutput().toStdString();
  EXPECT_NE(printed.find("Ada Lovelace"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Grace Hopper"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("QVREPORTDM"), std::string::npos) << "the key label is hidden";
}

TEST_F(ReportRunnerTest, TheDescribedCriteriaPrintFromTheFiltersPipeline) {
  // Both memos name the pipeline Filters instead of the report's DBREPORT: the left one prints the
  // labels, the right one the values of the described criteria.
  const std::string filters =
      "    object FilterNames: TRptDBMemo\n"
      "      DataPipelineName = 'Filters'\n"
      "      DataField = 'FieldNames'\n"
      "      Left = 70\n"
      "      Width = 30\n"
      "      Height = 12\n"
      "    end\n"
      "    object FilterValues: TRptDBMemo\n"
      "      DataPipelineName = 'Filters'\n"
      "      DataField = 'FieldValues'\n"
      "      Left = 110\n"
      "      Width = 40\n"
      "      Height = 12\n"
      "    end\n";
  const std::string file = Template("QV_RPT_CEMPLOT_EXEC", filters);
  RunReport(file, "VIEW", nullptr, false, true);
  ASSERT_EQ(views_, 1);
  // The second run writes to the same PDF path, so this text must be read before it starts.
  QProcess undescribed;
  undescribed.start("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
  ASSERT_TRUE(undescribed.waitForFinished(30000));
  EXPECT_EQ(undescribed.readAllStandardOutput().toStdString().find("Cemetery:"), std::string::npos)
      << "nothing described: nothing printed";

  Seen().describe_criteria = true;
  RunReport(file, "VIEW", nullptr, false, true);
  ASSERT_EQ(views_, 2);
  QProcess text;
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const std::string printed = text.readAllStandardOutput().toStdString();
  EXPECT_NE(printed.find("Cemetery:"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Oak Hill"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Section:"), std::string::npos) << printed;
  EXPECT_NE(printed.find("North"), std::string::npos) << printed;
}

TEST_F(ReportRunnerTest, EditOpensTheDesignerAndCancelOrErrorsStillFreeTheExecutor) {
  const std::string file = Template("QV_RPT_CEMPLOT_EXEC");
  // An EDIT run still creates the executor and assigns its properties, but ends in the designer
  // with the template's path and never reaches the viewer.
  RunReport(file, "EDIT", nullptr, true, false);
  EXPECT_TRUE(Seen().editing);
  EXPECT_TRUE(Seen().skip_preview);
  EXPECT_TRUE(Seen().auto_search);
  EXPECT_EQ(designed_, file);
  EXPECT_EQ(views_, 0);

  Seen().cancel_filter_form = true;
  RunReport(file, "VIEW", nullptr, false, false);
  EXPECT_EQ(views_, 0) << "a cancelled filter form shows nothing";

  Seen().cancel_filter_form = false;
  Seen().fail_load = true;
  // The error of the load passes through RunReport to its caller; the counts below show that the
  // executor is freed on this way out as well.
  EXPECT_THROW(RunReport(file, "VIEW", nullptr, false, false), rtl::Exception);
  // Three runs so far: edited, cancelled and failed.
  EXPECT_EQ(Seen().created, 3);
  EXPECT_EQ(Seen().destroyed, 3);

  // Neither a template without a key nor an unregistered executor runs anything.
  RunReport(sandbox_.Root().Write("nokey.rtm", "object Report: TRptReport\nend\n"), "VIEW", nullptr,
            false, false);
  // QV_ROLES has a class in the key table, but this fixture registers no factory for it. The run
  // ends quietly, without an executor or a dialog.
  RunReport(Template("QV_ROLES"), "VIEW", nullptr, false, false);
  EXPECT_EQ(Seen().created, 3);
  EXPECT_EQ(dialogs_->Count(), 0);
}

TEST_F(ReportRunnerTest, TemplateScansReadTheTextLineByLine) {
  // The components differ in how they name things: a quoted and a bare pipeline name, one field in
  // two letter cases, and a system variable that matters to the one-pass check.
  const std::string file = sandbox_.Root().Write(
      "scan.rtm",
      "object Report: TRptReport\n"
      "  DataPipelineName = 'DBReport'\n"
      "  object A: TRptDBText\n    DataField = 'Name'\n  end\n"
      "  object B: TRptDBText\n    DataPipeline = Notes\n    DataField = 'NAME'\n  end\n"
      "  object C: TRptLabel\n    UserName = 'Fields'\n    Caption = 'One;Two'\n  end\n"
      "  object D: TRptSystemVariable\n    VarType = vtPageSetDesc\n  end\n"
      "end\n");
  rtl::TStringList fields;
  ReadTemplateDataFields(file, fields);
  // Field names are put in lower case but not made unique: Name and NAME give two equal lines.
  EXPECT_EQ(fields.Text(), "name\r\nname\r\n");
  // The same caption in two forms: as a list it is in lower case with commas for semicolons, as a
  // plain caption in upper case and otherwise unchanged. The user name is matched in any letter
  // case.
  EXPECT_EQ(ReadComponentCaptionAsList(file, "fields"), "one,two");
  EXPECT_EQ(ReadComponentCaption(file, "Fields"), "ONE;TWO");
  EXPECT_EQ(ReadComponentCaption(file, "Missing"), "");
  // Blanks around the name and its letter case don't count, and both DataPipelineName and
  // DataPipeline are searched.
  EXPECT_TRUE(TemplateUsesPipeline(" DBREPORT ", file));
  EXPECT_TRUE(TemplateUsesPipeline("notes", file));
  EXPECT_FALSE(TemplateUsesPipeline("Photos", file));
  EXPECT_FALSE(TemplateAllowsOnePass(file));
  // A file that can't be read answers false, like one that needs more than one pass.
  EXPECT_FALSE(TemplateAllowsOnePass(sandbox_.Root() / "missing.rtm"));
  EXPECT_TRUE(TemplateAllowsOnePass(Template("QV_ROLES")));
}

// The user options of the one-click buttons, in memory.
class RunnerUserOptions : public zin::TZinINIOptionsService {
 public:
  explicit RunnerUserOptions(std::string file) : ini_(std::move(file)) {}
  // The reference points into this object, so the service must stay alive while it is in use.
  zin::TCustomIniFile& GetINI() override { return ini_; }

 private:
  zin::TIniFile ini_;
};

TEST_F(ReportRunnerTest, OneClickReportsFilterByTheSelectedGrave) {
  // The option files must be open before AppIni is written to, and are closed again as the last
  // step of the test.
  zin::InitializeOptionFiles();
  const std::string root = sandbox_.Root() / "REPORTS";
  zin::AppIni().WriteString("Paths", "Reports", root);
  sandbox_.Root().Write("REPORTS/standard/grave.rtm", RunnerTemplate("QVREPORTDM&GRAVES"));
  auto options = std::make_shared<RunnerUserOptions>(sandbox_.Root() / "user.ini");
  const auto previous = zin::UserINIOptionsService();
  zin::SetUserINIOptionsService(options);
  // As the filters below show, the row holds the plot code, five location levels, of which the
  // last two are empty, and the deed number.
  const TQVGraveReportRow row{"C1", "Sec A", "Row B", "O'Hara", "", "", "D-7"};

  // No template is set for the Deeds button yet, so the user gets a message and no executor is
  // made.
  PrintDeedReport(&row);
  EXPECT_EQ(dialogs_->LastText(),
            "No report has been associated.  You must assign a report for this button in Edit "
            "Preferences|Reports.");
  // The two steps up lead out of the REPORTS folder.
  options->GetINI().WriteString("Graves", "Reports1", "..\\..\\standard\\grave.rtm");
  PrintGraveReport(&row);
  EXPECT_EQ(Seen().created, 0) << "a name outside the reports folder is refused";

  // Blanks around the name are ignored, and a backslash or a slash may separate the folders, as
  // the next line shows.
  options->GetINI().WriteString("Graves", "Reports1", " standard\\grave.rtm ");
  options->GetINI().WriteString("Deeds", "Reports1", "standard/grave.rtm");
  PrintGraveReport(&row);
  // Level1 keeps its letters while Level2 and Level3 are compared in lower case. The apostrophe is
  // doubled to stay inside the SQL literal, and empty levels are compared with an empty string
  // instead of being left out.
  EXPECT_EQ(Seen().filters,
            "RTM_SQL=Level1 = 'Sec A' and Level2 = 'row b' and Level3 = 'o''hara' and Level4 = "
            "'' and Level5 = ''\r\nRTM_JOIN=\r\n");
  EXPECT_TRUE(Seen().skip_filter_form);
  PrintDeedReport(&row);
  // A deed is found by plot code and deed number, without the levels.
  EXPECT_EQ(Seen().filters,
            "RTM_SQL= CEMPlot.Code = 'C1' and CEMPlot.DeedNbr = 'D-7'\r\nRTM_JOIN=\r\n");
  // Without a selected row no report runs: the count stays at the two runs above.
  PrintGraveReport(nullptr);
  EXPECT_EQ(Seen().created, 2);
  zin::SetUserINIOptionsService(previous);
  zin::FinalizeOptionFiles();
}

}  // namespace
}  // namespace cem::reports
