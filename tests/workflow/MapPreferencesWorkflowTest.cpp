// The user turns the GIS map on in the preferences dialog (Edit, Adjust
// Preferences, Maps), and the graves workspace's View Map then shows the GIS
// map of Oak Hill without a new log-in; the choice is stored in the user's
// options.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "cem/ui/graves/QVMGWFrm.h"
#include "desktop/QVMainFrm.h"
#include "workflow/GisMapViewTest.h"

namespace workflow {
namespace {

constexpr const char* kUseGisMapRow =
    "select OPT_VALUE from USER_OPTIONS where upper(OPT_USER) = 'SYSDBA' and "
    "OPT_SECTION = 'Esri' and OPT_IDENT = 'UserUsesEsri'";

class MapPreferencesWorkflowTest : public GisMapViewTest {
 protected:
  // Opens Edit, Adjust Preferences from the menu bar.
  void ChooseAdjustPreferences() {
    auto* menu = Window().findChild<QMenu*>("EditMenu");
    auto* action = Window().findChild<QAction*>("EditPreferencesAction");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(action, nullptr);
    QMenuBar& bar = *Window().menuBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
    WaitFor([&] { return menu->isVisible(); }, "the Edit menu open");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }

  // Ticks (or unticks) "Use the GIS map" on the Maps page and closes the
  // dialog with OK; returns whether the box was checked before.
  bool ToggleUseGisMap() {
    bool toggled = false;
    bool was_checked = false;
    WhenModal("QVPreferencesForm", [&](QWidget& dialog) {
      ClickItem("CategoryTreeView", "Maps");
      auto& box = Find<QCheckBox>("chkUseGisMap", &dialog);
      was_checked = box.isChecked();
      Click(box);
      toggled = box.isChecked() != was_checked;
      Click(Find<QPushButton>("OkButton", &dialog));
    });
    ChooseAdjustPreferences();
    WaitFor([&] { return toggled && !Shown("CategoryTreeView"); }, "the preferences closed by OK");
    return was_checked;
  }
};

TEST_F(MapPreferencesWorkflowTest, TheGisMapTurnedOnInThePreferencesShowsOnViewMap) {
  LogIn();
  EXPECT_EQ(MetadataSql(kUseGisMapRow), "<no row>");
  EXPECT_FALSE(ToggleUseGisMap());
  EXPECT_EQ(MetadataSql(kUseGisMapRow), "1");

  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  ClickItem("lbSteps", "View Map");
  WaitFor([&] { return Shown("EsriMap"); }, "the GIS map shown");
}

// The grave on screen shows its scanned map; the GIS map ticked meanwhile
// takes its place with the next grave, and unticked gives the scanned map
// back.
TEST_F(MapPreferencesWorkflowTest, TheMapOfTheGraveOnScreenFollowsTheOptionWithTheNextGrave) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  ClickItem("lbSteps", "View Map");
  WaitFor([&] { return Shown("frameMap"); }, "the scanned map shown");

  EXPECT_FALSE(ToggleUseGisMap());
  ClickAction("actNextRecord");
  WaitFor([&] { return Shown("EsriMap"); }, "the GIS map shown for the next grave");
  EXPECT_FALSE(Shown("frameMap"));

  EXPECT_TRUE(ToggleUseGisMap());
  ClickAction("actPriorRecord");
  WaitFor([&] { return Shown("frameMap"); }, "the scanned map back");
  EXPECT_FALSE(Shown("EsriMap"));
}

}  // namespace
}  // namespace workflow
