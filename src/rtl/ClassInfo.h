// Class descriptors and published properties read at run time.
//
// Every class that is used as a value ("class of": item classes, entry
// classes) or read by property name derives from `TObject` and carries one
// static `ClassInfo`: its name, its parent's descriptor, a factory (null for
// abstract classes) and an ordered table of published properties. The table
// of a class lists its ancestors' properties first, in declaration order, then
// its own; a property's position in it is its declaration index. Names are
// looked up without regard to case.
//
// A class declares its descriptor with RTL_DECLARE_CLASS in its body and
// defines it with RTL_IMPLEMENT_CLASS (or by hand) in its source:
//
//   class TDefaultFoo : public TCustomFoo {
//     RTL_DECLARE_CLASS(TDefaultFoo)
//     ...
//   };
//   RTL_IMPLEMENT_CLASS(TDefaultFoo, TCustomFoo,
//                       rtl::Prop("Name", &TCustomFoo::GetName, &TCustomFoo::SetName),
//                       rtl::Prop("Born", &TCustomFoo::GetBorn, &TCustomFoo::SetBorn, "TDate"))
//
// Descriptors are immutable after their first use and may be read from any
// thread; the objects they describe follow their own threading rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "rtl/Currency.h"
#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

namespace rtl {

class ClassInfo;
class TObject;

// Raised by operations that a class declares but leaves to its descendants.
RTL_DECLARE_EXCEPTION(EAbstractError, Exception);
// Raised for an unknown property name or a write to a read-only property.
RTL_DECLARE_EXCEPTION(EPropertyError, Exception);

// The kinds of published properties, as the property helpers tell them apart.
enum class PropKind {
  kUnknown,
  kInteger,
  kChar,
  kEnumeration,  // Boolean included
  kFloat,        // the type name tells dates, times and currency apart
  kString,       // short string
  kSet,
  kClass,
  kMethod,
  kWChar,
  kLString,  // long (8-bit) string
  kWString,
  kVariant,
  kArray,
  kRecord,
  kInterface,
  kInt64,
  kDynArray,
  kUString,  // Unicode string: the type of the models' text columns
  kClassRef,
  kPointer,
  kProcedure,
};

// The type of a property: its kind, its type name as declared ("Integer",
// "string", "TDate", "Currency", "Boolean", a domain name ...), the value
// names of an enumeration in ordinal order, and the class of a class property.
struct PropType {
  PropKind kind = PropKind::kUnknown;
  std::string_view name;
  std::span<const std::string_view> enum_names = {};
  const ClassInfo* class_info = nullptr;
};

// One property value as getters and setters exchange it: the system's variant.
// Getters give integer, character, enumeration (Boolean included), set and
// 64-bit kinds as int64 (the ordinal); floating point as double, except
// currency as rtl::Currency (kept exact, never through a double); string kinds
// as UTF-8 text; class properties as a borrowed object pointer. Setters take
// any variant and convert it as `prop_detail::ValueTraits` describes.
using PropValue = Variant;

// A published property: name, type, declaration index and accessors. The
// getter and setter receive the object whose class (or an ancestor) declared
// the property.
class PropInfo {
 public:
  using Getter = std::function<PropValue(const TObject&)>;
  using Setter = std::function<void(TObject&, const PropValue&)>;

  PropInfo(std::string_view name, PropType type, Getter getter, Setter setter);

  const std::string& Name() const { return name_; }
  const PropType& Type() const { return type_; }
  PropKind Kind() const { return type_.kind; }
  // Position in the owning class's table; ancestors' properties come first.
  int Index() const { return index_; }
  bool IsWritable() const { return static_cast<bool>(setter_); }

  PropValue Get(const TObject& object) const;
  // Raises EPropertyError when the property has no setter.
  void Set(TObject& object, const PropValue& value) const;

 private:
  friend class ClassInfo;

  std::string name_;
  PropType type_;
  Getter getter_;
  Setter setter_;
  int index_ = -1;
};

// The descriptor of one class.
class ClassInfo {
 public:
  using Factory = std::unique_ptr<TObject> (*)();

  // `parent` must outlive this descriptor (descriptors are static).
  ClassInfo(std::string_view name, const ClassInfo* parent, Factory factory,
            std::vector<PropInfo> own_properties = {});
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::string& Name() const { return name_; }
  const ClassInfo* Parent() const { return parent_; }
  // True when this class is `other` or descends from it.
  bool InheritsFrom(const ClassInfo& other) const;

  bool CanCreate() const { return factory_ != nullptr; }
  // A new object of this class; raises EAbstractError for an abstract class.
  std::unique_ptr<TObject> Create() const;

  // Every published property, ancestors' first, in declaration order.
  std::span<const PropInfo> Properties() const { return properties_; }
  int PropCount() const { return static_cast<int>(properties_.size()); }
  // The property with that name (any letter case), or nullptr.
  const PropInfo* FindProp(std::string_view name) const;

 private:
  std::string name_;
  const ClassInfo* parent_;
  Factory factory_;
  std::vector<PropInfo> properties_;
};

// The root of every class that has a descriptor.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const ClassInfo& StaticClassInfo();
  virtual const ClassInfo& ClassType() const { return StaticClassInfo(); }
  const std::string& ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const ClassInfo& other) const { return ClassType().InheritsFrom(other); }
};

// An object that can take over another's contents with Assign.
class TPersistent : public TObject {
 public:
  static const ClassInfo& StaticClassInfo();
  const ClassInfo& ClassType() const override { return StaticClassInfo(); }

  // Takes over `source`. The base asks the source to assign itself to this
  // object and fails with EConvertError "Cannot assign a <source> to a <this>"
  // ("nil" for no source) when no class knows how.
  virtual void Assign(const TPersistent* source);

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};

// Declares the class descriptor inside a class body; leaves the access public.
#define RTL_DECLARE_CLASS(Name)                     \
 public:                                            \
  static const ::rtl::ClassInfo& StaticClassInfo(); \
  const ::rtl::ClassInfo& ClassType() const override { return StaticClassInfo(); }

// Defines the descriptor of `Name` (child of `Parent`) with its own published
// properties, in declaration order, given as further arguments.
#define RTL_IMPLEMENT_CLASS(Name, Parent, ...)                                   \
  const ::rtl::ClassInfo& Name::StaticClassInfo() {                              \
    static const ::rtl::ClassInfo info(#Name, &Parent::StaticClassInfo(),        \
                                       ::rtl::FactoryOf<Name>(), {__VA_ARGS__}); \
    return info;                                                                 \
  }

// The factory of a class: null when the class is abstract or has no default
// constructor.
template <class T>
constexpr ClassInfo::Factory FactoryOf() {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    return nullptr;
  } else {
    return []() -> std::unique_ptr<TObject> { return std::make_unique<T>(); };
  }
}

}  // namespace rtl

// The compact declarations (rtl::Prop, EnumProp, ObjectProp ...).
#include "rtl/PropDeclarations.h"
