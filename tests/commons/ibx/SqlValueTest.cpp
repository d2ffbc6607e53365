/*
 * Checks how a single SQL value converts between scaled integers, text, dates and currency, and
 * which inputs raise a convert error. Values are built by factories such as Integer or Text and
 * read back through the As methods, while TakeText refills an existing value from the caller's
 * buffer. A value with no data reads as empty or zero instead of raising.
 */
#include "commons/ibx/SqlValue.h"

#include <string>

#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace ibx {
namespace {

TEST(SqlValueTest, ScaledIntegersConvertExactly) {
  struct Case {
    std::int64_t raw;
    int scale;
    const char* text;
    std::int64_t rounded;
    std::int64_t currency_raw;
  };
  // The number is raw times ten to the power of scale, and currency counts ten-thousandths. So
  // 1250 at -2 is 12.5 and 125000 in currency; halves round away from zero, giving 13 and -13.
  // 123.456789 has too many decimals for currency and rounds to 1234568.
  const Case cases[] = {
      {1250, -2, "12.5", 13, 125000},
      {-1250, -2, "-12.5", -13, -125000},
      {123456, -4, "12.3456", 12, 123456},
      {7, 0, "7", 7, 70000},
      {123456789, -6, "123.456789", 123, 1234568},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SqlValue v = SqlValue::Integer(c.raw, c.scale);
    EXPECT_EQ(v.AsString(), c.text);
    EXPECT_EQ(v.AsInt64(), c.rounded);
    EXPECT_EQ(v.AsCurrency().Raw(), c.currency_raw);
  }
}

TEST(SqlValueTest, TextConvertsOrRaisesConvertError) {
  EXPECT_EQ(SqlValue::Text(" 42 ").AsInteger(), 42);
  EXPECT_DOUBLE_EQ(SqlValue::Text("2.5").AsFloat(), 2.5);
  EXPECT_EQ(SqlValue::Text("19.99").AsCurrency().Raw(), 199900);
  EXPECT_TRUE(SqlValue::Text("True").AsBoolean());
  EXPECT_FALSE(SqlValue::Text("N").AsBoolean());
  EXPECT_THROW(SqlValue::Text("abc").AsInteger(), rtl::EConvertError);
  EXPECT_THROW(SqlValue::Text("maybe").AsBoolean(), rtl::EConvertError);
  // 5000000000 does not fit in 32 bits, so it raises instead of wrapping.
  EXPECT_THROW(SqlValue::Integer(5000000000).AsInteger(), rtl::EConvertError);
}

TEST(SqlValueTest, TakenTextsStayRightAsBuffersPassBackAndForth) {
  // One value and one read buffer, as a field reads memo after memo: each
  // take leaves the value's old buffer behind for the next read.
  struct Case {
    std::string bytes;
    bool latin1;
    std::string text;
  };
  // With latin1 set, the byte E9 becomes the two UTF-8 bytes C3 A9; without it the bytes pass
  // through unchanged.
  const Case cases[] = {
      {"plain memo", true, "plain memo"},
      {"caf\xE9 au lait", true, "caf\xC3\xA9 au lait"},
      {"", true, ""},
      {"raw \xE9 bytes", false, "raw \xE9 bytes"},
      {std::string(300, 'x'), true, std::string(300, 'x')},
  };
  SqlValue value;
  std::string buffer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The buffer may hold anything after the last take, so it is assigned afresh each time.
    buffer.assign(c.bytes);
    value.TakeText(buffer, c.latin1);
    EXPECT_EQ(value.kind(), SqlValue::Kind::kText);
    EXPECT_EQ(value.TextView(), c.text);
  }
}

TEST(SqlValueTest, DatesReadAsTextInTheProcessFormat) {
  const double date = rtl::EncodeDate(2024, 3, 5);
  EXPECT_EQ(SqlValue::Date(date).AsString(), "3/5/2024");
  // The whole part of a date is its day number, which is what the integer conversion returns.
  EXPECT_EQ(SqlValue::Date(date).AsInt64(), static_cast<std::int64_t>(date));
  EXPECT_DOUBLE_EQ(SqlValue::Timestamp(-657434.0).AsDateTime(), -657434.0);
  EXPECT_EQ(SqlValue().AsString(), "");
  EXPECT_DOUBLE_EQ(SqlValue().AsDateTime(), 0.0);
}

}  // namespace
}  // namespace ibx
