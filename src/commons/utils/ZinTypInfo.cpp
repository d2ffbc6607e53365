/*
 * Reads and writes object properties by name through run-time class information and turns their
 * values into texts. GetPropTypeList describes a class as "name=type word" lines, asking the
 * database to tell dates from plain floats; ModelToNameValueList takes such a list to write one
 * object's values. GetPropAsText is the general conversion, and ModelToNameValueList falls back on
 * it for kinds it does not format itself. FindPropInfoByPath walks from object to object to the
 * property a path names.
 */
#include "commons/utils/ZinTypInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

using rtl::PropKind;
using rtl::PropValue;

// The conversion can raise rtl::Exception for a value that is not a number; ModelToNameValueList
// catches that, while the other callers let it pass.
std::int64_t Ordinal(const PropValue& value) {
  return rtl::prop_detail::ValueTraits<std::int64_t>::Unwrap(value);
}

double FloatOf(const PropValue& value) {
  return rtl::prop_detail::ValueTraits<double>::Unwrap(value);
}

// The number is the object's address in decimal, so it identifies an object only while that object
// lives. A null pointer, or a value that holds no object, gives 0.
std::string ObjectNumber(const PropValue& value) {
  const auto* object = std::get_if<rtl::TObject*>(&value);
  return std::to_string(object ? reinterpret_cast<std::uintptr_t>(*object) : 0);
}

std::string EnumName(const rtl::PropType& type, std::int64_t ordinal) {
  // An ordinal without a name is written as its number: with three names, 1 gives the second name
  // and 5 gives "5".
  if (ordinal >= 0 && ordinal < static_cast<std::int64_t>(type.enum_names.size())) {
    return std::string(type.enum_names[static_cast<std::size_t>(ordinal)]);
  }
  return std::to_string(ordinal);
}

// The set's element names joined by ",", without brackets.
std::string SetText(const rtl::PropType& type, std::int64_t bits) {
  std::string text;
  // Bit i stands for element i, so bits = 5 gives the first and third names. The limit of 64 keeps
  // the shift within the width of the number.
  for (std::size_t i = 0; i < type.enum_names.size() && i < 64; ++i) {
    if ((static_cast<std::uint64_t>(bits) >> i) & 1u) {
      if (!text.empty()) text += ",";
      text += type.enum_names[i];
    }
  }
  return text;
}

// The text of a variant: numbers in the process formats, objects as numbers.
std::string VariantText(const PropValue& value) {
  // Objects are taken out first so that they appear as a number instead of going through the
  // string conversion.
  if (std::holds_alternative<rtl::TObject*>(value)) return ObjectNumber(value);
  return rtl::prop_detail::ValueTraits<std::string>::Unwrap(value);
}

// The shortest float text; currency exactly from its count.
std::string FloatText(const PropValue& value) {
  if (const auto* c = std::get_if<rtl::Currency>(&value)) return rtl::CurrToStr(*c);
  return rtl::FloatToStr(FloatOf(value));
}

bool KindAccepted(PropKind kind, const TTypeKinds& kinds) {
  // An empty list of kinds means no filter.
  return kinds.empty() || std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

bool IsObjectReadOnly(const rtl::TObject* obj) {
  if (obj == nullptr) return false;
  const rtl::PropInfo* prop = obj->ClassType().FindProp("ReadOnly");
  // A ReadOnly property of any kind but enumeration is ignored, and the object counts as writable.
  if (prop == nullptr || prop->Kind() != PropKind::kEnumeration) return false;
  return Ordinal(prop->Get(*obj)) != 0;
}

std::string ColumnFieldTypeSql(std::string_view table_name, std::string_view field_name) {
  return "select rdb$field_type from rdb$relation_fields r join rdb$fields r2 on "
         "r.rdb$field_source = r2.rdb$field_name where Upper(r.rdb$relation_name) = '" +
         rtl::UpperCase(table_name) + "'" + " and Upper(r.rdb$field_name) = " + "'" +
         rtl::UpperCase(field_name) + "'";
}

int GetColumnFieldType(const TScalarQuery* query, std::string_view table_name,
                       std::string_view field_name) {
  // -1 means the type is unknown; GetPropTypeList then treats the column as a plain FLOAT.
  if (query == nullptr || !*query) return -1;
  return (*query)(ColumnFieldTypeSql(table_name, field_name));
}

void GetPropTypeList(const rtl::ClassInfo& type_info, rtl::TStringList* list,
                     const TScalarQuery* query, std::string_view table_name) {
  if (list == nullptr) return;
  list->Clear();
  for (const rtl::PropInfo& prop : type_info.Properties()) {
    std::string_view word;
    switch (prop.Kind()) {
      case PropKind::kUnknown:
        // This continues the property loop, not just the switch, so a property of unknown kind
        // gets no line at all.
        continue;
      case PropKind::kChar:
      case PropKind::kString:
      case PropKind::kWChar:
      case PropKind::kLString:
      case PropKind::kWString:
        word = "STRING";
        break;
      case PropKind::kInteger:
      case PropKind::kInt64:
        word = "INTEGER";
        break;
      case PropKind::kFloat: {
        // Runs one query per float property, because the property kind alone does not tell a date
        // from a number. The property name must therefore match the column name, apart from case.
        const int field_type = GetColumnFieldType(query, table_name, prop.Name());
        word = (field_type == 12 || field_type == 35) ? "DATE" : "FLOAT";
        break;
      }
      default:
        word = "UNKNOWN";
        break;
    }
    list->Add(prop.Name() + "=" + std::string(word));
  }
}

// type_list is expected in the form GetPropTypeList writes, and it is consulted only for float
// properties. A float missing from it is written as a number.
void ModelToNameValueList(const rtl::TObject& model, const rtl::TStringList& type_list,
                          rtl::TStringList* values) {
  if (values == nullptr) return;
  values->Clear();
  for (const rtl::PropInfo& prop : model.ClassType().Properties()) {
    if (prop.Kind() == PropKind::kUnknown) continue;
    const PropValue value = prop.Get(model);
    std::string text;
    switch (prop.Kind()) {
      case PropKind::kInteger:
      case PropKind::kInt64: {
        std::int64_t number = 0;
        try {
          number = Ordinal(value);
        } catch (const rtl::Exception&) {
          number = 0;  // a value that does not convert is written as 0
        }
        // Numbers outside the 32-bit range are written as 0: 2,147,483,647 is kept, 2,147,483,648
        // is not.
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
          number = 0;
        }
        text = std::to_string(number);
        break;
      }
      case PropKind::kFloat:
        // DATE in type_list decides here, not the property's declared type name as in
        // GetPropAsText. The blank date does not become an empty text on this path, and a time of
        // day is dropped from a valid date.
        if (rtl::SameText(type_list.Values(prop.Name()), "DATE")) {
          const double date = FloatOf(value);
          int year = 0, month = 0, day = 0;
          rtl::DecodeDate(date, year, month, day);
          // A value outside the calendar has no date text; write the number.
          text = year != 0 ? rtl::DateToStr(date) : rtl::FloatToStr(date);
        } else {
          text = FloatText(value);
        }
        break;
      // Differs from GetPropAsText, which writes the code: the letter A is "A" here and "65"
      // there.
      case PropKind::kChar:
      case PropKind::kWChar:
        // Read as a variant preferring strings, a character is its own text.
        text = rtl::CodePointToUtf8(Ordinal(value));
        break;
      default:
        // Passing false writes enumerations by name instead of by ordinal.
        text = GetPropAsText(model, &prop, false);
        break;
    }
    values->Add(rtl::UpperCase(prop.Name()) + "=" + text);
  }
}

std::string GetPropAsText(const rtl::TObject& instance, const rtl::PropInfo* prop_info,
                          bool ordinal_enums) {
  if (prop_info == nullptr) return std::string();
  const rtl::PropType& type = prop_info->Type();
  switch (type.kind) {
    case PropKind::kInteger:
    case PropKind::kChar:
    case PropKind::kWChar:
    case PropKind::kInt64:
      return std::to_string(Ordinal(prop_info->Get(instance)));
    case PropKind::kClass:
      return ObjectNumber(prop_info->Get(instance));
    case PropKind::kEnumeration: {
      const std::int64_t ordinal = Ordinal(prop_info->Get(instance));
      return ordinal_enums ? std::to_string(ordinal) : EnumName(type, ordinal);
    }
    case PropKind::kFloat: {
      const PropValue value = prop_info->Get(instance);
      // Floats are told apart by their exact type name: the date types give an empty text for the
      // blank date, Currency uses the display format with two decimals, and other names fall
      // through to FloatText.
      if (type.name == "TDate") return DateToTextBlank(FloatOf(value));
      if (type.name == "TDateTime" || type.name == "TTime" || type.name == "TTimeStamp") {
        return DateTimeToTextBlank(FloatOf(value));
      }
      if (type.name == "Currency") {
        return CurrToText(rtl::prop_detail::ValueTraits<rtl::Currency>::Unwrap(value));
      }
      return FloatText(value);
    }
    case PropKind::kString:
    case PropKind::kLString:
    case PropKind::kWString:
    case PropKind::kUString:
      return VariantText(prop_info->Get(instance));
    case PropKind::kSet:
      return SetText(type, Ordinal(prop_info->Get(instance)));
    case PropKind::kMethod:
      // A method has no value to print, so its type name is returned and the instance is not read.
      return std::string(type.name);
    case PropKind::kVariant:
      return VariantText(prop_info->Get(instance));
    default:
      return std::string();
  }
}

void SetPropFromVariant(rtl::TObject& obj, std::string_view prop_name,
                        const rtl::PropValue& value) {
  const rtl::PropInfo* prop = obj.ClassType().FindProp(prop_name);
  if (prop == nullptr) {
    throw rtl::EPropertyError(fmt::format("Property {} does not exist", prop_name));
  }
  // Five characters cover the whole family: TDate and TDateTime start with "TDate", TTime and
  // TTimeStamp with "TTime". Only string values are parsed; a number for such a property goes to
  // Set unchanged.
  const std::string_view prefix = prop->Type().name.substr(0, 5);
  if (prop->Kind() == PropKind::kFloat && (prefix == "TDate" || prefix == "TTime")) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      prop->Set(obj, PropValue(rtl::StrToDateTime(*text)));
      return;
    }
  }
  prop->Set(obj, value);
}

void GetEnumNameValueList(const rtl::PropInfo& prop_info, rtl::TStringList& list) {
  ZIN_ASSERT(prop_info.Kind() == PropKind::kEnumeration,
             "GetEnumNameValueList needs an enumeration property");
  list.Clear();
  const auto& names = prop_info.Type().enum_names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The index written is the ordinal, matching how EnumName looks names up. Using the list's own
    // separator keeps the lines readable through its name and value lookups.
    list.Add(std::string(names[i]) + list.NameValueSeparator() + std::to_string(i));
  }
}

// For "Owner_Address_City", Owner and Address must be object properties and are followed in turn,
// then City is looked up on the object reached. The caller's obj is moved along and ends at the
// object that holds the property, ready for Get or Set. When a later step fails, obj stays at the
// last object reached, so callers needing the start must keep a copy. Since each "_" splits the
// path, a property with an underscore in its name cannot be addressed.
const rtl::PropInfo* FindPropInfoByPath(rtl::TObject*& obj, std::string_view path,
                                        const TTypeKinds& kinds) {
  if (obj == nullptr) return nullptr;
  std::size_t start = 0;
  for (std::size_t split = path.find('_'); split != std::string_view::npos;
       split = path.find('_', start)) {
    const rtl::PropInfo* link = obj->ClassType().FindProp(path.substr(start, split - start));
    if (link == nullptr || link->Kind() != PropKind::kClass) return nullptr;
    const PropValue value = link->Get(*obj);
    const auto* next = std::get_if<rtl::TObject*>(&value);
    // A link that is null ends the search with nullptr, like a name that does not exist.
    if (next == nullptr || *next == nullptr) return nullptr;
    obj = *next;
    start = split + 1;
  }
  const rtl::PropInfo* prop = obj->ClassType().FindProp(path.substr(start));
  // kinds filters only the final property; the links before it must be of kind kClass whatever the
  // filter says.
  return prop != nullptr && KindAccepted(prop->Kind(), kinds) ? prop : nullptr;
}

}  // namespace zin
