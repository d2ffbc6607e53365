// The map tables' entry classes over a fresh database: the rows the store
// reads are the desktop's classes, with their yes/no views, the layer's
// configured attributes and the map a cemetery layer belongs to.
#include "cem/rules/CEMQvMapBusinessRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "cem/ddl/QvMapCemeteryLayersStore.h"
#include "cem/ddl/QvMapLayersStore.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Map 1 with a roads layer and a graves layer whose id attribute is set;
// OAK shows both.
constexpr const char* kMapRows = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak Hill', 'Oak Hill');
insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', 'oak.gdb', 1);
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (1, 1, 'Roads', 'n');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, ID_ATTRIBUTE_NAME)
  values (2, 1, 'Graves', 'Y', 'GEOID');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (10, 1, 'OAK', 0, 'n');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (11, 2, 'OAK', 1, 'Y');
)SQL";

class CEMQvMapBusinessRulesTest : public RulesStoreTest {
 protected:
  // The rows and the entry classes are in place before the store is opened, so that everything the
  // tests read comes back as the registered classes.
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kMapRows);
    UseEntryClass(kQvMapsTable, TQVEsriMap::StaticClassInfo());
    UseEntryClass(kQvMapLayersTable, TQVMapLayer::StaticClassInfo());
    UseEntryClass(kQvMapCemeteryLayersTable, TQVMapCemeteryLayer::StaticClassInfo());
    OpenStore();
  }
};

TEST_F(CEMQvMapBusinessRulesTest, MapRowsAreReadAsTheEntryClassesWithTheirViews) {
  TQVEsriMap* map = TQVEsriMap::FindByPK(Store(), 1);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetFileName(), "oak.gdb");
  // A key without a row gives null, not an empty map.
  EXPECT_EQ(TQVEsriMap::FindByPK(Store(), 2), nullptr);

  TQvMapLayers* layers = TQvMapLayers_ByQvMapIdFK(Store(), 1);
  ASSERT_EQ(layers->Count(), 2);
  for (int i = 0; i < layers->Count(); ++i) {
    // The dynamic cast is itself a check: it gives null if the list built its rows as some other
    // class than the registered one.
    auto* layer = dynamic_cast<TQVMapLayer*>(layers->GetItem(i));
    ASSERT_NE(layer, nullptr);
    SCOPED_TRACE(layer->GetLayerName());
    // Layer 2 alone has both the grave flag and an id attribute, so one boolean gives the expected
    // answer for both getters. Its flag is stored as 'Y', which must count as yes.
    const bool graves = layer->GetQvMapLayerId() == 2;
    EXPECT_EQ(layer->GetGraveLevel(), graves);
    EXPECT_EQ(layer->HasAttributesConfigured(), graves);
  }

  TQvMapCemeteryLayers* shown = TQvMapCemeteryLayers_ByCemcfCodeFK(Store(), "OAK");
  ASSERT_EQ(shown->Count(), 2);
  for (int i = 0; i < shown->Count(); ++i) {
    auto* layer = dynamic_cast<TQVMapCemeteryLayer*>(shown->GetItem(i));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetGraveLevel(), layer->GetQvMapCemeteryLayerId() == 11);
    // A cemetery layer's row has no map column. The id comes through its map layer: row 10 points
    // at layer 1 and row 11 at layer 2, and both of those are on map 1.
    EXPECT_EQ(layer->QvMapId(), 1);
  }
}

TEST_F(CEMQvMapBusinessRulesTest, GraveLevelWritesLowerCaseAndALayerNotYetSavedHasNoMap) {
  TQvMapCemeteryLayers* shown = TQvMapCemeteryLayers_ByCemcfCodeFK(Store(), "OAK");
  // Rows added to a list that was read from the store must have the entry class too, not only the
  // rows that were read.
  auto* added = dynamic_cast<TQVMapCemeteryLayer*>(shown->Add());
  ASSERT_NE(added, nullptr);
  added->SetGraveLevel(true);
  EXPECT_EQ(added->GetGraveLevelYn(), "y");
  added->SetGraveLevel(false);
  EXPECT_EQ(added->GetGraveLevelYn(), "n");
  // No map layer has been set on the new row, so there is nothing to follow to a map and the
  // answer is 0.
  EXPECT_EQ(added->QvMapId(), 0);

  // This list stands apart from the store, so the row class is passed in directly.
  auto rows = std::make_unique<TQvMapLayers>(nullptr, TQVMapLayer::StaticClassInfo());
  auto* layer = dynamic_cast<TQVMapLayer*>(rows->Insert(0));
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->HasAttributesConfigured());
  // A single attribute name is enough to count as configured; here it is the level 3 name, while
  // layer 2 above has only the id attribute.
  layer->SetL3AttributeName("ROW");
  EXPECT_TRUE(layer->HasAttributesConfigured());
  layer->SetGraveLevel(true);
  EXPECT_EQ(layer->GetGraveLevelYn(), "y");
}

}  // namespace
}  // namespace cem
