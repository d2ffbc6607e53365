/*
 * Builds the run-time class descriptors with their property tables, and converts variants to the
 * types that property setters take. A descriptor copies its parent's table and appends its own
 * entries, so the parent's must be complete first; asking for the parent's static descriptor while
 * building the child's ensures that. Assignment between objects is a two-step call, from the
 * target to the source, that ends in an exception unless a class overrides one of the steps. The
 * conversions treat text apart and send other values through one normalising step.
 */
#include "rtl/ClassInfo.h"

#include <fmt/format.h>

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace rtl {

namespace {

// The form a property write reads: Unassigned and Null as the empty value, a
// Boolean as its ordinal (Boolean properties are enumerations), a date as its
// number. Returns `v` itself when it needs no change, else `scratch`.
const Variant& WriteForm(const Variant& v, Variant& scratch) {
  // The result refers to either argument, so both must outlive its use. True becomes 1 in scratch,
  // while an integer comes back as v itself.
  switch (v.VarType()) {
    case TVarType::varNull:
      scratch = Variant();
      return scratch;
    case TVarType::varBoolean:
      scratch = Variant(std::int64_t{std::get<bool>(v) ? 1 : 0});
      return scratch;
    case TVarType::varDate:
      scratch = Variant(std::get<VarDate>(v).value);
      return scratch;
    default:
      return v;
  }
}

// The text of a string value, or nullptr for any other value.
const std::string* TextOf(const Variant& v) { return std::get_if<std::string>(&v); }

}  // namespace

// Indexed by ordinal: 0 is False, 1 is True.
const std::string_view kBooleanNames[2] = {"False", "True"};

// ---- PropInfo ---------------------------------------------------------------

PropInfo::PropInfo(std::string_view name, PropType type, Getter getter, Setter setter)
    : name_(name), type_(type), getter_(std::move(getter)), setter_(std::move(setter)) {}

PropValue PropInfo::Get(const TObject& object) const {
  // Without a getter the result is an unassigned value, whereas Set throws when there is no
  // setter.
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
  // With three inherited and two own properties, the inherited ones keep 0 to 2 and the own ones
  // get 3 and 4. The index must equal the position in the table.
  for (std::size_t i = 0; i < properties_.size(); ++i) properties_[i].index_ = static_cast<int>(i);
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_) {
    // Classes are compared by descriptor address, not by name, which relies on each class having a
    // single descriptor.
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
    // A redeclared property does not replace the inherited entry; both stay in the table and count
    // in PropCount.
    if (SameText(it->Name(), name)) return &*it;
  }
  return nullptr;
}

// ---- TObject and TPersistent -------------------------------------------------

TObject::~TObject() = default;

const ClassInfo& TObject::StaticClassInfo() {
  // Built on the first call, which the language makes safe when several threads arrive at once.
  static const ClassInfo info("TObject", nullptr, FactoryOf<TObject>());
  return info;
}

const ClassInfo& TPersistent::StaticClassInfo() {
  static const ClassInfo info("TPersistent", &TObject::StaticClassInfo(), FactoryOf<TPersistent>());
  return info;
}

void TPersistent::Assign(const TPersistent* source) {
  if (source != nullptr) {
    // Reached when a descendant's Assign does not handle the source itself; the source then gets
    // its turn through AssignTo.
    source->AssignTo(this);
  } else {
    throw EConvertError(fmt::format("Cannot assign a nil to a {}", ClassName()));
  }
}

void TPersistent::AssignTo(TPersistent* dest) const {
  // ClassName is virtual in effect, so the message names the actual classes of both objects. dest
  // must not be null.
  throw EConvertError(fmt::format("Cannot assign a {} to a {}", ClassName(), dest->ClassName()));
}

// ---- Value conversions -------------------------------------------------------

namespace prop_detail {

std::string ValueTraits<std::string>::Unwrap(const PropValue& v) {
  Variant scratch;
  return WriteForm(v, scratch).AsString();
}

std::int64_t ValueTraits<std::int64_t>::Unwrap(const PropValue& v) {
  if (const std::string* text = TextOf(v)) return StrToInt64(Trim(*text));
  Variant scratch;
  return WriteForm(v, scratch).AsInt64();
}

int ValueTraits<int>::Unwrap(const PropValue& v) {
  // Text is parsed as 64 bits first, then narrowed by AsInteger, so " 42 " is trimmed and gives
  // 42.
  if (TextOf(v) != nullptr) return Variant(ValueTraits<std::int64_t>::Unwrap(v)).AsInteger();
  Variant scratch;
  return WriteForm(v, scratch).AsInteger();
}

double ValueTraits<double>::Unwrap(const PropValue& v) {
  if (const std::string* text = TextOf(v)) return StrToFloat(*text);
  Variant scratch;
  return WriteForm(v, scratch).AsDouble();
}

bool ValueTraits<bool>::Unwrap(const PropValue& v) {
  if (const std::string* text = TextOf(v)) {
    const std::string t = Trim(*text);
    if (SameText(t, "True")) return true;
    if (SameText(t, "False")) return false;
  }
  // Anything but the two names is judged as a number: the text "0" gives false and "2" gives true.
  // A Boolean variant arrives here as 1 or 0.
  return ValueTraits<double>::Unwrap(v) != 0.0;
}

Currency ValueTraits<Currency>::Unwrap(const PropValue& v) {
  // Only text is parsed as a double on its way; other values go straight to AsCurrency, which
  // spares a currency value that detour.
  if (TextOf(v) != nullptr) return Variant(ValueTraits<double>::Unwrap(v)).AsCurrency();
  Variant scratch;
  return WriteForm(v, scratch).AsCurrency();
}

}  // namespace prop_detail

}  // namespace rtl
