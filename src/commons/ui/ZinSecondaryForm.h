// The bases of the dialogs and task forms whose controls are bound to rules.
//
// `TZinSecondaryForm` owns the form's binding manager, made the first time a
// form asks for `Binder()`. At start-up a form that has one connects its
// controls, fills them from the rules and focuses the first control of the
// tab order that can take input (enabled, visible, a tab stop, not
// read-only); each activation focuses it again. Forms that never ask for a
// binder neither connect nor move the focus. The form takes part in zoom.
// `TQVSecondaryForm` applies the screen colours when shown. `TZINChildForm`
// is the base of the task forms the main window embeds: no minimum size, an
// edit-mode walker of its own, shown as a tool window or without a border.
#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "commons/ui/ZINCustomFrm.h"
#include "commons/ui/ZinBindingManager.h"
#include "commons/ui/ZinSetControlEditMode.h"

namespace zin {

class TZinSecondaryForm : public TZINCustomForm {
  Q_OBJECT

 public:
  explicit TZinSecondaryForm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
  ~TZinSecondaryForm() override;

  // Whether the current user may have this form; asked of the class.
  static bool Permits() { return true; }
  // True skips the validation of a control the focus leaves for `ctrl`.
  virtual bool BlocksValidation(QWidget* ctrl);

  // The binding manager, made on first use.
  TZINBindingManager& Binder();
  bool HasBinder() const { return FBinder != nullptr; }
  bool TabStopSkipReadOnly() const { return FReadOnlyTabSkip; }
  void SetTabStopSkipReadOnly(bool value) { FReadOnlyTabSkip = value; }

  // Minimum size, start-up step, date settings, then the current zoom.
  void FormCreate() override;
  void FocusFirstActiveControl() { FocusFirstActiveControlWithin(nullptr); }
  // Focuses the first suitable control of the tab order, only among the
  // descendants of `ctrl` when given.
  void FocusFirstActiveControlWithin(QWidget* ctrl);
  // The form's controls in tab order; with TabStopSkipReadOnly, read-only
  // controls are left out. A currency edit being left takes its text first.
  virtual QList<QWidget*> GetTabOrderList();

  // Shows the form modally until a modal result is set (closing the window
  // sets mrCancel) and answers it. Tests replace how it runs
  // (`SetModalFormRunner`).
  int ShowModal();
  int ModalResult() const { return FModalResult; }
  // Stores the result and hides the form, which ends ShowModal.
  void SetModalResult(int result);

 protected:
  // Connects, fills and focuses the controls when the form has a binder.
  virtual void FormStartupActionExecute();
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  int FModalResult = 0;
  bool FReadOnlyTabSkip = false;
  std::unique_ptr<TZINBindingManager> FBinder;
};

// Runs a form modally and answers its modal result; nullptr restores the
// window-modal loop. Tests install one that fills the form and answers.
using TModalFormRunner = std::function<int(TZinSecondaryForm& form)>;
// Installed only by tests, around the test that fills the form.
void SetModalFormRunner(TModalFormRunner runner);

class TQVSecondaryForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  using TZinSecondaryForm::TZinSecondaryForm;

 protected:
  // Applies the screen colours.
  virtual void FormShow();
  void showEvent(QShowEvent* e) override;
};

// What a quick-search form offers the child form it searches for.
class IZinRelatedForm {
 public:
  virtual ~IZinRelatedForm() = default;
  virtual void SetRelatedForm(QWidget* form) = 0;
};

class TZINChildForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  explicit TZINChildForm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

  // No minimum size, unlike other framework forms.
  void FormCreate() override;
  TZinSetControlEditMode& SetControlEditMode() { return FSetControlEditMode; }
  // A dialog frame when true, no border when false.
  bool ShowAsToolWindow() const;
  void SetShowAsToolWindow(bool value);
  bool SavingState() const { return FSavingState; }
  void SetSavingState(bool value) { FSavingState = value; }
  const std::string& QuickSearchFormClass() const { return FQuickSearchFormClass; }
  // Keeps the quick-search form (not owned) and makes this form its related form.
  virtual void SetQuickSearchForm(QWidget* form);

 protected:
  void SetQuickSearchFormClass(std::string name) { FQuickSearchFormClass = std::move(name); }

 private:
  TZinSetControlEditMode FSetControlEditMode;
  bool FSavingState = false;
  std::string FQuickSearchFormClass;
  QWidget* FQuickSearchForm = nullptr;
};

}  // namespace zin
