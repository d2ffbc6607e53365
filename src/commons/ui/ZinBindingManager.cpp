/*
 * Pairs rules objects with bindable views whichever side arrives first, then passes form-wide
 * commands to one of the two lists. Copy-back goes through the views, while refresh, validation,
 * save, cancel and delete go through the rules objects. Both lists hold raw pointers, so an entry
 * has to be removed before its object is destroyed.
 */
#include "commons/ui/ZinBindingManager.h"

#include <QWidget>
#include <algorithm>

#include "commons/ui/ZinDialogs.h"

namespace zin {

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Visits direct children only; AddUI and RemoveUI reach deeper levels by calling themselves from
// `visit`. Child windows are skipped, so a dialog parented to the form is not bound along with it.
void ForEachChildWidget(QObject* component, const std::function<void(QObject*)>& visit) {
  if (!qobject_cast<QWidget*>(component)) return;
  const QObjectList children = component->children();
  for (QObject* child : children) {
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) visit(w);
  }
}

}  // namespace

bool TZINBindingManager::AddBR(TZINCustomBindableBusinessRules* br) {
  if (Contains(FBusinessRules, br)) return true;
  std::string rest;
  ProcessValidationMessages(br->ConstructorValidateErrorText(), rest);
  // `rest` holds what the dialogs left standing; any remaining text refuses the rules object
  // before it reaches the list or a view.
  if (!rest.empty()) return false;
  FBusinessRules.push_back(br);
  for (IZinBindToBR* ui : FUIList) {
    if (ui->BRCompatible(br) && !ui->GetBusinessRules()) ui->SetBusinessRules(br);
  }
  return true;
}

void TZINBindingManager::AddUI(QObject* component) {
  if (auto* ui = dynamic_cast<IZinBindToBR*>(component)) {
    // A view already listed ends the walk here, so its children are not visited again.
    if (Contains(FUIList, ui)) return;
    FUIList.push_back(ui);
    // Unlike AddBR, this does not ask whether the view is already bound: with several compatible
    // rules objects the one registered last is set last.
    for (auto* rules : FBusinessRules) {
      if (ui->BRCompatible(rules)) ui->SetBusinessRules(rules);
    }
  }
  ForEachChildWidget(component, [this](QObject* child) { AddUI(child); });
}

void TZINBindingManager::RemoveUI(QObject* component) {
  if (FUIList.empty()) return;
  // Children go first, and they are visited even when the component itself is not registered.
  ForEachChildWidget(component, [this](QObject* child) { RemoveUI(child); });
  if (auto* ui = dynamic_cast<IZinBindToBR*>(component)) {
    if (!Contains(FUIList, ui)) return;
    ui->SetBusinessRules(nullptr);
    FUIList.erase(std::find(FUIList.begin(), FUIList.end(), ui));
  }
}

void TZINBindingManager::RemoveBR(TZINCustomBindableBusinessRules* br) {
  for (IZinBindToBR* ui : FUIList) {
    if (ui->GetBusinessRules() == br) ui->SetBusinessRules(nullptr);
  }
  auto it = std::find(FBusinessRules.begin(), FBusinessRules.end(), br);
  if (it != FBusinessRules.end()) FBusinessRules.erase(it);
}

void TZINBindingManager::RemoveAllBR() {
  for (IZinBindToBR* ui : FUIList) ui->SetBusinessRules(nullptr);
  FBusinessRules.clear();
}

void TZINBindingManager::RemoveAllUI() {
  for (auto it = FUIList.rbegin(); it != FUIList.rend(); ++it) (*it)->SetBusinessRules(nullptr);
  FUIList.clear();
}

void TZINBindingManager::UpdateUI() {
  for (auto* rules : FBusinessRules) rules->Publisher().UpdateAll();
}

void TZINBindingManager::UpdateBR() {
  for (IZinBindToBR* ui : FUIList) ui->UpdateBR("");
}

bool TZINBindingManager::ValidateBR(bool check_only) {
  for (auto* rules : FBusinessRules) {
    if (rules->Publisher().SubscriberCount() == 0) continue;
    if (!check_only) rules->Validate();
    bool handled = false;
    // A subscriber may take over the display by setting `handled`; the text it returns then
    // decides alone. Otherwise the dialogs run and what they leave decides. The first rules object
    // with text left ends the loop, so later ones are not validated.
    std::string text = rules->Publisher().NotifyError(rules->ValidateErrors().Text(), handled);
    if (!handled) {
      std::string rest;
      ProcessValidationMessages(text, rest);
      text = rest;
    }
    if (!text.empty()) return false;
  }
  return true;
}

void TZINBindingManager::SaveBO() {
  for (auto* rules : FBusinessRules) rules->Save();
}

void TZINBindingManager::CancelBO() {
  for (auto* rules : FBusinessRules) {
    // Rules objects that are not TZINBusinessRules are passed over.
    if (auto* model_rules = dynamic_cast<TZINBusinessRules*>(rules)) model_rules->BeforeCancel();
  }
}

void TZINBindingManager::DeleteBO(const rtl::ClassInfo& bo_class) {
  for (auto* rules : FBusinessRules) {
    if (!rules->InheritsFrom(bo_class)) continue;
    if (auto* model_rules = dynamic_cast<TZINBusinessRules*>(rules)) model_rules->Delete();
  }
}

}  // namespace zin
