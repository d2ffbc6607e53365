/*
 * Reads the one value a variant holds as another type, compares two variants and names their
 * types. Except for AsInteger and AsDateTime, the conversions visit the held alternative with one
 * lambda for each type, and a type with no reading in the target ends in CannotConvert, which
 * raises EVariantError naming source and target. AsInteger narrows the result of AsInt64,
 * AsDateTime takes numbers from AsDouble, and VarToStr puts a Null test before AsString. Equality
 * converts only between numeric types.
 */
#include "rtl/Variant.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace rtl {
namespace {

// Joins several lambdas into one object whose call operators std::visit chooses between by
// overload resolution. An exact match wins, so a bool goes to the bool lambda; without that lambda
// it would be promoted to the int32 one, and true would read as 1 instead of -1.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The largest whole amount a Currency holds.
constexpr std::int64_t kMaxWholeCurrency = 922337203685477;

// Being noreturn, it can stand as the whole body of a lambda that must yield a value. Such lambdas
// still spell out their return type, because std::visit needs the same one from each alternative
// and void would be deduced otherwise.
[[noreturn]] void CannotConvert(TVarType from, TVarType to) {
  throw EVariantError(fmt::format("Could not convert variant of type ({}) into type ({})",
                                  VarTypeAsText(from), VarTypeAsText(to)));
}

bool IsNumeric(TVarType t) {
  switch (t) {
    case TVarType::varBoolean:
    case TVarType::varInteger:
    case TVarType::varInt64:
    case TVarType::varDouble:
    case TVarType::varCurrency:
    case TVarType::varDate:
      return true;
    default:
      return false;
  }
}

// A string read as a double with the process settings; raises for the target type.
double StringToDouble(const std::string& s, TVarType to) {
  double d = 0;
  if (!TryStrToFloat(s, d)) CannotConvert(TVarType::varString, to);
  return d;
}

std::int64_t RoundToInt64(double d, TVarType from, TVarType to) {
  const double rounded = std::nearbyint(d);  // halves to even
  // The cast below is defined only inside the int64 range. -2^63 is exactly a double and passes;
  // 2^63 is the first double above the largest int64, so the upper test is >=. NaN and the
  // infinities stop at isfinite.
  if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 ||
      rounded >= 9223372036854775808.0) {
    CannotConvert(from, to);
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::string_view VarTypeAsText(TVarType type) {
  switch (type) {
    case TVarType::varEmpty:
      return "Empty";
    case TVarType::varNull:
      return "Null";
    case TVarType::varBoolean:
      return "Boolean";
    case TVarType::varInteger:
      return "Integer";
    case TVarType::varInt64:
      return "Int64";
    case TVarType::varDouble:
      return "Double";
    case TVarType::varCurrency:
      return "Currency";
    case TVarType::varString:
      return "String";
    case TVarType::varDate:
      return "Date";
    case TVarType::varObject:
      return "Object";
  }
  return "Unknown";
}

std::string Variant::AsString() const {
  return std::visit(
      Overloaded{
          [](VarUnassigned) { return std::string(); },
          [](VarNull) -> std::string { CannotConvert(TVarType::varNull, TVarType::varString); },
          [](bool b) { return std::string(b ? "True" : "False"); },
          [](std::int32_t i) { return IntToStr(i); },
          [](std::int64_t i) { return IntToStr(i); },
          [](double d) { return FloatToStr(d); },
          [](Currency c) { return CurrToStr(c); },
          [](const std::string& s) { return s; },
          [](VarDate d) { return DateTimeToStr(d.value); },
          [](TObject*) -> std::string { CannotConvert(TVarType::varObject, TVarType::varString); },
      },
      value());
}

std::int64_t Variant::AsInt64() const {
  const TVarType to = TVarType::varInt64;
  return std::visit(Overloaded{
                        [](VarUnassigned) -> std::int64_t { return 0; },
                        [&](VarNull) -> std::int64_t { CannotConvert(TVarType::varNull, to); },
                        [](bool b) -> std::int64_t { return b ? -1 : 0; },
                        [](std::int32_t i) -> std::int64_t { return i; },
                        [](std::int64_t i) -> std::int64_t { return i; },
                        [&](double d) { return RoundToInt64(d, TVarType::varDouble, to); },
                        [&](Currency c) {
                          // Halves to even, as for doubles, but from the exact count.
                          const std::int64_t raw = c.Raw();
                          // Division truncates towards zero and the remainder keeps the sign: -2.5
                          // gives q = -2 and a remainder of half the scale, and as q is even it
                          // stays -2; -3.5 gives q = -3, which is odd, and becomes -4.
                          std::int64_t q = raw / Currency::kScale;
                          const std::int64_t r = raw % Currency::kScale;
                          const std::int64_t twice = 2 * (r < 0 ? -r : r);
                          // The direction comes from raw because q has lost the sign for amounts
                          // between -1 and 1: -0.75 gives q = 0 and must become -1.
                          if (twice > Currency::kScale || (twice == Currency::kScale && q % 2 != 0))
                            q += raw < 0 ? -1 : 1;
                          return q;
                        },
                        [&](const std::string& s) -> std::int64_t {
                          std::int64_t i = 0;
                          // The integer reading comes first because doubles hold each whole number
                          // only up to 2^53: 9007199254740993 would come back as 9007199254740992.
                          // Text that is no integer is read as a float and rounded.
                          if (TryStrToInt64(s, i)) return i;
                          return RoundToInt64(StringToDouble(s, to), TVarType::varString, to);
                        },
                        [&](VarDate d) { return RoundToInt64(d.value, TVarType::varDate, to); },
                        [&](TObject*) -> std::int64_t { CannotConvert(TVarType::varObject, to); },
                    },
                    value());
}

std::int32_t Variant::AsInteger() const {
  std::int64_t wide = 0;
  try {
    wide = AsInt64();
  } catch (const EVariantError&) {
    // AsInt64 names Int64 as the target, so its error is replaced by one that names Integer.
    CannotConvert(VarType(), TVarType::varInteger);
  }
  // The limits apply after rounding: a double of 2147483647.5 becomes 2147483648 and raises,
  // although its whole part would fit.
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max()) {
    CannotConvert(VarType(), TVarType::varInteger);
  }
  return static_cast<std::int32_t>(wide);
}

double Variant::AsDouble() const {
  const TVarType to = TVarType::varDouble;
  return std::visit(Overloaded{
                        [](VarUnassigned) { return 0.0; },
                        [&](VarNull) -> double { CannotConvert(TVarType::varNull, to); },
                        [](bool b) { return b ? -1.0 : 0.0; },
                        [](std::int32_t i) { return static_cast<double>(i); },
                        [](std::int64_t i) { return static_cast<double>(i); },
                        [](double d) { return d; },
                        [](Currency c) { return c.ToDouble(); },
                        [&](const std::string& s) { return StringToDouble(s, to); },
                        [](VarDate d) { return d.value; },
                        [&](TObject*) -> double { CannotConvert(TVarType::varObject, to); },
                    },
                    value());
}

Currency Variant::AsCurrency() const {
  const TVarType to = TVarType::varCurrency;
  try {
    return std::visit(Overloaded{
                          [](VarUnassigned) { return Currency(); },
                          [&](VarNull) -> Currency { CannotConvert(TVarType::varNull, to); },
                          [](bool b) { return Currency(b ? -1 : 0); },
                          [](std::int32_t i) { return Currency(i); },
                          [&](std::int64_t i) {
                            if (i > kMaxWholeCurrency || i < -kMaxWholeCurrency)
                              CannotConvert(TVarType::varInt64, to);
                            return Currency(i);
                          },
                          [](double d) { return Currency(d); },
                          [](Currency c) { return c; },
                          [&](const std::string& s) {
                            Currency c;
                            if (!TryStrToCurr(s, c)) CannotConvert(TVarType::varString, to);
                            return c;
                          },
                          [](VarDate d) { return Currency(d.value); },
                          [&](TObject*) -> Currency { CannotConvert(TVarType::varObject, to); },
                      },
                      value());
  } catch (const EOverflow&) {
    CannotConvert(VarType(), to);
  }
}

// Tests the value itself and not its integer reading: 0.4 is true here, while AsInt64 gives 0. NaN
// is true as well, since it differs from 0.
bool Variant::AsBoolean() const {
  const TVarType to = TVarType::varBoolean;
  return std::visit(Overloaded{
                        [](VarUnassigned) { return false; },
                        [&](VarNull) -> bool { CannotConvert(TVarType::varNull, to); },
                        [](bool b) { return b; },
                        [](std::int32_t i) { return i != 0; },
                        [](std::int64_t i) { return i != 0; },
                        [](double d) { return d != 0; },
                        [](Currency c) { return c.Raw() != 0; },
                        [&](const std::string& s) {
                          if (SameText(s, "True")) return true;
                          if (SameText(s, "False")) return false;
                          return StringToDouble(s, to) != 0;
                        },
                        [](VarDate d) { return d.value != 0; },
                        [&](TObject*) -> bool { CannotConvert(TVarType::varObject, to); },
                    },
                    value());
}

TDateTime Variant::AsDateTime() const {
  const TVarType to = TVarType::varDate;
  if (const auto* s = std::get_if<std::string>(this)) {
    TDateTime value = 0;
    if (!TryStrToDateTime(*s, value)) CannotConvert(TVarType::varString, to);
    return value;
  }
  // Every other family reads as its number, as AsDouble gives it; only the
  // errors name the date type.
  if (IsNull() || VarType() == TVarType::varObject) CannotConvert(VarType(), to);
  // Strings, Null and objects are dealt with above, so AsDouble meets no type it refuses and its
  // own error, naming Double, does not arise. True gives -1 and an unassigned variant 0.
  return AsDouble();
}

bool Variant::operator==(const Variant& other) const {
  const TVarType a = VarType(), b = other.VarType();
  // The families that match only their own kind are settled first. Booleans must leave before the
  // numeric test, where true would equal -1.
  if (a == TVarType::varString || b == TVarType::varString)
    return a == b && value() == other.value();
  if (a == TVarType::varBoolean || b == TVarType::varBoolean)
    return a == b && value() == other.value();
  if (a == TVarType::varObject || b == TVarType::varObject)
    return a == b && value() == other.value();
  if (IsNumeric(a) && IsNumeric(b)) {
    if (a == TVarType::varCurrency && b == TVarType::varCurrency) return value() == other.value();
    // Integers of either width compare as int64, since two different large ones, such as
    // 9007199254740992 and 9007199254740993, become the same double.
    if ((a == TVarType::varInteger || a == TVarType::varInt64) &&
        (b == TVarType::varInteger || b == TVarType::varInt64)) {
      return AsInt64() == other.AsInt64();
    }
    // Mixed numbers meet as doubles: Integer 2 equals Double 2.0 and a date of 2.0. NaN equals
    // nothing, itself included.
    return AsDouble() == other.AsDouble();
  }
  return a == b;  // Unassigned or Null on both sides
}

// Zero, false and a null object pointer are values and so not clear; a string of blanks is.
bool VarIsClear(const Variant& v) {
  if (v.IsEmpty() || v.IsNull()) return true;
  const auto* s = std::get_if<std::string>(&v.value());
  return s != nullptr && Trim(*s).empty();
}

std::string VarToStr(const Variant& v) { return v.IsNull() ? std::string() : v.AsString(); }

}  // namespace rtl
