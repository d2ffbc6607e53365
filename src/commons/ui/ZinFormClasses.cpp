/*
 * Keeps one map from class name to form class, filled with the framework's classes on first use,
 * so an entry registered later under the same name replaces the built-in one. Lookups hand out
 * pointers into that map, while RegisteredFormClasses hands out copies.
 */
#include "commons/ui/ZinFormClasses.h"

#include <map>

#include "commons/ui/ZinCategoryDetailFrm.h"
#include "commons/ui/ZinNoNodePanelFrm.h"
#include "commons/ui/ZinWebsiteLinksPanelFrm.h"

namespace zin {
namespace {

std::map<std::string, TFormClass> MakeFrameworkClasses() {
  std::map<std::string, TFormClass> classes;
  // Elements of an initializer list are const, so the loop takes copies it can move from.
  for (TFormClass form_class :
       {FormClassOf<TZinCategoryDetailPanelForm>("TZinCategoryDetailPanelForm"),
        FormClassOf<TZinPreferencesPanelForm>("TZinPreferencesPanelForm"),
        FormClassOf<TZinNoNodePanelForm>("TZinNoNodePanelForm"),
        FormClassOf<TZinCategoryDetailForm>("TZinCategoryDetailForm"),
        FormClassOf<TZinWebsiteLinksPanelForm>("TZinWebsiteLinksPanelForm")}) {
    classes[form_class.name] = std::move(form_class);
  }
  return classes;
}

std::map<std::string, TFormClass>& Classes() {
  static std::map<std::string, TFormClass> classes = MakeFrameworkClasses();
  return classes;
}

}  // namespace

void RegisterFormClass(TFormClass form_class) {
  std::string name = form_class.name;
  // An existing entry is overwritten in place, so a pointer found earlier for this name now shows
  // the new class.
  Classes()[name] = std::move(form_class);
}

void UnregisterFormClass(const std::string& name) { Classes().erase(name); }

std::vector<TFormClass> RegisteredFormClasses() {
  std::vector<TFormClass> result;
  for (const auto& [name, form_class] : Classes()) result.push_back(form_class);
  return result;
}

// Clears the framework's classes too, so the list must be a full snapshot; pointers found earlier
// become invalid.
void RestoreFormClasses(const std::vector<TFormClass>& classes) {
  Classes().clear();
  for (const TFormClass& form_class : classes) Classes().emplace(form_class.name, form_class);
}

// The pointer stays valid while other names are added, until this one is unregistered or the
// registry is restored.
const TFormClass* FindFormClass(const std::string& name) {
  const auto found = Classes().find(name);
  return found == Classes().end() ? nullptr : &found->second;
}

const TFormClass& GetFormClass(const std::string& name) {
  if (const TFormClass* found = FindFormClass(name)) return *found;
  throw EClassNotFound("Class " + name + " not found");
}

}  // namespace zin
