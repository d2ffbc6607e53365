// Which cemeteries have map data, read from a fresh database.
#include "cem/rules/QVGisCemHasMapsUnit.h"

#include <gtest/gtest.h>

#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Blank has only geo ids whose four lower levels are blank; Layered has a map
// layer and no geo ids; Mapped has a geo id of a real grave location; Plain
// has nothing.
constexpr const char* kCemeteries = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('BLK', 'Blank', 'Blank');
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('LAY', 'Layered', 'Layered');
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('MAP', 'Mapped', 'Mapped');
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('PLN', 'Plain', 'Plain');
insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5)
  values (1, 11, 'Blank', '0000000000000', '0000000000000', '0000000000000', '0000000000000');
insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5)
  values (2, 12, 'Mapped', '0000000000000', '0000000000000', '0000000000000', '0000000000004');
insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Main', 'm.shp', 2);
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME) values (1, 1, 'Graves');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER)
  values (10, 1, 'LAY', 1);
)SQL";

// Seeds before opening the store, so a TQVGisCemHasMaps made in a test finds the four cemeteries
// at once.
class QVGisCemHasMapsTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kCemeteries);
    OpenStore();
  }
};

// Either source is enough. Mapped has a single lower level that is not zero, the ...04 in LEVEL5,
// and that already makes its geo id count as a grave; Blank's geo id has zeros in all four.
TEST_F(QVGisCemHasMapsTest, AGraveGeoIdOrAMapLayerGivesMaps) {
  const TQVGisCemHasMaps maps(Store());
  struct Case {
    const char* level1;
    bool has_maps;
  };
  // The name must match in letter case, so "mapped" finds nothing although "Mapped" has maps. A
  // name that is no cemetery gives false, not an error.
  constexpr Case kCases[] = {{"Blank", false}, {"Layered", true}, {"Mapped", true},
                             {"Plain", false}, {"mapped", false}, {"Nowhere", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.level1);
    EXPECT_EQ(maps.CemeteryHasMaps(c.level1), c.has_maps);
  }
  // One entry for each cemetery, with or without maps. Asking for "mapped" and "Nowhere" has added
  // none.
  EXPECT_EQ(maps.Results().ItemCount(), 4);
}

TEST_F(QVGisCemHasMapsTest, RefreshAddsNewCemeteriesButNeverUnmarksMaps) {
  TQVGisCemHasMaps maps(Store());
  // Changes the tables behind an object that has already read them: Newer gets a layer, and
  // Layered loses the only one it had.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('NEW', 'Newer', 'Newer');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, "
      "CEMCF_CODE, LAYER_ORDER) values (11, 1, 'NEW', 1);"
      "delete from QV_MAP_CEMETERY_LAYERS where QV_MAP_CEMETERY_LAYER_ID = 10;");
  // Answers come from the results held in the object, so the new rows do not show until Refresh.
  EXPECT_FALSE(maps.CemeteryHasMaps("Newer"));
  maps.Refresh();
  EXPECT_TRUE(maps.CemeteryHasMaps("Newer"));
  EXPECT_EQ(maps.Results().ItemCount(), 5);
  // Its layer is gone from the database, but the entry was there before Refresh and keeps its
  // mark.
  EXPECT_TRUE(maps.CemeteryHasMaps("Layered"));

  // A new object starts without old entries, so it is the way to see that maps were taken away.
  const TQVGisCemHasMaps fresh(Store());
  EXPECT_FALSE(fresh.CemeteryHasMaps("Layered"));
}

// Add hands back the entry now held under the name. The second "Oak" therefore still reports true,
// and "oak", being spelled differently, becomes a second entry at index 1.
TEST(QVGisHasMapResultExecTest, AddKeepsAnExistingEntryUnchanged) {
  TQVGisHasMapResultExec results;
  results.Add("Oak", true);
  EXPECT_TRUE(results.Add("Oak", false).HasGisMaps());
  results.Add("oak", false);
  EXPECT_EQ(results.ItemCount(), 2);
  EXPECT_EQ(results.IndexOf("oak"), 1);
  EXPECT_EQ(results.IndexOf("OAK"), -1);
}

}  // namespace
}  // namespace cem
