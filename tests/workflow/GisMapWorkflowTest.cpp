// The GIS map of a grave as an office that works with it walks it: the
// application's options turn the map on for new users, the clerk opens a
// grave of Oak Hill and its map, locates the grave on it (the grave is
// marked), then picks another grave on the map with the single-select tool,
// and the workspace opens that grave.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdint>
#include <set>
#include <utility>

#include "cem/gis/map/QVMapCanvas.h"
#include "cem/gis/map/QvEsriMapFrm.h"
#include "cem/ui/graves/QVMGWFrm.h"
#include "desktop/QVMainFrm.h"
#include "workflow/DemoGraves.h"
#include "workflow/GisMapViewTest.h"

namespace workflow {
namespace {

// Oak Hill 1-1-1 (O'Brien's) and the sold grave 1-2-1 lie on the grave
// layer as the features 5001 and 5003.
constexpr std::int32_t kOBrienGeoId = 5001;
constexpr std::int32_t kSoldGraveGeoId = 5003;

class GisMapWorkflowTest : public GisMapViewTest {
 protected:
  void SetUp() override {
    GisMapViewTest::SetUp();
    // The application's map options, which a user who has none starts with.
    ExecMetadata(
        {"insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE) "
         "values ('', '', 'Esri', 'UserUsesEsri', '1')"});
  }

  // A left click on the middle of a grave's shape on the map.
  void ClickGrave(cem::TQVMapCanvas& map, std::int32_t geo_id) {
    const QPoint at = map.mapFromScene(map.GraveExtent(geo_id).center());
    QTest::mouseClick(map.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
};

TEST_F(GisMapWorkflowTest, TheGisMapLocatesTheGraveAndAGravePickedOnItOpens) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  ClickItem("lbSteps", "View Map");
  WaitFor([&] { return Shown("EsriMap"); }, "the GIS map shown");
  auto& map = Find<cem::TQVMapCanvas>("EsriMap");
  WaitFor([&] { return map.HasGrave(kOBrienGeoId) && map.HasGrave(kSoldGraveGeoId); },
          "Oak Hill's GIS map with its graves");

  // Locate marks the grave shown.
  ClickItem("lbSteps", "General");
  auto& locate = Find<QPushButton>("btnLocate");
  WaitFor([&] { return locate.isEnabled(); }, "Locate offered for a grave on the map");
  Click(locate);
  WaitFor([&] { return map.isVisible() && map.Selection().count(kOBrienGeoId) == 1; },
          "the grave marked on the map");

  // A grave picked with the single-select tool is opened on its General
  // page (1-2-1: the lot reads 2), the list holding it alone.
  // As a person would: from the marked grave, zoom out until the grave to
  // pick is in view, a few pixels across.
  Click("btnZoomToSelected");
  const auto on_screen = [&] {
    const QRect shape = map.mapFromScene(map.GraveExtent(kSoldGraveGeoId)).boundingRect();
    return map.viewport()->rect().contains(shape);
  };
  for (int i = 0; i < 12 && !on_screen(); ++i) Click("btnZoomOut");
  ASSERT_TRUE(on_screen()) << "the grave to pick in view";
  ASSERT_GE(map.mapFromScene(map.GraveExtent(kSoldGraveGeoId)).boundingRect().width(), 4);
  Click("btnPoint");
  ClickGrave(map, kSoldGraveGeoId);
  WaitFor([&] { return Shown("edtLevel3Str") && Find<QLineEdit>("edtLevel3Str").text() == "2"; },
          "the picked grave opened");
  EXPECT_EQ(map.Selection(), std::set<std::int32_t>{kSoldGraveGeoId});
  // The list, rolled up behind the grave, holds the picked grave alone.
  const auto* graves = Window().findChild<QAbstractItemView*>("cxgvDisplay");
  ASSERT_NE(graves, nullptr);
  ASSERT_EQ(graves->model()->rowCount(), 1);
  EXPECT_EQ(CellText(*graves, 0, 1), kSoldGrave);
}

}  // namespace
}  // namespace workflow
