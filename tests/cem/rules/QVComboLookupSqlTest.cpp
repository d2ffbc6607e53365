/*
 * Checks the lookup combos' statements in two ways: as text, from what GraveSearchSql builds, and
 * as rows, from what the Read and Count functions bring back. Data goes in through RunSql before
 * OpenStore, and the tests then read through Store(). The grave tests share one seed, put in by
 * their SetUp; the list tests seed for themselves, because each needs its own number of rows. The
 * expected counts and orders come straight from the seed rows, so a change in LookupSeeds.h has to
 * be followed here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/rules/LookupSeeds.h"
#include "cem/rules/QVComboCemPlotSql.h"
#include "cem/rules/QVComboOwnersSql.h"
#include "cem/rules/QVComboTypeAheadSql.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// A plain substring check: it shows that a clause is present, not where it stands or how often.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Keeps the rows in the order read, so comparing the result also checks the sort order of the
// statement.
std::vector<std::string> Locations(const std::vector<TGraveListRow>& rows) {
  std::vector<std::string> locations;
  for (const auto& row : rows) locations.push_back(row.Location);
  return locations;
}

class LookupGraveSqlTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(lookup_seeds::kGraves);
    OpenStore();
  }
};

// A level counts as complete once a dash follows it. In "MAIN-12-3" the 3 may still grow, so it
// filters no more than "MAIN-12-" does, and "MAIN" without a dash adds no filter. Level 1 becomes
// an upper-cased prefix, while a numeric level is packed with zeros to 13 characters, 12 giving
// '0000000000012'.
TEST_F(LookupGraveSqlTest, TypedLocationFiltersOnItsCompleteLevelsOnly) {
  // This condition is part of each expected text, even for empty input. Of the seeds it shuts out
  // plot 5, whose four lower levels are all zeros.
  const std::string never_blank_rows =
      "( not( (cemplot.Level2 = '0000000000000') and (cemplot.Level3 = '0000000000000') and "
      "(cemplot.Level4 = '0000000000000') and (cemplot.Level5 = '0000000000000')))";
  struct Case {
    const char* typed;
    std::string where;
  };
  const Case cases[] = {
      {"MAIN-12-",
       never_blank_rows + " and cemplot.Level1 LIKE 'MAIN%' and cemplot.Level2 = '0000000000012'"},
      {"MAIN-12-3",
       never_blank_rows + " and cemplot.Level1 LIKE 'MAIN%' and cemplot.Level2 = '0000000000012'"},
      {"main-", never_blank_rows + " and cemplot.Level1 LIKE 'MAIN%'"},
      {"MAIN", never_blank_rows},
      {"", never_blank_rows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Contact id 0 stands for no contact, so the join stays empty; a real id brings in a join, as
    // the contact test shows with 7.
    const TGraveSearchSql sql = GraveSearchSql(c.typed, 0);
    EXPECT_EQ(sql.Where, c.where);
    EXPECT_EQ(sql.Join, "");
  }
  EXPECT_EQ(Locations(ReadGraveList(Store(), "MAIN-12-", 0, 0)),
            (std::vector<std::string>{"MAIN-12-1", "MAIN-12-2", "MAIN-12-3"}));
}

TEST_F(LookupGraveSqlTest, AQuoteInTheTypedLocationStaysInsideItsLiteral) {
  // The quote is doubled inside the literal: O'B is searched as 'O''B%', so the rest of the typed
  // text cannot end the string early.
  const TGraveSearchSql sql = GraveSearchSql("O'B-1' or 1=1 --", 0);
  EXPECT_TRUE(Holds(sql.Where, "cemplot.Level1 LIKE 'O''B%'")) << sql.Where;
  // A level that is no number is compared as typed: a'b is neither padded with zeros nor
  // upper-cased, only its quote is doubled.
  EXPECT_TRUE(Holds(GraveSearchSql("X'Y-a'b-", 0).Where, "cemplot.Level2 = 'a''b'"));
  // The statement still runs and simply finds nothing.
  EXPECT_TRUE(ReadGraveList(Store(), "O'B-1'-", 0, 0).empty());
}

TEST_F(LookupGraveSqlTest, GraveListOfAContactHoldsItsDeedAndReservedGravesOnly) {
  EXPECT_TRUE(Holds(GraveSearchSql("", 7).Join, " right join qv_contacts_gravesforid(7) gforid"));
  // Contact 1 gets its graves through deed D1, which both plots carry; the reservation of contact
  // 2 below is a separate route to a grave.
  EXPECT_EQ(Locations(ReadGraveList(Store(), "", 0, 1)),
            (std::vector<std::string>{"MAIN-12-1", "MAIN-12-2"}));
  EXPECT_EQ(Locations(ReadGraveList(Store(), "", 0, 2)), (std::vector<std::string>{"MAIN-7-1"}));
  // The third argument limits the rows, here to two, and 0 sets no limit. As text "MAIN-12-1"
  // would come before "MAIN-7-1", but packed ...07 sorts before ...12, so row 7 is the second one.
  EXPECT_EQ(Locations(ReadGraveList(Store(), "", 2, 0)),
            (std::vector<std::string>{"EAST-1-1", "MAIN-7-1"}));  // levels compare packed
  // The count takes in the blank row too: five plots of MN and one of ES.
  EXPECT_EQ(CountGraves(Store()), 6);
  // While typing, each cemetery's blank row stays out.
  EXPECT_EQ(ReadGraveLocationsWhileTyping(Store(), "main-7-"),
            (std::vector<std::string>{"MAIN-7-1"}));
}

TEST_F(LookupGraveSqlTest, LevelValuesOfACemeteryAreUnpackedAndSkipTheBlankLevel) {
  // Sorting the packed values gives number order, 7 before 12. The blank row's zero level is left
  // out.
  EXPECT_EQ(ReadGraveLevelValues(Store(), "MN", 2), (std::vector<std::string>{"7", "12"}));
  // Grave 1 exists in both row 12 and row 7 but is listed once.
  EXPECT_EQ(ReadGraveLevelValues(Store(), "MN", 3), (std::vector<std::string>{"1", "2", "3"}));
  // A blank cemetery code gives an empty list, and so does a code with a quote in it, without an
  // error from the statement.
  EXPECT_TRUE(ReadGraveLevelValues(Store(), "  ", 2).empty());
  EXPECT_TRUE(ReadGraveLevelValues(Store(), "M'N", 2).empty());
}

TEST_F(LookupGraveSqlTest, CemeteriesComeByNameOrInCacheOrder) {
  const auto by_name = ReadCemeteries(Store(), false);
  // ASSERT rather than EXPECT, because the lines below index the vector and must not run on a
  // shorter one.
  ASSERT_EQ(by_name.size(), 2u);
  EXPECT_EQ(by_name[0].Name, "East Field");
  EXPECT_EQ(by_name[1].Code, "MN");
  EXPECT_EQ(by_name[1].Level1Name, "MAIN");
  // For the cache order only the number of rows is checked, so this test does not pin down which
  // cemetery comes first.
  EXPECT_EQ(ReadCemeteries(Store(), true).size(), 2u);
}

// Has no SetUp of its own: a test here must run its seeds and then call OpenStore before it reads.
class LookupListSqlTest : public RulesStoreTest {};

TEST_F(LookupListSqlTest, CausesAreReadByTheirFirstThreeLettersAndLimited) {
  Database().RunSql(lookup_seeds::Causes(150));
  OpenStore();
  EXPECT_EQ(CountTypeAheadList(Store(), TTypeAheadList::kCauseOfDeath), 150);
  // 150 rows lie above the limit of 100, so exactly 100 come back.
  EXPECT_EQ(ReadPagedList(Store(), TTypeAheadList::kCauseOfDeath, "", 100).size(), 100u);
  // Letters past the third narrow nothing.
  const auto pneumonia = ReadPagedList(Store(), TTypeAheadList::kCauseOfDeath, "pneux", 100);
  // "pneux" is cut to "pne" and compared without regard to case. Causes(150) makes 150 / 3 = 50
  // rows of Pneumonia, and they all match; comparing all five letters would find none.
  ASSERT_EQ(pneumonia.size(), 50u);
  EXPECT_EQ(pneumonia.front(), "Pneumonia 001");
  EXPECT_TRUE(ReadPagedList(Store(), TTypeAheadList::kCauseOfDeath, "p'n", 100).empty());
  EXPECT_EQ(ReadCausesOfDeath(Store()).size(), 150u);
}

// What is typed is looked for as typed: a "%" or "_" is no wildcard, ÿ is
// compared as the database upper-cases it (its capital is no character of
// the database), and a cut at three letters never splits a character.
TEST_F(LookupListSqlTest, TypedTextIsFoundLiterallyAndWithoutACharacterSetError) {
  Database().RunSql(R"SQL(
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('5% solution');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('50 cases');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('A_b fever');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Abc fever');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('ÿpsilon');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Éé-virus');
)SQL");
  OpenStore();
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  // The neighbours in the seed give wildcards away: "5%" used as a pattern would also find "50
  // cases", and "a_" would also find "Abc fever". In UTF-8 "éé-" takes five bytes, so a cut after
  // three bytes would split the second é.
  const Case cases[] = {
      {"5%", {"5% solution"}}, {"a_", {"A_b fever"}}, {"%", {}},
      {"ÿ", {"ÿpsilon"}},      {"ÿP", {"ÿpsilon"}},   {"éé", {"Éé-virus"}},
      {"éé-", {"Éé-virus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ReadPagedList(Store(), TTypeAheadList::kCauseOfDeath, c.typed, 0), c.found);
  }
}

TEST_F(LookupListSqlTest, InactiveServiceItemsAreOnlyInThePagedLists) {
  Database().RunSql(lookup_seeds::ServiceItems(3));
  OpenStore();
  const auto active = ReadActiveServiceItems(Store());
  // Of three items the second is seeded with ACTIVE_YN 'n', so items 1 and 3 remain and index 1
  // holds "Service 003".
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[1].Name, "Service 003");
  EXPECT_EQ(active[1].Key, "3");
  EXPECT_EQ(ReadPagedList(Store(), TTypeAheadList::kServiceItems, "ser", 0).size(), 3u);
  // No item has a name that starts with "Service 9", yet three are found, the inactive one among
  // them: the typed text is not compared to its end.
  EXPECT_EQ(ReadServiceItemsWhileTyping(Store(), "SERVICE 9").size(), 3u);
}

TEST_F(LookupListSqlTest, ContactsFromTheViewFollowTheLastNameBeforeAComma) {
  UseContactEntryClasses();
  // These contacts have ids from 101 up, so they do not collide with contacts 1 and 2 of kGraves
  // and both seeds fit into one database.
  Database().RunSql(lookup_seeds::Contacts(250));
  Database().RunSql(lookup_seeds::kGraves);
  OpenStore();
  // 250 Smiths plus Baker and Dunn.
  EXPECT_EQ(CountContacts(Store()), 252);
  EXPECT_EQ(ReadContactsFromView(Store(), "SMI", 200, false).size(), 200u);
  // With a comma: the last name only, at most five letters of it, no limit.
  EXPECT_EQ(ReadContactsFromView(Store(), "SMITHERS, ANN", 0, false).size(), 250u);
  // With the last argument true an "<Add New>" entry with id -1 is put in front of the contacts
  // found, which makes two entries for the single Baker.
  const auto baker = ReadContactsFromView(Store(), "BAKER", 200, true);
  ASSERT_EQ(baker.size(), 2u);
  EXPECT_EQ(baker[0].Value, "<Add New>;;");
  EXPECT_EQ(baker[0].Id, -1);
  EXPECT_EQ(baker[1].Id, 1);
  // The value joins sort name, address and city line with semicolons. The add entry has the same
  // two semicolons with nothing after them.
  EXPECT_EQ(baker[1].Value, baker[1].SortName + ";1 Elm St;Salem, OR 97301");
  EXPECT_EQ(ReadContactsFromView(Store(), "ZZ'", 200, false).size(), 0u);
  EXPECT_EQ(ReadContactsFromStore(Store(), false).size(), 252u);
}

}  // namespace
}  // namespace cem
