// What the web copy and the occupant assignment rely on in the contact
// tables' schema: the _Del shadow rows of the exported tables after a delete
// or a change of key, the NULL levels of the contact service items, and the
// two procedures run for a contact that becomes an occupant.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactServiceItemsStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvRelationshipsModels.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableFinders.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "rtl/Currency.h"

namespace cem {
namespace {

using ContactWebCopyTest = TracingStoreTest;

// An exported table: a stored row, its key, and what its shadow table holds
// once the row is deleted.
struct ShadowCase {
  const TableDescriptor* table;
  std::string_view row;
  // The key values stand in the order of the table's key columns, as CachedPK takes them, each
  // with the column's own type: the contact number as a 32-bit integer, the deed's two parts as
  // text.
  std::vector<ColumnValue> key;
  // The select must yield one text per shadow row, so a key of several columns is joined with '/':
  // 57, 'A' and '12' become 57/A/12.
  std::string_view shadow_select;
  std::string_view shadow_row;
};

// GoogleTest finds this overload through the namespace of its argument and prints the table name
// for a failing case instead of the raw bytes of the struct.
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.table->name; }

// The relationship key carries an apostrophe: doubled in the SQL literal, single in the key value
// and in the expected shadow text. That case fails if the apostrophe is not quoted on the way to
// the server.
const ShadowCase kShadowCases[] = {
    {&kQvContactsTable,
     "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME) values (57, 'Smith');",
     {std::int32_t{57}},
     "select CONTACT_ID from qv_contacts_Del",
     "57"},
    {&kQvContactsDeedsTable,
     "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (57, 'A', '12');",
     {std::int32_t{57}, std::string("A"), std::string("12")},
     "select Contact_ID || '/' || DeedCemCode || '/' || DeedNbr from qv_contacts_deeds_Del",
     "57/A/12"},
    {&kQvRelationshipsTable,
     "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('Mother''s sister');",
     {std::string("Mother's sister")},
     "select relationship_code from qv_relationships_Del",
     "Mother's sister"},
};

class ContactShadowTest : public ContactWebCopyTest,
                          public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ContactShadowTest, DeletedRowLeavesItsKeyAndADeleteDateInTheShadowTable) {
  const ShadowCase& c = GetParam();
  Database().RunSql(c.row);
  TStorage& store = OpenStore();
  const TableFinders finders(store, store, *c.table, store.EntryClass(*c.table));
  // The row was inserted by SQL behind the store's back, so this lookup has to bring it into the
  // working cache before DeletePK can mark it there.
  TableModel* row = finders.CachedPK(c.key);
  ASSERT_NE(row, nullptr);
  store.Working(*c.table)->DeletePK(row);

  store.ApplyUpdates();

  EXPECT_EQ(Committed(std::string(c.shadow_select)), Lines{std::string(c.shadow_row)});
  const std::string table(c.table->name);
  // Exactly one dated row is expected, so a delete logged twice fails as well as one logged
  // without its date. The test itself writes nothing to the _Del table.
  EXPECT_EQ(Committed("select count(*) from " + table + "_Del where DeleteDate is not null"),
            Lines{"1"});
  EXPECT_EQ(Committed("select count(*) from " + table), Lines{"0"});
}

// The stem becomes part of the test's name, so it must be unique among the cases and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, ContactShadowTest, ::testing::ValuesIn(kShadowCases),
                         [](const auto& info) { return std::string(info.param.table->stem); });

TEST_F(ContactWebCopyTest, NewDeedNumberOfACachedLinkUpdatesItInPlaceAndLogsTheOldKey) {
  Database().RunSql(
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (5, 'A', '100');");
  TStorage& store = OpenStore();
  TCustomQvContactsDeed* link = TCustomQvContactsDeed_ByPK(store, 5, "A", "100");
  ASSERT_NE(link, nullptr);
  link->SetDeednbr("101");
  // Drops what was traced up to here, so that statements_ holds only what the apply writes.
  ClearTraces();

  store.ApplyUpdates();

  // The where clause must carry the old number 100, since the stored row is still found under it,
  // while the set clause names just the changed column. The text is compared whole, including its
  // runs of spaces.
  EXPECT_EQ(statements_, Lines{"update QV_CONTACTS_DEEDS    set DEEDNBR = '101'  where  "
                               "CONTACT_ID = 5 and DEEDCEMCODE = 'A' and DEEDNBR = '100'"});
  EXPECT_EQ(Committed("select DEEDNBR from QV_CONTACTS_DEEDS"), Lines{"101"});
  // The old key is logged although the row was updated and not deleted; otherwise a copy keyed by
  // number 100 would have no sign that this key is gone.
  EXPECT_EQ(Committed("select DEEDNBR from qv_contacts_deeds_Del"), Lines{"100"});
}

TEST_F(ContactWebCopyTest, NullLevelsOfAContactServiceItemAreReadAndWrittenAsNull) {
  Database().RunSql(
      "insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, CONTACT_ID, LEVEL1, LEVEL2, "
      "LEVEL3, AMOUNT) values (3, 5, null, null, '', 12.5);");
  TStorage& store = OpenStore();
  TCustomQvContactServiceItem* item = TCustomQvContactServiceItem_ByPK(store, 3);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetLevel1(), NullString);
  EXPECT_EQ(item->GetLevel2(), NullString);
  EXPECT_EQ(item->GetLevel3(), "") << "the empty text is no NULL";
  EXPECT_EQ(item->GetAmount(), rtl::Currency(12.5));
  ClearTraces();
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{}) << "a row read and left alone writes nothing";

  // The apply empties the caches even when it writes nothing, so the earlier pointer must not be
  // used again and the row is read anew.
  item = TCustomQvContactServiceItem_ByPK(store, 3);
  ASSERT_NE(item, nullptr);
  item->SetLevel1("A");
  item->SetLevel3(NullString);
  // Raw units are ten-thousandths, so 125001 is 12.5001. The change from 12.5 lies in the last of
  // the four decimals and shows that none is lost on the way.
  item->SetAmount(rtl::Currency::FromRaw(125001));
  ClearTraces();
  store.ApplyUpdates();

  // Besides the key, the where clause repeats the old value of each changed column; LEVEL2 is
  // unchanged and appears nowhere. An old NULL has to be tested with "is null", because "= null"
  // is never true in SQL and the update would match no row.
  EXPECT_EQ(statements_, Lines{"update QV_CONTACT_SERVICE_ITEMS    set LEVEL1 = 'A',LEVEL3 = "
                               "null,AMOUNT = 12.5001  where  QV_CONTACT_SERVICE_ID = 3 "
                               "and LEVEL1 is null and LEVEL3 = '' and AMOUNT = 12.5"});
  // Joining NULL to a text gives NULL for the whole expression, so each level is turned into a
  // word first.
  EXPECT_EQ(Committed("select coalesce(LEVEL1, 'null') || '/' || coalesce(LEVEL2, 'null') || '/' "
                      "|| coalesce(LEVEL3, 'null') from QV_CONTACT_SERVICE_ITEMS"),
            Lines{"A/null/null"});
}

TEST_F(ContactWebCopyTest, RemovingCaretakersDeletesOnlyThatContactsRowsOnTheServer) {
  Database().RunSql(
      "insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE) values (1, 5, 'A');"
      "insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE) values (2, 5, 'B');"
      "insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE) values (3, 6, 'A');");
  TStorage& store = OpenStore();
  // Puts one of the rows about to be deleted into the working cache, so that the count at the end
  // can show whether the procedure touched it.
  ASSERT_NE(TCustomQvCaretaker_ByPK(store, 1), nullptr);

  store.StartProcedures();
  store.QvRemoveCaretakersExec(5);
  // Contact 99 has no caretakers; a call that finds nothing to delete must neither raise nor
  // disturb the call before it.
  store.QvRemoveCaretakersExec(99);
  store.ApplyProcedures(false);

  EXPECT_EQ(Committed("select CARETAKER_ID from QV_CARETAKERS"), Lines{"3"});
  EXPECT_EQ(QvCaretakersCache(store)->Count(), 1) << "the caches are left alone";
}

// Row 1 is active and has an old edit date, row 2 is already inactive, and row 3 belongs to
// another contact. Only the first may change its flag, from 1y to 1n.
TEST_F(ContactWebCopyTest, UpdatingServiceItemsMakesThatContactsItemsInactiveAndKeepsThem) {
  Database().RunSql(
      "insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, CONTACT_ID, ACTIVE_YN, "
      "LASTEDITDATE) values (1, 5, 'y', '2015-01-02 00:00:00');"
      "insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, CONTACT_ID, ACTIVE_YN) "
      "values (2, 5, 'n');"
      "insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, CONTACT_ID, ACTIVE_YN) "
      "values (3, 6, 'y');");
  TStorage& store = OpenStore();

  store.StartProcedures();
  store.QvUpdateServiceitemsExec(5);
  store.ApplyProcedures(false);

  EXPECT_EQ(Committed("select QV_CONTACT_SERVICE_ID || ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS "
                      "order by 1"),
            (Lines{"1n", "2n", "3y"}));
  // The change is stamped, so the next incremental export sees it.
  EXPECT_EQ(Committed("select count(*) from QV_CONTACT_SERVICE_ITEMS where "
                      "QV_CONTACT_SERVICE_ID = 1 and LASTEDITDATE > '2015-01-02 00:00:00'"),
            Lines{"1"});
}

}  // namespace
}  // namespace cem
