// Map sources over real file geodatabases made in the test's folder: the
// cache, opening and its errors, the layer rows, writing one feature's
// attributes, and the program's own attributes and domains.
#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"

#include <gtest/gtest.h>

#include "GisTestSupport.h"
#include "cem/ddl/CemstatStore.h"
#include "cem/ddl/QvMapLayersStore.h"
#include "cem/ddl/QvMapsStore.h"
#include "cem/rules/QVUtils.h"

namespace cem {
namespace {

using gistest::GisStoreTest;
using gistest::MakeGeodatabase;
using gistest::ReadAttribute;

// Values follow the field order, so grave 12 starts with QVSYNCID 7 and grave 13 with 0. The 7 is
// the mark against which the sync ids in the write tests are chosen: 5 lies below it, 8 and 9
// above. Grave 13 is there to show that a write touches just the feature it names.
const gistest::TGisTestLayer kSourceGraves{
    "Graves",
    {{"GEOID", OFTInteger},
     {"SECTION", OFTString},
     {"QVSYNCID", OFTInteger},
     {"QVSTATUS", OFTInteger},
     {"QVOCCUPANT", OFTString}},
    {{"12", "A", "7", "1", "old"}, {"13", "B", "0", "1", "old"}}};

// SetUp writes the map row but no folder, so a test that leaves out MakeGeodatabase works with a
// path that does not exist. Rows go in with plain SQL; when that happens after the caches have
// been read, the test must reset them before it looks again.
class MapSourceTest : public GisStoreTest {
 protected:
  // Map 1 is the geodatabase "oak.gdb" (made by the test), with one layer row.
  void SetUp() override {
    GisStoreTest::SetUp();
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" +
        GdbPath("oak.gdb") + "', 1);");
  }
  // The row has id 1 at each call, so a test that needs another configuration deletes the old row
  // first. Attribute names left out are stored as empty texts, not as null.
  void AddLayerRow(const std::string& id_attribute, const std::string& l1 = "",
                   const std::string& l2 = "") {
    // The generator is moved to 1 as well, so that the next id it gives, for a row the program
    // adds itself, does not collide with this one.
    Database().RunSql(
        "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, "
        "ID_ATTRIBUTE_NAME, L1_ATTRIBUTE_NAME, L2_ATTRIBUTE_NAME) values (1, 1, 'Graves', 'y', '" +
        id_attribute + "', '" + l1 + "', '" + l2 + "'); set generator qv_map_layer_ids to 1;");
  }
  // Asks the cache at each call, so it also works after a Clear(), when the source has to be made
  // anew.
  TQVMap& OakMap() {
    TQVMap* map = MapSourceCache().MapById(1);
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // reference, hence the exception.
    if (map == nullptr) throw std::runtime_error("no map 1");
    return *map;
  }
};

// Sources are made from the rows alone: neither oak.gdb nor plan.tif exists in this test, and
// still both maps are found. Files come into play when the layers are opened.
TEST_F(MapSourceTest, CacheMakesOneSourcePerRowAndRefusesUnknownTypes) {
  Database().RunSql(
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (2, 'Scan', "
      "'plan.tif', 2);");
  OpenStore();
  ASSERT_EQ(MapSourceCache().Maps().size(), 2u);
  // MAP_TYPE selects the class, 1 for a geodatabase and 2 for a raster image; the casts give null
  // for a source of the wrong class.
  EXPECT_NE(dynamic_cast<GeodatabaseMapSource*>(MapSourceCache().MapById(1)), nullptr);
  EXPECT_NE(dynamic_cast<TQVEsriRasterMap*>(MapSourceCache().MapById(2)), nullptr);
  EXPECT_EQ(MapSourceCache().MapById(99), nullptr);

  // Two caches stand between the new row and Maps(): the sources dropped here and the QV_MAPS rows
  // reset below. With either one left filled, the row of type 3 could go unnoticed.
  MapSourceCache().Clear();
  Database().RunSql(
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (3, 'Doc', "
      "'x.doc', 3);");
  QvMapsCacheReset(Store());
  // Caught by hand because the text matters too. One row of unknown type makes the whole call
  // fail, even though map 1 and map 2 are good.
  try {
    MapSourceCache().Maps();
    FAIL() << "a map of type 3 was accepted";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Unknown map type"), std::string::npos) << e.what();
  }
}

TEST_F(MapSourceTest, AMissingFolderNamesTheMapWithTheSystemErrorAsDetail) {
  AddLayerRow("GEOID");
  OpenStore();
  try {
    OakMap().OpenLayers();
    FAIL() << "a missing geodatabase opened";
  } catch (const EQVMapOpenError& e) {
    // The simple message names the map, which a user can find in the preferences, and leaves the
    // system's reason to the detailed message.
    EXPECT_EQ(e.SimpleMessage(),
              "Unable to access ESRI Geodatabase. Please check the path to the gdb folder "
              "specified for the map 'Oak' in the ESRI category of System Preferences, and "
              "confirm the GDB folder exists and is accessible.");
    // The number in brackets is the system's error code; 2 is ENOENT.
    EXPECT_EQ(e.DetailedMessage(), "No such file or directory (2)");
  }
}

TEST_F(MapSourceTest, MissingConfiguredAttributesAreNamedWithTheAvailableOnes) {
  MakeGeodatabase(GdbPath("oak.gdb"), {{"Graves", {{"GEOID", OFTInteger}}, {{"12"}}}});
  struct Case {
    const char* id;
    const char* l1;
    const char* missing;
  };
  // One missing name gives the singular "attribute", two give the plural with the names joined by
  // a comma and no blank. In the second case the id attribute and the level 1 attribute are both
  // missing, and one error reports them together.
  const Case cases[] = {{"GEOIDX", "", "attribute 'GEOIDX'"}, {"A", "B", "attributes 'A','B'"}};
  OpenStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // Each round replaces layer row 1 and then resets the layer rows and the map sources. Without
    // the resets the second round would be judged by the names of the first.
    Database().RunSql("delete from QV_MAP_LAYERS;");
    AddLayerRow(c.id, c.l1);
    QvMapLayersCacheReset(Store());
    MapSourceCache().Clear();
    try {
      OakMap().OpenLayers();
      FAIL() << "missing attributes were accepted";
    } catch (const EQVMapOpenError& e) {
      // OBJECTID and SHAPE are listed although the test created GEOID alone: the geodatabase's own
      // id and geometry columns count among the available names.
      EXPECT_EQ(e.SimpleMessage(),
                std::string("Cannot find ") + c.missing +
                    " within the layer 'Graves'. The attribute names available are: "
                    "OBJECTID,SHAPE,GEOID. Please update the GeoID Attribute within the ESRI "
                    "System Preferences for map 'Oak' to match one of the available attributes.");
      EXPECT_EQ(e.DetailedMessage(), "OBJECTID,SHAPE,GEOID");
    }
  }
}

// Opening matches the datasets in the folder with the layer rows: Graves finds its row, Roads has
// none and gets one, and the table Notes has no geometry and is left out.
TEST_F(MapSourceTest, DatasetsWithoutRowGetOneAndTablesAreNotAttached) {
  MakeGeodatabase(GdbPath("oak.gdb"),
                  {{"Graves", {{"GEOID", OFTInteger}}, {{"12"}}}, {"Roads", {}, {{}}}}, "Notes");
  AddLayerRow("geoid");  // names compare without case
  OpenStore();
  TQVMap& map = OakMap();
  map.OpenLayers();
  // An ASSERT, because the lines below index the second layer.
  ASSERT_EQ(map.Layers().size(), 2u);
  EXPECT_TRUE(map.Layers()[0]->HasEsriLayer());
  EXPECT_EQ(map.Layers()[1]->LayerName, "Roads");
  EXPECT_EQ(map.Layers()[1]->QvMapId, 1);
  // The new layer has a negative id until it is stored.
  EXPECT_LT(map.Layers()[1]->QvMapLayerId, 0);
  // Until this call the row for Roads is pending in the store. The query sorts by id and finds
  // Roads after Graves, so the negative id has been replaced by one above 1.
  Store().ApplyUpdates();
  EXPECT_EQ(Committed("select LAYER_NAME from QV_MAP_LAYERS where QV_MAP_ID = 1 order by "
                      "QV_MAP_LAYER_ID"),
            (std::vector<std::string>{"Graves", "Roads"}));
  EXPECT_TRUE(map.GetLayerAsESRILayer(map.Layers()[1].get()));
  EXPECT_THROW(map.GetLayerAsESRILayer(nullptr), rtl::EAssertionFailed);
}

// An ordinary table is passed over, but a table with the prefix fras_ras_ stands for a raster
// dataset, and the rest of its name is reported as the raster. The map then fails as a whole,
// although its Graves layer could be opened.
TEST_F(MapSourceTest, ARasterInsideTheGeodatabaseCannotBeLoaded) {
  // The storage table of a raster dataset named Photo, as the geodatabase
  // keeps one beside its feature classes.
  MakeGeodatabase(GdbPath("oak.gdb"), {{"Graves", {{"GEOID", OFTInteger}}, {{"12"}}}},
                  "fras_ras_Photo");
  AddLayerRow("GEOID");
  OpenStore();
  try {
    OakMap().OpenLayers();
    FAIL() << "a map with a raster inside its geodatabase loaded";
  } catch (const EQVMapOpenError& e) {
    EXPECT_EQ(e.SimpleMessage(), "Unable to connect to ESRI map source.");
    EXPECT_EQ(e.DetailedMessage(),
              "The raster dataset 'Photo' inside the geodatabase cannot be opened by this "
              "program.");
  }
}

TEST_F(MapSourceTest, AFeatureIsWrittenOnlyByANewerEntryAndValuesAreCut) {
  MakeGeodatabase(GdbPath("oak.gdb"), {kSourceGraves});
  AddLayerRow("GEOID");
  OpenStore();
  TQVMap& map = OakMap();
  map.OpenLayers();
  MapSourceLayer& layer = *map.LayerById(1);
  // Longer than the width of 255 that MakeGeodatabase gives its text fields, so the value has to
  // be cut.
  const std::string long_name(300, 'x');
  // Sync id 5 is below the 7 in the feature, the 9 of the next list above it. The reads at the end
  // show the values of the second list.
  rtl::TStringList older;
  older.Add("QVSTATUS=5");
  older.Add("QVSYNCID=5");
  layer.UpdateAttributes(12, older);
  rtl::TStringList newer;
  newer.Add("QVSTATUS=9");
  newer.Add("QVOCCUPANT=" + long_name);
  // A name the layer does not have is skipped without an error, and the entries after it are still
  // written: QVSYNCID reads 9 below.
  newer.Add("NOSUCHFIELD=1");
  newer.Add("QVSYNCID=9");
  layer.UpdateAttributes(12, newer);
  layer.UpdateAttributes(999, newer);  // no feature: nothing happens
  // ReadAttribute opens the folder through its own connection, so the map must be closed before
  // the values are read back.
  map.CloseMap();

  const std::string gdb = GdbPath("oak.gdb");
  EXPECT_EQ(ReadAttribute(gdb, "Graves", "GEOID", 12, "QVSTATUS"), "9");
  EXPECT_EQ(ReadAttribute(gdb, "Graves", "GEOID", 12, "QVSYNCID"), "9");
  EXPECT_EQ(ReadAttribute(gdb, "Graves", "GEOID", 12, "QVOCCUPANT"), long_name.substr(0, 255));
  // The neighbour keeps its status 1, so the write went to the one feature with the given geo id.
  EXPECT_EQ(ReadAttribute(gdb, "Graves", "GEOID", 13, "QVSTATUS"), "1");
}

// The map row still has type 1 and the folder is still called oak.gdb; just the driver that wrote
// the files differs. DBF field names hold ten characters at most, and QVOCCUPANT just fits.
TEST_F(MapSourceTest, AFolderOfShapefilesIsWrittenLikeAGeodatabase) {
  MakeGeodatabase(GdbPath("oak.gdb"), {kSourceGraves}, {}, "ESRI Shapefile");
  AddLayerRow("GEOID");
  OpenStore();
  TQVMap& map = OakMap();
  map.OpenLayers();
  rtl::TStringList values;
  values.Add("QVSTATUS=4");
  // Above the stored 7, as a write needs.
  values.Add("QVSYNCID=8");
  map.LayerById(1)->UpdateAttributes(12, values);
  map.CloseMap();
  EXPECT_EQ(ReadAttribute(GdbPath("oak.gdb"), "Graves", "GEOID", 12, "QVSTATUS"), "4");
}

TEST_F(MapSourceTest, AttributesAndDomainsAreAddedToGraveLayers) {
  MakeGeodatabase(GdbPath("oak.gdb"), {{"Graves", {{"GEOID", OFTInteger}}, {{"12"}}}});
  AddLayerRow("GEOID");
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER, "
      "SELECTED_FOR_EXPORT_YN, GIS_EXPORT_COLOR, GRAVES_MUST_HAVE_OWNERYN, "
      "GRAVES_CANNOT_HAVE_OWNERYN) values (4, 'Sold', 'Sold', 'SOLD', 'n', '00FF00', 'n', 'n');"
      "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPEDESC, SITETYPENAME_UPPER) "
      "values (2, 'Lawn', 'Lawn', 'LAWN');");
  OpenStore();
  // EnsureAttributes belongs to the geodatabase source; casting a reference throws if the map is
  // of another class. No OpenLayers is needed before it.
  auto& map = dynamic_cast<GeodatabaseMapSource&>(OakMap());
  map.EnsureAttributes();
  const OGRFieldDomain* status = map.EsriWorkspace().GetFieldDomain("QVSTATUSCODE");
  ASSERT_NE(status, nullptr);
  // GetFieldDomain returns the base type, so the cast relies on the domain being a coded one. The
  // list it gives ends with an entry whose code is null.
  const OGRCodedValue* codes = static_cast<const OGRCodedFieldDomain*>(status)->GetEnumeration();
  ASSERT_NE(codes, nullptr);
  // The first entry is a placeholder with code 0 that no CEMSTAT row supplies, so the status rows
  // start at index 1.
  EXPECT_STREQ(codes[0].pszValue, "N/A");
  EXPECT_STREQ(codes[1].pszCode, "4");
  EXPECT_STREQ(codes[1].pszValue, "Sold");

  // A renamed status rewrites its code; the fields are not added twice.
  Database().RunSql("update CEMSTAT set STATUSNAME = 'Taken' where STATUSCODE = 4;");
  // The SQL above changed the table behind the program's back. The status cache and the CEMSTAT
  // rows both have to be dropped before ReEnsureAttributes, or the domain would be rewritten with
  // the old name.
  ClearStatusCache();
  CemstatCacheReset(Store());
  map.ReEnsureAttributes();
  map.CloseMap();
  // After two runs each added field is present once. OBJECTID and SHAPE are not in this list
  // because OGR reports the id and geometry columns apart from the fields.
  const std::vector<std::string> fields = gistest::FieldNames(GdbPath("oak.gdb"), "Graves");
  const std::vector<std::string> expected = {"GEOID",     "QVOCCUPANT",  "QVOWNERS", "QVBURIALDATE",
                                             "QVADDRESS", "QVGRAVETYPE", "QVSTATUS", "QVSYNCID"};
  EXPECT_EQ(fields, expected);
  // Read through a new dataset, so the renamed code must have reached the disk and not just the
  // open workspace.
  auto reopened = std::unique_ptr<GDALDataset>(
      GDALDataset::Open(GdbPath("oak.gdb").c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
  const auto* renamed =
      static_cast<const OGRCodedFieldDomain*>(reopened->GetFieldDomain("QVSTATUSCODE"));
  ASSERT_NE(renamed, nullptr);
  std::string names;
  // Joining all entries up to the closing null code also shows that no stale "Sold" is left beside
  // "Taken".
  for (const OGRCodedValue* v = renamed->GetEnumeration(); v->pszCode != nullptr; ++v) {
    names += std::string(v->pszCode) + "=" + v->pszValue + ";";
  }
  EXPECT_EQ(names, "0=N/A;4=Taken;");
  const auto* site_types =
      static_cast<const OGRCodedFieldDomain*>(reopened->GetFieldDomain("QVSITETYPECODE"));
  ASSERT_NE(site_types, nullptr);
  EXPECT_STREQ(site_types->GetEnumeration()[1].pszValue, "Lawn");
}

TEST_F(MapSourceTest, RasterSourcesOpenImagesAndReportFilesThatAreNot) {
  const std::string image = GdbPath("plan.tif");
  {
    // Drivers must be registered before one is looked up by name; the lookup gives null otherwise.
    RegisterGdalDrivers();
    GDALDriver* tiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    // The inner block closes the dataset at its end, which completes the file before the map opens
    // it.
    std::unique_ptr<GDALDataset> made(tiff->Create(image.c_str(), 4, 4, 1, GDT_Byte, nullptr));
  }
  Database().RunSql(
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (2, 'Scan', '" +
      image +
      "', 2);"
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (3, 'Gone', '" +
      GdbPath("gone.tif") +
      "', 2);"
      "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME) values (5, 2, 'x');");
  OpenStore();
  TQVMap& scan = *MapSourceCache().MapById(2);
  scan.OpenLayers();
  EXPECT_TRUE(scan.Layers()[0]->HasEsriLayer());
  // The row called this layer 'x'; opening the image replaces that with the file's name, without
  // its folder.
  EXPECT_EQ(scan.Layers()[0]->LayerName, "plan.tif");
  try {
    MapSourceCache().MapById(3)->OpenLayers();
    FAIL() << "a missing image opened";
  } catch (const rtl::Exception& e) {
    const std::string message = e.what();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests the beginning of the message. What follows the prefix is left open.
    EXPECT_EQ(message.rfind("Unable to open raster image layer: ", 0), 0u) << message;
    EXPECT_NE(message.find("(filename=" + GdbPath("gone.tif") + ")"), std::string::npos);
  }
}

// Works on a bare layer object, without a store or a map.
TEST(MapLayerRowTest, GraveLevelAndConfiguredAttributes) {
  MapSourceLayer layer;
  EXPECT_FALSE(layer.HasAttributesConfigured());
  // The flag is read in any letter case and as the short or the long word, but SetGraveLevel
  // writes the lower-case "y".
  for (const char* yes : {"Y", "yes", "YeS"}) {
    layer.GraveLevelYn = yes;
    EXPECT_TRUE(layer.GraveLevel()) << yes;
  }
  layer.GraveLevelYn = "n";
  EXPECT_FALSE(layer.GraveLevel());
  layer.SetGraveLevel(true);
  EXPECT_EQ(layer.GraveLevelYn, "y");
  // A single name is enough to count as configured, even that of the fourth level with the id
  // attribute still empty.
  layer.L4AttributeName = "LOT";
  EXPECT_TRUE(layer.HasAttributesConfigured());
}

}  // namespace
}  // namespace cem
