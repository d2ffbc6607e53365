/*
 * Fixes how Variant tells its kinds apart, turns into text and numbers, refuses conversions and
 * compares. Conversions go through the As methods, which raise EVariantError when a value has no
 * such form; VariantErrorOf turns that into text so the exact message can be compared. Empty and
 * Null are distinct states and convert differently. The expected texts rely on the default format
 * settings, such as month before day and a point as decimal separator.
 */
#include "rtl/Variant.h"

#include <gtest/gtest.h>

#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace rtl {
namespace {

// An exception of another type passes through and fails the test. The fixed answer for a call that
// raises nothing matches none of the expected messages, so a missing error shows up as well.
template <typename F>
std::string VariantErrorOf(F call) {
  try {
    call();
  } catch (const EVariantError& e) {
    return e.Message();
  }
  return "(no error)";
}

TEST(VariantTest, EmptyAndNullAreTold) {
  const Variant fresh;
  EXPECT_TRUE(VarIsEmpty(fresh));
  EXPECT_FALSE(VarIsNull(fresh));
  EXPECT_TRUE(VarIsNull(Null));
  EXPECT_FALSE(VarIsEmpty(Null));
  // VarToStr accepts Null and gives empty text, whereas AsString on the same value raises, as
  // tested further down.
  EXPECT_EQ(VarToStr(Null), "");
  EXPECT_EQ(VarToStr(fresh), "");
  EXPECT_EQ(fresh.AsInteger(), 0);
  // A string of blanks counts as clear, but the number 0 is a real value and does not.
  EXPECT_TRUE(VarIsClear(Variant(" ")));
  EXPECT_FALSE(VarIsClear(Variant(0)));
}

TEST(VariantTest, TextForms) {
  struct Case {
    Variant value;
    std::string text;
  };
  // Currency holds its value in ten-thousandths, so the raw 125000 is 12.5. A date and time whose
  // time part is zero prints the date alone.
  const Case cases[] = {
      {Variant(true), "True"},
      {Variant(-42), "-42"},
      {Variant(std::int64_t{9223372036854775807}), "9223372036854775807"},
      {Variant(12.5), "12.5"},
      {Variant(0.000001), "1E-6"},
      {Variant(Currency::FromRaw(125000)), "12.5"},
      {Variant("abc"), "abc"},
      {Variant::FromDateTime(EncodeDateTime(2015, 3, 4, 14, 30, 0)), "3/4/2015 2:30:00 PM"},
      {Variant::FromDateTime(EncodeDate(2015, 3, 4)), "3/4/2015"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.AsString(), c.text);
  }
}

TEST(VariantTest, NumericConversions) {
  // True converts to -1, not 1, so code that sums or stores converted flags must expect the sign.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(Currency(2.5)).AsInteger(), 2);
  EXPECT_EQ(Variant(" 17").AsInteger(), 17);
  EXPECT_EQ(Variant("2.5").AsInteger(), 2);
  EXPECT_DOUBLE_EQ(Variant("12.5").AsDouble(), 12.5);
  // Four decimals are kept and the fifth rounds: 12.34567 becomes 12.3457, which is 123457 in raw
  // form.
  EXPECT_EQ(Variant("12.34567").AsCurrency(), Currency::FromRaw(123457));
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant("0").AsBoolean());
  EXPECT_TRUE(Variant(7).AsBoolean());
  EXPECT_EQ(Variant("3/4/2015").AsDateTime(), EncodeDate(2015, 3, 4));
}

TEST(VariantTest, ImpossibleConversionsRaise) {
  EXPECT_EQ(VariantErrorOf([] { Variant("abc").AsInteger(); }),
            "Could not convert variant of type (String) into type (Integer)");
  EXPECT_EQ(VariantErrorOf([] { Null.AsDouble(); }),
            "Could not convert variant of type (Null) into type (Double)");
  EXPECT_EQ(VariantErrorOf([] { Null.AsString(); }),
            "Could not convert variant of type (Null) into type (String)");
  // Three billion is above 2147483647, the largest signed 32-bit value, so the conversion raises
  // and does not wrap round.
  EXPECT_THROW(Variant(3e9).AsInteger(), EVariantError);
  EXPECT_THROW(Variant("yes").AsBoolean(), EVariantError);
  EXPECT_THROW(Variant("x").AsDateTime(), EVariantError);
}

TEST(VariantTest, EqualityComparesValuesWithinAFamily) {
  EXPECT_EQ(Variant(1), Variant(std::int64_t{1}));
  EXPECT_EQ(Variant(1), Variant(1.0));
  EXPECT_EQ(Variant(Currency(1)), Variant(1));
  EXPECT_EQ(Variant("a"), Variant(std::string("a")));
  EXPECT_NE(Variant("a"), Variant("A"));
  // Equality does not convert between families: text never equals a number, and True differs from
  // -1 although AsInteger turns it into just that.
  EXPECT_NE(Variant("1"), Variant(1));
  EXPECT_NE(Variant(true), Variant(-1));
  EXPECT_EQ(Null, Variant::Null());
  EXPECT_NE(Null, Unassigned);
  EXPECT_NE(Variant(0), Unassigned);
}

TEST(VariantTest, ObjectsCompareByIdentityAndConvertToNothing) {
  TObject first, second;
  const Variant held(&first);
  EXPECT_EQ(held.VarType(), TVarType::varObject);
  EXPECT_EQ(std::get<TObject*>(held), &first);
  EXPECT_EQ(held, Variant(&first));
  EXPECT_NE(held, Variant(&second));
  // A null object pointer is still a value of the object kind, so it equals neither an unassigned
  // variant nor zero.
  EXPECT_NE(Variant(static_cast<TObject*>(nullptr)), Unassigned);
  EXPECT_NE(Variant(static_cast<TObject*>(nullptr)), Variant(0));
  EXPECT_EQ(VariantErrorOf([&] { held.AsString(); }),
            "Could not convert variant of type (Object) into type (String)");
  EXPECT_THROW(held.AsInteger(), EVariantError);
  EXPECT_THROW(held.AsCurrency(), EVariantError);
  EXPECT_THROW(held.AsBoolean(), EVariantError);
}

}  // namespace
}  // namespace rtl
