// The binding between a rules object and the controls of one widget tree.
//
// `IZinBindToBR` is what a bindable view offers the binding manager.
// `TZINUIBinder` implements it for a widget: at creation it maps every named
// input control of the tree to the property its name gives (the name without
// its lower-case prefix: edtLastName binds LastName), skipping the subtrees of
// nested bindable views. It subscribes to the rules object's publisher, fills
// the controls from the rules' data, copies them back, and shows validation
// texts through the validation-message reader, focusing the control named.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "rtl/StringList.h"

namespace zin {

class IZinBindToBR {
 public:
  virtual ~IZinBindToBR() = default;
  virtual std::shared_ptr<IZINUISubscriber> GetUIUpdater() = 0;
  virtual void SetBusinessRules(TZINCustomBindableBusinessRules* value) = 0;
  virtual TZINCustomBindableBusinessRules* GetBusinessRules() = 0;
  virtual void UpdateBR(const std::string& prop_name) = 0;
  virtual bool DispatchError(std::string& err_msg) = 0;
  virtual bool DispatchErrorIfMappable(std::string& err_msg) = 0;
  virtual bool FocusError(const std::string& err_msg) = 0;
  virtual bool BRCompatible(TZINCustomBindableBusinessRules* br) = 0;
};

// A control's value as the rules see it (text, or a Boolean for check boxes),
// and the reverse.
rtl::Variant ReadControlValue(const QWidget* control);
void WriteControlValue(QWidget* control, const rtl::Variant& value);
// True for the controls a binder maps (edits, combos, check boxes, radio
// groups, memos, spin boxes and the framework's own edits).
bool IsBindableControl(const QWidget* control);

class TZINUIBinder : public IZinBindToBR {
 public:
  explicit TZINUIBinder(QWidget* ui);
  ~TZINUIBinder() override;
  TZINUIBinder(const TZINUIBinder&) = delete;
  TZINUIBinder& operator=(const TZINUIBinder&) = delete;

  std::shared_ptr<IZINUISubscriber> GetUIUpdater() override;
  void SetBusinessRules(TZINCustomBindableBusinessRules* value) override;
  TZINCustomBindableBusinessRules* GetBusinessRules() override { return FRules; }
  void UpdateBR(const std::string& prop_name) override;
  bool DispatchError(std::string& err_msg) override;
  bool DispatchErrorIfMappable(std::string& err_msg) override;
  bool FocusError(const std::string& err_msg) override;
  bool BRCompatible(TZINCustomBindableBusinessRules* br) override { return br != nullptr; }

  // The control's value into its property through the rules' validating setter.
  void BindPropAndValidate(QWidget* control);
  // Refreshes the mapped controls (all when `changes` is null).
  void UpdateControls(const rtl::TStringList* changes);
  // Editable exactly when the bound property can be written.
  void UpdateControlMetadata();
  void RemoveFromControlMap(QWidget* control);
  bool IsMapped(const QWidget* control) const;
  // Lower-case property names with the bound controls as objects.
  rtl::TStringList& ControlMap() { return FControlMap; }
  QWidget* UI() const { return FUI; }

 private:
  void MapControls(QWidget* parent);
  const rtl::PropInfo* FindDataProp(const std::string& prop_name) const;

  QPointer<QWidget> FUI;
  TZINCustomBindableBusinessRules* FRules = nullptr;
  std::shared_ptr<IZINUISubscriber> FUpdater;
  rtl::TStringList FControlMap;
};

}  // namespace zin
