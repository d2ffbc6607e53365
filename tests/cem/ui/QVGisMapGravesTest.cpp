// The graves a web GIS graves request names, read from a real database.
#include "cem/ui/maps/QVGisMapGraves.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/ui/lookup/LookupTestSupport.h"

namespace cem {
namespace {

// Oakwood a/1 and a/2 are on the map, a/3 is not; Elmwood's one sold grave is.
constexpr const char* kGisGraves = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oakwood', 'Oakwood', 'Sec', 'Row');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('ELM', 'Elmwood', 'Elmwood', 'Sec', 'Row');
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (3, 'Sold');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'Oakwood', 'a', '0000000000001', '0000000000000', '0000000000000', 0, 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'Oakwood', 'a', '0000000000002', '0000000000000', '0000000000000', 0, 2);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'Oakwood', 'a', '0000000000003', '0000000000000', '0000000000000', 0, 3);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID, STATUSCODE)
  values ('ELM', 'Elmwood', 'b', '0000000000001', '0000000000000', '0000000000000', 0, 4, 3);
insert into QV_GIS_GEO_IDS (GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, QV_GIS_GEO_ID)
  values (12, 'Oakwood', 'a', '0000000000001', '0000000000000', '0000000000000', 1);
insert into QV_GIS_GEO_IDS (GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, QV_GIS_GEO_ID)
  values (13, 'Oakwood', 'a', '0000000000002', '0000000000000', '0000000000000', 2);
insert into QV_GIS_GEO_IDS (GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, QV_GIS_GEO_ID)
  values (40, 'Elmwood', 'b', '0000000000001', '0000000000000', '0000000000000', 3);
)SQL";

class QVGisMapGravesTest : public LookupStoreTest {
 protected:
  // Rows and the grave entry class are both in place before OpenStore, so the store opens with
  // grave objects set for the plot table.
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(kGisGraves);
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    OpenStore();
  }
};

TEST_F(QVGisMapGravesTest, CollectsTheGeoIdsOfTheFilteredGravesThatHaveAny) {
  const TQVGisGraves oak = GisGravesOf(Store(), "CODE = 'OAK'", "");
  EXPECT_EQ(oak.Level1Name, "Oakwood");
  // Plots 1 and 2 carry geo ids 12 and 13, and plot 3 has none and adds nothing, not even a stray
  // comma. The order of the ids is not promised, so both are accepted.
  EXPECT_TRUE(oak.GeoIds == "12,13" || oak.GeoIds == "13,12") << oak.GeoIds;

  // A filter that matches no grave yields two empty texts, not an error.
  const TQVGisGraves none = GisGravesOf(Store(), "1=0", "");
  EXPECT_EQ(none.Level1Name, "");
  EXPECT_EQ(none.GeoIds, "");

  // The cemetery name comes from the grave itself, so it is filled even with no geo id. The geo
  // row numbered 3 in QV_GIS_GEO_ID belongs to Elmwood, so matching it with PLOT_ID instead of the
  // level columns would wrongly give "40" here.
  const TQVGisGraves unmapped = GisGravesOf(Store(), "PLOT_ID = 3", "");
  EXPECT_EQ(unmapped.Level1Name, "Oakwood");
  EXPECT_EQ(unmapped.GeoIds, "");
}

TEST_F(QVGisMapGravesTest, ReadsThroughAJoinText) {
  // The filter names a column of CEMSTAT, which is valid only when the join text reaches the query
  // too. The Oakwood plots have no status, so the inner join drops them and leaves plot 4, whose
  // status 3 is "Sold" and whose geo id is 40.
  const TQVGisGraves sold = GisGravesOf(Store(), "CEMSTAT.STATUSNAME = 'Sold'",
                                        "join CEMSTAT on CEMSTAT.STATUSCODE = CEMPLOT.STATUSCODE");
  EXPECT_EQ(sold.Level1Name, "Elmwood");
  EXPECT_EQ(sold.GeoIds, "40");
}

}  // namespace
}  // namespace cem
