#include "commons/ui/ZINFrme.h"

#include <QAbstractItemView>

#include "rtl/Exceptions.h"

namespace zin {

TZINUIFrame::TZINUIFrame(QWidget* parent) : TZINFrame(parent) {}

TZINUIFrame::~TZINUIFrame() = default;

TZINUIBinder& TZINUIFrame::UIBinder() {
  if (!FUIBinder) FUIBinder = std::make_unique<TZINUIBinder>(this);
  return *FUIBinder;
}

void TZINUIFrame::BindPropAndValidate(QWidget* control) {
  if (FUIBinder) FUIBinder->BindPropAndValidate(control);
}

void TZINUIFrame::BindAllAndValidate(QWidget* control) {
  if (!FUIBinder) return;
  for (QObject* child : control->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || qobject_cast<QAbstractItemView*>(w)) continue;
    if (FUIBinder->IsMapped(w)) {
      FUIBinder->BindPropAndValidate(w);
    } else {
      BindAllAndValidate(w);
    }
  }
}

void TZINUIFrame::RaiseValidationError(const rtl::TStringList& error_list) {
  throw rtl::Exception(error_list.Text());
}

bool TZINUIFrame::SupportsBR(TZINCustomBindableBusinessRules* br) { return br != nullptr; }

void TZINUIFrame::UpdateControls(const rtl::TStringList* changes) {
  if (FUIBinder) FUIBinder->UpdateControls(changes);
}

void TZINUIFrame::UpdateControlMetadata() {
  if (FUIBinder) FUIBinder->UpdateControlMetadata();
}

}  // namespace zin
