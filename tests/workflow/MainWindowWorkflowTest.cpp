// The main window as a person finds the way in it: the primary tasks in the
// Tasks menu and toolbar, the keys of a record form and of the quick search,
// saved filters marked on the lists, the Reports tab, and the menu items
// whose forms this program does not hold.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "commons/ddl/ZinBusinessRules.h"
#include "desktop/QVMainFrm.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

class MainWindowWorkflowTest : public WorkflowTest {
 protected:
  std::string CurrentTask() {
    const QListWidgetItem* item = Find<QListWidget>("lbTasks").currentItem();
    return item != nullptr ? item->text().toStdString() : std::string();
  }
  QAction* Action(const char* name) { return Window().findChild<QAction*>(name); }

  // Opens the grave OAKHILL-1-1-1 of the demo in the graves workspace.
  void OpenTheFirstOakHillGrave() {
    ClickAction("actTaskGraves");
    WaitFor([this] { return Shown("btnSearch"); }, "the graves workspace and its quick search");
    Choose("cbCemeteryName", "Oak Hill Cemetery");
    Type("QuickSearchFormPanel/edtContactName", "O'Brien");
    Click("btnSearch");
    auto& graves = Find<QTableView>("cxgvDisplay");
    WaitFor([&] { return graves.model()->rowCount() > 0; }, "the graves found");
    ClickItem("cxgvDisplay", "OAKHILL-1-1-1", 1, /*double_click=*/true);
    ClickItem("lbSteps", "Care Plan");
    // The offscreen platform leaves no window active once the cemetery
    // combo's popup closed; a person's window is active, and keys reach the
    // focused control only then.
    Window().activateWindow();
    WaitFor([this] { return QApplication::activeWindow() == &Window(); }, "the window active");
  }

  // Picks a name among the saved filters of the filter dialog as a person
  // does in its incremental combo: the name typed, its drop-down line taken
  // with Enter.
  void ChooseSavedFilter(QWidget& dialog, const std::string& name) {
    Type(Find<QWidget>("cbFilter", &dialog), name);
    Key(Qt::Key_Return);
  }

  // A click on the tab captioned `caption` of the visible tab widget `name`.
  void ClickTab(const std::string& name, const QString& caption) {
    QTabBar& tabs = *Find<QTabWidget>(name).tabBar();
    for (int i = 0; i < tabs.count(); ++i) {
      if (tabs.tabText(i) != caption) continue;
      QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(i).center());
      return;
    }
    throw std::runtime_error("'" + name + "' has no tab " + caption.toStdString());
  }

  static std::vector<std::string> Items(const QListWidget& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
    return items;
  }

  static constexpr const char* kMakerSql =
      "select coalesce(MEMMANUFACTURER, '') from CEMPLOT where CODE = 'OAK' and "
      "LEVEL2 = '0000000000001' and LEVEL3 = '0000000000001' and LEVEL4 = '0000000000001'";
};

TEST_F(MainWindowWorkflowTest, TheTasksToolbarAndMenuOpenThePrimaryTasksWithTheirKeys) {
  LogIn();
  QMenu* tasks = Window().findChild<QMenu*>("TasksMenu");
  ASSERT_NE(tasks, nullptr);
  std::vector<std::string> items;
  for (const QAction* action : tasks->actions())
    items.push_back(action->text().toStdString() + " " +
                    action->shortcut().toString().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"Graves F2", "Contacts F3", "Occupants F4"}));

  ClickAction("actTaskContacts");
  WaitFor([this] { return CurrentTask() == "Contacts"; }, "the contacts task open");
  ClickAction("actTaskGraves");
  WaitFor([this] { return CurrentTask() == "Graves" && Shown("cxgvDisplay"); },
          "the graves task open");
  Key(Qt::Key_F4);
  WaitFor([this] { return CurrentTask() == "Occupants"; }, "the occupants task open by its key");

  // While a record is edited the tasks are closed, as the task list is.
  ClickAction("actTaskGraves");
  WaitFor([this] { return Shown("cxgvDisplay"); }, "the graves task open");
  OpenTheFirstOakHillGrave();
  ClickAction("actEdit");
  WaitFor([this] { return !Action("actTaskGraves")->isEnabled(); }, "the tasks closed in edit");
  EXPECT_FALSE(Find<QListWidget>("lbTasks").isEnabled());
  ClickAction("actCancel");
  WaitFor([this] { return Action("actTaskGraves")->isEnabled(); }, "the tasks open again");
}

TEST_F(MainWindowWorkflowTest, CtrlSSavesTheEditedGraveAndEscCancelsTheNextEdit) {
  LogIn();
  OpenTheFirstOakHillGrave();
  auto& maker = Find<QLineEdit>("edtMemmanufacturerStr");
  auto editing = [&] { return !maker.isReadOnly() && maker.isEnabled(); };

  ClickAction("actEdit");
  WaitFor(editing, "the grave in edit mode");
  Type(maker, "Granite Works");
  Key(Qt::Key_S, Qt::ControlModifier);
  WaitFor([&] { return !editing(); }, "the grave saved by Ctrl+S");
  EXPECT_EQ(Sql(kMakerSql), "Granite Works");

  ClickAction("actEdit");
  WaitFor(editing, "the grave in edit mode again");
  Type(maker, "Marble Hall");
  Key(Qt::Key_Escape);
  WaitFor([&] { return !editing(); }, "the edit cancelled by Esc");
  EXPECT_EQ(maker.text().toStdString(), "Granite Works");
  EXPECT_EQ(Sql(kMakerSql), "Granite Works");
}

TEST_F(MainWindowWorkflowTest, ASavedFilterChosenInTheFilterDialogIsMarkedOnTheListUntilCleared) {
  const std::string deed =
      Sql("select first 1 DEEDNBR from CEMDEED where DEEDNBR > '' order by DEEDNBR");
  LogIn();
  ClickAction("actTaskGraves");
  WaitFor([this] { return Shown("btnAdvanced"); }, "the graves workspace and its quick search");
  auto marked = [this] { return Shown("lblActiveFilter"); };

  // The filter is saved, and the dialog left without applying it.
  WhenModal("TQVGravesFilterForm", [&](QWidget& dialog) {
    Type(Find<QLineEdit>("edtBegDeedNbr", &dialog), deed);
    Type(Find<QLineEdit>("edtEndDeedNbr", &dialog), deed);
    Answer("Enter a Name for your New Filter", zin::mrOk, "One deed");
    Answer("Filter was successfully saved.", zin::mrOk);
    Click(Find<QPushButton>("btnSaveFilter", &dialog));
    Click(Find<QPushButton>("btnCancel", &dialog));
  });
  Click("btnAdvanced");
  EXPECT_FALSE(marked());
  EXPECT_EQ(Sql("select FILTER_NAME from SY_RPT_FILTERS"), "One deed");

  // Chosen from the saved filters and applied, it marks the list.
  WhenModal("TQVGravesFilterForm", [&](QWidget& dialog) {
    ChooseSavedFilter(dialog, "One deed");
    EXPECT_EQ(Find<QLineEdit>("edtBegDeedNbr", &dialog).text().toStdString(), deed);
    Click(Find<QPushButton>("btnOK", &dialog));
  });
  Click("btnAdvanced");
  WaitFor(marked, "the saved filter marked on the list");
  EXPECT_EQ(Find<QLabel>("lblActiveFilter").text().toStdString(), "Filter: One deed");

  // "< New >" clears the entries; applied, the list is no longer filtered.
  WhenModal("TQVGravesFilterForm", [&](QWidget& dialog) {
    ChooseSavedFilter(dialog, "< New >");
    EXPECT_EQ(Find<QLineEdit>("edtBegDeedNbr", &dialog).text().toStdString(), "");
    Click(Find<QPushButton>("btnOK", &dialog));
  });
  Click("btnAdvanced");
  WaitFor([&] { return !marked(); }, "the filter mark gone");

  // A quick search replaces a saved filter's criteria, and its mark with them.
  WhenModal("TQVGravesFilterForm", [&](QWidget& dialog) {
    ChooseSavedFilter(dialog, "One deed");
    Click(Find<QPushButton>("btnOK", &dialog));
  });
  Click("btnAdvanced");
  WaitFor(marked, "the saved filter marked again");
  Click("btnSearch");
  WaitFor([&] { return !marked(); }, "the mark gone with the quick search");
}

// The occupants and contacts workspaces filter their lists through their
// own filter dialogs (Advanced), and mark a saved filter as the graves list
// does.
TEST_F(MainWindowWorkflowTest, ASavedFilterOnTheOccupantsOrContactsListIsMarkedUntilASearch) {
  struct Case {
    const char* task;
    const char* dialog;
    const char* name_sql;
    const char* search_edit;
  };
  const Case cases[] = {
      {"actTaskOccupants", "TQVOccupantsFilterForm",
       "select first 1 OCCLNAME from CEMOCC where OCCLNAME > '' order by OCCLNAME",
       "QuickSearchFormPanel/edtOccLName"},
      {"actTaskContacts", "TQVContactsFilterForm",
       "select first 1 LAST_NAME from QV_CONTACTS where LAST_NAME > '' order by LAST_NAME",
       "QuickSearchFormPanel/edtContactLName"},
  };
  LogIn();
  auto marked = [this] { return Shown("lblActiveFilter"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    const std::string name = Sql(c.name_sql);
    ClickAction(c.task);
    WaitFor([&] { return Shown(c.search_edit); }, "the workspace and its quick search");
    EXPECT_FALSE(marked());

    WhenModal(c.dialog, [&](QWidget& dialog) {
      Type(Find<QLineEdit>("edtBeginLastName", &dialog), name);
      Type(Find<QLineEdit>("edtEndLastName", &dialog), name);
      Answer("Enter a Name for your New Filter", zin::mrOk, "One name");
      Answer("Filter was successfully saved.", zin::mrOk);
      Click(Find<QPushButton>("btnSaveFilter", &dialog));
      Click(Find<QPushButton>("btnOK", &dialog));
    });
    Click("btnAdvanced");
    WaitFor(marked, "the saved filter marked on the list");
    EXPECT_EQ(Find<QLabel>("lblActiveFilter").text().toStdString(), "Filter: One name");

    // A quick search replaces the filter's criteria, and its mark with them.
    Type(c.search_edit, name);
    Click("btnSearch");
    WaitFor([&] { return !marked(); }, "the mark gone with the quick search");
  }
}

TEST_F(MainWindowWorkflowTest, CtrlFPutsTheCursorInTheQuickSearchOfTheOpenWorkspace) {
  LogIn();
  // The overview has no quick search.
  EXPECT_FALSE(Action("actQuickSearch")->isEnabled());
  struct Case {
    const char* task;
    const char* edit;
  };
  for (const Case& c : {Case{"actTaskGraves", "QuickSearchFormPanel/edtContactName"},
                        Case{"actTaskContacts", "QuickSearchFormPanel/edtContactLName"},
                        Case{"actTaskOccupants", "QuickSearchFormPanel/edtOccLName"}}) {
    SCOPED_TRACE(c.task);
    ClickAction(c.task);
    WaitFor([&] { return Shown(c.edit); }, "the workspace and its quick search");
    Window().activateWindow();
    WaitFor([this] { return QApplication::activeWindow() == &Window(); }, "the window active");
    QWidget& edit = Find<QWidget>(c.edit);
    ASSERT_NE(QApplication::focusWidget(), &edit);
    Key(Qt::Key_F, Qt::ControlModifier);
    WaitFor([&] { return QApplication::focusWidget() == &edit; }, "the quick search focused");
  }
}

TEST_F(MainWindowWorkflowTest, TheReportsTabListsTheShippedReportsAndRunsOneIntoThePreview) {
  LogIn();
  // The overview opens on its Reports tab.
  auto& reports = Find<QListWidget>("lbReports");
  EXPECT_EQ(Items(reports), (std::vector<std::string>{"Sales Journal", "Cash Journal",
                                                      "Cemetery Setup", "Grave Census by Status"}));
  ClickAction("actTaskGraves");
  WaitFor([this] { return Shown("btnSearch"); }, "the graves workspace");
  ClickTab("pgcTools", "Re&ports");
  WaitFor([&] { return reports.isVisible(); }, "the Reports tab");
  EXPECT_EQ(Items(reports),
            (std::vector<std::string>{"Grave Card", "Grave List", "Grave Census by Status",
                                      "Graves by Owner", "Grave Sales Figures"}));

  std::string pages;
  WhenModal("TQVGravesFilterForm",
            [&](QWidget& dialog) { Click(Find<QPushButton>("btnOK", &dialog)); });
  WhenModal("TZinReportPreviewForm", [&](QWidget& preview) {
    pages = Find<QLabel>("lblPageCount", &preview).text().toStdString();
    Click(Find<QWidget>("btnClose", &preview));
  });
  ClickItem("lbReports", "Grave List");
  WaitFor([&] { return !pages.empty(); }, "the report's preview");
  EXPECT_NE(pages, "of 0");

  // Each workspace lists its own reports.
  ClickAction("actTaskOccupants");
  WaitFor([&] { return Items(reports).size() == 3; }, "the occupants' reports");
  EXPECT_EQ(Items(reports).front(), "Occupant List");
}

TEST_F(MainWindowWorkflowTest, MenuItemsWhoseFormsAreNotBuiltAreDisabledRatherThanFailing) {
  LogIn();
  for (const char* name :
       {"actImportFinData", "actImportLongLat", "actImportESRI", "actFileAdminFieldDefs"}) {
    SCOPED_TRACE(name);
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
  }
  // The items beside them that have their forms stay usable.
  EXPECT_TRUE(Action("FileCloseAction")->isEnabled());
}

}  // namespace
}  // namespace workflow
