// The geo-id tables on a fresh database: QV_GIS_GEO_IDS (grave locations
// known to the map, found by their five levels) and QV_MAP_PLOT_GEOIDS
// (links of graves to map features, whose grave may be null).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvGisGeoIdsModels.h"
#include "cem/ddl/QvGisGeoIdsStore.h"
#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/ddl/QvMapPlotGeoidsStore.h"
#include "cem/ddl/TracingStoreTest.h"

namespace cem {
namespace {

using QvGisGeoIdsModelsTest = TracingStoreTest;

// A grave number goes from 42 to null and then to 43. In the model null is the number NullInteger,
// so the statements have to turn it into SQL null in both the set and the where part.
TEST_F(QvGisGeoIdsModelsTest, LinkWhoseGraveIsDetachedIsUpdatedToNullAndReadsTheSentinel) {
  Database().RunSql(
      "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
      "CEMPLOT_PLOTID, GEOID) values (7, 3, 42, 1001);");
  TStorage& store = OpenStore();
  TCustomQvMapPlotGeoid* link = TCustomQvMapPlotGeoid_ByPK(store, 7);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetCemplotPlotid(), 42);
  link->SetCemplotPlotid(NullInteger);
  ClearTraces();

  store.ApplyUpdates();

  // The where part names the old value beside the key. Had the grave been changed in the database
  // since it was read, the update would match no row.
  EXPECT_EQ(statements_, Lines{"update QV_MAP_PLOT_GEOIDS    set CEMPLOT_PLOTID = null  where  "
                               "QV_MAP_PLOT_GEOID_ID = 7 and CEMPLOT_PLOTID = 42"});
  // coalesce turns the null into a visible -1.
  EXPECT_EQ(Committed("select coalesce(CEMPLOT_PLOTID, -1) from QV_MAP_PLOT_GEOIDS"), Lines{"-1"});
  TCustomQvMapPlotGeoid* read_back = TCustomQvMapPlotGeoid_ByPK(store, 7);
  ASSERT_NE(read_back, nullptr);
  // The number is written out here to pin the value of NullInteger, one above the smallest 32-bit
  // integer.
  EXPECT_EQ(read_back->GetCemplotPlotid(), -2147483647);

  // Attached again, the number is written.
  read_back->SetCemplotPlotid(43);
  store.ApplyUpdates();
  // The old value is null this time, and a comparison with = null matches no row, so the condition
  // must be written as is null.
  EXPECT_EQ(statements_.back(),
            "update QV_MAP_PLOT_GEOIDS    set CEMPLOT_PLOTID = 43  where  "
            "QV_MAP_PLOT_GEOID_ID = 7 and CEMPLOT_PLOTID is null");
}

// A link whose grave is left unset starts with the sentinel and is stored as null.
TEST_F(QvGisGeoIdsModelsTest, NewLinkWithoutAGraveIsInsertedWithNullAndFoundByNoGrave) {
  TStorage& store = OpenStore();
  TCustomQvMapPlotGeoid* link = QvMapPlotGeoidsCache(store)->Add();
  link->SetQvMapCemeteryLayerId(3);
  link->SetGeoid(1001);
  ClearTraces();

  store.ApplyUpdates();

  // The key 1 is the first value of the generator in a fresh database.
  EXPECT_EQ(statements_, Lines{"insert into QV_MAP_PLOT_GEOIDS     (QV_MAP_PLOT_GEOID_ID,"
                               "QV_MAP_CEMETERY_LAYER_ID,CEMPLOT_PLOTID,GEOID)values "
                               "(1,3,null,1001)"});
  EXPECT_EQ(Committed("select count(*) from QV_MAP_PLOT_GEOIDS where CEMPLOT_PLOTID is null"),
            Lines{"1"});
  // The sentinel is a number in the where clause, so it matches no null grave.
  EXPECT_EQ(TQvMapPlotGeoids_ByCemplotPlotidFK(store, NullInteger)->Count(), 0);
  // The link can still be found by its layer, and its null grave is read back as the sentinel.
  TQvMapPlotGeoids* on_layer = TQvMapPlotGeoids_ByQvMapCemeteryLayerIdFK(store, 3);
  ASSERT_EQ(on_layer->Count(), 1);
  EXPECT_EQ(on_layer->GetItem(0)->GetCemplotPlotid(), NullInteger);
}

// Levels are placed in the query as quoted literals. The second row has an apostrophe, which must
// be doubled, and a text that looks like a numbered placeholder, which must come through as it is.
TEST_F(QvGisGeoIdsModelsTest, FilterByLevelQuotesEachLevelAndInsertsItUnchanged) {
  Database().RunSql(
      "insert into QV_GIS_GEO_IDS (GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, "
      "QV_GIS_GEO_ID) values (11, 'A', '1', '0000000000000', '0000000000000', "
      "'0000000000000', 1);"
      "insert into QV_GIS_GEO_IDS (GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, "
      "QV_GIS_GEO_ID) values (12, 'O''K', '%3', '0000000000000', '0000000000000', "
      "'0000000000000', 2);");
  TStorage& store = OpenStore();
  ClearTraces();

  // All five levels are always compared, so the caller passes kZeroLevel for the ones not in use.
  TQvGisGeoIds* plain =
      TQvGisGeoIds_FilterByLevel(store, "A", "1", kZeroLevel, kZeroLevel, kZeroLevel);
  TQvGisGeoIds* marked =
      TQvGisGeoIds_FilterByLevel(store, "O'K", "%3", kZeroLevel, kZeroLevel, kZeroLevel);
  TQvGisGeoIds* none =
      TQvGisGeoIds_FilterByLevel(store, "A", "2", kZeroLevel, kZeroLevel, kZeroLevel);

  ASSERT_EQ(plain->Count(), 1);
  // GIS_GEO_ID and QV_GIS_GEO_ID are different columns: this row has 11 in the first and 1 in the
  // second.
  EXPECT_EQ(plain->GetItem(0)->GetGisGeoId(), 11);
  ASSERT_EQ(marked->Count(), 1);
  EXPECT_EQ(marked->GetItem(0)->GetQvGisGeoId(), 2);
  EXPECT_EQ(none->Count(), 0);
  // Each of the three calls ran its own query, including the one that found nothing.
  ASSERT_EQ(selects_.size(), 3u);
  EXPECT_EQ(selects_[0],
            " select qv_gis_geo_ids.*   from qv_gis_geo_ids  where qv_gis_geo_ids.Level1 = 'A'"
            "    and qv_gis_geo_ids.Level2 = '1'    and qv_gis_geo_ids.Level3 = '0000000000000'"
            "    and qv_gis_geo_ids.Level4 = '0000000000000'    and qv_gis_geo_ids.Level5 = "
            "'0000000000000' \r\n");
  EXPECT_NE(selects_[1].find("Level1 = 'O''K'    and qv_gis_geo_ids.Level2 = '%3'    and"),
            std::string::npos)
      << selects_[1];
}

// This table has no key pass, so a row is inserted with the key it holds: 0 if the caller sets
// none, or a value the caller drew from the generator.
TEST_F(QvGisGeoIdsModelsTest, GeoIdKeyIsTheCallersAndZeroWhenNeverSet) {
  TStorage& store = OpenStore();
  TCustomQvGisGeoId* unset = QvGisGeoIdsCache(store)->Add();
  unset->SetLevel1("A");
  unset->SetGisGeoId(11);
  TCustomQvGisGeoId* drawn = QvGisGeoIdsCache(store)->Add();
  drawn->SetLevel1("B");
  // GenID with step 1 advances the generator and returns the new value, here 1.
  drawn->SetQvGisGeoId(store.GenID("qvgisgeo_ids", 1));
  ClearTraces();

  store.ApplyUpdates();

  // Levels that were not set are written as the row of zeros that FilterByLevel compares with.
  EXPECT_EQ(statements_.at(0),
            "insert into QV_GIS_GEO_IDS     (GIS_GEO_ID,LEVEL1,LEVEL2,LEVEL3,"
            "LEVEL4,LEVEL5,QV_GIS_GEO_ID)values (11,'A','0000000000000',"
            "'0000000000000','0000000000000','0000000000000',0)");
  // Each line joins level and key, so A has key 0 and B key 1.
  EXPECT_EQ(Committed("select LEVEL1 || QV_GIS_GEO_ID from QV_GIS_GEO_IDS order by 1"),
            (Lines{"A0", "B1"}));
  // Without clauses the pages follow the key, so a last page of one row holds key 1, which is B.
  TQvGisGeoIds* page = TQvGisGeoIds_ByCreateLastPage(store, 1, "", "");
  ASSERT_EQ(page->Count(), 1);
  EXPECT_EQ(page->GetItem(0)->GetLevel1(), "B");
}

}  // namespace
}  // namespace cem
