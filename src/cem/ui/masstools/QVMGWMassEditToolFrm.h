// The mass edit wizard: the graves (a level range of one cemetery, or the
// plot ids the caller gives), the new values, an optional backup, the review
// grid of every affected grave with its old and new values, the save and
// the count of graves changed.
//
// Only a user with the edit and edit-tools rights may open it; the main
// window refuses the others before it makes the form, and the form itself
// closes at once for them. It also closes when the main window is not in
// view mode. The form owns the executor and the grid's rows; the host (the
// main window) and the store are borrowed. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commons/ui/ZinWizardFrm.h"

namespace Ui {
class QVMGWMassEditToolForm;
}  // namespace Ui

namespace cem {

class IQVToolWindowHost;
class TStorage;
class TQVMassEditExec;
class TQVMassEditGridModel;

class TQVMGWMassEditToolForm : public zin::TZinNoGraphicWizardForm {
  Q_OBJECT

 public:
  static constexpr const char* kClassName = "TQVMGWMassEditToolForm";

  // Takes its host, and the host's store, from `parent` or the parent's
  // parents; raises EAssertionFailed when none is a host.
  explicit TQVMGWMassEditToolForm(QWidget* parent);
  // Without a host: changes the graves of `store`.
  explicit TQVMGWMassEditToolForm(TStorage& store, QWidget* parent = nullptr);
  ~TQVMGWMassEditToolForm() override;
  TQVMGWMassEditToolForm(const TQVMGWMassEditToolForm&) = delete;
  TQVMGWMassEditToolForm& operator=(const TQVMGWMassEditToolForm&) = delete;

  // The rights the tool needs: edit and edit tools.
  static bool Permits();
  // False when the form refused to open (rights, edit mode); it then closes itself.
  bool Refused() const { return FRefused; }
  // The graves to change; set before the form is shown.
  void SetPlotIDs(std::vector<int> ids);
  const std::vector<int>& PlotIDs() const { return FPlotIDs; }
  TQVMassEditExec& Exec() const { return *FExec; }
  TQVMassEditGridModel& Grid() const { return *FGrid; }
  bool Changed() const { return FChanged; }

  void FormUpdateUIActionExecute() override;
  void btnFinishClick();
  void SetUIControls();

 protected:
  void AfterPageChange(QWidget* old_page, QWidget* new_page) override;
  void showEvent(QShowEvent* e) override;

 private:
  TQVMGWMassEditToolForm(QWidget* parent, IQVToolWindowHost* host, TStorage& store);
  void FormShow();
  void ShowLastBackupDate();
  void StartBackup();
  void BackupDone();
  void PrepareFromMain();
  void SetReviewColumns();
  void ShowProgress(bool saving, int current, int total);
  void PositionOnFirstChangedGrave();
  void FillValueHolder();

  std::unique_ptr<Ui::QVMGWMassEditToolForm> FUi;
  IQVToolWindowHost* FHost;
  TQVMassEditGridModel* FGrid;
  std::unique_ptr<TQVMassEditExec> FExec;
  std::vector<int> FPlotIDs;
  bool FRefused = false;
  bool FChanged = false;
  bool FWorking = false;
};

// Registers the two tools by class name ("TQVMassDataEntryForm",
// "TQVMGWMassEditToolForm").
void RegisterMassToolForms();

}  // namespace cem
