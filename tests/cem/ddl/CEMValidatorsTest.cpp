/*
 * Pins how the domain validators answer: each gets a value, a property name, a result list and the
 * model the value belongs to, and returns whether the value passes. The tests cover three kinds:
 * texts that may not be blank, values from a fixed list, and validators that let even sentinels
 * through. A call first empties the list it is given, and a rejection then adds a single message
 * with the model as its object. The list and the model may be null, which leaves the answer
 * unchanged.
 */
#include "cem/ddl/CEMValidators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace cem {
namespace {

// A stand-in for the model being validated: validators only keep its address.
zin::TCustomModel* FakeModel() {
  // Static, so that every call returns the same address and the Objects(0) comparisons hold. It is
  // an int and not a model, so nothing may ever be read through the pointer.
  static int storage = 0;
  return reinterpret_cast<zin::TCustomModel*>(&storage);
}

TEST(CEMValidatorsTest, NotBlankRejectsBlankTextWithOneMessageNamingTheProperty) {
  // Tabs and line ends count as blank just as spaces do, and so does a text of no length.
  for (const std::string& value :
       {std::string("   "), std::string(), NullString, std::string("\t\r\n")}) {
    SCOPED_TRACE(static_cast<int>(value.size()));
    // A new list for each value, so the single message counted below comes from this value's call.
    rtl::TStringList results;
    EXPECT_FALSE(ValidateVx4Alpha10Domain(value, "Ctrlcemcode", &results, FakeModel()));
    ASSERT_EQ(results.Count(), 1);
    EXPECT_EQ(results[0], "Ctrlcemcode may not be blank. Please enter a Ctrlcemcode.");
    EXPECT_EQ(results.Objects(0), FakeModel());
  }
}

TEST(CEMValidatorsTest, NotBlankAcceptsTextWithBlanksAroundIt) {
  rtl::TStringList results;
  // Only a text with nothing but blanks fails; here the "a" is enough, and the blanks around it do
  // no harm.
  EXPECT_TRUE(ValidateQvAllNamesDomain(" a ", "Occlname", &results, FakeModel()));
  EXPECT_EQ(results.Count(), 0);
}

TEST(CEMValidatorsTest, EveryValidatorClearsTheListFirstAlsoWhenTheValueIsValid) {
  // Two old lines, so that a count of 0 after a successful call proves the list was emptied and
  // not merely left alone.
  rtl::TStringList results{"stale line", "another"};
  EXPECT_TRUE(ValidateVx4Alpha01Domain("M", "Sex", &results, nullptr));
  EXPECT_EQ(results.Count(), 0);

  results.Add("stale line");
  EXPECT_TRUE(ValidateVx4LogicalDomain("Y", "Isactive", &results, nullptr));
  EXPECT_EQ(results.Count(), 0);

  results.Add("stale line");
  EXPECT_TRUE(ValidateIntegerValue(NullInteger, "Burialtypecode", &results, nullptr));
  EXPECT_EQ(results.Count(), 0);

  results.Add("stale line");
  // The old line goes and one message comes, hence a count of 1; a validator that only appended
  // would leave 2.
  EXPECT_FALSE(ValidateSyEvtTypeDomain("X", "EntryType", &results, nullptr));
  EXPECT_EQ(results.Count(), 1);
}

TEST(CEMValidatorsTest, AnswerIsTheSameWithoutAList) {
  EXPECT_FALSE(ValidateVx4Alpha10Domain("  ", "Code", nullptr, nullptr));
  EXPECT_TRUE(ValidateVx4Alpha10Domain("A", "Code", nullptr, nullptr));
  EXPECT_FALSE(ValidateVx4LogicalDomain("x", "Isactive", nullptr, nullptr));
  EXPECT_TRUE(ValidateVx4LogicalDomain("N", "Isactive", nullptr, nullptr));
}

TEST(CEMValidatorsTest, AllowedValuesRejectionNamesTheValueAndTheProperty) {
  rtl::TStringList results;
  EXPECT_FALSE(ValidateVx4LogicalDomain("x", "Isactive", &results, FakeModel()));
  ASSERT_EQ(results.Count(), 1);
  // The message quotes the value as it was passed in, so a user sees exactly which text was
  // refused.
  EXPECT_EQ(results[0], "'x' is not in the list of allowed Isactive values.");
  EXPECT_EQ(results.Objects(0), FakeModel());
}

TEST(CEMValidatorsTest, AllowedValuesCompareExactlyAndCaseSensitively) {
  using Validator =
      bool (*)(const std::string&, std::string_view, rtl::TStringList*, zin::TCustomModel*);
  // One row per validator. All of them share one signature, which lets a plain function pointer
  // stand in the table and a single loop run them.
  struct Case {
    const char* name;
    Validator validate;
    std::vector<std::string> accepted;
    std::vector<std::string> rejected;
  };
  // The letter case belongs to the domain: "Y" passes Vx4Logical but fails SyAllYn, which wants
  // "y". There is no trimming and no matching of a part either, as " Y", "YES" and "IW" show.
  const Case cases[] = {
      {"Vx4Logical", ValidateVx4LogicalDomain, {"N", "Y"}, {"y", "n", "", "YES", " Y"}},
      {"SyAllYn", ValidateSyAllYnDomain, {"y", "n"}, {"Y", "N"}},
      {"SyAllYnDefY", ValidateSyAllYnDefYDomain, {"y", "n"}, {"Y"}},
      {"SyEvtType", ValidateSyEvtTypeDomain, {"I", "W", "E", "C"}, {"i", "X", "IW"}},
      {"QvGraveSearchBy", ValidateQvGraveSearchByDomain, {"O", "C"}, {"o", "c"}},
      {"QvIntermentuse", ValidateQvIntermentuseDomain, {"g", "c"}, {"G", "C"}},
      {"QvRolesWorkspaceType",
       ValidateQvRolesWorkspaceTypeDomain,
       {"o", "a", "s", "u"},
       {"O", "x"}},
      {"SyCharcase", ValidateSyCharcaseDomain, {"n", "u", "p"}, {"N", "l"}},
      {"SyCopymode", ValidateSyCopymodeDomain, {"C", "M", "L"}, {"c", "X"}},
      {"SyExcActionCode", ValidateSyExcActionCodeDomain, {"N", "I", "U", "D"}, {"n", "X"}},
      {"SyRequiredChoice", ValidateSyRequiredChoiceDomain, {"n", "y", "a"}, {"A", "Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& value : c.accepted) {
      SCOPED_TRACE("accepted " + value);
      EXPECT_TRUE(c.validate(value, "Prop", nullptr, nullptr));
    }
    for (const std::string& value : c.rejected) {
      SCOPED_TRACE("rejected " + value);
      EXPECT_FALSE(c.validate(value, "Prop", nullptr, nullptr));
    }
  }
}

TEST(CEMValidatorsTest, AcceptAllValidatorsAcceptSentinelsZeroAndNegativeValues) {
  // The stale line must be gone at the end, and none of these calls may leave a message of its
  // own.
  rtl::TStringList results{"stale"};
  EXPECT_TRUE(ValidateIdValue(NullInteger, "OccupantId", &results, nullptr));
  EXPECT_TRUE(ValidateReferenceIdValue(0, "PlotId", &results, nullptr));
  EXPECT_TRUE(ValidateSmallIntValue(-1, "Fieldscale", &results, nullptr));
  // Lies below -2147483648, the smallest 32-bit integer, so this id needs a 64-bit parameter.
  EXPECT_TRUE(ValidateEvtEntryIdValue(-9000000000LL, "EntryId", &results, nullptr));
  EXPECT_TRUE(ValidateDateValue(NullDateTime, "Dateestablished", &results, nullptr));
  EXPECT_TRUE(ValidateLastEditDateValue(0.0, "Lasteditdate", &results, nullptr));
  EXPECT_TRUE(ValidateMoneyValue(rtl::Currency(-5), "OpeningCost", &results, nullptr));
  EXPECT_EQ(results.Count(), 0);
}

}  // namespace
}  // namespace cem
