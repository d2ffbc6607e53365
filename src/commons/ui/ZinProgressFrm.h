// Two small non-modal progress dialogs. `TZinProgressForm` counts steps
// ("Step 3 of 12") for the schema manager and can follow any object that
// publishes its progress (IZINProgressAlerts); `TZinReportProgressForm`
// counts records while a report is prepared and lets the person cancel. Both
// repaint and let pending events run at every step, so a click on Cancel is
// seen while the work runs on the UI thread. UI thread only.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "commons/ddl/ZinTableObserver.h"

namespace Ui {
class ZinProgressForm;
class ZinReportProgressForm;
}  // namespace Ui

namespace zin {

class TZinProgressForm : public QDialog {
  Q_OBJECT

 public:
  // With an owner, the dialog stays above it.
  explicit TZinProgressForm(QWidget* owner = nullptr);
  ~TZinProgressForm() override;

  // Bar over 0 .. total - start at 0, cancel request cleared, then one step.
  void InitStatus(int start, int total);
  // One step on: "Step %d of %d".
  void UpdateStatus();
  // "Step %d of %d (text)"; no parentheses for an empty text. The bar stays.
  void SetSubMsg(const std::string& value);
  // Follows the source's progress; null is ignored. Enables Cancel.
  void SetProgressSource(IZINProgressAlerts* source);
  void ClearProgressSource();
  bool CancelRequested() const { return FCancelRequested; }
  void CancelButtonClick();

 private:
  void RefreshFromSource();
  void Repaint();

  bool FCancelRequested = false;
  IZINProgressAlerts* FProgressSource = nullptr;
  std::unique_ptr<TZINObserver> FObserver;
  std::unique_ptr<Ui::ZinProgressForm> FUi;
};

class TZinReportProgressForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinReportProgressForm(QWidget* owner = nullptr);
  ~TZinReportProgressForm() override;

  // -1: no count (the bar runs in percent); -2 and -3: a waiting text with
  // no count; otherwise the number of records.
  void SetNbrofRecords(int value);
  int NbrofRecords() const { return FNbrofRecords; }
  // A step of the bar and "n of max" while a count is known.
  void IncrementBar();
  int CloseResult() const { return FCloseResult; }
  void SetDisableCancel(bool value);
  bool DisableCancel() const { return FDisableCancel; }
  void SetLabelCaption(const std::string& text);

 private:
  int FNbrofRecords = 0;
  int FCloseResult;
  bool FDisableCancel = false;
  std::unique_ptr<Ui::ZinReportProgressForm> FUi;
};

}  // namespace zin
