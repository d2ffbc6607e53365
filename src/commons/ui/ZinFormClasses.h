// The registry of form classes by name, through which the preferences dialog
// finds the panel class each category names (and the main window the
// preferences dialog itself). An entry knows which framework base the class
// descends from, asks the class whether the current user may have it, and
// makes a form with a given owner (the owner's child, so the owner frees it).
// The framework's own preference classes are registered from the start;
// later units add theirs with `RegisterFormClass`. UI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "commons/ui/ZinCategoryDetailPanelFrm.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/Exceptions.h"

namespace zin {

// Raised for a name no class was registered under: "Class <name> not found".
class EClassNotFound : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EClassNotFound"; }
};

enum class TFormClassKind { kCategoryDetailPanel, kSecondaryForm, kOther };

struct TFormClass {
  std::string name;
  TFormClassKind kind = TFormClassKind::kOther;
  // The class's Permits; always true for a class of another kind.
  std::function<bool()> permits;
  std::function<QWidget*(QWidget* owner)> create;
};

// Registers (or replaces) the class under its name.
// Registered at start-up (RegisterDesktopForms) and by tests, which put the
// registry back (RestoreFormClasses).
void RegisterFormClass(TFormClass form_class);
// Removes the name; nothing when it is not registered.
void UnregisterFormClass(const std::string& name);
// The class registered under the name (exact case), or null.
const TFormClass* FindFormClass(const std::string& name);
// Every class registered now, by name; a caller that registers for a while
// can put the registry back as it found it.
std::vector<TFormClass> RegisteredFormClasses();
void RestoreFormClasses(const std::vector<TFormClass>& classes);
// As FindFormClass, but raises EClassNotFound for a name not registered.
const TFormClass& GetFormClass(const std::string& name);

// The entry of a QWidget class T made as `new T(owner)`.
template <class T>
TFormClass FormClassOf(const std::string& name) {
  static_assert(std::is_base_of_v<QWidget, T>);
  TFormClass form_class;
  form_class.name = name;
  form_class.create = [](QWidget* owner) -> QWidget* { return new T(owner); };
  if constexpr (std::is_base_of_v<TZinCategoryDetailPanelForm, T>) {
    form_class.kind = TFormClassKind::kCategoryDetailPanel;
    form_class.permits = [] { return T::Permits(); };
  } else if constexpr (std::is_base_of_v<TZinSecondaryForm, T>) {
    form_class.kind = TFormClassKind::kSecondaryForm;
    form_class.permits = [] { return T::Permits(); };
  } else {
    form_class.permits = [] { return true; };
  }
  return form_class;
}

template <class T>
void RegisterFormClass(const std::string& name) {
  RegisterFormClass(FormClassOf<T>(name));
}

}  // namespace zin
