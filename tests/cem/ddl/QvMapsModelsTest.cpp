// The GIS map tables on a fresh database: map sources (QV_MAPS), their layers
// (QV_MAP_LAYERS), the cemeteries' map files and layers (QV_MAP_CEMETERY,
// QV_MAP_CEMETERY_LAYERS) and the shape files. New maps, layers and cemetery
// layers carry temporary keys that the key pass replaces by generator values
// and carries into the child rows that named them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvEsriShapeFilesModels.h"
#include "cem/ddl/QvEsriShapeFilesStore.h"
#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/ddl/QvMapCemeteryLayersStore.h"
#include "cem/ddl/QvMapCemeteryModels.h"
#include "cem/ddl/QvMapCemeteryStore.h"
#include "cem/ddl/QvMapLayersModels.h"
#include "cem/ddl/QvMapLayersStore.h"
#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/ddl/QvMapPlotGeoidsStore.h"
#include "cem/ddl/QvMapsModels.h"
#include "cem/ddl/QvMapsStore.h"
#include "cem/ddl/TracingStoreTest.h"

namespace cem {
namespace {

using QvMapsModelsTest = TracingStoreTest;

// The map id may be a final key or the temporary one of a map not yet saved. The layer goes into
// the store's working cache with a temporary key of its own.
TCustomQvMapLayer* AddLayer(TStorage& store, std::int32_t map_id, const std::string& name) {
  TCustomQvMapLayer* layer = QvMapLayersCache(store)->Add();
  layer->SetQvMapId(map_id);
  layer->SetLayerName(name);
  return layer;
}

// The key pass of one table is run without a save, which shows exactly which cached rows it
// changes.
TEST_F(QvMapsModelsTest, MapKeyPassGivesTheMapAndItsLayersOneDrawnKey) {
  TStorage& store = OpenStore();
  TCustomQvMap* map = QvMapsCache(store)->Add();
  // The layers below name the map by a literal -1, so the test cannot go on with any other key.
  ASSERT_EQ(map->GetQvMapId(), -1);
  TCustomQvMapLayer* first = AddLayer(store, -1, "first");
  TCustomQvMapLayer* second = AddLayer(store, -1, "second");
  // No map in the cache has the key -2, so the pass must leave this layer as it is.
  TCustomQvMapLayer* other = AddLayer(store, -2, "of another map");

  // Only the maps' keys are resolved; the layers are changed in the cache where they name such a
  // map.
  store.Mutator(kQvMapsTable)->ResolveKeys();

  // The drawn value can be read from another transaction because a generator's value does not
  // depend on a commit.
  const std::string drawn = Committed("select gen_id(qv_map_ids, 0) from rdb$database").at(0);
  ASSERT_NE(drawn, "0");
  EXPECT_EQ(std::to_string(map->GetQvMapId()), drawn);
  EXPECT_EQ(std::to_string(first->GetQvMapId()), drawn);
  EXPECT_EQ(std::to_string(second->GetQvMapId()), drawn);
  EXPECT_EQ(other->GetQvMapId(), -2);
  // The layers' own keys wait for their table's key pass.
  EXPECT_EQ(first->GetQvMapLayerId(), -1);
  // This was the third layer added, after -1 and -2.
  EXPECT_EQ(other->GetQvMapLayerId(), -3);
}

// Four tables form a chain of map, layer, cemetery layer and link, where each child names its
// parent by a temporary key. One save has to settle every key before a child row is written with
// it.
TEST_F(QvMapsModelsTest, NewMapLayerCemeteryLayerAndLinkAreSavedWithTheirDrawnKeys) {
  TStorage& store = OpenStore();
  TCustomQvMap* map = QvMapsCache(store)->Add();
  map->SetMapName("Cemetery A");
  map->SetFileName("a.shp");
  map->SetMapType(1);
  // The getter returns the temporary key here, so this layer depends on the cascade just as the
  // later rows do.
  TCustomQvMapLayer* layer = AddLayer(store, map->GetQvMapId(), "Graves");
  layer->SetGraveLevelYn("y");
  TCustomQvMapCemeteryLayer* shown = QvMapCemeteryLayersCache(store)->Add();
  shown->SetQvMapLayerId(layer->GetQvMapLayerId());
  shown->SetCemcfCode("A");
  shown->SetLayerOrder(1);
  TCustomQvMapPlotGeoid* link = QvMapPlotGeoidsCache(store)->Add();
  link->SetQvMapCemeteryLayerId(shown->GetQvMapCemeteryLayerId());
  link->SetCemplotPlotid(42);
  link->SetGeoid(1001);
  // The map file names its cemetery by code and takes no part in the chain.
  TCustomQvMapCemetery* file = QvMapCemeteryCache(store)->Add();
  file->SetAuxMapfile("a.mxd");
  file->SetCemcfCode("A");

  store.ApplyUpdates();

  const Lines map_id = Committed("select QV_MAP_ID from QV_MAPS");
  // ASSERT comes first because the next line reads element 0.
  ASSERT_EQ(map_id.size(), 1u);
  EXPECT_GT(std::stoi(map_id[0]), 0);
  // The child's column is compared with the parent's committed key, so the test does not depend on
  // the numbers drawn.
  EXPECT_EQ(Committed("select QV_MAP_ID from QV_MAP_LAYERS"), map_id);
  const Lines layer_id = Committed("select QV_MAP_LAYER_ID from QV_MAP_LAYERS");
  EXPECT_GT(std::stoi(layer_id.at(0)), 0);
  EXPECT_EQ(Committed("select QV_MAP_LAYER_ID from QV_MAP_CEMETERY_LAYERS"), layer_id);
  const Lines shown_id = Committed("select QV_MAP_CEMETERY_LAYER_ID from QV_MAP_CEMETERY_LAYERS");
  EXPECT_GT(std::stoi(shown_id.at(0)), 0);
  EXPECT_EQ(Committed("select QV_MAP_CEMETERY_LAYER_ID from QV_MAP_PLOT_GEOIDS"), shown_id);
  // The grave 42 and the feature 1001 are not keys of the chain and must pass through unchanged.
  EXPECT_EQ(Committed("select QV_MAP_PLOT_GEOID_ID || ' ' || CEMPLOT_PLOTID || ' ' || GEOID "
                      "from QV_MAP_PLOT_GEOIDS"),
            Lines{"1 42 1001"});
  EXPECT_EQ(Committed("select QV_MAP_CEMETERY_ID || ' ' || AUX_MAPFILE || ' ' || CEMCF_CODE "
                      "from QV_MAP_CEMETERY"),
            Lines{"1 a.mxd A"});
}

// A stored map has a final key, so its save must neither draw a value nor renumber the layers that
// name it.
TEST_F(QvMapsModelsTest, StoredMapDrawsNoKeyAndKeepsItsLayers) {
  Database().RunSql(
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) "
      "values (5, 'Stored', 's.shp', 2);");
  TStorage& store = OpenStore();
  TCustomQvMap* map = TCustomQvMap_ByPK(store, 5);
  ASSERT_NE(map, nullptr);
  map->SetMapName("Renamed");
  // This layer names the map by its final key 5, which has to remain in the insert.
  AddLayer(store, 5, "Added");
  ClearTraces();

  store.ApplyUpdates();

  // A generator still at 0 shows that the maps drew nothing; the layer's key 1 in the insert comes
  // from another generator.
  EXPECT_EQ(Committed("select gen_id(qv_map_ids, 0) from rdb$database"), Lines{"0"});
  // The map's update comes before the layer's insert, so parents are written first.
  EXPECT_EQ(statements_,
            (Lines{"update QV_MAPS    set MAP_NAME = 'Renamed'  where  QV_MAP_ID = 5 and MAP_NAME "
                   "= 'Stored'",
                   "insert into QV_MAP_LAYERS     (QV_MAP_LAYER_ID,QV_MAP_ID,LAYER_NAME,"
                   "GRAVE_LEVEL_YN,ID_ATTRIBUTE_NAME,L1_ATTRIBUTE_NAME,L2_ATTRIBUTE_NAME,"
                   "L3_ATTRIBUTE_NAME,L4_ATTRIBUTE_NAME,L5_ATTRIBUTE_NAME)values "
                   "(1,5,'Added','n','','','','','','')"}));
}

TEST_F(QvMapsModelsTest, MapsAndLayersAreFoundByKeyAndByMap) {
  // Layer 8 names map 6, so the lookup for map 5 has a row to leave out, and the lookup of map 6
  // itself finds nothing.
  Database().RunSql(
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (5, 'M', 'm', 1);"
      "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME) values (7, 5, 'a');"
      "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME) values (8, 6, 'b');"
      "insert into QV_ESRI_SHAPE_FILES (QV_ESRI_SHAPE_FILES_ID, FILE_NAME, IS_GRAVE_LEVEL_YN, "
      "ACTIVE_YN, LAYER_ORDER) values (3, 'x.shp', 'y', 'n', 2);");
  TStorage& store = OpenStore();
  // For a missing key the list finder gives an empty list, while the single-row finder on the next
  // line gives nullptr.
  EXPECT_EQ(TQvMaps_ByPK(store, 6)->Count(), 0);
  EXPECT_EQ(TCustomQvMap_ByPK(store, 6), nullptr);
  EXPECT_EQ(TQvMaps_ByPK(store, 5)->Count(), 1);
  TQvMapLayers* layers = TQvMapLayers_ByQvMapIdFK(store, 5);
  ASSERT_EQ(layers->Count(), 1);
  EXPECT_EQ(layers->GetItem(0)->GetLayerName(), "a");
  EXPECT_EQ(TQvMapLayers_All(store)->Count(), 2);
  EXPECT_EQ(TQvMaps_All(store)->Count(), 1);

  TCustomQvEsriShapeFile* shape = TCustomQvEsriShapeFile_ByPK(store, 3);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetIsGraveLevelYn(), "y");
  EXPECT_EQ(shape->GetActiveYn(), "n");
  EXPECT_EQ(shape->GetLayerOrder(), 2);
  // The only shape file is inactive, so the filter must leave it out.
  EXPECT_EQ(TQvEsriShapeFiles_ByCreateFirstPage(store, 10, "ACTIVE_YN = 'y'", "")->Count(), 0);
}

TEST_F(QvMapsModelsTest, CemeteryRowsAreFoundByQuotedCodeAndLayersPageInLayerOrder) {
  // LAYER_ORDER differs from key order on purpose: in cemetery A the keys 1, 2, 3 have the orders
  // 2, 1, 3. The layer of cemetery B has order 0 and would come first if the filter were lost.
  Database().RunSql(
      "insert into QV_MAP_CEMETERY (QV_MAP_CEMETERY_ID, AUX_MAPFILE, CEMCF_CODE) "
      "values (1, 'ok.mxd', 'O''K');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, "
      "CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN) values (1, 7, 'A', 2, 'n');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, "
      "CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN) values (2, 8, 'A', 1, 'y');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, "
      "CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN) values (3, 7, 'A', 3, 'n');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, "
      "CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN) values (4, 7, 'B', 0, 'n');");
  TStorage& store = OpenStore();
  ClearTraces();

  TQvMapCemetery* files = TQvMapCemetery_ByCemcfCodeFK(store, "O'K");
  ASSERT_EQ(files->Count(), 1);
  EXPECT_EQ(files->GetItem(0)->GetAuxMapfile(), "ok.mxd");
  EXPECT_EQ(TQvMapCemetery_ByCemcfCodeFK(store, "C")->Count(), 0);
  // Layers 1, 3 and 4 name map layer 7; this lookup does not look at the cemetery.
  EXPECT_EQ(TQvMapCemeteryLayers_ByQvMapLayerIdFK(store, 7)->Count(), 3);

  // Filter and order are SQL text placed in the query as given, so a word such as desc can follow
  // the column, as in the second call below.
  TQvMapCemeteryLayers* layers =
      TQvMapCemeteryLayers_ByCreateFirstPage(store, 2147483647, "CEMCF_CODE='A'", "LAYER_ORDER");
  ASSERT_EQ(layers->Count(), 3);
  EXPECT_EQ(layers->GetItem(0)->GetLayerOrder(), 1);
  EXPECT_EQ(layers->GetItem(2)->GetLayerOrder(), 3);
  // Key 2 has order 1 and is the only grave level of the three, so the first item is the right row
  // and not just the right number.
  EXPECT_EQ(layers->GetItem(0)->GetGraveLevelYn(), "y");
  TQvMapCemeteryLayers* backwards = TQvMapCemeteryLayers_ByCreateFirstPage(
      store, 2147483647, "CEMCF_CODE='A'", "LAYER_ORDER desc");
  ASSERT_EQ(backwards->Count(), 3);
  EXPECT_EQ(backwards->GetItem(0)->GetLayerOrder(), 3);

  // Two lookups by cemetery, one by layer and two pages: each call ran one query, so index 3 is
  // the first page.
  ASSERT_EQ(selects_.size(), 5u);
  EXPECT_EQ(selects_[0],
            "       select *\r\n         from QV_MAP_CEMETERY\r\n where CEMCF_CODE = 'O''K'\r\n");
  // The key is added after the requested order, so layers with an equal LAYER_ORDER still come in
  // a fixed sequence.
  EXPECT_EQ(selects_[3],
            "       select first 2147483647 *\r\n"
            "         from QV_MAP_CEMETERY_LAYERS\r\n"
            "      where (CEMCF_CODE='A')\r\n"
            "        order by \r\n"
            "        LAYER_ORDER\r\n"
            "        , QV_MAP_CEMETERY_LAYERS.QV_MAP_CEMETERY_LAYER_ID  \r\n");
}

// A new shape file draws its key, but no other table names it, so the insert must be the only
// statement.
TEST_F(QvMapsModelsTest, NewShapeFileTakesAGeneratedKeyAndRewritesNothing) {
  TStorage& store = OpenStore();
  TCustomQvEsriShapeFile* shape = QvEsriShapeFilesCache(store)->Add();
  shape->SetFileName("graves.shp");
  shape->SetLayerOrder(4);
  ClearTraces();

  store.ApplyUpdates();

  // The flags were not set; n and y are a new row's defaults.
  EXPECT_EQ(statements_, Lines{"insert into QV_ESRI_SHAPE_FILES     (QV_ESRI_SHAPE_FILES_ID,"
                               "FILE_NAME,IS_GRAVE_LEVEL_YN,ACTIVE_YN,LAYER_ORDER)values "
                               "(1,'graves.shp','n','y',4)"});
}

}  // namespace
}  // namespace cem
