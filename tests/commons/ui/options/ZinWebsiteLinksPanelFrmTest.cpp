/*
 * Drives the web sites options panel against the "WebSites" section of the application options.
 * Data runs from the grid through ApplyUpdates into the options and comes back through
 * StoredLinks, or from seeded options into the grid of a new panel. Tests that need stored links
 * write them, call UpdateFile and reload the service before they build the panel. The options
 * service and the delete question outlast a single panel, so the fixture resets both when a test
 * ends.
 */
#include "commons/ui/ZinWebsiteLinksPanelFrm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTableView>
#include <algorithm>
#include <string>
#include <vector>

#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinDevExGridUtils.h"

namespace zin {
namespace {

using uitest::Child;

// The links live in the application options of a fresh metadata database.
class ZinWebsiteLinksPanelFrmTest : public metatest::MetadataTest {
 protected:
  void TearDown() override {
    // Reloads before the base class tears down, while the metadata setup of this test is still in
    // place.
    meta::AppINIOptionsService().ReloadData();
    // Grid utility objects set the process-wide delete question.
    SetGridDeleteConfirmation(confirmation_);
    MetadataTest::TearDown();
  }
  static TCustomIniFile& Options() { return meta::AppINIOptionsService().INI(); }
  // The stored section as name=value lines, read back from the database, sorted.
  static std::vector<std::string> StoredLinks() {
    meta::AppINIOptionsService().ReloadData();
    rtl::TStringList lines;
    Options().ReadSectionValues("WebSites", lines);
    std::vector<std::string> sorted = lines.ToVector();
    // Sorting makes the comparison independent of the stored order; "WebSite1Title" comes before
    // "WebSite1Url".
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  static QAbstractItemModel& Grid(TZinWebsiteLinksPanelForm& panel) {
    return *Child<QTableView>(panel, "cxgvWebSites").model();
  }
  static void AddRow(QAbstractItemModel& grid, const char* url, const char* title) {
    // The row count before the insertion is the index of the new row: 0 in an empty grid. Column 0
    // takes the address, column 1 the title.
    const int row = grid.rowCount();
    grid.insertRows(row, 1);
    grid.setData(grid.index(row, 0), url);
    grid.setData(grid.index(row, 1), title);
  }

  // Read while the fixture is constructed, before the test body builds a panel, so TearDown puts
  // back the value from before the test.
  const std::string confirmation_ = GridDeleteConfirmation();
};

TEST_F(ZinWebsiteLinksPanelFrmTest, StoresLinksNumberedByGridPosition) {
  TZinWebsiteLinksPanelForm panel;
  panel.show();
  QAbstractItemModel& grid = Grid(panel);
  AddRow(grid, "https://www.example.org/plots", "Plot map");
  // A blank address keeps the row from being stored, but the row still counts: the next one
  // becomes WebSite3 and no WebSite2 entry appears.
  AddRow(grid, " ", "No address");
  // With an empty title the address is stored as the title too.
  AddRow(grid, "http://records.example.org", "");
  panel.ApplyUpdates();
  EXPECT_EQ(StoredLinks(), (std::vector<std::string>{
                               "WebSite1Title=Plot map",
                               "WebSite1Url=https://www.example.org/plots",
                               "WebSite3Title=http://records.example.org",
                               "WebSite3Url=http://records.example.org",
                           }));
}

TEST_F(ZinWebsiteLinksPanelFrmTest, StoringReplacesTheWholeSection) {
  Options().WriteString("WebSites", "WebSite1Url", "http://old.example.org");
  Options().WriteString("WebSites", "WebSite1Title", "Old");
  // The gap in the numbers does not stop the reading: sites 1 and 7 fill two grid rows. Storing
  // one new row must also remove number 7, which overwriting WebSite1 alone would leave behind.
  Options().WriteString("WebSites", "WebSite7Url", "http://stale.example.org");
  Options().UpdateFile();
  meta::AppINIOptionsService().ReloadData();
  TZinWebsiteLinksPanelForm panel;
  panel.show();
  QAbstractItemModel& grid = Grid(panel);
  ASSERT_EQ(grid.rowCount(), 2);
  grid.removeRows(0, 2);
  AddRow(grid, "http://new.example.org", "New");
  panel.ApplyUpdates();
  EXPECT_EQ(StoredLinks(),
            (std::vector<std::string>{"WebSite1Title=New", "WebSite1Url=http://new.example.org"}));
}

TEST_F(ZinWebsiteLinksPanelFrmTest, AddressesAndTitlesPairByPosition) {
  Options().WriteString("WebSites", "WebSite1Url", "http://a.example.org");
  Options().WriteString("WebSites", "WebSite1Title", "First");
  // The upper-case "URL" is still read as an address. This site has no title entry.
  Options().WriteString("WebSites", "WebSite2URL", "http://b.example.org");
  Options().UpdateFile();
  meta::AppINIOptionsService().ReloadData();

  rtl::TStringList urls;
  rtl::TStringList titles;
  ReadWebSiteLinks(urls, titles);
  EXPECT_EQ(urls.ToVector(),
            (std::vector<std::string>{"http://a.example.org", "http://b.example.org"}));
  // The missing title is not padded, so the lists differ in length (two addresses, one title), and
  // code that pairs them by index has to allow for a short title list.
  EXPECT_EQ(titles.ToVector(), std::vector<std::string>{"First"});

  TZinWebsiteLinksPanelForm panel;
  panel.show();
  QAbstractItemModel& grid = Grid(panel);
  ASSERT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(grid.index(1, 0).data().toString().toStdString(), "http://b.example.org");
  EXPECT_EQ(grid.index(1, 1).data().toString().toStdString(), "");
  EXPECT_EQ(grid.index(0, 1).data().toString().toStdString(), "First");
}

TEST_F(ZinWebsiteLinksPanelFrmTest, TheNavigatorFollowsTheSwitchAndTheGridGetsAFirstRow) {
  // The switch belongs to no panel. The test needs it on at the start and turns it on again below,
  // so later tests find it as it was.
  ASSERT_TRUE(WebsiteLinksNavBar());
  SetWebsiteLinksNavBar(false);
  TZinWebsiteLinksPanelForm hidden_bar;
  // isHidden tells whether the widget itself was hidden, so it works on a panel that was never
  // shown; isVisible would be false for both panels.
  EXPECT_TRUE(Child<TZinGridNavigator>(hidden_bar, "navWebSites").isHidden());
  SetWebsiteLinksNavBar(true);
  TZinWebsiteLinksPanelForm panel;
  EXPECT_FALSE(Child<TZinGridNavigator>(panel, "navWebSites").isHidden());
  EXPECT_TRUE(TZinWebsiteLinksPanelForm::Permits());

  // A widget has focus only in an active window, so the panel must be active before the focus
  // checks.
  ASSERT_TRUE(uitest::ShowActive(panel));
  EXPECT_TRUE(panel.SetFocustoFirstControl());
  EXPECT_TRUE(Child<QTableView>(panel, "cxgvWebSites").hasFocus());
  // This test stores no links, so the single row does not come from the options.
  EXPECT_EQ(Grid(panel).rowCount(), 1);
  panel.close();
}

}  // namespace
}  // namespace zin
