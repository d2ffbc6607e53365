// The identify tool of the map form: a click with it lists the features of
// every loaded layer under the point, topmost first, in a window of its own
// that later clicks refill; its button is offered only with the GIS right.
#include "cem/gis/map/QVMapIdentify.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "GisTestSupport.h"
#include "cem/gis/map/QVMapIdentifyFrm.h"
#include "cem/gis/map/QvEsriMapFrm.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "support/RightsLogin.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// Graves 501 (x 0..1) and 502 (x 1..2), both y 0..1, under two layers that
// share one square (-2,-1)-(1,2) over grave 501 only, and a path along
// y = -0.5 below them all. The grave layer's order lies between those of
// the squares, yet it is drawn above every layer.
class MapIdentifyTest : public gistest::GisStoreTest {
 protected:
  // The geodatabase comes first because AddLayer opens it for update, then the rows that point at
  // it. OpenStore runs last, when the file and the tables are both complete.
  void SetUp() override {
    GisStoreTest::SetUp();
    const std::string gdb = GdbPath("oak.gdb");
    gistest::MakeGeodatabase(
        gdb, {{"Graves",
               {{"GEOID", OFTInteger}, {"QVSTATUS", OFTInteger}, {"QVADDRESS", OFTString}},
               {{"501", "3", "A 1"}, {"502", "4", "<A & 2>"}}}});
    // Sections and Blocks have the same shape and differ only in field and value, so a point over
    // both shows the order in which layers are listed, not a difference in geometry.
    AddLayer(gdb, "Sections", "SECTION", "North", kCover);
    AddLayer(gdb, "Blocks", "BLOCK", "B7", kCover);
    AddLayer(gdb, "Paths", "PATH", "Main", "LINESTRING (-3 -0.5,3 -0.5)");
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" + gdb +
        "', 1);");
    // This must run before the next script, whose first statement updates cemetery layer 1, a row
    // that no statement in this fixture inserts itself.
    Database().RunSql(gistest::kStatusColoursAndGraveLayer);
    // The layer orders become Sections 1, Graves 2, Blocks 3 and Paths 4. Lower orders are listed
    // first, but the graves lead the list in spite of their 2.
    Database().RunSql(R"SQL(
update QV_MAP_CEMETERY_LAYERS set LAYER_ORDER = 2 where QV_MAP_CEMETERY_LAYER_ID = 1;
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (2, 1, 'Sections', 'n');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (3, 1, 'Blocks', 'n');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (2, 2, 'OAK', 1, 'n');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (3, 3, 'OAK', 3, 'n');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (4, 1, 'Paths', 'n');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (4, 4, 'OAK', 4, 'n');
)SQL");
    OpenStore();
  }

  // The ring repeats its first point to close. Its right edge at x = 1 is where grave 502 begins,
  // so a point at x = 1.5 is half a unit clear of the square.
  static constexpr const char* kCover = "POLYGON ((-2 -1,1 -1,1 2,-2 2,-2 -1))";
  // Writes one layer with a single feature that has one text attribute. The function returns void
  // because the ASSERT_ macros leave it with a plain return.
  static void AddLayer(const std::string& gdb, const char* layer_name, const char* field,
                       const char* value, const char* wkt) {
    // The dataset is closed when this goes out of scope, which writes the layer to disk before the
    // next call opens the same file. Being declared first, it outlives the feature built on its
    // layer.
    std::unique_ptr<GDALDataset> dataset(
        GDALDataset::Open(gdb.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE));
    ASSERT_TRUE(dataset);
    // createFromWkt hands the geometry to the caller. SetGeometryDirectly below passes it on to
    // the feature, which frees it, so it must not be deleted here.
    OGRGeometry* shape = nullptr;
    OGRGeometryFactory::createFromWkt(wkt, nullptr, &shape);
    ASSERT_NE(shape, nullptr);
    OGRLayer* layer = dataset->CreateLayer(layer_name, nullptr, shape->getGeometryType(), nullptr);
    ASSERT_NE(layer, nullptr);
    OGRFieldDefn defn(field, OFTString);
    layer->CreateField(&defn);
    // The feature takes its fields from the layer definition as it stands now, so it has to be
    // made after CreateField.
    OGRFeature feature(layer->GetLayerDefn());
    feature.SetField(field, value);
    feature.SetGeometryDirectly(shape);
    ASSERT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
  }

  // Joins the features in the order given, for example "Graves:GEOID 501; Sections:Feature 1". No
  // features give an empty text.
  static std::string Summary(const std::vector<TQVIdentifiedFeature>& features) {
    std::string text;
    for (const TQVIdentifiedFeature& f : features) {
      text += (text.empty() ? "" : "; ") + f.LayerName + ":" + f.Title;
    }
    return text;
  }

  // The window's tree as "layer/feature/name=value" lines, leaving out the
  // attributes the map source adds to a grave layer beyond QVOCCUPANT.
  static std::vector<std::string> TreeLines(TQvEsriMapForm& form) {
    static const std::set<QString> kShown = {"GEOID",      "QVSTATUS", "QVADDRESS",
                                             "QVOCCUPANT", "SECTION",  "BLOCK"};
    std::vector<std::string> lines;
    // A missing window and an empty tree both give an empty list, so a test that must tell them
    // apart has to look at the window as well.
    if (form.IdentifyWindow() == nullptr) return lines;
    // The tree has three levels: layers, their features, and the attributes with the name in
    // column 0 and the value in column 1.
    auto& tree = zin::uitest::Child<QTreeWidget>(*form.IdentifyWindow(), "tvIdentify");
    for (int l = 0; l < tree.topLevelItemCount(); ++l) {
      const QTreeWidgetItem* layer = tree.topLevelItem(l);
      for (int f = 0; f < layer->childCount(); ++f) {
        const QTreeWidgetItem* feature = layer->child(f);
        for (int a = 0; a < feature->childCount(); ++a) {
          if (kShown.count(feature->child(a)->text(0)) == 0) continue;
          lines.push_back((layer->text(0) + "/" + feature->text(0) + "/" +
                           feature->child(a)->text(0) + "=" + feature->child(a)->text(1))
                              .toStdString());
        }
      }
    }
    return lines;
  }

  // Takes map coordinates. The scene's y axis runs downwards, so map (0.5, 0.5) is scene (0.5,
  // -0.5), which the canvas turns into a viewport pixel at its current zoom. The map must
  // therefore be loaded and laid out before the click.
  static void ClickMap(TQvEsriMapForm& form, double x, double y) {
    TQVMapCanvas& canvas = form.Canvas();
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.mapFromScene(QPointF(x, -y)));
  }
};

TEST_F(MapIdentifyTest, ListsTheFeaturesUnderAPointTopmostFirst) {
  struct TCase {
    double x, y;
    const char* expected;
  };
  // Point (0.5, 0.5) is in grave 501 and both squares, while (1.5, 0.5) is past the squares' edge
  // at x = 1. Point (1.5, 1.5) is above grave 502, which ends at y = 1.
  for (const TCase& c : {
           TCase{0.5, 0.5, "Graves:GEOID 501; Sections:Feature 1; Blocks:Feature 1"},
           TCase{1.5, 0.5, "Graves:GEOID 502"},
           TCase{-1, 1.5, "Sections:Feature 1; Blocks:Feature 1"},
           TCase{1.5, 1.5, ""},
           TCase{50, 50, ""},
           // A line counts within the tolerance only.
           TCase{0.5, -0.45, "Sections:Feature 1; Blocks:Feature 1; Paths:Feature 1"},
           TCase{2, -0.55, "Paths:Feature 1"},
           TCase{2, -0.7, ""},
       }) {
    // With a tolerance of 0.1 the path at y = -0.5 is found from -0.45 and -0.55, each 0.05 away,
    // but not from -0.7, which is 0.2 away.
    EXPECT_EQ(Summary(IdentifyMapFeatures(Store(), "OAK", c.x, c.y, 0.1)), c.expected)
        << c.x << "," << c.y;
  }
  // The lookup leaves no filter behind on the layers the map shares.
  IdentifyMapFeatures(Store(), "OAK", 1.5, 0.5, 0.1);
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  // The form loads from the same store. A filter left over from the lookup at (1.5, 0.5) would let
  // only grave 502 through.
  EXPECT_EQ(form.Canvas().GeoIds(), (std::vector<std::int32_t>{501, 502}));
}

TEST_F(MapIdentifyTest, AClickWithTheToolFillsOneWindowThatAnEmptyClickClears) {
  TQvEsriMapForm form(Store());
  // The form needs a real size and has to be on screen before ClickMap can turn map points into
  // pixels that receive the click.
  form.resize(600, 400);
  form.show();
  form.LoadMap("OAK");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // Other tools identify nothing.
  ClickMap(form, 0.5, 0.5);
  EXPECT_EQ(form.IdentifyWindow(), nullptr);

  form.SetCurrentTool(mmIdentify);
  ClickMap(form, 1.5, 0.5);
  // Kept to compare with the window after the second click, which must refill this one and not
  // open another.
  TQVMapIdentifyForm* window = form.IdentifyWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Identify");
  // Values are shown as stored, markup and all.
  EXPECT_EQ(TreeLines(form),
            (std::vector<std::string>{"Graves/GEOID 502/GEOID=502", "Graves/GEOID 502/QVSTATUS=4",
                                      "Graves/GEOID 502/QVADDRESS=<A & 2>",
                                      "Graves/GEOID 502/QVOCCUPANT=<Null>"}));

  ClickMap(form, 0.5, 0.5);
  EXPECT_EQ(form.IdentifyWindow(), window);
  EXPECT_EQ(TreeLines(form),
            (std::vector<std::string>{
                "Graves/GEOID 501/GEOID=501", "Graves/GEOID 501/QVSTATUS=3",
                "Graves/GEOID 501/QVADDRESS=A 1", "Graves/GEOID 501/QVOCCUPANT=<Null>",
                "Sections/Feature 1/SECTION=North", "Blocks/Feature 1/BLOCK=B7"}));

  ClickMap(form, 1.5, 1.5);
  // TreeLines is empty without a window too, so the checks that follow question the window itself.
  EXPECT_TRUE(TreeLines(form).empty());
  EXPECT_TRUE(window->Features().empty());
  EXPECT_EQ(zin::uitest::Child<QLabel>(*window, "lbResult").text(), "No features at this point.");
  // Identifying never picks graves.
  EXPECT_TRUE(form.Canvas().Selection().empty());
}

TEST_F(MapIdentifyTest, ASourceGoneSinceTheMapWasDrawnIsReportedNotShownEmpty) {
  zin::ScopedRecordingDialogs dialogs;
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  // Emptying the cache makes the next lookup go back to the file, so that the deletion below is
  // noticed.
  MapSourceCache().Clear();
  std::filesystem::remove_all(GdbPath("oak.gdb"));
  // IdentifyAt is called directly, without choosing the tool, and takes a scene point: this is map
  // (0.5, 0.5), where grave 501 and both squares lay.
  form.IdentifyAt(QPointF(0.5, -0.5));
  EXPECT_EQ(form.IdentifyWindow(), nullptr);
  // The failure is told in exactly one dialog, and no window opens that could pass for a point
  // without features.
  ASSERT_EQ(dialogs->Records().size(), 1u);
  EXPECT_NE(dialogs->LastText().find("The map features here cannot be read: "), std::string::npos)
      << dialogs->LastText();
}

// The rights module reads the server's users from its security database.
class MapIdentifyRightTest : public MapIdentifyTest {
 protected:
  void TearDown() override {
    // The login was built on the test database's folder and path, so it has to end before the base
    // class tears down. Left to the destructor, it would outlive that.
    login_.reset();
    MapIdentifyTest::TearDown();
  }
  // The database owner, who holds every right.
  void LoginAsOwner() { login_.emplace(Database().Folder(), DatabasePath()); }

  // Members are destroyed in reverse order, so this one is there before the monitoring switch and
  // the login and goes after both.
  testsupport::SecurityDatabaseLock security_lock_;
  testsupport::ScopedMonitoringSwitch monitoring_;  // a rights module sets it process-wide
  // Empty until LoginAsOwner, since the first half of the test needs a form without any login.
  std::optional<testsupport::RightsLogin> login_;
};

TEST_F(MapIdentifyRightTest, TheIdentifyButtonAndTheScaleNeedTheGisRight) {
  {
    TQvEsriMapForm form(Store());
    // The form is never shown, so isVisible would be false in either case. isVisibleTo tells
    // whether the button would appear if the form did.
    EXPECT_FALSE(zin::uitest::Child<QToolButton>(form, "btnIdentify").isVisibleTo(&form));
    EXPECT_FALSE(zin::uitest::Child<QLabel>(form, "lbScale").isVisibleTo(&form));
  }
  LoginAsOwner();
  // Checked first, so that a login without the right is not mistaken for a fault of the form.
  ASSERT_TRUE(zin::UserPermits("qv_esri_services"));
  // A new form is built after the login. What an already open form does when the rights change is
  // not covered here.
  TQvEsriMapForm form(Store());
  EXPECT_TRUE(zin::uitest::Child<QToolButton>(form, "btnIdentify").isVisibleTo(&form));
  EXPECT_TRUE(zin::uitest::Child<QLabel>(form, "lbScale").isVisibleTo(&form));
}

}  // namespace
}  // namespace cem
