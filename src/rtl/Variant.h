// Variant: one value of any of the simple types, or Unassigned, or Null.
//
// A `Variant` holds one of: Unassigned (the empty state of a fresh variant),
// Null, a Boolean, a 32-bit or 64-bit integer, a double, a Currency, a UTF-8
// string, or a date-time (kept apart from plain doubles). Conversions follow
// the rules of the original platform: Unassigned reads as 0, "" or false; Null
// reads as "" through `VarToStr` but cannot become a number; true is -1 as an
// integer; strings are read as numbers or dates with the process format
// settings; doubles become integers by rounding halves to even. A conversion
// that is impossible raises EVariantError "Could not convert variant of type
// (String) into type (Integer)". A plain value type, safe to share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace rtl {

struct VarUnassigned {
  bool operator==(const VarUnassigned&) const = default;
};
struct VarNull {
  bool operator==(const VarNull&) const = default;
};
// A date-time held in a variant, so that it stays apart from a plain double.
struct VarDate {
  TDateTime value = 0;
  bool operator==(const VarDate&) const = default;
};

enum class TVarType {
  varEmpty,
  varNull,
  varBoolean,
  varInteger,
  varInt64,
  varDouble,
  varCurrency,
  varString,
  varDate
};

class Variant {
 public:
  using Value = std::variant<VarUnassigned, VarNull, bool, std::int32_t, std::int64_t, double,
                             Currency, std::string, VarDate>;

  Variant() = default;
  Variant(VarUnassigned) {}
  Variant(VarNull) : value_(VarNull{}) {}
  Variant(bool b) : value_(b) {}
  Variant(std::int32_t i) : value_(i) {}
  Variant(std::int64_t i) : value_(i) {}
  Variant(double d) : value_(d) {}
  Variant(Currency c) : value_(c) {}
  Variant(std::string s) : value_(std::move(s)) {}
  Variant(std::string_view s) : value_(std::string(s)) {}
  Variant(const char* s) : value_(std::string(s)) {}
  Variant(VarDate d) : value_(d) {}

  static Variant Null() { return Variant(VarNull{}); }
  static Variant FromDateTime(TDateTime value) { return Variant(VarDate{value}); }

  TVarType VarType() const { return static_cast<TVarType>(value_.index()); }
  const Value& value() const { return value_; }
  bool IsEmpty() const { return VarType() == TVarType::varEmpty; }
  bool IsNull() const { return VarType() == TVarType::varNull; }

  // Text of the value; Null raises (VarToStr gives "" instead). Booleans are
  // "True"/"False", numbers use FloatToStr and CurrToStr, dates DateTimeToStr.
  std::string AsString() const;
  // Rounds doubles (halves to even); reads strings as integers or floats.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  // Numbers are true when not 0; strings "True"/"False" in any case, or a number.
  bool AsBoolean() const;
  // Numbers are the date value; strings are read with StrToDateTime.
  TDateTime AsDateTime() const;

  // Equal when both are empty, both Null, both strings with the same text
  // (case-sensitive), both Booleans alike, or both numbers or dates of the same
  // value. Values of different families are never equal (no conversion).
  bool operator==(const Variant& other) const;

 private:
  Value value_;
};

inline const Variant Unassigned{};
inline const Variant Null = Variant::Null();

inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
// Empty, Null, or a blank string.
bool VarIsClear(const Variant& v);
// The value's text; Null and Unassigned give "".
std::string VarToStr(const Variant& v);
// The platform's name of the type: "Empty", "Null", "Boolean", "Integer",
// "Int64", "Double", "Currency", "String", "Date".
std::string_view VarTypeAsText(TVarType type);

}  // namespace rtl
