/*
 * Runs the finders of read-only views against a real test database and checks both the SQL they
 * send and the rows they return. Where a test needs rows, it inserts them before the store is
 * opened; it then calls a finder, often inside Sent, which hands back the statements issued
 * meanwhile. The lists that finders return belong to the store, so they have to be read before
 * ClearModels. The paging tests depend on the fixed key order of the five loaded graves. The last
 * test leaves the finders out and drives an enumerator by hand, to show what they rely on.
 */
#include "commons/ddl/ViewFinders.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemoccWithAlertsModels.h"
#include "cem/ddl/CemoccWithAlertsStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/ddl/QvListCemplotStore.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/ddl/QvListQvContactsStore.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ddl/KeysetPage.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// A business class of grave list rows, to install as the view's item class.
class TMarkedGraveRow : public TDefaultQvListCemplot {
  // The declaring and implementing macros belong together; the class info handed to
  // SetQvListCemplotEntryClass further down is this class's own.
  RTL_DECLARE_CLASS(TMarkedGraveRow)
};
RTL_IMPLEMENT_CLASS(TMarkedGraveRow, TDefaultQvListCemplot)

class ViewFindersTest : public StoreDatabaseTest {
 protected:
  // Five graves in key order G1 .. G5 (level 1, level 2), and contacts 1233 .. 1236.
  void LoadGravesAndContacts() {
    std::string sql;
    // The third value is PLOT_ID and rises with the key order, so tests can pick graves by number:
    // 3 is B/0001 and 4 is B/0002.
    const char* const graves[][3] = {{"A", "0001", "1"},
                                     {"A", "0002", "2"},
                                     {"B", "0001", "3"},
                                     {"B", "0002", "4"},
                                     {"C", "0001", "5"}};
    for (const auto& g : graves) {
      // The first literal is wrapped in std::string because two string literals can't be added
      // with +. PLOT_ID goes in without quotes, as a number.
      sql += std::string("insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, ") +
             "PLOT_ID) values ('C1', '" + g[0] + "', '" + g[1] + "', '" + kZeroLevel + "', '" +
             kZeroLevel + "', '" + kZeroLevel + "', " + g[2] + ");";
    }
    // Two contacts lie on each side of the gap between 1234 and 1235, so a page that starts after
    // 1234 has rows both to leave out and to return.
    for (int id = 1233; id <= 1236; ++id)
      sql += "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME) values (" + std::to_string(id) +
             ", 'Name" + std::to_string(id) + "');";
    Database().RunSql(sql);
  }

  TQvListCemplotFinders Graves() {
    // The entry class is asked of the store on each call. A test that installs its own row class
    // must do so before it calls this.
    return TQvListCemplotFinders(*store_, *QvListCemplotEntryClass(*store_));
  }
  TQvListQvContactsFinders Contacts() {
    return TQvListQvContactsFinders(*store_, *QvListQvContactClass(*store_));
  }

  // Level 1 and level 2 of each row, as "A/0001".
  static Lines GravesOf(const TQvListCemplot* list) {
    Lines keys;
    for (int i = 0; i < list->Count(); ++i)
      keys.push_back(list->GetItem(i)->GetLevel1() + "/" + list->GetItem(i)->GetLevel2());
    return keys;
  }
};

// Map numbers count within a cemetery: two cemeteries' maps 1 give each
// grave its own cemetery's map, and the grave one row.
TEST_F(ViewFindersTest, AGraveIsListedOnceWithItsOwnCemeterysMap) {
  Database().RunSql(
      std::string("insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPTITLE) values ('C1', 1, 'North');"
                  "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPTITLE) values ('C2', 1, 'South');"
                  "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, MAPCODE, "
                  "PLOT_ID) values ('C2', 'B', '0001', '") +
      kZeroLevel + "', '" + kZeroLevel + "', '" + kZeroLevel + "', 1, 1);");
  // Joined on the map number alone, the grave would match both maps numbered 1 and be counted
  // twice.
  EXPECT_EQ(testsupport::ScalarOn(DatabasePath(), "select count(*) from QV_LIST_CEMPLOT"), 1);
  EXPECT_EQ(testsupport::ScalarOn(DatabasePath(),
                                  "select count(*) from QV_LIST_CEMPLOT where MAPTITLE = 'South'"),
            1);
}

TEST_F(ViewFindersTest, NextPageOfContactsSendsExactlyItsFiveLines) {
  LoadGravesAndContacts();
  OpenStore();
  TQvListQvContacts* page = nullptr;
  const Lines sent =
      Sent([&] { page = TQvListQvContacts_ByCreateNextPage(*store_, 1234, 50, "", ""); });

  // The comparison is strict, so the contact at the edge isn't repeated on the next page. The
  // whole text is compared, including the indentation, the blank after "order by" and the CR LF
  // line ends.
  EXPECT_EQ(sent, Lines{"       select first 50 *\r\n"
                        "         from QV_LIST_QV_CONTACTS\r\n"
                        "      where (((CONTACT_ID > 1234)))\r\n"
                        "        order by \r\n"
                        "        qv_list_qv_contacts.contact_id\r\n"});
  // Of contacts 1233 to 1236 only 1235 and 1236 lie beyond the edge, far fewer than the 50
  // allowed.
  ASSERT_EQ(page->Count(), 2);
  EXPECT_EQ(page->GetItem(0)->GetContactId(), 1235);
  EXPECT_EQ(page->GetItem(1)->GetLastName(), "Name1236");
}

TEST_F(ViewFindersTest, TheOrderClausesDirectionChoosesChainAndTieBreak) {
  LoadGravesAndContacts();
  OpenStore();
  // Each part holds the earlier levels equal and compares the next one, which together mean
  // "before this key" in level order. A row with levels A, A passes through the second part, for
  // example, whatever its lower levels are.
  const std::string descending_chain =
      "      where (((LEVEL1 < 'A') or (LEVEL1 = 'A' and LEVEL2 < 'B')"
      " or (LEVEL1 = 'A' and LEVEL2 = 'B' and LEVEL3 < 'C')"
      " or (LEVEL1 = 'A' and LEVEL2 = 'B' and LEVEL3 = 'C' and LEVEL4 < 'D')"
      " or (LEVEL1 = 'A' and LEVEL2 = 'B' and LEVEL3 = 'C' and LEVEL4 = 'D' and LEVEL5 < 'E')))";
  // The blank after DESC matters: with it the clause counts as descending, which turns the chain
  // to "<".
  const Lines sent = Sent([&] {
    Graves().TQvListCemplot_ByCreateNextPage("A", "B", "C", "D", "E", 10, "",
                                             "OWNERNAMES_UPPER DESC ");
  });
  // The caller's clause is sent in lower case without its trailing blank. The five levels follow
  // it with the same direction, so rows with equal owner names still have one fixed order.
  EXPECT_EQ(sent, Lines{"       select first 10 *\r\n         from QV_LIST_CEMPLOT\r\n" +
                        descending_chain +
                        "\r\n        order by \r\n"
                        "        ownernames_upper desc,qv_list_cemplot.level1 desc,"
                        "qv_list_cemplot.level2 desc,qv_list_cemplot.level3 desc,"
                        "qv_list_cemplot.level4 desc,qv_list_cemplot.level5 desc\r\n"});

  // "desc" at the very end, with no blank after it, counts as ascending.
  TQvListCemplot* ascending = nullptr;
  const Lines sent_ascending = Sent([&] {
    ascending = Graves().TQvListCemplot_ByCreateNextPage("A", "0002", kZeroLevel, kZeroLevel,
                                                         kZeroLevel, 10, "", "code desc");
  });
  // The next checks index the first statement, so the test stops here if there isn't exactly one.
  ASSERT_EQ(sent_ascending.size(), 1u);
  EXPECT_NE(sent_ascending[0].find("((LEVEL1 > 'A')"), std::string::npos);
  EXPECT_NE(sent_ascending[0].find("        code desc,qv_list_cemplot.level1,"), std::string::npos);
  // The loaded graves share the code 'C1', so sorting by code moves nothing and the levels decide
  // the order after A/0002.
  EXPECT_EQ(GravesOf(ascending), (Lines{"B/0001", "B/0002", "C/0001"}));
}

TEST_F(ViewFindersTest, PagesWalkTheListInTheCallersOrder) {
  LoadGravesAndContacts();
  OpenStore();
  // The reversed key order is needed for the prior and last pages: the database then returns the
  // rows nearest the edge or the end first, and "first 2" keeps the right ones.
  const std::string reversed = KeysetPage::KeyOrder(kQvListCemplotTable, true);
  TQvListCemplotFinders graves = Graves();

  EXPECT_EQ(GravesOf(graves.TQvListCemplot_ByCreateFirstPage(2, "", "")),
            (Lines{"A/0001", "A/0002"}));
  EXPECT_EQ(GravesOf(graves.TQvListCemplot_ByCreateNextPage("A", "0002", kZeroLevel, kZeroLevel,
                                                            kZeroLevel, 2, "", "")),
            (Lines{"B/0001", "B/0002"}));
  // The prior page reads backwards from the edge and arrives in the caller's order.
  EXPECT_EQ(GravesOf(graves.TQvListCemplot_ByCreatePriorPage("B", "0001", kZeroLevel, kZeroLevel,
                                                             kZeroLevel, 2, "", reversed)),
            (Lines{"A/0001", "A/0002"}));
  // Read backwards, the first two graves are C/0001 and B/0002; the finder turns them round before
  // returning them.
  EXPECT_EQ(GravesOf(graves.TQvListCemplot_ByCreateLastPage(2, "", reversed)),
            (Lines{"B/0002", "C/0001"}));
  // A where template keeps the caller's filter around the chain.
  EXPECT_EQ(GravesOf(graves.TQvListCemplot_ByCreateNextPage(
                "A", "0001", kZeroLevel, kZeroLevel, kZeroLevel, 10, "LEVEL1 = 'A' and %s", "")),
            (Lines{"A/0002"}));
  // This finder takes its own "from" clause with a condition. PLOT_ID above 3 leaves graves 4 and
  // 5.
  EXPECT_EQ(GravesOf(graves.TQvListCemplot_ByCreateFirstPageSQL(
                "From qv_list_cemplot where qv_list_cemplot.PLOT_ID > 3", 10, "")),
            (Lines{"B/0002", "C/0001"}));
  EXPECT_EQ(GravesOf(graves.TQvListCemplot_ByCreateSQL("from qv_list_cemplot where PLOT_ID = 3")),
            (Lines{"B/0001"}));
}

TEST_F(ViewFindersTest, ResultsAreNewListsOfTheEntryClassOwnedByTheStore) {
  LoadGravesAndContacts();
  OpenStore();
  SetQvListCemplotEntryClass(*store_, &TMarkedGraveRow::StaticClassInfo());
  const int before = store_->ResultCount();
  TQvListCemplot* first = Graves().TQvListCemplot_ByCreateFirstPage(2147483647, "Plot_ID = 4", "");
  TQvListCemplot* again = Graves().TQvListCemplot_ByCreateFirstPage(2147483647, "Plot_ID = 4", "");

  // Asking the same question twice runs into two separate lists; an earlier result isn't reused.
  EXPECT_NE(first, again);
  EXPECT_EQ(store_->ResultCount(), before + 2);
  EXPECT_EQ(store_->Results(before), first);
  ASSERT_EQ(first->Count(), 1);
  EXPECT_NE(dynamic_cast<TMarkedGraveRow*>(first->GetItem(0)), nullptr);
  EXPECT_EQ(first->GetItem(0)->GetLevel1(), "B");
  // Clearing drops both results from the store that owns them, so `first` and `again` must not be
  // used after this line.
  store_->ClearModels();
  EXPECT_EQ(store_->ResultCount(), 0);
}

TEST_F(ViewFindersTest, AFailedStatementLeavesItsEmptyListInTheScope) {
  OpenStore();
  const int before = store_->ResultCount();
  EXPECT_THROW(Graves().TQvListCemplot_ByCreateFirstPage(10, "NO_SUCH_COLUMN = 1", ""),
               rtl::Exception);
  // The list is already registered with the store when the statement fails, so the count has grown
  // by one although the caller got no pointer. The check also guards the index used next.
  ASSERT_EQ(store_->ResultCount(), before + 1);
  const auto* list = dynamic_cast<TQvListCemplot*>(store_->Results(before));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(ViewFindersTest, ByPKAnswersTheFirstRowOfTheKeyOrNothing) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) "
      "values ('O''K', 7, 1, 'Ames', 31);"
      "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, ALERT_YN) values (1, 31, 'y');"
      "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, ALERT_YN) values (2, 31, 'y');"
      "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, ALERT_YN) values (3, 31, 'n');");
  OpenStore();
  TCemoccWithAlertsFinders occupants(*store_, *CemoccWithAlertClass(*store_));

  TCustomCemoccWithAlert* found = nullptr;
  const Lines sent = Sent([&] { found = TCemoccWithAlerts_ByPK(*store_, "O'K", 7, 1); });
  // The quote in the key is doubled in the SQL text, so O'K is sent as 'O''K'; the two numbers go
  // in bare.
  EXPECT_EQ(sent, Lines{"select *\r\n  from CEMOCC_WITH_ALERTS\r\n where OCCCEMCODE = 'O''K'\r\n"
                        "   and OCCIDNBR = 7\r\n   and OCCLEVEL = 1\r\n"});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetOcclname(), "Ames");
  // Three notes belong to occupant 31, but only the two marked 'y' count.
  EXPECT_EQ(found->GetAlertCount(), 2);

  const int before = store_->ResultCount();
  // There is no level 2 for this occupant. The caller gets null, yet the empty list behind the
  // look-up stays with the store.
  EXPECT_EQ(occupants.TCemoccWithAlerts_ByPK("O'K", 7, 2), nullptr);
  ASSERT_EQ(store_->ResultCount(), before + 1);
  EXPECT_EQ(static_cast<TableModels*>(store_->Results(before))->Count(), 0);
}

TEST_F(ViewFindersTest, EnumeratorsLoadOnlyThroughLoadInto) {
  LoadGravesAndContacts();
  OpenStore();
  auto enumerator = TQvListCemplotEnumerator::CreateFirstPage(*store_, 10, "", "");
  // Five graves are waiting, but stepping the enumerator directly yields none of them.
  EXPECT_FALSE(enumerator->MoveNext());
  // A null list is refused with an assertion, and the same enumerator can still load afterwards.
  EXPECT_THROW(enumerator->LoadInto(nullptr, false), rtl::EAssertionFailed);
  TQvListCemplot list(nullptr);
  // Passing true stores the rows in reverse of the order read: the first page runs from A/0001 to
  // C/0001 and the list starts with C/0001.
  enumerator->LoadInto(&list, true);
  EXPECT_EQ(GravesOf(&list), (Lines{"C/0001", "B/0002", "B/0001", "A/0002", "A/0001"}));
}

}  // namespace
}  // namespace cem
