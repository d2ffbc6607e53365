// The "Customize Reports Tab" panel of the preferences dialog: for one
// place at a time, the reports assigned to it and the catalogue of all
// templates (ZinReportPreferences.h). Changes stay in the model until the
// dialog's OK or Apply stores them. UI thread only.
#pragma once

#include <QAction>
#include <memory>

#include "commons/admin/ZinReportPreferences.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinCategoryDetailPanelFrm.h"

namespace Ui {
class ZINReportPreferencesFrame;
}  // namespace Ui

class QMenu;

namespace zin {

class TZINReportPreferencesFrame : public TZINFrame {
  Q_OBJECT

 public:
  explicit TZINReportPreferencesFrame(QWidget* parent = nullptr,
                                      bool load_reports_on_create = false);
  ~TZINReportPreferencesFrame() override;

  TZINReportPreferences& ReportPref() { return *FReportPref; }
  void LoadTheReports();
  void SaveReportsToIni();
  void cbPrimaryTaskTypeCloseUp();
  void cbPrimaryTaskCloseUp();
  void actAddExecute();
  void actRemoveExecute();
  void MoveUp1Click();
  void MoveDown1Click();
  void PopupMenuPopup();
  void actUpdateUIExecute();
  void ckbToPrinterClick();
  // A drop on the assigned list: the selected report moves before `target`,
  // or to the end when the drop was on empty space (null target).
  void tvNewReportsDragDrop(QTreeWidgetItem* target);

  QAction* actAdd;
  QAction* actRemove;
  QAction* actUpdateUI;
  QAction* MoveUp1;
  QAction* MoveDown1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string TypeKey() const;
  std::string TaskCaption() const;
  std::string TaskValue() const;

  std::unique_ptr<Ui::ZINReportPreferencesFrame> FUi;
  std::unique_ptr<TZINReportPreferences> FReportPref;
  QMenu* FPopupMenu;
};

// Whether the current user may choose reports; the main window sets it
// after each log-in.
bool ReportPrefsAllowed();
void SetReportPrefsAllowed(bool value);

class TZinReportPreferencesPanelForm : public TZinCategoryDetailPanelForm {
  Q_OBJECT

 public:
  explicit TZinReportPreferencesPanelForm(QWidget* owner = nullptr);

  // The application options' "Reports" "ShowPrefForm" (true when missing),
  // a rights module and ReportPrefsAllowed.
  static bool Permits();
  void ApplyUpdates() override;
  void FormShow();
  void FormHide();
  TZINReportPreferencesFrame* frameReportPref() const { return FFrame; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  TZINReportPreferencesFrame* FFrame;
  QString FOldCaption;
  bool FCaptionTaken = false;
};

}  // namespace zin
