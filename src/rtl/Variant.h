// Variant: one value of any of the simple types, an object, Unassigned or Null.
//
// A `Variant` holds one of: Unassigned (the empty state of a fresh variant,
// `std::monostate`), Null, a Boolean, a 32-bit or 64-bit integer, a double, a
// Currency, a UTF-8 string, a date-time (kept apart from plain doubles), or a
// borrowed object pointer (what class properties exchange; the variant never
// owns it). It is the system's one variant type: published properties exchange
// it as `rtl::PropValue`. It is a `std::variant`, so `std::get`, `std::get_if`
// and `std::holds_alternative` read it. Conversions follow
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

class TObject;

using VarUnassigned = std::monostate;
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
  varDate,
  varObject
};

using VariantValue = std::variant<VarUnassigned, VarNull, bool, std::int32_t, std::int64_t, double,
                                  Currency, std::string, VarDate, TObject*>;

class Variant : public VariantValue {
 public:
  using Value = VariantValue;

  Variant() = default;
  Variant(VarUnassigned) {}
  Variant(VarNull) : Value(std::in_place_type<VarNull>) {}
  Variant(bool b) : Value(std::in_place_type<bool>, b) {}
  Variant(std::int32_t i) : Value(std::in_place_type<std::int32_t>, i) {}
  Variant(std::int64_t i) : Value(std::in_place_type<std::int64_t>, i) {}
  Variant(double d) : Value(std::in_place_type<double>, d) {}
  Variant(Currency c) : Value(std::in_place_type<Currency>, c) {}
  Variant(std::string s) : Value(std::in_place_type<std::string>, std::move(s)) {}
  Variant(std::string_view s) : Value(std::in_place_type<std::string>, s) {}
  Variant(const char* s) : Value(std::in_place_type<std::string>, s) {}
  Variant(VarDate d) : Value(std::in_place_type<VarDate>, d) {}
  // Borrows `object` (which may be null); the variant never deletes it.
  Variant(TObject* object) : Value(std::in_place_type<TObject*>, object) {}
  // A const object is refused rather than silently read as a Boolean.
  Variant(const TObject*) = delete;

  static Variant Null() { return Variant(VarNull{}); }
  static Variant FromDateTime(TDateTime value) { return Variant(VarDate{value}); }

  TVarType VarType() const { return static_cast<TVarType>(index()); }
  const Value& value() const { return *this; }
  bool IsEmpty() const { return VarType() == TVarType::varEmpty; }
  bool IsNull() const { return VarType() == TVarType::varNull; }

  // Conversions. An object converts to none of these types: each raises.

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
  // (case-sensitive), both Booleans alike, both the same object, or both
  // numbers or dates of the same value. Values of different families are never
  // equal (no conversion).
  bool operator==(const Variant& other) const;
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
// "Int64", "Double", "Currency", "String", "Date", and "Object" for an object.
std::string_view VarTypeAsText(TVarType type);

}  // namespace rtl
