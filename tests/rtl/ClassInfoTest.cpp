/*
 * Exercises run-time class information through two small fixture classes, an abstract animal and a
 * concrete dog derived from it. The macros register each class with its parent and property list,
 * and the tests then reach the accessors by property name through the resulting ClassInfo. Values
 * go in as variants, are converted to the property's type and stored by the setter, then read back
 * through the property or the plain getter. Each test builds its own objects, so no test depends
 * on the values another has written.
 */
#include "rtl/ClassInfo.h"

#include <gtest/gtest.h>

namespace {

using rtl::PropKind;
using rtl::PropValue;

enum class Colour { kRed, kGreen, kBlue };
// Indexed by the ordinal of Colour, so both lists must keep the same order: kBlue is 2 and entry 2
// is "clBlue".
constexpr std::string_view kColourNames[] = {"clRed", "clGreen", "clBlue"};

// Sound is pure virtual, so the class cannot be instantiated. The factory test relies on that when
// it expects Create to raise.
class TAnimal : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TAnimal)
  virtual std::string Sound() const = 0;
  std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int GetLegs() const { return legs_; }
  void SetLegs(int legs) { legs_ = legs; }

 private:
  std::string name_;
  int legs_ = 4;
};

class TDog : public TAnimal {
  RTL_DECLARE_CLASS(TDog)
  std::string Sound() const override { return "woof"; }
  double GetBorn() const { return born_; }
  void SetBorn(double born) { born_ = born; }
  bool GetTame() const { return tame_; }
  void SetTame(bool tame) { tame_ = tame; }
  rtl::Currency GetPrice() const { return price_; }
  void SetPrice(rtl::Currency price) { price_ = price; }
  Colour GetColour() const { return colour_; }
  void SetColour(Colour colour) { colour_ = colour; }
  // Larger than a 32-bit integer can hold, so a read that narrowed the value on its way out would
  // fail the comparison.
  std::int64_t GetChip() const { return 9000000000LL; }
  TAnimal* GetFriend() const { return friend_; }

  // A plain pointer that the dog does not own. It is public because the Friend property is
  // registered with a getter alone, so a test has to set the field directly.
  TAnimal* friend_ = nullptr;

 private:
  double born_ = 0;
  bool tame_ = false;
  rtl::Currency price_;
  Colour colour_ = Colour::kRed;
};

// The order of the Prop entries is the order the tests expect. Name and Legs take indexes 0 and 1,
// and the dog's own list continues from there with Born at 2.
RTL_IMPLEMENT_CLASS(TAnimal, rtl::TPersistent,
                    rtl::Prop("Name", &TAnimal::GetName, &TAnimal::SetName),
                    rtl::Prop("Legs", &TAnimal::GetLegs, &TAnimal::SetLegs))

RTL_IMPLEMENT_CLASS(TDog, TAnimal, rtl::Prop("Born", &TDog::GetBorn, &TDog::SetBorn, "TDate"),
                    rtl::Prop("Tame", &TDog::GetTame, &TDog::SetTame),
                    rtl::Prop("Price", &TDog::GetPrice, &TDog::SetPrice),
                    rtl::EnumProp("Colour", "TColour", kColourNames, &TDog::GetColour,
                                  &TDog::SetColour),
                    rtl::ReadOnlyProp("Chip", &TDog::GetChip),
                    rtl::ObjectProp("Friend", &TDog::GetFriend))

TEST(ClassInfoTest, InheritedPropertiesComeFirstInDeclarationOrder) {
  const rtl::ClassInfo& info = TDog::StaticClassInfo();
  std::vector<std::string> names;
  for (const auto& prop : info.Properties()) {
    // The count of names gathered so far is the index expected next, so this check must run before
    // the push.
    EXPECT_EQ(prop.Index(), static_cast<int>(names.size()));
    names.push_back(prop.Name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Legs", "Born", "Tame", "Price", "Colour",
                                             "Chip", "Friend"}));
  // Registering the dog's properties must not add to its parent's list.
  EXPECT_EQ(TAnimal::StaticClassInfo().PropCount(), 2);
}

TEST(ClassInfoTest, KindsAndTypeNamesFollowTheAccessors) {
  struct Case {
    const char* prop;
    PropKind kind;
    std::string_view type_name;
  };
  const Case cases[] = {
      {"Name", PropKind::kUString, "string"},  {"Legs", PropKind::kInteger, "Integer"},
      {"Born", PropKind::kFloat, "TDate"},     {"Tame", PropKind::kEnumeration, "Boolean"},
      {"Price", PropKind::kFloat, "Currency"}, {"Colour", PropKind::kEnumeration, "TColour"},
      {"Chip", PropKind::kInt64, "Int64"},     {"Friend", PropKind::kClass, "TAnimal"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prop);
    const rtl::PropInfo* prop = TDog::StaticClassInfo().FindProp(c.prop);
    // An assertion rather than an expectation, because the lines below dereference the pointer.
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->Kind(), c.kind);
    EXPECT_EQ(prop->Type().name, c.type_name);
  }
  const auto& tame = TDog::StaticClassInfo().FindProp("Tame")->Type();
  ASSERT_EQ(tame.enum_names.size(), 2u);
  EXPECT_EQ(tame.enum_names[1], "True");
  EXPECT_EQ(TDog::StaticClassInfo().FindProp("Colour")->Type().enum_names[2], "clBlue");
}

TEST(ClassInfoTest, FindPropIgnoresCaseAndMissesUnknownNames) {
  const rtl::ClassInfo& info = TDog::StaticClassInfo();
  ASSERT_NE(info.FindProp("nAmE"), nullptr);
  EXPECT_EQ(info.FindProp("nAmE")->Name(), "Name");
  // A prefix is not a match, although case is ignored.
  EXPECT_EQ(info.FindProp("Nam"), nullptr);
  // Lookup covers a class and its ancestors, not its descendants.
  EXPECT_EQ(TAnimal::StaticClassInfo().FindProp("Born"), nullptr);
}

TEST(ClassInfoTest, GetAndSetGoThroughTheAccessors) {
  TDog dog;
  TDog other;
  dog.friend_ = &other;
  const rtl::ClassInfo& info = dog.ClassType();
  info.FindProp("Name")->Set(dog, PropValue(std::string("Rex")));
  info.FindProp("Legs")->Set(dog, PropValue(std::string(" 3 ")));  // text converts
  info.FindProp("Born")->Set(dog, PropValue(std::int64_t{45000}));
  info.FindProp("Tame")->Set(dog, PropValue(std::string("true")));
  // Currency keeps four decimal places as a scaled integer, so 12.3456 reads back below as a raw
  // 123456.
  info.FindProp("Price")->Set(dog, PropValue(12.3456));
  info.FindProp("Colour")->Set(dog, PropValue(std::int64_t{2}));

  EXPECT_EQ(dog.GetName(), "Rex");
  // std::get throws if the value holds another alternative, so these lines check the type that Get
  // returns as well as the number.
  EXPECT_EQ(std::get<std::int64_t>(info.FindProp("Legs")->Get(dog)), 3);
  EXPECT_EQ(std::get<double>(info.FindProp("Born")->Get(dog)), 45000.0);
  EXPECT_EQ(std::get<std::int64_t>(info.FindProp("Tame")->Get(dog)), 1);
  EXPECT_EQ(std::get<rtl::Currency>(info.FindProp("Price")->Get(dog)).Raw(), 123456);
  EXPECT_EQ(dog.GetColour(), Colour::kBlue);
  EXPECT_EQ(std::get<std::int64_t>(info.FindProp("Chip")->Get(dog)), 9000000000LL);
  EXPECT_EQ(std::get<rtl::TObject*>(info.FindProp("Friend")->Get(dog)), &other);
}

TEST(ClassInfoTest, WritesTakeVariantsOfEveryFamily) {
  TDog dog;
  const rtl::ClassInfo& info = dog.ClassType();
  // Null writes the empty value; a Boolean its ordinal; a date its number.
  info.FindProp("Name")->Set(dog, rtl::Null);
  info.FindProp("Legs")->Set(dog, rtl::Variant(true));
  // The fraction .25 is exact in binary, so the result can be compared with plain equality.
  info.FindProp("Born")->Set(dog, rtl::Variant::FromDateTime(45000.25));
  info.FindProp("Tame")->Set(dog, rtl::Variant(std::int32_t{0}));
  info.FindProp("Price")->Set(dog, rtl::Variant(std::int32_t{7}));
  EXPECT_EQ(dog.GetName(), "");
  EXPECT_EQ(dog.GetLegs(), 1);
  EXPECT_EQ(dog.GetBorn(), 45000.25);
  EXPECT_EQ(std::get<std::int64_t>(info.FindProp("Tame")->Get(dog)), 0);
  EXPECT_EQ(std::get<rtl::Currency>(info.FindProp("Price")->Get(dog)).Raw(), 70000);

  TDog other;
  EXPECT_THROW(info.FindProp("Name")->Set(dog, rtl::Variant(&other)), rtl::EVariantError);
  // 1e300 is far beyond the range of Currency, so the conversion must raise instead of storing a
  // truncated number.
  EXPECT_THROW(info.FindProp("Price")->Set(dog, rtl::Variant(1e300)), rtl::EVariantError);
  EXPECT_EQ(dog.GetName(), "");
}

TEST(ClassInfoTest, BadWritesRaiseAndLeaveTheValue) {
  TDog dog;
  const rtl::ClassInfo& info = dog.ClassType();
  EXPECT_THROW(info.FindProp("Legs")->Set(dog, PropValue(std::string("four"))), rtl::EConvertError);
  // The operand is 64 bits wide before the shift. The result, 1099511627776, is a valid integer
  // but does not fit the int that SetLegs takes, hence a different error from the unparsable text
  // above.
  EXPECT_THROW(info.FindProp("Legs")->Set(dog, PropValue(std::int64_t{1} << 40)),
               rtl::EVariantError);
  // 4 is the initial value of legs_, so neither failed write reached the setter.
  EXPECT_EQ(dog.GetLegs(), 4);
  try {
    info.FindProp("Chip")->Set(dog, PropValue(std::int64_t{1}));
    FAIL() << "a read-only property was written";
  } catch (const rtl::EPropertyError& e) {
    EXPECT_EQ(e.Describe(), "EPropertyError: Property Chip is read-only");
  }
}

TEST(ClassInfoTest, ClassesKnowTheirAncestryAndFactories) {
  EXPECT_TRUE(TDog::StaticClassInfo().InheritsFrom(TAnimal::StaticClassInfo()));
  EXPECT_TRUE(TDog::StaticClassInfo().InheritsFrom(rtl::TObject::StaticClassInfo()));
  EXPECT_FALSE(TAnimal::StaticClassInfo().InheritsFrom(TDog::StaticClassInfo()));
  // Compares addresses, so Parent must return the very object that StaticClassInfo returns for the
  // parent class.
  EXPECT_EQ(TDog::StaticClassInfo().Parent(), &TAnimal::StaticClassInfo());

  // Create returns a base pointer, so the name and the cast below both check the dynamic type of
  // the new object.
  std::unique_ptr<rtl::TObject> made = TDog::StaticClassInfo().Create();
  EXPECT_EQ(made->ClassName(), "TDog");
  EXPECT_NE(dynamic_cast<TDog*>(made.get()), nullptr);
  EXPECT_FALSE(TAnimal::StaticClassInfo().CanCreate());
  EXPECT_THROW(TAnimal::StaticClassInfo().Create(), rtl::EAbstractError);
}

TEST(ClassInfoTest, AssignWithoutSupportFailsWithTheAssignmentError) {
  TDog dog;
  rtl::TPersistent plain;
  struct Case {
    const rtl::TPersistent* source;
    const char* message;
  };
  // A null source is reported as "nil" in place of a class name.
  const Case cases[] = {{&plain, "Cannot assign a TPersistent to a TDog"},
                        {nullptr, "Cannot assign a nil to a TDog"}};
  for (const auto& c : cases) {
    try {
      dog.Assign(c.source);
      // Records the failure and carries on, so the remaining case still runs; FAIL would leave the
      // test here.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
