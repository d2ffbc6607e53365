// Compact declarations of published properties.
//
// `Prop`, `ReadOnlyProp`, `EnumProp` and `ObjectProp` build the `PropInfo`
// entries of a class's property table from member functions, deducing the
// kind from the accessors' value type; `prop_detail::ValueTraits` converts
// between those value types and `PropValue`. A property write takes the
// variant's own conversions, with three rules of its own: Unassigned and Null
// write the empty value (0, "", false); a Boolean writes its ordinal (0 or 1,
// as Boolean properties are enumerations) and a date its number; a text
// written to a number or Boolean property is read with StrToInt64 / StrToFloat
// (surrounding blanks ignored), so that bad text raises EConvertError. A value
// that does not fit the property raises EVariantError. Included from
// rtl/ClassInfo.h; stateless.
#pragma once

#include "rtl/ClassInfo.h"

namespace rtl {

extern const std::string_view kBooleanNames[2];  // "False", "True"

namespace prop_detail {

template <class V>
struct ValueTraits;  // how a C++ value type maps to a property kind and a PropValue

template <>
struct ValueTraits<std::string> {
  static constexpr PropKind kKind = PropKind::kUString;
  static constexpr std::string_view kTypeName = "string";
  static PropValue Wrap(std::string v) { return PropValue(std::move(v)); }
  static std::string Unwrap(const PropValue& v);
};
template <>
struct ValueTraits<int> {
  static constexpr PropKind kKind = PropKind::kInteger;
  static constexpr std::string_view kTypeName = "Integer";
  static PropValue Wrap(int v) { return PropValue(std::int64_t{v}); }
  static int Unwrap(const PropValue& v);
};
template <>
struct ValueTraits<std::int64_t> {
  static constexpr PropKind kKind = PropKind::kInt64;
  static constexpr std::string_view kTypeName = "Int64";
  static PropValue Wrap(std::int64_t v) { return PropValue(v); }
  static std::int64_t Unwrap(const PropValue& v);
};
template <>
struct ValueTraits<double> {
  static constexpr PropKind kKind = PropKind::kFloat;
  static constexpr std::string_view kTypeName = "Double";
  static PropValue Wrap(double v) { return PropValue(v); }
  static double Unwrap(const PropValue& v);
};
template <>
struct ValueTraits<bool> {
  static constexpr PropKind kKind = PropKind::kEnumeration;
  static constexpr std::string_view kTypeName = "Boolean";
  static PropValue Wrap(bool v) { return PropValue(std::int64_t{v ? 1 : 0}); }
  static bool Unwrap(const PropValue& v);
};
template <>
struct ValueTraits<Currency> {
  static constexpr PropKind kKind = PropKind::kFloat;
  static constexpr std::string_view kTypeName = "Currency";
  static PropValue Wrap(Currency v) { return PropValue(v); }
  static Currency Unwrap(const PropValue& v);
};

template <class V>
PropType DefaultType(std::string_view type_name) {
  PropType type{ValueTraits<V>::kKind, type_name.empty() ? ValueTraits<V>::kTypeName : type_name};
  if constexpr (std::is_same_v<V, bool>) type.enum_names = kBooleanNames;
  return type;
}

}  // namespace prop_detail

// A property read and written through member functions of `C` (the setter
// may be null for a read-only property). The kind follows the getter's value
// type (std::string: Unicode string, int: integer, std::int64_t: 64-bit,
// double: float, bool: Boolean, rtl::Currency: currency); `type_name`
// overrides the type name ("TDate", "TDateTime", a domain name).
template <class C, class G, class S>
PropInfo Prop(std::string_view name, G (C::*getter)() const, void (C::*setter)(S),
              std::string_view type_name = {}) {
  using V = std::remove_cvref_t<G>;
  static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "getter and setter types differ");
  using Traits = prop_detail::ValueTraits<V>;
  PropInfo::Setter set;
  if (setter) {
    set = [setter](TObject& object, const PropValue& value) {
      (static_cast<C&>(object).*setter)(Traits::Unwrap(value));
    };
  }
  return PropInfo(
      name, prop_detail::DefaultType<V>(type_name),
      [getter](const TObject& object) {
        return Traits::Wrap((static_cast<const C&>(object).*getter)());
      },
      std::move(set));
}

// A read-only property.
template <class C, class G>
PropInfo ReadOnlyProp(std::string_view name, G (C::*getter)() const,
                      std::string_view type_name = {}) {
  using V = std::remove_cvref_t<G>;
  return Prop<C, G, V>(name, getter, nullptr, type_name);
}

// An enumeration property whose C++ type is an enum (or integer) `E`;
// `names` lists the values' names in ordinal order and must be static.
template <class C, class E>
PropInfo EnumProp(std::string_view name, std::string_view type_name,
                  std::span<const std::string_view> names, E (C::*getter)() const,
                  void (C::*setter)(E)) {
  PropInfo::Setter set;
  if (setter) {
    set = [setter](TObject& object, const PropValue& value) {
      (static_cast<C&>(object).*
       setter)(static_cast<E>(prop_detail::ValueTraits<std::int64_t>::Unwrap(value)));
    };
  }
  return PropInfo(
      name, PropType{PropKind::kEnumeration, type_name, names},
      [getter](const TObject& object) {
        return PropValue(static_cast<std::int64_t>((static_cast<const C&>(object).*getter)()));
      },
      std::move(set));
}

// A class property: the getter returns a borrowed object (or nullptr).
template <class C, class T>
PropInfo ObjectProp(std::string_view name, T* (C::*getter)() const) {
  static_assert(std::is_base_of_v<TObject, T>);
  const ClassInfo& info = T::StaticClassInfo();
  return PropInfo(
      name, PropType{PropKind::kClass, info.Name(), {}, &info},
      [getter](const TObject& object) {
        return PropValue(static_cast<TObject*>((static_cast<const C&>(object).*getter)()));
      },
      nullptr);
}

}  // namespace rtl
