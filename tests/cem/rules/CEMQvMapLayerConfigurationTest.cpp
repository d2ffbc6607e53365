// A cemetery's map-layer configuration over a fresh database: which layers it
// shows and which it may add, moving layers between the two, their order, and
// what the bound screen hears.
#include "cem/rules/CEMQvMapLayerConfiguration.h"

#include <gtest/gtest.h>

#include "cem/ddl/QvMapCemeteryLayersStore.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/ZinUIPublisher.h"

namespace cem {
namespace {

// Map 1 has layers 1 to 4 (layer 2 holds graves); OAK shows 3, 1 and 2 in
// that order; map 2 has layer 5. ELM shows nothing.
constexpr const char* kLayerConfigRows = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak Hill', 'Oak Hill');
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('ELM', 'Elm', 'Elm');
insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', 'oak.gdb', 1);
insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (2, 'Elm', 'elm.gdb', 1);
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (1, 1, 'Roads', 'n');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (2, 1, 'Graves', 'y');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (3, 1, 'Trees', 'n');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (4, 1, 'Water', 'n');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (5, 2, 'Elm plots', 'y');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (10, 1, 'OAK', 1, 'n');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (11, 2, 'OAK', 2, 'y');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (12, 3, 'OAK', 0, 'n');
)SQL";

class LayerConfigSubscriber : public zin::IZINUISubscriber {
 public:
  void DoUpdates(const zin::TUpdateUIFlags&) override {}
  void DoUpdates(const rtl::TStringList& changes) override {
    // One update can carry several property names. They are laid out flat in the order they
    // arrive, so the tests can compare names and order together.
    for (int i = 0; i < changes.Count(); ++i) props.push_back(changes[i]);
  }
  void DoMetadataUpdates() override {}
  std::string ReceiveError(const std::string& err_msg, bool&) override { return err_msg; }
  void RequestFocus(const std::string&, bool&) override {}
  void DetachUI() override {}
  std::vector<std::string> props;
};

class MapLayerConfigurationTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kLayerConfigRows);
    // Registered before the store opens, because the last test expects FindByPK to return this
    // class.
    UseEntryClass(kQvEsriShapeFilesTable, TQvEsriShapeFile::StaticClassInfo());
    OpenStore();
    publisher_.Subscribe(subscriber_);
  }

  // The layer names in list order, read from the copies.
  static std::string Names(TQVMapCemeteryLayerConfiguration& config) {
    std::string names;
    for (int i = 0; i < config.Layers().Count(); ++i) {
      // Copies are looked up by the same index as the layers. A missing copy shows as "?" in the
      // text instead of crashing the test.
      const TCustomQvMapLayer* clone = config.MapLayerClone(i);
      // Each entry joins the name and the stored order value, as in "Trees/0;". The value is
      // printed apart from the position, so a test can see when the two disagree.
      names += (clone != nullptr ? clone->GetLayerName() : "?") + "/" +
               std::to_string(config.Layers().GetItem(i)->GetLayerOrder()) + ";";
    }
    return names;
  }
  static std::string Available(TQVMapCemeteryLayerConfiguration& config) {
    std::string names;
    for (int i = 0; i < config.AvailableLayers().Count(); ++i) {
      names += config.AvailableLayers().GetItem(i)->GetLayerName() + ";";
    }
    return names;
  }

  zin::TZINUIPublisher publisher_;
  std::shared_ptr<LayerConfigSubscriber> subscriber_ = std::make_shared<LayerConfigSubscriber>();
};

TEST_F(MapLayerConfigurationTest, ReadsTheCemeterysLayersAndTheMapsOthers) {
  TQVMapCemeteryLayerConfiguration config(Store(), "OAK", &publisher_);
  // The rows are sorted by LAYER_ORDER and not by key: row 12 has order 0, row 10 has 1 and row 11
  // has 2.
  EXPECT_EQ(Names(config), "Trees/0;Roads/1;Graves/2;");
  // The map is taken from the layers already shown, which all belong to map 1.
  EXPECT_EQ(config.QvMapId(), 1);
  // Map 1 has layers 1 to 4, and 3, 1 and 2 are shown, which leaves layer 4.
  EXPECT_EQ(Available(config), "Water;");

  TQVMapCemeteryLayerConfiguration empty(Store(), "ELM", &publisher_);
  // With no layers shown there is no map to derive, and the answer is -1. Nothing is offered until
  // a map is chosen.
  EXPECT_EQ(empty.QvMapId(), -1);
  EXPECT_EQ(Available(empty), "");
  // Building a configuration, even one that reads layers, publishes nothing.
  EXPECT_TRUE(subscriber_->props.empty());
  empty.SetQvMapId(2);
  EXPECT_EQ(Available(empty), "Elm plots;");
  // Choosing a map announces both lists, the shown layers first.
  EXPECT_EQ(subscriber_->props,
            (std::vector<std::string>{"maplayerslayers", "maplayersavailablelayers"}));
  subscriber_->props.clear();
  // Setting the map it already has is no change, so the screen is not told again.
  empty.SetQvMapId(2);
  EXPECT_TRUE(subscriber_->props.empty());
}

TEST_F(MapLayerConfigurationTest, AssigningAndRemovingMoveLayersBetweenTheLists) {
  TQVMapCemeteryLayerConfiguration elm(Store(), "ELM", &publisher_);
  elm.SetQvMapId(2);
  // The index counts in the available list, not in the shown one. The layer leaves the first list
  // and goes to the end of the second with the next order value, here 0.
  elm.AssignAvailableLayer(0);
  EXPECT_EQ(Names(elm), "Elm plots/0;");
  EXPECT_EQ(Available(elm), "");
  const TCustomQvMapCemeteryLayer* added = elm.Layers().GetItem(0);
  // The new row takes the cemetery code from the configuration, and the layer id and grave flag
  // from map layer 5.
  EXPECT_EQ(added->GetCemcfCode(), "ELM");
  EXPECT_EQ(added->GetQvMapLayerId(), 5);
  EXPECT_EQ(added->GetGraveLevelYn(), "y");
  EXPECT_LT(added->GetQvMapCemeteryLayerId(), 0);  // saved with the setup
  elm.AssignAvailableLayer(0);                     // nothing left to assign
  EXPECT_EQ(elm.Layers().Count(), 1);

  TQVMapCemeteryLayerConfiguration oak(Store(), "OAK", &publisher_);
  // Position 0 is Trees. The rows behind it are renumbered to close the gap, so Roads goes from 1
  // to 0 and Graves from 2 to 1.
  oak.RemoveLayer(0);
  EXPECT_EQ(Names(oak), "Roads/0;Graves/1;");
  // A removed layer is put at the end of the available list, so that list is not kept in key
  // order: Trees is layer 3 and Water is layer 4.
  EXPECT_EQ(Available(oak), "Water;Trees;");
  // A position outside the list is ignored.
  oak.RemoveLayer(7);
  EXPECT_EQ(oak.Layers().Count(), 2);

  // Saving writes both cemeteries' changes.
  Store().ApplyUpdates();
  // ELM sorts before OAK, so its new layer 5 comes first. For OAK the renumbered rows are written
  // and the row for layer 3 is gone.
  EXPECT_EQ(Committed("select QV_MAP_LAYER_ID || '/' || LAYER_ORDER from QV_MAP_CEMETERY_LAYERS "
                      "order by CEMCF_CODE, LAYER_ORDER"),
            (std::vector<std::string>{"5/0", "1/0", "2/1"}));
}

TEST_F(MapLayerConfigurationTest, MovingStaysWithinTheListAndKeepsTheOrderValues) {
  TQVMapCemeteryLayerConfiguration oak(Store(), "OAK", &publisher_);
  // The second argument is an offset. Moving position 0 by -1 or position 2 by 1 would leave the
  // list of three, so both calls do nothing and publish nothing.
  oak.MoveLayer(0, -1);
  oak.MoveLayer(2, 1);
  EXPECT_EQ(Names(oak), "Trees/0;Roads/1;Graves/2;");
  EXPECT_TRUE(subscriber_->props.empty());
  oak.MoveLayer(2, -2);
  // Position 2 moved by -2 lands at 0, but each row keeps its order value, so Graves is first and
  // still has order 2. Unlike removing, moving does not renumber, and the order value must not be
  // taken for the position.
  EXPECT_EQ(Names(oak), "Graves/2;Trees/0;Roads/1;");
  // Only the shown list changed, so the available list is not announced.
  EXPECT_EQ(subscriber_->props, (std::vector<std::string>{"maplayerslayers"}));

  std::vector<std::int32_t> refreshed;
  // The callback holds a reference to the local vector, so it may run only while this test's scope
  // is alive.
  oak.SetLayerRefresh([&refreshed](TCustomQvMapCemeteryLayer& layer) {
    refreshed.push_back(layer.GetQvMapLayerId());
  });
  oak.UpdateLayerAttributes();
  // The callback runs once, for layer 2, the one shown layer whose grave flag is 'y'.
  EXPECT_EQ(refreshed, std::vector<std::int32_t>({2}));
}

TEST_F(MapLayerConfigurationTest, TheSetupKeepsOneConfigurationForItsCemetery) {
  TCEMSetup* oak = TCEMSetup::FindByPK(Store(), "OAK");
  ASSERT_NE(oak, nullptr);
  EXPECT_EQ(oak->MapLayersLayers().Count(), 3);
  EXPECT_EQ(oak->GetMapLayersQVMapID(), 1);
  EXPECT_EQ(oak->MapLayersAvailableLayers().Count(), 1);
  // Compares addresses: repeated calls must return one object, or edits made through one call
  // would be lost to the next.
  EXPECT_EQ(&oak->MapLayers(), &oak->MapLayers());
}

TEST_F(MapLayerConfigurationTest, ShapeFileFlagsReadYesInAnyCase) {
  auto rows = std::make_unique<TQvEsriShapeFiles>(nullptr);
  TCustomQvEsriShapeFile* row = rows->Insert(0);
  // The whole word counts as yes, not only the single letter.
  row->SetActiveYn("yes");
  row->SetIsGraveLevelYn("N");
  EXPECT_TRUE(ActiveYnBool(*row));
  EXPECT_FALSE(IsGraveLevelYnBool(*row));
  SetActiveYnBool(*row, false);
  SetIsGraveLevelYnBool(*row, true);
  // Writing through the boolean replaces the word "yes" with a single lower-case letter.
  EXPECT_EQ(row->GetActiveYn(), "n");
  EXPECT_EQ(row->GetIsGraveLevelYn(), "y");
}

TEST_F(MapLayerConfigurationTest, AShapeFileRowReadsItsYesNoColumnsAndIsFoundByKey) {
  // Inserted after SetUp has opened the store, so the finder must read this row from the database
  // when asked.
  Database().RunSql(
      "insert into QV_ESRI_SHAPE_FILES (QV_ESRI_SHAPE_FILES_ID, FILE_NAME, IS_GRAVE_LEVEL_YN, "
      "ACTIVE_YN, LAYER_ORDER) values (7, 'graves.shp', 'y', 'n', 1);");
  TStorage& store = *CemStorage();
  TQvEsriShapeFile* row = TQvEsriShapeFile::FindByPK(store, 7);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->GetIsGraveLevelYnBool());
  EXPECT_FALSE(row->GetActiveYnBool());
  row->SetActiveYnBool(true);
  EXPECT_EQ(row->GetActiveYn(), "y");
  row->SetIsGraveLevelYnBool(false);
  EXPECT_EQ(row->GetIsGraveLevelYn(), "n");
  EXPECT_EQ(TQvEsriShapeFile::FindByPK(store, 8), nullptr);
}

}  // namespace
}  // namespace cem
