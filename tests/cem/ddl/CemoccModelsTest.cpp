/*
 * Checks the CEMOCC row model in memory and the CEMOCC table in a real database. The in-memory
 * tests add rows to a list built on nullptr and look at the date setters, the validation messages,
 * the key lookup and the descriptor kCemoccTable. The last test goes around the model and sends
 * its own SQL, to prove that the table's columns hold a very long text and a NULL.
 */
#include "cem/ddl/CemoccModels.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/StringList.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

using CemoccModelsTest = UserOnlyStoreTest;

TEST_F(CemoccModelsTest, TheDatesKeepWholeDaysAndTheStampItsTime) {
  TCemocc list(nullptr);
  TCustomCemocc* occ = list.Add();
  // 45000.75 is day 45000 at 18:00. The burial date drops the .75, while the last-edit stamp below
  // is given the same value and keeps it.
  occ->SetOccdateofburial(45000.75);
  EXPECT_EQ(occ->GetOccdateofburial(), 45000.0);
  // A negative value tells truncation from rounding down: floor would turn -1.5 into -2.0.
  occ->SetUdd8(-1.5);
  EXPECT_EQ(occ->GetUdd8(), -1.0) << "truncated toward zero";
  occ->SetLasteditdate(45000.75);
  EXPECT_EQ(occ->GetLasteditdate(), 45000.75);
  // Counting the flags catches a column that gains or loses its whole-day mark even when no setter
  // above touches it.
  int whole_day = 0;
  for (const TableColumn& column : kCemoccTable.columns) whole_day += column.whole_day ? 1 : 0;
  EXPECT_EQ(whole_day, 12);
  EXPECT_EQ(kCemoccTable.ColumnCount(), 131);
}

TEST_F(CemoccModelsTest, ValidateOfANewOccupantNamesEveryBlankTextInColumnOrder) {
  TCemocc list(nullptr);
  TCustomCemocc* occ = list.Add();
  rtl::TStringList results;
  EXPECT_FALSE(occ->Validate(&results));
  // Indexes 82 to 84 are the last three of the 85 messages, so these samples pin both ends of the
  // column order.
  ASSERT_EQ(results.Count(), 85);
  EXPECT_EQ(results[0], "Occcemcode may not be blank. Please enter a Occcemcode.");
  EXPECT_EQ(results[1], "Occlname may not be blank. Please enter a Occlname.");
  EXPECT_EQ(results[19], "Relatives may not be blank. Please enter a Relatives.");
  EXPECT_EQ(results[82], "Interment may not be blank. Please enter a Interment.")
      << "the NULL text counts as blank";
  EXPECT_EQ(results[83], "IntermentUpper may not be blank. Please enter a IntermentUpper.");
  EXPECT_EQ(results[84], "Ostrelurl may not be blank. Please enter a Ostrelurl.");

  occ->SetOccdobest("y");
  occ->Validate(&results);
  // Searched by text because its position among the blank-text messages is not the point here.
  EXPECT_NE(results.IndexOf("'y' is not in the list of allowed Occdobest values."), -1);
}

TEST_F(CemoccModelsTest, FindItemPKComparesTheCemeteryCodeWithLetterCase) {
  TCemocc list(nullptr);
  TCustomCemocc* lower = list.Add();
  // The lower-case row comes first, so a lookup that ignored letter case would return it for ("A",
  // 5, 1) instead of level1.
  lower->SetOcccemcode("a");
  lower->SetOccidnbr(5);
  lower->SetOcclevel(1);
  TCustomCemocc* level1 = list.Add();
  level1->SetOcccemcode("A");
  level1->SetOccidnbr(5);
  level1->SetOcclevel(1);
  TCustomCemocc* level2 = list.Add();
  level2->SetOcccemcode("A");
  level2->SetOccidnbr(5);
  level2->SetOcclevel(2);
  EXPECT_EQ(list.FindItemPK("A", 5, 1), level1);
  EXPECT_EQ(list.FindItemPK("A", 5, 2), level2);
  // The one row at level 2 has code "A"; a match here would mean that case was ignored.
  EXPECT_EQ(list.FindItemPK("a", 5, 2), nullptr);
  EXPECT_EQ(list.FindItemPK(level2), level2);
}

TEST_F(CemoccModelsTest, TheTableOffersItsForeignKeyFindersAndNamedFilters) {
  std::vector<std::string_view> fks;
  for (const ForeignKeyFinder& fk : kCemoccTable.foreign_keys) fks.push_back(fk.name);
  EXPECT_EQ(fks, (std::vector<std::string_view>{"Burialtypecode", "Occcemcode", "Cvtypecode",
                                                "Ethnicbgcode", "Faithestcode", "Funeralhomecode",
                                                "Occrelationtoowner", "Servicebranchcode", "Occera",
                                                "Occsexton"}));
  ASSERT_EQ(kCemoccTable.filters.size(), 2u);
  EXPECT_EQ(kCemoccTable.filters[0].name, "FilterBy_CodeOccIDNbr");
  // The template is compared character for character, runs of spaces included; %1 stands for the
  // cemetery code and %2 for the occupant number.
  EXPECT_EQ(kCemoccTable.filters[0].sql_template,
            " select cemocc.*    from cemocc   where cemocc.occcemcode = %1 and         "
            "cemocc.occidnbr = %2 ");
  EXPECT_EQ(kCemoccTable.filters[1].name, "CemoccFilterByLastEditDate");
  EXPECT_TRUE(kCemoccTable.HasFinder(FinderKind::kLastPageSQL));
}

class CemoccModelsDatabaseTest : public testsupport::DatabaseTest {};

TEST_F(CemoccModelsDatabaseTest, ALongRelativesTextIsStoredWhole) {
  ibx::TIBDatabase db;
  db.SetDatabaseName(DatabasePath());
  db.Params().Add("user_name=SYSDBA");
  db.SetLoginPrompt(false);
  db.Open();
  std::string relatives;
  while (relatives.size() < 100000) relatives += "Mary Ann (sister); ";
  // The piece is 19 characters long, so the loop stops at 5264 pieces, or 100016 characters, and
  // this cuts the text to exactly 100000. That is more than a VARCHAR can hold in InterBase.
  relatives.resize(100000);
  {
    // The inner scope commits the insert and destroys its statement and transaction before the
    // reading transaction starts, so the select sees committed data.
    ibx::TIBTransaction transaction(&db);
    ibx::TIBSQL insert(&db);
    insert.SetTransaction(&transaction);
    transaction.StartTransaction();
    insert.SetSQLText(
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, RELATIVES, INTERMENT) "
        "values ('A', 1, 0, :relatives, null)");
    // Bound as a parameter, so the long text stays out of the SQL statement itself.
    insert.ParamByName("relatives").SetAsString(relatives);
    insert.ExecQuery();
    insert.Close();
    transaction.Commit();
  }
  ibx::TIBTransaction transaction(&db);
  ibx::TIBSQL select(&db);
  select.SetTransaction(&transaction);
  transaction.StartTransaction();
  select.SetSQLText("select RELATIVES, INTERMENT from CEMOCC");
  select.ExecQuery();
  // The fields can be read only while the query stands on a row, so an empty result has to end the
  // test here.
  ASSERT_FALSE(select.Eof());
  EXPECT_EQ(select.Fields(0).AsString(), relatives);
  EXPECT_TRUE(select.Fields(1).IsNull()) << "the interment number may be NULL";
  select.Close();
  transaction.Commit();
  db.Close();
}

}  // namespace
}  // namespace cem
