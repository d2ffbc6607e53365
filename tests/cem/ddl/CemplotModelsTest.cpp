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

TEST_F(CemplotModelsTest, NewGraveHoldsTheTableDefaults) {
  const rtl::TDateTime before = rtl::Now();
  TCemplot list(nullptr);
  TCustomCemplot* grave = list.Add();
  EXPECT_EQ(grave->GetCode(), "");
  EXPECT_EQ(grave->GetLevel1(), "");
  EXPECT_EQ(grave->GetDeednbr(), "");
  for (const std::string& level :
       {grave->GetLevel2(), grave->GetLevel3(), grave->GetLevel4(), grave->GetLevel5()})
    EXPECT_EQ(level, "0000000000000");
  for (const std::int32_t number :
       {grave->GetOccidnbr(), grave->GetMapcode(), grave->GetStatuscode(), grave->GetSitetypecode(),
        grave->GetMemcompanycode(), grave->GetMemtypecode(), grave->GetPurchaseplancode(),
        grave->GetPerpetualcarecode(), grave->GetImgcode()})
    EXPECT_EQ(number, 0);
  for (const rtl::TDateTime date :
       {grave->GetDateofstatus(), grave->GetMemdateplaced(), grave->GetUdd1(), grave->GetUdd2(),
        grave->GetUdd3(), grave->GetUdd4()})
    EXPECT_EQ(date, -657434.0);
  for (const std::string& flag :
       {grave->GetDateofstatusest(), grave->GetRecordincomplete(), grave->GetMemdateplacedest(),
        grave->GetUdd1est(), grave->GetUdd2est(), grave->GetUdd3est(), grave->GetUdd4est()})
    EXPECT_EQ(flag, "N");
  EXPECT_EQ(grave->GetAttachmentsYn(), "n");
  EXPECT_EQ(grave->GetPlotId(), -2147483647);
  EXPECT_EQ(grave->GetLongitude(), std::string(1, '\0'));
  EXPECT_EQ(grave->GetLatitude(), NullString);
  EXPECT_GE(grave->GetLasteditdate(), before);
  EXPECT_LE(grave->GetLasteditdate(), rtl::Now());
  EXPECT_EQ(grave->GetLastedituser(), "SYSDBA");
  EXPECT_EQ(grave->GetSqft().Raw(), 0);
  EXPECT_EQ(kCemplotTable.ColumnCount(), 69);
}

TEST_F(CemplotModelsTest, ValidateOfANewGraveGives33LinesInColumnOrder) {
  TCemplot list(nullptr);
  TCustomCemplot* grave = list.Add();
  rtl::TStringList results;
  EXPECT_FALSE(grave->Validate(&results));
  const std::vector<std::string> blank = {"Code",
                                          "Deednbr",
                                          "Memplacedby",
                                          "Memmanufacturer",
                                          "Memmaterial",
                                          "Meminscription",
                                          "Uda1",
                                          "Uda2",
                                          "Uda3",
                                          "Uda4",
                                          "Udn1",
                                          "Udn2",
                                          "Udn3",
                                          "Udn4",
                                          "Level1",
                                          "CertificatenbrDn",
                                          "Careplannotes",
                                          "CertificatenbrUpperDn",
                                          "MemmanufacturerUpper",
                                          "MemmaterialUpper",
                                          "StatusnameDn",
                                          "StatusnameUpperDn",
                                          "MaptitleDn",
                                          "SitetypenameDn",
                                          "SitetypenameUpperDn",
                                          "OwnernamesDn",
                                          "OwnernamesUpperDn",
                                          "OccnamesDn",
                                          "OccnamesUpperDn",
                                          "Longitude",
                                          "Latitude",
                                          "ReservedNamesDn",
                                          "ReservedNamesUpperDn"};
  ASSERT_EQ(results.Count(), 33);
  EXPECT_EQ(results[0], "Code may not be blank. Please enter a Code.");
  for (int i = 0; i < results.Count(); ++i)
    EXPECT_EQ(results[i], blank[static_cast<size_t>(i)] + " may not be blank. Please enter a " +
                              blank[static_cast<size_t>(i)] + ".");

  // Filled with non-blank texts, the grave is valid; the flags are case-sensitive.
  for (const std::string& property : blank) {
    const int index = kCemplotTable.IndexOf(property);
    ASSERT_GE(index, 0) << property;
    kCemplotTable.columns[static_cast<size_t>(index)].set(
        *grave, ColumnValue(std::in_place_type<std::string>, "x"));
  }
  EXPECT_TRUE(grave->Validate(&results));
  EXPECT_EQ(results.Count(), 0);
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
  first->SetCode("A");
  TCustomCemplot* second = list.Add();
  second->SetLevel1("S");
  second->SetLevel2("A12");
  second->SetCode("B");
  EXPECT_EQ(list.FindItemPK("S", "A12", "0000000000000", "0000000000000", "0000000000000"), first)
      << "the cemetery code is no part of the key; the lower index wins";
  EXPECT_EQ(list.FindItemPK("S", "a12", "0000000000000", "0000000000000", "0000000000000"), lower);
  EXPECT_EQ(list.FindItemPK("S", "A12", "0000000000000", "0000000000000", "0"), nullptr);
  std::vector<std::string_view> key;
  for (const int index : kCemplotTable.key)
    key.push_back(kCemplotTable.columns[static_cast<size_t>(index)].name);
  EXPECT_EQ(key, (std::vector<std::string_view>{"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4", "LEVEL5"}));
}

TEST_F(CemplotModelsTest, DatesKeepWholeDaysAndEqualsSeesTheSmallestAmount) {
  TCemplot list(nullptr);
  TCustomCemplot* a = list.Add();
  a->SetDateofstatus(rtl::EncodeDateTime(2014, 3, 12, 18, 30, 0));
  EXPECT_EQ(a->GetDateofstatus(), rtl::EncodeDate(2014, 3, 12));
  a->SetLasteditdate(rtl::EncodeDateTime(2014, 3, 12, 18, 30, 0));
  EXPECT_EQ(a->GetLasteditdate(), rtl::EncodeDateTime(2014, 3, 12, 18, 30, 0));
  TCustomCemplot* b = list.Add();
  b->Clone(a);
  EXPECT_TRUE(a->Equals(b));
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
  EXPECT_EQ(kCemplotTable.filters[1].sql_template,
            " select cemplot.*    from cemplot   where cemplot.lasteditdate >= %1 ");
}

}  // namespace
}  // namespace cem
