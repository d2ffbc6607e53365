/*
 * Checks the finders of TableFinders, and the typed finders generated for single tables, by the
 * SQL they send and by the rows they give back. A finder reads its query through the working and
 * pristine caches and answers with a list that the store owns; the items of that list are separate
 * objects that share the values of the working rows. All and CachedPK differ: they hand out the
 * working cache itself and a row of it. Many tests therefore write through one of these objects
 * and read through the others. The first suite works on a FinderTestStore over CEMOCC and the
 * links, the second on an open TStorage with deeds and graves.
 */
#include "commons/ddl/TableFinders.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/FinderTestStore.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ibx/IBErrors.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/DateTime.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

using Keys = std::vector<std::string>;

// The finders only read: the suite's tests share one database, seeded once.
// Whatever a test changes stays in its own store's caches.
class TableFindersTest : public testsupport::SharedDatabaseTest {
 protected:
  // In key order the occupants are A/7/0, A/7/1, A/7/2 and A/8/0. Three levels of number 7 and one
  // of number 8 let a page of three end exactly where the number changes.
  static void SetUpTestSuite() {
    Database().RunSql(
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 0, 'Ames');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 1, 'Baker');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 2, 'Cole');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 8, 0, 'Dunn');"
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, LINK_URL, OCCCEMCODE, OCCIDNBR, "
        "OCCLEVEL) values (5, 'Memorial', 'https://example.org/5', 'A', 7, 0);");
  }
  // A new store for each test means that the caches and the list of results start empty, which the
  // exact counts below depend on.
  void SetUp() override {
    store_ = std::make_unique<FinderTestStore>(DatabasePath());
    finders_ = std::make_unique<TableFinders>(*store_, *store_, kCemoccTable,
                                              TDefaultCemocc::StaticClassInfo());
  }
  void TearDown() override {
    // The finders were built on the store, so they go before it.
    finders_.reset();
    store_.reset();
  }

  // The keys of a list's items as "A/7/0".
  static Keys KeysOf(const TableModels* list) {
    Keys keys;
    for (int i = 0; i < list->Count(); ++i) {
      const auto* row = static_cast<const TCustomCemocc*>(list->GetItem(i));
      keys.push_back(row->GetOcccemcode() + "/" + std::to_string(row->GetOccidnbr()) + "/" +
                     std::to_string(row->GetOcclevel()));
    }
    return keys;
  }
  // Builds one page request. The text is a where condition, or with sql_form everything from the
  // word "from" on. The edge is the key of the row next to the page, and it is empty for first and
  // last pages.
  TableModels* Page(PageKind kind, int size, std::string_view where = {},
                    std::vector<ColumnValue> edge = {}, bool sql_form = false) {
    // Kept in a member so that the key values outlive this call; the next call replaces them.
    edge_ = std::move(edge);
    PageRequest request;
    request.kind = kind;
    request.sql_form = sql_form;
    request.page_size = size;
    request.where_or_sql = where;
    request.edge_key = edge_;
    return finders_->Page(request);
  }
  // The values must stand in the order of the primary key: code, number, level.
  static std::vector<ColumnValue> Key(std::string code, std::int32_t number, std::int32_t level) {
    return {ColumnValue(std::move(code)), ColumnValue(number), ColumnValue(level)};
  }

  std::unique_ptr<FinderTestStore> store_;
  std::unique_ptr<TableFinders> finders_;
  std::vector<ColumnValue> edge_;
};

TEST_F(TableFindersTest, FirstPageSendsExactlyItsFourLines) {
  std::vector<std::string> traces;
  const zin::TraceSink previous = zin::SetTraceSink([&traces](int category, std::string_view text) {
    if (category == 7) traces.emplace_back(text);
  });
  TableModels* page = Page(PageKind::kFirst, 20);
  zin::SetTraceSink(previous);

  // The page is a single statement. Without a condition there is no where line, and the order is
  // that of the primary key.
  EXPECT_EQ(traces, (std::vector<std::string>{
                        "       select first 20 *\r\n"
                        "         from CEMOCC\r\n"
                        "        order by \r\n"
                        "        CEMOCC.OCCCEMCODE , CEMOCC.OCCIDNBR , CEMOCC.OCCLEVEL  \r\n"}));
  EXPECT_EQ(KeysOf(page), (Keys{"A/7/0", "A/7/1", "A/7/2", "A/8/0"}));
}

TEST_F(TableFindersTest, PagesWalkTheKeyOrderWithoutRepeating) {
  // The first page ends at A/7/2. The next one takes that key as its edge and starts strictly
  // after it, so A/7/2 does not come twice.
  EXPECT_EQ(KeysOf(Page(PageKind::kFirst, 3)), (Keys{"A/7/0", "A/7/1", "A/7/2"}));
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "", Key("A", 7, 2))), (Keys{"A/8/0"}));
  // A where clause without "%s" still pages from the edge row.
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "OCCCEMCODE = 'A'", Key("A", 7, 2))), (Keys{"A/8/0"}));
  // The "%s" marks where the edge condition goes. After A/7/0 come A/7/1, A/7/2 and A/8/0, and
  // OCCLEVEL = 0 leaves only the last of them.
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "OCCLEVEL = 0 and %s", Key("A", 7, 0))),
            (Keys{"A/8/0"}));
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "from CEMOCC where %s", Key("A", 7, 1), true)),
            (Keys{"A/7/2", "A/8/0"}));
}

TEST_F(TableFindersTest, BackwardPagesEndInAscendingOrder) {
  // A page from the end has to pick the highest keys and still list them upwards.
  EXPECT_EQ(KeysOf(Page(PageKind::kLast, 2)), (Keys{"A/7/2", "A/8/0"}));
  // The two rows nearest before A/8/0 are wanted. Taking the first two of the ascending order
  // would give A/7/0 and A/7/1 instead.
  EXPECT_EQ(KeysOf(Page(PageKind::kPrior, 2, "", Key("A", 8, 0))), (Keys{"A/7/1", "A/7/2"}));
  // Only one row lies before the edge, so the page is shorter than the three rows asked for.
  EXPECT_EQ(KeysOf(Page(PageKind::kPrior, 3, "", Key("A", 7, 1))), (Keys{"A/7/0"}));
  EXPECT_EQ(KeysOf(Page(PageKind::kLast, 2, "from CEMOCC where OCCIDNBR = 7", {}, true)),
            (Keys{"A/7/1", "A/7/2"}));
}

TEST_F(TableFindersTest, ResultItemsShareTheWorkingRowsState) {
  TableModels* first = finders_->Filter("OCCIDNBR = 7");
  TableModels* second = finders_->PK(Key("A", 7, 1));
  ASSERT_EQ(first->Count(), 3);
  ASSERT_EQ(second->Count(), 1);
  EXPECT_EQ(store_->occ_working->Count(), 3) << "a row read twice is cached once";
  // Each of the two calls left a list of its own in the store, kept in the order of the calls.
  EXPECT_EQ(store_->ResultCount(), 2);
  EXPECT_EQ(store_->Results(0), first);
  EXPECT_NE(dynamic_cast<TCemocc*>(first), nullptr) << "a list of the table's list class";

  auto* item = static_cast<TCustomCemocc*>(second->GetItem(0));
  TCustomCemocc* working = store_->occ_working->FindItemPK("A", 7, 1);
  // The items are of the class whose info was given to the finders.
  EXPECT_EQ(item->ClassType().Name(), "TDefaultCemocc");
  EXPECT_EQ(item->SyncKeyId(), working->SyncKeyId());
  // A result item has no twin, which shows as -1. Only the working row leads to the pristine one.
  EXPECT_EQ(item->DoppelGangerID(), -1);
  EXPECT_NE(item->ID(), working->ID());

  // One write through an item shows in the working row and in the item of the other list, since
  // the three share a state. The pristine twin keeps "Baker", so the change can still be detected.
  item->SetOcclname("Barker");
  EXPECT_EQ(working->GetOcclname(), "Barker");
  EXPECT_EQ(static_cast<TCustomCemocc*>(first->GetItem(1))->GetOcclname(), "Barker");
  EXPECT_EQ(store_->occ_pristine->FindItemPK("A", 7, 1)->GetOcclname(), "Baker");
}

TEST_F(TableFindersTest, AnUnpairedFinderLeavesItsItemsTheirOwnSyncKeys) {
  // The same table with its SQL first page leaving its items unpaired.
  constexpr FinderKind kUnpaired[] = {FinderKind::kFirstPageSQL};
  // A copy of the descriptor is changed, so finders_ goes on pairing the items of the same query.
  TableDescriptor unpaired = kCemoccTable;
  unpaired.unpaired_finders = kUnpaired;
  TableFinders finders(*store_, *store_, unpaired, TDefaultCemocc::StaticClassInfo());
  // The kind is left at its default, which asks for the first page.
  PageRequest request;
  request.sql_form = true;
  request.page_size = 10;
  request.where_or_sql = "from CEMOCC where OCCIDNBR = 8";
  TableModels* list = finders.Page(request);
  ASSERT_EQ(list->Count(), 1);
  TCustomCemocc* working = store_->occ_working->FindItemPK("A", 8, 0);
  auto* item = static_cast<TCustomCemocc*>(list->GetItem(0));
  // Pairing concerns the SyncKeyId alone; the values are shared either way, as the next write
  // shows.
  EXPECT_NE(item->SyncKeyId(), working->SyncKeyId());
  item->SetOcclname("Dunne");
  EXPECT_EQ(working->GetOcclname(), "Dunne") << "the item still shares the row's values";

  // Every other finder of that table pairs its items.
  request.sql_form = false;
  request.where_or_sql = "OCCIDNBR = 8";
  EXPECT_EQ(finders.Page(request)->GetItem(0)->SyncKeyId(), working->SyncKeyId());
  request.sql_form = true;
  request.where_or_sql = "from CEMOCC where OCCIDNBR = 8";
  EXPECT_EQ(finders_->Page(request)->GetItem(0)->SyncKeyId(), working->SyncKeyId())
      << "the table's own descriptor pairs its SQL first page";
}

TEST_F(TableFindersTest, KeyFindersAnswerMissingRows) {
  // A missing key gives null from CachedPK and an empty list from PK. The later count of one
  // result shows that CachedPK leaves no list behind.
  EXPECT_EQ(finders_->CachedPK(Key("B", 1, 0)), nullptr);
  EXPECT_EQ(store_->occ_working->Count(), 0);
  TableModels* empty = finders_->PK(Key("B", 1, 0));
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(store_->ResultCount(), 1) << "the store owns the empty list too";

  TableModel* row = finders_->CachedPK(Key("A", 8, 0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(store_->occ_working->GetItem(0), row);
}

TEST_F(TableFindersTest, AllReturnsTheWorkingCacheItself) {
  TableModels* all = finders_->All();
  // No result list is made, so whatever the caller changes or deletes in this one is changed in
  // the cache itself.
  EXPECT_EQ(all, store_->occ_working.get());
  EXPECT_EQ(all->Count(), 4);
  EXPECT_EQ(store_->ResultCount(), 0);
}

TEST_F(TableFindersTest, AFinderDoesNotBringBackADeletedRow) {
  ASSERT_EQ(finders_->Filter("OCCIDNBR = 7")->Count(), 3);
  store_->occ_working->DeletePK("A", 7, 1);

  // The query still returns three rows. A/7/1 is missing from the working cache but has its
  // pristine row, so it is taken for a pending delete and left out.
  EXPECT_EQ(KeysOf(finders_->Filter("OCCIDNBR = 7")), (Keys{"A/7/0", "A/7/2"}));
  EXPECT_EQ(finders_->CachedPK(Key("A", 7, 1)), nullptr);
  EXPECT_EQ(store_->occ_working->Count(), 2);
  EXPECT_EQ(store_->occ_pristine->Count(), 3);
}

TEST_F(TableFindersTest, ForeignKeysAndNamedFiltersSelectTheirRows) {
  // The values follow the order of the columns in the named key or filter. Code A alone matches
  // the four occupants, and code A with number 7 matches three.
  const ColumnValue code[] = {ColumnValue(std::string("A"))};
  EXPECT_EQ(finders_->FK("Occcemcode", code)->Count(), 4);
  const ColumnValue occupancy[] = {ColumnValue(std::string("A")), ColumnValue(std::int32_t{7})};
  EXPECT_EQ(KeysOf(finders_->NamedFilter("FilterBy_CodeOccIDNbr", occupancy)).size(), 3u);
  // A name that the table does not have is an error and not an empty result.
  EXPECT_THROW(finders_->FK("NoSuch", code), rtl::EArgumentException);
  EXPECT_THROW(finders_->NamedFilter("NoSuch", code), rtl::EArgumentException);
}

TEST_F(TableFindersTest, SqlFinderReadsTheTablesColumnsOfAJoin) {
  // OTHER is held at level 2, so reading its columns by mistake would give A/7/2 three times.
  // Number 8 has no level 2 and drops out of the join, and the descending order of the query is
  // kept.
  TableModels* list = finders_->SQL(
      "from CEMOCC join CEMOCC OTHER on OTHER.OCCCEMCODE = CEMOCC.OCCCEMCODE and "
      "OTHER.OCCIDNBR = CEMOCC.OCCIDNBR and OTHER.OCCLEVEL = 2 order by CEMOCC.OCCLEVEL desc");
  EXPECT_EQ(KeysOf(list), (Keys{"A/7/2", "A/7/1", "A/7/0"}));
}

TEST_F(TableFindersTest, AFailedQueryLeavesItsListInTheScope) {
  EXPECT_THROW(finders_->Filter("NO_SUCH_COLUMN = 1"), ibx::EIBInterBaseError);
  // The list is handed to the store before the query runs, so the exception does not leak it; it
  // stays there empty.
  ASSERT_EQ(store_->ResultCount(), 1);
  EXPECT_EQ(static_cast<TableModels*>(store_->Results(0))->Count(), 0);
}

// The generated typed finders, as the data store forwards them.
TEST_F(TableFindersTest, GeneratedFindersTakeTypedArguments) {
  // The typed finders fill the same caches as the general ones, with the key parts passed as plain
  // arguments.
  const TCemoccFinders occ(*store_, *store_, TDefaultCemocc::StaticClassInfo());
  std::vector<std::string> traces;
  const zin::TraceSink previous = zin::SetTraceSink([&traces](int category, std::string_view text) {
    if (category == 7) traces.emplace_back(text);
  });
  TCemocc* first = occ.TCemocc_ByCreateFirstPage(3, "", "");
  zin::SetTraceSink(previous);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0],
            "       select first 3 *\r\n         from CEMOCC\r\n        order by \r\n"
            "        CEMOCC.OCCCEMCODE , CEMOCC.OCCIDNBR , CEMOCC.OCCLEVEL  \r\n");
  EXPECT_EQ(KeysOf(first), (Keys{"A/7/0", "A/7/1", "A/7/2"}));
  EXPECT_EQ(KeysOf(occ.TCemocc_ByCreateNextPage("A", 7, 2, 3, "", "")), (Keys{"A/8/0"}));
  // The SQL form takes its text before the page size, the plain form after it. A page of one
  // before level 2 gives level 1, the nearest row and not the first.
  EXPECT_EQ(KeysOf(occ.TCemocc_ByCreatePriorPageSQL("A", 7, 2, "from CEMOCC where %s", 1, "")),
            (Keys{"A/7/1"}));
  EXPECT_EQ(KeysOf(occ.TCemocc_FilterBy_CodeOccIDNbr("A", 8)), (Keys{"A/8/0"}));
  EXPECT_EQ(occ.TCemocc_ByOcccemcodeFK("A")->Count(), 4);
  EXPECT_EQ(occ.TCustomCemocc_ByPK("A", 8, 0)->GetOcclname(), "Dunn");
  EXPECT_EQ(occ.TCemocc_All(), store_->occ_working.get());

  auto enumerator = occ.TCemoccEnumerator_CreateFilter("OCCLEVEL = 2");
  ASSERT_TRUE(enumerator->MoveNext());
  // An enumerator gives the working rows themselves, where a finder gives items of a result list.
  EXPECT_EQ(enumerator->GetCurrent(), store_->occ_working->FindItemPK("A", 7, 2));
  EXPECT_FALSE(enumerator->MoveNext());
}

TEST_F(TableFindersTest, CacheResetDeletesMatchingRowsFromBothCaches) {
  const TCemoccFinders occ(*store_, *store_, TDefaultCemocc::StaticClassInfo());
  occ.TCemocc_All();
  // The three rows of number 7 leave both caches. Were they removed from the working cache alone,
  // later reads would skip them as pending deletes.
  occ.CemoccCacheReset(
      [](zin::TCustomModel* row) { return static_cast<TCustomCemocc*>(row)->GetOccidnbr() == 7; });
  EXPECT_EQ(KeysOf(store_->occ_working.get()), (Keys{"A/8/0"}));
  EXPECT_EQ(KeysOf(store_->occ_pristine.get()), (Keys{"A/8/0"}));
  // Without a condition both caches are emptied.
  occ.CemoccCacheReset();
  EXPECT_EQ(store_->occ_working->Count(), 0);
  EXPECT_EQ(store_->occ_pristine->Count(), 0);
}

// Every new row draws a temporary key, the copies a read makes included; the
// key read from the database then overwrites it.
TEST_F(TableFindersTest, ReadingUsesUpTemporaryKeysButKeepsTheReadKey) {
  const TQvOccupantLinksFinders links(*store_, *store_, TDefaultQvOccupantLink::StaticClassInfo());
  auto enumerator = links.TQvOccupantLinksEnumerator_ByOcccemcodeOccidnbrOcclevelFK("A", 7, 0);
  ASSERT_TRUE(enumerator->MoveNext());
  EXPECT_EQ(static_cast<TCustomQvOccupantLink*>(enumerator->GetCurrent())->GetLinkId(), 5);
  EXPECT_FALSE(enumerator->MoveNext());
  // The working row and its pristine twin used up -1 and -2.
  EXPECT_EQ(store_->NextTemporaryKey(kQvOccupantLinksTable), -3);

  // The row is cached by now, so this read copies it into a result item. The copy must show the
  // key 5 as well and not a temporary one.
  TQvOccupantLinks* found = links.TQvOccupantLinks_ByOcccemcodeOccidnbrOcclevelFK("A", 7, 0);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetItem(0)->GetLinkId(), 5);
  EXPECT_EQ(found->GetItem(0)->GetLinkCaption(), "Memorial");
}

TEST_F(TableFindersTest, HasChangedComparesAWorkingRowWithItsTwin) {
  const TCemoccFinders occ(*store_, *store_, TDefaultCemocc::StaticClassInfo());
  TCemocc* found = occ.TCemocc_FilterBy_CodeOccIDNbr("A", 8);
  ASSERT_EQ(found->Count(), 1);
  TCustomCemocc* row = store_->occ_working->FindItemPK("A", 8, 0);
  ASSERT_NE(row, nullptr);
  // Row and twin hold the same values right after a read, so there is nothing to save.
  EXPECT_FALSE(occ.HasChanged(row));
  // A result item is not a row of the working cache, even when it shares its values.
  EXPECT_TRUE(occ.HasChanged(found->GetItem(0)));
  EXPECT_TRUE(occ.HasChanged(nullptr));
  row->SetOcclname("Dunne");
  EXPECT_TRUE(occ.HasChanged(row));
  // Values are compared, not the fact of a write: putting the loaded name back makes the row
  // unchanged again.
  row->SetOcclname("Dunn");
  EXPECT_FALSE(occ.HasChanged(row));
  // A new row has no twin: a save inserts it.
  EXPECT_TRUE(occ.HasChanged(store_->occ_working->Add()));
}

// The finders of the cemetery tables on the data store itself: the exact
// texts they send and the rows they give.
class TableFindersStoreTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Deed 12 has three graves and deed 7 has one. Two graves belong to occupancy 7, and three of
    // the four have LEVEL2 = '001'. Only deed 12 has a certificate number.
    Database().RunSql(
        "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CERTIFICATENBR_UPPER) "
        "values ('A', '12', 'ab-1', 'AB-1');"
        "insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('A', '7');"
        "insert into CEMPLOT (LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CODE, DEEDNBR, OCCIDNBR) "
        "values ('S', '001', '001', '0', '0', 'A', '12', 7);"
        "insert into CEMPLOT (LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CODE, DEEDNBR, OCCIDNBR) "
        "values ('S', '001', '002', '0', '0', 'A', '12', 7);"
        "insert into CEMPLOT (LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CODE, DEEDNBR, OCCIDNBR) "
        "values ('S', '001', '003', '0', '0', 'A', '12', 8);"
        "insert into CEMPLOT (LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CODE, DEEDNBR, OCCIDNBR) "
        "values ('S', '002', '001', '0', '0', 'A', '7', 9);");
    // The database name and the user have to be set before the store is opened.
    store_.Database().SetDatabaseName(DatabasePath());
    store_.Database().Params().Add("user_name=SYSDBA");
    store_.Open();
  }
  void TearDown() override {
    // Closed first, because the base class then tears down the database that the store is
    // connected to.
    store_.Close();
    DatabaseTest::TearDown();
  }

  TStorage store_;
};

TEST_F(TableFindersStoreTest, FindersSendTheirTablesTexts) {
  const TCemoccFinders occ(store_, store_, CemoccEntryClass(store_));
  const TCemplotFinders plot(store_, store_, CemplotEntryClass(store_));
  const TCemdeedFinders deed(store_, store_, CemdeedEntryClass(store_));
  const TQvOccupantLinksFinders links(store_, store_, QvOccupantLinkClass(store_));
  // The sent text is compared as a list of one, so a finder that sent a second statement would
  // fail as well.
  struct Case {
    const char* name;
    std::function<void()> run;
    std::string sent;
  };
  // The texts are compared to the letter, spaces and line ends included. A quote in a value is
  // doubled, "%s" is replaced by the edge condition, and an order given by the caller is followed
  // by the primary key, so that rows equal in that order still have a fixed sequence.
  const std::vector<Case> cases = {
      {"occupant relation with a quote", [&] { occ.TCemocc_ByOccrelationtoownerFK("Son's widow"); },
       "       select *\r\n         from CEMOCC\r\n"
       " where OCCRELATIONTOOWNER = 'Son''s widow'\r\n"},
      {"occupancy levels", [&] { occ.TCemocc_FilterBy_CodeOccIDNbr("A", 7); },
       " select cemocc.*    from cemocc   where cemocc.occcemcode = 'A' and         "
       "cemocc.occidnbr = 7 \r\n"},
      {"graves of a deed", [&] { plot.TCemplot_ByCodeDeednbrFK("A", "12"); },
       "       select *\r\n         from CEMPLOT\r\n where CODE = 'A'\r\n   and DEEDNBR = "
       "'12'\r\n"},
      {"graves of an occupancy", [&] { plot.TCemplot_FilterByCodeOccIDNbr("A", 7); },
       " select cemplot.*    from cemplot   where cemplot.code = 'A'     and "
       "cemplot.OccIDNbr = 7 \r\n"},
      {"next page of graves",
       [&] {
         // "After this key" is spelled out column by column: a greater LEVEL1, or the same LEVEL1
         // and a greater LEVEL2, and so on down to LEVEL5. Comparing each column on its own would
         // lose rows such as S, 002, 001.
         plot.TCemplot_ByCreateNextPage("S", "001", "002", "0000000000000", "0000000000000", 25, "",
                                        "");
       },
       "       select first 25 *\r\n         from CEMPLOT\r\n"
       "      where (((LEVEL1 > 'S') or (LEVEL1 = 'S' and LEVEL2 > '001')"
       " or (LEVEL1 = 'S' and LEVEL2 = '001' and LEVEL3 > '002')"
       " or (LEVEL1 = 'S' and LEVEL2 = '001' and LEVEL3 = '002' and LEVEL4 > '0000000000000')"
       " or (LEVEL1 = 'S' and LEVEL2 = '001' and LEVEL3 = '002' and LEVEL4 = '0000000000000'"
       " and LEVEL5 > '0000000000000')))\r\n"
       "        order by \r\n"
       "        CEMPLOT.LEVEL1 , CEMPLOT.LEVEL2 , CEMPLOT.LEVEL3 , CEMPLOT.LEVEL4 , "
       "CEMPLOT.LEVEL5  \r\n"},
      {"deed by certificate", [&] { deed.TCemdeed_FilterByCodeCertificateNbr("A", "ab-1"); },
       " select cemdeed.*    from cemdeed   where cemdeed.deedcemcode = 'A'     and "
       "cemdeed.certificatenbr_upper = Upper('ab-1') \r\n"},
      {"next page of deeds in a filter",
       [&] { deed.TCemdeed_ByCreateNextPage("A", "7", 20, "DEEDCEMCODE = 'A' and %s", ""); },
       "       select first 20 *\r\n         from CEMDEED\r\n"
       "      where (DEEDCEMCODE = 'A' and ((DEEDCEMCODE > 'A') or (DEEDCEMCODE = 'A' and "
       "DEEDNBR > '7')))\r\n"
       "        order by \r\n        CEMDEED.DEEDCEMCODE , CEMDEED.DEEDNBR  \r\n"},
      {"first page of deeds in an order of its own",
       [&] { deed.TCemdeed_ByCreateFirstPage(20, "", "deedcemcode desc"); },
       "       select first 20 *\r\n         from CEMDEED\r\n        order by \r\n"
       "        deedcemcode desc\r\n        , CEMDEED.DEEDCEMCODE , CEMDEED.DEEDNBR  \r\n"},
      {"links of an occupant",
       [&] { links.TQvOccupantLinks_ByOcccemcodeOccidnbrOcclevelFK("A", 7, 0); },
       "       select *\r\n         from QV_OCCUPANT_LINKS\r\n where OCCCEMCODE = 'A'\r\n"
       "   and OCCIDNBR = 7\r\n   and OCCLEVEL = 0\r\n"},
      {"all links of an occupant as one page",
       [&] {
         // The page size is the largest 32-bit signed integer, which in effect means no limit.
         links.TQvOccupantLinks_ByCreateFirstPage(
             2147483647, "OccCemCode = 'A' and OccIDNbr = 7 and OccLevel = 0", "Link_ID");
       },
       "       select first 2147483647 *\r\n         from QV_OCCUPANT_LINKS\r\n"
       "      where (OccCemCode = 'A' and OccIDNbr = 7 and OccLevel = 0)\r\n"
       "        order by \r\n        Link_ID\r\n        , QV_OCCUPANT_LINKS.LINK_ID  \r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sent(c.run), std::vector<std::string>{c.sent}) << c.name;
  }
}

TEST_F(TableFindersStoreTest, GraveAndDeedFindersSelectTheirRows) {
  const TCemplotFinders plot(store_, store_, CemplotEntryClass(store_));
  const TCemdeedFinders deed(store_, store_, CemdeedEntryClass(store_));
  EXPECT_EQ(plot.TCemplot_ByCodeDeednbrFK("A", "12")->Count(), 3);
  EXPECT_EQ(plot.TCemplot_FilterByCodeOccIDNbr("A", 7)->Count(), 2);
  // The finder compares the upper-case column with Upper('ab-1'), that is AB-1, so the case in
  // which the number is typed does not matter.
  TCemdeed* by_certificate = deed.TCemdeed_FilterByCodeCertificateNbr("A", "ab-1");
  ASSERT_EQ(by_certificate->Count(), 1);
  EXPECT_EQ(by_certificate->GetItem(0)->GetDeednbr(), "12");
  // Deed numbers are texts: 12 sorts before 7.
  TCemdeed* page = deed.TCemdeed_ByCreateNextPage("A", "12", 20, "", "");
  ASSERT_EQ(page->Count(), 1);
  EXPECT_EQ(page->GetItem(0)->GetDeednbr(), "7");
}

// The web export reads the deeds of graves through a join: one item per
// joined grave, every item sharing the one cached deed row.
TEST_F(TableFindersStoreTest, DeedsThroughTheJoinWithTheGravesShareOneRow) {
  const TCemdeedFinders deed(store_, store_, CemdeedEntryClass(store_));
  // The three graves with LEVEL2 = '001' all belong to deed 12, so the join returns that deed
  // three times.
  TCemdeed* deeds = deed.TCemdeed_ByCreateSQL(
      "from cemplot INNER JOIN CEMDEED ON (CEMPLOT.CODE = CEMDEED.DEEDCEMCODE) AND "
      "(CEMPLOT.DEEDNBR = CEMDEED.DEEDNBR) where CEMPLOT.LEVEL2 = '001'");
  ASSERT_EQ(deeds->Count(), 3);
  EXPECT_EQ(CemdeedCache(store_)->Count(), 1);
  EXPECT_EQ(CemdeedOldCache(store_)->Count(), 1);
  // The cached row is asked, because HasChanged answers true for a result item whatever its values
  // are.
  EXPECT_FALSE(deed.HasChanged(CemdeedCache(store_)->GetItem(0)));
  deeds->GetItem(0)->SetNotes("transferred");
  EXPECT_TRUE(deed.HasChanged(CemdeedCache(store_)->GetItem(0)));
  for (int i = 0; i < deeds->Count(); ++i) {
    EXPECT_EQ(deeds->GetItem(i)->GetDeednbr(), "12");
    EXPECT_EQ(deeds->GetItem(i)->GetNotes(), "transferred");
  }
  EXPECT_EQ(CemdeedCache(store_)->GetItem(0)->GetNotes(), "transferred");
}

// The last-edit filters compare with midnight of the given day, whatever its time.
TEST_F(TableFindersStoreTest, LastEditFiltersStartAtMidnightOfTheDay) {
  const TCemdeedFinders deed(store_, store_, CemdeedEntryClass(store_));
  const TCemplotFinders plot(store_, store_, CemplotEntryClass(store_));
  // 0.999 of a day is about 23:58:33. If the time were kept in the comparison, rows edited earlier
  // today would drop out.
  const rtl::TDateTime late_today = rtl::Date() + 0.999;
  EXPECT_EQ(deed.TCemdeed_CemDeedFilterByLastEditDate(late_today)->Count(), 2);
  EXPECT_EQ(plot.TCemplot_CemplotFilterByLastEditDate(late_today)->Count(), 4);
  // Tomorrow's midnight lies after the edits of the seeded rows, so none is found.
  EXPECT_EQ(deed.TCemdeed_CemDeedFilterByLastEditDate(rtl::Date() + 1)->Count(), 0);
}

// The grave's three nullable columns read as their sentinels and go back as
// null; an empty text is a value, written as two quotes.
TEST_F(TableFindersStoreTest, GraveNullsReadAsSentinelsAndAreWrittenAsNull) {
  const TCemplotFinders plot(store_, store_, CemplotEntryClass(store_));
  TCustomCemplot* grave = plot.TCustomCemplot_ByPK("S", "001", "001", "0", "0");
  ASSERT_NE(grave, nullptr);
  EXPECT_EQ(grave->GetPlotId(), NullInteger);
  EXPECT_EQ(grave->GetLongitude(), NullString);
  EXPECT_EQ(grave->GetLatitude(), NullString);
  // The building of SQL texts is a matter of TableMutator, so the store's mutator is cast to it;
  // the update and insert texts can then be checked without writing to the database.
  const auto* mutator = dynamic_cast<const TableMutator*>(store_.Mutator(kCemplotTable));
  ASSERT_NE(mutator, nullptr);
  const TableModel* twin = CemplotOldCache(store_)->FindItemID(grave->DoppelGangerID());
  ASSERT_NE(twin, nullptr);
  // Nothing differs from the twin, so no statement is built at all.
  EXPECT_EQ(mutator->BuildUpdateSQL(*twin, *grave), "");
  // The empty text differs from NullString and so counts as a change. The statement sets only this
  // column, and its condition names the old value beside the key, so it matches the row only while
  // LONGITUDE is still null.
  grave->SetLongitude("");
  EXPECT_EQ(mutator->BuildUpdateSQL(*twin, *grave),
            "update CEMPLOT    set LONGITUDE = ''  where  LEVEL1 = 'S' and LEVEL2 = '001' and "
            "LEVEL3 = '001' and LEVEL4 = '0' and LEVEL5 = '0' and LONGITUDE is null");

  // The new row has been given no values, so its three nullable columns, which stand side by side,
  // still hold their sentinels and must come out as null.
  const std::string insert = mutator->BuildInsertSQL(*CemplotCache(store_)->Add());
  EXPECT_NE(insert.find(",null,null,null,"), std::string::npos) << insert;
}

}  // namespace
}  // namespace cem
