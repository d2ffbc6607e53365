// The form-level coordinator between rules objects and the bindable views of
// one form: it keeps one list of rules objects and one of views, pairs them
// when either side is added, and runs refresh, copy-back, validation (with the
// validation dialogs), save, cancel and delete over all of them. The manager
// keeps no pairing table: each view knows the rules object it is bound to.
// Neither the rules objects nor the views are owned.
#pragma once

#include <QObject>
#include <vector>

#include "commons/ui/ZinUIBinder.h"
#include "rtl/ClassInfo.h"

namespace zin {

class TZINBindingManager {
 public:
  TZINBindingManager() = default;
  TZINBindingManager(const TZINBindingManager&) = delete;
  TZINBindingManager& operator=(const TZINBindingManager&) = delete;

  // Registers the rules object unless its constructor errors still stand
  // after the validation dialogs (false); binds it to every compatible view
  // that has none yet.
  bool AddBR(TZINCustomBindableBusinessRules* br);
  // Registers every bindable view in the widget tree and binds the registered rules to it.
  void AddUI(QObject* component);
  // Unbinds and unregisters every bindable view in the widget tree.
  void RemoveUI(QObject* component);
  void RemoveBR(TZINCustomBindableBusinessRules* br);
  void RemoveAllBR();
  void RemoveAllUI();
  // Every rules object refreshes all its subscribers.
  void UpdateUI();
  // Every view copies all its control values into its rules object.
  void UpdateBR();
  // Validates the rules objects that have subscribers (unless `check_only`),
  // shows what is wrong and answers true when nothing stands in the way.
  bool ValidateBR(bool check_only);
  bool CheckBRValidation() { return ValidateBR(true); }
  void SaveBO();
  void CancelBO();
  // Delete of every registered rules object of that class or a descendant.
  void DeleteBO(const rtl::ClassInfo& bo_class);

  bool InitialUpdateDone() const { return FInitialUpdateDone; }
  void SetInitialUpdateDone(bool value) { FInitialUpdateDone = value; }
  const std::vector<TZINCustomBindableBusinessRules*>& BusinessRules() const {
    return FBusinessRules;
  }
  const std::vector<IZinBindToBR*>& UIList() const { return FUIList; }

 private:
  std::vector<TZINCustomBindableBusinessRules*> FBusinessRules;
  std::vector<IZinBindToBR*> FUIList;
  bool FInitialUpdateDone = false;
};

}  // namespace zin
