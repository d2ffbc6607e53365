// The base of every cemetery record task form: the view browse/edit form of
// the framework, saving and cancelling through the store of its host's
// application context (the global store without a host that has one), keeping the
// list position across a save by the record's integer key, deleting through
// the row's business rules, and shown either as the main window's task form
// or as a secondary form for one record on top of the form that opened it.
//
// The form borrows the main window (`MainForm()`, handed over with
// `SetMainForm`); when the main window also implements `ICEMTaskFormHost` the
// form reads the primary task form from it for its secondary captions, and
// its pages open other task forms over it through it. The
// form owns its tab-order adjuster; business objects, view services and the
// list belong to the framework base. A descendant registers itself by class
// name (`RegisterTaskFormClass`) so that the main window can create it, as a
// task form or as a secondary form. UI thread only.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinViewBusinessRollupFrm.h"

namespace cem {

class AppContext;
class TCEMBusinessRollupForm;
class TQVReqAlertTabOrder;
class TStorage;
class TZinPKInfo;

// Where the list selection goes after a delete.
enum class TCEMRepositionOnDelete { rdFirst, rdPrior, rdNext };

// The row a successful delete selects in a list of `count` rows when row
// `old_index` was selected (-1: none). rdFirst gives 0; rdPrior the row
// before (0 when that is negative, -1 without a selection); rdNext the same
// row, cut to the last one (-1 without a selection).
int RowAfterDelete(TCEMRepositionOnDelete reposition, int old_index, int count);

// What a task form asks of the main window besides its mode.
class ICEMTaskFormHost {
 public:
  virtual ~ICEMTaskFormHost() = default;
  // The primary task form (item 0 of the form list), or nullptr.
  virtual TCEMBusinessRollupForm* FirstFormInList() const = 0;
  // Opens the registered task form `form_class_name` over the hosted one,
  // at the record of `pk`.
  virtual void LoadSecondaryFormClassName(const std::string& form_class_name,
                                          const TZinPKInfo& pk) = 0;
  // The host's view steps by caption ("View Map"); a host without steps
  // ignores the call and reports every step enabled.
  virtual void SetViewStepEnabled(const std::string& /*step_name*/, bool /*enable_it*/) {}
  virtual bool GetViewStepEnabled(const std::string& /*step_name*/) const { return true; }
  // The application context the host's forms work in; nullptr for a host
  // without one (the forms then use the global store).
  virtual AppContext* Context() const { return nullptr; }
};

class TCEMBusinessRollupForm : public zin::TZinViewBusinessRollupForm {
  Q_OBJECT
 public:
  // `as_secondary_form` true is the form made to be shown over another task
  // form for one record (CreateAsSecondaryForm).
  explicit TCEMBusinessRollupForm(QWidget* parent = nullptr, bool as_secondary_form = false);
  ~TCEMBusinessRollupForm() override;
  TCEMBusinessRollupForm(const TCEMBusinessRollupForm&) = delete;
  TCEMBusinessRollupForm& operator=(const TCEMBusinessRollupForm&) = delete;

  // The framework's set-up, then the tab-order adjuster runs over the form
  // and the form starts out of edit mode. A descendant's constructor calls it
  // once its controls exist.
  void FormCreate() override;

  // The application context of the main window, when it is a task-form host
  // that has one; else nullptr.
  AppContext* Context() const;
  // The store the form saves and cancels through: the context's, else the
  // global store; raises EAssertionFailed when there is neither.
  TStorage& Store() const;

  // The main window may open tool windows over this form.
  bool CanOpenToolwindow() const { return true; }
  // The form holds edits not yet saved (New or Edit ran, no apply or cancel since).
  bool InEditMode() const { return FInEditMode; }
  TCEMRepositionOnDelete RepositionOnDelete() const { return FRepositionOnDelete; }
  void SetRepositionOnDelete(TCEMRepositionOnDelete value) { FRepositionOnDelete = value; }
  bool IsCancelling() const { return FIsCancelling; }
  bool InTraversal() const { return FInTraversal; }
  // The integer key remembered by SaveListPosition (-1: none).
  int PkValue() const { return FPkValue; }
  TQVReqAlertTabOrder& ReqAlertTab() const { return *FReqAlertTab; }

  // The class name of the quick-search form the main window shows beside
  // this form (empty: none), and the one it linked (not owned; nullptr).
  const std::string& QuickSearchFormClass() const { return FQuickSearchFormClass; }
  zin::TQVQuickSearchForm* QuickSearchForm() const { return FQuickSearchForm; }
  // Links the quick-search form (nullptr unlinks) and makes this form its related form.
  void SetQuickSearchForm(zin::TQVQuickSearchForm* form);

  void SetFilter(const std::string& value) override;

  void actNewExecute() override;
  void actEditExecute() override;
  void actDeleteExecute() override;
  void actSaveExecute() override;
  void actCancelExecute() override;

  // The main window's mode (view mode without a main window).
  zin::TMode GetMainFormMode() const { return Mode(); }
  // Shows the one record `pk_info` describes, as a secondary form over the
  // main window's primary task form.
  virtual void DisplayAsSecondary(const TZinPKInfo& pk_info);
  // Filters the form to the one record `pk_info` describes; nothing here.
  virtual void FilterToRecordPK(const TZinPKInfo& /*pk_info*/) {}
  // Raises when the form's own checks fail; nothing here.
  virtual void ValidateForm() {}
  // Run by the main window before it releases the form; nothing here.
  virtual void BeforeClose() {}
  virtual void ClearSecondaryFormCache() {}
  virtual void BeforeTraversal() { FInTraversal = true; }
  virtual void AfterTraversal() { FInTraversal = false; }
  // After a failed save or cancel of the stacked task forms: back to the
  // edit mode the main window is in.
  void ReloadAfterErrorAsSecondaryForm();

  // The main window runs the save passes of the stacked forms itself.
  void BeforeSave() override;
  void AfterSave() override;
  // The form's InternalCancelUpdates and AfterCancelUpdates, list and mode untouched.
  using zin::TZinViewBusinessRollupForm::CancelTransmittal;

 protected:
  // Last step of DisplayAsSecondary; nothing here.
  virtual void AfterDisplayAsSecondary() {}
  // The binding manager fills the controls from the rules.
  virtual void UpdateBoundUI();
  // Run before a new record is applied: a descendant adds the new record to
  // the search so that it stays in the list. Nothing here.
  virtual void AddNewRecordToSearch() {}

  void SetQuickSearchFormClass(std::string name) { FQuickSearchFormClass = std::move(name); }

  void SetEditMode(bool edit_mode) override;
  void RestoreListPosition() override;
  void SaveListPosition() override;
  void ReloadFromFilter() override;
  void ResizeRollout() override;
  void SetControlsEditMode(bool edit_mode) override;
  void AfterNavigate() override;
  void AfterItemSelected() override;
  void DoPrepareSave() override;
  void BeforeApplyUpdates() override;
  // The form's edits are done only once the store wrote them: a failed write
  // leaves the form in edit mode, so that the next save validates again.
  void InternalApplyUpdates() override;
  void InternalCancelUpdates() override;
  void AfterRolloutCollapse() override;
  void AfterRolloutExpand() override;

 private:
  // Shows the "no longer within the search results" warning with the screen
  // lock released.
  void WarnRecordLeftPage();
  // The selection after a delete, by RepositionOnDelete or back to the old row.
  void RepositionAfterDelete(bool deleted);
  void GreyRollout();

  int FPkValue = -1;
  TCEMRepositionOnDelete FRepositionOnDelete = TCEMRepositionOnDelete::rdFirst;
  bool FInEditMode = false;
  bool FIsCancelling = false;
  bool FInTraversal = false;
  std::unique_ptr<TQVReqAlertTabOrder> FReqAlertTab;
  std::string FQuickSearchFormClass;
  QPointer<zin::TQVQuickSearchForm> FQuickSearchForm;
};

// Makes a task form of one class with `owner` as its parent, as a secondary
// form when `as_secondary_form` is true.
using TCEMTaskFormFactory =
    std::function<TCEMBusinessRollupForm*(QWidget* owner, bool as_secondary_form)>;

// Registers (or replaces) a task form class under `name`, also in the
// framework's registry of form classes (zin::FindFormClass makes it as a
// task form).
// Registered by the workspaces' Register...Forms functions, which the
// desktop calls at start-up (RegisterDesktopForms).
void RegisterTaskFormClass(const std::string& name, TCEMTaskFormFactory factory);
void UnregisterTaskFormClass(const std::string& name);
// A form of the task form class `name`, made as a secondary form with
// `owner` as its parent (owner's child). Raises zin::EClassNotFound for a
// name that no task form class was registered under.
TCEMBusinessRollupForm* CreateAsSecondaryForm(const std::string& name, QWidget* owner);

// The entry of a task form class T made as `new T(owner, as_secondary_form)`.
template <class T>
void RegisterTaskFormClass(const std::string& name) {
  RegisterTaskFormClass(
      name, [](QWidget* owner, bool as_secondary_form) { return new T(owner, as_secondary_form); });
}

}  // namespace cem
