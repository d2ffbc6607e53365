// The shared map arithmetic (surround corners, units, colours, options,
// the selection limit) and the grave layer's import and dump over a real
// database and a file geodatabase made in the test's folder.
#include "cem/gis/QVEsriMapUtilities.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "GisTestSupport.h"
#include "commons/ibx/IBQuery.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// Checks the map helpers in two stages. The plain tests call pure functions on literal values,
// covering corner placement, units, colours, transparency text, the selection limit and envelopes.
// The fixture tests insert map and layer rows, build a geodatabase where the code under test reads
// features, open the store and then run an import, dump, renderer build or full refresh. Results
// are read back from the database, the dumped text or the geodatabase itself. The refresh fixture
// builds on the grave layer fixture, so both share one layer_ describing map layer 1.
TEST(MapUtilitiesArithmetic, SurroundsLandInTheirCornerOfTheFrame) {
  const TEnvelope frame{0, 0, 10, 8};
  struct TCase {
    TElPos position;
    TEnvelope expected;
  };
  // Worked from width 2, height 1 and margin 0.25 in a 10 by 8 frame: a right-hand element spans x
  // 10 - 0.25 - 2 = 7.75 to 9.75, and a top one spans y 8 - 0.25 - 1 = 6.75 to 7.75. Y grows
  // upwards, so the bottom corners start at 0.25.
  const TCase cases[] = {{TElPos::epBottomRight, {7.75, 0.25, 9.75, 1.25}},
                         {TElPos::epTopLeft, {0.25, 6.75, 2.25, 7.75}},
                         {TElPos::epTopRight, {7.75, 6.75, 9.75, 7.75}},
                         {TElPos::epBottomLeft, {0.25, 0.25, 2.25, 1.25}}};
  for (const TCase& c : cases) {
    // The geometry starts empty and is the result; width and height are input and must come back
    // unchanged.
    TZinEsriElementWrapper element{"Legend", 2, 1, 0.25, c.position, {}};
    PositionElement(frame, element);
    EXPECT_EQ(element.Geometry, c.expected) << static_cast<int>(c.position);
    EXPECT_DOUBLE_EQ(element.Width, 2);
    EXPECT_DOUBLE_EQ(element.Height, 1);
  }
}

TEST(MapUtilitiesArithmetic, UnknownUnitsAreFeetAndEachUnitHasItsReferenceScale) {
  EXPECT_EQ(MapUnitsOrFeet(esriUnknownUnits), esriFeet);
  EXPECT_EQ(MapUnitsOrFeet(esriMeters), esriMeters);
  // Unknown units get the scale 60 because they are turned into feet before the lookup.
  EXPECT_DOUBLE_EQ(ReferenceScaleForUnits(MapUnitsOrFeet(esriUnknownUnits)), 60);
  EXPECT_DOUBLE_EQ(ReferenceScaleForUnits(esriMeters), 18.24);
  EXPECT_DOUBLE_EQ(ReferenceScaleForUnits(esriInches), 600);
  EXPECT_DOUBLE_EQ(ReferenceScaleForUnits(esriDecimalDegrees), 0.0001645617707702256);

  OGRSpatialReference utm;
  utm.importFromEPSG(32633);
  char* wkt = nullptr;
  // GDAL allocates the text here, so the test has to release it with CPLFree once the units are
  // read.
  utm.exportToWkt(&wkt);
  EXPECT_EQ(MapUnitsOfSpatialReference(wkt), esriMeters);
  CPLFree(wkt);
  EXPECT_EQ(MapUnitsOfSpatialReference(""), esriUnknownUnits);
}

TEST(MapUtilitiesArithmetic, ColoursAreRedGreenBlueAndBadTextIsRefused) {
  EXPECT_EQ(ParseRRGGBB("FF0000"), 0xFF0000u);
  EXPECT_EQ(ParseRRGGBB("0000ff"), 0x0000FFu);
  EXPECT_EQ(ParseRRGGBB(" 12AB34 "), 0x12AB34u);
  // The cases are no text, too few digits, letters outside hexadecimal, seven digits, and a sign.
  // The last has the right length of six and would pass a general hexadecimal number parser, so a
  // length check alone is not enough.
  for (const char* bad : {"", "FFF", "GG0000", "FF00001", "-FFFFF"}) {
    EXPECT_THROW(ParseRRGGBB(bad), rtl::EConvertError) << bad;
  }
}

TEST(MapUtilitiesArithmetic, TransparencyItemsReadNonNumbersAsZeroAndWriteBack) {
  // Blanks around an item and quotes about it are dropped, "half" becomes 0, and "junk" disappears
  // because it has no equals sign. Writing back therefore gives a tidied list, not the original
  // text.
  const auto items = ParseLayerTransparency(" 12=50, 13=half,junk,\"14=7\"");
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{12, 50}, {13, 0}, {14, 7}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(FormatLayerTransparency(items), "12=50,13=0,14=7");
  EXPECT_TRUE(ParseLayerTransparency("").empty());
}

TEST(MapUtilitiesArithmetic, SelectionFilterStopsAboveOneThousand) {
  // Exactly 1000 ids is still allowed. The repeated 7s must not be merged: 1000 ids joined by
  // commas need 999 commas.
  std::vector<std::int32_t> ids(1000, 7);
  ids.front() = 12;
  const std::string filter = GetFilterForSelectedItems(ids);
  EXPECT_EQ(filter.rfind("12,7,", 0), 0u);
  EXPECT_EQ(std::count(filter.begin(), filter.end(), ','), 999);
  ids.push_back(8);
  // Caught by hand rather than with EXPECT_THROW so that the wording of the message can be
  // compared too.
  try {
    GetFilterForSelectedItems(ids);
    FAIL() << "1001 ids were accepted";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "A maximum of 1000 items may be selected from the map at one time");
  }
}

TEST(MapUtilitiesArithmetic, EnvelopeComparisons) {
  const TEnvelope outer{0, 0, 10, 8};
  EXPECT_TRUE(EnvelopesMatch(outer, TEnvelope{0, 0, 10, 8}));
  // This envelope spans the outer one's full width and the next its full height; either is enough.
  // The third lies inside on all four sides and does not count.
  EXPECT_TRUE(EnvelopeSurrounds(TEnvelope{0, 1, 10, 7}, outer));
  EXPECT_TRUE(EnvelopeSurrounds(TEnvelope{2, 0, 9, 8}, outer));
  EXPECT_FALSE(EnvelopeSurrounds(TEnvelope{1, 1, 9, 7}, outer));
  // The factor scales about the centre (5, 4): width 10 becomes 20, so x runs from -5 to 15, and
  // height 8 becomes 16, so y runs from -4 to 12.
  EXPECT_EQ(outer.ExpandedBy(2), (TEnvelope{-5, -4, 15, 12}));
}

class GraveLayerWorkTest : public gistest::GisStoreTest {
 protected:
  // Map 1 is "oak.gdb" with the grave layer configured for cemetery OAK,
  // levels 2 and 3 taken from SECTION and LOT (level 1 is the cemetery).
  void SetUp() override {
    GisStoreTest::SetUp();
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" +
        GdbPath("oak.gdb") + "', 1);");
    Database().RunSql(
        "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, "
        "ID_ATTRIBUTE_NAME, L1_ATTRIBUTE_NAME, L2_ATTRIBUTE_NAME, L3_ATTRIBUTE_NAME) values (1, 1, "
        "'Graves', 'y', 'GEOID', '', 'SECTION', 'LOT');");
    // The layer id has to match the QV_MAP_LAYERS row above. The cemetery layer id gets its own
    // row only in kRefreshGraves, for the refresh tests.
    layer_.QvMapCemeteryLayerId = 1;
    layer_.QvMapLayerId = 1;
    layer_.CemcfCode = "OAK";
    layer_.GraveLevel = true;
  }
  // Joins each stored location into one "id|level1|level2|level3" text, sorted by id so that the
  // comparison does not depend on insertion order. It queries through the store, so call OpenStore
  // first.
  std::vector<std::string> GeoIdRows() {
    auto query = Store().GetNewQuery();
    query->SetSQLText(
        "select GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3 from QV_GIS_GEO_IDS order by GIS_GEO_ID");
    query->Open();
    std::vector<std::string> rows;
    for (; !query->Eof(); query->Next()) {
      rows.push_back(query->Fields(0).AsString() + "|" + query->Fields(1).AsString() + "|" +
                     query->Fields(2).AsString() + "|" + query->Fields(3).AsString());
    }
    return rows;
  }
  TQVMapCemeteryLayerRef layer_;
};

TEST_F(GraveLayerWorkTest, ImportTakesTheCemeteryAndConfiguredLevelsAndOnlyIntegerIds) {
  // Four features yield two rows. Feature 13 repeats the section and lot of 12, and the third id
  // starts with digits but is not an integer as a whole. The 20-letter section of 15 is cut to its
  // first 13 letters, and the repeated import must still recognise it in that form.
  gistest::MakeGeodatabase(GdbPath("oak.gdb"),
                           {{"Graves",
                             {{"GEOID", OFTString}, {"SECTION", OFTString}, {"LOT", OFTString}},
                             {{"12", "A", "1"},
                              {"13", "A", "1"},
                              {"14); delete from CEMPLOT; --", "B", "1"},
                              {"15", "ABCDEFGHIJKLMNOPQRST", "2"}}}});
  OpenStore();
  EXPECT_EQ(ExtractGeoIDsFromLayer(Store(), layer_), 2);
  const std::vector<std::string> expected{"12|OAK|A|1", "15|OAK|ABCDEFGHIJKLM|2"};
  EXPECT_EQ(GeoIdRows(), expected);
  // A second import finds every location recorded.
  EXPECT_EQ(ExtractGeoIDsFromLayer(Store(), layer_), 0);
}

TEST_F(GraveLayerWorkTest, DumpWritesNamesThenOneTabbedLinePerFeature) {
  gistest::MakeGeodatabase(GdbPath("oak.gdb"),
                           {{"Graves",
                             {{"SECTION", OFTString}, {"GEOID", OFTInteger}, {"LOT", OFTString}},
                             {{"", "12", "1"}, {"B", "13", ""}}}});
  OpenStore();
  const std::string file = GdbPath("dump.txt");
  DumpLayerToFile(layer_, file);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // Columns follow the layer's own field order, not the configured levels. Empty values keep their
  // tabs, so the first feature's line begins with one and the second's ends with one.
  EXPECT_EQ(text.str(), "SECTION\tGEOID\tLOT\n\t12\t1\nB\t13\t\n");
  EXPECT_THROW(DumpLayerToFile(layer_, GdbPath("no/such/folder/dump.txt")), rtl::Exception);
}

TEST_F(GraveLayerWorkTest, StatusRendererReadsStatusZeroAsTheDefault) {
  // Clears existing statuses so that the class count below depends only on the two rows inserted
  // here.
  Database().RunSql("delete from CEMSTAT;");
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, GIS_EXPORT_COLOR, SELECTED_FOR_EXPORT_YN) "
      "values "
      "(0, 'None', '00FF00', 'n');");
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, GIS_EXPORT_COLOR, SELECTED_FOR_EXPORT_YN) "
      "values "
      "(2, 'Sold', 'FF0000', 'y');");
  OpenStore();
  const TQVStatusRenderer renderer = BuildStatusRenderer(Store());
  // Status 0 supplies the default colour and makes no class of its own, which leaves "Sold" as the
  // single class. Code 9 has no row and falls back to the default colour.
  EXPECT_EQ(renderer.DefaultColor, 0x00FF00u);
  EXPECT_FALSE(renderer.UseDefaultSymbol);
  ASSERT_EQ(renderer.Classes.size(), 1u);
  EXPECT_EQ(renderer.Classes[0].Label, "Sold");
  EXPECT_EQ(renderer.ColorOf(2), 0xFF0000u);
  EXPECT_EQ(renderer.ColorOf(9), 0x00FF00u);

  // A colour that is not six hexadecimal digits makes the whole build fail instead of being
  // replaced by a default.
  Database().RunSql("update CEMSTAT set GIS_EXPORT_COLOR='red' where STATUSCODE=2;");
  EXPECT_THROW(BuildStatusRenderer(Store()), rtl::EConvertError);
}

// Graves 1 and 2 of OAK on the grave layer (geo ids 501, 502); grave 2
// has neither status nor site type. Queue entries 5 and 12 are pending and
// the queue generator stands at 10.
constexpr const char* kRefreshGraves = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak Hill', 'Oak Hill');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE, SITETYPECODE)
  values ('OAK', 'Oak Hill', 'A', '0000000000012', '0000000000000', '0000000000000', 1, 3, 2);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE, SITETYPECODE)
  values ('OAK', 'Oak Hill', 'B', '0000000000001', '0000000000000', '0000000000000', 2, null, null);
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (1, 1, 'OAK', 1, 'y');
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (1, 1, 1, 501);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (2, 1, 2, 502);
delete from QV_UPDATE_QUEUES;
insert into QV_UPDATE_QUEUES (QUEUEID, QUEUETYPE, PLOT_ID, APPLIED) values (5, 1, 1, 0);
insert into QV_UPDATE_QUEUES (QUEUEID, QUEUETYPE, PLOT_ID, APPLIED) values (12, 1, 1, 0);
set generator qv_update_queues_ids to 10;
)SQL";

class FullLayerRefreshTest : public GraveLayerWorkTest {
 protected:
  void SetUp() override {
    // The base rows come first because kRefreshGraves refers to map layer 1, which they define.
    GraveLayerWorkTest::SetUp();
    // The starting values 7, 9 and "old" differ from what a refresh writes, so an untouched
    // feature can be told from a refreshed one.
    gistest::MakeGeodatabase(
        GdbPath("oak.gdb"),
        {{"Graves",
          {{"GEOID", OFTInteger},
           {"SECTION", OFTString},
           {"LOT", OFTString},
           {"QVSYNCID", OFTInteger},
           {"QVSTATUS", OFTString},
           {"QVGRAVETYPE", OFTString},
           {"QVADDRESS", OFTString}},
          {{"501", "", "", "7", "9", "9", "old"}, {"502", "", "", "7", "9", "9", "old"}}}});
    Database().RunSql(kRefreshGraves);
  }
  std::string Feature(int geo_id, const std::string& field) {
    // Emptying the shared source cache first keeps the read from relying on a source opened before
    // the refresh.
    MapSourceCache().Clear();
    return gistest::ReadAttribute(GdbPath("oak.gdb"), "Graves", "GEOID", geo_id, field);
  }
  // Lists the applied queue ids in order, each followed by a semicolon; an empty result means that
  // none is marked.
  std::string Applied() {
    std::string text;
    for (const std::string& id :
         Committed("select QUEUEID from QV_UPDATE_QUEUES where APPLIED = 1 order by QUEUEID")) {
      text += id + ";";
    }
    return text;
  }
};

// Records each report as "status@position" and keeps the latest maximum. Returning false asks the
// refresh to stop, which happens when the status equals cancel_at.
struct TRefreshObserver : IQVLayerProgress {
  std::string cancel_at;
  std::vector<std::string> seen;
  int maximum = -1;
  bool Progress(const std::string& status, int max, int position) override {
    seen.push_back(status + "@" + std::to_string(position));
    maximum = max;
    return status != cancel_at;
  }
};

TEST_F(FullLayerRefreshTest, WritesEveryLinkedGraveAndMarksEarlierQueueEntries) {
  OpenStore();
  TRefreshObserver observer;
  UpdateFullLayerAttributes(Store(), layer_, &observer);
  // One step for each of the two linked graves.
  EXPECT_EQ(observer.maximum, 2);
  EXPECT_EQ(observer.seen.back(), "@2");
  // The generator stands at 10, so entry 5 counts as covered by this refresh, while entry 12 lies
  // beyond it and stays pending.
  EXPECT_EQ(Applied(), "5;");
  EXPECT_EQ(Feature(501, "QVSTATUS"), "3");
  EXPECT_EQ(Feature(501, "QVGRAVETYPE"), "2");
  EXPECT_EQ(Feature(501, "QVSYNCID"), "0");
  EXPECT_NE(Feature(501, "QVADDRESS"), "old");
  // Grave 2 has null status and site type in the database; both are written as 0, replacing the
  // old 9.
  EXPECT_EQ(Feature(502, "QVSTATUS"), "0");
  EXPECT_EQ(Feature(502, "QVGRAVETYPE"), "0");
}

TEST_F(FullLayerRefreshTest, ACancelAfterCountingChangesNothing) {
  OpenStore();
  TRefreshObserver observer;
  // The observer refuses at this status, which is reported at position 0, before a feature is
  // written. Both the old attributes and the pending queue entries must therefore survive.
  observer.cancel_at = "Updating attributes";
  UpdateFullLayerAttributes(Store(), layer_, &observer);
  EXPECT_EQ(Applied(), "");
  EXPECT_EQ(Feature(501, "QVSTATUS"), "9");
  EXPECT_EQ(observer.seen.back(), "@0");
}

}  // namespace
}  // namespace cem
