// A grave's links to features of its cemetery's grave layer: the list that
// mirrors itself into the working cache, and the geo id a person picked on
// the map, written when the grave is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/RulesTestSupport.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// Checks how the rows of QV_MAP_PLOT_GEOIDS change when a grave's links are edited, either through
// the list the grave hands out or through a picked geo id. SetUp seeds the rows by SQL and opens
// the store; a test then loads a TCEMGrave, edits it, calls SaveAndForget and compares
// StoredLinks, which queries the table and not the objects. A picked id takes two steps before
// that save: SetPlotGeoID holds the number and SavePlotGeoID turns it into link changes.
class CEMGraveMapLinksTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    // Set before OpenStore, so that CEMPLOT rows come back as TCEMGrave, the class the tests
    // search and edit.
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    // OAK has a grave layer (cemetery layer 7); ELM has none. Grave 1 is
    // linked to feature 100; feature 200 has a detached link.
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('ELM', 'Elm', 'Elm');"
        "insert into CEMPLOT (PLOT_ID, CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) values"
        " (1, 'OAK', 'Oak', 'a', '0000000000001', '0000000000000', '0000000000000');"
        "insert into CEMPLOT (PLOT_ID, CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) values"
        " (2, 'ELM', 'Elm', 'a', '0000000000001', '0000000000000', '0000000000000');"
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values"
        " (1, 'Oak map', 'oak.gdb', 1);"
        "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN,"
        " ID_ATTRIBUTE_NAME) values (3, 1, 'Graves', 'Y', 'GEOID');"
        "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID,"
        " CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN) values (7, 3, 'OAK', 1, 'Y');"
        "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID,"
        " CEMPLOT_PLOTID, GEOID) values (1, 7, 1, 100);"
        "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID,"
        " CEMPLOT_PLOTID, GEOID) values (2, 7, null, 200);"
        "alter sequence qv_map_plot_geoid_ids restart with 10;");
    OpenStore();
  }
  // "geo id:grave" of every stored link, in geo-id order (grave "-" when
  // detached).
  std::vector<std::string> StoredLinks() {
    // A detached link has a null CEMPLOT_PLOTID, and joining null to a text would make the whole
    // text null, so it is replaced first: seeded row 2 reads "200:-".
    return Committed(
        "select GEOID || ':' || coalesce(CEMPLOT_PLOTID, '-') from QV_MAP_PLOT_GEOIDS"
        " order by GEOID");
  }
};

TEST_F(CEMGraveMapLinksTest, ALinkAddedToTheGravesListIsSavedForTheGrave) {
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  ASSERT_NE(grave, nullptr);
  TQvMapPlotGeoids* links = grave->GetPlotGeoIDs();
  ASSERT_EQ(links->Count(), 1);
  EXPECT_EQ(grave->GetPlotGeoID(), 100);
  EXPECT_EQ(grave->GetPlotGeoIDs(), links) << "read once";

  // Add already fills in the grave's id, so only the layer and the feature have to be set. Layer 7
  // is the OAK layer seeded in SetUp.
  TCustomQvMapPlotGeoid* added = links->Add();
  EXPECT_EQ(added->GetCemplotPlotid(), 1) << "the new-item hook names the grave";
  added->SetQvMapCemeteryLayerId(7);
  added->SetGeoid(300);
  SaveAndForget();
  EXPECT_EQ(StoredLinks(), (std::vector<std::string>{"100:1", "200:-", "300:1"}));
}

TEST_F(CEMGraveMapLinksTest, APickedGeoIdMovesTheGravesLinkWhenSaved) {
  struct Case {
    const char* name;
    std::int32_t picked;
    std::vector<std::string> stored;
  };
  // -1 stands for no pick and leaves the links alone, while 0 detaches the current link but keeps
  // its row. Picking 200 takes over the row that was detached, so two rows remain; picking 300
  // finds no row to reuse and adds one, which makes three.
  const Case cases[] = {
      {"none picked", -1, {"100:1", "200:-"}},
      {"the same feature", 100, {"100:1", "200:-"}},
      {"a feature with a detached link", 200, {"100:-", "200:1"}},
      {"a feature without a link", 300, {"100:-", "200:-", "300:1"}},
      {"no feature", 0, {"100:-", "200:-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the two seeded links back before each case. Links added by an earlier case have ids
    // from 10 up, because SetUp restarts the sequence there, so "> 2" removes just those.
    Database().RunSql(
        "delete from QV_MAP_PLOT_GEOIDS where QV_MAP_PLOT_GEOID_ID > 2;"
        "update QV_MAP_PLOT_GEOIDS set CEMPLOT_PLOTID = 1 where GEOID = 100;"
        "update QV_MAP_PLOT_GEOIDS set CEMPLOT_PLOTID = null where GEOID = 200;");
    TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
    ASSERT_NE(grave, nullptr);
    grave->SetPlotGeoID(c.picked);
    grave->SavePlotGeoID();
    SaveAndForget();
    EXPECT_EQ(StoredLinks(), c.stored);
  }
}

TEST_F(CEMGraveMapLinksTest, APickedGeoIdNeedsAGraveLayer) {
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 2);
  ASSERT_NE(grave, nullptr);
  // Grave 2 belongs to ELM, which has no layer to link to. Detaching with 0 must still work there,
  // and only a real geo id such as 5 needs the layer.
  grave->SetPlotGeoID(0);
  EXPECT_NO_THROW(grave->SavePlotGeoID()) << "clearing needs no layer";
  grave->SetPlotGeoID(5);
  try {
    grave->SavePlotGeoID();
    FAIL() << "a geo id was linked without a grave layer";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "No map layer associated with cem");
  }
}

}  // namespace
}  // namespace cem
