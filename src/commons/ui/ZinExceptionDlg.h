// The exception dialog: the user text above, the technical text behind the
// Details button, the choice between the first and all validation errors, and
// for a crash the Restart button. Filled by the exception handler
// (ZinExceptionHandler.h); UI thread only.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class ZINExceptionDialogForm;
}  // namespace Ui

namespace zin {

struct ExceptionDialogInput;

class TZINExceptionDialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZINExceptionDialogForm(QWidget* parent = nullptr);
  ~TZINExceptionDialogForm() override;

  // Sets every property from the handler's texts.
  void Fill(const ExceptionDialogInput& input);

  void SetDatabaseSystemError(const std::string& text);
  void SetUserFriendlyError(const std::string& text);
  const std::string& UserFriendlyError() const { return FUserFriendlyError; }
  void SetShowRestartButton(bool value);
  bool ShowMultErrors = false;
  bool ShowDetailOnError = false;
  std::string FirstErrorMessageOnly;
  int NoDetailFormHeight = 182;
  int DetailFormHeight = 290;

  virtual void ShowDetails(bool value);
  void ckbAllowMultClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void btnRestartClick();

  std::string FDatabaseSystemError;
  std::string FUserFriendlyError;
  bool FShowRestartButton = false;
  bool FShown = false;
  std::unique_ptr<Ui::ZINExceptionDialogForm> FUi;
};

// The product title as the dialogs' headers show it: the application's name
// with every "Kestal" removed.
std::string DialogTitleText();

}  // namespace zin
