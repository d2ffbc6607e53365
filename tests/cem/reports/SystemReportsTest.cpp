// The reports the system prints of itself, through the shipped templates:
// the system event entries and the mass data entry's exception list, read
// back from PDF; and the hooks the desktop installs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/QVSystemReports.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/ui/graves/QVMGWFrm.h"
#include "cem/ui/masstools/QVMassDataEntryFrm.h"
#include "commons/admin/AdminTestSupport.h"
#include "commons/admin/ZinEventEntriesReport.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ZinReportScriptDialogs.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"

namespace cem::reports {
namespace {

// A file that does not open gives an empty string and no error, so a wrong relative path shows up
// later as a template without content. Binary mode keeps the line ends as they are on disk.
std::string ShippedTemplate(const std::string& relative) {
  std::ifstream in(std::string(CEM_REPORT_TEMPLATES) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Installs a viewer that writes the pages to a PDF and reads its text back.
class SystemReportOutput {
 public:
  // The viewer captures this object's address, so the object has to stay in place until its
  // destructor puts the former viewer back. Each view overwrites the same PDF, page count and
  // preview flag; only `views` adds up, which lets a test tell no output from one report.
  explicit SystemReportOutput(std::string pdf) : pdf_(std::move(pdf)) {
    previous_ = SetReportViewer([this](const zin::reports::LaidOutReport& pages, bool skip) {
      ++views;
      skip_preview = skip;
      page_count = pages.pages.size();
      zin::reports::WritePdf(pages, QString::fromStdString(pdf_));
    });
  }
  ~SystemReportOutput() { SetReportViewer(previous_); }

  // The final "-" sends the text to standard output, and -layout keeps the columns of a row on one
  // line. A tool that cannot start or takes over 30 seconds yields a sentence in place of the
  // text, so the reason appears in the message of the search that then fails.
  std::string Text() const {
    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
    if (!text.waitForFinished(30000)) return "pdftotext (poppler-utils) did not run";
    return text.readAllStandardOutput().toStdString();
  }
  // The text with every run of blanks and line ends made one blank.
  std::string Words() const {
    // Trimming would leave the last word without a blank after it. The blank added here lets a
    // search such as "Event number 1 " match at the very end of the text too.
    return QString::fromStdString(Text()).simplified().toStdString() + " ";
  }

  int views = 0;
  bool skip_preview = false;
  std::size_t page_count = 0;

 private:
  std::string pdf_;
  ReportViewer previous_;
};

// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Points the reports folder into a sandbox that holds no template until a test ships one, so each
// test can check the missing and the present template in turn. Dialogs are recorded and answered
// by `dialogs_` instead of being shown.
class SystemReportsTest : public admintest::ConnectedTest {
 protected:
  void SetUp() override {
    ConnectedTest::SetUp();
    zin::InitializeOptionFiles();
    // The option files must be initialized first, since the path is written into the application's
    // ini.
    zin::AppIni().WriteString("Paths", "Reports", sandbox_.Root() / "REPORTS");
  }
  void TearDown() override {
    zin::FinalizeOptionFiles();
    ConnectedTest::TearDown();
  }
  void ShipTemplate(const std::string& relative) {
    sandbox_.Root().Write("REPORTS/" + relative, ShippedTemplate(relative));
  }

  zin::testing::PlatformSandbox sandbox_;
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(SystemReportsTest, EventEntriesPrintWithTitleRowsCountAndPageNumbers) {
  // Odd numbers become errors and even ones information, 30 of each. The seconds follow the number
  // modulo 60: event 7 is stamped 10:00:07, event 59 gets 10:00:59 and event 60 wraps to 10:00:00.
  for (int i = 1; i <= 60; ++i) {
    Exec(
        "insert into SY_EVT_ENTRIES (ENTRY_STAMP, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, "
        "ENTRY_CATEGORY, ENTRY_DESCRIPTION) values ('2024-03-05 10:00:" +
        std::string(i % 60 < 10 ? "0" : "") + std::to_string(i % 60) + "', '{P1}', '" +
        (i % 2 ? "E" : "I") + "', 'QVDesktop', 'Backup', 'Event number " + std::to_string(i) +
        "')");
  }
  {
    // Without the template (or before the reports are installed) nothing prints.
    zin::TZINEventEntriesReportForm form(*module_);
    // This form is gone before the template and the printer are put in place; the enabled button
    // is then checked on a new form.
    EXPECT_FALSE(form.btnPrint->isEnabled());
  }
  ShipTemplate("SysEvent.RTM");
  const zin::TEventEntriesPrinter previous = zin::SetEventEntriesPrinter(&PrintEventEntriesReport);
  SystemReportOutput output(sandbox_.Root() / "events.pdf");
  {
    zin::TZINEventEntriesReportForm form(*module_);
    ASSERT_TRUE(form.btnPrint->isEnabled());
    form.ckbInformation->setChecked(false);  // the errors: the odd numbers
    form.btnPrintClick();
  }
  zin::SetEventEntriesPrinter(previous);
  ASSERT_EQ(output.views, 1);
  EXPECT_FALSE(output.skip_preview) << "few entries print with preview";
  const std::string text = output.Words();
  // The title stands once on each page, so its count has to equal the number of pages laid out.
  EXPECT_EQ(Occurrences(text, "System Event Entries Report"), output.page_count) << text;
  EXPECT_GE(output.page_count, 2u);
  // The blank after the number matters here and for event 2 below: "Event number 1" would also
  // match 11 or 13, and "Event number 2" would match the printed error 21.
  EXPECT_NE(text.find("Event number 1 "), std::string::npos) << text;
  EXPECT_NE(text.find("Event number 59"), std::string::npos);
  EXPECT_EQ(text.find("Event number 2 "), std::string::npos) << "information left out";
  EXPECT_EQ(text.find("Event number 60"), std::string::npos);
  EXPECT_NE(text.find("2024-03-05 10:00:59"), std::string::npos);
  // The odd numbers from 1 to 60 are 30 entries, so the total counts the filtered rows and not the
  // 60 in the table.
  EXPECT_NE(text.find("Entries printed: 30"), std::string::npos) << text;
  for (std::size_t page = 1; page <= output.page_count; ++page)
    EXPECT_NE(
        text.find("Page " + std::to_string(page) + " of " + std::to_string(output.page_count)),
        std::string::npos);
}

TEST_F(SystemReportsTest, MoreThanTenThousandEntriesAskWhetherToSkipThePreview) {
  const std::string insert =
      "insert into SY_EVT_ENTRIES (ENTRY_STAMP, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, "
      "ENTRY_CATEGORY, ENTRY_DESCRIPTION) values ('2024-03-05 10:00:00', '{P1}', 'E', "
      "'QVDesktop', 'Backup', 'many')";
  // One block inserts the 10000 rows inside the server, with n running from 0 to 9999, which
  // spares 10000 separate statements.
  Exec("execute block as declare n integer = 0; begin while (n < 10000) do begin " + insert +
       "; n = n + 1; end end");
  ShipTemplate("SysEvent.RTM");
  std::vector<zin::TEventEntriesPrintMode> modes;
  // This printer only notes the mode it is called with, so no report is laid out for the 10000
  // rows. It refers to the local `modes` and is therefore replaced again before the test ends.
  const zin::TEventEntriesPrinter previous = zin::SetEventEntriesPrinter(
      [&modes](zin::TZINEventEntriesReportForm&, zin::TEventEntriesPrintMode mode) {
        modes.push_back(mode);
      });
  zin::TZINEventEntriesReportForm form(*module_);
  form.btnPrintClick();  // exactly 10000: with preview, unasked
  EXPECT_EQ(dialogs_->Count(), 0);
  // The 10001st row crosses the limit. The form was opened before it was added, so the next click
  // has to count the entries anew.
  Exec(insert);
  // The answer is set before the click that asks for it. Yes skips the preview and gives Printer;
  // No keeps Preview.
  dialogs_->Answer(zin::mrYes);
  form.btnPrintClick();
  dialogs_->Answer(zin::mrNo);
  form.btnPrintClick();
  form.btnEditClick();
  zin::SetEventEntriesPrinter(previous);
  // Four clicks ask only twice: the first print stays at the limit, and Edit does not ask at all.
  EXPECT_EQ(dialogs_->Count(), 2);
  EXPECT_EQ(dialogs_->LastText(),
            "The number of errors is very large, do you wish to skip the preview form?");
  using Mode = zin::TEventEntriesPrintMode;
  EXPECT_EQ(modes, (std::vector<Mode>{Mode::Preview, Mode::Printer, Mode::Preview, Mode::Edit}));
}

TEST_F(SystemReportsTest, TheMassEntryExceptionsPrintTheirLinesOrSayTheTemplateIsMissing) {
  // Each line holds location, cemetery and reason, each ended by a tab. The three lines are what
  // the count "Graves not added: 3" is checked against.
  const std::string list = sandbox_.Root().Write(
      "exceptions.txt",
      "North 001\tOakwood\tAlready Exists\t\nNorth 004\tOakwood\tAlready Exists\t\n"
      "North 009\tOakwood\tAlready Exists\t\n");
  SystemReportOutput output(sandbox_.Root() / "exceptions.pdf");
  const TMassEntryReportPrinter previous = SetExceptionReportPrinter(&PrintMassEntryExceptions);
  // The setter returns the printer it replaces, so this puts the former one back and yields the
  // report function as the hook held it. The shared hook is thus restored before an assertion can
  // end the test.
  const TMassEntryReportPrinter installed = SetExceptionReportPrinter(previous);

  // No template has been shipped yet: the call shows one message and never reaches the viewer.
  installed(list, "other/MassEntryReport.rtm");
  EXPECT_EQ(output.views, 0);
  ASSERT_EQ(dialogs_->Count(), 1);
  EXPECT_NE(dialogs_->LastText().find("MassEntryReport.rtm was not found"), std::string::npos)
      << dialogs_->LastText();

  ShipTemplate("other/MassEntryReport.rtm");
  installed(list, "other/MassEntryReport.rtm");
  ASSERT_EQ(output.views, 1);
  EXPECT_FALSE(output.skip_preview);
  const std::string text = output.Words();
  EXPECT_EQ(Occurrences(text, "Already Exists"), 3u) << text;
  for (const char* location : {"North 001", "North 004", "North 009"})
    EXPECT_NE(text.find(location), std::string::npos) << location;
  EXPECT_NE(text.find("Oakwood"), std::string::npos);
  EXPECT_NE(text.find("Graves not added: 3"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
}

TEST_F(SystemReportsTest, TheInstalledHooksReachTheReports) {
  // All five hooks are emptied first, so whatever is found in them afterwards can only come from
  // InstallReportHooks. The former values are kept to be put back.
  const TGravesReportPrinter graves_before = SetGravesReportPrinter(nullptr);
  const TMassEntryReportPrinter mass_before = SetExceptionReportPrinter(nullptr);
  const zin::TEventEntriesPrinter events_before = zin::SetEventEntriesPrinter(nullptr);
  const TMassEntryReportEditor editor_before = SetExceptionReportEditor(nullptr);
  zin::reports::ScriptDialogs* dialogs_before = zin::reports::InstallScriptDialogs(nullptr);
  InstallReportHooks();
  // Each setter does two jobs here: it restores the former hook and returns the one
  // InstallReportHooks had set. The restoring is finished before the ASSERT below, which could
  // leave the test early.
  EXPECT_TRUE(SetExceptionReportEditor(editor_before));
  EXPECT_EQ(zin::reports::InstalledScriptDialogs(), &zin::reports::FormScriptDialogs());
  EXPECT_TRUE(zin::SetEventEntriesPrinter(events_before));
  EXPECT_TRUE(SetExceptionReportPrinter(mass_before));
  const TGravesReportPrinter graves = SetGravesReportPrinter(graves_before);
  zin::reports::InstallScriptDialogs(dialogs_before);
  ASSERT_TRUE(graves);

  graves(false, nullptr);  // no row: nothing
  EXPECT_EQ(dialogs_->Count(), 0);
  const TQVListQvPlot row;
  for (const bool deed : {false, true}) {
    graves(deed, &row);  // no report assigned to the button
    EXPECT_EQ(dialogs_->LastText(),
              "No report has been associated.  You must assign a report for this button in "
              "Edit Preferences|Reports.");
  }
  // One message for each of the two buttons; the call without a row added none.
  EXPECT_EQ(dialogs_->Count(), 2);
}

TEST_F(SystemReportsTest, EditHandsTheDesignerTheTemplateAndTheRowsItPreviews) {
  struct Designed {
    std::string file;
    std::vector<std::string> pipelines;
  };
  std::vector<Designed> designed;
  // Only names are copied out of the pipeline set, so nothing refers to it after the call. They
  // are probed in a fixed order, which makes the expected lists independent of the order within
  // the set.
  const ReportDesigner previous = SetReportDesigner(
      [&designed](const std::string& file, const zin::reports::PipelineSet& pipelines) {
        Designed seen{file, {}};
        for (const char* name : {"TextPipeline", "SYEntry", "Transfer"})
          if (pipelines.Find(name) != nullptr) seen.pipelines.emplace_back(name);
        designed.push_back(seen);
      });

  // With the template missing, the user gets the message and the designer is not opened.
  EditMassEntryExceptions("other/MassEntryReport.rtm");
  EXPECT_TRUE(designed.empty());
  EXPECT_NE(dialogs_->LastText().find("MassEntryReport.rtm was not found"), std::string::npos);
  ShipTemplate("other/MassEntryReport.rtm");
  EditMassEntryExceptions("other/MassEntryReport.rtm");
  ASSERT_EQ(designed.size(), 1u);
  // The folder and the relative name are joined without a separator, so ReportsRootFolder has to
  // end in one.
  EXPECT_EQ(designed[0].file, ReportsRootFolder() + "other/MassEntryReport.rtm");
  EXPECT_EQ(designed[0].pipelines, std::vector<std::string>{"TextPipeline"});

  // A template that does not read opens all the same, to be mended there.
  sandbox_.Root().Write("REPORTS/SysEvent.RTM", "object Report: TRptReport\n  Broken\nend\n");
  const zin::TEventEntriesPrinter events = zin::SetEventEntriesPrinter(&PrintEventEntriesReport);
  {
    zin::TZINEventEntriesReportForm form(*module_);
    // The click goes through the installed printer in Edit mode, and from there to the designer
    // set above.
    form.btnEditClick();
  }
  zin::SetEventEntriesPrinter(events);
  // The designer refers to the local `designed`, so it is taken out before the test ends, and
  // before the ASSERT that could end it early.
  SetReportDesigner(previous);
  ASSERT_EQ(designed.size(), 2u);
  EXPECT_EQ(designed[1].file, zin::EventEntriesTemplateFile());
  EXPECT_EQ(designed[1].pipelines, (std::vector<std::string>{"SYEntry", "Transfer"}));
}

}  // namespace
}  // namespace cem::reports
