/*
 * Checks the CEMPLOT row model in memory: validation, the five-part key, date and amount handling,
 * and the descriptor kCemplotTable. Each test that needs rows adds them to its own list built on
 * nullptr, so no database rows are involved. Keys and columns are also read through the
 * descriptor, which ties the typed setters to the column indexes that generic code uses.
 */
#include "cem/ddl/CemplotModels.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using CemplotModelsTest = UserOnlyStoreTest;

// The lines of a new grave's Validate are in NewRowDefaultsTest.
TEST_F(CemplotModelsTest, AGraveWithItsBlankTextsFilledIsValidAndItsFlagsAreCaseSensitive) {
  TCemplot list(nullptr);
  TCustomCemplot* grave = list.Add();
  rtl::TStringList results;
  EXPECT_FALSE(grave->Validate(&results));
  // Goes through the columns by index, so a text column added later is filled as well. The
  // comparison matches texts that are empty or NullString; numbers, dates and flags that already
  // have a value stay as they are.
  for (int i = 0; i < kCemplotTable.ColumnCount(); ++i) {
    const ColumnValue value = grave->GetColumn(i);
    if (value == ColumnValue(std::string()) || value == ColumnValue(NullString))
      grave->SetColumn(i, std::string("x"));
  }
  EXPECT_TRUE(grave->Validate(&results));
  // The same list went through the failed run above, so a count of 0 shows that Validate starts it
  // afresh instead of appending.
  EXPECT_EQ(results.Count(), 0);
  // Each of the two flags gets the letter case that its own list of allowed values lacks.
  grave->SetDateofstatusest("y");
  grave->SetAttachmentsYn("Y");
  EXPECT_FALSE(grave->Validate(&results));
  ASSERT_EQ(results.Count(), 2);
  EXPECT_EQ(results[0], "'y' is not in the list of allowed Dateofstatusest values.");
  EXPECT_EQ(results[1], "'Y' is not in the list of allowed AttachmentsYn values.");
}

TEST_F(CemplotModelsTest, TheKeyIsTheFiveLevelsComparedExactly) {
  TCemplot list(nullptr);
  TCustomCemplot* lower = list.Add();
  lower->SetLevel1("S");
  lower->SetLevel2("a12");
  TCustomCemplot* first = list.Add();
  first->SetLevel1("S");
  first->SetLevel2("A12");
  // first and second agree in all five levels and differ in this code alone. Levels 3 to 5 are
  // left unset and hold thirteen zeros, which is why the lookups below spell them out.
  first->SetCode("A");
  TCustomCemplot* second = list.Add();
  second->SetLevel1("S");
  second->SetLevel2("A12");
  second->SetCode("B");
  EXPECT_EQ(list.FindItemPK("S", "A12", "0000000000000", "0000000000000", "0000000000000"), first)
      << "the cemetery code is no part of the key; the lower index wins";
  EXPECT_EQ(list.FindItemPK("S", "a12", "0000000000000", "0000000000000", "0000000000000"), lower);
  // A single "0" does not match thirteen zeros: levels are compared as text, not as numbers.
  EXPECT_EQ(list.FindItemPK("S", "A12", "0000000000000", "0000000000000", "0"), nullptr);
  std::vector<std::string_view> key;
  // The descriptor lists its key as column indexes, which are turned into names here so that a
  // failure is readable.
  for (const int index : kCemplotTable.key)
    key.push_back(kCemplotTable.columns[static_cast<size_t>(index)].name);
  EXPECT_EQ(key, (std::vector<std::string_view>{"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4", "LEVEL5"}));
  EXPECT_EQ(kCemplotTable.ColumnCount(), 69);
}

TEST_F(CemplotModelsTest, DatesKeepWholeDaysAndEqualsSeesTheSmallestAmount) {
  TCemplot list(nullptr);
  TCustomCemplot* a = list.Add();
  a->SetDateofstatus(rtl::EncodeDateTime(2014, 3, 12, 18, 30, 0));
  EXPECT_EQ(a->GetDateofstatus(), rtl::EncodeDate(2014, 3, 12));
  a->SetLasteditdate(rtl::EncodeDateTime(2014, 3, 12, 18, 30, 0));
  EXPECT_EQ(a->GetLasteditdate(), rtl::EncodeDateTime(2014, 3, 12, 18, 30, 0));
  TCustomCemplot* b = list.Add();
  // Cloned before the amounts are set, so Sqft is the one difference left when Equals is asked
  // again.
  b->Clone(a);
  EXPECT_TRUE(a->Equals(b));
  // Raw currency counts ten-thousandths: 10000 is 1.0000 and 10001 is 1.0001. Equals must not
  // round this difference away.
  a->SetSqft(rtl::Currency::FromRaw(10000));
  b->SetSqft(rtl::Currency::FromRaw(10001));
  EXPECT_FALSE(a->Equals(b));
}

TEST_F(CemplotModelsTest, TheTableOffersItsForeignKeyFindersAndNamedFilters) {
  std::vector<std::string_view> fks;
  for (const ForeignKeyFinder& fk : kCemplotTable.foreign_keys) fks.push_back(fk.name);
  EXPECT_EQ(fks,
            (std::vector<std::string_view>{"CodeMapcode", "Code", "Level1", "CodeDeednbr",
                                           "Memcompanycode", "Memtypecode", "Perpetualcarecode",
                                           "Purchaseplancode", "Sitetypecode", "Statuscode"}));
  ASSERT_EQ(kCemplotTable.filters.size(), 2u);
  EXPECT_EQ(kCemplotTable.filters[0].name, "FilterByCodeOccIDNbr");
  EXPECT_EQ(kCemplotTable.filters[1].name, "CemplotFilterByLastEditDate");
  // The date placeholder %1 has no quotes in the template; they have to come with the value that
  // is put in.
  EXPECT_EQ(kCemplotTable.filters[1].sql_template,
            " select cemplot.*    from cemplot   where cemplot.lasteditdate >= %1 ");
}

}  // namespace
}  // namespace cem
