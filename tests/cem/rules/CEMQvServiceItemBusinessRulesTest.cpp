// Service items and the services sold to contacts: the finders, the grave
// of a sold service, choosing a service by name, and the save rule.
#include "cem/rules/CEMQvServiceItemBusinessRules.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/QvContactServiceItemsStore.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/NullableFields.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

// Checks what the rules do to a sold service row when a service, a grave, a date or a flag is set,
// against a database seeded with one cemetery and two services. SetUp chooses the entry classes,
// runs the seed and then opens the store. The sold-service tests add a row to the store's cache
// through NewSold, set its properties and read back what the rules made of them. No test here
// saves, so the effects checked are those on rows in memory.
class CEMQvServiceItemBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    UseContactEntryClasses();
    // The two services differ where the rules branch: Burial costs 500, has a description and
    // needs a grave, while Flowers costs 25, has none and needs no grave. Their active flags
    // differ in case to cover both spellings.
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values"
        " ('OAK', 'Oak', 'Oak', 'Section', 'Lot');"
        "insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_DESCRIPTION,"
        " AMOUNT, ACTIVE_YN, GRAVE_ADDRESS_REQUIRED_YN) values"
        " (1, 'Burial', 'Opening and closing', 500, 'y', 'y');"
        "insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, AMOUNT, ACTIVE_YN,"
        " GRAVE_ADDRESS_REQUIRED_YN) values (2, 'Flowers', 25, 'Y', 'n');");
    OpenStore();
  }
  TQvContactServiceItem& NewSold() {
    // The cast is unchecked, so it holds only while the cache creates its rows as
    // TQvContactServiceItem.
    return *static_cast<TQvContactServiceItem*>(QvContactServiceItemsCache(Store())->Add());
  }
};

TEST_F(CEMQvServiceItemBusinessRulesTest, FindersTakeTrimmedNamesInAnyCase) {
  EXPECT_EQ(TQvServiceItem::FindByName(Store(), "  "), nullptr);
  TQvServiceItem* burial = TQvServiceItem::FindByName(Store(), "burial");
  ASSERT_NE(burial, nullptr);
  // Order matters: the lookup for "burial" has already brought the row in, so the padded name is
  // matched among loaded rows.
  ASSERT_NE(TQvServiceItem::FindByName(Store(), " BURIAL "), nullptr) << "trimmed in the cache";
  EXPECT_EQ(TQvServiceItem::FindByName(Store(), " BURIAL ")->GetQvServiceItemId(), 1);
  EXPECT_EQ(burial->GetQvServiceItemId(), 1);
  EXPECT_TRUE(burial->GetGraveAddressRequiredYnBool());
  EXPECT_EQ(TQvServiceItem::FindByPK(Store(), 2)->GetServiceName(), "Flowers");
  EXPECT_TRUE(TQvServiceItem::FindByPK(Store(), 2)->GetActiveYnBool()) << "'Y' counts as yes";
  EXPECT_EQ(TQvServiceItem::FindByName(Store(), "Wreath"), nullptr);
  EXPECT_EQ(TQvServiceItem::FindByPK(Store(), 9), nullptr);
}

TEST_F(CEMQvServiceItemBusinessRulesTest, ChoosingAServiceFillsOnlyAnEmptyPrice) {
  TQvContactServiceItem& sold = NewSold();
  // The setter looks the typed name up and takes the service's own spelling, so "burial" reads
  // back as "Burial". The price was still empty and becomes 500.
  sold.SetServiceName("burial");
  EXPECT_EQ(sold.GetQvServiceItemId(), 1);
  EXPECT_EQ(sold.GetAmount(), rtl::Currency(500.0));
  EXPECT_EQ(sold.GetServiceName(), "Burial");
  EXPECT_EQ(sold.GetServiceDesc(), "Opening and closing");

  sold.SetServiceName("Flowers");
  EXPECT_EQ(sold.GetQvServiceItemId(), 2);
  EXPECT_EQ(sold.GetAmount(), rtl::Currency(500.0)) << "an amount already there stays";

  sold.SetServiceName("Wreath");
  EXPECT_EQ(sold.GetQvServiceItemId(), 2) << "an unknown name changes nothing";
}

TEST_F(CEMQvServiceItemBusinessRulesTest, GraveSpaceIsEmptyWithoutARealGrave) {
  TQvContactServiceItem& sold = NewSold();
  // New rows may not hold nulls, so all five levels are set to null explicitly through member
  // pointers.
  for (auto set : {&TQvContactServiceItem::SetLevel1, &TQvContactServiceItem::SetLevel2,
                   &TQvContactServiceItem::SetLevel3, &TQvContactServiceItem::SetLevel4,
                   &TQvContactServiceItem::SetLevel5}) {
    (sold.*set)(NullString);
  }
  EXPECT_EQ(sold.GetGraveSpace(), "") << "no levels at all";
  sold.SetGraveSpace("Oak");
  EXPECT_EQ(sold.GetLevel1(), "Oak");
  EXPECT_EQ(sold.GetGraveSpace(), "") << "the cemetery with blank levels";
  // The number 12 is stored padded to thirteen digits and shown without its zeros, and the letter
  // comes back in upper case.
  sold.SetGraveSpace("Oak-a-12");
  EXPECT_EQ(sold.GetLevel3(), "0000000000012");
  EXPECT_EQ(sold.GetGraveSpace(), "Oak-A-12");
}

TEST_F(CEMQvServiceItemBusinessRulesTest, ValidationNeedsAServiceAndItsGrave) {
  TQvContactServiceItem& sold = NewSold();
  rtl::TStringList results;
  results.Add("left over");
  EXPECT_FALSE(sold.Validate(&results));
  ASSERT_EQ(results.Count(), 1) << "the list is emptied first";
  EXPECT_EQ(results[0], TQvContactServiceItem::kServiceNameMsg);

  // With a service chosen the first message gives way to the next check: Burial is flagged as
  // needing a grave and none is set.
  sold.SetServiceName("Burial");
  EXPECT_FALSE(sold.Validate(&results));
  ASSERT_EQ(results.Count(), 1);
  EXPECT_EQ(results[0], TQvContactServiceItem::kGraveLocationMsg);
  sold.SetGraveSpace("Oak-a-12");
  EXPECT_TRUE(sold.Validate(&results));

  // The cemetery alone reads as an empty grave space, so this pass can only come from the 'n' flag
  // on Flowers.
  sold.SetGraveSpace("Oak");
  sold.SetServiceName("Flowers");
  EXPECT_TRUE(sold.Validate(&results)) << "this service needs no grave";
}

TEST_F(CEMQvServiceItemBusinessRulesTest, DatesAndFlagsAsTexts) {
  TQvContactServiceItem& sold = NewSold();
  sold.SetUdd2Str("3/4/2001");
  EXPECT_EQ(sold.GetUdd2(), rtl::EncodeDate(2001, 3, 4));
  EXPECT_EQ(sold.GetUdd2Str(), "3/4/2001");
  // A text that is no date raises nothing; it replaces the earlier date with a blank.
  sold.SetUdd2Str("not a date");
  EXPECT_EQ(sold.GetUdd2Str(), "");
  sold.SetUdd4est("y");
  EXPECT_TRUE(sold.GetUdd4estBool()) << "any case";
  sold.SetUdd4estBool(true);
  EXPECT_EQ(sold.GetUdd4est(), "Y") << "written upper-case";
  // Setting true writes 'y' here but 'Y' for the flag above, so code comparing the raw texts must
  // allow for the case.
  sold.SetPaidYnBool(true);
  EXPECT_EQ(sold.GetPaidYn(), "y") << "written lower-case";
}

}  // namespace
}  // namespace cem
