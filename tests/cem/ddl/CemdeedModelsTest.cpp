/*
 * Exercises deeds in memory: the defaults of a new row, its validation, finding and deleting by
 * key, copying and comparing, and the static description of the table. Rows are added to local
 * lists and none is saved. A new row takes its last editor from the fixture's store_, so a test
 * that wants another user has to set it before Add.
 */
#include "cem/ddl/CemdeedModels.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using CemdeedModelsTest = UserOnlyStoreTest;

TEST_F(CemdeedModelsTest, NewDeedHoldsTheTableDefaults) {
  // Taken before Add, so the row's own stamp must lie between this moment and a later Now(); its
  // exact value cannot be known.
  const rtl::TDateTime before = rtl::Now();
  TCemdeed list(nullptr);
  TCustomCemdeed* deed = list.Add();
  for (const std::string& text :
       {deed->GetDeedcemcode(), deed->GetDeednbr(), deed->GetCertificatenbr(), deed->GetNotes(),
        deed->GetUda1(), deed->GetUdn4(), deed->GetOriginalOwner(), deed->GetCertificatenbrUpper()})
    EXPECT_EQ(text, "");
  // -657434 is 1 January 0100 in day counts from 30 December 1899, the date that marks "not set".
  // Zero would not do, since it is a real day.
  for (const rtl::TDateTime date :
       {deed->GetDateofdeed(), deed->GetTransferdate(), deed->GetUdd1(), deed->GetUdd2(),
        deed->GetUdd3(), deed->GetUdd4(), deed->GetPaymentDate(), deed->GetOriginalpurchasedate()})
    EXPECT_EQ(date, -657434.0);
  for (const std::string& flag :
       {deed->GetDateofdeedest(), deed->GetTransferdateest(), deed->GetOriginalpurchasedateest(),
        deed->GetUdd1est(), deed->GetUdd2est(), deed->GetUdd3est(), deed->GetUdd4est(),
        deed->GetPaymentDateEst()})
    EXPECT_EQ(flag, "N");
  // The id stays 0 and gets no temporary negative number: a deed is identified by its cemetery
  // code and deed number, which the caller sets.
  EXPECT_EQ(deed->GetSalesagentcode(), 0);
  EXPECT_EQ(deed->GetChecknbr(), 0);
  EXPECT_EQ(deed->GetCemdeedId(), 0);
  EXPECT_GE(deed->GetLasteditdate(), before);
  EXPECT_LE(deed->GetLasteditdate(), rtl::Now());
  EXPECT_EQ(deed->GetLastedituser(), "SYSDBA");
  // A column added to or dropped from the table description has to be reflected here.
  EXPECT_EQ(kCemdeedTable.ColumnCount(), 35);
}

TEST_F(CemdeedModelsTest, ValidateOfANewDeedNamesItsBlankTextsInColumnOrder) {
  // Must come before Add, because the row copies the user when it is created. With a user set,
  // Lastedituser would not be blank and 14 messages would remain.
  store_.user = "";
  TCemdeed list(nullptr);
  TCustomCemdeed* deed = list.Add();
  rtl::TStringList results;
  EXPECT_FALSE(deed->Validate(&results));
  const std::vector<std::string> blank = {"Deedcemcode",    "Deednbr",
                                          "Certificatenbr", "Notes",
                                          "Uda1",           "Uda2",
                                          "Uda3",           "Uda4",
                                          "Udn1",           "Udn2",
                                          "Udn3",           "Udn4",
                                          "OriginalOwner",  "CertificatenbrUpper",
                                          "Lastedituser"};
  // Stops the test on a wrong count, so the loop cannot index past the 15 expected names.
  ASSERT_EQ(results.Count(), 15);
  for (int i = 0; i < results.Count(); ++i)
    EXPECT_EQ(results[i], blank[static_cast<size_t>(i)] + " may not be blank. Please enter a " +
                              blank[static_cast<size_t>(i)] + ".");
  deed->SetDateofdeedest("y");
  // The answer is false either way, since the texts are still blank; what matters is the
  // additional line about the flag.
  deed->Validate(&results);
  EXPECT_NE(results.IndexOf("'y' is not in the list of allowed Dateofdeedest values."), -1);
}

TEST_F(CemdeedModelsTest, DeedNumbersAreTextsComparedExactly) {
  TCemdeed list(nullptr);
  TCustomCemdeed* deed = list.Add();
  deed->SetDeedcemcode("A");
  deed->SetDeednbr("10");
  // The deed number is a text, so "10" and "010" are different deeds although they are equal as
  // numbers. Letter case in the cemetery code counts as well.
  EXPECT_EQ(list.FindItemPK("A", "10"), deed);
  EXPECT_EQ(list.FindItemPK("A", "010"), nullptr);
  EXPECT_EQ(list.FindItemPK("a", "10"), nullptr);
  // Deleting a key that is not there does nothing, and the deed "10" stays.
  list.DeletePK("A", "010");
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(CemdeedModelsTest, DatesKeepWholeDaysAndCloneCopiesTheIdAndStamp) {
  TCemdeed list(nullptr);
  TCustomCemdeed* a = list.Add();
  // A calendar date loses its time in the setter, so 14:30 becomes midnight; the last-edit stamp
  // below keeps it.
  a->SetDateofdeed(rtl::EncodeDateTime(2015, 3, 4, 14, 30, 0));
  EXPECT_EQ(a->GetDateofdeed(), rtl::EncodeDate(2015, 3, 4));
  a->SetLasteditdate(rtl::EncodeDateTime(2015, 3, 4, 14, 30, 0));
  EXPECT_EQ(a->GetLasteditdate(), rtl::EncodeDateTime(2015, 3, 4, 14, 30, 0));
  a->SetCemdeedId(17);
  TCemdeed other(nullptr);
  TCustomCemdeed* b = other.Add();
  // Copies between rows of different lists and takes the id and stamp along, so the copy is not a
  // new deed with an id of its own.
  b->Clone(a);
  EXPECT_EQ(b->GetCemdeedId(), 17);
  EXPECT_EQ(b->GetLasteditdate(), a->GetLasteditdate());
  EXPECT_TRUE(a->Equals(b));
  // The id alone is enough to make two otherwise equal rows differ.
  b->SetCemdeedId(18);
  EXPECT_FALSE(a->Equals(b));
}

TEST_F(CemdeedModelsTest, TheTableOffersItsForeignKeyFindersAndNamedFilters) {
  std::vector<std::string_view> fks;
  for (const ForeignKeyFinder& fk : kCemdeedTable.foreign_keys) fks.push_back(fk.name);
  EXPECT_EQ(fks, (std::vector<std::string_view>{"Salesagentcode", "Deedcemcode"}));
  // Checked before the filters are indexed, so a shorter table fails here and not with a read past
  // its end.
  ASSERT_EQ(kCemdeedTable.filters.size(), 2u);
  EXPECT_EQ(kCemdeedTable.filters[0].name, "FilterByCodeCertificateNbr");
  // %1 and %2 are filled in by the caller of the filter. Upper() is applied to the argument only,
  // so the search ignores case just as long as certificatenbr_upper holds upper-case text.
  EXPECT_EQ(kCemdeedTable.filters[0].sql_template,
            " select cemdeed.*    from cemdeed   where cemdeed.deedcemcode = %1     and "
            "cemdeed.certificatenbr_upper = Upper(%2) ");
  EXPECT_EQ(kCemdeedTable.filters[1].name, "CemDeedFilterByLastEditDate");
}

}  // namespace
}  // namespace cem
