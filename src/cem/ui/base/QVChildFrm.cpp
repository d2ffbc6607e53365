/*
 * Ties a child form to its host: the host is looked up from the owner at construction, gives the
 * size on showing and loses the form's tool-window entry on closing. That entry is found by
 * FormClassNameOf, so it must be listed under the same name.
 */
#include "cem/ui/base/QVChildFrm.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "rtl/StringList.h"

namespace cem {

IQVChildFormHost* FindChildFormHost(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* host = dynamic_cast<IQVChildFormHost*>(w)) return host;
  }
  return nullptr;
}

std::string FormClassNameOf(const QObject& form) {
  const std::string name = form.metaObject()->className();
  // In "cem::TQVChildForm" the last "::" is at 3, so the name starts at 5.
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

TQVChildForm::TQVChildForm(QWidget* owner, Qt::WindowFlags flags)
    : TZINChildForm(owner, flags), FHost(FindChildFormHost(owner)) {}

void TQVChildForm::FitToHostPanel() {
  if (FHost == nullptr) return;
  resize(FHost->FormPanelSize());
}

void TQVChildForm::FormShow() {
  if (!ShowAsToolWindow()) FitToHostPanel();
}

void TQVChildForm::showEvent(QShowEvent* e) {
  TZINChildForm::showEvent(e);
  // Spontaneous events come from the window system, such as a restore after minimising, and must
  // not resize the form again.
  if (!e->spontaneous()) FormShow();
}

void TQVChildForm::closeEvent(QCloseEvent* e) {
  TZINChildForm::closeEvent(e);
  if (!e->isAccepted()) return;
  if (SavingState()) {
    // Saving the state closes the form to store it; the form lives on.
    setAttribute(Qt::WA_DeleteOnClose, false);
    return;
  }
  if (FHost != nullptr) {
    rtl::TStringList& tool_windows = FHost->ToolWindows();
    const int index = tool_windows.IndexOf(FormClassNameOf(*this));
    if (index >= 0) tool_windows.Delete(index);
  }
  // Qt reads this attribute after the close event returns, so it still counts for this close.
  setAttribute(Qt::WA_DeleteOnClose, true);
}

}  // namespace cem
