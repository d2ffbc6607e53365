/*
 * Checks the panel that copies one user's report assignments to another user. Write prepares the
 * options of several users, Choose enters a user name and runs the matching handler, and Rows and
 * Stored compare what the panel lists with what is saved. All of these work on one shared options
 * service that holds a single current user, so the helpers switch to the user they need and return
 * to "meg". The copy itself is expected to leave the service on "meg" as well.
 */
#include "commons/admin/ZinSysPrefReportCopyFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commons/admin/ZinReportPanelServices.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformEnvironment.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

using uitest::Child;

// Report assignments of users in a fresh metadata database, with the
// templates in a sandbox folder; the logged-in user is "meg".
class ZinSysPrefReportCopyFrmTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    const std::string reports = Root("reports");
    std::filesystem::create_directories(reports + "/standard/Graves");
    std::filesystem::create_directories(reports + "/custom");
    std::ofstream(reports + "/standard/Graves/Deed.rtm") << "object Deed: TppReport\nend\n";
    // Assignments refer to this template as "Plots.rtm", without the custom folder, whereas the
    // shipped one is stored as "standard/Graves/Deed.rtm".
    std::ofstream(reports + "/custom/Plots.rtm") << "object Plots: TppReport\nend\n";
    TReportPanelServices services;
    // The path is captured by value since the services call these functions after SetUp has ended.
    services.reports_root_folder = [reports] { return reports; };
    services.custom_reports_folder = [reports] { return reports + "/custom"; };
    SetReportPanelServices(services);
    meta::UserINIOptionsService().SetUserName("meg");
  }
  void TearDown() override {
    SetReportPanelServices({});
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().ReloadData();
    MetadataTest::TearDown();
  }
  static void Write(const std::string& user, const std::string& section, const std::string& key,
                    const std::string& value) {
    meta::UserINIOptionsService().SetUserName(user);
    meta::UserINIOptionsService().INI().WriteString(section, key, value);
    // Has to come before the switch back to meg, so that the change is stored while its user is
    // still selected.
    meta::UserINIOptionsService().INI().UpdateFile();
    meta::UserINIOptionsService().SetUserName("meg");
  }
  // Every section.key=value of the user, read back from the database, sorted.
  static std::vector<std::string> Stored(const std::string& user) {
    // Clearing the name first forces a new load even if the wanted user is already the current
    // one.
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().SetUserName(user);
    TCustomIniFile& ini = meta::UserINIOptionsService().INI();
    rtl::TStringList sections;
    ini.ReadSections(sections);
    std::vector<std::string> lines;
    for (int s = 0; s < sections.Count(); ++s) {
      rtl::TStringList values;
      ini.ReadSectionValues(sections[s], values);
      for (int v = 0; v < values.Count(); ++v) lines.push_back(sections[s] + "." + values[v]);
    }
    meta::UserINIOptionsService().SetUserName("meg");
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // The combo is found by name as a line edit. Setting its text does not run the close-up handler,
  // so the one that belongs to the chosen side is called here.
  static void Choose(TZinSysPrefReportCopyFrame& frame, const char* combo, const char* user) {
    Child<QLineEdit>(frame, combo).setText(user);
    if (std::string(combo) == "cbCopyFromUserName")
      frame.cbCopyFromUserNameCloseUp();
    else
      frame.cbCopyToUserNameCloseUp();
  }
  // Joins the two columns with a bar, so an empty second column stays visible: a missing template
  // gives "Graves|".
  static std::vector<std::string> Rows(TZinSysPrefReportCopyFrame& frame, const char* list) {
    const QTreeWidget& view = Child<QTreeWidget>(frame, list);
    std::vector<std::string> rows;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
      rows.push_back(
          (view.topLevelItem(i)->text(0) + "|" + view.topLevelItem(i)->text(1)).toStdString());
    return rows;
  }
};

TEST_F(ZinSysPrefReportCopyFrmTest,
       CopyGivesTheTargetExactlyTheSourcesReportsAndKeepsItsOtherOptions) {
  Write("ann", "TQVMGWForm", "Reports1", "standard/Graves/Deed.rtm");
  // No such template exists in the sandbox, so this entry tests both how the list shows it and
  // whether the copy leaves it out.
  Write("ann", "TQVMGWForm", "Reports2", "Missing.rtm");
  Write("ann", "Owner Letters", "Reports1", "Plots.rtm");
  Write("bob", "TQVMCWForm", "Reports1", "Plots.rtm");
  Write("bob", "General", "GridHints", "0");
  const std::string program =
      rtl::UpperCase(std::filesystem::path(PlatformEnvironment::ProgramPath()).stem().string());
  // The section name starts with the program's file name in upper case; a program called demo
  // would read DEMOPrimaryTasks. Only TQVMGWForm is given a caption, which is why bob's TQVMCWForm
  // is listed under its section name.
  AppIni().WriteString(program + "PrimaryTasks", "Graves", "Graves&TQVMGWForm");

  ScopedRecordingDialogs dialogs;
  TZinSysPrefReportCopyForm panel;
  TZinSysPrefReportCopyFrame& frame = *panel.frameReportCopy();
  Choose(frame, "cbCopyFromUserName", "ann");
  // A section named after a primary task's form shows the task; a missing
  // template is listed by its place alone.
  EXPECT_EQ(Rows(frame, "lvCopyFromUserReports"),
            (std::vector<std::string>{"Owner Letters|Plots", "Graves|Deed", "Graves|"}));
  Choose(frame, "cbCopyToUserName", "bob");
  EXPECT_EQ(Rows(frame, "lvCopyToUserReports"), std::vector<std::string>{"TQVMCWForm|Plots"});

  // Answering No to the question must leave bob's options exactly as they were.
  dialogs->Answer(mrNo);
  frame.btnCopyClick();
  EXPECT_EQ(Stored("bob"),
            (std::vector<std::string>{"General.GridHints=0", "TQVMCWForm.Reports1=Plots.rtm"}));

  dialogs->Answer(mrYes);
  frame.btnCopyClick();
  EXPECT_EQ(dialogs->LastText(), "The report setup has been copied.");
  // Bob's former TQVMCWForm report is gone and his General option is kept. Of ann's three
  // assignments two arrive, because Missing.rtm has no template.
  EXPECT_EQ(Stored("bob"),
            (std::vector<std::string>{"General.GridHints=0", "Owner Letters.Reports1=Plots.rtm",
                                      "TQVMGWForm.Reports1=standard/Graves/Deed.rtm"}));
  // Nobody chose bob again, so the copy has to refresh the target list by itself.
  EXPECT_EQ(Rows(frame, "lvCopyToUserReports"),
            (std::vector<std::string>{"Owner Letters|Plots", "Graves|Deed"}));
  // Copying reads and writes other users' options through the shared service, so this makes sure
  // that the logged-in user is selected again afterwards.
  auto* file = dynamic_cast<meta::TZinMetadataUserINIFile*>(&meta::UserINIOptionsService().INI());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->UserName(), "meg");
}

TEST_F(ZinSysPrefReportCopyFrmTest, RefusesTheSameUserAndASourceWithoutReports) {
  Write("bob", "TQVMCWForm", "Reports1", "Plots.rtm");
  ScopedRecordingDialogs dialogs;
  TZinSysPrefReportCopyForm panel;
  TZinSysPrefReportCopyFrame& frame = *panel.frameReportCopy();
  QPushButton& copy = Child<QPushButton>(frame, "btnCopy");
  // The button needs both names: it stays disabled with none or one of them entered.
  EXPECT_FALSE(copy.isEnabled());
  Choose(frame, "cbCopyFromUserName", "bob");
  EXPECT_FALSE(copy.isEnabled());
  // The spaces are ignored when the names are compared. Equal names do not disable the button;
  // they are refused at the click.
  Choose(frame, "cbCopyToUserName", " bob ");
  EXPECT_TRUE(copy.isEnabled());
  frame.btnCopyClick();
  EXPECT_EQ(dialogs->LastText(), "The copy from user may not be the same as the copy to user.");

  // Nothing was ever written for "cal", so this source has no reports.
  Choose(frame, "cbCopyFromUserName", "cal");
  Choose(frame, "cbCopyToUserName", "bob");
  frame.btnCopyClick();
  EXPECT_EQ(dialogs->LastText(), "The copy from user does not have any reports assigned to them.");
  // One message for each refused copy, so neither attempt got as far as the confirmation question.
  EXPECT_EQ(dialogs->Count(), 2);
  EXPECT_EQ(Stored("bob"), std::vector<std::string>{"TQVMCWForm.Reports1=Plots.rtm"});
  EXPECT_FALSE(TZinSysPrefReportCopyForm::Permits());
}

}  // namespace
}  // namespace zin
