/*
 * Builds SQL values of each kind and converts them to the type a caller asks for. The factories
 * set the kind and the member that goes with it: integers and booleans share `integer_`, while
 * floats, dates, times and timestamps share `real_`. The accessors switch on the kind, so a member
 * left over from an earlier kind is not read. `AsInteger` narrows the result of `AsInt64`, and
 * several other conversions fall back on `AsFloat`.
 */
#include "commons/ibx/SqlValue.h"

#include <cmath>
#include <limits>

#include "commons/ibx/IBCharset.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

std::int64_t PowerOfTen(int exponent) {
  std::int64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}

// Rescales a scaled integer to `to_scale`, rounding halves away from zero.
std::int64_t Rescale(std::int64_t value, int from_scale, int to_scale) {
  if (from_scale == to_scale) return value;
  // A finer target scale only appends zeros: 5 at scale 0 becomes 50000 at scale -4.
  if (from_scale > to_scale) return value * PowerOfTen(from_scale - to_scale);
  const std::int64_t divisor = PowerOfTen(to_scale - from_scale);
  const std::int64_t quotient = value / divisor;
  const std::int64_t remainder = value % divisor;
  // The remainder is compared without its sign, and the step away from zero takes the sign of
  // `value`, since the quotient may be 0. From scale -2 to 0, 12345 gives 123 (90 < 100), -12350
  // gives -124, and -50 gives -1.
  if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
    return quotient + (value < 0 ? -1 : 1);
  return quotient;
}

std::int64_t RoundToInt64(double value) {
  // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
  // The limit lies just below 2^63, so `llround` always gets a value that fits; it rounds halves
  // away from zero, as `Rescale` does.
  if (!(std::fabs(value) < 9.2e18)) throw rtl::EConvertError("Value out of range");
  return std::llround(value);
}

bool TextToBoolean(const std::string& text) {
  const std::string t = rtl::Trim(text);
  for (const char* word : {"true", "t", "y", "yes", "1"}) {
    if (rtl::SameText(t, word)) return true;
  }
  for (const char* word : {"false", "f", "n", "no", "0", ""}) {
    if (rtl::SameText(t, word)) return false;
  }
  // Text outside both lists is an error, not false; the message quotes it untrimmed.
  throw rtl::EConvertError("'" + text + "' is not a valid boolean value");
}

}  // namespace

SqlValue SqlValue::Text(std::string text) {
  SqlValue v;
  v.kind_ = Kind::kText;
  v.text_ = std::move(text);
  return v;
}

SqlValue SqlValue::Integer(std::int64_t value, int scale) {
  SqlValue v;
  v.kind_ = Kind::kInteger;
  v.integer_ = value;
  v.scale_ = scale;
  return v;
}

SqlValue SqlValue::Float(double value) {
  SqlValue v;
  v.kind_ = Kind::kFloat;
  v.real_ = value;
  return v;
}

// The raw currency value counts ten-thousandths, so 12.5 is stored as 125000 with scale -4.
SqlValue SqlValue::Currency(rtl::Currency value) { return Integer(value.Raw(), -4); }

SqlValue SqlValue::Date(rtl::TDateTime value) {
  SqlValue v;
  v.kind_ = Kind::kDate;
  v.real_ = value;
  return v;
}

SqlValue SqlValue::Time(rtl::TDateTime value) {
  SqlValue v;
  v.kind_ = Kind::kTime;
  v.real_ = value;
  return v;
}

SqlValue SqlValue::Timestamp(rtl::TDateTime value) {
  SqlValue v;
  v.kind_ = Kind::kTimestamp;
  v.real_ = value;
  return v;
}

SqlValue SqlValue::Boolean(bool value) {
  SqlValue v;
  v.kind_ = Kind::kBoolean;
  v.integer_ = value ? 1 : 0;
  return v;
}

std::string SqlValue::AsString() const {
  switch (kind_) {
    case Kind::kNull:
      return {};
    case Kind::kText:
      return text_;
    case Kind::kInteger:
      if (scale_ == 0) return rtl::IntToStr(integer_);
      // Up to four decimals the digits stay integers all the way: 1234 at scale -2 becomes raw
      // 123400. Finer scales go through a double.
      if (scale_ >= -4)
        return rtl::CurrToStr(rtl::Currency::FromRaw(Rescale(integer_, scale_, -4)));
      return rtl::FloatToStr(AsFloat());
    case Kind::kFloat:
      return rtl::FloatToStr(real_);
    case Kind::kDate:
      return rtl::DateToStr(real_);
    case Kind::kTime:
      return rtl::TimeToStr(real_);
    case Kind::kTimestamp:
      return rtl::DateTimeToStr(real_);
    case Kind::kBoolean:
      return integer_ != 0 ? "True" : "False";
  }
  return {};
}

std::int64_t SqlValue::AsInt64() const {
  switch (kind_) {
    case Kind::kNull:
      return 0;
    case Kind::kText:
      return rtl::StrToInt64(rtl::Trim(text_));
    case Kind::kInteger:
      // 12 at scale 3 gives 12000, while 1250 at scale -2 (12.50) rounds to 13.
      return scale_ >= 0 ? integer_ * PowerOfTen(scale_) : Rescale(integer_, scale_, 0);
    case Kind::kFloat:
      return RoundToInt64(real_);
    case Kind::kDate:
    case Kind::kTime:
    case Kind::kTimestamp:
      // The time of day is cut off, not rounded: 45000.75 gives 45000.
      return static_cast<std::int64_t>(std::trunc(real_));
    case Kind::kBoolean:
      return integer_;
  }
  return 0;
}

std::int32_t SqlValue::AsInteger() const {
  const std::int64_t value = AsInt64();
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw rtl::EConvertError("Value " + rtl::IntToStr(value) + " is out of the integer range");
  }
  return static_cast<std::int32_t>(value);
}

double SqlValue::AsFloat() const {
  switch (kind_) {
    case Kind::kNull:
      return 0;
    case Kind::kText:
      return rtl::StrToFloat(rtl::Trim(text_));
    case Kind::kInteger:
      return static_cast<double>(integer_) * std::pow(10.0, scale_);
    case Kind::kFloat:
    case Kind::kDate:
    case Kind::kTime:
    case Kind::kTimestamp:
      return real_;
    case Kind::kBoolean:
      return static_cast<double>(integer_);
  }
  return 0;
}

rtl::Currency SqlValue::AsCurrency() const {
  switch (kind_) {
    case Kind::kNull:
      return {};
    case Kind::kText:
      return rtl::StrToCurr(rtl::Trim(text_));
    case Kind::kInteger:
      // Avoids a double; digits past the fourth decimal are rounded, so 123456 at scale -5 gives
      // raw 12346.
      return rtl::Currency::FromRaw(Rescale(integer_, scale_, -4));
    case Kind::kBoolean:
      return rtl::Currency(integer_);
    default:
      return rtl::Currency(AsFloat());
  }
}

rtl::TDateTime SqlValue::AsDateTime() const {
  switch (kind_) {
    case Kind::kNull:
      return 0;
    case Kind::kText:
      return rtl::StrToDateTime(rtl::Trim(text_));
    case Kind::kBoolean:
      throw rtl::EConvertError("A boolean value is not a date");
    default:
      return AsFloat();
  }
}

bool SqlValue::AsBoolean() const {
  switch (kind_) {
    case Kind::kNull:
      return false;
    case Kind::kText:
      return TextToBoolean(text_);
    case Kind::kInteger:
    case Kind::kBoolean:
      // The scale does not matter here: 1 at scale -2 (0.01) is true, although `AsInt64` makes it
      // 0.
      return integer_ != 0;
    default:
      return real_ != 0;
  }
}

}  // namespace ibx
