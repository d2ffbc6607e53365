/*
 * Checks the helpers that read and write an object's registered properties: as text, as name=value
 * lists, as column types and along a path through object properties. TWebRow is the row most tests
 * use, and its Deed property leads on to a TDeed; TLockable and TCounted vary the type of
 * ReadOnly. The expected lists depend on the RTL_IMPLEMENT_CLASS tables and on the field defaults,
 * so a change there changes them too. No database is opened: the column query is a lambda.
 */
#include "commons/utils/ZinTypInfo.h"

#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace zin {
namespace {

using rtl::PropKind;
using rtl::PropValue;

// The position of a name is its ordinal in Shape and its bit in Shapes: ordinal 2 is shOval, and
// the bits 0b101 read as shRound,shOval.
constexpr std::string_view kShapeNames[] = {"shRound", "shSquare", "shOval"};

class TDeed : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TDeed)
  std::string GetDeednbr() const { return deednbr; }
  void SetDeednbr(const std::string& value) { deednbr = value; }
  std::string deednbr;
};
RTL_IMPLEMENT_CLASS(TDeed, rtl::TPersistent,
                    rtl::Prop("Deednbr", &TDeed::GetDeednbr, &TDeed::SetDeednbr))

// A row with one property of each kind the helpers tell apart.
class TWebRow : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TWebRow)
  std::string code = "A'1";
  std::string ansi = "plain";
  int legs = 3;
  // Bit 40 alone is set, so the low 32 bits are zero: the value list writes 0 where GetPropAsText
  // writes 1099511627776.
  std::int64_t chip = 1LL << 40;
  // Born, Stamp and Weight are all doubles; only the type names TDate and TDateTime registered
  // below tell the first two from a plain number.
  double born = 0;
  double stamp = 0;
  double weight = 1.5;
  // The raw value counts ten-thousandths: 125000 / 10000 = 12.5.
  rtl::Currency price = rtl::Currency::FromRaw(125000);
  bool tame = true;
  int shape = 2;
  std::int64_t shapes = 0b101;
  // Not owned: tests point it at a TDeed on their own stack, and null is written as 0.
  TDeed* deed = nullptr;

  std::string GetCode() const { return code; }
  void SetCode(const std::string& v) { code = v; }
  int GetLegs() const { return legs; }
  void SetLegs(int v) { legs = v; }
  std::int64_t GetChip() const { return chip; }
  void SetChip(std::int64_t v) { chip = v; }
  double GetBorn() const { return born; }
  void SetBorn(double v) { born = v; }
  double GetStamp() const { return stamp; }
  void SetStamp(double v) { stamp = v; }
  double GetWeight() const { return weight; }
  void SetWeight(double v) { weight = v; }
  rtl::Currency GetPrice() const { return price; }
  void SetPrice(rtl::Currency v) { price = v; }
  bool GetTame() const { return tame; }
  void SetTame(bool v) { tame = v; }
  int GetShape() const { return shape; }
  void SetShape(int v) { shape = v; }
  TDeed* GetDeed() const { return deed; }
};

// The order here is the order in which the type and value lists come out. Ansi, Shapes and Grade
// are spelled out as PropInfo, which sets their kind directly and gives them no setter. Grade has
// no field behind it: its getter answers 'B', whose code is 66.
RTL_IMPLEMENT_CLASS(
    TWebRow, rtl::TPersistent, rtl::Prop("Code", &TWebRow::GetCode, &TWebRow::SetCode),
    rtl::PropInfo(
        "Ansi", rtl::PropType{PropKind::kLString, "AnsiString"},
        [](const rtl::TObject& o) { return PropValue(static_cast<const TWebRow&>(o).ansi); },
        nullptr),
    rtl::Prop("Legs", &TWebRow::GetLegs, &TWebRow::SetLegs),
    rtl::Prop("Chip", &TWebRow::GetChip, &TWebRow::SetChip),
    rtl::Prop("Born", &TWebRow::GetBorn, &TWebRow::SetBorn, "TDate"),
    rtl::Prop("Stamp", &TWebRow::GetStamp, &TWebRow::SetStamp, "TDateTime"),
    rtl::Prop("Weight", &TWebRow::GetWeight, &TWebRow::SetWeight),
    rtl::Prop("Price", &TWebRow::GetPrice, &TWebRow::SetPrice),
    rtl::Prop("Tame", &TWebRow::GetTame, &TWebRow::SetTame),
    rtl::EnumProp("Shape", "TShape", kShapeNames, &TWebRow::GetShape, &TWebRow::SetShape),
    rtl::PropInfo(
        "Shapes", rtl::PropType{PropKind::kSet, "TShapes", kShapeNames},
        [](const rtl::TObject& o) { return PropValue(static_cast<const TWebRow&>(o).shapes); },
        nullptr),
    rtl::ObjectProp("Deed", &TWebRow::GetDeed),
    rtl::PropInfo(
        "Grade", rtl::PropType{PropKind::kChar, "Char"},
        [](const rtl::TObject&) { return PropValue(std::int64_t{'B'}); }, nullptr))

// Objects whose "ReadOnly" property is a Boolean, an integer, or missing.
class TLockable : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TLockable)
  bool locked = false;
  bool GetReadOnly() const { return locked; }
  void SetReadOnly(bool v) { locked = v; }
};
RTL_IMPLEMENT_CLASS(TLockable, rtl::TPersistent,
                    rtl::Prop("ReadOnly", &TLockable::GetReadOnly, &TLockable::SetReadOnly))

class TCounted : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TCounted)
  int GetReadOnly() const { return 1; }
};
RTL_IMPLEMENT_CLASS(TCounted, rtl::TPersistent,
                    rtl::ReadOnlyProp("ReadOnly", &TCounted::GetReadOnly))

TEST(ZinTypInfoTest, IsObjectReadOnlyNeedsAnEnumerationReadOnlyProperty) {
  TLockable lockable;
  EXPECT_FALSE(IsObjectReadOnly(&lockable));
  lockable.locked = true;
  EXPECT_TRUE(IsObjectReadOnly(&lockable));
  TCounted counted;
  // The getter answers 1, so the false comes from the integer type and not from the value.
  EXPECT_FALSE(IsObjectReadOnly(&counted));
  TDeed deed;
  EXPECT_FALSE(IsObjectReadOnly(&deed));
  EXPECT_FALSE(IsObjectReadOnly(nullptr));
}

TEST(ZinTypInfoTest, TypeListWithoutQueryTypesEveryFloatAsFloat) {
  rtl::TStringList list{"stale"};
  GetPropTypeList(TWebRow::StaticClassInfo(), &list, nullptr, "CEMPLOT");
  // Code and Ansi both hold strings, yet only Ansi, registered as kLString, gives STRING.
  EXPECT_EQ(list.ToVector(),
            (std::vector<std::string>{"Code=UNKNOWN", "Ansi=STRING", "Legs=INTEGER", "Chip=INTEGER",
                                      "Born=FLOAT", "Stamp=FLOAT", "Weight=FLOAT", "Price=FLOAT",
                                      "Tame=UNKNOWN", "Shape=UNKNOWN", "Shapes=UNKNOWN",
                                      "Deed=UNKNOWN", "Grade=STRING"}));
  GetPropTypeList(TWebRow::StaticClassInfo(), nullptr, nullptr, "CEMPLOT");  // no list: no failure
}

TEST(ZinTypInfoTest, TypeListAsksTheCatalogueForDateColumns) {
  std::vector<std::string> asked;
  // Stands in for the database: it records each statement and answers a field type code by the
  // column named in it. Codes 12 and 35 lead to DATE, 27 to FLOAT.
  TScalarQuery query = [&](const std::string& sql) {
    asked.push_back(sql);
    if (sql.find("'BORN'") != std::string::npos) return 12;
    if (sql.find("'STAMP'") != std::string::npos) return 35;
    return 27;  // double precision
  };
  rtl::TStringList list;
  GetPropTypeList(TWebRow::StaticClassInfo(), &list, &query, "CemPlot");
  EXPECT_EQ(list.Values("Born"), "DATE");
  EXPECT_EQ(list.Values("Stamp"), "DATE");
  EXPECT_EQ(list.Values("Weight"), "FLOAT");
  ASSERT_EQ(asked.size(), 4u);  // floating-point properties only
  // CemPlot and Born go into the statement in upper case, to match the Upper() on the catalogue's
  // side.
  EXPECT_EQ(asked[0],
            "select rdb$field_type from rdb$relation_fields r join rdb$fields r2 on "
            "r.rdb$field_source = r2.rdb$field_name where Upper(r.rdb$relation_name) = 'CEMPLOT' "
            "and Upper(r.rdb$field_name) = 'BORN'");
  EXPECT_EQ(GetColumnFieldType(nullptr, "CEMPLOT", "BORN"), -1);
}

TEST(ZinTypInfoTest, ValueListWritesEveryPropertyUnderItsUpperCaseName) {
  TWebRow row;
  row.born = rtl::EncodeDate(2023, 3, 15) + 0.75;
  row.stamp = rtl::EncodeDate(2024, 1, 2);
  rtl::TStringList types;
  GetPropTypeList(TWebRow::StaticClassInfo(), &types, nullptr, "CEMPLOT");
  // The types list steers the formatting, not the property's own type name: Born, now DATE, loses
  // its 0.75 of a day and prints as a date, while Stamp, still FLOAT, prints its day number 45293.
  types.SetValues("Born", "DATE");
  rtl::TStringList values{"stale"};
  ModelToNameValueList(row, types, &values);
  EXPECT_EQ(values.ToVector(),
            (std::vector<std::string>{"CODE=A'1", "ANSI=plain", "LEGS=3",
                                      "CHIP=0",  // beyond 32 bits
                                      "BORN=3/15/2023", "STAMP=45293", "WEIGHT=1.5", "PRICE=12.5",
                                      "TAME=True", "SHAPE=shOval", "SHAPES=shRound,shOval",
                                      "DEED=0", "GRADE=B"}));
}

TEST(ZinTypInfoTest, PropAsTextFollowsKindAndTypeName) {
  TWebRow row;
  TDeed deed;
  row.deed = &deed;
  row.stamp = rtl::EncodeDate(2024, 1, 2) + 0.5;
  row.born = -657434.0;  // the blank date
  const rtl::ClassInfo& info = TWebRow::StaticClassInfo();
  struct Case {
    const char* prop;
    bool ordinal_enums;
    std::string text;
  };
  // The flag turns the names of Tame and Shape into ordinals. Deed prints its address as a decimal
  // number, and Grade its character code, unlike the B of the value list.
  const Case cases[] = {
      {"Code", false, "A'1"},
      {"Legs", false, "3"},
      {"Chip", false, "1099511627776"},
      {"Born", false, ""},
      {"Stamp", false, "1/2/2024 12:00:00 PM"},
      {"Weight", false, "1.5"},
      {"Price", false, "$12.50"},
      {"Tame", false, "True"},
      {"Tame", true, "1"},
      {"Shape", false, "shOval"},
      {"Shape", true, "2"},
      {"Shapes", false, "shRound,shOval"},
      {"Deed", false, std::to_string(reinterpret_cast<std::uintptr_t>(&deed))},
      {"Grade", false, "66"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prop);
    EXPECT_EQ(GetPropAsText(row, info.FindProp(c.prop), c.ordinal_enums), c.text);
  }
  EXPECT_EQ(GetPropAsText(row, nullptr, false), "");
  // The blank date is 1 January of year 100; the day after it prints, with the year padded to four
  // digits.
  row.born = rtl::EncodeDate(100, 1, 2);
  EXPECT_EQ(GetPropAsText(row, info.FindProp("Born"), false), "1/2/0100");
}

TEST(ZinTypInfoTest, SetPropFromVariantParsesTextsForDateProperties) {
  TWebRow row;
  // The lower-case name still finds Stamp; 6 AM is a quarter of a day, hence 0.25.
  SetPropFromVariant(row, "stamp", PropValue(std::string("1/2/2024 6:00:00 AM")));
  EXPECT_DOUBLE_EQ(row.stamp, rtl::EncodeDate(2024, 1, 2) + 0.25);
  SetPropFromVariant(row, "Born", PropValue(45000.5));
  EXPECT_EQ(row.born, 45000.5);
  SetPropFromVariant(row, "Weight", PropValue(std::string("2.25")));  // not a date: converted
  EXPECT_EQ(row.weight, 2.25);
  SetPropFromVariant(row, "Legs", PropValue(std::string("7")));
  EXPECT_EQ(row.legs, 7);

  EXPECT_THROW(SetPropFromVariant(row, "Born", PropValue(std::string("not a date"))),
               rtl::EConvertError);
  try {
    SetPropFromVariant(row, "Colour", PropValue(std::int64_t{1}));
    FAIL() << "an unknown property was set";
  } catch (const rtl::EPropertyError& e) {
    EXPECT_EQ(e.Message(), "Property Colour does not exist");
  }
}

TEST(ZinTypInfoTest, EnumNameValueListNumbersTheValues) {
  rtl::TStringList list{"stale"};
  GetEnumNameValueList(*TWebRow::StaticClassInfo().FindProp("Tame"), list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"False=0", "True=1"}));
  // The list's own separator joins name and number, so an entry now reads shOval:2 instead of
  // shOval=2.
  list.SetNameValueSeparator(':');
  GetEnumNameValueList(*TWebRow::StaticClassInfo().FindProp("Shape"), list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"shRound:0", "shSquare:1", "shOval:2"}));
  EXPECT_THROW(GetEnumNameValueList(*TWebRow::StaticClassInfo().FindProp("Legs"), list),
               rtl::EAssertionFailed);
}

TEST(ZinTypInfoTest, FindPropInfoByPathFollowsObjectProperties) {
  TWebRow row;
  TDeed deed;
  row.deed = &deed;

  // The pointer is passed by reference: a successful walk leaves it on the object that owns the
  // found property, so it is set back to the row before a new path.
  rtl::TObject* obj = &row;
  const rtl::PropInfo* prop = FindPropInfoByPath(obj, "Deed_Deednbr");
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->Name(), "Deednbr");
  EXPECT_EQ(obj, &deed);

  obj = &row;
  EXPECT_EQ(FindPropInfoByPath(obj, "Nothing_X"), nullptr);
  obj = &row;
  EXPECT_EQ(FindPropInfoByPath(obj, "Legs_X"), nullptr);  // not an object property
  obj = &row;
  EXPECT_EQ(FindPropInfoByPath(obj, "Legs")->Name(), "Legs");
  EXPECT_EQ(obj, &row);
  // The kinds filter the property found: Legs is an integer, so it is refused until kInteger is
  // among them.
  EXPECT_EQ(FindPropInfoByPath(obj, "Legs", {PropKind::kUString}), nullptr);
  EXPECT_NE(FindPropInfoByPath(obj, "Legs", {PropKind::kUString, PropKind::kInteger}), nullptr);

  // With no deed to step into, the walk ends with null instead of reading through the pointer.
  row.deed = nullptr;
  obj = &row;
  EXPECT_EQ(FindPropInfoByPath(obj, "Deed_Deednbr"), nullptr);
}

}  // namespace
}  // namespace zin
