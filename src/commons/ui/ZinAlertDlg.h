// The "Alert" dialog: before a record is saved it lists the warnings about
// fields that may not be filled out correctly and asks whether to go on.
// UI thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "rtl/StringList.h"

namespace Ui {
class ZinAlertDialogForm;
}  // namespace Ui

namespace zin {

class TZinAlertDialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinAlertDialogForm(QWidget* parent = nullptr);
  ~TZinAlertDialogForm() override;
  // Shows the alert lines under the question.
  void Fill(const rtl::TStringList& alerts);

 private:
  std::unique_ptr<Ui::ZinAlertDialogForm> FUi;
};

// Shows the alerts and answers mrYes or mrNo; callers go on saving unless
// the answer is mrNo.
int ShowAlertDialog(const rtl::TStringList& alerts);
// How the dialog is shown (modally by default); tests answer it instead.
// Installed only by tests, around the test that answers the dialog.
void SetAlertDialogRunner(std::function<int(TZinAlertDialogForm&)> runner);

}  // namespace zin
