#include "commons/ui/ZinUIBinder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The subscriber that connects a rules object's publisher to a binder.
class BinderUpdater : public IZINUISubscriber {
 public:
  explicit BinderUpdater(TZINUIBinder* binder) : FBinder(binder) {}
  void DoUpdates(const TUpdateUIFlags&) override {
    if (FBinder) FBinder->UpdateControls(nullptr);
  }
  void DoUpdates(const rtl::TStringList& changes) override {
    if (FBinder) FBinder->UpdateControls(&changes);
  }
  void DoMetadataUpdates() override {
    if (FBinder) FBinder->UpdateControlMetadata();
  }
  std::string ReceiveError(const std::string& err_msg, bool& handled) override {
    std::string text = err_msg;
    if (FBinder && FBinder->DispatchErrorIfMappable(text)) handled = true;
    return text;
  }
  void RequestFocus(const std::string& prop_name, bool& handled) override {
    if (FBinder && FBinder->FocusError(prop_name)) handled = true;
  }
  void DetachUI() override { FBinder = nullptr; }

 private:
  TZINUIBinder* FBinder;
};

}  // namespace

bool IsBindableControl(const QWidget* c) {
  if (qobject_cast<const QAbstractButton*>(c)) {
    return static_cast<const QAbstractButton*>(c)->isCheckable() &&
           !qobject_cast<const TTestZinRadioButtonv3*>(c);
  }
  return qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
         qobject_cast<const QTextEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c) ||
         qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const TZinRadioGroup*>(c);
}

rtl::Variant ReadControlValue(const QWidget* c) {
  if (auto* group = qobject_cast<const TZinRadioGroup*>(c)) return group->SelectedValue();
  if (auto* button = qobject_cast<const QAbstractButton*>(c)) return button->isChecked();
  if (auto* edit = qobject_cast<const QLineEdit*>(c)) return edit->text().toStdString();
  if (auto* combo = qobject_cast<const QComboBox*>(c)) return combo->currentText().toStdString();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(c)) return memo->toPlainText().toStdString();
  if (auto* memo = qobject_cast<const QTextEdit*>(c)) return memo->toPlainText().toStdString();
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(c)) return spin->text().toStdString();
  return {};
}

void WriteControlValue(QWidget* c, const rtl::Variant& value) {
  const QString text = Q(rtl::VarToStr(value));
  if (auto* group = qobject_cast<TZinRadioGroup*>(c)) {
    group->SetSelectedValue(text.toStdString());
  } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
    button->setChecked(value.IsEmpty() || value.IsNull() ? false : value.AsBoolean());
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    if (edit->text() != text) edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable()) combo->setEditText(text);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) {
    memo->setPlainText(text);
  } else if (auto* memo = qobject_cast<QTextEdit*>(c)) {
    memo->setPlainText(text);
  }
}

TZINUIBinder::TZINUIBinder(QWidget* ui) : FUI(ui) {
  FControlMap.SetCaseSensitive(false);
  if (ui) MapControls(ui);
}

TZINUIBinder::~TZINUIBinder() {
  SetBusinessRules(nullptr);
  if (FUpdater) FUpdater->DetachUI();
}

void TZINUIBinder::MapControls(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    // A nested bindable view binds its own controls.
    if (dynamic_cast<IZinBindToBR*>(w)) continue;
    if (!IsBindableControl(w)) {
      MapControls(w);
      continue;
    }
    const std::string prop = StripLowerCasePrefix(w->objectName().toStdString());
    if (!prop.empty()) FControlMap.AddObject(rtl::LowerCase(prop), w);
  }
}

std::shared_ptr<IZINUISubscriber> TZINUIBinder::GetUIUpdater() {
  if (!FUpdater) FUpdater = std::make_shared<BinderUpdater>(this);
  return FUpdater;
}

void TZINUIBinder::SetBusinessRules(TZINCustomBindableBusinessRules* value) {
  if (!value && FRules && FUpdater) FRules->Publisher().UnSubscribe(FUpdater.get());
  FRules = value;
  if (FRules) FRules->Publisher().Subscribe(GetUIUpdater());
}

const rtl::PropInfo* TZINUIBinder::FindDataProp(const std::string& prop_name) const {
  if (!FRules || !FRules->Data()) return nullptr;
  return FRules->Data()->ClassType().FindProp(prop_name);
}

bool TZINUIBinder::IsMapped(const QWidget* control) const {
  return FControlMap.IndexOfObject(control) >= 0;
}

void TZINUIBinder::UpdateControls(const rtl::TStringList* changes) {
  if (!FRules || !FRules->Data()) return;
  for (int i = 0; i < FControlMap.Count(); ++i) {
    if (changes && changes->IndexOf(FControlMap[i]) < 0) {
      bool named = false;
      for (int j = 0; j < changes->Count() && !named; ++j) {
        named = rtl::SameText((*changes)[j], FControlMap[i]);
      }
      if (!named) continue;
    }
    if (const rtl::PropInfo* prop = FindDataProp(FControlMap[i])) {
      WriteControlValue(static_cast<QWidget*>(FControlMap.Objects(i)), prop->Get(*FRules->Data()));
    }
  }
}

void TZINUIBinder::UpdateControlMetadata() {
  for (int i = 0; i < FControlMap.Count(); ++i) {
    if (const rtl::PropInfo* prop = FindDataProp(FControlMap[i])) {
      Enabler().SetEnabled(static_cast<QWidget*>(FControlMap.Objects(i)), prop->IsWritable());
    }
  }
}

void TZINUIBinder::UpdateBR(const std::string& prop_name) {
  if (!FRules || !FRules->Data()) return;
  TZINUIPublisher& publisher = FRules->Publisher();
  publisher.SuspendUpdates();
  try {
    for (int i = 0; i < FControlMap.Count(); ++i) {
      if (!prop_name.empty() && !rtl::SameText(prop_name, FControlMap[i])) continue;
      const rtl::PropInfo* prop = FindDataProp(FControlMap[i]);
      if (prop && prop->IsWritable()) {
        prop->Set(*FRules->Data(), ReadControlValue(static_cast<QWidget*>(FControlMap.Objects(i))));
      }
    }
  } catch (...) {
    publisher.ResumeUpdates();
    throw;
  }
  publisher.ResumeUpdates();
}

void TZINUIBinder::BindPropAndValidate(QWidget* control) {
  if (!FRules || !FRules->Data()) return;
  const int index = FControlMap.IndexOfObject(control);
  if (index < 0) return;
  FRules->SetPropertyWithValidate(FControlMap[index], ReadControlValue(control));
}

bool TZINUIBinder::DispatchError(std::string& err_msg) {
  std::string rest;
  ProcessValidationMessages(err_msg, rest);
  err_msg = rest;
  if (rest.empty()) return false;
  FocusMessageControl(FControlMap, rest);
  return true;
}

bool TZINUIBinder::DispatchErrorIfMappable(std::string& err_msg) {
  if (!MessageMapsToControl(FControlMap, err_msg)) return false;
  DispatchError(err_msg);
  return true;
}

bool TZINUIBinder::FocusError(const std::string& err_msg) {
  return FocusMessageControl(FControlMap, err_msg);
}

void TZINUIBinder::RemoveFromControlMap(QWidget* control) {
  const int index = FControlMap.IndexOfObject(control);
  if (index >= 0) FControlMap.Delete(index);
}

}  // namespace zin
