// Reading the contact tables through the store's finders on a fresh
// database: the exact SELECTs of the keyset pages over one and several key
// columns, the rows they deliver, the foreign-key finders of the link tables
// and the last-edit filters the web copy reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactRolesStore.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactServiceItemsStore.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsContactsStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/ddl/QvRelationshipsModels.h"
#include "cem/ddl/QvRelationshipsStore.h"
#include "cem/ddl/QvServiceItemsModels.h"
#include "cem/ddl/QvServiceItemsStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableFinders.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "rtl/DateTime.h"

namespace cem::contact_finders_test {
namespace {

using ContactFindersTest = TracingStoreTest;

// Renders a column value for use in a key. Texts and integers cover the key columns read here;
// another kind of value gives "?", which makes the comparison fail visibly instead of breaking the
// build.
std::string Text(const ColumnValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        // The branches must be "if constexpr": each alternative of the variant compiles this
        // lambda anew, and returning a text where an integer is held would not compile.
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_integral_v<V>) {
          return std::to_string(v);
        } else {
          return "?";
        }
      },
      value);
}

// The key of each row of `list`, its key columns joined by "/", in list order.
Lines Keys(const TableModels* list) {
  const TableDescriptor& table = list->Table();
  Lines keys;
  for (int i = 0; i < list->Count(); ++i) {
    std::string key;
    // Key positions count from 1 and need not follow the column order, so each round searches all
    // columns for the next position. The first position that no column has ends the key; a gap in
    // the numbering would therefore cut it short.
    for (int order = 1;; ++order) {
      bool found = false;
      for (std::size_t c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].key_order != order) continue;
        // The slash goes in front of the second and later parts, so a one-column key is the bare
        // value, as in "60", and an occupant link reads "58/A/7/1".
        key += (order > 1 ? "/" : "") + Text(list->GetItem(i)->GetColumn(static_cast<int>(c)));
        found = true;
      }
      if (!found) break;
    }
    keys.push_back(key);
  }
  return keys;
}

TEST_F(ContactFindersTest, NextPageAfterAContactPutsTheKeysetPredicateIntoTheCallersWhereText) {
  // Three contacts share the name Smith, so the name alone cannot place a row after contact 57.
  // Taylor has the low id 10 to show that the id counts only among equal names.
  Database().RunSql(
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER) values (5, 'Jones', "
      "'JONES');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER) values (50, 'Smith', "
      "'SMITH');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER) values (57, 'Smith', "
      "'SMITH');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER) values (60, 'Smith', "
      "'SMITH');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER) values (10, 'Taylor', "
      "'TAYLOR');");
  TStorage& store = OpenStore();
  ClearTraces();

  // The caller's text has to repeat its own sort column in the predicate and mark with %s where
  // the key comparison belongs. Here %s becomes ((CONTACT_ID > 57)).
  TQvContacts* page = TQvContacts_ByCreateNextPage(
      store, 57, 20, "(LAST_NAME_UPPER > 'SMITH') or (LAST_NAME_UPPER = 'SMITH' and %s)",
      "LAST_NAME_UPPER");

  // The key column is added after the caller's sort column. Without it the order of the three
  // Smiths would be open, and a following page could skip or repeat one of them.
  EXPECT_EQ(selects_, Lines{SelectText({
                          "       select first 20 *",
                          "         from QV_CONTACTS",
                          "      where ((LAST_NAME_UPPER > 'SMITH') or (LAST_NAME_UPPER = 'SMITH' "
                          "and ((CONTACT_ID > 57))))",
                          "        order by ",
                          "        LAST_NAME_UPPER",
                          "        , QV_CONTACTS.CONTACT_ID  ",
                      })});
  // Jones falls out by name, 50 and 57 by id. Smith 60 comes next, then Taylor 10 because his name
  // sorts later.
  EXPECT_EQ(Keys(page), (Lines{"60", "10"}));
}

TEST_F(ContactFindersTest, DeedLinkPagesOrderByTheirThreeKeyColumnsComparingDeedNumbersAsText) {
  // The rows surround the starting key 57/A/12 at each level: other deed numbers, another cemetery
  // code and contacts on both sides.
  Database().RunSql(
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (57, 'A', '12');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (57, 'A', '100');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (57, 'A', '99');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (57, 'B', '1');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (58, 'A', '1');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (56, 'Z', '9');");
  TStorage& store = OpenStore();
  ClearTraces();

  TQvContactsDeeds* next = TQvContactsDeeds_ByCreateNextPage(store, 57, "A", "12", 10, "", "");
  // Just two rows lie before the starting key, so the limit of 2 is filled without cutting
  // anything off.
  TQvContactsDeeds* prior = TQvContactsDeeds_ByCreatePriorPage(store, 57, "A", "12", 2, "", "");

  // '99' sorts after '12' as text. The links 57/B/1 and 58/A/1 follow although their deed number
  // '1' is smaller, because an earlier key column already decides.
  EXPECT_EQ(Keys(next), (Lines{"57/A/99", "57/B/1", "58/A/1"}));
  EXPECT_EQ(Keys(prior), (Lines{"56/Z/9", "57/A/100"})) << "'100' sorts before '12'";
  ASSERT_EQ(selects_.size(), 2u);
  // The predicate spells out the order of a three-part key: a greater contact, or the same contact
  // with a greater cemetery code, or both the same with a greater deed number. Joining three plain
  // "greater than" tests with "and" would lose 58/A/1.
  EXPECT_EQ(selects_[0], SelectText({
                             "       select first 10 *",
                             "         from QV_CONTACTS_DEEDS",
                             "      where (((CONTACT_ID > 57) or (CONTACT_ID = 57 and DEEDCEMCODE "
                             "> 'A') or (CONTACT_ID = 57 and DEEDCEMCODE = 'A' and DEEDNBR > "
                             "'12')))",
                             "        order by ",
                             "        QV_CONTACTS_DEEDS.CONTACT_ID , QV_CONTACTS_DEEDS.DEEDCEMCODE "
                             ", QV_CONTACTS_DEEDS.DEEDNBR  ",
                         }));
  // In SQL "desc" applies to a single column, so each key column needs its own. The rows are read
  // backwards from the starting key and the finder returns them in ascending order, as Keys(prior)
  // shows.
  EXPECT_NE(
      selects_[1].find("        QV_CONTACTS_DEEDS.CONTACT_ID desc , "
                       "QV_CONTACTS_DEEDS.DEEDCEMCODE desc , QV_CONTACTS_DEEDS.DEEDNBR desc  "),
      std::string::npos)
      << selects_[1];
}

TEST_F(ContactFindersTest, RelationshipPagesFromTheEndComeBackInPageOrder) {
  // Inserted out of order, so that a sorted result cannot come from the order of insertion.
  Database().RunSql(
      "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('C');"
      "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('A');"
      "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('E');"
      "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('B');"
      "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('D');");
  TStorage& store = OpenStore();

  // The last three rows are C, D and E, and they must come back in that order although the page is
  // counted from the end.
  EXPECT_EQ(Keys(TQvRelationships_ByCreateLastPage(store, 3, "", "")), (Lines{"C", "D", "E"}));
  // Three rows are asked for but two lie before "C"; the page is simply shorter, and "C" itself is
  // left out.
  EXPECT_EQ(Keys(TQvRelationships_ByCreatePriorPage(store, "C", 3, "", "")), (Lines{"A", "B"}));
  // 2147483647 is the largest 32-bit integer, so this page size amounts to no limit.
  EXPECT_EQ(Keys(TQvRelationships_ByCreateFirstPage(store, 2147483647, "Relationship_Code <> ''",
                                                    "RELATIONSHIP_CODE")),
            (Lines{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(TCustomQvRelationship_ByPK(store, "c"), nullptr) << "keys compare exactly";
  EXPECT_NE(TCustomQvRelationship_ByPK(store, "C"), nullptr);
}

TEST_F(ContactFindersTest, PagesOfTheGeneratedKeyTablesBreakTiesOnTheirKey) {
  Database().RunSql(
      "insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, ACTIVE_YN) "
      "values (4, 'Opening', 'y');"
      "insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, ACTIVE_YN) "
      "values (12, 'Closing', 'y');");
  TStorage& store = OpenStore();
  ClearTraces();

  // The result is dropped on purpose: the table has no rows here, and what counts is the SELECT
  // recorded in selects_. The same goes for the other calls whose result is not used.
  TQvContactServiceItems_ByCreateFirstPage(store, 2147483647, "contact_id = 5",
                                           "Level1, Level2, Level3, Level4, Level5");
  // Of the keys 4 and 12 only 4 lies before 10. The starting key 10 need not exist as a row.
  EXPECT_EQ(Keys(TQvServiceItems_ByCreatePriorPage(store, 10, 20, "", "")), Lines{"4"});
  TQvContactRoles_ByCreateFirstPage(store, 2147483647, "CONTACT_ID = 5", "role_id");
  // With neither a condition nor a sort text, the statement has no where line and sorts by the key
  // alone, without a leading comma.
  TQvPlotReservedContacts_ByCreateFirstPage(store, 2147483647, "", "");
  TQvCaretakers_ByCreateFirstPage(store, 2147483647, "Contact_ID = 5", "");
  // This finder takes the statement from its "from" onwards and puts the select list of the table
  // in front; it adds no limit and no sorting.
  EXPECT_EQ(Keys(TQvServiceItems_ByCreateSQL(
                store, "from QV_SERVICE_ITEMS where SERVICE_NAME = 'Closing'")),
            Lines{"12"});

  // The expected statements stand in the order of the calls above. Condition and sort text keep
  // the caller's letter case, while the key column is added with its table name in front.
  EXPECT_EQ(
      selects_,
      (Lines{
          SelectText({"       select first 2147483647 *", "         from QV_CONTACT_SERVICE_ITEMS",
                      "      where (contact_id = 5)", "        order by ",
                      "        Level1, Level2, Level3, Level4, Level5",
                      "        , QV_CONTACT_SERVICE_ITEMS.QV_CONTACT_SERVICE_ID  "}),
          SelectText({"       select first 20 *", "         from QV_SERVICE_ITEMS",
                      "      where (((QV_SERVICE_ITEM_ID < 10)))", "        order by ",
                      "        QV_SERVICE_ITEMS.QV_SERVICE_ITEM_ID desc  "}),
          SelectText({"       select first 2147483647 *", "         from QV_CONTACT_ROLES",
                      "      where (CONTACT_ID = 5)", "        order by ", "        role_id",
                      "        , QV_CONTACT_ROLES.CONTACT_ROLE_ID  "}),
          SelectText({"       select first 2147483647 *", "         from QV_PLOT_RESERVED_CONTACTS",
                      "        order by ",
                      "        QV_PLOT_RESERVED_CONTACTS.QV_PLOT_RESERVED_ID  "}),
          SelectText({"       select first 2147483647 *", "         from QV_CARETAKERS",
                      "      where (Contact_ID = 5)", "        order by ",
                      "        QV_CARETAKERS.CARETAKER_ID  "}),
          SelectText({"       select QV_SERVICE_ITEMS.* ",
                      "from QV_SERVICE_ITEMS where SERVICE_NAME = 'Closing'"}),
      }));
}

TEST_F(ContactFindersTest, ForeignKeyFindersSelectTheLinksOfOneParent) {
  // No contacts are inserted, just links that name them, so the finders have to work on the link
  // table alone. The ids overlap on purpose: contact 58 appears in each of the three tables.
  Database().RunSql(
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, RELATION_TO_OWNER) "
      "values (57, 'A', '12', 'Son');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, RELATION_TO_OWNER) "
      "values (57, 'A', '13', 'Self');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, RELATION_TO_OWNER) "
      "values (58, 'A', '12', 'Son');"
      "insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) "
      "values (57, 'A', 7, 0);"
      "insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) "
      "values (58, 'A', 7, 1);"
      "insert into QV_CONTACTS_CONTACTS (PARENT_CONTACT_ID, CHILD_CONTACT_ID, RELATIONSHIP_CODE) "
      "values (57, 58, 'Son');"
      "insert into QV_CONTACTS_CONTACTS (PARENT_CONTACT_ID, CHILD_CONTACT_ID, RELATIONSHIP_CODE) "
      "values (58, 59, 'Father');");
  TStorage& store = OpenStore();

  // Used where several rows can come back, so that the test does not depend on the order in which
  // the database delivers them.
  auto sorted = [](Lines keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  EXPECT_EQ(sorted(Keys(TQvContactsDeeds_ByContactIdFK(store, 57))), (Lines{"57/A/12", "57/A/13"}));
  // Both parts of the deed key have to match: contacts 57 and 58 share deed A/12, and the link to
  // deed A/13 stays out.
  EXPECT_EQ(sorted(Keys(TQvContactsDeeds_ByDeedcemcodeDeednbrFK(store, "A", "12"))),
            (Lines{"57/A/12", "58/A/12"}));
  EXPECT_EQ(Keys(TQvContactsDeeds_ByRelationToOwnerFK(store, "Self")), Lines{"57/A/13"});
  EXPECT_EQ(Keys(TQvContactsOccupants_ByContactIdFK(store, 58)), Lines{"58/A/7/1"});
  // Both occupant rows share A and 7, so the level alone keeps 58/A/7/1 out of this result.
  EXPECT_EQ(sorted(Keys(TQvContactsOccupants_ByOcccemcodeOccidnbrOcclevelFK(store, "A", 7, 0))),
            Lines{"57/A/7/0"});
  // Contact 58 is the child in one row and the parent in the other. If the two finders mixed up
  // their columns, each would return the wrong row.
  EXPECT_EQ(Keys(TQvContactsContacts_ByChildContactIdFK(store, 58)), Lines{"57/58"});
  EXPECT_EQ(Keys(TQvContactsContacts_ByParentContactIdFK(store, 58)), Lines{"58/59"});
  EXPECT_EQ(Keys(TQvContactsContacts_ByRelationshipCodeFK(store, "Father")), Lines{"58/59"});
  // An unknown parent gives an empty list, not a null pointer; Keys would dereference it.
  EXPECT_EQ(Keys(TQvContactsDeeds_ByContactIdFK(store, 99)), Lines{});
}

// The last-edit filters of the exported contact tables.
struct EditedSinceCase {
  // Points to the table's global descriptor. It also gives each case its printed name and its test
  // name.
  const TableDescriptor* table;
  // Has to match the filter name in the descriptor; the capitals and underscores differ from table
  // to table.
  std::string_view filter;
  std::string_view rows;  // a row edited just after midnight of 2 January 2015 and one before
  std::string_view line;  // the statement for that day in the default date format
  // The key of the one row expected, written the way Keys joins it.
  std::string_view found;
};

// GoogleTest finds this function through the namespace of the type and uses it to print a failing
// case; otherwise it would show the raw bytes of the struct.
void PrintTo(const EditedSinceCase& c, std::ostream* os) { *os << c.table->name; }

// In each case one row lies five minutes after midnight and the other one minute before it. The
// default date format writes no leading zeros, hence '1/2/2015'.
const EditedSinceCase kEditedSinceCases[] = {
    {&kQvContactsTable, "QvContactsFilterByLastEditDate",
     "insert into QV_CONTACTS (CONTACT_ID, LASTEDITDATE) values (1, '2015-01-02 00:05:00');"
     "insert into QV_CONTACTS (CONTACT_ID, LASTEDITDATE) values (2, '2015-01-01 23:59:00');",
     " select qv_contacts.*    from qv_contacts   where qv_contacts.lasteditdate >= '1/2/2015' ",
     "1"},
    {&kQvContactsDeedsTable, "Qv_contacts_deedFilterByLastEditDate",
     "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, LASTEDITDATE) "
     "values (1, 'A', '1', '2015-01-02 00:05:00');"
     "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, LASTEDITDATE) "
     "values (2, 'A', '1', '2015-01-01 23:59:00');",
     " select qv_contacts_deeds.*    from qv_contacts_deeds   where "
     "qv_contacts_deeds.lasteditdate >= '1/2/2015' ",
     "1/A/1"},
    {&kQvRelationshipsTable, "qv_relationshipsFilterByLastEditDate",
     "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, LASTEDITDATE) "
     "values ('Son', '2015-01-02 00:05:00');"
     "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, LASTEDITDATE) "
     "values ('Daughter', '2015-01-01 23:59:00');",
     " select qv_relationships.*    from qv_relationships   where "
     "qv_relationships.lasteditdate >= '1/2/2015' ",
     "Son"},
};

// Adds the parameter to the tracing fixture, so each case gets a store and traces like the tests
// above.
class ContactEditedSinceTest : public ContactFindersTest,
                               public ::testing::WithParamInterface<EditedSinceCase> {};

TEST_P(ContactEditedSinceTest, FilterTakesEveryRowEditedOnOrAfterTheDay) {
  const EditedSinceCase& c = GetParam();
  Database().RunSql(c.rows);
  TStorage& store = OpenStore();
  ClearTraces();

  // Built straight from the descriptor instead of through a typed function per table, so one test
  // body serves all the cases.
  const TableFinders finders(store, store, *c.table, store.EntryClass(*c.table));
  // The time 14:30 is later than the 00:05 of the expected row. That row is found only because the
  // statement compares with the day.
  const ColumnValue since[] = {ColumnValue(rtl::EncodeDateTime(2015, 1, 2, 14, 30, 0))};
  TableModels* edited = finders.NamedFilter(c.filter, since);

  // The finder ends the statement with a line break that is not part of the template.
  EXPECT_EQ(selects_, Lines{std::string(c.line) + "\r\n"});
  EXPECT_EQ(Keys(edited), Lines{std::string(c.found)});
}

// The name generator gives each case the stem of its table. GoogleTest accepts only letters,
// digits and underscores here and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Tables, ContactEditedSinceTest, ::testing::ValuesIn(kEditedSinceCases),
                         [](const auto& info) { return std::string(info.param.table->stem); });

}  // namespace
}  // namespace cem::contact_finders_test
