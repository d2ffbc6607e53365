// The main window's reports list: the user's report lines of a form, resolved
// in the report folders, and a click that runs the template.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cem/reports/QVRptReportUtils.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/QVMainFrm.h"

namespace zin {
namespace {

// Puts report templates and a user options file into a sandbox, has the window turn the option
// lines into rows, and clicks rows to see which template runs. The fixture replaces the user
// options service, the current folder and a report executor for the length of a test. The executor
// only notes what it was asked to run and then reports a cancel, so no report is produced.
class MainReportsUserOptions : public TZinINIOptionsService {
 public:
  explicit MainReportsUserOptions(std::string file) : ini_(std::move(file)) {}
  TCustomIniFile& GetINI() override { return ini_; }

 private:
  TIniFile ini_;
};

// The registered factory makes the executor and the test never holds it, so the runs are kept in a
// static. It outlives each test, which is why SetUp clears it.
std::vector<std::string>& MainReportsRuns() {
  static std::vector<std::string> runs;
  return runs;
}

class MainReportsExecutor : public cem::reports::TQVReportExecutor {
 public:
  using TQVReportExecutor::TQVReportExecutor;
  bool AssignReportProperties() override {
    MainReportsRuns().push_back(ReportFileName() + " " + OtherOpt());
    return false;  // as if the filter form was cancelled: nothing to show
  }

 protected:
  bool LoadReportData(reports::PipelineSet&) override { return false; }
};

// The caption becomes the row's text in the reports list. In the RTMDMNAME label, the part after
// the & is what the executor hands back as OtherOpt(), here GRAVES.
std::string MainReportsTemplate(const std::string& caption) {
  return "object Report: TRptReport\n  ArchiveFileName = '" + caption +
         "'\n  object Key: TRptLabel\n    UserName = 'RTMDMNAME'\n"
         "    Caption = 'QVREPORTDM&GRAVES'\n  end\nend\n";
}

class QVMainFrmReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeOptionFiles();
    AppIni().WriteString("Paths", "Reports", sandbox_.Root() / "REPORTS");
    // The service in place is remembered before it is replaced, so TearDown can put it back.
    previous_options_ = UserINIOptionsService();
    SetUserINIOptionsService(options_);
    // Without a suite folder the custom reports folder is relative.
    previous_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(sandbox_.Root().Path());
    MainReportsRuns().clear();
    cem::reports::RegisterReportExecutor("TQVRptCemPlotExec", [](const std::string& file) {
      return std::make_unique<MainReportsExecutor>(file);
    });
    window_ = std::make_unique<TQVMainForm>();
  }
  void TearDown() override {
    // The window goes before the options, the folder and the executor it works with are changed
    // back.
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cem::reports::RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
    std::filesystem::current_path(previous_folder_);
    SetUserINIOptionsService(previous_options_);
    FinalizeOptionFiles();
  }
  std::vector<std::string> Listed() {
    auto& list = *window_->findChild<QListWidget*>("lbReports");
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
    return items;
  }

  testing::PlatformSandbox sandbox_;
  ScopedRecordingDialogs dialogs_;
  // Built from the sandbox path, so sandbox_ has to be declared above it.
  std::shared_ptr<MainReportsUserOptions> options_ =
      std::make_shared<MainReportsUserOptions>(sandbox_.Root() / "user.ini");
  std::shared_ptr<TZinINIOptionsService> previous_options_;
  std::filesystem::path previous_folder_;
  std::unique_ptr<TQVMainForm> window_;
};

// Five report lines give two rows: gone.rtm has no file, the line with .. leads out of the report
// folders, and the lower-case reports5 adds no second My Report. The file secret.rtm really
// exists, so its absence from the list is not due to a missing template.
TEST_F(QVMainFrmReportsTest, TheFormsReportLinesListTheirExistingTemplates) {
  const std::string standard =
      sandbox_.Root().Write("REPORTS/standard/graves/list.rtm", MainReportsTemplate("Grave List"));
  sandbox_.Root().Write("QVWebExp/mine.rtm", MainReportsTemplate("My Report"));
  sandbox_.Root().Write("secret.rtm", MainReportsTemplate("Outside"));
  TCustomIniFile& ini = options_->GetINI();
  ini.WriteString("TQVTestForm", "Reports1", "standard\\graves\\list.rtm");
  ini.WriteString("TQVTestForm", "Reports2", "mine.rtm");
  ini.WriteString("TQVTestForm", "Reports3", "gone.rtm");
  ini.WriteString("TQVTestForm", "Reports4", "..\\secret.rtm");
  ini.WriteString("TQVTestForm", "reports5", "mine.rtm");  // the word in other letters
  ini.WriteString("TQVTestForm", "Tools1", "Lookup&NOFORM");

  window_->LoadRelatedItems("TQVTestForm");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Grave List", "My Report"}));
  // Loading again replaces the rows; if it added to them, four would be listed.
  window_->LoadReportsForForm("TQVTestForm");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Grave List", "My Report"}))
      << "after the preferences custom reports stay listed";

  auto& list = *window_->findChild<QListWidget*>("lbReports");
  list.setCurrentRow(0);
  window_->lbReportsClick();
  // The executor receives the full path of the template found, not the line with backslashes from
  // the options.
  EXPECT_EQ(MainReportsRuns(), (std::vector<std::string>{standard + " GRAVES"}));

  window_->LoadRelatedItems("TQVOtherForm");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"No Reports Defined"}));
  list.setCurrentRow(0);
  window_->lbReportsClick();
  // Still the one run from the first click, as the record is not cleared in between.
  EXPECT_EQ(MainReportsRuns().size(), 1u) << "the placeholder runs nothing";
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

}  // namespace
}  // namespace zin
