/*
 * Checks the small containers of the utility unit: duplicate detection for codes, a list of
 * integers, a list of named values and a holder around a string list. The tests share no objects,
 * so they can run in any order. Within a test, though, the later expectations depend on what the
 * earlier calls left behind.
 */
#include "commons/utils/ZinClasses.h"

#include <gtest/gtest.h>

#include "commons/utils/ZinStringHolder.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

TEST(ZinClassesTest, CodeMapperFindsDuplicatesWithoutRegardToCase) {
  TCodeMapper mapper;
  // The check also records the code: this call answers false and remembers "abc", so the next one
  // finds it, and WasDuplicate later returns this first spelling.
  EXPECT_FALSE(mapper.CheckForDuplicate("abc"));
  EXPECT_TRUE(mapper.CheckForDuplicate("ABC"));
  mapper.AddCode("Xyz");
  mapper.AddCode("XYZ");  // ignored
  std::string original;
  EXPECT_TRUE(mapper.WasDuplicate("Abc", original));
  EXPECT_EQ(original, "abc");
  EXPECT_TRUE(mapper.WasDuplicate("xyz", original));
  EXPECT_EQ(original, "Xyz");
  EXPECT_FALSE(mapper.WasDuplicate("none", original));
}

TEST(ZinClassesTest, IntegerListOperations) {
  TIntegerList list;
  for (int value : {5, -3, 7, -3}) list.Add(value);
  EXPECT_EQ(list.IndexOf(-3), 1);
  // Remove answers with the index the value had and takes out the first match, so 5, 7, -3 remain.
  EXPECT_EQ(list.Remove(-3), 1);
  EXPECT_EQ(list.Remove(42), -1);
  EXPECT_EQ(list.Extract(7), 7);
  EXPECT_EQ(list.Extract(42), 0);
  list.Insert(0, 9);
  EXPECT_EQ(list.Last(), -3);
  list.Sort([](std::int32_t a, std::int32_t b) { return a < b ? -1 : a > b ? 1 : 0; });
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0), -3);
  EXPECT_EQ(list.Items(2), 9);
  try {
    list.Items(3);
    FAIL();
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
  list.Clear();
  EXPECT_THROW(list.Last(), rtl::EListError);
  EXPECT_EQ(TInteger(12).Value(), 12);
}

TEST(ZinClassesTest, NamedVariantsStayAtTheirIndexes) {
  TNamedVariantList list;
  list.AddVariant("Name", std::string("Smith"));
  list.AddVariant("Age", std::int64_t{42});
  EXPECT_EQ(list.Variants(0), rtl::Variant("Smith"));
  EXPECT_EQ(list.Variants(1), rtl::Variant(std::int64_t{42}));
  list.Delete(0);  // the values do not move with the lines
  EXPECT_EQ(list.Variants(0), rtl::Variant("Smith"));
  list.Add("Plain");
  EXPECT_EQ(list.Variants(1), rtl::Variant(std::int64_t{42}));
  try {
    list.Variants(2);
    FAIL();
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.SetVariants(-1, 1.5), rtl::EListError);
  // Two lines are already present, so n0 lands at index 2 and n24 at 26.
  for (int i = 0; i < 25; ++i) list.AddVariant("n" + std::to_string(i), std::int64_t{i});
  EXPECT_EQ(list.Variants(26).AsInteger(), 24);
}

TEST(ZinClassesTest, StringHolderOwnsACopy) {
  TZinStringHolder holder;
  rtl::TStringList source{"b=2", "a=1"};
  holder.SetStrings(source);
  source.Clear();
  holder.SetSorted(true);
  EXPECT_EQ(holder.Strings().ToVector(), (std::vector<std::string>{"a=1", "b=2"}));
  holder.SetDuplicates(rtl::TDuplicates::dupIgnore);
  holder.Strings().Add("a=1");
  EXPECT_EQ(holder.Strings().Count(), 2);
  EXPECT_EQ(holder.Strings().Values("b"), "2");
}

}  // namespace
}  // namespace zin
