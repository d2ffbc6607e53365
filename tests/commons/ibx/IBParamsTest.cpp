/*
 * Tests how named parameters are found in SQL text and how their values are held. ParseParams
 * turns the text into one with plain placeholders plus a name for each placeholder, and TIBParams
 * builds its parameters from such a list of names.
 */
#include "commons/ibx/IBParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/ibx/IBErrors.h"

namespace ibx {
namespace {

TEST(IBParamsTest, ParsesNamesOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    const char* text;
    std::vector<std::string> names;
  };
  // Unquoted names are folded to upper case, a quoted name keeps its case, and a bare question
  // mark gets an empty name. A name is listed once for each place it is used.
  const Case cases[] = {
      {"select * from t where a = :a and b = :B_2",
       "select * from t where a = ? and b = ?",
       {"A", "B_2"}},
      {"where a = :x or b = :X", "where a = ? or b = ?", {"X", "X"}},
      {"where s = ':x' and t = 'it''s :y'", "where s = ':x' and t = 'it''s :y'", {}},
      {"select \"col:x\" from t", "select \"col:x\" from t", {}},
      {"select 1 -- :x\n, :y from t", "select 1 -- :x\n, ? from t", {"Y"}},
      {"select /* :x */ :y from t", "select /* :x */ ? from t", {"Y"}},
      {"select q'{a :x '}' from t where a = :z", "select q'{a :x '}' from t where a = ?", {"Z"}},
      {"where a = :\"Mixed\" and b = ?", "where a = ? and b = ?", {"Mixed", ""}},
      {"select '12:30' from t", "select '12:30' from t", {}},
      {"a = :a$1", "a = ?", {"A$1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const ParsedSQL parsed = ParseParams(c.sql);
    EXPECT_EQ(parsed.text, c.text);
    EXPECT_EQ(parsed.names, c.names);
  }
}

TEST(IBParamsTest, RepeatedNameIsOneParameterBoundEverywhere) {
  TIBParams params;
  // Four placeholders make three parameters: 0 and 2 share A, 1 is B, and 3 is the unnamed one at
  // index 2.
  params.Rebuild({"A", "B", "A", ""});
  EXPECT_EQ(params.Count(), 3);
  params.ByName("a").SetAsInteger(5);
  EXPECT_EQ(params.AtPlaceholder(0).AsInteger(), 5);
  EXPECT_EQ(params.AtPlaceholder(2).AsInteger(), 5);
  EXPECT_TRUE(params.AtPlaceholder(1).IsNull());
  EXPECT_EQ(&params.AtPlaceholder(3), &params.Items(2));
  EXPECT_THROW(params.ByName("C"), EIBClientError);
  EXPECT_EQ(params.FindParam("c"), nullptr);
}

TEST(IBParamsTest, ClearMakesNull) {
  TIBParam param("X");
  param.SetAsString("text");
  EXPECT_FALSE(param.IsNull());
  param.Clear();
  EXPECT_TRUE(param.IsNull());
  // A null reads as an empty text or zero, so only IsNull tells it from a real value.
  EXPECT_EQ(param.AsString(), "");
  EXPECT_EQ(param.AsInteger(), 0);
}

}  // namespace
}  // namespace ibx
