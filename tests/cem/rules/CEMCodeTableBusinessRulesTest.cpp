// The code-table classes: their description texts, the plan price, the
// finders (working cache first), the note-category defaults and the
// user-defined field catalogue.
#include "cem/rules/CEMCodeTableBusinessRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cem/ddl/CemsbrchStore.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

class CEMCodeTableBusinessRulesTest : public UserOnlyStoreTest {};

TEST_F(CEMCodeTableBusinessRulesTest, DescriptionTextsStoreNotApplicableForEmpty) {
  TCemsbrch branches{nullptr, TCEMSBrh::StaticClassInfo()};
  TCemmtype types{nullptr, TCEMmtyp::StaticClassInfo()};
  TQvServiceEras eras{nullptr, TCEMServiceEra::StaticClassInfo()};
  TCempcare cares{nullptr, TCEMcare::StaticClassInfo()};
  auto& branch = *static_cast<TCEMSBrh*>(branches.Add());
  auto& type = *static_cast<TCEMmtyp*>(types.Add());
  auto& era = *static_cast<TCEMServiceEra*>(eras.Add());
  auto& care = *static_cast<TCEMcare*>(cares.Add());
  // One row of the table: set and get go through the text property, while column reads the stored
  // value, so that the stored form and the shown form can be told apart.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> set;
    std::function<std::string()> get, column;
  };
  // The lambdas capture the four rows by reference, so the table may not outlive the rows or the
  // lists they were added to.
  const Case kCases[] = {
      {"branch", [&](const std::string& v) { branch.SetServiceBranchDescriptionStr(v); },
       [&] { return branch.GetServiceBranchDescriptionStr(); },
       [&] { return branch.GetServicebranchdescription(); }},
      {"memorial type", [&](const std::string& v) { type.SetMemtypedescStr(v); },
       [&] { return type.GetMemtypedescStr(); }, [&] { return type.GetMemtypedesc(); }},
      {"era", [&](const std::string& v) { era.SetDescriptionStr(v); },
       [&] { return era.GetDescriptionStr(); }, [&] { return era.GetDescription(); }},
      {"care", [&](const std::string& v) { care.SetPerpetualcaredescriptionStr(v); },
       [&] { return care.GetPerpetualcaredescriptionStr(); },
       [&] { return care.GetPerpetualcaredescription(); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both sides are checked because they differ: "" goes into the column as "n/a", and the text
    // getter turns "n/a" back into "". Other text passes through unchanged.
    c.set("");
    EXPECT_EQ(c.column(), "n/a");
    EXPECT_EQ(c.get(), "");
    c.set("Navy");
    EXPECT_EQ(c.get(), "Navy");
  }
}

TEST_F(CEMCodeTableBusinessRulesTest, PlanPriceReadsAsCurrencyAndAcceptsLooseText) {
  TCempplan plans{nullptr, TCEMPlan::StaticClassInfo()};
  auto& plan = *static_cast<TCEMPlan*>(plans.Add());
  // Parentheses make the amount negative, and the dollar sign and thousands comma are ignored, so
  // "($1,234.50)" is stored as -1234.5.
  plan.SetPurchaseplanpriceStr("($1,234.50)");
  EXPECT_EQ(plan.GetPurchaseplanprice(), rtl::Currency::FromDouble(-1234.5));
  // Text without a number stores zero instead of throwing, which also replaces the earlier
  // -1234.5.
  plan.SetPurchaseplanpriceStr("free");
  EXPECT_EQ(plan.GetPurchaseplanprice(), rtl::Currency());
  plan.SetPurchaseplanprice(rtl::Currency(25));
  EXPECT_EQ(plan.GetPurchaseplanpriceStr(), "$25.00");
}

TEST_F(CEMCodeTableBusinessRulesTest, MemorialCompanyAddressForms) {
  TCemmemco companies{nullptr, TCEMmemc::StaticClassInfo()};
  auto& company = *static_cast<TCEMmemc*>(companies.Add());
  // The name is stored as "n/a" like the description texts above, but its text getter does not
  // turn it back into "".
  company.SetNameStr("");
  EXPECT_EQ(company.GetName(), "n/a");
  EXPECT_EQ(company.GetNameStr(), "n/a") << "the name reads unchanged";
  // An empty state leaves no gap and the trailing dash of the zip code goes: "Salem", "" and
  // "97301-" give "Salem, 97301".
  company.SetCityStr("Salem");
  company.SetStateprovStr("");
  company.SetZipcode("97301-");
  EXPECT_EQ(company.GetCitySTZip(), "Salem, 97301");
}

TEST_F(CEMCodeTableBusinessRulesTest, NoteCategoryDefaultFlagReadsYesInAnyCase) {
  TQvNoteCategories categories{nullptr, TQvNoteCategory::StaticClassInfo()};
  auto& category = *static_cast<TQvNoteCategory*>(categories.Add());
  // Reading accepts mixed case, while the boolean setter below writes a lower-case "n".
  category.SetDefaultNoteCategoryYn("yEs");
  EXPECT_EQ(category.GetDefaultNoteCatYEsNo(), "Yes");
  category.SetDefaultNoteCategoryYnBool(false);
  EXPECT_EQ(category.GetDefaultNoteCategoryYn(), "n");
  EXPECT_EQ(category.GetDefaultNoteCatYEsNo(), "No");
}

class CEMCodeTableBusinessRulesStoreTest : public RulesStoreTest {};

TEST_F(CEMCodeTableBusinessRulesStoreTest, FindersReadByKeyWhenNotCached) {
  // The rows are inserted by SQL before the store opens, so no finder has cached them yet and each
  // first lookup has to read the database.
  Database().RunSql(
      "insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE, DESCRIPTION, SERVICE_ERA_CODE_UPPER)"
      " values ('WWII', 'World War II', 'WWII');"
      "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER,"
      " DEFAULT_NOTE_CATEGORY_YN) values (3, 'General', 'General notes', 'GENERAL', 'y');");
  OpenStore();
  TCEMServiceEra* era = TCEMServiceEra::FindByCode("WWII");
  ASSERT_NE(era, nullptr);
  EXPECT_EQ(era->GetDescriptionStr(), "World War II");
  EXPECT_EQ(TCEMServiceEra::FindByCode("Korea"), nullptr);
  // The result is dereferenced without a check, so this line needs a plan with code 0 in the test
  // database; the inserts above do not supply one.
  EXPECT_EQ(TCEMPlan::FindByPK(Store(), 0)->GetPurchaseplancode(), 0);

  // A blank name finds nothing. The next lookup shows that "general" finds the category whose CODE
  // is "General".
  EXPECT_EQ(TQvNoteCategory::FindByName(Store(), "  "), nullptr);
  ASSERT_NE(TQvNoteCategory::FindByName(Store(), "general"), nullptr);
  // Both default finders pick the category flagged 'y' in DEFAULT_NOTE_CATEGORY_YN, here number 3.
  EXPECT_EQ(TQvNoteCategory::DefaultCategoryID(Store()), 3);
  EXPECT_EQ(TQvNoteCategory::DefaultCategoryCode(Store()), "General");
}

TEST_F(CEMCodeTableBusinessRulesStoreTest,
       FieldCatalogueMatchesTheTableExactlyAndTheFieldInAnyCase) {
  // Two tables share the field name HUE, so a match on the field alone could return "Tree" where
  // "Hobby" is expected.
  Database().RunSql(
      "insert into SYSFIELD (TABLENAME, FIELDNAME, FIELDALIAS) values ('GARDEN', 'HUE', 'Hobby');"
      "insert into SYSFIELD (TABLENAME, FIELDNAME, FIELDALIAS) values ('PATH', 'HUE', 'Tree');");
  OpenStore();
  TSysFld* hobby = TSysFld::FindByTableandField(Store(), "GARDEN", "HUE");
  ASSERT_NE(hobby, nullptr);
  EXPECT_EQ(hobby->GetFieldalias(), "Hobby");
  // The upper-case lookup above has to come first: it brings the row into the cache, where "hue"
  // can then match it.
  TSysFld* cached = TSysFld::FindByTableandField(Store(), "GARDEN", "hue");
  ASSERT_NE(cached, nullptr) << "now in the working cache, where the field matches in any case";
  EXPECT_EQ(cached->GetFieldalias(), "Hobby");
  // The row for GARDEN is cached by now, yet the lower-case table name still misses it, so the
  // looser comparison covers the field name alone.
  EXPECT_EQ(TSysFld::FindByTableandField(Store(), "garden", "HUE"), nullptr);
}

TEST_F(CEMCodeTableBusinessRulesStoreTest, NewCodeRowRoundTripsThroughTheStore) {
  TStorage& store = OpenStore();
  auto* branch = static_cast<TCEMSBrh*>(CemsbrchCache(store)->Add());
  branch->SetServicebranchcode(5);
  branch->SetServicebranchname("Navy");
  branch->SetServiceBranchDescriptionStr("");
  // Done after the texts this test cares about are set and before Validate, which is expected to
  // pass on the completed row.
  FillBlankTexts(*branch);
  rtl::TStringList errors;
  EXPECT_TRUE(branch->Validate(&errors)) << errors.Text();
  SaveAndForget();
  // The row is looked up afresh by its code instead of being read through branch, so the values
  // checked here have been through the save.
  TCEMSBrh* read = TCEMSBrh::FindByCode(5);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetServicebranchname(), "Navy");
  EXPECT_EQ(read->GetServicebranchdescription(), "n/a");
}

}  // namespace
}  // namespace cem
