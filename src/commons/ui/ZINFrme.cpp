/*
 * Connects a frame's controls to business rules through a binder that UIBinder creates on demand.
 * A control's exit calls BindPropAndValidate, and BindAllAndValidate does the same for a whole
 * subtree. Grid rows take another path: ValidateGridRowBeforePost lets the row's model check
 * itself and raises the errors found. The binding and update methods here do nothing while no
 * binder exists, and do not create one.
 */
#include "commons/ui/ZINFrme.h"

#include <QAbstractItemView>

#include "commons/ui/ZinGridDataSource.h"
#include "rtl/Exceptions.h"

namespace zin {

TZINUIFrame::TZINUIFrame(QWidget* parent) : TZINFrame(parent) {}

TZINUIFrame::~TZINUIFrame() = default;

TZINUIBinder& TZINUIFrame::UIBinder() {
  if (!FUIBinder) {
    FUIBinder = std::make_unique<TZINUIBinder>(this);
    // Goes through the virtual method, so a frame that overrides BindPropAndValidate also handles
    // control exits.
    FUIBinder->SetExitHandler([this](QWidget* control) { BindPropAndValidate(control); });
  }
  return *FUIBinder;
}

void TZINUIFrame::BindPropAndValidate(QWidget* control) {
  if (FUIBinder) FUIBinder->BindPropAndValidate(control);
}

void TZINUIFrame::BindAllAndValidate(QWidget* control) {
  if (!FUIBinder) return;
  for (QObject* child : control->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Skips item views with all their children.
    if (!w || qobject_cast<QAbstractItemView*>(w)) continue;
    // A mapped control is bound as a unit and not searched further; only unmapped containers are
    // descended into.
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

void TZINUIFrame::ValidateGridRowBeforePost(TZINCXGDataSource& source, TCustomModel* model) {
  if (!FUIBinder || !model) return;
  bool bound = false;
  for (const auto& grid_source : FUIBinder->GridBinders()) {
    // Sources are compared by address, so a source of another binder is left unchecked.
    bound = bound || grid_source.get() == &source;
  }
  if (!bound) return;
  rtl::TStringList errors;
  model->Validate(&errors);
  if (errors.Count() > 0) RaiseValidationError(errors);
}

bool TZINUIFrame::SupportsBR(TZINCustomBindableBusinessRules* br) { return br != nullptr; }

void TZINUIFrame::UpdateControls(const rtl::TStringList* changes) {
  if (FUIBinder) FUIBinder->UpdateControls(changes);
}

void TZINUIFrame::UpdateControlMetadata() {
  if (FUIBinder) FUIBinder->UpdateControlMetadata();
}

}  // namespace zin
