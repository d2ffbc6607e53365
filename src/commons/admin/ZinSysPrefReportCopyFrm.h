// The "Copy Report" panel of the preferences dialog: lists the report
// assignments of a "copy from" user and of a "copy to" user (the user
// options' keys "Reports<n>" of every section) and, on Copy and the person's
// confirmation, gives the second user exactly the first user's assignments.
// The copy is stored at once; the dialog's Cancel does not undo it.
// While a list is read or a copy written the user options service points at
// the other user; it is always pointed back. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinCategoryDetailPanelFrm.h"
#include "rtl/StringList.h"

namespace Ui {
class ZinSysPrefReportCopyFrame;
}  // namespace Ui

class QTreeWidget;

namespace zin {

class TZinSysPrefReportCopyFrame : public TZINUIFrame {
  Q_OBJECT

 public:
  explicit TZinSysPrefReportCopyFrame(QWidget* parent = nullptr);
  ~TZinSysPrefReportCopyFrame() override;

  // Fills the list with the user's assignments: the place, then (when the
  // template exists) its caption, relative path, key and section.
  virtual void LoadUserReports(const std::string& user_name, QTreeWidget* list_view);
  void cbCopyFromUserNameCloseUp();
  void cbCopyToUserNameCloseUp();
  // Copy is possible only with both names filled.
  void cbUserNameChange();
  void btnCopyClick();

 private:
  // Every user of the application's database but the reserved logins.
  void LoadUsers();
  // <form class>=<caption> of the application's primary tasks.
  void LoadClassListNames();
  std::string PlaceCaption(const std::string& section) const;

  std::unique_ptr<Ui::ZinSysPrefReportCopyFrame> FUi;
  rtl::TStringList FClassListNames;
};

// Whether the current user may copy report setups; the main window sets it
// after each log-in.
bool ReportCopyAllowed();
void SetReportCopyAllowed(bool value);

class TZinSysPrefReportCopyForm : public TZinCategoryDetailPanelForm {
  Q_OBJECT

 public:
  explicit TZinSysPrefReportCopyForm(QWidget* owner = nullptr);

  static bool Permits() { return ReportCopyAllowed(); }
  void FormShow();
  void FormHide();
  TZinSysPrefReportCopyFrame* frameReportCopy() const { return FFrame; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  TZinSysPrefReportCopyFrame* FFrame;
  QString FOldCaption;
  bool FCaptionTaken = false;
};

}  // namespace zin
