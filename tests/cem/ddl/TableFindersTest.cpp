#include "cem/ddl/TableFinders.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/FinderTestStore.h"
#include "commons/ibx/IBErrors.h"
#include "commons/utils/ZinDebug.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

using Keys = std::vector<std::string>;

class TableFindersTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Database().RunSql(
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 0, 'Ames');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 1, 'Baker');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 2, 'Cole');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 8, 0, 'Dunn');"
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, LINK_URL, OCCCEMCODE, OCCIDNBR, "
        "OCCLEVEL) values (5, 'Memorial', 'https://example.org/5', 'A', 7, 0);");
    store_ = std::make_unique<FinderTestStore>(DatabasePath());
    finders_ = std::make_unique<TableFinders>(*store_, *store_, kCemoccTable,
                                              TDefaultCemocc::StaticClassInfo());
  }
  void TearDown() override {
    finders_.reset();
    store_.reset();
    DatabaseTest::TearDown();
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
  TableModels* Page(PageKind kind, int size, std::string_view where = {},
                    std::vector<ColumnValue> edge = {}, bool sql_form = false) {
    edge_ = std::move(edge);
    PageRequest request;
    request.kind = kind;
    request.sql_form = sql_form;
    request.page_size = size;
    request.where_or_sql = where;
    request.edge_key = edge_;
    return finders_->Page(request);
  }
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

  EXPECT_EQ(traces, (std::vector<std::string>{
                        "       select first 20 *\r\n"
                        "         from CEMOCC\r\n"
                        "        order by \r\n"
                        "        CEMOCC.OCCCEMCODE , CEMOCC.OCCIDNBR , CEMOCC.OCCLEVEL  \r\n"}));
  EXPECT_EQ(KeysOf(page), (Keys{"A/7/0", "A/7/1", "A/7/2", "A/8/0"}));
}

TEST_F(TableFindersTest, PagesWalkTheKeyOrderWithoutRepeating) {
  EXPECT_EQ(KeysOf(Page(PageKind::kFirst, 3)), (Keys{"A/7/0", "A/7/1", "A/7/2"}));
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "", Key("A", 7, 2))), (Keys{"A/8/0"}));
  // A where clause without "%s" still pages from the edge row.
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "OCCCEMCODE = 'A'", Key("A", 7, 2))), (Keys{"A/8/0"}));
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "OCCLEVEL = 0 and %s", Key("A", 7, 0))),
            (Keys{"A/8/0"}));
  EXPECT_EQ(KeysOf(Page(PageKind::kNext, 3, "from CEMOCC where %s", Key("A", 7, 1), true)),
            (Keys{"A/7/2", "A/8/0"}));
}

TEST_F(TableFindersTest, BackwardPagesEndInAscendingOrder) {
  EXPECT_EQ(KeysOf(Page(PageKind::kLast, 2)), (Keys{"A/7/2", "A/8/0"}));
  EXPECT_EQ(KeysOf(Page(PageKind::kPrior, 2, "", Key("A", 8, 0))), (Keys{"A/7/1", "A/7/2"}));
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
  EXPECT_EQ(store_->ResultCount(), 2);
  EXPECT_EQ(store_->Results(0), first);
  EXPECT_NE(dynamic_cast<TCemocc*>(first), nullptr) << "a list of the table's list class";

  auto* item = static_cast<TCustomCemocc*>(second->GetItem(0));
  TCustomCemocc* working = store_->occ_working->FindItemPK("A", 7, 1);
  EXPECT_EQ(item->ClassType().Name(), "TDefaultCemocc");
  EXPECT_EQ(item->SyncKeyId(), working->SyncKeyId());
  EXPECT_EQ(item->DoppelGangerID(), -1);
  EXPECT_NE(item->ID(), working->ID());

  item->SetOcclname("Barker");
  EXPECT_EQ(working->GetOcclname(), "Barker");
  EXPECT_EQ(static_cast<TCustomCemocc*>(first->GetItem(1))->GetOcclname(), "Barker");
  EXPECT_EQ(store_->occ_pristine->FindItemPK("A", 7, 1)->GetOcclname(), "Baker");
}

TEST_F(TableFindersTest, KeyFindersAnswerMissingRows) {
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
  EXPECT_EQ(all, store_->occ_working.get());
  EXPECT_EQ(all->Count(), 4);
  EXPECT_EQ(store_->ResultCount(), 0);
}

TEST_F(TableFindersTest, AFinderDoesNotBringBackADeletedRow) {
  ASSERT_EQ(finders_->Filter("OCCIDNBR = 7")->Count(), 3);
  store_->occ_working->DeletePK("A", 7, 1);

  EXPECT_EQ(KeysOf(finders_->Filter("OCCIDNBR = 7")), (Keys{"A/7/0", "A/7/2"}));
  EXPECT_EQ(finders_->CachedPK(Key("A", 7, 1)), nullptr);
  EXPECT_EQ(store_->occ_working->Count(), 2);
  EXPECT_EQ(store_->occ_pristine->Count(), 3);
}

TEST_F(TableFindersTest, ForeignKeysAndNamedFiltersSelectTheirRows) {
  const ColumnValue code[] = {ColumnValue(std::string("A"))};
  EXPECT_EQ(finders_->FK("Occcemcode", code)->Count(), 4);
  const ColumnValue occupancy[] = {ColumnValue(std::string("A")), ColumnValue(std::int32_t{7})};
  EXPECT_EQ(KeysOf(finders_->NamedFilter("FilterBy_CodeOccIDNbr", occupancy)).size(), 3u);
  EXPECT_THROW(finders_->FK("NoSuch", code), rtl::EArgumentException);
  EXPECT_THROW(finders_->NamedFilter("NoSuch", code), rtl::EArgumentException);
}

TEST_F(TableFindersTest, SqlFinderReadsTheTablesColumnsOfAJoin) {
  TableModels* list = finders_->SQL(
      "from CEMOCC join CEMOCC OTHER on OTHER.OCCCEMCODE = CEMOCC.OCCCEMCODE and "
      "OTHER.OCCIDNBR = CEMOCC.OCCIDNBR and OTHER.OCCLEVEL = 2 order by CEMOCC.OCCLEVEL desc");
  EXPECT_EQ(KeysOf(list), (Keys{"A/7/2", "A/7/1", "A/7/0"}));
}

TEST_F(TableFindersTest, AFailedQueryLeavesItsListInTheScope) {
  EXPECT_THROW(finders_->Filter("NO_SUCH_COLUMN = 1"), ibx::EIBInterBaseError);
  ASSERT_EQ(store_->ResultCount(), 1);
  EXPECT_EQ(static_cast<TableModels*>(store_->Results(0))->Count(), 0);
}

// The generated typed finders, as the data store forwards them.
TEST_F(TableFindersTest, GeneratedFindersTakeTypedArguments) {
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
  EXPECT_EQ(KeysOf(occ.TCemocc_ByCreatePriorPageSQL("A", 7, 2, "from CEMOCC where %s", 1, "")),
            (Keys{"A/7/1"}));
  EXPECT_EQ(KeysOf(occ.TCemocc_FilterBy_CodeOccIDNbr("A", 8)), (Keys{"A/8/0"}));
  EXPECT_EQ(occ.TCemocc_ByOcccemcodeFK("A")->Count(), 4);
  EXPECT_EQ(occ.TCustomCemocc_ByPK("A", 8, 0)->GetOcclname(), "Dunn");
  EXPECT_EQ(occ.TCemocc_All(), store_->occ_working.get());

  auto enumerator = occ.TCemoccEnumerator_CreateFilter("OCCLEVEL = 2");
  ASSERT_TRUE(enumerator->MoveNext());
  EXPECT_EQ(enumerator->GetCurrent(), store_->occ_working->FindItemPK("A", 7, 2));
  EXPECT_FALSE(enumerator->MoveNext());
}

TEST_F(TableFindersTest, CacheResetDeletesMatchingRowsFromBothCaches) {
  const TCemoccFinders occ(*store_, *store_, TDefaultCemocc::StaticClassInfo());
  occ.TCemocc_All();
  occ.CemoccCacheReset(
      [](zin::TCustomModel* row) { return static_cast<TCustomCemocc*>(row)->GetOccidnbr() == 7; });
  EXPECT_EQ(KeysOf(store_->occ_working.get()), (Keys{"A/8/0"}));
  EXPECT_EQ(KeysOf(store_->occ_pristine.get()), (Keys{"A/8/0"}));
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

  TQvOccupantLinks* found = links.TQvOccupantLinks_ByOcccemcodeOccidnbrOcclevelFK("A", 7, 0);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetItem(0)->GetLinkId(), 5);
  EXPECT_EQ(found->GetItem(0)->GetLinkCaption(), "Memorial");
}

}  // namespace
}  // namespace cem
