// What the map windows read besides the map layers, on a fresh database.
#include "cem/rules/CEMMapReads.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cem/rules/RulesTestSupport.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// Oak Hill with three graves: 1 and 2 linked to geo ids 501 and 502 (2 on
// two layers, once without an id), 3 linked to none; St. Mary's without
// graves. Oak Hill names a map document, St. Mary's two.
constexpr const char* kMapSeed = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak Hill', 'OAKHILL');
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('STM', 'St. Mary''s', 'STMARY');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 2);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000002', '0000000000001', '0000000000000', '0000000000000', 3);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (1, 1, 1, 501);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (2, 1, 2, 502);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (3, 2, 2, null);
insert into QV_MAP_CEMETERY (QV_MAP_CEMETERY_ID, AUX_MAPFILE, CEMCF_CODE) values (1, '/maps/oak.mxd', 'OAK');
insert into QV_MAP_CEMETERY (QV_MAP_CEMETERY_ID, AUX_MAPFILE, CEMCF_CODE) values (2, '/maps/a.mxd', 'STM');
insert into QV_MAP_CEMETERY (QV_MAP_CEMETERY_ID, AUX_MAPFILE, CEMCF_CODE) values (3, '/maps/b.mxd', 'STM');
)SQL";

// The fixture runs the seed before it opens the store, so the store starts on a database that
// already holds the three graves and the map rows. The expected values in both tests are derived
// from that seed, so a changed row there changes them too.
class CEMMapReadsTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kMapSeed);
    OpenStore();
  }
};

// The filter comes as two pieces of SQL text, a join and a condition without its "where". Both may
// name the grave table as cemplot or as the list view does.
TEST_F(CEMMapReadsTest, TheGeoIdsOfTheFilteredGravesHonourTheListViewsColumnNames) {
  struct Case {
    const char* name;
    std::string join, where;
    std::set<std::int32_t> ids;
  };
  // Without a filter the three geo id rows give 501 and 502: grave 2's second row holds NULL and
  // adds nothing. LEVEL3 ending in 2 fits only grave 2, hence 502 alone. Grave 3 has no geo id
  // row, so its result is an empty set, not an error.
  const Case cases[] = {
      {"no filter", "", "", {501, 502}},
      {"the list view's name in any case", "", "QV_List_CemPlot.LEVEL3 = '0000000000002'", {502}},
      {"a join of the filter",
       " join CEMCF on CEMCF.CODE = cemplot.CODE",
       "CEMCF.LEVEL1NAME = 'OAKHILL' and qv_list_cemplot.PLOT_ID = 1",
       {501}},
      {"a grave without a geo id", "", "cemplot.PLOT_ID = 3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadGeoIdsOfGraves(Store(), c.join, c.where), c.ids);
  }
}

TEST_F(CEMMapReadsTest, AGravesCemeteryAndACemeterysMapDocument) {
  EXPECT_EQ(ReadCemeteryOfGrave(Store(), 2), "OAK");
  // No grave has the id 99, and the answer is an empty text instead of an exception.
  EXPECT_EQ(ReadCemeteryOfGrave(Store(), 99), "");
  EXPECT_EQ(ReadCemeteryMapDocument(Store(), "OAK"), "/maps/oak.mxd");
  EXPECT_EQ(ReadCemeteryMapDocument(Store(), "PIN"), "");
  try {
    // Rows 2 and 3 both belong to STM, so the read must throw and not pick one of them.
    // ADD_FAILURE is reached only if it returns.
    ReadCemeteryMapDocument(Store(), "STM");
    ADD_FAILURE() << "two map rows of one cemetery were read";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Inexpected multiple rows (pt12149)"), std::string::npos);
  }
}

}  // namespace
}  // namespace cem
