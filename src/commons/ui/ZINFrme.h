// The base of the framework's frames, and of the frames whose controls are
// bound to business rules: `TZINUIFrame` is itself a bindable view that hands
// every binding call to its own binder, so a form's binding manager can bind
// a rules object to the frame as a whole.
#pragma once

#include <QWidget>
#include <memory>

#include "commons/ui/ZinUIBinder.h"

namespace zin {

class TZINFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TZINFrame(QWidget* parent = nullptr) : QWidget(parent) {}
};

class TZINUIFrame : public TZINFrame, public IZinBindToBR {
  Q_OBJECT

 public:
  explicit TZINUIFrame(QWidget* parent = nullptr);
  ~TZINUIFrame() override;

  // The binder, made on first use over the frame's controls as they are then;
  // leaving any of its input controls runs BindPropAndValidate.
  TZINUIBinder& UIBinder();
  bool HasBinder() const { return FUIBinder != nullptr; }

  std::shared_ptr<IZINUISubscriber> GetUIUpdater() override { return UIBinder().GetUIUpdater(); }
  void SetBusinessRules(TZINCustomBindableBusinessRules* value) override {
    UIBinder().SetBusinessRules(value);
  }
  TZINCustomBindableBusinessRules* GetBusinessRules() override {
    return UIBinder().GetBusinessRules();
  }
  void UpdateBR(const std::string& prop_name) override { UIBinder().UpdateBR(prop_name); }
  bool DispatchError(std::string& err_msg) override { return UIBinder().DispatchError(err_msg); }
  bool DispatchErrorIfMappable(std::string& err_msg) override {
    return UIBinder().DispatchErrorIfMappable(err_msg);
  }
  bool FocusError(const std::string& err_msg) override { return UIBinder().FocusError(err_msg); }
  bool BRCompatible(TZINCustomBindableBusinessRules* br) override { return SupportsBR(br); }

  // The exit handler of bound controls: the control's value into its property.
  virtual void BindPropAndValidate(QWidget* control);
  // BindPropAndValidate for every mapped control under `control` (grids skipped).
  virtual void BindAllAndValidate(QWidget* control);
  // Raises an exception whose message is the list's text.
  virtual void RaiseValidationError(const rtl::TStringList& error_list);
  // The before-post step of a grid bound through this frame's binder: the
  // row's model validates itself and its errors are raised.
  void ValidateGridRowBeforePost(TZINCXGDataSource& source, TCustomModel* model);
  // Every bindable rules object by default; frames narrow it to their classes.
  virtual bool SupportsBR(TZINCustomBindableBusinessRules* br);
  virtual void UpdateControls(const rtl::TStringList* changes);
  virtual void UpdateControlMetadata();

 private:
  std::unique_ptr<TZINUIBinder> FUIBinder;
};

}  // namespace zin
