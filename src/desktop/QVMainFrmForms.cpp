// The main window's task forms: opening a task or tool window by class name,
// the secondary form over the primary one, and saving or cancelling the
// stacked forms together.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "ui_QVMainFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "cem/ui/base/QVFormList.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinFormPanel.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "commons/utils/ZinSysUtils.h"
#include "desktop/QVDesktopContext.h"
#include "desktop/QVMainFrm.h"
#include "rtl/Exceptions.h"

namespace zin {

namespace {

// Opens, stacks and closes the window's task forms by registered class name. Opening a task
// releases the hosted form if it agrees to go, then makes the new one, lists it in FFormList,
// fills the side lists and hosts it last. Item 0 of the list is the primary form, and a secondary
// form is added behind it while the panel shows the newer one. Saving runs over the list from
// newest to oldest in separate passes, and both save and cancel end in CancelUpdatesForTaskForms,
// which drops the secondary form and reloads the primary. The quick search panel follows the
// hosted form, so its link is cleared or renewed at each change.
constexpr const char* kOverviewFormClass = "TCEMOverviewForm";
// The registered class name a form was made from, kept on the form.
constexpr const char* kFormClassProperty = "zinFormClass";

// Gives back the name stored by CreateTaskForm or LoadSecondaryFormClassName, which
// LoadRelatedItems needs to find the form's INI section again. A form without the property gives
// an empty string.
std::string FormClassName(const QWidget* form) {
  return form->property(kFormClassProperty).toString().toStdString();
}

std::string Caption(const QWidget* form) {
  return form != nullptr ? form->windowTitle().toStdString() : std::string();
}

// Runs `body` under the hourglass cursor and the screen lock, both released
// also when it raises.
template <class Body>
void Busy(Body body) {
  HourglassCursor hourglass;
  ScreenLock lock;
  body();
}

// Stops an operation after its failure was shown.
[[noreturn]] void SilentAbort() { throw rtl::EAbort("Operation aborted"); }

}  // namespace

void TQVMainForm::HostForm(QWidget* form) { FUi->FormPanel->SetForm(form); }

// Takes a form out of the list and the panel and destroys it; null is ignored. Pass `deferred` as
// false only when no handler of the form is still on the call stack, because the form is then
// deleted before this returns.
void TQVMainForm::ReleaseForm(QWidget* form, bool deferred) {
  if (form == nullptr) return;
  if (auto* task = qobject_cast<cem::TCEMBusinessRollupForm*>(form)) task->BeforeClose();
  // ReleaseLastForm and ReleaseTaskForms have already taken the form out of the list, so this also
  // runs for forms no longer in it.
  FFormList->Remove(form);
  // The panel lets go before the form is destroyed, so that TaskForm does not return a form on its
  // way out. A form that is listed but not hosted leaves the panel as it is.
  if (FUi->FormPanel->Form() == form) FUi->FormPanel->SetForm(nullptr);
  form->hide();
  // A form released from one of its own handlers (Save, Back) goes once
  // the handler returned.
  if (deferred)
    form->deleteLater();
  else
    delete form;
}

// The list must not be empty: with no forms `last` would be -1. The release is deferred, since
// this runs while a Save or Back handler of the same form may still be active.
void TQVMainForm::ReleaseLastForm() {
  const int last = FFormList->Count() - 1;
  QWidget* form = FFormList->Items(last);
  FFormList->Delete(last);
  ReleaseForm(form);
}

// Empties the panel before the deferred delete, so a new quick search can be hosted at once while
// the old one waits for the event loop.
void TQVMainForm::ReleaseQuickSearchForm() {
  QWidget* quick_search = FUi->QuickSearchFormPanel->Form();
  if (quick_search == nullptr) return;
  FUi->QuickSearchFormPanel->SetForm(nullptr);
  quick_search->hide();
  quick_search->deleteLater();
}

// An empty name loads nothing and only refreshes the actions. The scaler is refreshed after the
// load, when the new form is already in place.
void TQVMainForm::LoadFormClassName(const std::string& form_class_name, bool as_tool_window) {
  if (!form_class_name.empty()) {
    LoadForm(form_class_name, as_tool_window);
    FormScaler().RefreshMainForm();
  }
  UpdateMainActions();
}

void TQVMainForm::LoadForm(const std::string& class_name, bool as_tool_window) {
  if (as_tool_window) {
    OpenToolWindow(class_name);
    return;
  }
  // When the hosted form refuses to close, nothing is created and the current form stays as it
  // was.
  if (CloseTaskForm()) CreateTaskForm(class_name);
}

// Reuses the window registered in FToolWindows under this class name, or makes one for this call.
// The class is looked up first, so an unregistered name raises before anything is saved or shown.
void TQVMainForm::OpenToolWindow(const std::string& class_name) {
  const TFormClass& form_class = GetFormClass(class_name);
  QWidget* window = nullptr;
  const int line = FToolWindows.IndexOf(class_name);
  if (line >= 0) window = static_cast<QWidget*>(FToolWindows.Objects(line));
  // Owns only a window made here, which is destroyed when the method returns after the modal run.
  // A window found in FToolWindows is not owned and outlives the call.
  std::unique_ptr<QWidget> made;
  if (window == nullptr) {
    made.reset(form_class.create(this));
    window = made.get();
    // A maximized main window gets the tool inside its right edge: with x 0, width 1920 and a tool
    // 400 wide, the tool starts at 1510. Otherwise it opens 250 to the right of the main window's
    // left edge and 20 above its top.
    if (isMaximized()) {
      window->move(x() + width() - window->width() - 10, y() + 10);
    } else {
      window->move(x() + 250, y() - 20);
    }
  }
  // The open forms save before the tool is shown, so the tool starts from their saved state. If
  // the save raises, the tool never appears.
  SaveBeforeToolWindowOpen();
  if (auto* child = qobject_cast<TZINChildForm*>(window)) child->SetShowAsToolWindow(true);
  if (auto* dialog = qobject_cast<TZinSecondaryForm*>(window)) dialog->ShowModal();
}

bool TQVMainForm::CanLeaveTaskForm() {
  QWidget* hosted = TaskForm();
  if (hosted == nullptr || FMode == TMode::mViewMode) return true;
  // Only forms that implement IZinCloseWarning can refuse; other forms are left without a question
  // even outside view mode.
  auto* warning = dynamic_cast<IZinCloseWarning*>(hosted);
  std::string message;
  if (warning == nullptr || warning->CanLeaveForm(message)) return true;
  ShowMessageDialog(message, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  return false;
}

// Returns true when the panel is free for a new form, either because it was empty or because the
// hosted form was released. On false the person has already seen the reason.
bool TQVMainForm::CloseTaskForm() {
  QWidget* hosted = TaskForm();
  if (hosted == nullptr) return true;
  if (!CanLeaveTaskForm()) return false;
  ReleaseForm(hosted);
  return true;
}

// Builds the task form and everything around it under one screen lock, and hosts it only as the
// last step.
void TQVMainForm::CreateTaskForm(const std::string& class_name) {
  ScreenLock lock;
  QWidget* form = GetFormClass(class_name).create(FUi->FormPanel);
  // ReloadFailedForm and CancelUpdatesForTaskForms read this property later to load the same
  // tools, steps and reports again.
  form->setProperty(kFormClassProperty, QString::fromStdString(class_name));
  if (auto* rollup = qobject_cast<TZINBusinessRollupForm*>(form)) rollup->SetMainForm(this);
  FFormList->Add(form);
  LoadPrimaryTasks();
  LoadRelatedItems(class_name);
  // The quick search of the previous task goes in any case; a new one is made below only when the
  // form names a class for it.
  ReleaseQuickSearchForm();
  UpdateMainActions();
  FUi->pnlWorkspace->setText(form->windowTitle());
  if (auto* task = qobject_cast<cem::TCEMBusinessRollupForm*>(form);
      task != nullptr && !task->QuickSearchFormClass().empty()) {
    LoadQuickSearchFormClassName(task->QuickSearchFormClass());
    task->SetQuickSearchForm(qobject_cast<TQVQuickSearchForm*>(FUi->QuickSearchFormPanel->Form()));
  }
  HostForm(form);
}

// Replaces the hosted quick search by a new one of the class; an empty name only removes the old
// one.
void TQVMainForm::LoadQuickSearchFormClassName(const std::string& name) {
  if (name.empty()) {
    ReleaseQuickSearchForm();
    return;
  }
  ReleaseQuickSearchForm();
  QWidget* form = GetFormClass(name).create(FUi->QuickSearchFormPanel);
  if (auto* quick_search = qobject_cast<TQVQuickSearchForm*>(form)) {
    if (auto* button = qobject_cast<QPushButton*>(quick_search->SearchDefaultCtrl()))
      button->setDefault(false);
  }
  FUi->QuickSearchFormPanel->SetForm(form);
  // The panel is fixed to the height the new form asks for, so it changes with each quick search
  // class.
  FUi->QuickSearchFormPanel->setFixedHeight(form->sizeHint().height());
  form->show();
}

// Gives the form whatever quick search the panel holds now. With an empty panel the cast yields
// null, which clears an older link. A form that names no quick search class is left alone.
void TQVMainForm::LinkQuickSearchForm(cem::TCEMBusinessRollupForm* form) {
  if (form == nullptr || form->QuickSearchFormClass().empty()) return;
  form->SetQuickSearchForm(qobject_cast<TQVQuickSearchForm*>(FUi->QuickSearchFormPanel->Form()));
}

void TQVMainForm::ShowOverview() {
  // The overview ships as a registered form; without it the panel stays empty.
  if (FindFormClass(kOverviewFormClass) == nullptr) return;
  LoadFormClassName(kOverviewFormClass, false);
  if (FUi->lbTasks->isEnabled()) FUi->lbTasks->setCurrentRow(0);
}

// Passes with zero or one form in the list. With two, the detail text names both; from three on it
// also gives the count and the whole list.
void TQVMainForm::CheckNoSecondaryForm() const {
  if (FFormList->Count() <= 1) return;
  std::string detail = "Primary form: " + Caption(FFormList->Items(0)) + "\r\n" +
                       "Secondary form: " + Caption(FFormList->Items(1));
  if (FFormList->Count() > 2) {
    detail += "\r\nForm count: " + std::to_string(FFormList->Count()) +
              "\r\nForms: " + FFormList->ToString();
  }
  throw EZinDetailedException(
      "Cannot have more than one secondary form loaded, please save or back to return to the "
      "prior form",
      detail);
}

// Finds the task by exact, case-sensitive caption, so a form's window title must equal its task
// caption to be marked. Without a match the index stays -1 and both lists lose their selection; of
// equal captions the last one wins.
void TQVMainForm::SelectTaskCaption(const std::string& caption) {
  int index = -1;
  for (int i = 0; i < FUi->lbTasks->count(); ++i)
    if (FUi->lbTasks->item(i)->text().toStdString() == caption) index = i;
  FUi->lbTasks->setCurrentRow(index);
  FUi->lbTaskShortCuts->setCurrentRow(index);
}

void TQVMainForm::LoadSecondaryFormClassName(const std::string& form_class_name,
                                             const cem::TZinPKInfo& pk) {
  // Stands before the try block, so a refusal leaves the actions and the task lists untouched.
  CheckNoSecondaryForm();
  try {
    cem::TCEMBusinessRollupForm* secondary = nullptr;
    if (!form_class_name.empty()) {
      Busy([&] {
        // Saving and BeforeTraversal run before the new form is listed, so they reach only the
        // forms already open.
        SaveBeforeToolWindowOpen();
        BeforeTraversalForTaskForms();
        if (auto* hosted = qobject_cast<cem::TCEMBusinessRollupForm*>(TaskForm())) {
          // The primary form must drop its pointer here, because ReleaseQuickSearchForm below
          // destroys the quick search it points to. CancelUpdatesForTaskForms links a new one when
          // the primary form returns.
          hosted->SetQuickSearchForm(nullptr);
          secondary = cem::CreateAsSecondaryForm(form_class_name, FUi->FormPanel);
          secondary->setProperty(kFormClassProperty, QString::fromStdString(form_class_name));
          secondary->SetMainForm(this);
          FFormList->Add(secondary);
        }
        LoadRelatedItems(form_class_name);
        ReleaseQuickSearchForm();
        UpdateMainActions();
        if (secondary != nullptr) {
          FUi->pnlWorkspace->setText(secondary->windowTitle());
          HostForm(secondary);
        }
      });
      // The record is shown after Busy has released the cursor and the screen lock, with the form
      // already hosted.
      if (secondary != nullptr) {
        secondary->DisplayAsSecondary(pk);
        SelectTaskCaption(Caption(secondary));
      }
    }
  } catch (...) {
    // The secondary form may already be listed and hosted when the failure comes, so the task
    // lists are disabled here as they are after success.
    UpdateMainActions();
    SetTaskListsEnabled(false);
    throw;
  }
  UpdateMainActions();
  SetTaskListsEnabled(false);
}

void TQVMainForm::LoadFormByClassNameAndFilterToRecordPK(const std::string& form_class_name,
                                                         const cem::TZinPKInfo& pk) {
  CheckNoSecondaryForm();
  if (!form_class_name.empty()) {
    // Releasing the form first means CloseTaskForm finds an empty panel, so CanLeaveTaskForm is
    // not asked and the hosted form cannot refuse.
    ReleaseForm(TaskForm());
    LoadForm(form_class_name, false);
    if (auto* task = qobject_cast<cem::TCEMBusinessRollupForm*>(TaskForm()))
      task->FilterToRecordPK(pk);
  }
  UpdateMainActions();
}

void TQVMainForm::ReleaseTaskForms() {
  // The forms read the store as they go: they go now, before it closes.
  if (QWidget* hosted = TaskForm()) ReleaseForm(hosted, false);
  FUi->FormPanel->SetForm(nullptr);
  // Each form is deleted from the list before it is released, so the loop ends whatever
  // ReleaseForm does. The hosted form is gone from the list by now and is not met twice.
  while (FFormList->Count() > 0) {
    QWidget* form = FFormList->Items(FFormList->Count() - 1);
    FFormList->Delete(FFormList->Count() - 1);
    ReleaseForm(form, false);
  }
  ReleaseQuickSearchForm();
  FUi->pnlWorkspace->clear();
  ShowOverview();
  UpdateMainActions();
}

// Called before a secondary form is opened; AfterTraversalForTaskForms is its counterpart once the
// primary form is back.
void TQVMainForm::BeforeTraversalForTaskForms() {
  if (auto* hosted = qobject_cast<cem::TCEMBusinessRollupForm*>(TaskForm()))
    hosted->BeforeTraversal();
  for (int i = FFormList->Count() - 1; i >= 0; --i) FFormList->Items(i)->BeforeTraversal();
}

void TQVMainForm::AfterTraversalForTaskForms() {
  if (auto* hosted = qobject_cast<cem::TCEMBusinessRollupForm*>(TaskForm()))
    hosted->AfterTraversal();
  for (int i = FFormList->Count() - 1; i >= 0; --i) FFormList->Items(i)->AfterTraversal();
}

void TQVMainForm::SaveBeforeToolWindowOpen() {
  if (auto* hosted = qobject_cast<TZinViewBusinessRollupForm*>(TaskForm()))
    hosted->SaveBeforeToolWindowOpen();
  // The hosted form was saved above and is skipped here, so it saves once even though it is also
  // in the list.
  for (int i = FFormList->Count() - 1; i >= 0; --i)
    if (FFormList->Items(i) != TaskForm()) FFormList->Items(i)->SaveBeforeToolWindowOpen();
}

// Reloads the hosted form first, then the other listed forms from newest to oldest.
void TQVMainForm::ReloadAfterToolWindowUpdate(bool /*set_view_tab*/) {
  auto* hosted = qobject_cast<cem::TCEMBusinessRollupForm*>(TaskForm());
  if (hosted != nullptr) {
    const bool saved = hosted->InvalidateViewServicesOnReloadTool();
    // The flag is raised for this one reload only and put back on both ways out, so a later plain
    // reload does not invalidate the view services too.
    if (FInvalidateView) hosted->SetInvalidateViewServicesOnReloadTool(true);
    try {
      hosted->ReloadAfterToolWindowUpdate();
    } catch (...) {
      hosted->SetInvalidateViewServicesOnReloadTool(saved);
      throw;
    }
    hosted->SetInvalidateViewServicesOnReloadTool(saved);
  }
  for (int i = FFormList->Count() - 1; i >= 0; --i) {
    cem::TCEMBusinessRollupForm* form = FFormList->Items(i);
    if (form == hosted) continue;
    // While a secondary form is loaded the primary form's quick search has been destroyed, so the
    // link is renewed only without one.
    if (!GetSecondaryFormsLoaded()) LinkQuickSearchForm(form);
    form->ReloadAfterToolWindowUpdate();
  }
}

void TQVMainForm::ReloadAfterToolWindowUpdateWithInvalidate(bool set_view_tab) {
  // Restoring the earlier value instead of false keeps the flag raised for an outer call when
  // calls are nested.
  const bool saved = FInvalidateView;
  FInvalidateView = true;
  try {
    ReloadAfterToolWindowUpdate(set_view_tab);
  } catch (...) {
    FInvalidateView = saved;
    throw;
  }
  FInvalidateView = saved;
}

// Brings the failing form to the front with its own side lists before it reloads, so the person
// sees the form that the message is about.
void TQVMainForm::ReloadFailedForm(cem::TCEMBusinessRollupForm* form) {
  HostForm(form);
  LoadRelatedItems(FormClassName(form));
  form->ReloadAfterErrorAsSecondaryForm();
}

// Saves the whole stack in order: validate the forms in edit mode, run their BeforeSave, write the
// store once, return to the primary form, then run AfterSave. A failure before or during the write
// is shown and ends in EAbort, which tells the caller to stop without another message.
void TQVMainForm::ApplyUpdatesForTaskForms() {
  SetTaskListsEnabled(true);
  HourglassCursor hourglass;
  ScreenLock lock;
  cem::TStorage* store = &FContext->Store();
  const auto before_apply = store->OnBeforeApplyUpdates();
  const auto after_apply = store->OnAfterApplyUpdates();
  // The destructor puts both store handlers back on every way out, including the aborts thrown
  // below.
  struct RestoreHandlers {
    cem::TStorage* store;
    TNotifyEvent before, after;
    ~RestoreHandlers() {
      store->SetOnBeforeApplyUpdates(before);
      store->SetOnAfterApplyUpdates(after);
    }
  } restore{store, before_apply, after_apply};

  // Validation and before-save passes: nothing is written unless every
  // form with edits agrees.
  for (int i = FFormList->Count() - 1; i >= 0; --i) {
    cem::TCEMBusinessRollupForm* form = FFormList->Items(i);
    if (!form->InEditMode()) continue;
    try {
      form->ValidateForm();
    } catch (const rules::EValidationException& e) {
      HostForm(form);
      // The rules name the widget the binder bound to the failing field.
      if (auto* control = static_cast<QWidget*>(e.FocusControl());
          control != nullptr && control->isEnabled() && control->isVisible())
        control->setFocus();
      // The screen lock is held during the whole save, so it is lifted while the dialog is open
      // and taken again before the abort unwinds through `lock`.
      ZinLockWindow().UnlockForDialog();
      ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
      ZinLockWindow().RelockAfterDialog();
      SilentAbort();
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const std::exception& e) {
      ReloadFailedForm(form);
      ZinLockWindow().UnlockForDialog();
      ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
      ZinLockWindow().RelockAfterDialog();
      SilentAbort();
    }
  }
  // Needs at least one form in the list. The caption is read now because the messages below use it
  // after forms may have been reloaded.
  const std::string last_caption = Caption(FFormList->Items(FFormList->Count() - 1));
  // A separate loop, so no BeforeSave runs until every form in edit mode has passed validation.
  for (int i = FFormList->Count() - 1; i >= 0; --i) {
    cem::TCEMBusinessRollupForm* form = FFormList->Items(i);
    if (!form->InEditMode()) continue;
    try {
      LinkQuickSearchForm(form);
      form->BeforeSave();
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const std::exception& e) {
      ReloadFailedForm(form);
      ShowSaveError("An error occurred while saving changes on " + last_caption +
                        ", and any changes have not been saved.",
                    e.what());
      SilentAbort();
    }
  }

  // A failed write keeps every form's edits and the stack as they were, so
  // that the person can correct them and save again, or go back.
  store->PushModels();
  try {
    store->ApplyUpdates();
  } catch (const std::exception& e) {
    // The models pushed before the write are popped on the failure path as well, to keep the
    // store's stack balanced.
    store->PopModels();
    cem::TCEMBusinessRollupForm* last = FFormList->Items(FFormList->Count() - 1);
    ReloadFailedForm(last);
    ShowSaveError("An error occurred while saving changes on " + last_caption +
                      ", and any changes have not been saved.",
                  e.what());
    SilentAbort();
  }
  store->PopModels();
  // This releases the secondary form and leaves only the primary one in the list, so the AfterSave
  // loop below runs for the primary form alone.
  CancelUpdatesForTaskForms();

  for (int i = FFormList->Count() - 1; i >= 0; --i) {
    cem::TCEMBusinessRollupForm* form = FFormList->Items(i);
    try {
      LinkQuickSearchForm(form);
      form->AfterSave();
    } catch (const std::exception& e) {
      // The data is already written at this point, so a failure is shown but does not abort, and
      // the final reload still runs.
      HostForm(form);
      ShowSaveError("An error occurred after saving changes on " +
                        Caption(FFormList->Items(FFormList->Count() - 1)) +
                        ", and any changes were saved.",
                    e.what());
    }
  }
  CancelUpdatesForTaskForms();
}

// Ends editing on the stack and returns to the primary form. It serves Back as well as Save, which
// calls it after the write and again after AfterSave.
void TQVMainForm::CancelUpdatesForTaskForms() {
  HourglassCursor hourglass;
  ScreenLock lock;
  for (int i = FFormList->Count() - 1; i >= 0; --i) {
    cem::TCEMBusinessRollupForm* form = FFormList->Items(i);
    try {
      form->CancelTransmittal();
    } catch (const std::exception& e) {
      ReloadFailedForm(form);
      ZinLockWindow().UnlockForDialog();
      ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
      ZinLockWindow().RelockAfterDialog();
      SilentAbort();
    }
  }
  SetMode(TMode::mViewMode);
  // With no form open, setting view mode is all there is to do.
  if (FFormList->Count() == 0) return;
  cem::TCEMBusinessRollupForm* first = FFormList->Items(0);
  SelectTaskCaption(Caption(first));
  SetTaskListsEnabled(true);

  // The panel is emptied first, so no form is still hosted while ReleaseLastForm takes the list
  // down to one.
  FUi->FormPanel->SetForm(nullptr);
  while (FFormList->Count() > 1) ReleaseLastForm();
  if (FFormList->Count() != 1)
    throw rtl::EAssertionFailed("Assertion failed (QVMainFrm.cpp, one primary task form)");

  ReleaseQuickSearchForm();
  UpdateMainActions();
  FUi->pnlWorkspace->setText(first->windowTitle());
  // Opening the secondary form removed the primary form's quick search, so it is made again and
  // linked before the form is hosted.
  if (!first->QuickSearchFormClass().empty()) {
    LoadQuickSearchFormClassName(first->QuickSearchFormClass());
    LinkQuickSearchForm(first);
  }
  LoadRelatedItems(FormClassName(first));
  HostForm(first);

  const bool saved = first->InvalidateViewServicesOnReloadTool();
  // The view services are invalidated for this reload, since the stack above may have changed the
  // records that the primary form shows.
  first->SetInvalidateViewServicesOnReloadTool(true);
  try {
    first->ReloadAfterToolWindowUpdate();
  } catch (...) {
    first->SetInvalidateViewServicesOnReloadTool(saved);
    throw;
  }
  first->SetInvalidateViewServicesOnReloadTool(saved);
  // Runs when only the primary form is left, and is skipped when the reload raises.
  AfterTraversalForTaskForms();
}

}  // namespace zin
