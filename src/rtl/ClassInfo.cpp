#include "rtl/ClassInfo.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "rtl/FormatSettings.h"

namespace rtl {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

[[noreturn]] void ThrowConvert(const PropValue& value, const char* type_name) {
  (void)value;
  throw EVariantError(fmt::format("Could not convert variant to type ({})", type_name));
}

Currency DoubleToCurrency(double value) {
  if (!(std::fabs(value) < 922337203685477.0)) {
    throw EVariantError("Invalid variant operation: currency overflow");
  }
  return Currency(value);
}

}  // namespace

const std::string_view kBooleanNames[2] = {"False", "True"};

// ---- PropInfo ---------------------------------------------------------------

PropInfo::PropInfo(std::string_view name, PropType type, Getter getter, Setter setter)
    : name_(name), type_(type), getter_(std::move(getter)), setter_(std::move(setter)) {}

PropValue PropInfo::Get(const TObject& object) const {
  if (!getter_) return PropValue();
  return getter_(object);
}

void PropInfo::Set(TObject& object, const PropValue& value) const {
  if (!setter_) throw EPropertyError(fmt::format("Property {} is read-only", name_));
  setter_(object, value);
}

// ---- ClassInfo --------------------------------------------------------------

ClassInfo::ClassInfo(std::string_view name, const ClassInfo* parent, Factory factory,
                     std::vector<PropInfo> own_properties)
    : name_(name), parent_(parent), factory_(factory) {
  if (parent_ != nullptr) {
    properties_.assign(parent_->properties_.begin(), parent_->properties_.end());
  }
  for (auto& prop : own_properties) properties_.push_back(std::move(prop));
  for (std::size_t i = 0; i < properties_.size(); ++i) properties_[i].index_ = static_cast<int>(i);
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_) {
    if (c == &other) return true;
  }
  return false;
}

std::unique_ptr<TObject> ClassInfo::Create() const {
  if (factory_ == nullptr) {
    EAbstractError error("Abstract Error");
    error.SetContext(fmt::format("{} cannot be created", name_));
    throw error;
  }
  return factory_();
}

const PropInfo* ClassInfo::FindProp(std::string_view name) const {
  // A descendant may redeclare an inherited name; the last declaration wins.
  for (auto it = properties_.rbegin(); it != properties_.rend(); ++it) {
    if (SameNameIgnoringCase(it->Name(), name)) return &*it;
  }
  return nullptr;
}

// ---- TObject and TPersistent -------------------------------------------------

TObject::~TObject() = default;

const ClassInfo& TObject::StaticClassInfo() {
  static const ClassInfo info("TObject", nullptr, FactoryOf<TObject>());
  return info;
}

const ClassInfo& TPersistent::StaticClassInfo() {
  static const ClassInfo info("TPersistent", &TObject::StaticClassInfo(), FactoryOf<TPersistent>());
  return info;
}

void TPersistent::Assign(const TPersistent* source) {
  if (source != nullptr) {
    source->AssignTo(this);
  } else {
    throw EConvertError(fmt::format("Cannot assign a nil to a {}", ClassName()));
  }
}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError(fmt::format("Cannot assign a {} to a {}", ClassName(), dest->ClassName()));
}

// ---- Value conversions -------------------------------------------------------

namespace prop_detail {

std::string ValueTraits<std::string>::Unwrap(const PropValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return FloatToStr(*d);
  if (const auto* c = std::get_if<Currency>(&v)) return CurrToStr(*c);
  if (std::holds_alternative<std::monostate>(v)) return std::string();
  ThrowConvert(v, "String");
}

std::int64_t ValueTraits<std::int64_t>::Unwrap(const PropValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* s = std::get_if<std::string>(&v)) return StrToInt64(Trimmed(*s));
  if (const auto* d = std::get_if<double>(&v)) {
    // Variant conversion rounds to the nearest integer, halves to even.
    const double r = std::nearbyint(*d);
    if (!(std::fabs(r) < 9.2e18)) ThrowConvert(v, "Int64");
    return static_cast<std::int64_t>(r);
  }
  if (const auto* c = std::get_if<Currency>(&v)) {
    return static_cast<std::int64_t>(std::nearbyint(c->ToDouble()));
  }
  if (std::holds_alternative<std::monostate>(v)) return 0;
  ThrowConvert(v, "Int64");
}

int ValueTraits<int>::Unwrap(const PropValue& v) {
  const std::int64_t value = ValueTraits<std::int64_t>::Unwrap(v);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    ThrowConvert(v, "Integer");
  }
  return static_cast<int>(value);
}

double ValueTraits<double>::Unwrap(const PropValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* c = std::get_if<Currency>(&v)) return c->ToDouble();
  if (const auto* s = std::get_if<std::string>(&v)) return StrToFloat(*s);
  if (std::holds_alternative<std::monostate>(v)) return 0.0;
  ThrowConvert(v, "Double");
}

bool ValueTraits<bool>::Unwrap(const PropValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) {
    const std::string_view t = Trimmed(*s);
    if (SameNameIgnoringCase(t, "True")) return true;
    if (SameNameIgnoringCase(t, "False")) return false;
    return StrToFloat(*s) != 0.0;
  }
  return ValueTraits<double>::Unwrap(v) != 0.0;
}

Currency ValueTraits<Currency>::Unwrap(const PropValue& v) {
  if (const auto* c = std::get_if<Currency>(&v)) return *c;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    if (*i > std::numeric_limits<std::int64_t>::max() / 10000 ||
        *i < std::numeric_limits<std::int64_t>::min() / 10000) {
      ThrowConvert(v, "Currency");
    }
    return Currency(*i);
  }
  return DoubleToCurrency(ValueTraits<double>::Unwrap(v));
}

}  // namespace prop_detail

}  // namespace rtl
