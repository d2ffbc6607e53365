/*
 * Exercises the panel where a user assigns report templates to tasks, from the catalogue tree
 * through the assigned list to the stored options. The fixture supplies the template folders
 * through the panel services and the task types through the application options, and both must be
 * in place before a panel is constructed. Tests pick catalogue items, trigger the frame's actions
 * or handlers, apply, and read the sections back with Stored. They also cover the limit of one
 * report, the print switch and tasks whose form the user may not open.
 */
#include "commons/admin/ZinReportPreferencesFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commons/admin/ZinReportPanelServices.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinFormClasses.h"

namespace zin {
namespace {

using uitest::Child;

// Templates in a sandbox folder, two task types in the application options
// and the assignments of user "meg" in a fresh metadata database.
class ZinReportPreferencesFrmTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    const std::string reports = Root("reports");
    for (const char* file :
         {"standard/Graves/Deed.rtm", "standard/Graves/Map.rtm", "standard/Letters/Welcome.rtm",
          "custom/Graves/Deed.rtm", "custom/Graves/Plot Sale.rtm"}) {
      // An output stream does not create folders, so the template's parent folder has to exist
      // first.
      std::filesystem::create_directories(
          std::filesystem::path(reports + "/" + file).parent_path());
      std::ofstream(reports + "/" + file) << "object Report: TppReport\nend\n";
    }
    TReportPanelServices services;
    // The lambdas copy the path because they are called after SetUp has returned.
    services.reports_root_folder = [reports] { return reports; };
    services.custom_reports_folder = [reports] { return reports + "/custom"; };
    SetReportPanelServices(services);
    TKestalIniFile& app = AppIni();
    // The four values are parallel lists split at "&", matched by position. The first type,
    // FormTasks, allows several reports ("1") and has no printer switch ("0"); the second,
    // MainTasks, allows one report ("0") and shows the switch ("yes").
    app.WriteString("ReportPreferences", "TaskListTypeItems",
                    "Forms and Report Buttons&Primary Tasks");
    app.WriteString("ReportPreferences", "TaskListTypeKeyVals", "FormTasks&MainTasks");
    app.WriteString("ReportPreferences", "TaskListTypeAllowMoreThanOne", "1&0");
    app.WriteString("ReportPreferences", "TaskListTypeShowToPrinter", "0&yes");
    // A task is stored as caption and key. Here the key names the template folder "Graves"; the
    // task below has NOFORM and is not bound to a folder.
    app.WriteString("FormTasks", "1", "Grave Reports&Graves");
    app.WriteString("MainTasks", "1", "Welcome Letter&NOFORM");
    meta::UserINIOptionsService().SetUserName("meg");
  }
  void TearDown() override {
    // The services hold paths of this test's sandbox, so they are reset along with the user before
    // the base class cleans up.
    SetReportPanelServices({});
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().ReloadData();
    MetadataTest::TearDown();
  }
  static TCustomIniFile& User() { return meta::UserINIOptionsService().INI(); }
  // Selects the user anew so that the lines come from storage. They are left unsorted, so the
  // expectations also check the order of the entries.
  static std::vector<std::string> Stored(const std::string& section) {
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().SetUserName("meg");
    rtl::TStringList lines;
    User().ReadSectionValues(section, lines);
    return lines.ToVector();
  }
  // Searches all levels of the tree and takes the first match when a caption occurs more than
  // once. A failed ASSERT here leaves only this helper, not the calling test.
  static void Pick(QTreeWidget& tree, const char* text) {
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << text;
    tree.setCurrentItem(found.first());
  }
  static std::vector<std::string> Texts(const QTreeWidget& tree) {
    std::vector<std::string> texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      texts.push_back(tree.topLevelItem(i)->text(0).toStdString());
    return texts;
  }
  // Setting the index does not stand in for closing the list, so the handler that reacts to the
  // user's choice is called explicitly.
  static void ChooseType(TZINReportPreferencesFrame& frame, int index) {
    Child<TTestZINComboBox>(frame, "cbPrimaryTaskType").setCurrentIndex(index);
    frame.cbPrimaryTaskTypeCloseUp();
  }
};

TEST_F(ZinReportPreferencesFrmTest, AssignsOrdersAndStoresReportsOfAFolderTask) {
  TZinReportPreferencesPanelForm panel;
  TZINReportPreferencesFrame& frame = *panel.frameReportPref();
  QTreeWidget& catalogue = Child<QTreeWidget>(frame, "tvAvailableReports");
  QTreeWidget& assigned = Child<QTreeWidget>(frame, "tvNewReports");
  // A site template of the same place and caption as a shipped one is hidden.
  const auto deeds = catalogue.findItems("Deed", Qt::MatchExactly | Qt::MatchRecursive);
  EXPECT_EQ(deeds.size(), 2);
  EXPECT_EQ(catalogue.findItems("Plot Sale", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
  // The first task is chosen and the catalogue opens at the folder its name holds.
  ASSERT_NE(catalogue.currentItem(), nullptr);
  EXPECT_EQ(catalogue.currentItem()->text(0).toStdString(), "Graves");
  // The panel is never shown in this test, so isVisible() would be false for any widget;
  // isHidden() tells whether this one was hidden explicitly.
  EXPECT_TRUE(Child<QCheckBox>(frame, "ckbToPrinter").isHidden());

  Pick(catalogue, "Welcome");
  // The enabled state is worked out in this handler, so the test calls it before looking at the
  // action.
  frame.actUpdateUIExecute();
  EXPECT_FALSE(frame.actAdd->isEnabled()) << "a folder task takes only reports of its folder";
  Pick(catalogue, "Deed");
  frame.actAdd->trigger();
  Pick(catalogue, "Map");
  frame.actUpdateUIExecute();
  EXPECT_TRUE(frame.actAdd->isEnabled());
  frame.actAdd->trigger();
  EXPECT_EQ(Texts(assigned), (std::vector<std::string>{"Deed", "Map"}));
  // Map is the report being moved in the following steps. Moving it up gives Map, Deed; dropping
  // it on empty space gives Deed, Map; dropping it on the first item, Deed, gives Map, Deed again.
  assigned.setCurrentItem(assigned.topLevelItem(1));
  frame.MoveUp1Click();
  EXPECT_EQ(Texts(assigned), (std::vector<std::string>{"Map", "Deed"}));
  // Dropped on empty space the report goes to the end; on a report, before it.
  frame.tvNewReportsDragDrop(nullptr);
  EXPECT_EQ(Texts(assigned), (std::vector<std::string>{"Deed", "Map"}));
  frame.tvNewReportsDragDrop(assigned.topLevelItem(0));
  EXPECT_EQ(Texts(assigned), (std::vector<std::string>{"Map", "Deed"}));
  panel.ApplyUpdates();
  // The section is named after the task's caption, and the numbered keys follow the order of the
  // list from 1. The values are paths below the reports root.
  EXPECT_EQ(Stored("Grave Reports"),
            (std::vector<std::string>{"Reports1=standard/Graves/Map.rtm",
                                      "Reports2=standard/Graves/Deed.rtm"}));
  // Holds one value per task type, in the order of the type list.
  EXPECT_EQ(Stored("ReportPreferences"),
            std::vector<std::string>{"TaskListTypePrintToPrinter=False&False"});

  // The next panel shows the stored order.
  TZinReportPreferencesPanelForm again;
  EXPECT_EQ(Texts(Child<QTreeWidget>(*again.frameReportPref(), "tvNewReports")),
            (std::vector<std::string>{"Map", "Deed"}));
}

TEST_F(ZinReportPreferencesFrmTest, AOneReportTaskTakesOneAndThePrintSwitchIsStored) {
  // The assignment points to a template that is not in the sandbox. GridLayout shares the section
  // but is no report, so it must survive the save.
  User().WriteString("Welcome Letter", "Reports1", "standard/Letters/Gone.rtm");
  User().WriteString("Welcome Letter", "GridLayout", "kept");
  User().UpdateFile();
  TZinReportPreferencesPanelForm panel;
  TZINReportPreferencesFrame& frame = *panel.frameReportPref();
  ChooseType(frame, 1);
  QTreeWidget& assigned = Child<QTreeWidget>(frame, "tvNewReports");
  EXPECT_TRUE(Texts(assigned).empty()) << "an assignment without its template is dropped";
  auto& to_printer = Child<QCheckBox>(frame, "ckbToPrinter");
  EXPECT_FALSE(to_printer.isHidden());
  EXPECT_FALSE(to_printer.isChecked());

  QTreeWidget& catalogue = Child<QTreeWidget>(frame, "tvAvailableReports");
  Pick(catalogue, "Welcome");
  frame.actAdd->trigger();
  Pick(catalogue, "Map");
  frame.actUpdateUIExecute();
  // Welcome was accepted although it lies in Letters, since this task has no folder; what blocks
  // Map is that the one allowed place is taken.
  EXPECT_FALSE(frame.actAdd->isEnabled());
  // Goes past the disabled action to show that AddReport keeps the limit itself.
  frame.ReportPref().AddReport("MainTasks", "Welcome Letter", "NOFORM", "Map");
  EXPECT_EQ(Texts(assigned), std::vector<std::string>{"Welcome"});

  to_printer.click();
  panel.ApplyUpdates();
  EXPECT_EQ(Stored("Welcome Letter"),
            (std::vector<std::string>{"GridLayout=kept", "Reports1=standard/Letters/Welcome.rtm"}));
  // Asks by type key without using the panel, so the answer comes from what ApplyUpdates saved.
  EXPECT_TRUE(TZINReportPreferences::PrintToPrinter("MainTasks"));
  EXPECT_FALSE(TZINReportPreferences::PrintToPrinter("FormTasks"));
  EXPECT_FALSE(TZinReportPreferencesPanelForm::Permits());
}

TEST_F(ZinReportPreferencesFrmTest, TasksOfFormsTheUserMayNotOpenAreNotOffered) {
  TFormClass locked;
  locked.name = "TLockedReportTaskForm";
  locked.kind = TFormClassKind::kSecondaryForm;
  locked.permits = [] { return false; };
  locked.create = [](QWidget* owner) { return new QWidget(owner); };
  RegisterFormClass(locked);
  // Must be written before the panel is built, which reads the tasks and leaves this one out
  // because its form's permits function returns false.
  AppIni().WriteString("FormTasks", "2", "Locked&TLockedReportTaskForm");
  TZinReportPreferencesPanelForm panel;
  TZINReportPreferencesFrame& frame = *panel.frameReportPref();
  auto& tasks = Child<TTestZINComboBox>(frame, "cbPrimaryTask");
  EXPECT_EQ(tasks.count(), 1);
  // Puts the locked task into the list past that filter, so that CheckTasksForPermits has
  // something to remove.
  tasks.AddItemValuePair("Locked", "TLockedReportTaskForm");
  frame.ReportPref().CheckTasksForPermits();
  // The form registry is shared with other tests. Unregistering comes before the ASSERT, which
  // would skip it on failure.
  UnregisterFormClass(locked.name);
  ASSERT_EQ(tasks.count(), 1);
  EXPECT_EQ(tasks.itemText(0).toStdString(), "Grave Reports");
  // The captions and the keys are separate lists, so removing a task has to take its entry out of
  // both.
  EXPECT_EQ(tasks.KeyValues().ToVector(), std::vector<std::string>{"Graves"});
}

}  // namespace
}  // namespace zin
