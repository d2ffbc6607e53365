// Every shipped standard report over the demo organisation's records: each
// runs without error, and its main detail band prints once per record the
// executor counted before loading (the census aside, which prints sums).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cem/reports/QVRptCemCfExecUnit.h"
#include "cem/reports/QVRptCemOccExecUnit.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptCodeTableExecUnit.h"
#include "cem/reports/QVRptContactsExecUnit.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/QVRptSalesFinancialExecUnit.h"
#include "cem/reports/QVRptSalesJournalExecUnit.h"
#include "cem/reports/ReportTestSupport.h"
#include "cem/reports/ZinRptMainCommonExecUnit.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/reports/ReportLayout.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ReportTable.h"
#include "commons/reports/XlsxWriter.h"
#include "rtl/DateTime.h"
#include "support/TestDatabase.h"

namespace cem::reports {
namespace {

namespace fs = std::filesystem;

// The records the main detail band printed: one per place of its topmost
// visible component, which no stretching text above it moves.
int DemoDetailRecords(const zin::reports::LaidOutReport& laid_out) {
  const zin::reports::Report& report = *laid_out.report;
  if (!report.detail) return -1;
  const zin::reports::Component* topmost = nullptr;
  for (const zin::reports::Component& component : report.detail->components)
    if (component.visible && (!topmost || component.top < topmost->top)) topmost = &component;
  if (!topmost) return -1;
  std::set<std::pair<std::size_t, long>> places;
  for (std::size_t page = 0; page < laid_out.pages.size(); ++page) {
    for (const zin::reports::PlacedItem& item : laid_out.pages[page].items)
      if (item.component == topmost) places.emplace(page, std::lround(item.top * 100));
  }
  return static_cast<int>(places.size());
}

class StandardReportsOnDemoTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The demo database, made as the office's first start makes it, in place
    // of the fresh one.
    const std::string demo = Database().Folder() + "/demo.fdb";
    const testsupport::ProcessResult made =
        testsupport::RunProcess({testsupport::MakeDatabasePath(), "--demo", "--no-forced-writes",
                                 demo, ZIN_TEST_BUILD_DIR});
    ASSERT_EQ(made.exit_code, 0) << made.output;
    fs::copy_file(demo, DatabasePath(), fs::copy_options::overwrite_existing);
    UseContactEntryClasses();
    OpenStore();

    previous_check_ = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return false; });
    // Nobody answers: each dialog takes what a person accepting it would.
    previous_setup_ = TQVRptCemCfExec::SetCemeterySetupDialog(
        [](const TCemCfInputOptions&, TCemCfOutputOptions&) { return true; });
    previous_options_ = SetReportOptionsDialog([](report_options::TReportOptions&) {});
    previous_graves_ = TQVRptCemPlotExec::SetGravesDialog(
        [](const TGraveInputOptions& input, TGraveOutputOptions& output) {
          if (input.DefaultOrderBy == "OWNER") output.OrderFields = "LAST_NAME, FIRST_NAME,";
          return true;
        });
    previous_dates_ = SetJournalDateDialog(
        [](rtl::TDateTime& begin_date, rtl::TDateTime& end_date, zin::TQVPrintReportTo&) {
          begin_date = rtl::EncodeDate(2000, 1, 1);
          end_date = rtl::EncodeDate(2030, 12, 31);
          return true;
        });
    RegisterGraveReportExecutors();
    RegisterListReportExecutors();
    RegisterOccupantAndSetupReportExecutors();
    RegisterJournalReportExecutors();
    RegisterContactReportExecutors();
    previous_installer_ = SetReportProgressInstaller([this](TQVReportExecutor& executor) {
      if (auto* exec = dynamic_cast<TZinMainCommonExec*>(&executor))
        exec->OnProgress = [this](int, int record_count) {
          counted_ = record_count;
          return true;
        };
    });
    previous_viewer_ = SetReportViewer([this](const zin::reports::LaidOutReport& report, bool) {
      printed_ = DemoDetailRecords(report);
      sheet_ = zin::reports::SheetTable(*report.report, report);
      zin::reports::WriteReportXlsx(report, Database().Folder() + "/report.xlsx", true);
    });
    previous_notice_ = SetReportNoRowsNotice([this](const std::string&) { no_rows_ = true; });
  }
  void TearDown() override {
    for (const TQVReportExecutorKey& key : ReportExecutorKeys())
      RegisterReportExecutor(key.executor_class, nullptr);
    SetReportNoRowsNotice(previous_notice_);
    SetReportViewer(previous_viewer_);
    SetReportProgressInstaller(previous_installer_);
    SetJournalDateDialog(previous_dates_);
    TQVRptCemPlotExec::SetGravesDialog(previous_graves_);
    SetReportOptionsDialog(previous_options_);
    TQVRptCemCfExec::SetCemeterySetupDialog(previous_setup_);
    TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_check_);
    LookupStoreTest::TearDown();
  }

  int counted_ = -1;
  int printed_ = -1;
  zin::reports::ReportTable sheet_;
  bool no_rows_ = false;

 private:
  ReportProgressInstaller previous_installer_;
  ReportViewer previous_viewer_;
  ReportNoRowsNotice previous_notice_;
  TQVNoteSearchCriteria::RightCheck previous_check_;
  TQVRptCemCfExec::CemeterySetupDialog previous_setup_;
  ReportOptionsDialog previous_options_;
  TQVRptCemPlotExec::GravesDialog previous_graves_;
  JournalDateDialog previous_dates_;
};

TEST_F(StandardReportsOnDemoTest, EveryReportPrintsOneDetailPerCountedRecord) {
  std::vector<std::string> templates;
  for (const auto& entry : fs::recursive_directory_iterator(ZIN_REPORT_TEMPLATES_DIR "/standard"))
    if (entry.path().extension() == ".rtm") templates.push_back(entry.path().string());
  std::sort(templates.begin(), templates.end());
  ASSERT_GE(templates.size(), 31u);

  for (const std::string& file : templates) {
    SCOPED_TRACE(file);
    counted_ = printed_ = -1;
    no_rows_ = false;
    sheet_ = {};
    // Every property of a shipped template is one the engine knows.
    EXPECT_EQ(zin::reports::LoadReport(file).warnings, std::vector<std::string>{});
    const std::string key = ReadComponentCaption(file, "RTMDMNAME");
    const bool needs_dialog = key == "QV_RPT_GRAVEBYOWNER_EXEC" || key == "SALESJOURNAL" ||
                              key == "CASHJOURNAL" || key.find("CEMCF") != std::string::npos;
    ASSERT_NO_THROW(RunReport(file, "VIEW", nullptr, false, !needs_dialog));
    if (no_rows_) {
      // Only the two fault lists may come up empty: the demo has no faults.
      const std::string name = fs::path(file).filename().string();
      EXPECT_TRUE(name == "Orphaned Occupants.rtm" ||
                  name == "Graves Sharing an Occupant Number.rtm");
      continue;
    }
    EXPECT_GT(counted_, 0);
    // The spreadsheet's columns have captions, and the counters kept out of
    // sight are no columns.
    EXPECT_FALSE(sheet_.header.empty());
    for (const std::string& header : sheet_.header) {
      EXPECT_FALSE(header.size() > 5 && header.compare(0, 5, "Field") == 0 &&
                   std::all_of(header.begin() + 5, header.end(), ::isdigit))
          << header;
      EXPECT_NE(header, "Counter");
      EXPECT_NE(header, "Tally");
    }
    // The census counts the graves but prints a line per cemetery and
    // status, whose figures add up to them (its own tests check the sums).
    if (fs::path(file).filename() == "Grave Census.rtm") continue;
    EXPECT_EQ(printed_, counted_);
  }
}

TEST_F(StandardReportsOnDemoTest, TheCensusPrintsEachCemeterysTotalsSiteTypesAndTheNotation) {
  SetReportOptionsDialog([](report_options::TReportOptions& options) {
    options.ReportNotation = "Counted for the annual meeting";
  });
  const std::string pdf = Database().Folder() + "/census.pdf";
  SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
    zin::reports::WritePdf(report, QString::fromStdString(pdf));
  });
  ASSERT_NO_THROW(RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/GrvReport/Grave Census.rtm",
                            "VIEW", nullptr, false, true));
  const std::string printed = testing::PdfText(pdf);
  // The demo has two cemeteries: each one's totals and site-type shares
  // under its statuses.
  EXPECT_EQ(testing::CountOf(printed, "Total graves:"), 2) << printed;
  EXPECT_EQ(testing::CountOf(printed, "Total occupants:"), 2) << printed;
  EXPECT_EQ(testing::CountOf(printed, "Site Type"), 2) << printed;
  EXPECT_NE(printed.find("Counted for the annual meeting"), std::string::npos) << printed;
}

TEST_F(StandardReportsOnDemoTest,
       SalesFiguresPrintTheCemeteryTotalsAndNotationAndHideGravesForTotalsOnly) {
  const std::string graves = Committed("select count(*) from cemplot").at(0);
  struct Case {
    const char* name;
    bool detail, totals, both;
    bool prints_graves;
  };
  const Case cases[] = {{"detail only", true, false, false, true},
                        {"totals only", false, true, false, false},
                        {"both", false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetReportOptionsDialog([&](report_options::TReportOptions& options) {
      options.ReportNotation = "Figures for the board";
      options.DoDetailOnly = c.detail;
      options.DoTotalsOnly = c.totals;
      options.DoBoth = c.both;
    });
    const std::string pdf = Database().Folder() + "/sales.pdf";
    printed_ = -1;
    SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
      printed_ = DemoDetailRecords(report);
      zin::reports::WritePdf(report, QString::fromStdString(pdf));
    });
    ASSERT_NO_THROW(RunReport(ZIN_REPORT_TEMPLATES_DIR
                              "/standard/Graves/GrvReport/Grave Sales Figures.rtm",
                              "VIEW", nullptr, false, true));
    const std::string printed = testing::PdfText(pdf);
    EXPECT_EQ(printed_ > 0, c.prints_graves) << printed_;
    // Each of the demo's two cemeteries prints its own figures, and the
    // summary all the graves, whether or not the graves themselves print.
    EXPECT_EQ(testing::CountOf(printed, "Graves in "), 2) << printed;
    EXPECT_NE(printed.find("Total graves: " + graves), std::string::npos) << printed;
    EXPECT_NE(printed.find("Figures for the board"), std::string::npos) << printed;
  }
}

}  // namespace
}  // namespace cem::reports
