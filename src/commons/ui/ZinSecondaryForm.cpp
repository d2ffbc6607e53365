/*
 * Takes dialogs and task forms through binding at start-up, focus on activation and a modal result
 * that ends ShowModal. FModalResult is what the modal code shares: ShowModal clears it,
 * SetModalResult and closeEvent fill it, and the event loop polls it. FBinder stays null until
 * Binder() is called, and start-up, activation and destructor each test it first. Binder()
 * therefore has to be called before the start-up action fires, or that step leaves the controls
 * unconnected.
 */
#include "commons/ui/ZinSecondaryForm.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>

#include <QVariant>
#include "commons/ddl/ZinBusinessRules.h"

#include "commons/ui/ZINTestCurrencyEditv3.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/ui/ZinSetControlColors.h"

namespace zin {

namespace {

bool IsReadOnly(const QWidget* w) {
  const QVariant value = w->property("readOnly");
  return value.isValid() && value.toBool();
}

bool IsInActiveForm(const QWidget* w) { return w->window()->isActiveWindow(); }

TModalFormRunner& ModalRunner() {
  static TModalFormRunner runner;
  return runner;
}

}  // namespace

void SetModalFormRunner(TModalFormRunner runner) { ModalRunner() = std::move(runner); }

int TZinSecondaryForm::ShowModal() {
  // Cleared on each run; otherwise a form shown a second time would leave the loop at once with
  // its previous answer.
  FModalResult = mrNone;
  if (ModalRunner()) return ModalRunner()(*this);
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  while (FModalResult == mrNone && isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  // The loop also ends when the form is hidden without a result, which counts as a cancel.
  if (FModalResult == mrNone) FModalResult = mrCancel;
  return FModalResult;
}

void TZinSecondaryForm::SetModalResult(int result) {
  FModalResult = result;
  hide();
}

void TZinSecondaryForm::closeEvent(QCloseEvent* e) {
  if (FModalResult == mrNone) FModalResult = mrCancel;
  TZINCustomForm::closeEvent(e);
}

TZinSecondaryForm::TZinSecondaryForm(QWidget* parent, Qt::WindowFlags flags)
    : TZINCustomForm(parent, flags) {
  connect(FormStartupAction(), &QAction::triggered, this, [this] { FormStartupActionExecute(); });
}

TZinSecondaryForm::~TZinSecondaryForm() {
  // Runs while the child controls still exist: QWidget's destructor deletes them later, after the
  // FBinder member is gone.
  if (FBinder) FBinder->RemoveUI(this);
}

bool TZinSecondaryForm::BlocksValidation(QWidget*) { return false; }

TZINBindingManager& TZinSecondaryForm::Binder() {
  if (!FBinder) FBinder = std::make_unique<TZINBindingManager>();
  return *FBinder;
}

void TZinSecondaryForm::FormCreate() {
  TZINCustomForm::FormCreate();
  FormScaler().InitializeSecondaryForm(this);
}

void TZinSecondaryForm::FormStartupActionExecute() {
  if (!FBinder) return;
  FBinder->AddUI(this);
  FBinder->UpdateUI();
  FBinder->SetInitialUpdateDone(true);
  FocusFirstActiveControl();
}

bool TZinSecondaryForm::event(QEvent* e) {
  const bool result = TZINCustomForm::event(e);
  // Focusing does nothing while the window is inactive, so an attempt made too early at start-up
  // is made good here.
  if (e->type() == QEvent::WindowActivate && FBinder) FocusFirstActiveControl();
  return result;
}

QList<QWidget*> TZinSecondaryForm::GetTabOrderList() {
  if (auto* edit = qobject_cast<TZINTestCurrencyEditv3*>(QApplication::focusWidget());
      edit && isAncestorOf(edit)) {
    edit->DoOnBeforeExit();
  }
  QList<QWidget*> list;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (w != this && isAncestorOf(w)) list.append(w);
  }
  if (FReadOnlyTabSkip) {
    // Walks backwards so that a removal does not shift the entries still to be visited.
    for (int i = list.size() - 1; i >= 0; --i) {
      if (IsReadOnly(list[i]) || !IsInActiveForm(list[i])) list.removeAt(i);
    }
  }
  return list;
}

void TZinSecondaryForm::FocusFirstActiveControlWithin(QWidget* ctrl) {
  for (QWidget* w : GetTabOrderList()) {
    if (!IsInActiveForm(w) || !w->isEnabled() || !w->isVisible()) continue;
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    if (ctrl && (w == ctrl || !ctrl->isAncestorOf(w))) continue;
    if (IsReadOnly(w)) continue;
    if (QApplication::focusWidget() != w) w->setFocus(Qt::TabFocusReason);
    return;
  }
}

void TQVSecondaryForm::FormShow() { ControlColors().SetScreenColor(this); }

void TQVSecondaryForm::showEvent(QShowEvent* e) {
  TZinSecondaryForm::showEvent(e);
  FormShow();
}

TZINChildForm::TZINChildForm(QWidget* parent, Qt::WindowFlags flags)
    : TZinSecondaryForm(parent, flags) {}

void TZINChildForm::FormCreate() {
  TZinSecondaryForm::FormCreate();
  setMinimumSize(0, 0);
}

bool TZINChildForm::ShowAsToolWindow() const { return !(windowFlags() & Qt::FramelessWindowHint); }

void TZINChildForm::SetShowAsToolWindow(bool value) {
  // Read first because setWindowFlags hides the widget, which then needs another show().
  const bool shown = isVisible();
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::FramelessWindowHint, !value);
  // Only a top-level form gets the dialog type; an embedded one keeps its type, since a window
  // type would lift it out of its parent.
  if (value && isWindow()) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
  setWindowFlags(flags);
  if (shown) show();
}

void TZINChildForm::SetQuickSearchForm(QWidget* form) {
  FQuickSearchForm = form;
  if (auto* related = dynamic_cast<IZinRelatedForm*>(form)) related->SetRelatedForm(this);
}

}  // namespace zin
