// The cemetery data store end to end: rows stored in a fresh database, read
// through the store's own finders, changed in its caches and saved by its
// ApplyUpdates, with the engine's mutators. Rows a test needs are stored
// before the store opens the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CEMUnitOfWork.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "cem/ddl/QvOptionsModels.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// The store on a fresh database with its traces recorded (TracingStoreTest).
class CEMStoreEndToEndTest : public TracingStoreTest {
 protected:
  // From now on keeps only what the step under test traces.
  void CaptureTraces() { ClearTraces(); }
};

TEST_F(CEMStoreEndToEndTest, GraveDeletedAndReadAgainStaysDeletedAndIsDeletedBySave) {
  Database().RunSql(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) "
      "values ('A', 'R1', '0000000000001', '0000000000000', '0000000000000', '0000000000000');");
  TStorage& store = OpenStore();
  const std::string level2 = "0000000000001", zero(kZeroLevel);

  TCemplot* found = TCemplot_ByPK(store, "R1", level2, zero, zero, zero);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetItem(0)->GetCode(), "A");
  ASSERT_EQ(CemplotCache(store)->Count(), 1);
  CemplotCache(store)->Delete(0);

  // Read again, the pending delete is not brought back.
  EXPECT_EQ(TCemplot_ByPK(store, "R1", level2, zero, zero, zero)->Count(), 0);
  EXPECT_EQ(TCustomCemplot_ByPK(store, "R1", level2, zero, zero, zero), nullptr);
  EXPECT_EQ(TCemplot_ByCreateFirstPage(store, 20, "", "")->Count(), 0);
  EXPECT_EQ(CemplotCache(store)->Count(), 0);
  EXPECT_EQ(CemplotOldCache(store)->Count(), 1);

  store.ApplyUpdates();
  EXPECT_TRUE(Committed("select LEVEL1 from CEMPLOT").empty());
  EXPECT_EQ(Committed("select LEVEL2 from CemPlot_Del"), Lines{level2});
}

TEST_F(CEMStoreEndToEndTest, ReadOccupantWithANewLastNameIsSavedByOneUpdateOfThatColumn) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME) "
      "values ('A', 7, 2, 'Jones', 'Mary');");
  TStorage& store = OpenStore();
  TCustomCemocc* occupant = TCustomCemocc_ByPK(store, "A", 7, 2);
  ASSERT_NE(occupant, nullptr);
  EXPECT_EQ(occupant->GetOcclname(), "Jones");
  EXPECT_FALSE(HasChanged(store, occupant));
  CaptureTraces();

  occupant->SetOcclname("Smith");
  EXPECT_TRUE(HasChanged(store, occupant));
  store.ApplyUpdates();

  EXPECT_EQ(statements_, Lines{"update CEMOCC    set OCCLNAME = 'Smith'  where  OCCCEMCODE = 'A' "
                               "and OCCIDNBR = 7 and OCCLEVEL = 2 and OCCLNAME = 'Jones'"});
  EXPECT_EQ(unit_traces_, kStartAndCommitTraces);
  EXPECT_EQ(Committed("select OCCLNAME || ' ' || OCCFNAME from CEMOCC"), Lines{"Smith Mary"});
  ExpectCachesEmpty();
}

TEST_F(CEMStoreEndToEndTest, RowsReadAndLeftAloneSaveNothingAndTheSaveEmptiesTheCaches) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 2, 'Jones');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 8, 0, 'Brown');"
      "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, OCCCEMCODE, OCCIDNBR, OCCLEVEL) "
      "values (5, 'Obituary', 'A', 7, 2);");
  TStorage& store = OpenStore();
  EXPECT_EQ(TCemocc_ByCreateFirstPage(store, 20, "", "")->Count(), 2);
  EXPECT_EQ(TQvOccupantLinks_ByOcccemcodeOccidnbrOcclevelFK(store, "A", 7, 2)->Count(), 1);
  CaptureTraces();

  store.ApplyUpdates();

  EXPECT_TRUE(statements_.empty()) << statements_.front();
  EXPECT_EQ(unit_traces_, kStartAndCommitTraces);
  ExpectCachesEmpty();
}

TEST_F(CEMStoreEndToEndTest, FailingOccupantUpdateRollsBackTheWholeSaveAndKeepsItPending) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 2, 'Jones');"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) "
      "values ('A', 'R1', '0000000000000', '0000000000000', '0000000000000', '0000000000000');");
  TStorage& store = OpenStore();
  const std::string zero(kZeroLevel);
  ASSERT_NE(TCustomCemplot_ByPK(store, "R1", zero, zero, zero, zero), nullptr);
  CemplotCache(store)->Delete(0);                     // deleted before the occupants are written
  TCustomCemdeed* deed = CemdeedCache(store)->Add();  // inserted before them
  deed->SetDeedcemcode("A");
  deed->SetDeednbr("D-1");
  TCustomCemocc* occupant = TCustomCemocc_ByPK(store, "A", 7, 2);
  ASSERT_NE(occupant, nullptr);
  // A last name longer than its column is refused by the database.
  occupant->SetOcclname(std::string(200, 'x'));

  EXPECT_THROW(store.ApplyUpdates(), rtl::EDatabaseError);

  EXPECT_EQ(Committed("select LEVEL1 from CEMPLOT"), Lines{"R1"});
  EXPECT_TRUE(Committed("select DEEDNBR from CEMDEED").empty());
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), Lines{"Jones"});
  EXPECT_EQ(CemplotCache(store)->Count(), 0);
  EXPECT_EQ(CemplotOldCache(store)->Count(), 1);
  EXPECT_EQ(CemdeedCache(store)->Count(), 1);
  EXPECT_EQ(CemoccCache(store)->Count(), 1);

  // Corrected, the same pending changes save.
  occupant->SetOcclname("Smith");
  store.ApplyUpdates();
  EXPECT_TRUE(Committed("select LEVEL1 from CEMPLOT").empty());
  EXPECT_EQ(Committed("select DEEDNBR from CEMDEED"), Lines{"D-1"});
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), Lines{"Smith"});
}

TEST_F(CEMStoreEndToEndTest, LongRelativesTextIsSavedAndReadBackWhole) {
  TStorage& store = OpenStore();
  std::string relatives;
  while (relatives.size() < 100000) relatives += "Mary Ann O'Brien (sister); ";
  relatives.resize(100000);
  TCustomCemocc* occupant = CemoccCache(store)->Add();
  occupant->SetOcccemcode("A");
  occupant->SetOccidnbr(1);
  occupant->SetOcclevel(0);
  occupant->SetRelatives(relatives);
  store.ApplyUpdates();

  TCustomCemocc* read = TCustomCemocc_ByPK(store, "A", 1, 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetRelatives().size(), relatives.size());
  EXPECT_TRUE(read->GetRelatives() == relatives);

  // A changed memo of that length is saved by an update.
  read->SetRelatives(relatives + "!");
  store.ApplyUpdates();
  EXPECT_TRUE(TCustomCemocc_ByPK(store, "A", 1, 0)->GetRelatives() == relatives + "!");
}

TEST_F(CEMStoreEndToEndTest, LatinLettersRoundTripAndATextTheDatabaseCannotHoldIsRefused) {
  TStorage& store = OpenStore();
  EXPECT_EQ(store.Database().CharacterSet(), "ISO8859_1");
  const std::string name = "Núñez-Weiß é";
  const std::string relatives = "Señora Müller (née Åkesson); ";
  TCustomCemocc* occupant = CemoccCache(store)->Add();
  occupant->SetOcccemcode("A");
  occupant->SetOccidnbr(1);
  occupant->SetOcclevel(0);
  occupant->SetOcclname(name);
  occupant->SetRelatives(relatives);
  store.ApplyUpdates();
  EXPECT_EQ(Committed("select octet_length(OCCLNAME) from CEMOCC"), Lines{"12"});

  TCustomCemocc* read = TCustomCemocc_ByPK(store, "A", 1, 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetOcclname(), name);
  EXPECT_EQ(read->GetRelatives(), relatives);

  read->SetOcclname("Núñez 東");
  try {
    store.ApplyUpdates();
    FAIL() << "a CJK letter was saved";
  } catch (const rtl::EDatabaseError& error) {
    EXPECT_NE(error.Message().find("CEMOCC.OCCLNAME"), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find("ISO8859_1"), std::string::npos) << error.Message();
  }
  // Nothing was stored and the change is still pending.
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), Lines{name});
  EXPECT_EQ(read->GetOcclname(), "Núñez 東");
}

TEST_F(CEMStoreEndToEndTest, NewLinksWithTemporaryKeysAreInsertedWithGeneratorValues) {
  TStorage& store = OpenStore();
  TCustomQvOccupantLink* first = QvOccupantLinksCache(store)->Add();
  TCustomQvOccupantLink* second = QvOccupantLinksCache(store)->Add();
  EXPECT_EQ(first->GetLinkId(), -1);
  EXPECT_EQ(second->GetLinkId(), -2);
  first->SetLinkCaption("Obituary");
  second->SetLinkCaption("Memorial");

  store.ApplyUpdates();

  const Lines last = Committed("select gen_id(qv_occupant_link_ids, 0) from rdb$database");
  ASSERT_EQ(last.size(), 1u);
  const int last_value = std::stoi(last[0]);
  EXPECT_GT(last_value, 1);
  EXPECT_EQ(Committed("select LINK_ID || ' ' || LINK_CAPTION from QV_OCCUPANT_LINKS "
                      "order by LINK_ID"),
            (Lines{std::to_string(last_value - 1) + " Obituary",
                   std::to_string(last_value) + " Memorial"}));
}

TEST_F(CEMStoreEndToEndTest, TwoStoresAliveAtOnceFillOnlyTheirOwnCaches) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 2, 'Jones');");
  TStorage& installed = OpenStore();
  TStorage second(CemStoreSchema(), false);
  second.Database().SetDatabaseName(DatabasePath());
  second.Database().Params().Add("user_name=SYSDBA");
  second.Open();

  TCemocc* found = TCemocc_ByCreateFirstPage(second, 20, "", "");
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetItem(0)->GetOcclname(), "Jones");
  EXPECT_EQ(CemoccCache(second)->Count(), 1);
  EXPECT_EQ(CemoccOldCache(second)->Count(), 1);
  EXPECT_EQ(CemoccCache(installed)->Count(), 0) << "the installed store read nothing";

  TCemocc_ByCreateFirstPage(installed, 20, "", "");
  EXPECT_EQ(CemoccCache(installed)->Count(), 1);
  EXPECT_EQ(CemoccCache(second)->Count(), 1);

  // A row a result list of the second store adds takes that store's
  // temporary keys and gets its working twin there; the installed store's
  // counter is untouched.
  TQvOccupantLinks* links = TQvOccupantLinks_ByCreateSQL(second, "from QV_OCCUPANT_LINKS");
  links->SetSyncCache(true);
  EXPECT_LT(links->Add()->GetLinkId(), 0);
  EXPECT_EQ(QvOccupantLinksCache(second)->Count(), 1);
  EXPECT_EQ(QvOccupantLinksCache(installed)->Count(), 0);
  EXPECT_EQ(QvOccupantLinksCache(installed)->Add()->GetLinkId(), -1);
}

// QV_OPTIONS has no key: its one row is read by the key finder without key
// values, and the save updates and deletes it without a where part.
TEST_F(CEMStoreEndToEndTest, RowOfATableWithoutKeyIsReadOnceAndWrittenWithoutWherePart) {
  TStorage& store = OpenStore();
  TCustomQvOption* options = TCustomQvOption_ByPK(store);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetWebexportpath(), "n/a");
  EXPECT_EQ(QvOptionsOldCache(store)->Count(), 1) << "the row has its pristine twin";
  EXPECT_EQ(QvOptionsOldCache(store)->GetItem(0)->DoppelGangerID(), options->ID());

  // Read again, the cached row is handed out with its pending change.
  options->SetWebexportpath("/srv/web");
  EXPECT_EQ(TCustomQvOption_ByPK(store), options);
  TQvOptions* list = TQvOptions_ByPK(store);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0)->GetWebexportpath(), "/srv/web");
  EXPECT_EQ(list->GetItem(0)->SyncKeyId(), options->SyncKeyId());
  EXPECT_EQ(TQvOptions_All(store)->Count(), 1);
  EXPECT_EQ(QvOptionsCache(store)->FindItemPK(), options);
  options->SetWebexportpath("n/a");
  EXPECT_FALSE(HasChanged(store, options));

  CaptureTraces();
  options->SetExportsincedate(rtl::EncodeDate(2024, 5, 1));
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{"update QV_OPTIONS    set EXPORTSINCEDATE = '5/1/2024' "});
  EXPECT_EQ(Committed("select EXPORTSINCEDATE from QV_OPTIONS"), Lines{"5/1/2024"});

  statements_.clear();
  ASSERT_NE(TCustomQvOption_ByPK(store), nullptr);
  QvOptionsCache(store)->DeletePK();
  EXPECT_EQ(TCustomQvOption_ByPK(store), nullptr) << "a pending delete is not read again";
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{"delete   from QV_OPTIONS "});
  EXPECT_TRUE(Committed("select ORGANIZATION_NAME from QV_OPTIONS").empty());

  // An empty table: nothing is read, even while the working cache holds a row.
  QvOptionsCache(store)->Add();
  EXPECT_EQ(TCustomQvOption_ByPK(store), nullptr);
  EXPECT_EQ(TQvOptions_ByCreateFirstPage(store, 10, "", "")->Count(), 0);
}

// A save compares the values it read with what the database holds now; a
// value that does not survive the way back (a time of day in milliseconds,
// an amount, a NULL, a memo too long for a literal) would refuse every edit.
TEST_F(CEMStoreEndToEndTest, ReadValuesOfEveryKindCompareEqualWhenTheOccupantIsSaved) {
  const std::string long_memo(40000, 'r');
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCDOB, "
      "OPENING_COST, RELATIVES, INTERMENT, LASTEDITDATE) values ('A', 7, 2, 'Jones', null, "
      "'1931-02-03', 0.1, '" +
      long_memo.substr(0, 14000) + "' || '" + long_memo.substr(14000, 14000) + "' || '" +
      long_memo.substr(28000) + "', null, '2026-12-17 10:42:31.1234');");
  TStorage& store = OpenStore();
  TCustomCemocc* occupant = TCustomCemocc_ByPK(store, "A", 7, 2);
  ASSERT_NE(occupant, nullptr);
  ASSERT_EQ(occupant->GetRelatives().size(), long_memo.size());
  occupant->SetOccfname("Mary");
  occupant->SetOccdob(rtl::EncodeDate(1932, 3, 4));
  occupant->SetOpeningCost(rtl::Currency::FromRaw(123456));
  occupant->SetRelatives("Brown");
  occupant->SetInterment("12");
  occupant->SetLasteditdate(rtl::EncodeDateTime(2026, 12, 18, 9, 0, 0));
  store.ApplyUpdates();
  EXPECT_EQ(Committed("select OCCFNAME || ' ' || OCCDOB || ' ' || OPENING_COST || ' ' || "
                      "RELATIVES || ' ' || INTERMENT || ' ' || LASTEDITDATE from CEMOCC"),
            Lines{"Mary 1932-03-04 12.3456 Brown 12 2026-12-18 09:00:00.0000"});

  // And back: a nullable column read with a value, saved as NULL.
  occupant = TCustomCemocc_ByPK(store, "A", 7, 2);
  ASSERT_NE(occupant, nullptr);
  occupant->SetInterment(NullString);
  occupant->SetRelatives(long_memo);
  store.ApplyUpdates();
  EXPECT_EQ(Committed("select coalesce(INTERMENT, 'null') from CEMOCC"), Lines{"null"});
}

}  // namespace
}  // namespace cem
