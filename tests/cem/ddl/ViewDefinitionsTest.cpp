// The database views of schema/sql/6*.sql read through their finders: what
// each view derives (one row per grave, names and counts from their tables,
// upper-case copies) and how NULLs arrive in the rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemcfWithGisMapModels.h"
#include "cem/ddl/CemcfWithGisMapStore.h"
#include "cem/ddl/CemplotWithGeoidModels.h"
#include "cem/ddl/CemplotWithGeoidStore.h"
#include "cem/ddl/CemplotWithMapjoinsModels.h"
#include "cem/ddl/CemplotWithMapjoinsStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvListCemcfModels.h"
#include "cem/ddl/QvListCemcfStore.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/ddl/QvListCemoccStore.h"
#include "cem/ddl/QvListCemplotLevelDescrsModels.h"
#include "cem/ddl/QvListCemplotLevelDescrsStore.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/ddl/QvListCemplotStore.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/ddl/QvListQvContactsStore.h"
#include "cem/ddl/QvMapCemeteryJoinLayersModels.h"
#include "cem/ddl/QvMapCemeteryJoinLayersStore.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ddl/ZinDaoDomains.h"

namespace cem {
namespace {

using ViewDefinitionsTest = StoreDatabaseTest;

// A grave with no UDD1 (NULL), linked to two map features on two layers of one map.
constexpr const char* kGraveOnTwoLayers =
    "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID) "
    "values ('C1', 'A', '0000000000007', '0000000000000', '0000000000000', '0000000000000', 7);"
    "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Main', 'm.shp', 2);"
    "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME) values (1, 1, 'Graves');"
    "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME) values (2, 1, 'Lots');"
    "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, "
    "LAYER_ORDER) values (10, 1, 'C1', 2);"
    "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, "
    "LAYER_ORDER) values (11, 2, 'C1', 1);"
    "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
    "CEMPLOT_PLOTID, GEOID) values (100, 10, 7, 555);"
    "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
    "CEMPLOT_PLOTID, GEOID) values (101, 11, 7, 666);";

// The grave has two map links, so a plain join would return it twice; both plot views must reduce
// the links to a single row. The same NULL UDD1 then arrives as a different number in each view,
// so code that tests for a missing date has to know which view the row came from.
TEST_F(ViewDefinitionsTest, PlotViewsGiveOneRowPerGraveAndReadNullDatesTheirOwnWay) {
  Database().RunSql(kGraveOnTwoLayers);
  OpenStore();
  TCemplotWithGeoidFinders geoid(*store_, *CemplotWithGeoidEntryClass(*store_));

  TCemplotWithMapjoins* joined = TCemplotWithMapjoins_ByCreateAll(*store_);
  ASSERT_EQ(joined->Count(), 1);
  const TCustomCemplotWithMapjoin* row = joined->GetItem(0);
  // UDD1 was left out of the insert, and in this view the NULL arrives as 0.0.
  EXPECT_EQ(row->GetUdd1(), 0.0);
  EXPECT_EQ(row->GetPlotId(), 7);
  // The layer drawn first (the lower layer order) gives the map columns.
  EXPECT_EQ(row->GetGeoid(), 666);
  // Cemetery layer 10 has layer order 2 and layer 11 has order 1, so layer 11 wins. Its link 101
  // carries GEOID 666 and its map layer 2 is named 'Lots', which means the id, the geoid and the
  // layer name must all come from the same link and not be mixed with 555 or 'Graves'.
  EXPECT_EQ(row->GetQvMapCemeteryLayerId(), 11);
  EXPECT_EQ(row->GetLayerName(), "Lots");
  EXPECT_EQ(row->GetMapName(), "Main");
  EXPECT_EQ(row->GetFileName(), "m.shp");
  EXPECT_EQ(row->GetXlevel2(), "0000000000007");
  // No longitude was stored, and the missing text arrives as an empty string.
  EXPECT_EQ(row->GetLongitude(), "");

  // The key is the five levels without the cemetery code. Levels 3 to 5 were inserted as thirteen
  // zeros and are found through kZeroLevel, so the stored text and the constant have to agree
  // exactly.
  const TCustomCemplotWithGeoid* with_geoid =
      geoid.TCemplotWithGeoid_ByPK("A", "0000000000007", kZeroLevel, kZeroLevel, kZeroLevel);
  ASSERT_NE(with_geoid, nullptr);
  // This is the same NULL column that read as 0.0 through the other view.
  EXPECT_EQ(with_geoid->GetUdd1(), -657434.0);
  EXPECT_EQ(with_geoid->GetGeoid(), 666);
  // ByCreateSQL takes the statement from its "from" clause onwards. With no condition it returns
  // the whole view, which is still one row in spite of the two links.
  EXPECT_EQ(geoid.TCemplotWithGeoid_ByCreateSQL("from CEMPLOT_WITH_GEOID ")->Count(), 1);
}

// A grave that no map feature points to must stay in the view. If the map tables were joined so
// that a match was required, the row would vanish and the count would be 0.
TEST_F(ViewDefinitionsTest, AGraveWithoutMapLinksHasEmptyMapColumns) {
  Database().RunSql(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, UDD1) values "
      "('C1', 'B', '0000000000001', '0000000000000', '0000000000000', '0000000000000', "
      "'2020-05-17');");
  OpenStore();
  TCemplotWithMapjoinsFinders mapjoins(*store_, *CemplotWithMapjoinClass(*store_));
  TCemplotWithMapjoins* rows = mapjoins.TCemplotWithMapjoins_ByCreateAll();
  ASSERT_EQ(rows->Count(), 1);
  // The map columns have no source row here: the numeric one arrives as 0 and the text one as an
  // empty string, so a caller can't tell a missing link from a stored 0.
  EXPECT_EQ(rows->GetItem(0)->GetGeoid(), 0);
  EXPECT_EQ(rows->GetItem(0)->GetMapName(), "");
  // A stored date passes through unchanged, so the special value for UDD1 applies to NULL only.
  EXPECT_EQ(rows->GetItem(0)->GetUdd1(), rtl::EncodeDate(2020, 5, 17));
}

// Each derived column follows its own link from the grave: status code 3 to the status name,
// cemetery and deed 'C1'/'D1' to the certificate and the owner, occupant number 5 to the occupant,
// and PLOT_ID 7 to the notes. Changing one of these values in the insert breaks just the columns
// that hang on it.
TEST_F(ViewDefinitionsTest, GraveListTakesNamesAndCountsFromTheirTables) {
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (3, 'Sold');"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, DEEDNBR, "
      "OCCIDNBR, STATUSCODE) values ('C1', 'A', '0000000000001', '0000000000000', "
      "'0000000000000', '0000000000000', 7, 'D1', 5, 3);"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C1', 'D1', 'ab-9');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (1, 'Smith', 'Ann');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
      "values (1, 'C1', 'D1', 'Y');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME) "
      "values ('C1', 5, 1, 'Smith', 'Bob');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, ALERT_YN) values (1, 7, 'y');"
      "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, ALERT_YN) values (2, 7, 'n');");
  OpenStore();
  TQvListCemplotFinders graves(*store_, *QvListCemplotEntryClass(*store_));
  TQvListCemplot* list = graves.TQvListCemplot_ByCreateFirstPage(10, "", "");
  ASSERT_EQ(list->Count(), 1);
  const TCustomQvListCemplot* row = list->GetItem(0);
  EXPECT_EQ(row->GetStatusname(), "Sold");
  EXPECT_EQ(row->GetStatusnameUpper(), "SOLD");
  // The certificate keeps its stored case, while the upper-case copy beside it turns 'ab-9' into
  // "AB-9".
  EXPECT_EQ(row->GetCertificatenbrDn(), "ab-9");
  EXPECT_EQ(row->GetCertificatenbrUpperDn(), "AB-9");
  // Owner and occupant names are put together as last name, comma, first name. The owner is found
  // through the deed, by way of the contact link flagged ISOWNER 'Y'.
  EXPECT_EQ(row->GetOwnernames(), "Smith, Ann");
  EXPECT_EQ(row->GetOwnernamesUpper(), "SMITH, ANN");
  EXPECT_EQ(row->GetOccnames(), "Smith, Bob");
  // The occupant inserted above shows up under the occupant names only; with nothing reserved this
  // column is empty text.
  EXPECT_EQ(row->GetReservedNamesDn(), "");
  // Plot 7 has two notes, one with ALERT_YN 'y' and one with 'n'. Only the 'y' note counts, which
  // gives 1.
  EXPECT_EQ(row->GetAlertCount(), 1);
  // NULL dates of this view read as the blank date.
  EXPECT_EQ(row->GetDateofstatus(), NullDateTime);
}

TEST_F(ViewDefinitionsTest, ContactListJoinsCertificatesRolesAndAlerts) {
  Database().RunSql(
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, CITY, STATE, ZIPCODE) "
      "values (4, 'ames', 'Springfield', 'il', '62701');"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C1', 'D1', 'c-1');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) "
      "values (4, 'C1', 'D1', 'Y');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME) values (9, 'Owner');"
      "insert into QV_CONTACT_ROLES (CONTACT_ROLE_ID, CONTACT_ID, ROLE_ID) values (1, 4, 9);"
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, ALERT_YN) values (1, 4, 'y');");
  OpenStore();
  TQvListQvContactsFinders contacts(*store_, *QvListQvContactClass(*store_));
  // The page size is the largest 32-bit signed integer, so in practice there is no limit and the
  // condition alone picks the row.
  TQvListQvContacts* list =
      contacts.TQvListQvContacts_ByCreateFirstPage(2147483647, "Contact_ID = 4", "");
  ASSERT_EQ(list->Count(), 1);
  const TCustomQvListQvContact* row = list->GetItem(0);
  // The certificate number is reached in two steps, from the contact to its deed link and from
  // there to the deed 'C1'/'D1'.
  EXPECT_EQ(row->GetCertificatenbrs(), "c-1");
  EXPECT_EQ(row->GetCertificatenbrsUpper(), "C-1");
  EXPECT_EQ(row->GetRolesDescr(), "Owner");
  EXPECT_EQ(row->GetLastNameUpper(), "AMES");
  // City, state and zip code are joined into one text and raised to upper case: 'Springfield',
  // 'il' and '62701' give "SPRINGFIELD, IL 62701".
  EXPECT_EQ(row->GetCitystzipUpper(), "SPRINGFIELD, IL 62701");
  // Here notes are counted by CONTACT_ID, whereas the grave list counts them by PLOT_ID.
  EXPECT_EQ(row->GetAlertCount(), 1);
  EXPECT_EQ(row->GetBirthDate(), NullDateTime);
  EXPECT_EQ(row->GetSuffix(), "");
}

TEST_F(ViewDefinitionsTest, OccupantListNamesTheCodedValues) {
  Database().RunSql(
      "insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME) values (4, 'Cremation');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, BURIALTYPECODE, OCCUPANT_ID) "
      "values ('C1', 5, 1, 'McKay', 4, 8);");
  OpenStore();
  TQvListCemoccFinders occupants(*store_, *QvListCemoccEntryClass(*store_));
  TQvListCemocc* list =
      occupants.TQvListCemocc_ByCreateFirstPage(2147483647, "Occupant_ID = 8", "");
  ASSERT_EQ(list->Count(), 1);
  // The occupant row stores only burial type code 4; the name comes from the CEMBRLTP row with
  // that code.
  EXPECT_EQ(list->GetItem(0)->GetBurialtypenameDn(), "Cremation");
  EXPECT_EQ(list->GetItem(0)->GetBurialtypenameUpperDn(), "CREMATION");
  EXPECT_EQ(list->GetItem(0)->GetOcclnameUpper(), "MCKAY");
  // With no notes at all the count is 0, not a missing value.
  EXPECT_EQ(list->GetItem(0)->GetAlertCount(), 0);
  EXPECT_EQ(list->GetItem(0)->GetOccdod(), NullDateTime);
}

TEST_F(ViewDefinitionsTest, SetupAndMapViewsReadTheirTables) {
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME) values ('C1', 'North', 'Section', "
      "'Lot');"
      "insert into QV_CEMPLOT_LEVEL_DESCRS (DESCR_ID, CODE, GRAVE_LEVEL, GRAVE_VALUE, DESCR) "
      "values (40, 'C1', 2, '0000000000003', 'Third lot');"
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Main', 'm.shp', "
      "2);"
      "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME) values (1, 1, 'Graves');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, "
      "LAYER_ORDER) values (10, 1, 'C1', 2);");
  OpenStore();
  TQvListCemplotLevelDescrsFinders descriptions(*store_, *QvListCemplotLevelDescrClass(*store_));
  TQvListCemplotLevelDescrs* descrs =
      descriptions.TQvListCemplotLevelDescrs_ByCreateFirstPage(10, "", "");
  ASSERT_EQ(descrs->Count(), 1);
  EXPECT_EQ(descrs->GetItem(0)->GetName(), "North");
  // GRAVE_LEVEL 2 selects LEVEL2NAME of the cemetery, "Lot". Level 1 would have given "Section".
  EXPECT_EQ(descrs->GetItem(0)->GetLevelDescr(), "Lot");

  TCemcfWithGisMapFinders cemeteries(*store_, *CemcfWithGisMapEntryClass(*store_));
  ASSERT_NE(cemeteries.TCemcfWithGisMap_ByPK("C1"), nullptr);
  EXPECT_EQ(cemeteries.TCemcfWithGisMap_ByPK("C1")->GetLevel1name(), "Section");
  // An unknown key gives a null pointer and no exception, so callers must test the result before
  // using it.
  EXPECT_EQ(cemeteries.TCemcfWithGisMap_ByPK("C2"), nullptr);

  TQvMapCemeteryJoinLayersFinders layers(*store_, *QvMapCemeteryJoinLayerClass(*store_));
  TQvMapCemeteryJoinLayers* joined =
      layers.TQvMapCemeteryJoinLayers_ByCreateFirstPage(1, "QV_MAP_CEMETERY_LAYER_ID=10", "");
  ASSERT_EQ(joined->Count(), 1);
  // The map id is not stored in the cemetery layer: layer row 10 names map layer 1, which belongs
  // to map 1.
  EXPECT_EQ(joined->GetItem(0)->GetQvMapId(), 1);
  EXPECT_EQ(joined->GetItem(0)->GetLayerName(), "Graves");
  // A page query that matches nothing returns an empty list, unlike the key look-up above, which
  // returns null.
  EXPECT_EQ(layers.TQvMapCemeteryJoinLayers_ByCreateFirstPage(1, "QV_MAP_CEMETERY_LAYER_ID=11", "")
                ->Count(),
            0);

  TQvListCemcfFinders list(*store_, *QvListCemcfEntryClass(*store_));
  TQvListCemcf* rows = list.TQvListCemcf_ByCreateFirstPage(10, "", "");
  ASSERT_EQ(rows->Count(), 1);
  EXPECT_EQ(rows->GetItem(0)->GetNameUpper(), "NORTH");
  // No images were stored, and the view itself answers "n". A newly created row of this model
  // holds empty text in the same column, so the two cases differ.
  EXPECT_EQ(rows->GetItem(0)->GetAnyimages(), "n");
  EXPECT_EQ(rows->GetItem(0)->GetDateestablished(), NullDateTime);
}

TEST_F(ViewDefinitionsTest, TheDomainCatalogueKnowsTheViewsOwnColumnTypes) {
  OpenStore();
  // The catalogue is global to the process. The sizes have to be read between loading and
  // unloading, and it is unloaded before the checks so that a failed expectation doesn't leave it
  // filled for other tests.
  zin::LoadDomainCatalogue(store_->Database());
  const int xlevel = zin::GlobalZinDaoDomains().GetDomainSize("TCemplotWithMapjoinsXlevel5Domain");
  const int images = zin::GlobalZinDaoDomains().GetDomainSize("TQvListCemcfAnyimagesDomain");
  zin::UnloadDomainCatalogue();
  // Thirteen is the length of a level text such as '0000000000007'; the images flag needs one
  // character, as in "n".
  EXPECT_EQ(xlevel, 13);
  EXPECT_EQ(images, 1);
}

}  // namespace
}  // namespace cem
