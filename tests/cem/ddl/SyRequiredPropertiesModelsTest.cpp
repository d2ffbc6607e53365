// The required-field rule tables SY_REQUIRED_OBJECT_NAMES and
// SY_REQUIRED_PROPERTIES on a fresh database: the seeded record kinds, the
// object-name key carried into its rules, Validate of the choices, the rule
// cache's first page and the upper-case property name the database keeps.
#include "cem/ddl/SyRequiredPropertiesModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/SyRequiredObjectNamesModels.h"
#include "cem/ddl/SyRequiredObjectNamesStore.h"
#include "cem/ddl/SyRequiredPropertiesStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableSql.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using SyRequiredPropertiesModelsTest = TracingStoreTest;

TEST(SyRequiredPropertiesSqlTest, RuleCachePageOrdersByTheCallersTextThenByKey) {
  // 2147483647 is the largest signed 32-bit number, which in effect asks for the whole table. A
  // first page has no edge, so no where line is built.
  const PageRequest request{
      PageKind::kFirst, false, 2147483647, "", "Object_ID, Property_Name_Upper", {}};
  // The key is appended after the caller's order, so rows that tie on both named columns still
  // come in a fixed order.
  EXPECT_EQ(TableSql::Page(kSyRequiredPropertiesTable, request),
            (std::vector<std::string>{"       select first 2147483647 *",
                                      "         from SY_REQUIRED_PROPERTIES", "        order by ",
                                      "        Object_ID, Property_Name_Upper",
                                      "        , SY_REQUIRED_PROPERTIES.PROPERTY_ID  "}));
}

TEST_F(SyRequiredPropertiesModelsTest, DatabaseComesWithTheThreeRecordKinds) {
  TStorage& store = OpenStore();
  // With an empty order text the page is ordered by the key alone, so the names can be compared
  // without sorting them first.
  TSyRequiredObjectNames* kinds = TSyRequiredObjectNames_ByCreateFirstPage(store, 10, "", "");
  Lines names;
  for (int i = 0; i < kinds->Count(); ++i) {
    names.push_back(std::to_string(kinds->GetItem(i)->GetObjectId()) + " " +
                    kinds->GetItem(i)->GetObjectName());
  }
  EXPECT_EQ(names, (Lines{"1 Grave", "2 Contact", "3 Occupant"}));
}

TEST_F(SyRequiredPropertiesModelsTest, NewObjectNameKeyIsCarriedIntoItsRules) {
  TStorage& store = OpenStore();
  // This extra row moves the next temporary key to -2. With a single new kind, a rule that was
  // wrongly given the first new key would go unnoticed.
  SyRequiredObjectNamesCache(store)->Add();  // -1, left without rules
  TCustomSyRequiredObjectName* kind = SyRequiredObjectNamesCache(store)->Add();
  kind->SetObjectName("Deed");
  kind->SetObjectAlias("Deed");
  ASSERT_EQ(kind->GetObjectId(), -2);
  TCustomSyRequiredProperty* rule = SyRequiredPropertiesCache(store)->Add();
  // The rule refers to its kind by the temporary key. The save gives the kinds 4 (for -1) and 5
  // (for -2) and must put 5 into the rule before inserting it.
  rule->SetObjectId(-2);
  rule->SetPropertyName("Deednbr");
  rule->SetRequiredChoice("y");
  // The rule has no alias and the first kind has no name, yet both are written: the save does not
  // depend on Validate having passed.
  store.ApplyUpdates();

  // The seeded kinds hold 1 to 3: new kinds continue after them.
  EXPECT_EQ(Committed("select OBJECT_ID from SY_REQUIRED_OBJECT_NAMES order by 1"),
            (Lines{"1", "2", "3", "4", "5"}));
  // The upper-case name was not set on the rule. The stored DEEDNBR is derived from Deednbr on the
  // way into the table.
  EXPECT_EQ(Committed("select PROPERTY_ID || ' ' || OBJECT_ID || ' ' || PROPERTY_NAME_UPPER "
                      "from SY_REQUIRED_PROPERTIES"),
            Lines{"1 5 DEEDNBR"});
}

TEST_F(SyRequiredPropertiesModelsTest, ValidateWantsTheChoicesInSmallLetters) {
  TStorage& store = OpenStore();
  TCustomSyRequiredProperty* rule = SyRequiredPropertiesCache(store)->Add();
  EXPECT_EQ(rule->GetRequiredChoice(), "n");
  EXPECT_EQ(rule->GetUserCanChangeYn(), "n");
  EXPECT_EQ(rule->GetValForRestoreDefaults(), "n");
  // The three choices start as "n", which is an allowed value, so a new rule is reported for its
  // four blank texts alone.
  EXPECT_EQ(ValidateLines(*rule),
            (Lines{"PropertyName may not be blank. Please enter a PropertyName.",
                   "PropertyAlias may not be blank. Please enter a PropertyAlias.",
                   "SecondaryPropertyName may not be blank. Please enter a SecondaryPropertyName.",
                   "PropertyNameUpper may not be blank. Please enter a PropertyNameUpper."}));
  rule->SetPropertyName("Lastname");
  rule->SetPropertyAlias("Last name");
  rule->SetSecondaryPropertyName("-");
  // Validate looks at the row in memory, where nothing fills the upper-case name from the property
  // name. It has to be set here even though a stored row gets it by itself.
  rule->SetPropertyNameUpper("LASTNAME");
  rule->SetRequiredChoice("a");
  EXPECT_EQ(ValidateLines(*rule), Lines{});
  // "a" passed a moment ago and "A" does not, so the letters are compared exactly. The same holds
  // for the "Y" set next.
  rule->SetRequiredChoice("A");
  rule->SetUserCanChangeYn("Y");
  EXPECT_EQ(ValidateLines(*rule),
            (Lines{"'A' is not in the list of allowed RequiredChoice values.",
                   "'Y' is not in the list of allowed UserCanChangeYn values."}));
}

TEST_F(SyRequiredPropertiesModelsTest, RuleOfAKindIsFoundByItsUpperCaseNameOnlyWhenUnique) {
  // The inserts leave PROPERTY_NAME_UPPER out. City and CITY under object 3 both end up with CITY
  // there, which makes the duplicate that the test needs.
  Database().RunSql(
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME, "
      "PROPERTY_ALIAS, SECONDARY_PROPERTY_NAME, REQUIRED_CHOICE, USER_CAN_CHANGE_YN, "
      "VAL_FOR_RESTORE_DEFAULTS, VIEW_NUMBER) values (1, 2, 'Lastname', 'Last name', '', 'y', "
      "'y', 'y', 1);"
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME, "
      "PROPERTY_ALIAS, SECONDARY_PROPERTY_NAME, REQUIRED_CHOICE, USER_CAN_CHANGE_YN, "
      "VAL_FOR_RESTORE_DEFAULTS, VIEW_NUMBER) values (2, 3, 'City', 'City', '', 'a', 'y', 'a', 2);"
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME, "
      "PROPERTY_ALIAS, SECONDARY_PROPERTY_NAME, REQUIRED_CHOICE, USER_CAN_CHANGE_YN, "
      "VAL_FOR_RESTORE_DEFAULTS, VIEW_NUMBER) values (3, 3, 'CITY', 'City', '', 'y', 'y', 'y', "
      "2);");
  TStorage& store = OpenStore();
  TSyRequiredProperties* unique =
      TSyRequiredProperties_ByCreateFirstPage(store, 2147483647,
                                              "Object_ID = 2 and Property_Name_Upper = "
                                              "'LASTNAME'",
                                              "");
  ASSERT_EQ(unique->Count(), 1);
  EXPECT_EQ(unique->GetItem(0)->GetPropertyNameUpper(), "LASTNAME");
  // The finder returns both rows and does not pick one. Code that wants the single rule of a name
  // has to check that the count is 1.
  EXPECT_EQ(TSyRequiredProperties_ByCreateFirstPage(
                store, 2147483647, "Object_ID = 3 and Property_Name_Upper = 'CITY'", "")
                ->Count(),
            2);
  TSyRequiredProperties* all = TSyRequiredProperties_ByCreateFirstPage(
      store, 2147483647, "", "Object_ID, Property_Name_Upper");
  ASSERT_EQ(all->Count(), 3);
  // Object 2 comes first, with rule 1, although LASTNAME sorts after CITY. Rules 2 and 3 then tie
  // on object 3 and CITY, and the lower key puts rule 2 at index 1.
  EXPECT_EQ(all->GetItem(1)->GetPropertyId(), 2) << "ties on the upper-case name go by key";
}

}  // namespace
}  // namespace cem
