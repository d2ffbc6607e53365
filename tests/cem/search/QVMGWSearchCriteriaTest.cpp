/*
 * Checks the where and join texts of the grave search criteria, the copying and clearing of the
 * criteria, and the graves they select from the seeded database. GetWhereAndJoin fills both texts
 * in one call, and the fixture puts them into a query that returns plot ids. The table of cases
 * runs once with a blank alias and once with cemplot, reusing one criteria object that is reset
 * before each case. The fixture also installs a secured notes check that reads a flag, so a test
 * can grant or withdraw the right between two queries.
 */
#include "cem/search/QVMGWSearchCriteria.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SearchSeed.h"
#include "SearchTestSupport.h"
#include "rtl/DateTime.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::kZeroLevel;
using testsupport::Lines;
using zin::TQVYesNoAll;

const std::string kBlank = "'" + kZeroLevel + "'";

// A row whose levels 2 to 5 are all zero-filled stands for the cemetery itself. The four tests are
// joined by or, so one level that differs from the zero value is enough to make a row a grave.
TEST(QVMGWSearchCriteriaTest, ClearedCriteriaSelectEveryGraveButTheCemeteryRows) {
  ScopedDomainWidths widths;
  TQVMGWSearchCriteria criteria;
  criteria.Clear();
  std::string where;
  std::string join;
  criteria.GetWhereAndJoin("cemplot", where, join, false);
  EXPECT_EQ(where, "((cemplot.Level2 <> " + kBlank + ") or (cemplot.Level3 <> " + kBlank +
                       ") or (cemplot.Level4 <> " + kBlank + ") or (cemplot.Level5 <> " + kBlank +
                       "))");
  EXPECT_EQ(join, "");
}

TEST(QVMGWSearchCriteriaTest, JoinsFollowTheCriteriaOfTheWhereBuild) {
  ScopedDomainWidths widths;
  TQVMGWSearchCriteria criteria;
  criteria.Clear();
  // The paid state reaches the procedure as its third argument, 'n' for qvNo, while the empty
  // service item list and active state stay empty strings. Only the start of the join is compared.
  criteria.Paid = TQVYesNoAll::qvNo;
  std::string where;
  std::string join;
  criteria.GetWhereAndJoin("cemplot", where, join, false);
  EXPECT_NE(join.find(" JOIN qv_service_items_for_plot('', '','n') ON (cemplot.Level1 = "
                      "qv_service_items_for_plot.Level1)"),
            std::string::npos);

  // A deed condition with the deed already in the caller's query: no second join.
  criteria.Clear();
  criteria.BeginPurchaseDate = rtl::EncodeDate(2020, 1, 1);
  criteria.GetWhereAndJoin("", where, join, true);
  EXPECT_NE(where.find("(OriginalPurchaseDate >= '1/1/2020')"), std::string::npos);
  EXPECT_EQ(join, "");
  // With false the same criteria bring their own deed join, on cemetery code and deed number
  // together. The blank alias becomes qv_list_cemplot in the join, though the where text leaves
  // the date column unqualified.
  criteria.GetWhereAndJoin("", where, join, false);
  EXPECT_EQ(join,
            " JOIN CEMDEED ON (qv_list_cemplot.CODE = CEMDEED.DEEDCEMCODE) AND "
            "(qv_list_cemplot.DEEDNBR = CEMDEED.DEEDNBR) ");
}

TEST(QVMGWSearchCriteriaTest, ExplicitGravesAreOneAlternativeWithQuotedLocations) {
  ScopedDomainWidths widths;
  TQVMGWSearchCriteria criteria;
  criteria.Clear();
  // The five levels are run together into one text and compared as a whole: O'K, 1, 2, 3, 4 gives
  // 'O''K1234'. They go in as passed, without zero-filling, so the caller must give them in the
  // stored form.
  criteria.AddGraveToWhereClause("O'K", "1", "2", "3", "4");
  criteria.AddGraveToWhereClause("B", "5", "6", "7", "8");
  std::string where;
  std::string join;
  criteria.GetWhereAndJoin("", where, join, false);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(where.rfind(" ( ((Level2", 0), 0u) << where;
  EXPECT_NE(where.find(" ) or  (qv_list_cemplot.Level1 || qv_list_cemplot.Level2 || "
                       "qv_list_cemplot.Level3 || qv_list_cemplot.Level4 || "
                       "qv_list_cemplot.Level5 in ('O''K1234','B5678')) "),
            std::string::npos)
      << where;
}

TEST(QVMGWSearchCriteriaTest, BeginningLocationAndServiceItemTexts) {
  ScopedDomainWidths widths;
  // Blank and empty parts leave no condition, and a numeric level is zero-filled to 13 characters,
  // the stored form, so that text order follows the numbers.
  EXPECT_EQ(TQVMGWSearchCriteria::GetBeginningLocationSQL(" ", "", "3", "", ""),
            " (Level3 >= '0000000000003')");
  // A level that is not a number is not filled up but compared in lower case: A becomes 'a'.
  EXPECT_EQ(TQVMGWSearchCriteria::GetBeginningLocationSQL("OAK", "A", "", "12", ""),
            " (Code = 'OAK') and  (Level2 >= 'a') and  ( Level4 >= '0000000000012')");
  TQVMGWSearchCriteria criteria;
  criteria.Clear();
  // The yes/no criteria have a third state, qvAll, which Clear restores and which adds no
  // condition; qvYes is written as 'y' and qvNo as 'n'.
  EXPECT_EQ(criteria.ServiceItemSQL(), "");
  criteria.ServiceItemsList = "5,6";
  criteria.Active = TQVYesNoAll::qvYes;
  criteria.Paid = TQVYesNoAll::qvNo;
  EXPECT_EQ(criteria.ServiceItemSQL(),
            " qv_contact_service_items.qv_service_item_id in (5,6)  and "
            "qv_contact_service_items.Active_Yn = 'y' and qv_contact_service_items.Paid_Yn = 'n'");
}

TEST(QVMGWSearchCriteriaTest, AssignCopiesCriteriaGravesAndNotesAndClearKeepsGeoIds) {
  TQVMGWSearchCriteria source;
  source.Clear();
  source.CemeteryCode = "OAK";
  source.Paid = TQVYesNoAll::qvNo;
  source.PlotGeoIds = "300";
  source.AddGraveToWhereClause("A", "1", "2", "3", "4");
  source.NoteSearchCriteria()->NoteText1 = "May";
  {
    // The copy lives in its own block so that it is cleared and destroyed before the source is
    // looked at again. Were the grave entries shared between the two, the source would lose its
    // grave here.
    TQVMGWSearchCriteria target;
    target.Assign(&source);
    EXPECT_EQ(target.CemeteryCode, "OAK");
    EXPECT_EQ(target.Paid, TQVYesNoAll::qvNo);
    EXPECT_EQ(target.PlotGeoIds, "300");
    EXPECT_EQ(target.NoteSearchCriteria()->NoteText1, "May");
    ASSERT_EQ(target.GraveList().Count(), 1);
    // Different pointers show that Assign made a new entry for the grave instead of taking over
    // the source's.
    EXPECT_NE(target.GraveList().Items(0), source.GraveList().Items(0));
    target.Clear();
    EXPECT_EQ(target.CemeteryCode, "");
    EXPECT_EQ(target.Paid, TQVYesNoAll::qvAll);
    EXPECT_EQ(target.GraveList().Count(), 0);
    // Clear leaves the map ids in place, so whoever reuses a criteria object must empty them
    // separately, as the table test below does.
    EXPECT_EQ(target.PlotGeoIds, "300");
    EXPECT_EQ(target.NoteSearchCriteria()->NoteText1, "");
  }
  EXPECT_EQ(source.GraveList().Count(), 1);
  // An index past the end gives null and does not fail, here index 1 in a list of one.
  EXPECT_EQ(source.GraveList().Items(1), nullptr);
}

class QVMGWSearchCriteriaDatabaseTest : public SearchDatabaseTest {
 protected:
  // The base set-up comes first, as the seed needs its database. The check captures this fixture
  // and reads can_see_ when it is called, so a test may change the flag after the check is
  // installed.
  void SetUp() override {
    SearchDatabaseTest::SetUp();
    Database().RunSql(kSearchSeed);
    previous_check_ = TQVNoteSearchCriteria::SetSecuredNotesCheck([this] { return can_see_; });
  }
  // The previous check must return before the fixture goes away, because the installed one holds a
  // pointer to it.
  void TearDown() override {
    TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_check_);
    SearchDatabaseTest::TearDown();
  }

  // The plot ids of the graves the criteria select, in order.
  Lines Graves(TQVMGWSearchCriteria& criteria, const std::string& alias) {
    // A join can repeat a grave, once for each matching deed, item or note, hence the distinct.
    // PLOT_ID is qualified with the view's name when there is no alias, so that a joined column of
    // the same name cannot make it ambiguous.
    std::string where;
    std::string join;
    criteria.GetWhereAndJoin(alias, where, join, false);
    const std::string source = alias.empty() ? "qv_list_cemplot" : alias;
    return Selected("select distinct " + source + ".PLOT_ID from qv_list_cemplot " + alias + join +
                    " where " + where + " order by 1");
  }

  bool can_see_ = false;
  TQVNoteSearchCriteria::RightCheck previous_check_;
};

TEST_F(QVMGWSearchCriteriaDatabaseTest, EachCriterionSelectsItsGravesAndNoOthers) {
  TStorage& store = OpenSearchStore();
  const auto date = [](int y, int m, int d) { return rtl::EncodeDate(y, m, d); };
  struct Case {
    const char* name;
    std::function<void(TQVMGWSearchCriteria&)> set;
    Lines plots;
    // False where a join brings a column of the same name as an unqualified one.
    bool blank_alias = true;
  };
  // The end date of a range is included: until 31 December 2020 leaves grave 2 out, while until 10
  // January 2021 brings it in.
  const std::vector<Case> cases = {
      {"cleared", [](auto&) {}, {"1", "2", "3", "4"}},
      {"cemetery", [](auto& c) { c.CemeteryCode = "STM"; }, {"3", "4"}},
      {"status", [](auto& c) { c.Status = "1"; }, {"1", "3"}},
      {"status list", [](auto& c) { c.StatusList = "1,3"; }, {"1", "3", "4"}},
      {"status from", [&](auto& c) { c.BeginStatusDate = date(2021, 1, 1); }, {"2"}},
      {"status until", [&](auto& c) { c.EndStatusDate = date(2020, 12, 31); }, {"1", "3", "4"}},
      {"status on its last day",
       [&](auto& c) { c.EndStatusDate = date(2021, 1, 10); },
       {"1", "2", "3", "4"}},
      {"site types", [](auto& c) { c.SiteTypeList = "2"; }, {"3"}},
      {"occupant last names",
       [](auto& c) {
         c.BeginOccLastName = "j";
         c.EndOccLastName = "o";
       },
       {"2", "3"}},
      {"occupant last name end pads", [](auto& c) { c.EndOccLastName = "Jones"; }, {"2"}},
      {"occupant first names", [](auto& c) { c.BeginOccFirstName = "P"; }, {"3"}},
      {"reserved for", [](auto& c) { c.BeginRsvdLastName = "Carter"; }, {"2"}, false},
      {"contact names",
       [](auto& c) {
         // Equal bounds narrow a range to one name: from Baker to Baker finds graves 1 and 3 and
         // leaves out Carter's grave 2.
         c.BeginContactLastname = "Baker";
         c.EndContactLastname = "Baker";
       },
       {"1", "3"}},
      {"deed numbers",
       [](auto& c) {
         c.BeginDeedNbr = "123";
         c.EndDeedNbr = "123";
       },
       {"1"}},
      {"veteran", [](auto& c) { c.Veteran = true; }, {"1"}},
      {"resident owner", [](auto& c) { c.Resident = true; }, {"1"}},
      {"resident occupant", [](auto& c) { c.OccResident = true; }, {"2"}},
      {"casket types", [](auto& c) { c.CasketVaultList = "1"; }, {"1", "3"}},
      {"cause of death", [](auto& c) { c.OccCauseofDeath = "canc"; }, {"2"}},
      {"service items", [](auto& c) { c.ServiceItemsList = "6"; }, {"2"}, false},
      {"unpaid items", [](auto& c) { c.Paid = TQVYesNoAll::qvNo; }, {"1"}, false},
      {"active items", [](auto& c) { c.Active = TQVYesNoAll::qvYes; }, {"1", "2"}, false},
      {"memorial types", [](auto& c) { c.MemorialTypesList = "2"; }, {"2"}},
      {"manufacturer", [](auto& c) { c.Manufacturer = "rock"; }, {"1"}},
      {"placed", [&](auto& c) { c.BeginDatePlaced = date(2015, 1, 1); }, {"1"}},
      {"purchase", [&](auto& c) { c.BeginPurchaseDate = date(2022, 1, 1); }, {"2"}},
      {"payment until", [&](auto& c) { c.EndPaymentDate = date(2019, 12, 31); }, {"1", "2", "3"}},
      {"grave udf", [](auto& c) { c.GraveUDFSQL = "MEMTYPECODE = 0"; }, {"3", "4"}},
      {"deed udf", [](auto& c) { c.DeedUDFSQL = "cemdeed.SALESAGENTCODE = 8"; }, {"2", "3"}},
      {"occupant udf", [](auto& c) { c.OccUDFSQL = "cemocc.SEX = 'F'"; }, {"2"}},
      {"note text",
       [](auto& c) {
         // The note criteria also serve the contact and occupant searches, so the grave search
         // sets the flag for its own join.
         c.NoteSearchCriteria()->DoGraveJoin = true;
         c.NoteSearchCriteria()->NoteText1 = "flowers";
       },
       {"1"}},
      {"alert notes",
       [](auto& c) {
         c.NoteSearchCriteria()->DoGraveJoin = true;
         c.NoteSearchCriteria()->Alert = TQVYesNoAll::qvYes;
       },
       {"1"}},
      {"secured note hidden without the right",
       [](auto& c) {
         // The flag can_see_ is still false here, so the text of the secured note must not give
         // its grave away.
         c.NoteSearchCriteria()->DoGraveJoin = true;
         c.NoteSearchCriteria()->NoteText1 = "secret";
       },
       {}},
      {"gis geo ids", [](auto& c) { c.GeoIds = "100"; }, {"1"}, false},
      {"map geo ids", [](auto& c) { c.PlotGeoIds = "300"; }, {"3"}},
      {"explicit grave beside the filter",
       [](auto& c) {
         // The filter alone gives grave 4: STM holds 3 and 4, and grave 3 has status 1. The
         // explicit location, passed with zero-filled levels, adds grave 2 from the other
         // cemetery.
         c.CemeteryCode = "STM";
         c.Status = "3";
         c.AddGraveToWhereClause("OAKHILL", "0000000000001", "0000000000002", kZeroLevel,
                                 kZeroLevel);
       },
       {"2", "4"}},
  };
  TQVMGWSearchCriteria criteria;
  for (const std::string alias : {"", "cemplot"}) {
    for (const Case& c : cases) {
      // Without an alias the conditions name bare columns, which the database would reject as
      // ambiguous beside such a join.
      if (alias.empty() && !c.blank_alias) continue;
      SCOPED_TRACE(std::string(c.name) + " alias '" + alias + "'");
      criteria.Clear();
      // Clear does not empty the map ids, so the 300 of one case would otherwise still filter the
      // cases after it and the whole second round.
      criteria.GeoIds.clear();
      criteria.PlotGeoIds.clear();
      c.set(criteria);
      EXPECT_EQ(Graves(criteria, alias), c.plots);
    }
  }
  // No geo ids are left over, as the last case set none. STM holds graves 3 and 4, so OAK counts
  // 2.
  criteria.Clear();
  criteria.CemeteryCode = "OAK";
  EXPECT_EQ(criteria.RecordCountIs(&store), 2);
}

TEST_F(QVMGWSearchCriteriaDatabaseTest, SecuredNotesNeedTheRight) {
  OpenSearchStore();
  TQVMGWSearchCriteria criteria;
  criteria.Clear();
  criteria.NoteSearchCriteria()->DoGraveJoin = true;
  criteria.NoteSearchCriteria()->Secured = TQVYesNoAll::qvYes;
  // With the right, asking for secured notes finds the grave that carries one.
  can_see_ = true;
  EXPECT_EQ(Graves(criteria, ""), (Lines{"2"}));
  criteria.NoteSearchCriteria()->NoteText1 = "secret";
  can_see_ = false;
  EXPECT_EQ(Graves(criteria, ""), Lines{});
  // Building the where text without the right changes the criteria themselves: the qvYes set above
  // has become qvNo, so only notes that are not secured can match, and "secret" finds nothing.
  EXPECT_EQ(criteria.NoteSearchCriteria()->Secured, TQVYesNoAll::qvNo);
}

TEST_F(QVMGWSearchCriteriaDatabaseTest,
       DefaultFilterStartsWithThePrimaryCemeteryWhenTheOptionsSaySo) {
  Database().RunSql("update QV_OPTIONS set DEFAULTTOPRIMARY = 'y';");
  OpenSearchStore();
  TQVMGWSearchCriteria criteria;
  // A different cemetery is set first, so that OAK afterwards proves the default replaces a value
  // and does not merely fill a blank one.
  criteria.CemeteryCode = "STM";
  criteria.SetDefaultFilter();
  EXPECT_EQ(criteria.CemeteryCode, "OAK");
}

}  // namespace
}  // namespace cem
